// Texts of the instruction windows: Add Instruction with its operand panel, Select Instruction
// and the object type chooser.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kBlockDialogStrings[] = {
    {169, "Edit Instruction"},
    {170, "Add Instruction"},
    {171, "Edit Instruction"},
    {173, "Select Instruction"},
    {393,
     "The type of object being moved to the pointer must\nmatch the type of the specified pointer.\n\n(i.e. "
     "You may only move an integer or integer pointer\nto a pointer of integer type. You may only move a "
     "float or\nfloat pointer to a pointer of float type, etc.)"},
    {2000, "The object you have specified does not exist. \nDo you wish to add it now?"},
    {2001, "All Valid Types"},
    {2002, "Each operand must contain a valid named object.\n"},
    {2004, "Literal must be a valid signed integer value.\n"},
    {2005, "A type must be selected."},
    {2006, "An instruction must be selected."},
    {2743, "None of the allowable types for this parameter\ncan be configured On-The-Fly in a subroutine."},
    {2744, "Cannot configure a parameter of this type On-The-Fly in a subroutine:\n\n%s"},
    {2745,
     "Charts cannot be created On-The-Fly.  Please select the\nNew option from the Chart menu to create a "
     "new chart."},
    {2844, "New Zel Control items cannot be \ndefined when in Online mode. "},
    // Our own text: a string literal whose bytes cannot stand between the quotes of controller code.
    {61730, "A string literal cannot hold this text."},
};

NX_REGISTER_STRINGS(kBlockDialogStrings)

} // namespace
