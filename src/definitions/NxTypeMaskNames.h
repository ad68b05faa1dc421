#pragma once
// Kinds named through the loaded type-mask definitions (the application's list, in load
// order). The type mask itself is a plain value: naming it needs the definitions.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <cstdint>
#include <vector>

// The display name of the kind from the type-mask definitions; with the flag nonzero a
// pointer mask starts with "Pointer to ".
NxLumenString GetTypeName(const NxTypeMask& mask, int pointerPrefix);
// The mask of the first type-mask definition whose name equals the text, ignoring case; an
// empty mask when none does.
NxTypeMask TypeMaskFromDefinitionName(const NxLumenString& name);
// Appends the mask and name of every type-mask definition that intersects the mask and whose
// flags word is 0 or shares a bit with the filter; returns how many were appended.
int ListMatchingTypes(const NxTypeMask& mask, std::vector<NxTypeMask>& masks,
                      std::vector<NxLumenString>& names, uint32_t filter);
