// Texts of the block instructions dialog, its instruction clipboard and the Choose Block dialog.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kInstructionListStrings[] = {
    {157, "Instruction Details"},
    {223, "This operation will delete the selected item(s).\nDo you wish to continue?"},
    {240, "Instructions - "},
    {378, "Cannot paste instructions from other strategies or subroutines."},
    {379, "Cannot paste instructions between charts and subroutines."},
    {380, "Cannot paste instructions from a different kind of block."},
    {386, "Next Block"},
    {387, "Previous Block"},
    {2451, "Zel Control Ondel Instruction Format"},
    // Our own text: bytes under the instruction format that are no whole package.
    {61731, "The clipboard does not hold instructions that can be pasted."},
};

NX_REGISTER_STRINGS(kInstructionListStrings)

} // namespace
