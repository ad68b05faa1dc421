#pragma once
// The communication-log viewer: a window that shows the debugger's log file and follows it as
// it grows, looking at the file on a timer. It reads the file only from where it stopped, and
// starts again from the top when the file is shorter than what it has shown (a new log).

#include <QPlainTextEdit>
#include <QString>
#include <QTimer>

class NxMessageViewer : public QPlainTextEdit {
public:
    NxMessageViewer(const QString& logFile, int intervalMs, QWidget* parent = nullptr);

    // Reads what the log file gained since the last look.
    void Refresh();
    const QString& GetLogFile() const { return m_logFile; }

private:
    QString m_logFile;
    qint64 m_shown = 0;
    QTimer m_timer;
};
