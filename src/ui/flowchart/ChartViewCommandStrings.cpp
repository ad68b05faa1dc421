// Texts of the flowchart view's commands and their dialogs (Center On Block, Choose Source
// Block to Goto).

#include "platform/strings/NxStrings.h"

namespace {

// The numbers are the lookup keys: NxDlgCenterOnBlock asks for 3030 to title its first column, so
// renumbering an entry here means changing the constant on the asking side too.
const NxStringEntry kChartViewCommandStrings[] = {
    {226, "ID"},
    {344, "Window position for Center On Block Dialog"},
    {345, "Center On Block ListView Position "},
    {3030, "Block ID"},
    {3305, "Type"},
    {3306, "Action"},
    {3307, "Condition"},
    {3308, "Continue"},
    {3310, "VelkScript"},
    {3311, "Sync"},
    {3401, "Window Position for Choose Source Block Dialog."},
    {3402, "Choose Source Block List Box Position"},
};

NX_REGISTER_STRINGS(kChartViewCommandStrings)

} // namespace

namespace {

// 2709 and 2710 read as two halves of one sentence, so reword them together; the line breaks
// inside the texts are part of what is shown.
const NxStringEntry kChartClipboardStrings[] = {
    {2452, "Zel Control Ondel Graphics Format"},
    {2708, "Do you want to keep the\nblock names being pasted?"},
    {2709, "The Destination Block(s) for the Continue Blocks:\n"},
    {2710, "need to be reselected."},
    {3123, "Charts, I/O units, points, PIDs, pointers, and checkpoint blocks cannot be pasted into a "
           "subroutine.\n\nThe paste operation has been aborted."},
};

NX_REGISTER_STRINGS(kChartClipboardStrings)

} // namespace
