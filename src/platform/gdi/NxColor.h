#pragma once
// Colour references as the chart files store them: 0x00BBGGRR (red in the low byte).

#include <cstdint>

using NxColorRef = uint32_t;

constexpr NxColorRef NxRGB(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<NxColorRef>(red) | (static_cast<NxColorRef>(green) << 8) |
           (static_cast<NxColorRef>(blue) << 16);
}
constexpr uint8_t NxRedOf(NxColorRef color) {
    return static_cast<uint8_t>(color);
}
constexpr uint8_t NxGreenOf(NxColorRef color) {
    return static_cast<uint8_t>(color >> 8);
}
constexpr uint8_t NxBlueOf(NxColorRef color) {
    return static_cast<uint8_t>(color >> 16);
}

// The colour halfway between two: each of red, green and blue is (a + b) >> 1; the top byte is
// 0. Blocks outline with the average of their colour and black, connection arrow heads fill
// with the average of their colour and white.
constexpr NxColorRef AverageColor(NxColorRef a, NxColorRef b) {
    return NxRGB(static_cast<uint8_t>((NxRedOf(a) + NxRedOf(b)) >> 1),
                 static_cast<uint8_t>((NxGreenOf(a) + NxGreenOf(b)) >> 1),
                 static_cast<uint8_t>((NxBlueOf(a) + NxBlueOf(b)) >> 1));
}

// The system colours the drawing code asks for, by the system's index numbers.
enum NxSysColorIndex : int { COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14 };

// The current value of a system colour: the selection colours of the user's desktop theme,
// installed by the user interface at start-up (SetSysColor); until then the classic defaults
// (highlight 0xD77800, highlight text white). Unknown indexes answer black.
NxColorRef NxGetSysColor(int index);
void NxSetSysColor(int index, NxColorRef color);
