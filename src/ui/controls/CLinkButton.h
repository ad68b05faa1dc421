#pragma once
// A flat push button drawn as a hyperlink: coloured text that turns a brighter blue and
// underlined under the mouse, a hand cursor, an optional icon or image of a strip to the left
// of the text, and a size that follows its content. A click reaches the dialog as the button's
// clicked() signal; Space clicks it once on release, Enter is taken and clicks nothing.

#include "platform/gdi/NxColor.h"

#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QPixmap>

class CLinkButton : public QAbstractButton {
public:
    explicit CLinkButton(QWidget* parent = nullptr);

    void SetText(const QString& text);
    // A point font of the face at the size in tenths of a point, and its underlined copy.
    void SetFontFace(const QString& face, int tenthsOfPoint);
    // Spacing between the image and the text.
    void SetMargin(int pixels);
    // Takes the icon (drawn in its own size) and forgets an image strip.
    void SetIcon(const QPixmap& icon, int size, bool redraw);
    void SetIconResource(int iconId, int size, bool redraw);
    // IDI_EXCLAMATION, IDI_QUESTION, IDI_HAND or IDI_ASTERISK; other ids do nothing.
    void SetStandardIcon(int systemIconId, int size, bool redraw);
    void ClearIcon();
    // A strip of images of the given size from a bitmap resource (0: none), the mask colour
    // transparent; forgets the icon.
    void SetBitmap(int bitmapId, int imageWidth, int imageHeight, NxColorRef maskColor);
    void SetImageIndex(int index);
    // Word-wrapped text in place of one line (the multi-line button style).
    void SetMultiLine(bool multiLine);
    // Sizes the window to its image and text.
    void SizeToContent();

    bool HasIcon() const { return !m_Icon.isNull(); }
    bool HasImageStrip() const { return !m_ImageStrip.isNull(); }
    bool IsHover() const { return m_bHover != 0; }
    QFont GetNormalFont() const { return m_NormalFont; }
    QFont GetUnderlinedFont() const { return m_UnderlineFont; }

    static constexpr NxColorRef kNormalColor = NxRGB(0, 0, 220);
    static constexpr NxColorRef kHoverColor = NxRGB(32, 64, 255);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QSize ImageSize() const;
    void MakeFonts(const QFont& font);

    NxColorRef m_crNormal = kNormalColor;
    NxColorRef m_crHover = kHoverColor;
    int32_t m_bHover = 0;
    int32_t m_bTracking = 0;
    QFont m_NormalFont;
    QFont m_UnderlineFont;
    int32_t m_bPressed = 0;
    QPixmap m_Icon;
    int m_nIconSize = 0;
    int m_nSpacing = 5;
    QSize m_Margin{3, 2};
    QImage m_ImageStrip;
    QSize m_ImageSize{0, 0};
    int m_nImageIndex = 0;
    bool m_bMultiLine = false;
    QSize m_ContentSize{0, 0};
};
