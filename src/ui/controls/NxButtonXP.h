#pragma once
// A push button that draws itself: in the style's themed button look when the application is
// themed, as a classic 3-D button otherwise. It shows the hot look under the mouse, an icon
// beside or instead of its text (a grey copy when disabled), the default-button look while it
// is the dialog's default button, and can drop down a menu when it is clicked.
//
// Space and Enter press the button like the left mouse button at (1,1) (held keys do not
// repeat); a double-click counts as a second click. With a menu, the click is reported first,
// then the menu drops below the button or to its right and its actions go where their owner
// connected them.

#include <QImage>
#include <QPushButton>

class QMenu;

class NxButtonXP : public QPushButton {
public:
    // Where the icon stands: left of the text or right of it.
    static constexpr int kIconLeft = 1;
    static constexpr int kIconRight = 2;

    explicit NxButtonXP(QWidget* parent = nullptr);
    explicit NxButtonXP(const QString& text, QWidget* parent = nullptr);

    // The drop-down menu (not owned) and a 16 x 16 black triangle on the right: pointing down
    // when the menu drops below, right when it opens to the right.
    void SetArrowIcon(QMenu* menu, bool dropBelow);
    // Takes the icon and makes its grey copy (none for a monochrome icon); redraws at once.
    void SetIcon(const QImage& icon, int alignment, int width, int height);
    void SetIcon(int iconId, int alignment, int width, int height);

    const QImage& GetIconImage() const { return m_Icon; }
    const QImage& GetGreyIconImage() const { return m_GreyIcon; }
    bool IsHot() const { return m_bHot != 0; }

    // The arrow picture: black on transparent, 16 x 16.
    static QImage MakeArrowIcon(bool dropBelow);
    // Each pixel but transparent black becomes the grey of its red, green and blue mean (at
    // most 254), keeping its alpha. A monochrome icon (format Mono) has none: null.
    static QImage MakeGreyIcon(const QImage& icon);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Shows the menu at the global point; returns the chosen action or null. Tests replace it.
    virtual QAction* TrackMenu(QMenu* menu, const QPoint& at);

private:
    void SetHot(bool hot);
    void DropMenu();
    void PaintThemed(QPainter& painter, bool pressed, bool disabled, bool defaulted);
    void PaintClassic(QPainter& painter, QRect& rect, bool pressed, bool focusOrDefault);

    int32_t m_bHot = 0;
    bool m_bLeftButtonHeld = false;
    QImage m_Icon;
    QImage m_GreyIcon;
    int m_nIconAlign = kIconLeft;
    QSize m_IconSize{0, 0};
    int m_nMargin = 5;
    QMenu* m_pMenu = nullptr;
    int32_t m_bDropBelow = 1;
};
