// Texts of the PID loop editors.

#include "platform/strings/NxStrings.h"

namespace {

// Each entry pairs a message id with its text, and the ids are what the code knows:
// NxPidEditDialog.cpp asks for 156, 321, 322 and 323 by number, so an id must not change without
// its constant there. Entry 156 is more than a label, since its text is the name under which the
// window position is saved and restored; rewording it loses the remembered place. Entries 336 and
// 337 are format strings that each need exactly one floating-point argument: 4 gives "4.0000".
// Entries 339 and 340 stop in mid-sentence with a trailing space, leaving room for the figure.
const NxStringEntry kPidDialogStrings[] = {
    {156, "Edit PID"},
    {313, "The specified input channel does not exist.\nDo you wish to add it now?\n"},
    {314, "The specified setpoint channel does not exist.\nDo you wish to add it now?\n"},
    {315, "The specified output channel does not exist.\nDo you wish to add it now?\n"},
    {316, "I/O Point"},
    {317, "Host"},
    {318, "Auto"},
    {319, "Manual"},
    {320, "This name already exists. Please enter a\nunique name for the PID loop.\n"},
    {321, "Add PID Loop"},
    {322, "Edit PID Loop"},
    {323, "Please enter a name for the PID loop.\n"},
    {324, "Please specify a scan rate between 0.01 and 4294967.296 seconds.\n"},
    {325, "Please select a valid I/O point for the input.\n"},
    {326, "Please specify an input low-scale value of -32768 or greater.\n"},
    {327, "Please specify an input high-scale value of 32767 or less.\n"},
    {328, "The input low-scale value cannot be greater than the high-scale value.\n"},
    {329, "Please specify a host input initial value between the low-scale and high-scale values.\n"},
    {330, "Please select a valid I/O point for the setpoint.\n"},
    {331, "Please specify a setpoint lower clamp of -32768 or greater.\n"},
    {332, "Please specify a setpoint upper clamp of 32767 or less.\n"},
    {333, "The setpoint lower clamp cannot be greater than the upper clamp.\n"},
    {334, "Please specify a host setpoint initial value between the lower and upper clamps.\n"},
    {335, "Please select a valid I/O point for the output.\n"},
    {336, "The output lower clamp is less than \nthe output module's zero-scale value\n%5.4f."},
    {337, "The output upper clamp is greater than \nthe output module's full-scale value\n%5.4f."},
    {338, "The output lower clamp cannot be greater than the upper clamp.\n"},
    {339,
     "The output maximum rate of change cannot be\ngreater than 100% of the scaled range for the\noutput "
     "module, which is "},
    {340, "The output maximum rate of change cannot be\nless than 1% of the scaled range for the\noutput "
          "module, which is "},
    {341, "Please specify a gain term between -32768 and 32767.\n"},
    {342, "Please specify an integral term between 0 and 65535.\n"},
    {343, "Please specify a derivative term between 0 and 65535.\n"},
    {449,
     "The name must start with a letter.\n\nAfter the first letter, any combination of letters, numbers, "
     "\nand underscores may be used.\n"},
    {474, "PID Output"},
    {475, "Velocity (Type B - Obsolete)"},
    {476, "ISA"},
    {477, "Parallel"},
    {478, "Interacting"},
    {479, "Please select a valid PID loop for the input.\n"},
    {480, "Velocity (Type C)"},
    {2920,
     "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the PID "
     "loop.\n"},
    {3040, "ISA (Obsolete)"},
    {3041, "Parallel (Obsolete)"},
    {3042, "Interacting (Obsolete)"},
};

// Hands the table to the string store, from which NxStrings::Get reads by id. Entry 449 also
// stands in VariableStrings.cpp with the same wording, so a change to that text belongs in both
// tables.
NX_REGISTER_STRINGS(kPidDialogStrings)

} // namespace
