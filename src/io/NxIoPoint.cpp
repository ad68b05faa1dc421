// The I/O point base: construction, stored forms, the frame of the point code, the owning
// unit and its restore. The editor entry points are in NxIoPointEditing.cpp.

#include "io/NxIoPoint.h"

#include "core/MessageService.h"
#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionCodes.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxChannelRenumbering.h"
#include "io/NxIoAccess.h"
#include "io/NxIoDocumentSeam.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxDeletedItemList.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "items/NxLumenVariable.h"
#include "platform/archive/NxArchive.h"
#include "platform/system/NxSmallHelpers.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

using namespace NxTypeMaskWords;
using namespace NxIoUnitKinds;

// Schema 4 is what Serialize writes; its loading half still branches for older schemas, so a new
// stored field needs a higher number and a branch of its own.
NX_IMPLEMENT_SERIAL(NxIoPoint, NxLumenItem, 4 | NxVersionableSchema)

namespace {

// Channel capacities and module widths the record reports for the owning unit.
constexpr int32_t kNewerUnitCapacity = 1024;
constexpr int32_t kWideUnitCapacity = 512;
constexpr int32_t kLegacyUnitCapacity = 64;
// A module with more channels than this is reported as high density.
constexpr int kNarrowModuleChannels = 4;

// Takes the code by value and returns it, because the in-place NormalizeDefinitionCode cannot be
// used directly in the constructors' initialiser lists.
int32_t NormalizedCode(int32_t code) {
    NormalizeDefinitionCode(code);
    return code;
}

} // namespace

// Analog kinds live in word 1 of the mask and digital kinds in word 0, so the two masks share no
// bits.
NxTypeMask NxIoPoint::AnalogPoints() {
    return NxTypeMask(0, kAnalogInput | kAnalogOutput, 0, 0, 0);
}

NxTypeMask NxIoPoint::DigitalPoints() {
    return NxTypeMask(kDigitalInputs | kDigitalOutputs, 0, 0, 0, 0);
}

NxIoPoint::NxIoPoint(int isGlobal) : NxLumenItem(isGlobal) {}

// Without a module definition the code becomes -1, which stands for no definition.
NxIoPoint::NxIoPoint(NxLumenString name, int owningUnitId, int channel,
                     const NxIoModuleDefinition* moduleDefinition, int isGlobal)
    : NxLumenItem(isGlobal), m_IdOfOwningIoUnit(owningUnitId),
      m_IdOfDefinition(moduleDefinition ? NormalizedCode(moduleDefinition->GetId()) : -1),
      m_nChannel(channel), m_bIsEnabled(1) {
    SetName(std::move(name));
}

// The channel type's id is stored as it is; only codes from module definitions are normalised
// here.
NxIoPoint::NxIoPoint(NxLumenString name, int owningUnitId, int channel,
                     const NxTLMChannelDefinition* channelType, int isGlobal)
    : NxLumenItem(isGlobal), m_IdOfOwningIoUnit(owningUnitId),
      m_IdOfDefinition(channelType ? channelType->GetTypeId() : -1), m_nChannel(channel), m_bIsEnabled(1) {
    SetName(std::move(name));
}

// Normalises the code again, so a copy made from a point with an older code, by Clone for
// instance, carries the normalised one.
NxIoPoint::NxIoPoint(const NxIoPoint& other)
    : NxLumenItem(other), m_IdOfOwningIoUnit(other.m_IdOfOwningIoUnit),
      m_IdOfDefinition(NormalizedCode(other.m_IdOfDefinition)), m_nChannel(other.m_nChannel),
      m_bIsEnabled(other.m_bIsEnabled), m_bIsWatchdogEnabled(other.m_bIsWatchdogEnabled),
      m_bIsQualityIndicatorEnabled(other.m_bIsQualityIndicatorEnabled),
      m_bPublicAccess(other.m_bPublicAccess), m_bPublicAccessWrites(other.m_bPublicAccessWrites) {}

// Each field is read from its fixed offset. The capacity and high-density words that ToRecord
// writes are not read back, since they are derived from the owning unit.
NxIoPoint::NxIoPoint(std::span<const uint8_t> record)
    : NxLumenItem(record), m_IdOfOwningIoUnit(NxRecordBytes::GetInt32(record, kOwningUnitOffset)),
      m_IdOfDefinition(NormalizedCode(NxRecordBytes::GetInt32(record, kDefinitionOffset))),
      m_nChannel(NxRecordBytes::GetInt32(record, kChannelOffset)),
      m_bIsEnabled(NxRecordBytes::GetInt32(record, kEnabledOffset)),
      m_bIsWatchdogEnabled(NxRecordBytes::GetInt32(record, kWatchdogEnabledOffset)),
      m_bIsQualityIndicatorEnabled(NxRecordBytes::GetInt32(record, kQualityIndicatorOffset)),
      m_bPublicAccess(NxRecordBytes::GetInt32(record, kPublicAccessOffset)),
      m_bPublicAccessWrites(NxRecordBytes::GetInt32(record, kPublicWritesOffset)) {
    NxIoDocumentSeam* document = NxGetIoDocument();
    // A unit widened during the load has renumbered channels, so the point's channel must follow
    // or it would name another position. This needs the owning unit's id, which the initialiser
    // list has already read. Without an open document the channel stays as recorded.
    if (document && document->GetChannelRenumbering().IsUnitWidened(m_IdOfOwningIoUnit))
        m_nChannel = NxChannelRenumbering::WidenChannel(m_nChannel);
}

NxIoPoint::~NxIoPoint() = default;

NxIoPoint& NxIoPoint::operator=(const NxIoPoint& other) {
    if (this == &other)
        return *this;
    NxLumenItem::operator=(other);
    m_IdOfOwningIoUnit = other.m_IdOfOwningIoUnit;
    m_IdOfDefinition = other.m_IdOfDefinition;
    m_nChannel = other.m_nChannel;
    m_bIsEnabled = other.m_bIsEnabled;
    m_bIsWatchdogEnabled = other.m_bIsWatchdogEnabled;
    m_bIsQualityIndicatorEnabled = other.m_bIsQualityIndicatorEnabled;
    m_bPublicAccess = other.m_bPublicAccess;
    m_bPublicAccessWrites = other.m_bPublicAccessWrites;
    return *this;
}

std::unique_ptr<NxLumenItem> NxIoPoint::Clone() const {
    return std::make_unique<NxIoPoint>(*this);
}

// ---- Stored forms ----

void NxIoPoint::Serialize(NxArchive& ar) {
    // The point's own fields go before the base class, and loading reads them in the same order.
    // Changing the order on one side only would shift everything that follows in the archive.
    if (ar.IsStoring()) {
        ar << m_IdOfOwningIoUnit << m_IdOfDefinition << m_nChannel << m_bIsEnabled << m_bIsWatchdogEnabled
           << m_bIsQualityIndicatorEnabled << m_bPublicAccess << m_bPublicAccessWrites;
        NxXmlDump::OpenObject("<NxIoPoint>");
        NxXmlDump::WriteField(&m_IdOfOwningIoUnit, "m_IdOfOwningIoUnit");
        NxXmlDump::WriteField(&m_IdOfDefinition, "m_IdOfDefinition");
        NxXmlDump::WriteField(&m_nChannel, "m_nChannel");
        NxXmlDump::WriteField(&m_bIsEnabled, "m_bIsEnabled");
        NxXmlDump::WriteField(&m_bIsWatchdogEnabled, "m_bIsWatchdogEnabled");
        NxXmlDump::WriteField(&m_bIsQualityIndicatorEnabled, "m_bIsQualityIndicatorEnabled");
        NxXmlDump::WriteField(&m_bPublicAccess, "m_bPublicAccess");
        NxXmlDump::WriteField(&m_bPublicAccessWrites, "m_bPublicAccessWrites");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
        NxLumenItem::Serialize(ar);
        NxXmlDump::CloseObject("</NxIoPoint>");
        return;
    }

    // Taken before any field is read, because the layout below depends on it.
    const uint32_t schema = ar.GetObjectSchema();
    ar >> m_IdOfOwningIoUnit >> m_IdOfDefinition;
    // Older codes are converted on loading, so the rest of the program compares normalised codes.
    NormalizeDefinitionCode(m_IdOfDefinition);
    // Before schema 3 the channel was a single byte, 0 to 255. Reading four bytes there would
    // swallow the start of the next field.
    if (schema < 3) {
        uint8_t channel = 0;
        ar >> channel;
        m_nChannel = channel;
    } else {
        ar >> m_nChannel;
    }
    ar >> m_bIsEnabled >> m_bIsWatchdogEnabled;
    // Older archives lack these three words; the values set at construction then stay.
    if (schema >= 4)
        ar >> m_bIsQualityIndicatorEnabled >> m_bPublicAccess >> m_bPublicAccessWrites;
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
}

// The base class writes its part first, then the point adds its own words. Capacity and density
// are looked up through the owning unit: 1024 and 1 for newer and remote units, 512 for the
// 64-channel legacy units, 64 and 0 for the others. When the unit cannot be found both are 0.
void NxIoPoint::ToRecord(std::span<uint8_t> record) const {
    NxLumenItem::ToRecord(record);
    int32_t capacity = 0;
    int32_t highDensity = 0;
    std::unique_ptr<NxIoUnit> unit;
    GetOwningUnit(unit);
    if (unit) {
        const NxTypeMask kind = unit->GetTypeMask();
        if (IsNewerOrRemote(kind)) {
            capacity = kNewerUnitCapacity;
            highDensity = 1;
        } else if (Is64ChannelLegacy(kind)) {
            capacity = kWideUnitCapacity;
            const NxIoModuleDefinition* module = GetModuleDefinition();
            // On these units the module decides: a 32-channel module gives 1, a 4-channel module
            // gives 0, and so does a module without a definition.
            highDensity = module && module->GetChannelCount() > kNarrowModuleChannels ? 1 : 0;
        } else {
            capacity = kLegacyUnitCapacity;
        }
    }
    NxRecordBytes::PutInt32(record, kOwningUnitOffset, m_IdOfOwningIoUnit);
    NxRecordBytes::PutInt32(record, kDefinitionOffset, m_IdOfDefinition);
    NxRecordBytes::PutInt32(record, kChannelOffset, m_nChannel);
    NxRecordBytes::PutInt32(record, kCapacityOffset, capacity);
    NxRecordBytes::PutInt32(record, kEnabledOffset, m_bIsEnabled);
    NxRecordBytes::PutInt32(record, kWatchdogEnabledOffset, m_bIsWatchdogEnabled);
    NxRecordBytes::PutInt32(record, kHighDensityOffset, highDensity);
    NxRecordBytes::PutInt32(record, kQualityIndicatorOffset, m_bIsQualityIndicatorEnabled);
    NxRecordBytes::PutInt32(record, kPublicAccessOffset, m_bPublicAccess);
    NxRecordBytes::PutInt32(record, kPublicWritesOffset, m_bPublicAccessWrites);
}

// ---- Point code ----

int NxIoPoint::WriteControllerCode(NxTextFileWriter& file, int pass) {
    // The plain entry point asks for the non-extended form; derived points receive the call
    // through the virtual WritePointCode.
    return WritePointCode(file, pass, 0);
}

// The base handles only the array entry. A closed file fails in every pass, while a pass without
// work here succeeds, so that the caller carries on.
int NxIoPoint::WritePointCode(NxTextFileWriter& file, int pass, int) {
    if (!file.IsOpen())
        return 0;
    if (pass != NxControllerPass::ArrayEntries)
        return 1;
    if (!CheckNameForControllerCode())
        return 0;
    // A point named Pump becomes "~Pump ,", one entry per line.
    return file.Write(NxFormat("~%s ,\n", m_strName.c_str())) ? 1 : 0;
}

void NxIoPoint::FillChannelGroup() {}

void NxIoPoint::SyncChannelGroup() {}

// Gives every empty channel in this point's group a clone of the point. The group is aligned to
// its size: channel 6 with size 4 starts at 6 - 2 = 4 and covers 4 to 7. A negative channel is
// refused first, since -1 - (-1 % 4) is 0 and would fill the first group. Units of other kinds are
// left alone.
void NxIoPoint::FillChannelGroupOf(uint32_t unitKindsW2, int size, const NxTypeMask& pointKinds) const {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_IdOfOwningIoUnit);
    NxDataDude* database = NxIoAccess::Database();
    if (!unit || !database || !HasW2(unit->GetTypeMask(), unitKindsW2) || m_nChannel < 0)
        return;
    const int first = m_nChannel - m_nChannel % size;
    for (int channel = first; channel < first + size; ++channel) {
        // An id of -1 marks an empty channel. Occupied channels, normally including this point's
        // own, are skipped, as are channels the unit does not have.
        const NxIoSlot* slot = unit->GetChannelSlot(channel);
        if (!slot || slot->m_nId != -1)
            continue;
        std::unique_ptr<NxLumenItem> copy = Clone();
        auto& point = static_cast<NxIoPoint&>(*copy);
        // The name and the id are both obtained before the unit is touched, so a failure here
        // leaves no half-attached point. Channels filled in earlier rounds keep their points.
        const NxLumenString name = point.MakeUniqueName(NxScopeStrategy, -1);
        if (name.empty())
            return;
        int id = -1;
        if (!database->AllocateItemId(id, pointKinds, NxScopeStrategy, -1))
            return;
        // The clone still carries the source point's name, channel and id; all three must be
        // replaced before it is attached or added.
        point.SetName(name);
        point.SetChannel(channel);
        point.SetId(id);
        // A new point: nothing refers to it yet.
        point.SetRefCount(0);
        point.RemoveDocumentReferences(-1);
        // Attaches to the local copy of the unit, which is kept across the rounds and so collects
        // all the new points.
        unit->AttachPoint(point.GetTypeMask(), id, channel, point.GetDefinitionId());
        database->AddItem(point, NxIoAccess::StrategyDocument(), /*treeFlag=*/1, NxScopeStrategy, -1,
                          /*scriptFlag=*/0);
        // The unit is written back after each point rather than once at the end, so an early
        // return in a later round still leaves the stored unit knowing the points already added.
        NxIoAccess::UpdateStrategyItem(*unit);
    }
}

// Uses the same aligned group as FillChannelGroupOf, but visits the occupied channels other than
// this point's own and passes on the definition code.
void NxIoPoint::SyncChannelGroupOf(uint32_t unitKindsW2, int size, const NxTypeMask& pointKinds) const {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_IdOfOwningIoUnit);
    if (!unit || !HasW2(unit->GetTypeMask(), unitKindsW2) || m_nChannel < 0)
        return;
    const int first = m_nChannel - m_nChannel % size;
    for (int channel = first; channel < first + size; ++channel) {
        const NxIoSlot* slot = unit->GetChannelSlot(channel);
        if (channel == m_nChannel || !slot || slot->m_nId == -1)
            continue;
        // Only points in the list chosen by pointKinds are found; anything else on the channel
        // gives null and stays unchanged.
        std::unique_ptr<NxLumenItem> item = NxIoAccess::FindStrategyItem(slot->m_nId, pointKinds);
        auto* other = dynamic_cast<NxIoPoint*>(item.get());
        // A point that already has the code is not written again.
        if (!other || other->m_IdOfDefinition == m_IdOfDefinition)
            continue;
        other->m_IdOfDefinition = m_IdOfDefinition;
        NxIoAccess::UpdateStrategyItem(*other);
    }
}

// A point that is not public has nothing to add, which counts as success; 0 is kept for an invalid
// name. Both access flags must be exactly 1 to count as set.
int NxIoPoint::AddPublicTagName(NxPublicTagForm form) const {
    if (m_bPublicAccess != 1)
        return 1;
    if (!CheckNameForControllerCode())
        return 0;
    NxAddPublicTagName(NxFormatPublicTagName(form, m_strName, m_bPublicAccessWrites == 1));
    return 1;
}

bool NxIoPoint::CheckNameForControllerCode() const {
    if (IsValidItemName(m_strName))
        return true;
    // A name read from an old or altered file could carry a blank or a line break into the
    // generated code; the compile stops instead of writing it.
    NxMessageBox(
        NxFormat("Compile error: The point name \"%s\" is not a valid name. A name must start with a "
                 "letter, followed by letters, numbers and underscores.",
                 m_strName.c_str()),
        MB_OK | MB_ICONERROR);
    return false;
}

// The tilde is the mark that precedes the point name in the generated code.
std::string NxIoPoint::FormatPositionWords(const NxIoUnit& unit) const {
    return NxFormatPositionWords(unit, unit.GetName(), m_nChannel, m_bySecurity, '~', m_strName);
}

// Channel and module are both given relative to the module layout, not as the flat channel number.
// Channel 3 of module 12 on a unit named Rack with security 0 gives " 3 12 %Rack 0 ". The closing
// blank separates what the caller appends.
std::string NxIoPoint::FormatExtendedPositionWords(const NxIoUnit& unit) const {
    return NxFormat("%2d %2d %%%s %d ", unit.GetChannelInModule(m_nChannel),
                    unit.GetModuleOfChannel(m_nChannel), unit.GetName().c_str(),
                    static_cast<int>(m_bySecurity));
}

// The option bits are written in hexadecimal: 17 becomes "$11".
std::string NxIoPoint::FormatExtendedDeclarationEnd(uint32_t optionBits) const {
    return NxFormat("$%X POINT.TNGX ~%s\n", optionBits, m_strName.c_str());
}

// Uses the converted point index instead of the stored channel, so channel 6 on an analog rack is
// written as 24.
std::string NxIoPoint::FormatLegacyPosition(const NxIoUnit& unit) const {
    return NxFormat("%d %%%s %d POINT ~%s\n", GetLegacyPointIndex(unit), unit.GetName().c_str(),
                    static_cast<int>(m_bySecurity), m_strName.c_str());
}

// Wide modules are tested first and have their own conversion. Otherwise analog racks multiply by
// four, and all other units use the channel unchanged.
int NxIoPoint::GetLegacyPointIndex(const NxIoUnit& unit) const {
    if (unit.HasWideModules())
        return ConvertPointIndex32To4(m_nChannel);
    // The analog racks count four positions per channel.
    if (HasW2(unit.GetTypeMask(), kAnalogRackUnit))
        return m_nChannel * 4;
    return m_nChannel;
}

// ---- Status ----

NxLumenString NxIoPoint::GetStatusText(int code) {
    // The position in the table is the status code, so entries must not be reordered or inserted
    // in the middle. Codes 0 to 12 are covered; 13, like any other unlisted code except 65535,
    // reads "Bad".
    static const char* const kTexts[] = {
        "Good",
        "Divide by zero",
        "Index out of range",
        "Calculation out of operating range",
        "Value out of range",
        "Value out of range - High",
        "Value out of range - Low",
        "Isolated circuitry is in hardware reset",
        "Comm failure with isolated circuitry",
        "Open circuit / blown fuse",
        "Short circuit",
        "Digital channel stuck ON",
        "Digital channel stuck OFF",
    };
    if (code >= 0 && static_cast<size_t>(code) < std::size(kTexts))
        return kTexts[code];
    if (code == 65535)
        return "Unresolved error";
    return "Bad";
}

// ---- Owning unit ----

int NxIoPoint::GetOwningUnit(std::unique_ptr<NxIoUnit>& unit) const {
    // Cleared first, so that a failed search cannot leave the caller with an earlier unit.
    unit.reset();
    NxDataDude* database = NxIoAccess::Database();
    if (!database)
        return 0;
    std::unique_ptr<NxLumenItem> item;
    const int found = database->FindItemById(item, m_IdOfOwningIoUnit, AllUnits(), NxScopeStrategy, -1);
    // Ownership moves only when the item really is a unit; otherwise the local pointer frees it.
    // The returned value is the database's own answer, so callers should test the pointer before
    // using the unit.
    if (dynamic_cast<NxIoUnit*>(item.get()))
        unit.reset(static_cast<NxIoUnit*>(item.release()));
    return found;
}

const NxIoModuleDefinition* NxIoPoint::GetModuleDefinition() const {
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    if (!lists)
        return nullptr;
    // The kind bits choose the list, because the definition id is only looked up within one kind.
    // A point without any kind bit has no definition.
    const uint32_t w0 = m_TypeMask.GetWord(0);
    const uint32_t w1 = m_TypeMask.GetWord(1);
    if (w1 & kAnalogInput)
        return lists->m_AnalogInputs.FindById(m_IdOfDefinition);
    if (w1 & kAnalogOutput)
        return lists->m_AnalogOutputs.FindById(m_IdOfDefinition);
    if (w0 & kDigitalInputs)
        return lists->m_DigitalInputs.FindById(m_IdOfDefinition);
    if (w0 & kDigitalOutputs)
        return lists->m_DigitalOutputs.FindById(m_IdOfDefinition);
    return nullptr;
}

int NxIoPoint::QueryOwningUnit(int kind, int id) {
    NxDataDude* database = NxIoAccess::Database();
    if (!database)
        return 0;
    std::unique_ptr<NxLumenItem> unit;
    // Only the subroutine scope is searched with the caller's id; every other kind looks in the
    // strategy.
    if (kind == NxScopeSubroutine)
        database->FindItemById(unit, m_IdOfOwningIoUnit, AllUnits(), kind, id);
    else
        database->FindItemById(unit, m_IdOfOwningIoUnit, AllUnits(), NxScopeStrategy, -1);
    // The unit answers with the caller's original scope, even when it was found in the strategy.
    return unit ? unit->QueryOwningUnit(kind, id) : 0;
}

void NxIoPoint::CheckOwningUnit(int restore) {
    // The found unit is a copy, so the attachment has to be written back to take effect.
    if (std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_IdOfOwningIoUnit)) {
        unit->AttachPoint(m_TypeMask, m_Id, m_nChannel, m_IdOfDefinition);
        NxIoAccess::UpdateStrategyItem(*unit);
        return;
    }
    // The unit is not in the database (the check above): it may be among the deleted items.
    NxDeletedItemsDocumentSeam* document = NxGetDeletedItemsDocument();
    NxDataDude* database = NxIoAccess::Database();
    if (!document || !database)
        return;
    NxDeletedItemList& deleted = document->GetDeletedItems();
    auto* unit = dynamic_cast<NxIoUnit*>(deleted.FindDeletedItem(AllUnits(), m_IdOfOwningIoUnit));
    if (!unit)
        return;
    // With restore set, the unit leaves the deleted items and this pointer owns it. It must live
    // to the end of the function, because the raw pointer is still used in both calls below.
    std::unique_ptr<NxLumenItem> takenOff;
    if (restore)
        takenOff = deleted.TakeItem(unit);
    // The point is attached before the unit is added, so the unit enters the database with this
    // channel already assigned.
    unit->AttachPoint(m_TypeMask, m_Id, m_nChannel, m_IdOfDefinition);
    database->AddItem(*unit, NxIoAccess::StrategyDocument(), /*treeFlag=*/restore, NxScopeStrategy, -1,
                      /*scriptFlag=*/0);
}
