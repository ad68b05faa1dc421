// Texts of the included instructions: loading, removing, relinking, resolving and reloading
// instruction extension files and subroutine files.

#include "platform/strings/NxStrings.h"

namespace {

// Callers fill each %s in the order it stands, so the number and order of placeholders may change
// only together with the formatting call: 2832 gets the definition's name first and the file's
// path second. The texts 715, 720, 721 and 2831 hold no placeholder and serve as heads to which
// the load and removal code appends names, which is why they end in line breaks. 2605 is a file
// dialog filter, where a bar parts the shown label from the pattern and a double bar closes the
// list.
const NxStringEntry kIncludedInstructionStrings[] = {
    // Loading a file.
    {714, "Unable to load subroutine file.\n%s\n"},
    {715, "Duplicate subroutine name detected.\n\n"},
    {2828,
     "The subroutine \"%s\" which is open and modified is \nincluded in the current strategy. \n\nWould you "
     "like to save the subroutine in order to update the \nstrategy with the latest subroutine configuration "
     "information? \n"},
    {2829, "Can't load definition from subroutine file: %s"},
    {2830, "There are no definitions in file: %s"},
    {2831, "Attempt to load two subroutines with the same name.\n"},
    {2832, "Unable to add instruction \"%s\" from %s. \nInvalid instruction group and instruction Id "
           "combination. "},
    // Removing a file.
    {720,
     "This external instruction definition file cannot be removed.\nInstructions defined in the file are "
     "currently in use.  \n\n"},
    {721,
     "This subroutine file cannot be removed.\nInstructions defined in the file are currently in use.  \n\n"},
    // Relinking calls.
    {716, "Cannot patch subroutine reference."},
    {717, "Cannot patch subroutine parameters."},
    {718, "INVALID SUBROUTINE REFERENCE. Most likely the parameter list was changed or the subroutine is no "
          "longer "
          "linked."},
    {2833, "%s  Block %d: Instruction \"%s\"\r\n\n"},
    {2835, "Instruction contains parameter(s) with invalid types.\r\nBlock %d: \"%s\"\r\nThis instruction is "
           "defined "
           "in \"%s\"\r\n\n"},
    // Reloading extension files.
    {711, "Select External Instruction File"},
    {2605, "Zel Control Ext. Instruction Files (*.xid)|*.xid||"},
    {2836, "External Instructions Not Found"},
    {2837, "External action \"%s\" which was in file \"%s\" could not be found.\r\n\n"},
    {2838, "External condition \"%s\" which was in file \"%s\" could not be found.\r\n\n"},
    // Resolving subroutine files.
    {2839, "Subroutine Files Modified or Not Found"},
    {2840, "Subroutines not found:\r\n"},
    {2841, "Please locate and re-include the above subroutines as part of this strategy.\r\n"},
    {2842,
     "The following subroutines have had their parameter lists changed. Each instance must be inspected and "
     "possibly reconfigured.\r\n"},
    {2843, "\r\n\r\nCalling charts:\r\n"},
};

} // namespace

// The loading and removal code asks for these texts by bare number through NxStrings::Get, so a
// number changed or dropped here has to be followed in the constants that repeat it.
NX_REGISTER_STRINGS(kIncludedInstructionStrings)
