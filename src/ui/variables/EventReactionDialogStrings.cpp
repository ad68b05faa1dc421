// Texts of the event/reaction editor and the group names dialog.

#include "platform/strings/NxStrings.h"

namespace {

// The number ties a text to the code that asks for it, so a text can be reworded here but not
// renumbered alone. 402 and 403 are the halves of one message with the group's name between them:
// the first ends with the opening quote and the second begins with the closing one, so they change
// together. 162 and 365 hold the same words under two numbers. An & makes the letter after it the
// field's shortcut key.
const NxStringEntry kEventReactionDialogStrings[] = {
    {162, "Edit Event/Reaction"},
    {167, "Name Event/Reaction Group"},
    {350, "The specified event/reaction does not exist.\nYou cannot create additional event/reactions\nfrom "
          "within "
          "this dialog.\n"},
    {351, "The specified I/O item does not exist. \nDo you wish to add it now?\n"},
    {352, "Current"},
    {353, "Average"},
    {354, "Maximum"},
    {355, "Minimum"},
    {356, "Total"},
    {360, "This name already exists. Please enter a\nunique name for the event/reaction.\n"},
    {361, "Must On Mask:"},
    {362, "Must Off Mask:"},
    {363, "&Value Type:"},
    {364, "Add Event/Reaction"},
    {365, "Edit Event/Reaction"},
    {366, "The I/O item previously configured to cause the event is not available.\n"},
    {367, "The I/O item previously configured to cause the reaction is not available.\n"},
    {368, "Please enter a name for the event/reaction.\n"},
    {369, "&Endpoint:"},
    {402, "The name \""},
    {403, "\" already exists. Please enter a\nunique name for the event/reaction group."},
    {449,
     "The name must start with a letter.\n\nAfter the first letter, any combination of letters, numbers, "
     "\nand underscores may be used.\n"},
    {2654, "An I/O item must be specified for the event."},
    {2655, "An I/O item must be specified for the Reaction."},
    {2921, "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the "
           "event/reaction.\n"},
};

// Has to follow the table, whose name is known in this source file alone.
NX_REGISTER_STRINGS(kEventReactionDialogStrings)

} // namespace
