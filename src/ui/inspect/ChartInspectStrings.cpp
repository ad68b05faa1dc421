// Texts of the chart inspection window.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kChartInspectStrings[] = {
    {184, "View Chart"},
};

NX_REGISTER_STRINGS(kChartInspectStrings)

} // namespace
