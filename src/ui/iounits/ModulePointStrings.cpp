// Texts of the module and point tree (its column headings, row texts and column values) and of
// the module dialog.
// Texts are exactly as the program shows them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

// Long texts are split into adjacent literals, which the compiler joins without adding anything,
// so each piece that ends between words must keep its trailing space: "points within " followed by
// "this module" would otherwise run together. The \n escapes are line breaks inside the message.
// Entries 2647 and 2648 take one string, the unit's name: "Tank1" gives "Used by Kora analog
// module on I/O unit Tank1."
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
    {399, "Add Module"},
    {410, "Edit Module"},
    {411, "Modules and Points"},
    {427, "You have chosen to change the type of a module that has scaled points.  The scaled points within "
          "this module will be reset to their default scaling.\n\nDo you wish to continue?"},
    {428, "Unable to change module type.\n\nThe current module type has points configured in positions "
          "unavailable on the new module type."},
    {429, "Subtype / Feature"},
    {432, "Serial Module"},
    {462, "Digital Input"},
    {463, "Digital Output"},
    {464, "Analog Input"},
    {465, "Analog Output"},
    {499, "Mixed I/O"},
    {2647, "Used by Kora analog module on I/O unit %s."},
    {2648, "Used by Kora digital module on I/O unit %s."},
    {3028,
     "A KORA-ZEL-M10 with 2 or 4-channel digital modules in positions 8 through 15 require a new style "
     "KORA-ZEL-M10. Such a controller has a hardware revision of February 16, 2007 or later, shows a "
     "\"Digital Modules Supported\" value of 16 in the configuration tool's inspect mode, or has a serial "
     "number of 600000 or greater. See the maker's knowledge base for details."},
};

// The macro is given the array by name, so it has to stand below the table's definition. An entry
// added to the table needs no further change here.
NX_REGISTER_STRINGS(kModulePointStrings)

} // namespace
