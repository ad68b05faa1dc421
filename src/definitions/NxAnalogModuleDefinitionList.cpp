/*
 * Searches the module types by number and fills selection lists from them. Both searches move the
 * list's one cursor, so FindByModuleNumber has to come first.
 */
#include "definitions/NxAnalogModuleDefinitionList.h"

#include "core/NxItemDataList.h"
#include "definitions/NxModuleListRows.h"

NxAnalogModuleDefinition* NxAnalogModuleDefinitionList::FindByModuleNumber(uint32_t moduleNumber) {
    for (NxAnalogModuleDefinition* d = GetFirst(); d; d = GetNext()) {
        if (d->GetModuleNumber() == moduleNumber)
            return d;
    }
    return nullptr;
}

NxAnalogModuleDefinition* NxAnalogModuleDefinitionList::FindNextByModuleNumber(uint32_t moduleNumber) {
    // Starts behind the cursor, so the last match is not returned again: with numbers 5, 7, 5 the
    // first search for 5 stops at entry one and this one returns entry three.
    for (NxAnalogModuleDefinition* d = GetNext(); d; d = GetNext()) {
        if (d->GetModuleNumber() == moduleNumber)
            return d;
    }
    return nullptr;
}

uint16_t NxAnalogModuleDefinitionList::FillComboForUnitTypes(NxItemDataList& combo, uint64_t unitTypes) {
    return AddUnitKindMatchesToCombo(combo, unitTypes);
}

uint16_t NxAnalogModuleDefinitionList::FillModuleList(NxItemDataReportList& list, uint64_t unitTypes) {
    return NxFillModuleListOncePerNumber(
        *this, list, unitTypes, [](const NxAnalogModuleDefinition& d) { return d.GetCompatibleUnitMask(); });
}
