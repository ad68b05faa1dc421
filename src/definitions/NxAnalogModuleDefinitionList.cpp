#include "definitions/NxAnalogModuleDefinitionList.h"

#include "core/NxItemDataList.h"
#include "core/NxItemDataReportList.h"
#include "definitions/NxModuleListRows.h"

#include <set>

NxAnalogModuleDefinition* NxAnalogModuleDefinitionList::FindByModuleNumber(uint32_t moduleNumber) {
    for (NxAnalogModuleDefinition* d = GetFirst(); d; d = GetNext()) {
        if (d->GetModuleNumber() == moduleNumber)
            return d;
    }
    return nullptr;
}

NxAnalogModuleDefinition* NxAnalogModuleDefinitionList::FindNextByModuleNumber(uint32_t moduleNumber) {
    for (NxAnalogModuleDefinition* d = GetNext(); d; d = GetNext()) {
        if (d->GetModuleNumber() == moduleNumber)
            return d;
    }
    return nullptr;
}

uint16_t NxAnalogModuleDefinitionList::FillComboForUnitTypes(NxItemDataList& combo, uint64_t unitTypes) {
    uint16_t added = 0;
    for (size_t i = 0; i < GetCount(); ++i) {
        NxAnalogModuleDefinition* d = GetAt(i);
        if (!(NxUnitTypesOf(d->GetCompatibleUnitMask()) & unitTypes))
            continue;
        combo.AddItem(d->GetName(), d);
        ++added;
    }
    return added;
}

uint16_t NxAnalogModuleDefinitionList::FillModuleList(NxItemDataReportList& list, uint64_t unitTypes) {
    std::set<uint32_t> listed;
    uint16_t added = 0;
    for (size_t i = 0; i < GetCount(); ++i) {
        NxAnalogModuleDefinition* d = GetAt(i);
        if (!NxFitsUnitTypes(d->GetCompatibleUnitMask(), unitTypes) || listed.count(d->GetModuleNumber()))
            continue;
        NxAddModuleRow(list, NxTextBeforeColon(d->GetName(), false), d->GetChannelCount(),
                       d->GetTypeDescription(), d);
        listed.insert(d->GetModuleNumber());
        ++added;
    }
    return added;
}
