#include "debugger/engine/NxDebugEvent.h"

#include <QCoreApplication>
#include <QObject>

NxDebugEvent::NxDebugEvent(int message, std::unique_ptr<NxDebugRecord> record, int64_t lParam)
    : QEvent(static_cast<QEvent::Type>(message)), m_pRecord(std::move(record)), m_nLParam(lParam) {}

NxDebugEvent::NxDebugEvent(int message, int64_t wParam, int64_t lParam)
    : QEvent(static_cast<QEvent::Type>(message)), m_nWParam(wParam), m_nLParam(lParam) {}

NxDebugEvent::~NxDebugEvent() = default;

void NxPostDebugEvent(QObject* window, int message, std::unique_ptr<NxDebugRecord> record, int64_t lParam) {
    if (window)
        QCoreApplication::postEvent(window, new NxDebugEvent(message, std::move(record), lParam));
}

void NxPostDebugEvent(QObject* window, int message, int64_t wParam, int64_t lParam) {
    if (window)
        QCoreApplication::postEvent(window, new NxDebugEvent(message, wParam, lParam));
}

void NxDrainDebugEvents(QObject* window, int message) {
    if (window)
        QCoreApplication::removePostedEvents(window, message);
}
