// Texts of a unit's PID loop and event/reaction windows: the lists' headings and cells, their
// messages, the must-on/must-off values and the places the windows remember. Texts are exactly
// as the program shows them.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kPidEventReactionStrings[] = {
    {132, "Name"},
    {133, "Input"},
    {134, "Output"},
    {135, "Mode"},
    {136, "Enable"},
    {137, "Ref Count"},
    {144, "Group Name"},
    {145, "Number"},
    {146, "Event"},
    {147, "Reaction"},
    {152, "Configure Event/Reaction"},
    {154, "Configure PID"},
    {158, "List Event/Reactions"},
    {160, "List PIDs"},
    {181, "Description"},
    {182, "Configure MOMO"},
    {231, "Setpoint"},
    {284, "Not Used"},
    {285, "Host"},
    {287, "Manual"},
    {288, "Automatic"},
    {289, "Enabled"},
    {290, "Disabled"},
    {291, "Please select a PID loop to delete.\n"},
    {292, "You cannot delete a PID loop with a\nreference count greater than zero.\n"},
    {293, "Please select a PID loop to modify.\n"},
    {294, "Please select an event/reaction to delete.\n"},
    {295, "You cannot delete an event/reaction with a\nreference count greater than zero.\n"},
    {296, "Please select an event/reaction to modify.\n"},
    {600, "On"},
    {601, "Off"},
    {602, "X"},
    {957, "You cannot delete an Event Reaction Group  with a\nreference count greater than zero.\n"},
};

NX_REGISTER_STRINGS(kPidEventReactionStrings)

} // namespace
