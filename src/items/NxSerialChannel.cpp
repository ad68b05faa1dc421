// The serial channel: construction, copy, stored forms, its declaration and its editor entry
// points.

#include "items/NxSerialChannel.h"

#include "core/NxAppCore.h"
#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "core/UiHooks.h"
#include "database/NxItemCopyTable.h"
#include "definitions/NxDefinitionCodes.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxSerialModuleDefinition.h"
#include "items/NxControllerText.h"
#include "items/NxIoUnitView.h"
#include "items/NxItemAccess.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

namespace words = NxTypeMaskWords;

NX_IMPLEMENT_SERIAL(NxSerialChannel, NxLumenItem, 1 | NxVersionableSchema)

namespace {

// The casts are unchecked, so this function must stay paired with the accept test for
// NxSerialChannel in the row below.
void CopyChannel(NxLumenItem& stored, const NxLumenItem& edited) {
    static_cast<NxSerialChannel&>(stored).CopyFrom(static_cast<const NxSerialChannel&>(edited));
}

const NxItemCopyTable::Registration kCopyRow(NxItemCopyTable::Row{
    19, NxSerialChannel::Kind(), &NxItemCopyAccepts<NxSerialChannel>, &CopyChannel});

// The newer module family (word 2) and the remote units (any word 4): their channels name a
// channel type and their module slots a module of the newer family.
bool UsesChannelTypes(const NxTypeMask& unitKind) {
    // The answer decides how m_IdOfDefinition is read when the declaration is written: as a
    // channel type id when true, as a serial module id when false.
    return (unitKind.GetWord(2) & words::kModularUnits) != 0 || unitKind.GetWord(4) != 0;
}

// Null without an application core; both dialog methods then answer -1, the same as for a cancel.
IoUiHooks* Hooks() {
    NxAppCore* app = NxGetAppCore();
    return app ? &app->GetUiHooks().Io() : nullptr;
}

} // namespace

NxTypeMask NxSerialChannel::Kind() {
    return NxTypeMask(0, words::kSerialChannel, 0, 0, 0);
}

NxSerialChannel::NxSerialChannel(int isGlobal) : NxLumenItem(isGlobal) {}

// The pointer type alone separates this constructor from the next one, so a bare nullptr as
// definition is ambiguous and needs a typed null pointer.
NxSerialChannel::NxSerialChannel(NxLumenString name, int unitId, int channel,
                                 const NxSerialModuleDefinition* definition, int isGlobal)
    : NxLumenItem(isGlobal), m_IdOfOwningIoUnit(unitId),
      m_IdOfDefinition(definition ? definition->GetId() : -1), m_nChannel(channel) {
    SetName(std::move(name));
}

// Stores the type id, which pass 2 later prints directly as the last code word instead of looking
// it up.
NxSerialChannel::NxSerialChannel(NxLumenString name, int unitId, int channel,
                                 const NxTLMChannelDefinition* channelType, int isGlobal)
    : NxLumenItem(isGlobal), m_IdOfOwningIoUnit(unitId),
      m_IdOfDefinition(channelType ? channelType->GetTypeId() : -1), m_nChannel(channel) {
    SetName(std::move(name));
}

NxSerialChannel::NxSerialChannel(const NxSerialChannel& other) = default;

NxSerialChannel::NxSerialChannel(std::span<const uint8_t> record) : NxLumenItem(record) {
    using namespace NxRecordBytes;
    // The last field read below starts at 220 and takes four bytes, so 224 bytes cover all three
    // reads.
    if (record.size() < kRecordSize)
        throw NxRecordException("serial channel record too short");
    m_IdOfOwningIoUnit = GetInt32(record, kUnitOffset);
    m_IdOfDefinition = GetInt32(record, kDefinitionOffset);
    m_nChannel = GetInt32(record, kChannelOffset);
    // Rewrites the member in place, so later lookups and ToRecord see the normalised code and not
    // the one in the record.
    NormalizeSerialChannelCode(m_IdOfDefinition);
}

NxSerialChannel::~NxSerialChannel() = default;

NxSerialChannel& NxSerialChannel::CopyFrom(const NxSerialChannel& other) {
    if (this != &other)
        *this = other;
    return *this;
}

std::unique_ptr<NxLumenItem> NxSerialChannel::Clone() const {
    return std::make_unique<NxSerialChannel>(*this);
}

// ---- Stored forms ----

void NxSerialChannel::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxSerialChannel>");
        // These three values come before the item part, and the loading branch extracts them in
        // the same order. A change on one side alone would make a load take the wrong bytes for
        // every value after it.
        ar << m_IdOfOwningIoUnit << m_IdOfDefinition << m_nChannel;
        NxXmlDump::WriteField(&m_IdOfOwningIoUnit, "m_IdOfOwningIoUnit");
        NxXmlDump::WriteField(&m_IdOfDefinition, "m_IdOfDefinition");
        NxXmlDump::WriteField(&m_nChannel, "m_nChannel");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
        NxLumenItem::Serialize(ar);
        NxXmlDump::CloseObject("</NxSerialChannel>");
        return;
    }
    ar >> m_IdOfOwningIoUnit >> m_IdOfDefinition >> m_nChannel;
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
}

// The span needs room for kRecordSize bytes, since the channel number ends at byte 224. The item
// part fills the head and the three members follow it.
void NxSerialChannel::ToRecord(std::span<uint8_t> record) const {
    using namespace NxRecordBytes;
    NxLumenItem::ToRecord(record);
    PutInt32(record, kUnitOffset, m_IdOfOwningIoUnit);
    PutInt32(record, kDefinitionOffset, m_IdOfDefinition);
    PutInt32(record, kChannelOffset, m_nChannel);
}

// ---- Controller code ----

int NxSerialChannel::WriteControllerCode(NxTextFileWriter& file, int pass) {
    return WritePointCode(file, pass, 0);
}

int NxSerialChannel::WritePointCode(NxTextFileWriter& file, int pass, int /*extended*/) {
    // Tested before the pass, so a closed file answers 0 even for passes that write nothing.
    if (!file.IsOpen())
        return 0;
    if (pass == 3) {
        if (!NxControllerText::CheckItemName(m_strName, "serial channel"))
            return 0;
        // The entry is the name behind a tilde: a channel called Port1 gives "~Port1 ,".
        return file.Write(NxFormat("~%s ,\n", m_strName.c_str())) ? 1 : 0;
    }
    if (pass != 2)
        return 1;

    NxItemAccess::UnitCopy unit(m_IdOfOwningIoUnit);
    NxDefinitionLists* lists = NxItemAccess::Definitions();
    // Everything that can be missing is tested before the single Write at the end, so a failure
    // here or at a module lookup leaves no partial declaration in the file.
    if (!unit || !lists || !NxControllerText::CheckItemName(m_strName, "serial channel"))
        return 0;
    const NxIoUnitView& view = unit.View();
    std::string code;
    if (UsesChannelTypes(unit.Item().GetTypeMask())) {
        NxTypeMask moduleMask;
        int moduleId = -1;
        // Goes from the channel to its module position and from there to the module's id. The mask
        // is filled only because the call returns both.
        view.GetModuleItem(view.GetModuleOfChannel(m_nChannel), moduleMask, moduleId);
        const NxTLMModuleDefinition* module = lists->m_TLMModules.FindByModuleId(moduleId);
        // The declaration needs the module's channel count: without its definition the unit's
        // code cannot be written.
        if (!module)
            return 0;
        // With 2 channels, module id 0x1A and channel type 0x2B the text begins " 2 $0000001A
        // SERCHANL  0.0000 $0000002B ". The casts print the ids as unsigned words, so a definition
        // id of -1 would appear as $FFFFFFFF.
        code = NxFormat("%2d $%08X SERCHANL  0.0000 $%08X ", module->GetNumberOfChannels(),
                        static_cast<uint32_t>(moduleId), static_cast<uint32_t>(m_IdOfDefinition));
    } else {
        const NxSerialModuleDefinition* module = lists->m_SerialModules.FindById(m_IdOfDefinition);
        if (!module)
            return 0;
        // Here the count and both code words come from the definition itself; the module recorded
        // on the unit is not consulted.
        code = NxFormat("%2d $%08X SERCHANL  0.0000 $%08X ", static_cast<int>(module->GetChannelCount()),
                        module->GetModuleNumber(), module->GetSecondCodeWord());
    }
    code += NxFormatPositionWords(view, unit.Item().GetName(), m_nChannel, 0, '@', m_strName);
    return file.Write(code) ? 1 : 0;
}

int NxSerialChannel::QueryOwningUnit(int kind, int id) {
    return NxItemAccess::QueryUnitOwner(m_IdOfOwningIoUnit, kind, id);
}

// ---- Editor entry points ----

int NxSerialChannel::RecordOnUnit(int channelId, int unitId, int moduleCode, bool giveBack) {
    // The cast of a null pointer is null, so the one test of channel below covers both a missing
    // item and an item of another class.
    std::unique_ptr<NxLumenItem> stored = NxItemAccess::FindStrategyItem(channelId, Kind());
    auto* channel = dynamic_cast<NxSerialChannel*>(stored.get());
    NxItemAccess::UnitCopy unit(unitId);
    if (!channel || !unit)
        return -1;
    // Changes only the local unit copy; the strategy sees the new module entry once
    // UpdateStrategyItem has run.
    unit.View().SetModuleAt(channel->GetTypeMask(), channel->GetId(), channel->GetChannel(), moduleCode);
    // Must come before the write-back, or the stored unit would keep the extra reference. A
    // channel newly added to the unit keeps its reference, so AddWithDialog passes false.
    if (giveBack)
        unit.Item().RemoveReference(-1);
    NxItemAccess::UpdateStrategyItem(unit.Item());
    return channel->GetId();
}

int NxSerialChannel::AddWithDialog(const NxTypeMask& moduleMask, int moduleDefinitionId, int unitId,
                                   int channel, NxIoUnitChangeNotify* notify) {
    NxItemAccess::UnitCopy unit(unitId);
    IoUiHooks* hooks = Hooks();
    // Channels count from 0 over the whole unit: with 16 points, 0 to 15 are accepted and 16 is
    // refused.
    if (!unit || !hooks || channel < 0 || channel >= unit.View().GetNumPts())
        return -1;
    int resultId = -1;
    int moduleCode = moduleDefinitionId;
    // The -1 stands where EditWithDialog passes its own id, as the channel does not exist yet. The
    // module code starts as the caller's definition id and is read again after the dialog.
    if (hooks->RunEditSerialChannelDialog(/*addMode=*/1, unitId, channel, -1, moduleMask, moduleDefinitionId,
                                          resultId, moduleCode) != 1)
        return -1;
    // RecordOnUnit fetches the unit again by its id; the copy above serves only the range check
    // and is not written back.
    const int id = RecordOnUnit(resultId, unitId, moduleCode, /*giveBack=*/false);
    // Told only after the unit has been written back, so the target can read the new state. The
    // target may be null.
    if (id != -1 && notify)
        notify->OnIoUnitChanged(unitId);
    return id;
}

int NxSerialChannel::EditWithDialog(int unitId, int channel) {
    NxItemAccess::UnitCopy unit(unitId);
    // Kept apart from the next test because a missing unit answers 0, while a bad channel or
    // missing hooks answer -1.
    if (!unit)
        return 0;
    IoUiHooks* hooks = Hooks();
    if (!hooks || channel < 0 || channel >= unit.View().GetNumPts())
        return -1;
    NxTypeMask moduleMask;
    int moduleCode = -1;
    // The editor starts from the module now recorded for this channel, and moduleCode then also
    // receives the module chosen there.
    unit.View().GetModuleItem(unit.View().GetModuleOfChannel(channel), moduleMask, moduleCode);
    int resultId = -1;
    if (hooks->RunEditSerialChannelDialog(/*addMode=*/0, unitId, channel, m_Id, moduleMask, moduleCode,
                                          resultId, moduleCode) != 1)
        return -1;
    return RecordOnUnit(resultId, unitId, moduleCode, /*giveBack=*/true);
}
