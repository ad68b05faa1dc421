/*
 * Keeps the two selection colours in separate atomics, so one thread may set a colour while others
 * read it; setting an index other than these two changes nothing.
 */
#include "platform/gdi/NxColor.h"

#include <atomic>

namespace {

std::atomic<NxColorRef> g_highlight{NxRGB(0, 120, 215)};
std::atomic<NxColorRef> g_highlightText{NxRGB(255, 255, 255)};

} // namespace

NxColorRef NxGetSysColor(int index) {
    switch (index) {
    case COLOR_HIGHLIGHT:
        return g_highlight;
    case COLOR_HIGHLIGHTTEXT:
        return g_highlightText;
    default:
        return 0;
    }
}

void NxSetSysColor(int index, NxColorRef color) {
    if (index == COLOR_HIGHLIGHT)
        g_highlight = color;
    else if (index == COLOR_HIGHLIGHTTEXT)
        g_highlightText = color;
}
