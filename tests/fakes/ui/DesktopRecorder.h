#pragma once

#include <QObject>
#include <QUrl>

#include <vector>

// Receives the files the program hands to the desktop (a help page, a viewer) instead of a browser,
// for as long as it lives.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    DesktopRecorder();
    ~DesktopRecorder() override;
    std::vector<QUrl> opened;
public slots:
    void Open(const QUrl& url);
};
