#pragma once
// Window test support: what every test of a window (dialog, bar, frame) shares.
//
//   class ThingDialogTest : public DialogTest {};   // or BasicDialogTest<OwnApp> for an own
//                                                   // application class
//   TEST_F(ThingDialogTest, NameIsRefusedAtItsField) {
//       NxDlgThing dialog(nullptr);                 // widgets may also be fixture members
//       ASSERT_TRUE(ShowActive(&dialog));
//       auto* name = Control<QLineEdit>(dialog, NxDlgThing::kNameId);  // the class's constants
//       QTest::keyClicks(name, "Tank 1");           // QTest for keys and mouse clicks
//       QSignalSpy finished(&dialog, &QDialog::finished);
//       QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
//       EXPECT_EQ(m_messages->Count(), 0u);         // scripted messages, recorded help (m_help)
//       WriteSnapshot(&dialog, "NxDlgThing");       // a PNG when ZEL_UI_SNAPSHOTS is set
//   }
//
// Every item model a test touches gets CheckModel(model): Qt's model tester then checks it after
// every change, and what it finds fails the test. Pointer moves and drags are sent as QMouseEvent
// (QTest would move the real cursor for them).

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "fakes/ScriptedMessageService.h"
#include "platform/settings/Settings.h"
#include "ui/controls/NxCodePageFilter.h"
#include "ui/controls/NxFindControl.h"

#include "ui/controls/CodePageEntrySupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

// Qt's message handler, while the tests' own one is installed.
inline QtMessageHandler& QtMessageOutput() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// What the model tester finds (its warnings) fails the running test; other messages go on to
// Qt's handler.
inline void ModelTesterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && context.category && std::strcmp(context.category, "qt.modeltest") == 0) {
        ADD_FAILURE() << "model tester: " << message.toStdString();
        return;
    }
    QtMessageOutput()(type, context, message);
}

// The one application of the test program (made on first use), with the program's code-page
// filter on typed text, as its set-up installs it (again, should a test have taken it out).
inline QApplication& DialogTestApp() {
    static int argc = 1;
    static char name[] = "test_ui_controls";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        new QApplication(argc, argv);
        QtMessageOutput() = qInstallMessageHandler(ModelTesterMessages);
    }
    NxCodePageFilter::Install();
    return *qobject_cast<QApplication*>(qApp);
}

// Qt's model tester on the model for as long as the model lives.
inline void CheckModel(QAbstractItemModel* model) {
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Warning, model);
}

// The fixture: the application (made before any member widget of a derived fixture), an
// application object of class App with settings in memory and scripted messages, and every help
// request it is asked for.
template <class App = NxLumenApp> class BasicDialogTest : public ::testing::Test {
protected:
    BasicDialogTest() { DialogTestApp(); }

    void SetUp() override {
        m_app.SetSettings(std::make_unique<Settings>());
        m_messages = &m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        m_app.SetHelpHandler(
            [this](uint32_t topic, unsigned command) { m_help.emplace_back(topic, command); });
    }

    Settings& settings() { return m_app.GetSettings(); }
    // The topics of the help requests, in order.
    std::vector<uint32_t> HelpTopics() const {
        std::vector<uint32_t> topics;
        for (const auto& request : m_help)
            topics.push_back(request.first);
        return topics;
    }

    App m_app;
    ScriptedMessageService* m_messages = nullptr;
    // Every help request: topic and command.
    std::vector<std::pair<uint32_t, unsigned>> m_help;
};
using DialogTest = BasicDialogTest<>;

// The window's control with the id, as the class the test expects; a failure when there is none.
template <class T = QWidget> T* Control(const QWidget& window, int id) {
    T* control = dynamic_cast<T*>(FindControl(&window, id));
    EXPECT_NE(control, nullptr) << "no control " << id;
    return control;
}

// Writes what the window shows, with the balloon over it when one is given, as <name>.png into
// the folder named by ZEL_UI_SNAPSHOTS (nothing when it is not set).
inline void WritePicture(QWidget* window, const char* name, QWidget* balloon = nullptr) {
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

// The picture of the window (WritePicture); and every window a test pictures is swept: each
// text field in it the user could type into refuses a character outside the code page with the
// balloon and keeps its text (code_page_test::ExpectEveryFieldRefusesOutsideCodePage).
inline void WriteSnapshot(QWidget* window, const char* name, QWidget* balloon = nullptr) {
    WritePicture(window, name, balloon);
    code_page_test::ExpectEveryFieldRefusesOutsideCodePage(window);
}

// Shows the window and makes it the active one; false when it did not become active. A window
// reads as active while its parent window is, before the window system has activated it (keys
// typed then go to the parent), so the wait is for the application's focus window itself.
inline bool ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
}

// Runs the handler on the next modal dialog that opens (QDialog::exec blocks).
inline void WhenModal(std::function<void(QWidget*)> handler) {
    QTimer::singleShot(0, [handler] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            WhenModal(handler);
            return;
        }
        handler(modal);
    });
}
