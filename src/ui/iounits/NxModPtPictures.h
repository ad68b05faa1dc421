#pragma once
// The picture strip of the module and point tree and of the module list (bitmap 462): 28
// pictures of 18 x 18 pixels, drawn here. 0-5 the older modules (white and yellow digital
// input, red and black digital output, blue analog input, green analog output), 6 an empty
// position, 14-17 digital and analog input and output points, 18-21 their grey empty forms, 23
// a serial module, 24 and 25 an empty position and a module of the newer family, 26 and 27 an
// empty and a used serial channel. 7-13 and 22 are kept blank.

#include <QImage>

namespace NxModPtPictures {

inline constexpr int kCount = 28;
inline constexpr int kSize = 18;

// The whole strip, transparent where nothing is drawn.
QImage Strip();
// One picture of the strip; null past its end.
QImage Picture(const QImage& strip, int index);

} // namespace NxModPtPictures
