// The program's own main window with the program's own set-up, offscreen, driven as a user
// drives it: Ctrl+N and Ctrl+O show the real file dialog, which the test fills in and accepts
// (or cancels) with the keyboard and the mouse.

#include "NxTestPaths.h"
#include "ShownMainWindowSession.h"
#include "app/NxProgramSetup.h"
#include "ui/controls/DialogTestSupport.h"

#include "application/NxLumenApp.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxSplashScreen.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/NxCommandActions.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kCloseStrategy = 32781;
constexpr uint32_t kNewSubroutine = 32786;
constexpr uint32_t kOpenSubroutine = 32787;

// What a file dialog showed.
struct SeenDialog {
    QString title;
    QStringList nameFilters;
    QString defaultSuffix;
    bool operator==(const SeenDialog&) const = default;
};

class FileDialogSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        m_setup = std::make_unique<NxProgramSetup>(m_app);
        ASSERT_EQ(m_app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
    }

    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    CMainFrame* MainWindow() { return dynamic_cast<CMainFrame*>(m_app.GetMainFrame()); }
    std::string OpenStrategyTitle() const {
        const CStrategyDoc* strategy = m_app.GetStrategyDoc();
        return strategy ? strategy->GetTitle() : "<none>";
    }

    // Answers the next file dialog as a user does: puts the path into the name box and presses
    // Enter, or clicks Cancel when the path is empty.
    void AnswerNextFileDialog(const QString& path) {
        WhenFileDialogShows([this, path](QFileDialog& shown) {
            QFileDialog* dialog = &shown; // the checks below take the dialog by pointer
            m_seen.push_back({dialog->windowTitle(), dialog->nameFilters(), dialog->defaultSuffix()});
            m_folders.push_back(dialog->directory().absolutePath());
            if (m_seen.size() == 1)
                WriteSnapshot(dialog, "QtFileDialogService-new-strategy");
            if (path.isEmpty()) {
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                ASSERT_NE(buttons, nullptr);
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // The path is pasted whole: typed key by key, the dialog would follow each folder.
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
    }

    // Ctrl and a key in the main window, as the user presses them.
    void Press(Qt::Key key) {
        MainWindow()->activateWindow();
        for (int pass = 0; pass < 100 && QApplication::activeWindow() != MainWindow(); ++pass)
            QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), MainWindow());
        QTest::keyClick(MainWindow(), key, Qt::ControlModifier);
    }

    // The command chosen as a click on its menu item does.
    void Choose(uint32_t command) {
        QAction* action = MainWindow()->GetCommands().Action(command);
        MainWindow()->GetCommands().UpdateAction(*action);
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }

    void Session() {
        ASSERT_NE(MainWindow(), nullptr);
        NxSplashScreen::HideSplashScreen();

        // Ctrl+N: the new strategy's dialog; the strategy is made where the user typed.
        AnswerNextFileDialog(Path("First"));
        Press(Qt::Key_N);
        EXPECT_EQ(OpenStrategyTitle(), "First");
        EXPECT_TRUE(QFile::exists(Path("First.idb"))) << "the default extension was added";
        const SeenDialog newStrategy{"Create New Strategy", {"Zel Control Strategy Files (*.idb)"}, "idb"};
        ASSERT_EQ(m_seen.size(), 1u);
        EXPECT_EQ(m_seen.back(), newStrategy);
        MainWindow()->UpdateToolBarButtons();
        WriteSnapshot(MainWindow(), "FileDialogSession-new-strategy");

        // Cancel changes nothing: the strategy stays open, no strategy is made.
        AnswerNextFileDialog({});
        Press(Qt::Key_O);
        EXPECT_EQ(OpenStrategyTitle(), "First");
        Choose(kCloseStrategy);
        ASSERT_EQ(OpenStrategyTitle(), "<none>");
        const QStringList files = QDir(m_dir.path()).entryList(QDir::Files);
        AnswerNextFileDialog({});
        Press(Qt::Key_N);
        EXPECT_EQ(OpenStrategyTitle(), "<none>");
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), files);

        // Ctrl+O opens what the user chose.
        AnswerNextFileDialog(Path("First.idb"));
        Press(Qt::Key_O);
        EXPECT_EQ(OpenStrategyTitle(), "First");
        EXPECT_EQ(m_seen.size(), 4u);
        EXPECT_EQ(m_seen.back().title, "Open Strategy");
    }

    // A new strategy in the folder Plant, then the subroutine file dialogs: the first starts in
    // the strategy's folder, the next where the user chose a subroutine file.
    void SubroutineSession() {
        ASSERT_NE(MainWindow(), nullptr);
        NxSplashScreen::HideSplashScreen();
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Plant")));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Library")));
        AnswerNextFileDialog(Path("Plant/Tank.idb"));
        Press(Qt::Key_N);
        ASSERT_EQ(OpenStrategyTitle(), "Tank");

        AnswerNextFileDialog(Path("Library/Fill_Tank.isb"));
        Choose(kNewSubroutine);
        ASSERT_EQ(m_folders.size(), 2u);
        EXPECT_EQ(m_seen.back().title, "Create New Subroutine");
        EXPECT_EQ(m_folders.back(), Path("Plant")) << "none chosen yet: the strategy's folder";

        AnswerNextFileDialog({});
        Choose(kOpenSubroutine);
        ASSERT_EQ(m_folders.size(), 3u);
        EXPECT_EQ(m_seen.back().title, "Open Subroutine");
        EXPECT_EQ(m_folders.back(), Path("Library")) << "where the last subroutine file was chosen";
        m_app.OnFileSaveAll();
    }

    // Runs the session once the main window shows (the splash comes first); true when it ran.
    bool RunMainWindowSession(const std::function<void()>& session) {
        bool ran = false;
        std::function<void()> start = [this, &ran, &start, &session] {
            if (!MainWindow() || !MainWindow()->isVisible()) {
                QTimer::singleShot(0, start);
                return;
            }
            session();
            ran = true;
            m_app.GetMainFrame()->CloseMainWindow();
        };
        QTimer::singleShot(0, start);
        return m_app.RunMainWindow({}) == 0 && ran;
    }

    QTemporaryDir m_dir;
    NxLumenApp m_app;
    std::unique_ptr<NxProgramSetup> m_setup;
    std::vector<SeenDialog> m_seen;
    std::vector<QString> m_folders; // the folder each file dialog showed first
};

TEST_F(FileDialogSessionTest, CtrlNAndCtrlOShowTheFileDialogAndCancelChangesNothing) {
    RunOnceTheMainWindowShows(m_app, [this] { Session(); });
}

// The subroutine file dialogs start in the folder where the user last chose a subroutine file,
// or in the open strategy's folder before the first.
TEST_F(FileDialogSessionTest, SubroutineFileDialogsStartWhereTheUserLastChoseOne) {
    EXPECT_TRUE(RunMainWindowSession([this] { SubroutineSession(); }));
}

} // namespace
