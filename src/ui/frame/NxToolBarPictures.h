#pragma once
// The pictures of the mode toolbar's buttons, by image number. File, clipboard and find buttons
// take the desktop theme's icon where there is one; everything else, and the fallbacks, are
// small pictograms drawn here: mode switches, run, stop, pause and step, breakpoint, the drawing
// tools and compile.

#include <QIcon>
#include <QImage>

class QWidget;

namespace NxToolBarPictures {

constexpr int kSize = 16;

// The drawn 16 x 16 picture of the image number (transparent where nothing is drawn). Mode
// pictures (16 to 18) are drawn for a black ground, bright when hot and dim otherwise; the
// others look the same either way. An unknown number draws nothing.
QImage Drawn(int image, bool hot);

// The button's icon: the theme's icon, then the style's standard picture, then the drawn one.
// The style is the widget's.
QIcon Icon(int image, const QWidget* widget);

} // namespace NxToolBarPictures
