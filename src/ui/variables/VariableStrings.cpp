// Texts of the variable windows: Edit Variable, its public access representations and
// Configure Variables. Texts are exactly as the program shows them.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kVariableStrings[] = {
    // Edit Variable: captions and the name rules.
    {449,
     "The name must start with a letter.\n\nAfter the first letter, any combination of letters, numbers, "
     "\nand underscores may be used.\n"},
    {450, "This name already exists. Please enter a\nunique name for the variable.\n"},
    {451, "Add Variable"},
    {452, "Edit Variable"},
    {454, "Please specify a string width at least as large as\nthe number of characters in the Initial Value "
          "field.\n"},
    {455, "Please enter a name for the variable.\n"},
    {2922, "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the "
           "variable.\n"},
    // Edit Variable: the names of the initial-value fields in the number checks' messages.
    {457, "Float variable initial value"},
    {458, "Float table initial value"},
    {459, "Integer variable initial value"},
    {460, "Integer table initial value"},
    // The pointer that points nowhere.
    {2855, "NULL"},
};

} // namespace

NX_REGISTER_STRINGS(kVariableStrings)
