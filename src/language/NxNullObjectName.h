#pragma once
// The placeholder object of a kind and the sign that precedes a name of that kind in
// controller code. A pointer's declaration names the placeholder of the kinds it points to
// ("nullFVAR POINTER PTR_P"); a subroutine's parameter line names one per parameter.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

// Sets name and sign from the placeholder table and returns true. The first non-zero word of
// the mask decides, tested in the order word 0, word 1, words 2 and 4 as one 64-bit value
// (word 4 the high half), word 3; that word's exact value selects the row, so a mask with two
// kinds in its deciding word has none. Without a row both outputs stay as they were and the
// answer is false.
bool GetNullObjectName(const NxTypeMask& mask, NxLumenString& name, NxLumenString& sign);
