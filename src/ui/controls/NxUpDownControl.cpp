/*
 * Keeps a position within a range and moves it from two sources, the arrow buttons and the key
 * presses filtered from the buddy field, which both end in Step. Step alone signals; setting the
 * range or the position changes the value silently, so an owner can update the control without
 * getting its own change back.
 */
#include "ui/controls/NxUpDownControl.h"

#include <QEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

NxUpDownControl::NxUpDownControl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto makeButton = [this, layout](Qt::ArrowType arrow, const char* name) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setArrowType(arrow);
        // A held button repeats its clicked signal, and so the step.
        button->setAutoRepeat(true);
        // A click must not take the focus from the field beside the control.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(17, 11);
        layout->addWidget(button);
        return button;
    };
    m_pUp = makeButton(Qt::UpArrow, "upButton");
    m_pDown = makeButton(Qt::DownArrow, "downButton");
    connect(m_pUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { Step(-1); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void NxUpDownControl::SetRange(int lowest, int highest) {
    // The ends may come in either order; they are sorted because clamp needs the lower one first.
    m_nLowest = std::min(lowest, highest);
    m_nHighest = std::max(lowest, highest);
    m_nPosition = std::clamp(m_nPosition, m_nLowest, m_nHighest);
}

void NxUpDownControl::SetPosition(int position) {
    m_nPosition = std::clamp(position, m_nLowest, m_nHighest);
}

void NxUpDownControl::SetBuddy(QWidget* buddy) {
    // The filter of an earlier buddy stays installed, so a second field steps the control as well.
    if (buddy)
        buddy->installEventFilter(this);
}

void NxUpDownControl::Step(int direction) {
    if (!isEnabled())
        return;
    int position = m_nPosition + direction * m_nIncrement;
    // Wrapping lands on the opposite end and drops the surplus: in 0 to 100, a step of 30 up from
    // 90 gives 0, not 20. Without wrapping it gives 100.
    if (!m_bWrap)
        position = std::clamp(position, m_nLowest, m_nHighest);
    else if (position > m_nHighest)
        position = m_nLowest;
    else if (position < m_nLowest)
        position = m_nHighest;
    m_nPosition = position;
    // The signal is sent even when the position was held at an end and did not change.
    emit PositionChanged(position);
}

bool NxUpDownControl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed even when the control is disabled and Step did nothing, so the
            // field never acts on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NxUpDownControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        m_pUp->setEnabled(isEnabled());
        m_pDown->setEnabled(isEnabled());
    }
    QWidget::changeEvent(event);
}
