#pragma once
// The small expand and collapse button of the inspection dialogs: a 16 x 16 picture of bitmap
// 3144 centred on a push button, picture 0 in mode 0 and picture 1 in mode 1. It draws the
// button only when it is hot or pressed (themed through the style when theming is available,
// classic otherwise), and a plain button face otherwise.

#include <QImage>
#include <QPushButton>

class NxResizeButton : public QPushButton {
public:
    explicit NxResizeButton(QWidget* parent = nullptr);

    // Stores the mode; the caller repaints.
    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    bool IsHot() const { return m_bHot != 0; }

    // The strip's picture for a mode.
    QImage GetPicture(int mode) const;
    // Where the picture stands in the button (not pressed).
    QPoint GetPictureOffset() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int32_t m_bHot = 0;
    int32_t m_nMode = 0;
    QImage m_Strip;
    QSize m_PictureSize{16, 16};
};
