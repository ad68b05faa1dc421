#pragma once
// Helpers of the dialogs that work on widgets: fitting a combo box's drop-down list to its
// entries, the point size of a font on a device, a window's rectangle fitted to a screen, and a
// read-only field drawn as one.

class QComboBox;
class QFont;
class QPaintDevice;
class QRect;
class QWidget;

// Widens the drop-down list to the widest entry (measured with "i " after it) plus 5 pixels,
// plus the scroll bar when the list scrolls, and clears the selection of the edit part.
void FitComboDropWidth(QComboBox* combo);
// The width FitComboDropWidth gives the combo box's list.
int ComboDropWidth(const QComboBox& combo);

// The font's point size on the device: its character height without the internal leading, in
// points of the device's vertical resolution, rounded.
int GetFontPointSize(const QFont& font, const QPaintDevice& device);

// The window's rectangle made no larger than the area and moved into it, the least that does:
// a rectangle remembered on another screen, or at another scale factor, fits the one it opens on.
QRect FitRectIntoArea(const QRect& window, const QRect& area);

// Where a top-level window goes so that its frame (title bar and borders) lies in the area too:
// place is the window's own rectangle, without the frame, fitted as FitRectIntoArea does. The
// frame is the window's own once the window system told it, else that of a shown window (the
// main window), else the title bar and borders the style draws around a window of its own.
QRect FitWindowIntoArea(const QWidget& window, const QRect& place, const QRect& area);

// A read-only text field drawn on the window's face, not on the white of a field to type in.
void ShowAsReadOnly(QWidget& field);
