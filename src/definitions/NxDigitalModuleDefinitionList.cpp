/*
 * Offers digital module types for selection, either by unit kind alone or by unit type and
 * position together. Both walks keep list order, and the returned count covers only what this call
 * added.
 */
#include "definitions/NxDigitalModuleDefinitionList.h"

#include "core/NxItemDataList.h"
#include "core/NxItemDataReportList.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "definitions/NxModuleListRows.h"

uint16_t NxDigitalModuleDefinitionList::FillComboForUnitTypes(NxItemDataList& combo, uint64_t unitTypes) {
    return AddUnitKindMatchesToCombo(combo, unitTypes);
}

uint16_t NxDigitalModuleDefinitionList::FillModuleList(NxItemDataReportList& list,
                                                       const NxIoUnitAddressDefinition& unit, int position) {
    const uint64_t unitType = unit.GetCode();
    const NxTypeMask unitMask = NxUnitTypesMask(unitType);
    // A position outside the 32 bits of the position masks accepts nothing.
    const uint32_t positionBit = position >= 0 && position < 32 ? 1u << position : 0;
    uint16_t added = 0;
    for (size_t i = 0; i < GetCount(); ++i) {
        NxDigitalModuleDefinition* d = GetAt(i);
        // The module must support this unit type before its position matters.
        if (!(d->GetTypeMask() & unitMask).IsNonEmpty())
            continue;
        const int moduleClass = d->GetModuleClass();
        // Position 5 tests bit 0x20 of the mask for the module's class. Class 2 also needs a unit
        // type in ClassTwoUnitTypes. A zero positionBit fails both branches.
        const bool fits = (moduleClass == 1 && (unit.GetPositionMaskForModuleClass(1) & positionBit)) ||
                          (moduleClass == 2 && (unitType & ClassTwoUnitTypes) &&
                           (unit.GetPositionMaskForModuleClass(2) & positionBit));
        if (!fits)
            continue;
        // A name "A:B" gives part "A" and type "B".
        NxAddModuleRow(list, NxTextBeforeColon(d->GetName(), /*wholeWithoutColon=*/true),
                       d->GetChannelCount(), NxTextAfterColon(d->GetName()), d);
        ++added;
    }
    return added;
}
