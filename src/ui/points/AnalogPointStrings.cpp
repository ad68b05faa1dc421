// Texts of the analog point editor. Texts are exactly as the program shows them.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kAnalogPointStrings[] = {
    {164, "Edit Analog Point"},
    {278, "Input"},
    {279, "Output"},
    {280, "This name already exists. Please enter a\nunique name for the analog point.\n"},
    {281, "Add Analog Point"},
    {282, "Edit Analog Point"},
    {283, "Please enter a name for the analog point.\n"},
    {346, "The default value for this point is outside the scaled range of\n  %f to %f."},
    {500, "Please specify the name of the units to be scaled to.\n"},
    {2919,
     "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the analog "
     "point.\n"},
};

NX_REGISTER_STRINGS(kAnalogPointStrings)

} // namespace
