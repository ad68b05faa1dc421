#pragma once
// Two process-wide tables of kinds: the kinds a pointer variable or table can point to (the
// "Pointer to Type:" list of the variable dialog) and the I/O unit families that a pointer to
// an I/O unit is shown with. Both live for the whole process; the pointer-target names are
// taken from the type-mask definitions the first time they are needed and then kept.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <array>

struct NxNamedKind {
    NxLumenString name;
    NxTypeMask mask;
};

inline constexpr int kPointerTargetKindCount = 50;
inline constexpr int kIoUnitFamilyCount = 3;

// The 50 pointer-target kinds in list order; a row's name is empty until it is filled.
std::array<NxNamedKind, kPointerTargetKindCount>& NxPointerTargetKinds();
// Gives every row that has no name yet the name of its kind (GetTypeName); named rows keep
// their names for the rest of the process.
void NxFillPointerTargetNames();
// The row whose mask equals the kind, or the first row when none does.
int NxFindPointerTargetRow(const NxTypeMask& kind);

// "Digital Remote Simple I/O Unit", "Digital Multifunction I/O Unit", "Analog I/O Unit".
const std::array<NxNamedKind, kIoUnitFamilyCount>& NxIoUnitFamilies();
// The first family whose mask shares a bit with the pointer's target kind; null when none.
const NxNamedKind* NxFindIoUnitFamily(const NxTypeMask& targetKind);
