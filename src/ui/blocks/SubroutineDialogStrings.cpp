// Texts of the subroutine windows: the parameter dialogs and the included subroutine files.

#include "platform/strings/NxStrings.h"

namespace {

// Adjacent literals are joined without anything between them, so the blank at the end of a piece
// is part of the message: in 3128, "existing " and "parameter to " would run together without it.
// Texts 2652, 3128 and 3129 each hold one %s as the place for a text value, so a reworded message
// has to keep exactly one. The numbers are the keys of the texts, so rewording is free but
// renumbering is not.
const NxStringEntry kSubroutineDialogStrings[] = {
    {449, "The name must start with a letter.\n\nAfter the first letter, any combination of letters, "
          "numbers, \nand "
          "underscores may be used.\n"},
    {710, "Window position for Extensions dialog"},
    {2606, "Select Subroutine File"},
    {2652, "Subroutine Files: %s"},
    {2673, "Two parameters defined with the same name."},
    {2674, "The parameter name conflicts with a local variable name.\n\nWould you like to convert the local "
           "variable "
           "into a parameter?"},
    {3018, "This name is reserved or an instruction.\n\nPlease specify a unique name for the parameter.\n"},
    {3116, "Add Subroutine Parameter"},
    {3117, "Edit Subroutine Parameter"},
    {3118, "The parameter must have a valid prompt."},
    {3119, "The parameter must have a valid name."},
    {3120, "The parameter must have a valid type."},
    {3128, "\"%s\" is the name of an existing local variable. You may not change the name of an existing "
           "parameter to "
           "that of an existing local variable."},
    {3129,
     "\"%s\" is the name of an existing parameter. You may not change the name of a parameter to that of an "
     "existing parameter."},
    {3130, "This name already exists. Please enter a\nunique name for the parameter."},
};

NX_REGISTER_STRINGS(kSubroutineDialogStrings)

} // namespace
