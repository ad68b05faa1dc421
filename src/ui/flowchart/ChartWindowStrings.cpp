// Texts of the chart window: its bar's status fields.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kChartWindowStrings[] = {
    {900, "Stopped"},  {901, "Running"},   {902, "Suspended"}, {2502, "Pending"},   {2503, "Step Auto"},
    {2504, "Step On"}, {2505, "Step Off"}, {2506, "Break On"}, {2507, "Break Off"}, {2627, "Sec."},
};

NX_REGISTER_STRINGS(kChartWindowStrings)

} // namespace
