#pragma once
// Where a window stands: show state and its minimised, maximised and normal positions.

#include "platform/gdi/NxGdiTypes.h"

#include <cstdint>

struct NxWindowPlacement {
    uint32_t length = 44;
    uint32_t flags = 0;
    uint32_t showCmd = 0;
    NxPoint ptMinPosition;
    NxPoint ptMaxPosition;
    NxRect rcNormalPosition;
};
