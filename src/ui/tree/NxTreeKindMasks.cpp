/*
 * Maps the numeric kinds of workspace tree nodes to type masks, and reads the masks, ids and codes
 * of the points and modules on a unit's channels. The kind functions are plain switches without
 * state. ItemMask builds on the two item predicates and takes its word 3 from VariableFilter, so a
 * new variable item kind has to be entered in a predicate and in the filter. The channel functions
 * read the unit's slots afresh at each call.
 */
#include "ui/tree/NxTreeKindMasks.h"

#include "core/NxTypeMaskWords.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"

namespace NxTreeKindMasks {

using namespace NxTypeMaskWords;

uint32_t VariableFilter(int kind) {
    switch (kind) {
    case 7:
    case 8:
    case 9:
    case 28:
    case 29:
    case 30:
        return kNumericVariables;
    case 10:
    case 11:
    case 31:
    case 32:
        return kStringVariable;
    case 12:
    case 13:
    case 33:
    case 34:
        return kNumericTables;
    case 14:
    case 15:
    case 35:
    case 36:
        return kStringTable;
    case 45:
    case 46:
    case 49:
    case 50:
        return kPointer;
    case 47:
    case 48:
        return kPointerTable;
    case 53:
    case 54:
    case 55:
    case 56:
        return kCommunicationHandle;
    default:
        return 0;
    }
}

// Takes in folders and items alike and is thus wider than IsSubroutineVariableItem: 8 passes here
// but not there.
bool IsSubroutineKind(int kind) {
    return (kind >= 7 && kind <= 15) || kind == 49 || kind == 50 || kind == 55 || kind == 56;
}

bool IsStrategyVariableItem(int kind) {
    switch (kind) {
    case 30:
    case 32:
    case 34:
    case 36:
    case 46:
    case 48:
    case 54:
        return true;
    default:
        return false;
    }
}

bool IsSubroutineVariableItem(int kind) {
    switch (kind) {
    case 9:
    case 11:
    case 13:
    case 15:
    case 50:
    case 56:
        return true;
    default:
        return false;
    }
}

// Only item kinds pass this test, so the folder kind 28 gets an empty mask although
// VariableFilter(28) names the numeric variables.
NxTypeMask ItemMask(int kind) {
    if (IsStrategyVariableItem(kind) || IsSubroutineVariableItem(kind))
        return NxTypeMask(0, 0, 0, VariableFilter(kind), 0);
    switch (kind) {
    case 23:
        return NxTypeMask(0, kChart, 0, 0, 0);
    case 38:
        return NxIoUnitKinds::AllUnits();
    case 42:
        return NxTypeMask(0, kEventReactions, 0, 0, 0);
    case 44:
        return NxTypeMask(0, kPidLoops, 0, 0, 0);
    default:
        return NxTypeMask();
    }
}

// A legacy unit answers for whatever channel is passed; only a mixed unit is asked for the slot.
// The slot tests run digital, analog, serial, and the first match wins.
NxTypeMask PointMask(const NxIoUnit& unit, int channel) {
    const NxTypeMask digital(kDigitalInputsOrOutputs, 0, 0, 0, 0);
    const NxTypeMask analog(0, kAnalogInputOrOutput, 0, 0, 0);
    const NxTypeMask& kinds = unit.GetTypeMask();
    if (NxIoUnitKinds::IsLegacyDigital(kinds))
        return digital;
    if (NxIoUnitKinds::IsLegacyAnalog(kinds))
        return analog;
    if (!NxIoUnitKinds::IsMixed(kinds))
        return NxTypeMask();
    const NxIoSlot* slot = unit.GetChannelSlot(channel);
    if (!slot)
        return NxTypeMask();
    if (slot->m_Mask.GetWord(0) & kDigitalInputsOrOutputs)
        return digital;
    if (slot->m_Mask.GetWord(1) & kAnalogInputOrOutput)
        return analog;
    if (slot->m_Mask.GetWord(1) & kSerialChannel)
        return NxTypeMask(0, kSerialChannel, 0, 0, 0);
    return NxTypeMask();
}

int PointIdAt(const NxIoUnit& unit, int channel) {
    const NxIoSlot* slot = unit.GetChannelSlot(channel);
    return slot ? slot->m_nId : -1;
}

// An id of -1 marks a slot without a module and is caught before the cast, which would turn it
// into 0xFFFFFFFF.
uint32_t ModuleCodeAt(const NxIoUnit& unit, int channel) {
    const NxIoSlot* module = unit.GetModuleSlot(unit.GetModuleOfChannel(channel));
    return module && module->m_nId != -1 ? static_cast<uint32_t>(module->m_nId) : 0;
}

} // namespace NxTreeKindMasks
