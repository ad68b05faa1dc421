#pragma once
// A small borderless window beside the mouse pointer that shows one line, or a short list of
// lines, once the pointer has rested over its owner window for half a second. The owner feeds
// it the text for the point under the pointer on every mouse move; the tip decides when to
// appear. It vanishes when the pointer leaves a 4 x 4 pixel square around the resting point,
// when a mouse button goes down or when any key is pressed (the key still reaches its target).
// At most one tip of the program shows at a time.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QTimer;
class QWidget;
class NxDataTipWindow;

class NxDataTip {
public:
    static constexpr int kTimerId = 1010;
    static constexpr int kHoverDelayMs = 500;

    NxDataTip();
    NxDataTip(const NxDataTip&) = delete;
    NxDataTip& operator=(const NxDataTip&) = delete;
    virtual ~NxDataTip();

    // Makes the tip's window, owned by the owner window.
    bool Create(QWidget* owner);
    // One line for the point (owner's client coordinates); an empty text means lines.
    void SetTipText(const QString& text, const QPoint& clientPoint);
    // Several lines for the point; an empty list does nothing.
    void SetTipLines(const QStringList& lines, const QPoint& clientPoint);
    // Hides the window, stops the timer and stops being the tip shown.
    void Hide();
    void DestroyWindow();

    void SetOffset(const QPoint& offset) { m_Offset = offset; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

    // What the tip holds.
    const QString& GetText() const { return m_strText; }
    const QStringList& GetLines() const { return m_Lines; }
    QPoint GetHoverPoint() const { return m_HoverPoint; }
    QRect GetHoverRect() const { return m_HoverRect; }
    QWidget* GetWindow() const;
    bool IsShown() const;
    // The tip shown now, or null.
    static NxDataTip* Current();

    // The hover timer ran out: shows the tip when the pointer is still at the hover point.
    void OnTimer();

protected:
    // The hover timer and the pointer's screen position (tests replace them).
    virtual void StartTimer(int milliseconds);
    virtual void StopTimer();
    virtual QPoint CursorPos() const;

private:
    friend class NxDataTipWindow;
    friend class NxDataTipHook;

    // Steps 1 to 4 of a feed; false when nothing changes.
    bool TakeHoverPoint(const QPoint& clientPoint, bool haveContent);
    void Show();
    // A mouse event seen while the tip shows: true when it hides the tip.
    bool OnMouse(int type, const QPoint& screenPoint);

    QWidget* m_pOwner = nullptr;
    std::unique_ptr<NxDataTipWindow> m_pWindow;
    std::unique_ptr<QTimer> m_pTimer;
    QString m_strText;
    QStringList m_Lines;
    QPoint m_Offset{10, 5};
    QRect m_HoverRect;
    QPoint m_HoverPoint{0, 0};
    bool m_bEnabled = true;
    int m_nTimerId = 0;
};
