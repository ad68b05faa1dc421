// Texts of the dialog framework: the application title of balloons and the prompts for a number
// that does not read.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kDialogStrings[] = {
    {57344, "Zel Control Ondel"},
    {61712, "Please enter an integer."},
    {61713, "Please enter a number."},
    {61714, "Please enter an integer between %s and %s."},
    {61716, "Please enter no more than %s characters."},
    {61718, "Please enter an integer between 0 and 255."},
    {61719, "Please enter a positive integer."},
};

NX_REGISTER_STRINGS(kDialogStrings)

} // namespace
