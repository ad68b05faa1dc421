/*
 * Turns the drawing records into their stored form and back, one field at a time. Rectangles,
 * points and sizes go straight through the archive's own integer operators. A font goes through a
 * byte block instead: its stream operators call NxLogFontToBytes and NxLogFontFromBytes, which can
 * also be used without an archive. Each writer and its reader must name the fields in the same
 * order, since nothing in the data tells them apart.
 */
#pragma once
// The drawing records in archives and fixed-layout byte blocks, little-endian, as the chart
// files, the strategy settings and the settings store keep them: a rectangle as 16 bytes (left,
// top, right, bottom), a point as 8, a size as 8, a font description as its 60 bytes.

#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxGdiTypes.h"
#include "platform/gdi/NxLogFont.h"
#include "platform/gdi/NxWindowPlacement.h"

#include <array>
#include <cstring>

inline NxArchive& operator<<(NxArchive& ar, const NxRect& r) {
    return ar << r.left << r.top << r.right << r.bottom;
}
inline NxArchive& operator>>(NxArchive& ar, NxRect& r) {
    return ar >> r.left >> r.top >> r.right >> r.bottom;
}
inline NxArchive& operator<<(NxArchive& ar, const NxPoint& p) {
    return ar << p.x << p.y;
}
inline NxArchive& operator>>(NxArchive& ar, NxPoint& p) {
    return ar >> p.x >> p.y;
}
inline NxArchive& operator<<(NxArchive& ar, const NxSize& s) {
    return ar << s.cx << s.cy;
}
inline NxArchive& operator>>(NxArchive& ar, NxSize& s) {
    return ar >> s.cx >> s.cy;
}

// The 60 bytes of a font description.
using NxLogFontBytes = std::array<uint8_t, sizeof(NxLogFont)>;

inline NxLogFontBytes NxLogFontToBytes(const NxLogFont& f) {
    NxLogFontBytes bytes{};
    const int32_t values[] = {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight};
    size_t at = 0;
    // The cast to unsigned makes negative values shift as plain bits: a height of -12 is
    // 0xFFFFFFF4 and becomes F4 FF FF FF.
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i)
            bytes[at++] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    const uint8_t flags[] = {f.lfItalic,       f.lfUnderline,     f.lfStrikeOut, f.lfCharSet,
                             f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,   f.lfPitchAndFamily};
    for (uint8_t b : flags)
        bytes[at++] = b;
    // at is 28 here (five values of 4 bytes, then 8 single bytes); the 32 face bytes fill the
    // block to 60.
    std::memcpy(bytes.data() + at, f.lfFaceName, NxLogFont::kFaceSize);
    return bytes;
}

inline NxLogFont NxLogFontFromBytes(const NxLogFontBytes& bytes) {
    NxLogFont f;
    size_t at = 0;
    // Takes the next four bytes, lowest first, and moves at past them, so the order of the calls
    // below is the stored order.
    auto int32At = [&bytes, &at] {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(bytes[at++]) << (8 * i);
        return static_cast<int32_t>(v);
    };
    f.lfHeight = int32At();
    f.lfWidth = int32At();
    f.lfEscapement = int32At();
    f.lfOrientation = int32At();
    f.lfWeight = int32At();
    f.lfItalic = bytes[at++];
    f.lfUnderline = bytes[at++];
    f.lfStrikeOut = bytes[at++];
    f.lfCharSet = bytes[at++];
    f.lfOutPrecision = bytes[at++];
    f.lfClipPrecision = bytes[at++];
    f.lfQuality = bytes[at++];
    f.lfPitchAndFamily = bytes[at++];
    // Copied without looking for a NUL, so a reader of the name has to stop at kFaceSize.
    std::memcpy(f.lfFaceName, bytes.data() + at, NxLogFont::kFaceSize);
    return f;
}

inline NxArchive& operator<<(NxArchive& ar, const NxLogFont& f) {
    const NxLogFontBytes bytes = NxLogFontToBytes(f);
    ar.Write(bytes.data(), bytes.size());
    return ar;
}
inline NxArchive& operator>>(NxArchive& ar, NxLogFont& f) {
    NxLogFontBytes bytes;
    ar.Read(bytes.data(), bytes.size());
    f = NxLogFontFromBytes(bytes);
    return ar;
}
