/*
 * Works out what a point looks like on another channel and writes the result to the strategy. A
 * move edits clones of the point and working copies of the units, then hands them to
 * CommitPointMoves; a copy allocates a new id, adds the item and updates the target unit itself.
 * ToChannel lets FitAnalog or FitDigital change the definition to suit the target, while
 * CopyToChannel asks CopyLimit whether the channel can take the definition it has chosen. In a
 * move the old channel is detached before the new one is attached, and the database sees nothing
 * until both are done.
 */
#include "io/NxIoPointMove.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxDigitalModuleDefinition.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "definitions/NxTLMModuleDefinition.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoPointRelocation.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "items/NxUnitItemCommit.h"
#include "platform/system/NxFaultSim.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"

#include <QString>

#include <algorithm>

namespace NxIoPointMove {

namespace {

namespace words = NxTypeMaskWords;

// Older racks whose channels take the module definition of their position.
constexpr uint32_t kSharedChannelDefinitionW2 =
    words::kDigitalFourAddressUnit | words::kDigitalRemoteSimplePairedUnit;

// Ownership passes from the base-class pointer to the new one through release, with no second
// copy. The cast is unchecked, so Clone of a point must return an NxIoPoint.
std::unique_ptr<NxIoPoint> ClonePoint(const NxIoPoint& point) {
    return std::unique_ptr<NxIoPoint>(static_cast<NxIoPoint*>(point.Clone().release()));
}

// The analog point's definition, range and scaling on its new module.
void FitAnalog(NxIoPoint& moved, const NxTypeMask& kind, const Choice& choice, bool channelBased,
               const NxTypeMask& targetKind) {
    if (choice.definitionId != -1)
        moved.SetDefinitionId(choice.definitionId);
    if (choice.defaultScaling)
        if (auto* analog = dynamic_cast<NxAnalogPoint*>(&moved)) {
            analog->SetScaled(0);
            // Each limit is passed twice, so a range of 4 to 20 goes in as 4, 4, 20, 20, in line
            // with the scaling switched off just above.
            analog->SetReadings(choice.rangeLow, choice.rangeLow, choice.rangeHigh, choice.rangeHigh);
            analog->SetUnits(choice.units);
        }
    NxAnalogModuleDefinitionList* list = AnalogList(kind);
    // The lookup uses the definition chosen above, if there was one. For a channel-based unit or
    // without the lists, present stays null and the definition is left alone; past the next check,
    // list is therefore known to be non-null.
    const NxAnalogModuleDefinition* present =
        !channelBased && list ? list->FindById(moved.GetDefinitionId()) : nullptr;
    if (!present || (targetKind & present->GetCompatibleUnitMask()).IsNonEmpty())
        return;
    // Searches for the same code word in a variant that the target unit takes. The loop does not
    // stop at a hit, so the last match wins; without a match the point keeps its definition.
    for (size_t i = 0; i < list->GetCount(); ++i)
        if (list->GetAt(i)->GetCodeWord() == present->GetCodeWord() &&
            (list->GetAt(i)->GetCompatibleUnitMask() & targetKind).IsNonEmpty())
            moved.SetDefinitionId(list->GetAt(i)->GetId());
}

// The digital point's kind and definition on its new module.
void FitDigital(NxIoPoint& moved, const NxTypeMask& kind, const Choice& choice, bool channelBased,
                const NxIoUnit& target, int targetChannel) {
    // Only word 0 of the kind survives, less its feature bits; the other four words become zero.
    if (choice.dropFeatures)
        moved.SetTypeMask(NxTypeMask(kind.GetWord(0) & ~words::kDigitalFeatures, 0, 0, 0, 0));
    if (channelBased)
        return;
    const NxTypeMask targetKind = target.GetTypeMask();
    const NxIoModuleDefinition* shared = NxIoUnitKinds::HasW2(targetKind, words::kUnitsWithChannelDefinitions)
                                             ? target.GetChannelDefinition(targetChannel)
                                             : nullptr;
    // A definition fixed by the target channel overrides the point's own and makes the list search
    // needless. When the channel names none, the search below decides.
    if (shared) {
        moved.SetDefinitionId(shared->GetId());
        return;
    }
    NxDigitalModuleDefinitionList* list = DigitalList(kind);
    const NxDigitalModuleDefinition* present = list ? list->FindById(moved.GetDefinitionId()) : nullptr;
    // A definition the target already takes is kept, even if other entries of the list would fit
    // as well.
    if (!present || (targetKind & present->GetTypeMask()).IsNonEmpty())
        return;
    const uint32_t features = kind.GetWord(0) & words::kDigitalFeatures;
    for (size_t i = 0; i < list->GetCount(); ++i) {
        const NxDigitalModuleDefinition* candidate = list->GetAt(i);
        // One shared feature bit is enough: features 0x30 accept a candidate offering only 0x10. A
        // point without features accepts whatever entry fits the unit, and the last fit in the
        // list wins.
        if ((candidate->GetTypeMask() & targetKind).IsNonEmpty() &&
            (!features || (candidate->GetPointKinds().GetWord(0) & features)))
            moved.SetDefinitionId(candidate->GetId());
    }
}

// The number of channels of the module the copy goes to, or -1 when the channel cannot take
// the point (the definition chosen for it is not allowed there).
int CopyLimit(const Copy& copy, const NxIoPoint& point, const NxIoUnit& target, int moduleId, int chosen) {
    // Dereferenced without a check because CopyToChannel has already returned when the definitions
    // are missing. The list helpers used further down cannot return null for the same reason.
    NxDefinitionLists& lists = *NxIoAccess::Definitions();
    const NxTypeMask kind = point.GetTypeMask();
    const NxTypeMask targetKind = target.GetTypeMask();
    const int position = target.GetModuleOfChannel(copy.channel);
    // The position is reduced to 0..31 so that the shift stays defined: position 5 gives 0x20, and
    // position 33 shares its bit with position 1.
    const uint32_t positionBit = 1u << (position & 31);
    // Here the module id alone sets the limit; the chosen definition and the position masks play
    // no part.
    if (NxIoUnitKinds::IsNewerOrRemote(targetKind)) {
        const NxTLMModuleDefinition* newer = lists.m_TLMModules.FindByModuleId(moduleId);
        return newer ? newer->GetNumberOfChannels() : copy.sourcePointCount;
    }
    const NxIoUnitAddressDefinition* unitType = lists.m_IoUnits.FindByCode(target.GetDefinitionId());
    if (!unitType)
        return -1;
    // An analog definition must be known, be allowed at this position for its direction, and be
    // compatible with the unit; failing one of the three refuses the copy.
    if (IsAnalogKind(kind)) {
        const NxAnalogModuleDefinition* type = AnalogList(kind)->FindById(chosen);
        const uint32_t positions = (kind.GetWord(1) & words::kAnalogInput)
                                       ? unitType->GetInputPositionMask()
                                       : unitType->GetOutputPositionMask();
        if (!type || !(positions & positionBit) || !(targetKind & type->GetCompatibleUnitMask()).IsNonEmpty())
            return -1;
        return type->GetChannelCount();
    }
    const uint32_t features = kind.GetWord(0) & words::kDigitalFeatures;
    if (features && !(unitType->GetDigitalPointKinds() & features))
        return -1;
    NxDigitalModuleDefinitionList* list = DigitalList(kind);
    const NxDigitalModuleDefinition* type = nullptr;
    const NxDigitalModuleDefinition* own = nullptr;
    // On these racks the target channel's definition decides, if there is one. The chosen
    // definition is then not looked up and the position mask is not consulted.
    if (NxIoUnitKinds::HasW2(targetKind, kSharedChannelDefinitionW2))
        type = dynamic_cast<const NxDigitalModuleDefinition*>(target.GetChannelDefinition(copy.channel));
    if (type) {
        // With both pointers equal, the channel count comparison at the end holds by itself.
        own = type;
    } else {
        type = list->FindById(chosen);
        const uint32_t positions = (kind.GetWord(0) & words::kDigitalInputs)
                                       ? unitType->GetInputPositionMask()
                                       : unitType->GetOutputPositionMask();
        if (!type || !(positions & positionBit))
            return -1;
        // This is the definition the point has now, which differs from type when the target module
        // imposes its own. The two are compared by channel count below.
        own = list->FindById(point.GetDefinitionId());
    }
    // Modules of class 1 fit only at the positions the unit type lists in its four-channel mask.
    if (type->GetModuleClass() == 1 && !(unitType->GetFourChannelPositionMask() & positionBit))
        return -1;
    if (!(targetKind & type->GetTypeMask()).IsNonEmpty())
        return -1;
    const int limit = type->GetChannelCount();
    // A two-channel module must start on an even channel with the next one unused: channel 6 needs
    // channel 7 to be empty, and channel 7 itself is turned down.
    if (limit == 2 && ((copy.channel & 1) || SlotHoldsPoint(target, copy.channel + 1)))
        return -1;
    // A point does not change module size through a copy, so one from a four-channel module is
    // refused on a two-channel one.
    if (!own || own->GetChannelCount() != limit)
        return -1;
    return limit;
}

} // namespace

// Only one unit is involved, so the commit gets no destination. After a refusal the database is as
// before but unit still holds the moved slots in memory, so the caller must not take it for the
// stored state.
Result AlongUnit(NxIoUnit& unit, const NxIoPoint& point, int target) {
    // Must be copied ahead of the detach, while the slots are still as stored.
    const NxIoUnit before(unit);
    std::vector<NxMovedPoint> moves(1);
    NxMovedPoint& move = moves.front();
    move.original = ClonePoint(point);
    move.moved = ClonePoint(point);
    NxIoPoint& moved = *move.moved;
    // The detach needs the old channel and definition, which point still has; the changes below go
    // to the clone only.
    unit.DetachPoint(point.GetTypeMask(), point.GetChannel(), point.GetDefinitionId());
    moved.SetChannel(target);
    // The definition has to be settled before the attach, which passes it on to the unit.
    if (NxIoUnitKinds::HasW2(unit.GetTypeMask(), kSharedChannelDefinitionW2))
        if (const NxIoModuleDefinition* shared = unit.GetChannelDefinition(target))
            moved.SetDefinitionId(shared->GetId());
    unit.AttachPoint(moved.GetTypeMask(), moved.GetId(), target, moved.GetDefinitionId());
    return CommitPointMoves(moves, unit, nullptr, before, NxIoAccess::StrategyDocument()) ? Result::done
                                                                                          : Result::refused;
}

Result ToChannel(const Move& move) {
    std::unique_ptr<NxIoUnit> source = NxIoAccess::FindUnit(move.sourceUnitId);
    // For a move within one unit, other stays null and target points to the source object. Two
    // separate copies of the same unit would each miss the other's slot change, and the later
    // write would undo the earlier one.
    std::unique_ptr<NxIoUnit> other =
        move.targetUnitId == move.sourceUnitId ? nullptr : NxIoAccess::FindUnit(move.targetUnitId);
    NxIoUnit* target = move.targetUnitId == move.sourceUnitId ? source.get() : other.get();
    std::unique_ptr<NxIoPoint> point = NxIoAccess::FindPoint(move.pointId, move.kind);
    if (!source || !target || !point)
        return Result::notFound;
    const NxTypeMask kind = point->GetTypeMask();
    const bool channelBased = NxIoUnitKinds::IsNewerOrRemote(source->GetTypeMask());
    // Read while the source's slots are untouched, because the detach below changes them.
    const int sourceModuleId = ModuleIdAt(*source, point->GetChannel());

    const NxIoUnit sourceBefore(*source);
    std::vector<NxMovedPoint> moves(1);
    moves.front().moved = ClonePoint(*point);
    // The clone has to be made first: this line empties point, which must not be used afterwards.
    moves.front().original = std::move(point);
    NxIoPoint& moved = *moves.front().moved;
    // The clone still carries its old channel and definition at this moment. Setting the new ones
    // first would detach the wrong slot.
    source->DetachPoint(kind, moved.GetChannel(), moved.GetDefinitionId());
    moved.SetChannel(move.targetChannel);
    moved.SetOwningUnitId(move.targetUnitId);
    if (IsAnalogKind(kind))
        FitAnalog(moved, kind, move.choice, channelBased, target->GetTypeMask());
    else if (IsDigitalKind(kind))
        FitDigital(moved, kind, move.choice, channelBased, *target, move.targetChannel);
    target->AttachPoint(moved.GetTypeMask(), moved.GetId(), move.targetChannel, sourceModuleId);
    // other.get() is null when the point stays on its unit, so that unit is written just once.
    if (!CommitPointMoves(moves, *source, other.get(), sourceBefore, NxIoAccess::StrategyDocument()))
        return Result::refused;
    NxUnitItemCommit::MarkStrategyChanged(NxItemChange::changed);
    return Result::done;
}

// The checks and the user's answer come before the first database call that changes something, so
// the early returns have nothing to undo. After that the item is added first and the unit second.
CopyResult CopyToChannel(const Copy& copy) {
    std::unique_ptr<NxIoPoint> point = NxIoAccess::FindPoint(copy.pointId, copy.kind);
    std::unique_ptr<NxIoUnit> target = NxIoAccess::FindUnit(copy.targetUnitId);
    std::unique_ptr<NxIoUnit> source = NxIoAccess::FindUnit(copy.sourceUnitId);
    NxDataDude* database = NxIoAccess::Database();
    if (!point || !target || !source || !database || !NxIoAccess::Definitions())
        return CopyResult::notFound;
    const NxTypeMask kind = point->GetTypeMask();
    const int sourcePosition = source->GetModuleOfChannel(point->GetChannel());
    const int position = target->GetModuleOfChannel(copy.channel);
    const NxIoSlot* module = target->GetModuleSlot(position);
    const bool moduleEmpty = !module || module->IsEmpty();
    const int moduleId = module ? module->m_nId : -1;
    // A module in use takes a point only if the two kinds have at least one bit in common.
    if (!moduleEmpty && !(kind & module->m_Mask).IsNonEmpty())
        return CopyResult::notAllowed;
    // A point with definition 12 copied to a module holding 15 becomes 15; copied to an empty
    // module, or within its own, it stays 12.
    const int chosen = moduleEmpty || (copy.targetUnitId == copy.sourceUnitId && position == sourcePosition)
                           ? point->GetDefinitionId()
                           : moduleId;
    if (NxDeletedItemsDocumentSeam* deleted = NxGetDeletedItemsDocument())
        if (deleted->ConfirmReuseOfDeletedLocation(kind, copy.targetUnitId, copy.channel))
            return CopyResult::declined;
    const int limit = CopyLimit(copy, *point, *target, moduleId, chosen);
    // The place inside the module must be below the limit: with four channels per module, channel
    // 6 is place 2, which a limit of 2 refuses. The max keeps the divisor at 1 or more.
    if (limit < 0 || copy.channel % std::max(target->GetChannelsPerModule(), 1) >= limit)
        return CopyResult::notAllowed;

    // Whatever is not set again below, such as the kind and scaling, carries over from the
    // original.
    std::unique_ptr<NxIoPoint> copied = ClonePoint(*point);
    copied->SetName(CopyName(point->GetName(), *target, copy.channel));
    copied->SetChannel(copy.channel);
    copied->SetOwningUnitId(copy.targetUnitId);
    copied->SetDefinitionId(chosen);
    copied->ResetReferences();
    int id = -1;
    if (!database->AllocateItemId(id, kind, NxScopeStrategy, -1))
        return CopyResult::refused;
    copied->SetId(id);
    NxStrategyDocumentSeam* document = NxIoAccess::StrategyDocument();
    // A simulated fault skips AddItem and takes the same exit as a refused add. The unit has not
    // been touched yet, so no slot names the missing item.
    if (NxFaultSim(NxFault::itemAdd, NxCodePage::ToQString(copied->GetName())) ||
        !database->AddItem(*copied, document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0))
        return CopyResult::refused;
    target->AttachPoint(kind, id, copy.channel, moduleId);
    if (!database->UpdateItem(*target, document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                              /*forceFlag=*/0)) {
        // The new item is already stored but no stored slot names it, so it is taken out again.
        // The removed object is freed with gone at the end of the block.
        std::unique_ptr<NxLumenItem> gone;
        database->RemoveItem(gone, id, kind, document, /*treeFlag=*/1, NxScopeStrategy, -1);
        return CopyResult::refused;
    }
    NxUnitItemCommit::MarkStrategyChanged(NxItemChange::changed);
    return CopyResult::copied;
}

// For a point "Pump" at module 2, place 3, the first try is "Pump_0203", then "Pump_0203_01",
// "Pump_0203_02" and so on. Without a database the first candidate is returned unchecked.
std::string CopyName(const std::string& name, const NxIoUnit& target, int channel) {
    const int module = target.GetModuleOfChannel(channel);
    const int place = target.GetChannelInModule(channel);
    NxDataDude* database = NxIoAccess::Database();
    // A name is stored with at most kMaxNameLength characters: the point's name gives up its end
    // to the place, never the place to the limit (an open would cut the stored name and rename
    // the copies it made alike).
    const auto named = [&name](const std::string& place) {
        // The subtraction is unsigned and relies on the suffix being shorter than the limit. A
        // name that already fits is taken whole by substr.
        const size_t room = static_cast<size_t>(NxLumenItem::kMaxNameLength) - place.size();
        return name.substr(0, room) + place;
    };
    std::string candidate = named(NxFormat("_%02d%02d", module, place));
    // Each round starts from the point's own name, so number suffixes do not pile up.
    for (int n = 1; database && database->FindNameInScope(candidate, NxScopeStrategy, -1); ++n)
        candidate = named(NxFormat("_%02d%02d_%02d", module, place, n));
    return candidate;
}

// A channel outside the unit gives module -1 and thus no slot, so -1 stands for that case as well
// as for a slot without a definition.
int ModuleIdAt(const NxIoUnit& unit, int channel) {
    const NxIoSlot* slot = unit.GetModuleSlot(unit.GetModuleOfChannel(channel));
    return slot ? slot->m_nId : -1;
}

// Only the id is tested, not the mask. A channel past the end of the table counts as holding
// nothing, which is how CopyLimit treats the neighbour of the last channel.
bool SlotHoldsPoint(const NxIoUnit& unit, int channel) {
    const NxIoSlot* slot = unit.GetChannelSlot(channel);
    return slot && slot->m_nId != -1;
}

bool IsAnalogKind(const NxTypeMask& kind) {
    return (kind.GetWord(1) & words::kAnalogInputOrOutput) != 0;
}

// Digital kinds are told by word 0 and analog kinds by word 1. ToChannel moves a point that is
// neither without fitting its definition.
bool IsDigitalKind(const NxTypeMask& kind) {
    return (kind.GetWord(0) & words::kDigitalInputsOrOutputs) != 0;
}

// A kind without the analog input bit gets the output list, so callers make sure first that the
// kind is analog.
NxAnalogModuleDefinitionList* AnalogList(const NxTypeMask& kind) {
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    if (!lists)
        return nullptr;
    return (kind.GetWord(1) & words::kAnalogInput) ? &lists->m_AnalogInputs : &lists->m_AnalogOutputs;
}

// Works like AnalogList but on word 0: a kind without a digital input bit is looked up among the
// outputs.
NxDigitalModuleDefinitionList* DigitalList(const NxTypeMask& kind) {
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    if (!lists)
        return nullptr;
    return (kind.GetWord(0) & words::kDigitalInputs) ? &lists->m_DigitalInputs : &lists->m_DigitalOutputs;
}

} // namespace NxIoPointMove
