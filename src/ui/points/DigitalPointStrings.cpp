// Texts of the digital point editor. Texts are exactly as the program shows them.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kDigitalPointStrings[] = {
    {201, "Edit Digital I/O Point"},
    {551, "Off"},
    {552, "On"},
    {553, "Input"},
    {554, "Output"},
    {555, "This name already exists. Please enter a\nunique name for the digital point.\n"},
    {556, "Add Digital Point"},
    {557, "Edit Digital Point"},
    {558, "This module requires two adjacent unused channels,\nstarting with an even-numbered channel.\n"},
    {559, "Please enter a name for the digital point.\n"},
    {2923,
     "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the digital "
     "point.\n"},
};

NX_REGISTER_STRINGS(kDigitalPointStrings)

} // namespace
