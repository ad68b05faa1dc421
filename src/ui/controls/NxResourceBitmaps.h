#pragma once
// The program's bitmaps by resource id: 344 the built-in splash picture, 3144 the strip of the
// expand and collapse button, 3146 the strip of check marks and crosses, 979 the strip of the
// chart window bar's tip link (16 x 16 pictures), drawn here; 134 the workspace tree's strip of
// 18 x 18 pictures and 3143 its search buttons, drawn by ui/tree. Strips lie on RGB(128,0,128),
// the colour that is transparent. Any other id gives a null image.

#include <QImage>

QImage NxResourceBitmap(int id);

// The bitmap as an image strip: its pixels of the mask colour made transparent.
QImage NxImageStrip(int bitmapId, const QColor& maskColor);
// Picture `index` (0 the first) of a strip of pictures of the given size; null past its end.
QImage NxStripImage(const QImage& strip, const QSize& imageSize, int index);
