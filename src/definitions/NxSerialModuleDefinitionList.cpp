/*
 * Fills the add-module list through the shared row filler, giving it each definition's type mask
 * to hold against the wanted unit types.
 */
#include "definitions/NxSerialModuleDefinitionList.h"

#include "definitions/NxModuleListRows.h"

uint16_t NxSerialModuleDefinitionList::FillModuleList(NxItemDataReportList& list, uint64_t unitTypes) {
    return NxFillModuleListOncePerNumber(*this, list, unitTypes,
                                         [](const NxSerialModuleDefinition& d) { return d.GetTypeMask(); });
}
