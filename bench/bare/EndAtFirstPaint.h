#pragma once
// Ends a start-up run at the main window's first paint: the moment both StartupBench's program
// run and its bare baseline stop the clock. Qt Widgets alone, so the baseline links nothing more.

#include <QEvent>
#include <QMainWindow>
#include <QObject>

#include <cstdio>
#include <cstdlib>

class EndAtFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(watched)) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};
