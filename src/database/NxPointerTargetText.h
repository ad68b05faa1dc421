#pragma once
// The controller names a pointer's target by the object's name with the kind sign the
// controller code declared it with (^Level, }Setpoints, %Rack1, ...), with the prefix of a
// pointer or pointer table, or with a text beginning "null". This turns such a text back into
// the strategy's name of the object and the type mask of its kind.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

// Rewrites the text to the object's name ("<null>" for a null pointer, whose mask is left as it
// was) and sets the mask. A text it does not recognise, an empty one included, stays as it is
// with the mask unchanged, except that a "*" or "~" name found in neither of its two kinds
// leaves the mask empty.
void DecodePointerTargetText(NxLumenString& text, NxTypeMask& mask);
