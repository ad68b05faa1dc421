// Texts of the main window: its status panes, the drop message and the Customize sheet.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kFrameStrings[] = {
    {426, "Commands"},
    {2515, "Debug"},
    {2622, "Online"},
    {2751, "Can only drag and drop one file at a time\non Zel Control."},
    {20538, "Customize"},
    {33182, " Controller 1 "},
    {33183, " Unknown Status "},
    {59142, " ERROR "},
    {59143, "Configure"},
    {59144, " INFO "},
    {59145, " WARNING "},
    {59146, " R99.9a "},
};

NX_REGISTER_STRINGS(kFrameStrings)

} // namespace
