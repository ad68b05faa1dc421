// Texts of the chart dialogs: Open Chart, Copy Chart, Add New Chart and Rename Chart.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kChartDialogStrings[] = {
    {650, "Add New Chart"},
    {651, "Rename Chart"},
    {652, "Please enter a name for the chart.\n"},
    {653, "This name already exists. Please enter a\nunique name for the chart.\n"},
    {654,
     "The name is unavailable. The system has reserved the following file names:\nCON, PRN, AUX, CLOCK$, "
     "NUL, COM1 - COM9, LPT1 - LPT9."},
    {700, "Open Chart"},
    {701, "Copy Chart"},
    {2924, "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the "
           "chart.\n"},
};

NX_REGISTER_STRINGS(kChartDialogStrings)

} // namespace
