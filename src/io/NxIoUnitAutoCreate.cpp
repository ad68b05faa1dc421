// The automatic creation of a module's points and serial channels, and the definitions of a
// module slot that it uses.

#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxSerialChannel.h"
#include "language/NxReservedWords.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxFormatMessage.h"

#include <array>

using namespace NxIoUnitKinds;
using namespace NxTypeMaskWords;

namespace {

// The digital input module whose points sit on its even channel positions only.
constexpr int kEvenChannelsOnlyModule = 605;

// The bit number wraps at 32, so channel 37 tests bit 5 of the word.
bool HasBit(uint32_t word, int bit) {
    return (word & (1u << (bit % 32))) != 0;
}

} // namespace

// Fills the kind text used in item names and at most one of the four definition pointers. Nothing
// is cleared first, so the caller passes an empty text and null pointers; a pointer that is still
// null afterwards means that no definition was found.
void NxIoUnit::GetSlotDefinitions(const NxIoSlot& slot, int channelInModule, std::string& kindText,
                                  const NxDigitalModuleDefinition*& digital,
                                  const NxAnalogModuleDefinition*& analog,
                                  const NxSerialModuleDefinition*& serial,
                                  const NxTLMModuleDefinition*& newer) const {
    const uint32_t w0 = slot.m_Mask.GetWord(0);
    const uint32_t w1 = slot.m_Mask.GetWord(1);
    // The first match wins, so a slot with both digital input and digital output bits counts as
    // "di". The text is set before the lists are fetched, so it is available even when there are
    // no definitions.
    if (w0 & kDigitalInputs)
        kindText = "di";
    else if (w0 & kDigitalOutputs)
        kindText = "do";
    else if (w1 & kAnalogInput)
        kindText = "ai";
    else if (w1 & kAnalogOutput)
        kindText = "ao";
    else if (w1 & kSerialChannel)
        kindText = "ser";

    NxDefinitionLists* lists = NxIoAccess::Definitions();
    if (!lists)
        return;
    // Newer and remote units take their definition from one list whatever the kind of channel, so
    // the lookups by kind below serve the other units only.
    if (IsNewerOrRemote(m_TypeMask)) {
        newer = lists->m_TLMModules.FindByModuleId(slot.m_nId);
        return;
    }
    if (w0 & (kDigitalInputs | kDigitalOutputs)) {
        auto& list = (w0 & kDigitalInputs) ? lists->m_DigitalInputs : lists->m_DigitalOutputs;
        digital = list.FindById(slot.m_nId);
    } else if (w1 & kAnalogInput) {
        int position = -1;
        const NxAnalogModuleDefinition* first = lists->m_AnalogInputs.FindById(slot.m_nId, &position);
        analog = first;
        // The definition found by id may describe only some of the module's channels. If its mask
        // is 0x0F, channel 5 is not covered, so the entries after it are tried and one with mask
        // 0xF0 would be taken. If none covers the channel, the definition found by id stays.
        if (first && !HasBit(first->GetChannelMask(), channelInModule)) {
            // Definitions of one module describing different channels follow each other.
            for (size_t next = static_cast<size_t>(position) + 1; next < lists->m_AnalogInputs.GetCount();
                 ++next) {
                const NxAnalogModuleDefinition* candidate = lists->m_AnalogInputs.GetAt(next);
                // The search ends with the run of equal module numbers, so a definition of another
                // module is never taken.
                if (!candidate || candidate->GetModuleNumber() != first->GetModuleNumber())
                    break;
                if (HasBit(candidate->GetChannelMask(), channelInModule)) {
                    analog = candidate;
                    break;
                }
            }
        }
    } else if (w1 & kAnalogOutput) {
        analog = lists->m_AnalogOutputs.FindById(slot.m_nId);
    } else if (w1 & kSerialChannel) {
        serial = lists->m_SerialModules.FindById(slot.m_nId);
    }
}

// Walks the module's channels and gives each a name, an item in the database and an entry in the
// unit. Returns 0 when the database, the document or a new id is lacking. Otherwise it returns 1,
// even if the module has nothing to create or some names were refused.
int NxIoUnit::AutoCreatePoints(int module, const std::string& nameFormat) {
    NxDataDude* database = NxIoAccess::Database();
    NxStrategyDocumentSeam* document = NxIoAccess::StrategyDocument();
    if (!database || !document)
        return 0;
    const NxIoSlot* moduleSlot = GetModuleSlot(module);
    if (!moduleSlot)
        return 1;
    const NxTypeMask slotMask = moduleSlot->m_Mask;
    const bool isAnalog = (slotMask.GetWord(1) & (kAnalogInput | kAnalogOutput)) != 0;
    const bool isDigital = (slotMask.GetWord(0) & (kDigitalInputs | kDigitalOutputs)) != 0;
    const bool isSerial = (slotMask.GetWord(1) & kSerialChannel) != 0;
    if (!isAnalog && !isDigital && !isSerial)
        return 1;

    NxDefinitionLists* lists = NxIoAccess::Definitions();
    const bool newerOrRemote = IsNewerOrRemote(m_TypeMask);
    const NxIoUnitAddressDefinition* unitDefinition = GetUnitDefinition();
    const int unitDefinitionId = unitDefinition ? unitDefinition->GetId() : 0;
    // True when bit 26, 27 or 31 of the definition id is set; bit 31 shows as a negative int.
    // Without a definition the id is 0 and the result is false.
    const bool qualityIndicator = (unitDefinitionId & 0x0C000000) != 0 || unitDefinitionId < 0;
    const std::string moduleText = NxFormat("%02d", module);
    const int count = GetModuleChannelCount(module);
    int conflicts = 0;

    for (int j = 0; j < count; ++j) {
        std::string kindText;
        const NxDigitalModuleDefinition* digital = nullptr;
        const NxAnalogModuleDefinition* analog = nullptr;
        const NxSerialModuleDefinition* serial = nullptr;
        const NxTLMModuleDefinition* newer = nullptr;
        // The module slot is read again each time: the unit is written back after every item.
        const NxIoSlot slot = *GetModuleSlot(module);
        GetSlotDefinitions(slot, j, kindText, digital, analog, serial, newer);
        // The digital definition is set only for units outside the newer and remote families, so
        // the skip concerns those alone: channels 0, 2 and 4 go on, 1 and 3 do not. It comes
        // before an id is allocated.
        if (digital && digital->GetId() == kEvenChannelsOnlyModule && j % 2 != 0)
            continue;

        int id = -1;
        // The id is needed before the name because it is one of the name's inserts. If none can be
        // had the method ends at once, and items added in earlier rounds stay.
        database->AllocateItemId(id, slot.m_Mask, NxScopeStrategy, -1);
        if (id < 0)
            return 0;
        const std::array<std::string, 5> inserts = {kindText, m_strName, moduleText, NxFormat("%02d", j),
                                                    NxFormat("%d", id)};
        const NxLumenString name(NxFormatMessage(nameFormat, inserts));
        // A malformed name, one already in the strategy and a reserved word all count as
        // conflicts. Only this channel is passed over; the loop goes on with the next.
        if (!IsValidItemName(name) || database->FindNameInScope(name, NxScopeStrategy, -1) ||
            IsReservedScriptName(name, /*includeSubroutines=*/1)) {
            ++conflicts;
            continue;
        }

        // The step from module to module is the unit's channels per module, while the count only
        // limits how many are visited. With 32 per module, channel 5 of module 2 is 32 * 2 + 5 =
        // 69.
        const int channel = GetChannelsPerModule() * module + j;
        // On the newer and remote units each channel has its channel type.
        const NxTLMChannelDefinition* channelType = nullptr;
        if (newerOrRemote && newer && lists)
            channelType = lists->m_TLMChannels.FindByTypeId(
                newer->GetChannelSlots().GetDefaultChannelTypeId(GetChannelInModule(channel)));
        // The code -1 means that no module definition was found; the point branch below tests for
        // it.
        const int newerModuleCode = newer ? newer->GetModuleId() : -1;

        if (isSerial) {
            // A channel without its definition cannot be declared: it is not made.
            std::unique_ptr<NxSerialChannel> item;
            int moduleCode = -1;
            if (newerOrRemote && newer) {
                item = std::make_unique<NxSerialChannel>(name, m_Id, channel, channelType, 1);
                moduleCode = newerModuleCode;
            } else if (!newerOrRemote && serial) {
                item = std::make_unique<NxSerialChannel>(name, m_Id, channel, serial, 1);
                moduleCode = serial->GetId();
            }
            if (!item)
                continue;
            item->SetId(id);
            item->SetDescription(" ");
            item->SetTypeMask(NxSerialChannel::Kind());
            database->AddItem(*item, document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0);
            SetModuleAt(slot.m_Mask, id, channel, moduleCode);
        } else {
            std::unique_ptr<NxIoPoint> point;
            int moduleCode = -1;
            // Digital is tested before analog, so a slot mask with bits of both kinds gives a
            // digital point.
            if (isDigital) {
                if (newerOrRemote) {
                    point = std::make_unique<NxDigitalPoint>(name, m_Id, channel, channelType, 1);
                    moduleCode = newerModuleCode;
                } else {
                    point = std::make_unique<NxDigitalPoint>(name, m_Id, channel, digital, 1);
                    moduleCode = digital ? digital->GetId() : -1;
                }
            } else if (newerOrRemote) {
                point = std::make_unique<NxAnalogPoint>(name, m_Id, channel, channelType, 1);
                moduleCode = newerModuleCode;
            } else {
                point = std::make_unique<NxAnalogPoint>(name, m_Id, channel, analog, 1);
                moduleCode = analog ? analog->GetId() : -1;
            }
            // Without a module definition the point is dropped here, before it reaches the
            // database or the unit, so nothing has to be undone.
            if (!point || moduleCode == -1)
                continue;
            // A definition whose point kinds are exactly the quadrature counter gives a point that
            // carries the plain digital input bit as well. AttachPoint below still gets the slot's
            // own mask.
            const bool plainPair =
                digital && digital->GetPointKinds() == NxTypeMask(kQuadratureCounter, 0, 0, 0, 0);
            point->SetTypeMask(plainPair ? NxTypeMask(kQuadratureCounter | kPlainDigitalInput, 0, 0, 0, 0)
                                         : slot.m_Mask);
            point->SetId(id);
            if (qualityIndicator)
                point->SetQualityIndicatorEnabled(1);
            database->AddItem(*point, document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0);
            AttachPoint(slot.m_Mask, id, channel, moduleCode);
        }
        // Stores the unit with its new channel entry, which the next round then reads back through
        // the module slot.
        NxIoAccess::UpdateStrategyItem(*this);
    }
    if (conflicts > 0)
        NxMessageBox("One or more points had a conflicting name and could not be autocreated.", MB_OK);
    return 1;
}
