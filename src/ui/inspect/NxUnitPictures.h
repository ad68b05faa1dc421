#pragma once
// The pictures of the I/O unit inspection window's channel pages, drawn here: bitmap 462, a
// strip of 28 pictures of 18 x 18 on cyan (RGB 0, 255, 255, the transparent colour). Module
// label rows show their module's kind (digital input and output modules of each series, analog
// input and output, serial, the module racks); plain rows show picture 22, a small dot.

#include <QImage>

namespace NxUnitPictures {

inline constexpr int kSize = 18;
inline constexpr int kCount = 28;
inline constexpr int kPlainRow = 22;

QImage Strip();

} // namespace NxUnitPictures
