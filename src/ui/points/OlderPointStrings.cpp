// Texts of the point list of the older I/O units.
// Texts are exactly as the program shows them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kOlderPointStrings[] = {
    {165, "Configure I/O Point"},
    {166, "Configure I/O Point List"},
    {275, "Please select an I/O point to delete.\n"},
    {277, "Please select an I/O point to modify.\n"},
    {347, "Configure I/O Point List Analog"},
    {2649,
     "The selected point is used in a Pid Loop or\nEvent Reaction and can only be moved to a\nchannel on the "
     "same I/O Unit.  Continue?"},
};

NX_REGISTER_STRINGS(kOlderPointStrings)

} // namespace
