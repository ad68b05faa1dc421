// Texts of the serial channel editor. Texts are exactly as the program shows them.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kSerialChannelStrings[] = {
    {433, "This name already exists. Please enter a\nunique name for the serial channel.\n"},
    {434,
     "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the serial "
     "channel.\n"},
    {435, "Edit Serial Channel"},
    {436, "Add Serial Channel"},
    {437, "Edit Serial Channel"},
    {438, "Please enter a name for the serial channel.\n"},
};

NX_REGISTER_STRINGS(kSerialChannelStrings)

} // namespace
