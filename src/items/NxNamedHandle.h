#pragma once
// The communication handle that a text names: "@", the handle's name up to the first ":", then
// the rest ("@Handle5:tcp:10.0.0.5:22001" names Handle5). A chart export brings the handle
// that a literal of this form names along with the literal.

#include "core/NxLumenString.h"

#include <string_view>

// The handle's name; empty when the text has not that form.
NxLumenString NamedHandleOf(std::string_view text);
