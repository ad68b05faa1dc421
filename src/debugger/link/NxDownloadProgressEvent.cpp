/*
 * Delivers download progress to a Qt object as a custom event, either queued without waiting or
 * sent so that the caller gets the receiver's answer.
 */
#include "debugger/link/NxDownloadProgressEvent.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

NxDownloadProgressEvent::NxDownloadProgressEvent(int message, uint32_t wParam, int64_t lParam,
                                                 std::unique_ptr<NxLumenString> text)
    : QEvent(static_cast<QEvent::Type>(message)), m_wParam(wParam), m_lParam(lParam),
      m_text(std::move(text)) {}

void NxPostDownloadProgress(QObject* receiver, int message, uint16_t command, uint16_t argument,
                            int64_t lParam, std::unique_ptr<NxLumenString> text) {
    if (!receiver)
        return;
    // The event must be on the heap, because the event queue takes ownership and deletes it after
    // delivery.
    QCoreApplication::postEvent(
        receiver, new NxDownloadProgressEvent(message, NxDownloadProgressEvent::MakeWParam(command, argument),
                                              lParam, std::move(text)));
}

int NxSendDownloadProgress(QObject* receiver, int message, uint16_t command, uint16_t argument,
                           int64_t lParam) {
    if (!receiver)
        return 0;
    NxDownloadProgressEvent event(message, NxDownloadProgressEvent::MakeWParam(command, argument), lParam);
    // Capturing the stack event by reference works because both branches below return only after
    // delivery.
    auto deliver = [receiver, &event] { QCoreApplication::sendEvent(receiver, &event); };
    // A blocking queued call to the caller's own thread would deadlock; from another thread, the
    // receiver's thread must be running its event loop.
    if (receiver->thread() == QThread::currentThread())
        deliver();
    else
        QMetaObject::invokeMethod(receiver, deliver, Qt::BlockingQueuedConnection);
    return event.Result();
}
