// Texts of the I/O unit list and the I/O unit editor's checks. Texts are exactly as the program
// shows them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

// None of these texts has a placeholder, so the limits stand in them as plain words: an interval
// from 0.001 to 1000, 1 to 25 tries. A check that moves such a limit needs its text changed with
// it. A refused name has a text for each reason: none given (253), a bad form (449), taken by
// another unit (256), or a clash with a reserved word, instruction or subroutine (2918).
const NxStringEntry kIoUnitStrings[] = {
    {250, "An I/O unit must be selected for deletion.\n"},
    {251, "You cannot delete an I/O unit with a\nreference count greater than zero.\n"},
    {253, "Please enter a name for the I/O unit.\n"},
    {254, "Invalid address. Please enter a valid address for this I/O unit.\n"},
    {255, "Invalid interval. Please enter a value between 0.001 and 1000.\n"},
    {256, "This name already exists. Please enter a\nunique name for the I/O unit.\n"},
    {449,
     "The name must start with a letter.\n\nAfter the first letter, any combination of letters, numbers, "
     "\nand underscores may be used.\n"},
    {964,
     "The address is being used by another I/O unit. Please enter\na unique address for this I/O unit.\n"},
    {965, "0.0.0.0 and 255.255.255.255 are not valid IP addresses. Please enter\na valid IP address for this "
          "I/O unit.\n"},
    {2918,
     "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the I/O "
     "unit.\n"},
    {3010, "The Ethernet port is invalid. Please enter a valid port (0-65536) for this I/O unit.\n"},
    {3011, "The selected serial address is unavailable. Please select an available address.\n"},
    {3029, "A type has not been selected. Please select a type for this I/O unit."},
    {3034, "Invalid number of tries. Please enter a value between 1 and 25.\n"},
};

NX_REGISTER_STRINGS(kIoUnitStrings)

} // namespace
