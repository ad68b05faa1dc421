#pragma once
// A font description with the 60-byte single-byte layout that chart files store: five
// 32-bit values, eight bytes and a 32-byte NUL-terminated face name.

#include <cstdint>

struct NxLogFont {
    static constexpr int kFaceSize = 32;

    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[kFaceSize] = {};
};
static_assert(sizeof(NxLogFont) == 60, "NxLogFont keeps the stored 60-byte layout");
