// Texts of the number entry checks: %s is the field's name. Texts are exactly as the program
// shows them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kNumberEntryStrings[] = {
    {2200, "%s must be a valid floating point value."},
    {2201, "%s must be a valid signed long integer value."},
    {2202, "%s must be a valid unsigned long integer value."},
    {2217, "%s must be a valid floating point value in the range of %.7g to %.7g."},
    {2218, "%s must be a valid integer in the range of %d to %d."},
    {2219, "%s must be a valid unsigned integer value in the range of %u to %u."},
    {2220, "Please enter a valid floating point value in the range of %.7g to %.7g."},
    {2221, "Please enter a valid integer value in the range of %d to %d."},
    {2222, "Please enter a valid unsigned integer value in the range of %u to %u."},
    {2223, "Please enter a valid floating point value."},
    {2224, "Please enter a valid integer value."},
    {2225, "Please enter a valid unsigned integer value."},
    {2226, "%s must be a valid integer in the range of %I64d to %I64d."},
    {2227, "Please enter a valid integer value in the range of %I64d to %I64d."},
};

} // namespace

NX_REGISTER_STRINGS(kNumberEntryStrings)
