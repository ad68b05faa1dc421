/*
 * Works on Qt's stack of override cursors: the wait cursor lies at the bottom, with one arrow
 * above it for each modal window recorded. An application-wide event filter, installed only while
 * the wait cursor shows, adds and removes the arrows as windows show and hide.
 */
#include "ui/controls/QtCursorService.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>

namespace {

bool IsModalWindow(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->isWindow() && widget->isModal();
}

} // namespace

QtCursorService::~QtCursorService() {
    if (m_bShowing)
        ShowWaitCursor(false);
}

void QtCursorService::ShowWaitCursor(bool show) {
    // Repeated calls with the same state do nothing, so the stack holds at most one wait cursor of
    // this service.
    if (!qApp || show == m_bShowing)
        return;
    m_bShowing = show;
    if (show) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        qApp->installEventFilter(this);
        return;
    }
    qApp->removeEventFilter(this);
    // The arrows were pushed last and must go first; then the final restore removes the wait
    // cursor.
    ReleaseModalWindows();
    QApplication::restoreOverrideCursor();
}

bool QtCursorService::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && IsModalWindow(watched)) {
        auto* window = static_cast<QWidget*>(watched);
        // A window that is already recorded gets no second arrow, since its hiding takes only one
        // away.
        if (std::find(m_modalWindows.begin(), m_modalWindows.end(), window) == m_modalWindows.end()) {
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            m_modalWindows.emplace_back(window);
        }
    } else if (event->type() == QEvent::Hide) {
        const auto found =
            std::find_if(m_modalWindows.begin(), m_modalWindows.end(),
                         [watched](const QPointer<QWidget>& window) { return window.data() == watched; });
        if (found != m_modalWindows.end()) {
            m_modalWindows.erase(found);
            QApplication::restoreOverrideCursor();
        }
    }
    return QObject::eventFilter(watched, event);
}

void QtCursorService::ReleaseModalWindows() {
    // A window deleted without being hidden first still has its arrow here (its pointer null).
    for (size_t i = 0; i < m_modalWindows.size(); ++i)
        QApplication::restoreOverrideCursor();
    m_modalWindows.clear();
}
