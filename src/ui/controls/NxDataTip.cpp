/*
 * Shows a hover tip in stages: a feed from the owner records the text and the hover point and
 * restarts a one-shot timer, the timer shows the window if the pointer is still there, and later
 * mouse or key events hide it. SetTipText and SetTipLines are the feeds, and both go through
 * TakeHoverPoint, which turns client points into screen points. Create has to come first, since a
 * tip without an owner ignores feeds. The tips share g_pCurrentTip, through which Show hides the
 * previous tip and one application-wide hook finds the tip to hide.
 */
#include "ui/controls/NxDataTip.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>

// The tip's window: the info colours, the tip font, one line centred or several left-aligned.
class NxDataTipWindow : public QWidget {
public:
    NxDataTipWindow(NxDataTip& tip, QWidget* owner)
        : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_tip(tip) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 10, 10);
        setFont(QApplication::font());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
        painter.setPen(palette().color(QPalette::ToolTipText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setFont(font());
        if (!m_tip.m_strText.isEmpty()) {
            painter.drawText(QRect(0, 1, width(), height() - 1), Qt::AlignHCenter | Qt::AlignTop,
                             m_tip.m_strText);
            return;
        }
        const int count = static_cast<int>(m_tip.m_Lines.size());
        // The window's 4 pixels of vertical padding are shared among the lines: three lines of 16
        // pixels make a window 52 high, and each gets 52 / 3 = 17.
        const int lineHeight = count > 0 ? height() / count : 0;
        for (int i = 0; i < count; ++i)
            painter.drawText(QRect(1, lineHeight * i, width() - 1, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                             m_tip.m_Lines[i]);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        m_tip.OnMouse(event->type(), event->globalPosition().toPoint());
    }

private:
    NxDataTip& m_tip;
};

// The keyboard hook and the mouse capture of the tips: an application event filter, installed
// by the first tip and removed with the last, that sees every key and mouse event before it is
// delivered and lets it go on.
class NxDataTipHook : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        NxDataTip* tip = NxDataTip::Current();
        if (!tip)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            tip->Hide();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton)
                tip->Hide();
            break;
        }
        case QEvent::MouseMove:
            tip->OnMouse(QEvent::MouseMove, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            break;
        default:
            break;
        }
        return false;
    }
};

namespace {

// Shared by all tips: the tip shown, the number of tips and the hook.
NxDataTip* g_pCurrentTip = nullptr;
int g_nTipCount = 0;
NxDataTipHook* g_pHook = nullptr;

} // namespace

NxDataTip::NxDataTip() {
    // A tip made before the QApplication exists is counted but installs nothing; the next tip made
    // after it does.
    if (!g_pHook && qApp) {
        g_pHook = new NxDataTipHook;
        qApp->installEventFilter(g_pHook);
    }
    ++g_nTipCount;
}

NxDataTip::~NxDataTip() {
    // The hook must not reach a destroyed tip through this pointer.
    if (g_pCurrentTip == this)
        g_pCurrentTip = nullptr;
    if (--g_nTipCount == 0 && g_pHook) {
        if (qApp)
            qApp->removeEventFilter(g_pHook);
        delete g_pHook;
        g_pHook = nullptr;
    }
}

NxDataTip* NxDataTip::Current() {
    return g_pCurrentTip;
}

bool NxDataTip::Create(QWidget* owner) {
    if (!owner)
        return false;
    m_pOwner = owner;
    m_pWindow = std::make_unique<NxDataTipWindow>(*this, owner);
    return true;
}

QWidget* NxDataTip::GetWindow() const {
    return m_pWindow.get();
}

bool NxDataTip::IsShown() const {
    return m_pWindow && m_pWindow->isVisible();
}

// Refuses a repeat of the last hover point, so moves reported without a change of position do not
// restart the timer. The point outlives Hide as well, so a tip dismissed by a key stays away until
// the pointer is fed from another position.
bool NxDataTip::TakeHoverPoint(const QPoint& clientPoint, bool haveContent) {
    // While the tip shows it has the mouse: the owner's moves do not reach it.
    if (!m_bEnabled || !m_pOwner || !haveContent || IsShown() || !m_pOwner->rect().contains(clientPoint))
        return false;
    const QPoint screen = m_pOwner->mapToGlobal(clientPoint);
    if (screen == m_HoverPoint)
        return false;
    m_HoverPoint = screen;
    return true;
}

void NxDataTip::SetTipText(const QString& text, const QPoint& clientPoint) {
    if (!TakeHoverPoint(clientPoint, true))
        return;
    m_strText = text;
    m_Lines.clear();
    StopTimer();
    StartTimer(kHoverDelayMs);
}

void NxDataTip::SetTipLines(const QStringList& lines, const QPoint& clientPoint) {
    if (!TakeHoverPoint(clientPoint, !lines.isEmpty()))
        return;
    m_strText.clear();
    m_Lines = lines;
    StopTimer();
    StartTimer(kHoverDelayMs);
}

void NxDataTip::StartTimer(int milliseconds) {
    if (!m_pTimer) {
        m_pTimer = std::make_unique<QTimer>();
        m_pTimer->setSingleShot(true);
        // The captured this stays valid for the connection, since the tip owns the timer and
        // destroys it with itself.
        QObject::connect(m_pTimer.get(), &QTimer::timeout, [this] { OnTimer(); });
    }
    m_nTimerId = kTimerId;
    m_pTimer->start(milliseconds);
}

void NxDataTip::StopTimer() {
    if (m_pTimer)
        m_pTimer->stop();
    m_nTimerId = 0;
}

QPoint NxDataTip::CursorPos() const {
    return QCursor::pos();
}

void NxDataTip::OnTimer() {
    StopTimer();
    // The pointer may have left the owner without another feed, so its real position is compared,
    // to the exact pixel.
    if (CursorPos() == m_HoverPoint)
        Show();
}

void NxDataTip::Show() {
    if (!m_pWindow)
        return;
    if (g_pCurrentTip && g_pCurrentTip != this)
        g_pCurrentTip->Hide();
    const QFontMetrics metrics(m_pWindow->font());
    QSize size;
    if (!m_strText.isEmpty()) {
        size = metrics.size(Qt::TextSingleLine, m_strText);
    } else {
        int widest = 0;
        for (const QString& line : m_Lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        size = QSize(widest, metrics.height() * static_cast<int>(m_Lines.size()));
    }
    // From the hover point, widened by 4 pixels left and right and 2 above and below, then
    // moved by the offset.
    const QRect window = QRect(m_HoverPoint, size).adjusted(-4, -2, 4, 2).translated(m_Offset);
    // With the default offset, a text of 60 x 16 at hover point (100, 200) gives a window of 68 x
    // 20 at (106, 203), which stays clear of the pointer and of the hover square.
    m_pWindow->setGeometry(window);
    m_pWindow->show();
    m_pWindow->raise();
    m_pWindow->update();
    // The right and bottom edges are outside the square.
    m_HoverRect = QRect(m_HoverPoint - QPoint(2, 2), QSize(4, 4));
    g_pCurrentTip = this;
}

// With the hover point at (100, 100) the square covers 98 to 101 on both axes: a move to 101 keeps
// the tip, one to 102 hides it.
bool NxDataTip::OnMouse(int type, const QPoint& screenPoint) {
    if (type != QEvent::MouseMove || !IsShown() || m_HoverRect.contains(screenPoint))
        return false;
    Hide();
    return true;
}

void NxDataTip::Hide() {
    if (!m_pWindow)
        return;
    m_pWindow->hide();
    StopTimer();
    if (g_pCurrentTip == this)
        g_pCurrentTip = nullptr;
}

// m_pOwner stays set, so later feeds still run the timer, but Show does nothing until Create makes
// a new window.
void NxDataTip::DestroyWindow() {
    StopTimer();
    if (g_pCurrentTip == this)
        g_pCurrentTip = nullptr;
    m_pWindow.reset();
}
