#pragma once
// Records the download notifications (WM_DOWNLOAD_PROGRESS) it receives, in order, and answers
// the cancel query: 99 from the query numbered cancelAtQuery on (1 the first), 0 before.

#include "debugger/link/NxDownloadProgressEvent.h"

#include <QObject>
#include <QThread>

#include <mutex>
#include <string>
#include <vector>

class RecordingProgressReceiver : public QObject {
public:
    struct Notification {
        int command;
        int argument;
        int64_t lParam;
        std::string text;
        bool operator==(const Notification&) const = default;
    };

    int cancelAtQuery = 0;

    bool event(QEvent* event) override {
        if (event->type() != static_cast<QEvent::Type>(WM_DOWNLOAD_PROGRESS))
            return QObject::event(event);
        auto* progress = static_cast<NxDownloadProgressEvent*>(event);
        std::lock_guard lock(m_mutex);
        m_notifications.push_back({progress->Command(), progress->Argument(), progress->LParam(),
                                   progress->Text() ? std::string(*progress->Text()) : std::string()});
        m_onOwnThread = m_onOwnThread && QThread::currentThread() == thread();
        if (progress->Command() == 8 && ++m_queries >= cancelAtQuery && cancelAtQuery > 0)
            progress->SetResult(99);
        return true;
    }

    std::vector<Notification> Notifications() const {
        std::lock_guard lock(m_mutex);
        return m_notifications;
    }
    // Whether every notification arrived on the receiver's own thread.
    bool OnOwnThread() const {
        std::lock_guard lock(m_mutex);
        return m_onOwnThread;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Notification> m_notifications;
    int m_queries = 0;
    bool m_onOwnThread = true;
};
