// Texts of the subroutine interface records. Texts are exactly as the program shows them.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kSubroutineStrings[] = {
    // A parameter's entry in the subroutine database report.
    {2684, "Unknown"}, {2687, "NAME: "}, {2747, "TYPE: "}, {2826, "PROMPT:     "}, {2827, "REF. COUNT: "},
};

} // namespace

NX_REGISTER_STRINGS(kSubroutineStrings)
