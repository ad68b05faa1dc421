#pragma once
// A static text that paints itself: its own text colour and font (bold or not, or a face and
// size of the dialog's choosing) and an icon or a picture of an image strip to the left of the
// text. Dialogs promote the labels of their forms to it.
//
// The text is one vertically centred line when word wrap is off, else it wraps at words from
// the top; the label's horizontal alignment places it. A disabled label draws its text engraved
// in the system colours whatever its colour. A palette change restores the button-text colour.

#include "platform/gdi/NxColor.h"
#include "platform/gdi/NxLogFont.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPixmap>

// The character height of a font of the given point size on the screen: -(points x the
// screen's vertical dots per inch / 72), rounded to the nearest.
int PointsToFontHeight(int points);

class NxStatic : public QLabel {
public:
    explicit NxStatic(QWidget* parent = nullptr);
    explicit NxStatic(const QString& text, QWidget* parent = nullptr);

    void SetText(const QString& text);
    void SetTextColor(NxColorRef color, bool redraw);
    NxColorRef GetTextColor() const { return m_crText; }
    void SetBold(bool bold, bool redraw);
    // Face name (at most 31 characters), size in points, character set.
    void SetFontFace(const QString& face, int points, int charSet, bool redraw);
    // The font of the description, with the weight of the bold flag; null does nothing.
    void ApplyLogFont(const NxLogFont* logFont, bool redraw);
    // Takes the icon (drawn in its own size; null for none), shifts the text by size + 5 and
    // drops an image strip.
    void SetIcon(const QPixmap& icon, int size, bool redraw);
    // Icon resource 0 loads nothing: the label then has no icon.
    void SetIconResource(int iconId, int size, bool redraw);
    // IDI_EXCLAMATION, IDI_QUESTION, IDI_HAND or IDI_ASTERISK (16 x 16); other ids do nothing.
    void SetStandardIcon(int systemIconId, int size, bool redraw);
    // A strip of images of the given size from a bitmap resource (0: none), the mask colour
    // transparent; forgets the icon.
    void SetImages(int bitmapId, int imageWidth, int imageHeight, NxColorRef maskColor);
    void SetImageIndex(int index);
    int GetImageIndex() const { return m_nImageIndex; }

    const QPixmap& GetIcon() const { return m_Icon; }
    bool HasImageStrip() const { return !m_ImageStrip.isNull(); }
    QFont GetControlFont() const { return m_Font; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The system colours of the label, taken at construction and at every palette change.
    virtual void TakeSystemColors();
    void MakeFont(QFont font);

    QFont m_Font;
    NxColorRef m_crText = 0;
    QColor m_Background;
    int32_t m_bBold = 0;
    QPixmap m_Icon;
    QImage m_ImageStrip;
    QSize m_ImageSize{0, 0};
    int32_t m_nImageIndex = 0;
    int32_t m_nIconSize = 0;
};
