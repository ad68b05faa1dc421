/*
 * Turns the Enter events of widgets into pairs of posted track events, with m_last holding the
 * widget entered last.
 */
#include "ui/frame/NxMouseHook.h"

#include <QCoreApplication>

NxMouseHook::NxMouseHook() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

NxMouseHook::~NxMouseHook() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool NxMouseHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Enter || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A grab leaves m_last as it was, so the next Enter afterwards still names the widget from
    // before the grab.
    if (widget == m_last || QWidget::mouseGrabber())
        return false;
    QWidget* left = m_last;
    m_last = widget;
    QCoreApplication::postEvent(widget, new NxMouseTrackEvent(true, left));
    if (left)
        QCoreApplication::postEvent(left, new NxMouseTrackEvent(false, widget));
    return false;
}
