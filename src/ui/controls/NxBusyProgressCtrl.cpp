/*
 * Shows activity in one of two ways, chosen in the constructor: through the range of the style's
 * own bar, or by drawing blocks. In the drawn way the timer calls Step, which moves m_nPosition,
 * and paintEvent turns that position into no block, one block or all of them. The block count
 * depends on the width, so each resize counts again.
 */
#include "ui/controls/NxBusyProgressCtrl.h"

#include "ui/controls/NxMemDC.h"
#include "ui/controls/NxSysColors.h"
#include "ui/controls/NxThemeHelper.h"

#include <QPainter>

NxBusyProgressCtrl::NxBusyProgressCtrl(QWidget* parent) : QProgressBar(parent) {
    m_bNative = NxThemeHelper::IsThemingAvailable() ? 1 : 0;
    setTextVisible(false);
    m_Timer.setInterval(kIntervalMs);
    QObject::connect(&m_Timer, &QTimer::timeout, this, [this] { Step(); });
    CountBlocks();
}

NxBusyProgressCtrl::~NxBusyProgressCtrl() {
    m_Timer.stop();
}

void NxBusyProgressCtrl::CountBlocks() {
    // The added block is the one the right edge cuts: a width of 125 gives 125 / 12 + 1 = 11
    // blocks, the last starting at column 121.
    m_nBlockCount = width() / (kBlockWidth + 1) + 1;
}

void NxBusyProgressCtrl::Start() {
    if (m_bNative) {
        setRange(0, 0); // the style's busy bar
        return;
    }
    if (m_bRunning)
        Stop();
    m_bRunning = true;
    m_Timer.start();
}

void NxBusyProgressCtrl::Stop() {
    if (m_bNative) {
        setRange(0, 100);
        setValue(100);
        return;
    }
    m_Timer.stop();
    m_bRunning = false;
    m_nPosition = m_nBlockCount;
    update();
}

void NxBusyProgressCtrl::Step() {
    // The turn is tested before the move, which also covers a restart: after Stop with 11 blocks
    // the position is 11, so the block comes in from the right at 10. A new bar goes from -1 to 0.
    if (m_nPosition >= m_nBlockCount - 1)
        m_nDirection = -1;
    else if (m_nPosition <= 0)
        m_nDirection = 1;
    m_nPosition += m_nDirection;
    update();
}

void NxBusyProgressCtrl::resizeEvent(QResizeEvent* event) {
    QProgressBar::resizeEvent(event);
    CountBlocks();
}

void NxBusyProgressCtrl::paintEvent(QPaintEvent* event) {
    if (m_bNative) {
        QProgressBar::paintEvent(event);
        return;
    }
    QPainter target(this);
    const QRect client = rect();
    NxMemDC memory(target, client);
    QPainter& painter = memory.Painter();
    painter.fillRect(client, SysColor(this, NxSysColor::ButtonFace));
    if (m_nPosition < 0)
        return;
    const QColor highlight = SysColor(this, NxSysColor::Highlight);
    const int step = kBlockWidth + 1;
    // Blocks run from x + 1 to x + block width, cut at the given right edge (exclusive).
    auto block = [&](int index, int rightLimit) {
        // Block 0 has left 1 and right 11 and fills columns 1 to 10, since the corners of a QRect
        // are inclusive; block 1 starts at 13.
        const int left = index * step + 1;
        const int right = std::min(index * step + kBlockWidth, rightLimit);
        if (right > left)
            painter.fillRect(QRect(QPoint(left, client.top() + 1), QPoint(right - 1, client.bottom() - 1)),
                             highlight);
    };
    const int clientRight = client.right() + 1;
    if (m_nPosition < m_nBlockCount) {
        block(m_nPosition, clientRight - 1);
        return;
    }
    for (int i = 0; i < m_nBlockCount; ++i)
        block(i, clientRight - 2);
}
