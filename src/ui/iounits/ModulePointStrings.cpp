// Texts of the module and point tree: its column headings, row texts and column values.
// Texts are exactly as the program shows them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kModulePointStrings[] = {
    {257, "Units"},
    {258, "Counter"},
    {259, "Quadrature Counter"},
    {260, "On-Pulse"},
    {261, "Off-Pulse"},
    {262, "Frequency"},
    {263, "Period"},
    {264, "On-Time Totalizer"},
    {265, "Off-Time Totalizer"},
    {266, "TPO"},
    {267, "None"},
    {273, "Enabled"},
    {274, "Disabled"},
    {276, "You cannot delete an I/O point with a\nreference count greater than zero.\n"},
    {284, "Not Used"},
    {411, "Modules and Points"},
    {429, "Subtype / Feature"},
    {432, "Serial Module"},
    {462, "Digital Input"},
    {463, "Digital Output"},
    {464, "Analog Input"},
    {465, "Analog Output"},
    {499, "Mixed I/O"},
    {2647, "Used by Kora analog module on I/O unit %s."},
    {2648, "Used by Kora digital module on I/O unit %s."},
};

NX_REGISTER_STRINGS(kModulePointStrings)

} // namespace
