// Texts of the live inspection windows.

#include "platform/strings/NxStrings.h"

namespace {

// Pairs of text id and text. The ampersands mark access keys, and texts 2215 and 2216 start with a
// space that belongs to them.
const NxStringEntry kInspectStrings[] = {
    {191, "Table Inspect"},
    {194, "Inspect Objects"},
    {394, "Pointer Inspection Dialog"},
    {470, "Communication Handle Inspect"},
    {760, "View Variable"},
    {2150, "Cha&rts:"},
    {2151, "Su&broutines:"},
    {2215, " (NOT SCANNING)"},
    {2216, " (scanning)"},
    {2681, "On Download"},
    {2682, "On Run"},
    {2862, "Not Applicable"},
};

NX_REGISTER_STRINGS(kInspectStrings)

} // namespace
