// Texts of the Find and the Find and Replace windows and their engines.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kFindStrings[] = {
    {187, "Chart"},
    {196, "Command"},
    {311, "Subroutine:"},
    {388, "Object Not Found."},
    {389, "End of chart encountered. Start from beginning?"},
    {390, "End of strategy encountered. Start from beginning?"},
    {2657, "Some objects were not replaced because the type of the  \nreplacing object was not valid for the "
           "instruction.  "},
    {2658, "The \"Replace\" operand is not a valid type.  \nDo you want to edit the instruction at this time?  "},
    {2669, "%d occurrence(s) found."},
    {2670, "Search aborted."},
    {3030, "Block ID"},
    {3031, "Block Name"},
    {3202, "Window Position for Find Dialog"},
    {3203, "Column Widths for Listbox in Find Dialog"},
    {5053, "Window Position for Replace Dialog"},
    // Our own text: a replacement that can never be part of a tag name.
    {5054, "The replacement text \"%s\" cannot be part of a tag name. A name must start with a letter, followed "
           "by letters, numbers and underscores."},
};

NX_REGISTER_STRINGS(kFindStrings)

} // namespace
