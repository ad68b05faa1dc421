#pragma once
// Pieces shared by the module types and their lists' fill operations.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <cstdint>
#include <set>

class NxItemDataReportList;

// The 64-bit unit type set of a mask: word 4 high, word 2 low.
uint64_t NxUnitTypesOf(const NxTypeMask& mask);
// The mask of a 64-bit unit type set: word 4 the high half, word 2 the low half.
NxTypeMask NxUnitTypesMask(uint64_t unitTypes);
// True when the mask holds every bit of the unit types in words 2 and 4 (always for none).
bool NxFitsUnitTypes(const NxTypeMask& mask, uint64_t unitTypes);
// The name up to its first ':'; without a ':' the whole name (wholeWithoutColon) or empty.
NxLumenString NxTextBeforeColon(const NxLumenString& name, bool wholeWithoutColon);
// The text after the first ':' with white space trimmed; empty without a ':'.
NxLumenString NxTextAfterColon(const NxLumenString& name);
// Appends a row "Part", "Channels" ("%d"), "Type(s)" with the definition as its data.
void NxAddModuleRow(NxItemDataReportList& list, const NxLumenString& part, int channels,
                    const NxLumenString& types, void* definition);

// Adds a row for every module type of the list whose unit kinds (unitKindsOf) hold all the
// unit types (every type for an empty set), one per module number (the first that fits):
// "Part" (the name before its first ':', empty without one), "Channels" and "Type(s)" (the
// type description). Returns how many.
template <class Definitions, class UnitKinds>
uint16_t NxFillModuleListOncePerNumber(const Definitions& definitions, NxItemDataReportList& list,
                                       uint64_t unitTypes, UnitKinds unitKindsOf) {
    std::set<uint32_t> listed;
    uint16_t added = 0;
    for (size_t i = 0; i < definitions.GetCount(); ++i) {
        auto* d = definitions.GetAt(i);
        if (!NxFitsUnitTypes(unitKindsOf(*d), unitTypes) || !listed.insert(d->GetModuleNumber()).second)
            continue;
        NxAddModuleRow(list, NxTextBeforeColon(d->GetName(), false), d->GetChannelCount(),
                       d->GetTypeDescription(), d);
        ++added;
    }
    return added;
}
