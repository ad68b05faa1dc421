#include "definitions/NxSerialModuleDefinitionList.h"

#include "core/NxItemDataReportList.h"
#include "definitions/NxModuleListRows.h"

#include <set>

uint16_t NxSerialModuleDefinitionList::FillModuleList(NxItemDataReportList& list, uint64_t unitTypes) {
    std::set<uint32_t> listed;
    uint16_t added = 0;
    for (size_t i = 0; i < GetCount(); ++i) {
        NxSerialModuleDefinition* d = GetAt(i);
        if (!NxFitsUnitTypes(d->GetTypeMask(), unitTypes) || listed.count(d->GetModuleNumber()))
            continue;
        NxAddModuleRow(list, NxTextBeforeColon(d->GetName(), false), d->GetChannelCount(),
                       d->GetTypeDescription(), d);
        listed.insert(d->GetModuleNumber());
        ++added;
    }
    return added;
}
