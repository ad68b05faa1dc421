#pragma once
// The pictures of the mode toolbar's buttons, by image number: bitmap 188 holds the normal
// pictures and bitmap 752 the hot ones where they differ (the mode pictures 16 to 18, drawn for
// a black ground, bright when hot and dim otherwise). They are the resource file's pictures
// ":/bitmaps/ID/N.png", at one and two image pixels per point (NxResourceIcons.h).

#include <QIcon>
#include <QPixmap>

namespace NxToolBarPictures {

constexpr int kSize = 16;
constexpr int kNormalBitmap = 188;
constexpr int kHotBitmap = 752;

// The button's icon: the normal picture of the image number (null for an unknown number).
QIcon Icon(int image);

// The kSize x kSize picture for a device pixel ratio: the two-pixel picture above 1, so it is
// drawn crisp. Null for an unknown number.
QPixmap Picture(int image, bool hot, qreal devicePixelRatio);

} // namespace NxToolBarPictures
