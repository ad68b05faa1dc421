// Texts of the move and copy dialog and of the questions asked before it opens.
// Texts are exactly as the program shows them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kMovePointStrings[] = {
    {163, "Move I/O Point"},
    {3038, "The selected point is used in a PID Loop and can\nonly be moved to a position on the same I/O "
           "Unit.\n\nDo you want to continue?\n"},
    {3039,
     "One of the points on the selected module is used in a PID Loop\nand can only be moved to a position "
     "on the same I/O Unit.\n\nDo you want to continue?\n"},
    {33128, "An error has been detected in the tag database which prevents this I/O point from being "
            "moved.\n\nTo repair the database, select the strategy tree window and hit the Ctrl-R key."},
};

NX_REGISTER_STRINGS(kMovePointStrings)

} // namespace
