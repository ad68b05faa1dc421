// Texts of the flowchart tools and the block dialogs.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kChartToolStrings[] = {
    {224, "Window position for Continue Block Exit Dialog"},
    {225, "Continue Block Exit List Box Position "},
    {2711, "Breakpoints cannot be set in subroutines."},
};

NX_REGISTER_STRINGS(kChartToolStrings)

} // namespace
