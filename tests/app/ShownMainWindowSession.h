#pragma once
// Runs a session in the shipped main window's event loop once the window shows (the splash comes
// first), then closes the window.

#include "application/NxLumenApp.h"
#include "ui/frame/CMainFrame.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

// The program ends with 0 and the steps ran.
template <class Steps> void RunOnceTheMainWindowShows(NxLumenApp& app, Steps steps) {
    bool ran = false;
    std::function<void()> start = [&app, &ran, &start, &steps] {
        auto* window = dynamic_cast<CMainFrame*>(app.GetMainFrame());
        if (!window || !window->isVisible()) {
            QTimer::singleShot(0, start);
            return;
        }
        steps();
        ran = true;
        app.GetMainFrame()->CloseMainWindow();
    };
    QTimer::singleShot(0, start);
    EXPECT_EQ(app.RunMainWindow({}), 0);
    EXPECT_TRUE(ran);
}

// Calls answer with the next file dialog the program shows, once it is shown.
inline void WhenFileDialogShows(std::function<void(QFileDialog&)> answer) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        QFileDialog* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<QFileDialog*>(window); candidate && candidate->isVisible())
                dialog = candidate;
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start(0);
}

// Drops the files on the window as the desktop does: the drag enters, is accepted, then drops.
inline void DropUrlsOn(QWidget* window, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    QCoreApplication::processEvents();
}
