#pragma once
// What a person at the screen does with the windows that come up on their own during a session:
// every modal dialog, message box and context menu is seen when it shows, among the top-level
// widgets, and answered by the next answer the session expects; anything else that shows is a
// failure that names it (a message box with its text) and is closed, so that no modal loop is
// left waiting. Pictures go to ZEL_UI_SNAPSHOTS, numbered in the order the session takes them.

#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/QtMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <functional>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

class UserSessionWindows : public QObject {
public:
    // Sees the windows of the program that uses the message service; the service's offscreen
    // habit of answering a box with its default button is switched off: the test answers.
    explicit UserSessionWindows(QtMessageService& messages) {
        messages.SetBoxHook([](QMessageBox&) {});
        qApp->installEventFilter(this);
    }
    ~UserSessionWindows() override {
        qApp->removeEventFilter(this);
        for (const Expected& answer : m_answers)
            ADD_FAILURE() << answer.what << " never showed";
    }

    // The next window to show is of class Window; the answer fills it in and closes it.
    template <class Window> void Expect(const std::string& what, std::function<void(Window&)> answer) {
        m_answers.push_back({what, [](QWidget* window) { return dynamic_cast<Window*>(window) != nullptr; },
                             [answer](QWidget* window) { answer(*dynamic_cast<Window*>(window)); }});
    }
    // The next window to show is of class Window and ends by itself (a progress window): it is
    // left to its work.
    template <class Window> void ExpectToEndByItself(const std::string& what) {
        m_answers.push_back({what, [](QWidget* window) { return dynamic_cast<Window*>(window) != nullptr; },
                             [](QWidget*) {}, /*endsByItself=*/true});
    }
    // The next window to show is a message box whose text holds the part; the button answers.
    void ExpectMessage(const std::string& part, QMessageBox::StandardButton button) {
        m_answers.push_back({"message \"" + part + "\"",
                             [part](QWidget* window) {
                                 auto* box = qobject_cast<QMessageBox*>(window);
                                 return box && box->text().toStdString().find(part) != std::string::npos;
                             },
                             [button](QWidget* window) {
                                 auto* box = qobject_cast<QMessageBox*>(window);
                                 QTest::mouseClick(box->button(button), Qt::LeftButton);
                             }});
    }
    // A context menu about to open: its entry with the text is clicked. The menu comes before
    // the windows its entry opens, which may be expected already.
    void ExpectMenuEntry(const QString& text) {
        m_answers.push_front({"menu entry " + text.toStdString(),
                             [](QWidget* window) { return qobject_cast<QMenu*>(window) != nullptr; },
                             [text](QWidget* window) {
                                 auto* menu = qobject_cast<QMenu*>(window);
                                 for (QAction* action : menu->actions())
                                     if (action->text().remove(QLatin1Char('&')) == text) {
                                         QTest::mouseClick(menu, Qt::LeftButton, {},
                                                           menu->actionGeometry(action).center());
                                         return;
                                     }
                                 ADD_FAILURE() << "the menu has no entry " << text.toStdString();
                                 menu->close();
                             }});
    }
    // Every answer expected so far was used (a step calls it at its end).
    void ExpectAllAnswered(const char* step) {
        for (const Expected& answer : m_answers)
            ADD_FAILURE() << step << ": " << answer.what << " never showed";
        m_answers.clear();
    }
    bool Waiting() const { return !m_answers.empty(); }

    // A picture of the window as <number>-<name>.png.
    void Picture(QWidget* window, const char* name) {
        QCoreApplication::processEvents();
        ++m_pictures;
        const std::string numbered = (m_pictures < 10 ? "0" : "") + std::to_string(m_pictures) + "-" + name;
        WriteSnapshot(window, numbered.c_str());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && IsAnswerable(window))
                // Answered from the window's own event loop, once its exec is under way.
                QMetaObject::invokeMethod(
                    this, [this, guard = QPointer<QWidget>(window)] {
                        if (guard && guard->isVisible())
                            AnswerWindow(guard);
                    },
                    Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Expected {
        std::string what;
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> answer;
        bool endsByItself = false;
    };

    // The windows that wait for the user: message boxes, modal dialogs and popup menus.
    static bool IsAnswerable(QWidget* window) {
        if (qobject_cast<QMessageBox*>(window) || qobject_cast<QMenu*>(window))
            return true;
        return qobject_cast<QDialog*>(window) && window->isModal();
    }

    void AnswerWindow(QWidget* window) {
        if (!m_answers.empty() && m_answers.front().matches(window)) {
            Expected expected = std::move(m_answers.front());
            m_answers.pop_front();
            expected.answer(window);
            if (expected.endsByItself)
                return;
            // An answer closes its window; one that failed half-way would leave the modal loop
            // running for ever.
            QMetaObject::invokeMethod(
                this, [this, what = expected.what, guard = QPointer<QWidget>(window)] {
                    if (guard && guard->isVisible()) {
                        ADD_FAILURE() << what << " was left open";
                        Close(guard);
                    }
                },
                Qt::QueuedConnection);
            return;
        }
        std::string what = std::string(typeid(*window).name()) + " \"" + window->windowTitle().toStdString() + "\"";
        if (auto* box = qobject_cast<QMessageBox*>(window))
            what = "message box \"" + box->text().toStdString() + "\"";
        ADD_FAILURE() << "unexpected " << what
                      << (m_answers.empty() ? std::string() : "; expected " + m_answers.front().what);
        Close(window);
    }

    static void Close(QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            QAbstractButton* button = box->escapeButton();
            if (!button)
                button = static_cast<QAbstractButton*>(box->defaultButton());
            if (button)
                button->click();
            else
                box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
            dialog->reject();
        } else {
            window->close();
        }
    }

    std::deque<Expected> m_answers;
    int m_pictures = 0;
};
