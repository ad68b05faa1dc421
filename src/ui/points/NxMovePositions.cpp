/*
 * Decides where a module, channel or point may go: which kinds of unit can take it and which free
 * positions on a unit suit it. MakeItem fixes the mode and Describe completes the item from the
 * database, so both must come before the other queries. CompatibleUnitKinds then narrows the units
 * and PositionRows builds the rows for one of them, asking IsFreeChannelAvailable about each empty
 * channel. Nearly every rule depends on the unit family, which is read from the bits of its type
 * mask. Two further queries tell whether a PID loop or an event reaction uses a point.
 */
#include "ui/points/NxMovePositions.h"

#include "application/NxBatchIoMoves.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDEXUnitDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxDigitalModuleDefinition.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "definitions/NxTLMModuleDefinition.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "ui/points/NxOlderPointRows.h"

#include <algorithm>

namespace words = NxTypeMaskWords;

namespace NxMovePositions {

namespace {

constexpr int kNotUsedId = 284;
constexpr int32_t kPlaceFeaturesModule = 0x5000001A;
constexpr int32_t kPowerModule = 0x6000002A;
// The value is above the largest int32_t, so the cast turns it into -268435413. Module ids are
// held as signed integers, and the cast lets them compare equal to it.
constexpr int32_t kMixedModule = static_cast<int32_t>(0xF000002Bu);

NxDefinitionLists* Lists() {
    return NxIoAccess::Definitions();
}

// The part of a definition's name before its first ':' (empty without one).
std::string NamePrefix(const std::string& name) {
    const size_t colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon);
}

// The older module definition of a slot kind (digital in/out, analog in/out, serial).
const NxIoModuleDefinition* OlderModule(const NxTypeMask& kind, int id) {
    NxDefinitionLists* lists = Lists();
    if (!lists)
        return nullptr;
    // This compares the whole word as a number and is not a bit test. Any word at or above the
    // constant is taken as a digital input before the output bit is looked at, so the order of
    // these tests matters.
    if (kind.GetWord(0) >= words::kPlainDigitalInput)
        return lists->m_DigitalInputs.FindById(id);
    if (kind.GetWord(0) & words::kDigitalOutputs)
        return lists->m_DigitalOutputs.FindById(id);
    if (kind.GetWord(1) & words::kAnalogInput)
        return lists->m_AnalogInputs.FindById(id);
    if (kind.GetWord(1) & words::kAnalogOutput)
        return lists->m_AnalogOutputs.FindById(id);
    if (kind.GetWord(1) & words::kSerialChannel)
        return lists->m_SerialModules.FindById(id);
    return nullptr;
}

// The module definition of an older point by its definition id.
const NxIoModuleDefinition* PointModule(const NxTypeMask& kind, int id) {
    NxDefinitionLists* lists = Lists();
    if (!lists)
        return nullptr;
    // The analog tests want an exact mask. An analog mask with additional bits falls through to
    // the digital tests, and with no digital bit it ends as null.
    if (kind == NxTypeMask(0, words::kAnalogInput, 0, 0, 0))
        return lists->m_AnalogInputs.FindById(id);
    if (kind == NxTypeMask(0, words::kAnalogOutput, 0, 0, 0))
        return lists->m_AnalogOutputs.FindById(id);
    if (kind.GetWord(0) & words::kDigitalInputs)
        return lists->m_DigitalInputs.FindById(id);
    if (kind.GetWord(0) & words::kDigitalOutputs)
        return lists->m_DigitalOutputs.FindById(id);
    return nullptr;
}

const NxTLMModuleDefinition* NewerModule(int moduleId) {
    return Lists() ? Lists()->m_TLMModules.FindByModuleId(moduleId) : nullptr;
}

// Without a type list the answer is false. Empty entries in the list are skipped.
bool AllowsType(const NxTLMChannelTypeList* types, int typeId) {
    for (size_t i = 0; types && i < types->size(); ++i)
        if ((*types)[i] && (*types)[i]->GetTypeId() == typeId)
            return true;
    return false;
}

// Tells whether the place around channel k suits the item. It does not look at whether k itself is
// occupied; PositionRows checks that first. Modular units, remote units and older units are
// handled in turn, and each family returns from its own block.
bool IsFreeChannelAvailable(const Item& item, const NxIoUnit& target, int k,
                            const NxDEXUnitDefinition* remote) {
    const NxTypeMask unitKind = target.GetTypeMask();
    // k counts through the whole unit and c within one module. With four channels per module, k =
    // 6 is c = 2 on position 1.
    const int c = target.GetChannelInModule(k);
    const int position = target.GetModuleOfChannel(k);
    const NxIoSlot* module = target.GetModuleSlot(position);
    const NxTypeMask moduleKind = module ? module->m_Mask : NxTypeMask();
    const int moduleId = module ? module->m_nId : -1;
    const uint32_t w0 = item.kind.GetWord(0);
    if (unitKind.GetWord(2) & words::kModularUnits) {
        const NxTLMModuleDefinition* newer = module && !module->IsEmpty() ? NewerModule(moduleId) : nullptr;
        // No known module is at this place, so the source module's size sets the limit. With a
        // count of 4, channels 0 to 3 are offered and higher ones are not.
        if (!newer)
            return c < item.sourcePointCount;
        if (c >= newer->GetNumberOfChannels())
            return false;
        // These counters go to one module type and no other. The test stands before the general
        // ones, which would let them onto any module with a matching kind bit.
        if (w0 & words::kQuadratureOrHighSpeedCounters)
            return moduleId == kPlaceFeaturesModule;
        if (moduleId == kPowerModule)
            return false;
        // Ids whose top four bits are all set, such as 0xF000002B, are judged by the types allowed
        // at each channel. An id such as 0x6000002A gives 0x60000000 here and does not take this
        // branch.
        if ((static_cast<uint32_t>(moduleId) & 0xF0000000u) == 0xF0000000u)
            return AllowsType(newer->GetChannelSlots().GetChannelTypes(c), item.pointDefinitionId);
        // For the remaining modules one shared kind bit between item and module is enough.
        return (item.kind & moduleKind).IsNonEmpty();
    }
    if (unitKind.GetWord(4) != 0) {
        const NxTLMChannelTypeList* types = remote ? remote->GetChannelSlots().GetChannelTypes(k) : nullptr;
        // On a remote unit the list belongs to channel k of the unit. A missing list allows the
        // channel, whereas AllowsType alone would refuse it, so the null test must stay.
        return !types || AllowsType(types, item.pointDefinitionId);
    }
    // A text from the shared rack check means this channel is not free for the item, even though
    // its own slot is empty.
    if (!NxOlderPointRows::GetSharedRackUseText(target, k).empty())
        return false;
    // Units with none of these kind bits have no rule per module, so an empty channel is enough.
    // The modular bit is masked out because those units have already returned above.
    if (!(unitKind.GetWord(2) &
          ((words::kMixedUnits & ~words::kModularUnits) | words::kDigitalRemoteSimplePairedUnit |
           words::kAnalogFourAddressUnit | words::kDigitalFourAddressUnit)))
        return true;
    const NxIoModuleDefinition* shared = target.GetChannelDefinition(k);
    if (shared) {
        if ((w0 & words::kPlainDigitalInput) && shared->GetChannelCount() == 2) {
            // A plain digital input on a two-channel module may use even channels with c below 2 *
            // 2 = 4. So c = 2 is accepted when k is even, while c = 4 is refused.
            if ((k & 1) || c >= 2 * shared->GetChannelCount())
                return false;
        } else if (c >= target.GetModuleChannelCount(position)) {
            return false;
        }
        // The module kind at this place must share a bit with the item's kind.
        if (!(moduleKind & item.kind).IsNonEmpty())
            return false;
    } else if (w0 & words::kQuadratureCounter) {
        // Without a module definition the source's count is the limit, doubled for a quadrature
        // counter, which must also start on an even channel. A count of 2 allows c below 4 on even
        // k, so 0 and 2 fit but 1 and 3 do not.
        if ((k & 1) || c >= 2 * item.sourcePointCount)
            return false;
    } else if (c >= item.sourcePointCount) {
        return false;
    }
    if ((unitKind.GetWord(2) & (words::kMixedUnits & ~words::kModularUnits)) &&
        (w0 & words::kDigitalInputsOrOutputs)) {
        const NxIoUnitAddressDefinition* definition =
            Lists() ? Lists()->m_IoUnits.FindByCode(target.GetDefinitionId()) : nullptr;
        // Bit n of the mask stands for module position n: a mask of 0x0F would accept positions 0
        // to 3 and refuse 4. Masking with 31 keeps the shift within the 32 bits of the word. A
        // unit without a known definition takes no digital point here.
        if (!definition || !(definition->GetFourChannelPositionMask() & (1u << (position & 31))))
            return false;
    }
    return true;
}

} // namespace

// Separates the two unit families for the rest of the code: it decides between channel and point
// mode, which definitions are searched and how rows are labelled.
bool IsChannelBased(const NxTypeMask& unitKind) {
    return (unitKind.GetWord(2) & words::kModularUnits) != 0 ||
           (unitKind.GetWord(4) & words::kAllUnitsHigh) != 0;
}

Item MakeItem(int sourceUnitId, int itemId, const NxTypeMask& kind, int copy, int moduleMode, int slotIndex) {
    Item item;
    item.sourceUnitId = sourceUnitId;
    item.itemId = itemId;
    item.kind = kind;
    item.copy = copy;
    item.slotIndex = slotIndex;
    std::unique_ptr<NxIoUnit> source = NxIoAccess::FindUnit(sourceUnitId);
    // Module mode needs the value 1 exactly; another nonzero value does not select it. If the
    // source unit is not found, the mode falls back to point.
    item.mode = moduleMode == 1                                   ? Mode::module
                : source && IsChannelBased(source->GetTypeMask()) ? Mode::channel
                                                                  : Mode::point;
    // In module mode the item id is the module's type id, not the id of a point.
    if (item.mode == Mode::module)
        item.sourceModuleTypeId = itemId;
    return item;
}

// Returns the caption and fills the prompt, but also completes the item. The channel count,
// definition id and kind written here feed the later position tests, so this must be called before
// PositionRows.
std::string Describe(Item& item, std::string& prompt) {
    std::unique_ptr<NxIoUnit> source = NxIoAccess::FindUnit(item.sourceUnitId);
    if (item.mode == Mode::module) {
        prompt = "Select an available module position:";
        std::string text;
        const NxTLMModuleDefinition* newer =
            source && IsChannelBased(source->GetTypeMask()) ? NewerModule(item.sourceModuleTypeId) : nullptr;
        if (newer) {
            item.sourcePointCount = newer->GetNumberOfChannels();
            text = newer->GetProductNumber();
        } else if (const NxIoModuleDefinition* older = OlderModule(item.kind, item.sourceModuleTypeId)) {
            item.sourcePointCount = older->GetChannelCount();
            text = NamePrefix(older->GetName());
        }
        return "Move Module - " + text;
    }
    std::unique_ptr<NxIoPoint> point = NxIoAccess::FindPoint(item.itemId, item.kind);
    std::string name;
    if (point) {
        // The stored point's own mask replaces the one the caller passed, so later kind tests work
        // from what the database holds.
        item.kind = point->GetTypeMask();
        item.pointDefinitionId = point->GetDefinitionId();
        name = point->GetName();
    }
    if (item.mode == Mode::channel) {
        prompt = "Select an available channel position:";
        // In channel mode slotIndex is a channel number and is converted to a module position
        // here. In module mode it is the module position itself.
        const NxIoSlot* module =
            source ? source->GetModuleSlot(source->GetModuleOfChannel(item.slotIndex)) : nullptr;
        if (module) {
            item.sourceModuleTypeId = module->m_nId;
            if (const NxTLMModuleDefinition* newer = NewerModule(module->m_nId))
                item.sourcePointCount = newer->GetNumberOfChannels();
        }
        return "Move Channel - " + name;
    }
    prompt = "Select an available point position:";
    if (const NxIoModuleDefinition* module = PointModule(item.kind, item.pointDefinitionId))
        item.sourcePointCount = module->GetChannelCount();
    return "Move Point - " + name;
}

// Returns the mask a unit must share a bit with to be offered. An empty mask matches no unit, so a
// missing source unit leaves the list empty.
NxTypeMask CompatibleUnitKinds(const Item& item) {
    std::unique_ptr<NxIoUnit> source = NxIoAccess::FindUnit(item.sourceUnitId);
    if (!source)
        return {};
    const NxTypeMask kind = source->GetTypeMask();
    if (IsChannelBased(kind)) {
        const uint32_t w4 = kind.GetWord(4);
        // An item on either of these remote unit kinds can go only to units of the same kind, so
        // these returns come before the modular rule.
        if (w4 & words::kRemoteMixedUnits)
            return NxTypeMask(0, 0, 0, 0, words::kRemoteMixedUnits);
        if (w4 & words::kRemoteAnalogInputUnit)
            return NxTypeMask(0, 0, 0, 0, words::kRemoteAnalogInputUnit);
        NxTypeMask result(0, 0, words::kModularUnits, 0, 0);
        // Two module types can leave the modular family: each adds one remote unit kind, and only
        // when the whole module is moved.
        if (item.mode == Mode::module && item.sourceModuleTypeId == kMixedModule)
            result |= NxTypeMask(0, 0, 0, 0, words::kRemoteMixedUnits);
        if (item.mode == Mode::module && item.sourceModuleTypeId == kPowerModule)
            result |= NxTypeMask(0, 0, 0, 0, words::kRemoteAnalogInputUnit);
        return result;
    }
    if (item.mode != Mode::module)
        return GetUnitKindsForPoint(*source, item.itemId, item.kind);
    const int perModule = source->GetChannelsPerModule();
    // An older module is represented by its first configured channel. Position 2 with four
    // channels per module looks at channels 8 to 11. If none is configured, the empty mask below
    // is returned and no unit is offered.
    for (int c = item.slotIndex * perModule; c < (item.slotIndex + 1) * perModule; ++c) {
        const NxIoSlot* slot = source->GetChannelSlot(c);
        if (slot && slot->m_nId != -1 && slot->m_Mask.IsNonEmpty())
            return GetUnitKindsForPoint(*source, slot->m_nId, slot->m_Mask);
    }
    return {};
}

// Builds the rows in display order. A row's data is a module position in module mode and a
// unit-wide channel number otherwise; headings carry -1 and the heading flag, and the dialog must
// not use them as targets.
std::vector<Row> PositionRows(const Item& item, const NxIoUnit& target) {
    std::vector<Row> rows;
    const NxTypeMask unitKind = target.GetTypeMask();
    const std::string notUsed = NxStrings::Get(kNotUsedId);
    if (item.mode == Mode::module) {
        if (unitKind.GetWord(4) & words::kRemoteMixedUnits) {
            // This kind of unit takes a module as a whole or not at all. One configured channel is
            // enough to return an empty list; otherwise a single row with position 0 stands for
            // the unit.
            for (int c = 0; c < target.GetNumPts(); ++c)
                if (const NxIoSlot* slot = target.GetChannelSlot(c); slot && slot->m_nId != -1)
                    return rows;
            rows.push_back({" All Channels Unconfigured", 0, false});
            return rows;
        }
        for (int j = 0; j < target.GetNumModules(); ++j) {
            const NxIoSlot* slot = target.GetModuleSlot(j);
            if (!slot || !slot->IsEmpty())
                continue;
            // On channel-based units a serial module may go to positions 0 to 3, so the search
            // ends at position 4.
            if (IsChannelBased(unitKind) && (item.kind.GetWord(1) & words::kSerialChannel) && j > 3)
                break;
            rows.push_back({NxFormat(" Module [%02d] %s", j, notUsed.c_str()), j, false});
        }
        return rows;
    }
    NxDefinitionLists* lists = Lists();
    const NxDEXUnitDefinition* remote = unitKind.GetWord(4) != 0 && lists
                                            ? lists->m_RemoteUnits.FindByCode(target.GetDefinitionId())
                                            : nullptr;
    // Raised to at least 1 because the count is used as a divisor in the loop below.
    const int perModule = std::max(target.GetChannelsPerModule(), 1);
    const bool channelBased = IsChannelBased(unitKind);
    for (int k = 0; k < target.GetNumPts(); ++k) {
        // A heading goes before the first channel of each module, so with four channels per module
        // at k = 0, 4 and 8. It is added before the channels are tested and can therefore stand
        // with no free row under it.
        if (k % perModule == 0) {
            const int position = target.GetModuleOfChannel(k);
            const NxIoSlot* module = target.GetModuleSlot(position);
            if (item.copy && module && module->m_Mask.GetWord(1) == words::kSerialChannel)
                continue;
            std::string heading = NxFormat(" Module [%02d] ", position);
            if (module && !module->IsEmpty()) {
                if (unitKind.GetWord(2) & words::kModularUnits) {
                    if (const NxTLMModuleDefinition* newer = NewerModule(module->m_nId))
                        heading += newer->GetProductNumber();
                } else if (unitKind.GetWord(4) != 0) {
                    if (remote)
                        heading += remote->GetProductNumber();
                } else if (!(module->m_Mask.GetWord(1) & words::kSerialChannel)) {
                    if (const NxIoModuleDefinition* older = OlderModule(module->m_Mask, module->m_nId))
                        heading += NamePrefix(older->GetName());
                }
            }
            rows.push_back({heading, -1, true});
        }
        const NxIoSlot* slot = target.GetChannelSlot(k);
        if (!slot || !slot->IsEmpty())
            continue;
        if (!IsFreeChannelAvailable(item, target, k, remote))
            continue;
        // The text shows the channel within its module while the data keeps the unit-wide number.
        // With four channels per module, k = 6 reads as channel 2 but is returned as 6.
        rows.push_back({NxFormat(channelBased ? "    Channel %d : %s" : "    Point %d : %s",
                                 target.GetChannelInModule(k), notUsed.c_str()),
                        k, false});
    }
    return rows;
}

// Goes through the strategy's PID loops and stops at the first one that uses the point. The kind
// is passed along with the id. Without a database the answer is false.
bool UsedByPidLoop(int pointId, const NxTypeMask& pointKind) {
    NxDataDude* database = NxIoAccess::Database();
    std::unique_ptr<NxLumenItem> item;
    const NxTypeMask loops(0, words::kPidLoops, 0, 0, 0);
    for (int found = database ? database->GetFirstItem(item, loops, NxScopeStrategy, -1, 0) : 0;
         found && item; found = database->GetNextItem(item, loops, NxScopeStrategy, -1, 0))
        if (const auto* loop = dynamic_cast<const NxPidLoop*>(item.get());
            loop && loop->UsesPoint(pointId, pointKind))
            return true;
    return false;
}

// Works like the PID loop search, but event reactions are asked by item id alone, without the
// kind.
bool UsedByEventReaction(int pointId) {
    NxDataDude* database = NxIoAccess::Database();
    std::unique_ptr<NxLumenItem> item;
    const NxTypeMask eventReactions(0, words::kEventReactions, 0, 0, 0);
    for (int found = database ? database->GetFirstItem(item, eventReactions, NxScopeStrategy, -1, 0) : 0;
         found && item; found = database->GetNextItem(item, eventReactions, NxScopeStrategy, -1, 0))
        if (const auto* eventReaction = dynamic_cast<const NxEventReaction*>(item.get());
            eventReaction && eventReaction->UsesItem(pointId))
            return true;
    return false;
}

} // namespace NxMovePositions
