#pragma once
// What the dialog tests share: the application, an application object with settings in memory
// that records the help it is asked for, and pictures of what a dialog shows.

#include "application/NxLumenApp.h"
#include "core/ScriptedMessageService.h"
#include "platform/settings/Settings.h"
#include "ui/controls/NxFindControl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

inline QApplication& DialogTestApp() {
    static int argc = 1;
    static char name[] = "test_ui_controls";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
    return *qobject_cast<QApplication*>(qApp);
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        m_app.SetSettings(std::make_unique<Settings>());
        m_messages = &m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        m_app.SetHelpHandler(
            [this](uint32_t topic, unsigned command) { m_help.emplace_back(topic, command); });
    }

    Settings& settings() { return m_app.GetSettings(); }

    NxLumenApp m_app;
    ScriptedMessageService* m_messages = nullptr;
    // Every help request: topic and command.
    std::vector<std::pair<uint32_t, unsigned>> m_help;
};

// The dialog's control with the id, as the class the test expects; a failure when there is none.
template <class T = QWidget> T* DialogControl(QWidget& dialog, int id) {
    T* control = dynamic_cast<T*>(FindControl(&dialog, id));
    EXPECT_NE(control, nullptr) << "no control " << id;
    return control;
}

// Writes what the window shows, with the balloon over it when one is given, as <name>.png into
// the folder named by ZEL_UI_SNAPSHOTS (nothing when it is not set).
inline void WriteSnapshot(QWidget* window, const char* name, QWidget* balloon = nullptr) {
    const QByteArray folder = qgetenv("ZEL_UI_SNAPSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    QPixmap picture = window->grab();
    if (balloon) {
        const QPoint at = balloon->pos() - window->geometry().topLeft();
        const QRect both = QRect(QPoint(0, 0), picture.size()).united(QRect(at, balloon->size()));
        QPixmap combined(both.size());
        combined.fill(window->palette().color(QPalette::Window).darker(130));
        QPainter painter(&combined);
        painter.drawPixmap(-both.topLeft(), picture);
        painter.drawPixmap(at - both.topLeft(), balloon->grab());
        painter.end();
        picture = combined;
    }
    picture.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name) + ".png"));
}

// Presses and releases a key on the widget, as typing does.
inline void SendKey(QWidget* widget, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Types the characters one by one.
inline void SendText(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        const int code = ch.toUpper().unicode();
        SendKey(widget, static_cast<Qt::Key>(code), QString(ch));
    }
}

// A left click in the middle of the widget.
inline void SendClick(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Shows the window, makes it the active one and waits (at most 5 s) until it is.
inline bool ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QElapsedTimer timer;
    timer.start();
    while (!window->isActiveWindow() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return window->isActiveWindow();
}
