#pragma once
// Pieces shared by the module type lists' fill operations.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <cstdint>

class NxItemDataReportList;

// The 64-bit unit type set of a mask: word 4 high, word 2 low.
uint64_t NxUnitTypesOf(const NxTypeMask& mask);
// True when the mask holds every bit of the unit types in words 2 and 4 (always for none).
bool NxFitsUnitTypes(const NxTypeMask& mask, uint64_t unitTypes);
// The name up to its first ':'; without a ':' the whole name (wholeWithoutColon) or empty.
NxLumenString NxTextBeforeColon(const NxLumenString& name, bool wholeWithoutColon);
// The text after the first ':' with white space trimmed; empty without a ':'.
NxLumenString NxTextAfterColon(const NxLumenString& name);
// Appends a row "Part", "Channels" ("%d"), "Type(s)" with the definition as its data.
void NxAddModuleRow(NxItemDataReportList& list, const NxLumenString& part, int channels,
                    const NxLumenString& types, void* definition);
