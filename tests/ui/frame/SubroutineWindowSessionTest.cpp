// A subroutine window active in the program's own main window, the strategy pane docked beside
// it: Configure > Subroutines Included... is greyed, while activating the tree's "Subroutines
// Included" folder (a double click, or Enter) still opens the dialog of included subroutines.

#include "MainWindowSessionSupport.h"
#include "NxTestPaths.h"
#include "core/NxCommandIds.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxSplashScreen.h"

#include "charts/CSubroutineDoc.h"
#include "fakes/ScriptedFileDialogService.h"
#include "platform/docview/NxView.h"
#include "strategy/NxStrategyViewSeam.h"
#include "ui/blocks/NxDlgLumenExtensions.h"
#include "ui/tree/NxStrategyFrame.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Runs the handler on the next modal dialog that opens, unless the answer is cleared first (no
// dialog opened).
std::shared_ptr<bool> WhenModalOpens(std::function<void(QWidget*)> handler) {
    // The flag is shared because every queued poll holds its own copy of the pointer. It therefore
    // outlives this call, and the caller can still clear it to end the polling.
    auto waiting = std::make_shared<bool>(true);
    struct Poll {
        static void Next(const std::shared_ptr<bool>& waiting, const std::function<void(QWidget*)>& handler) {
            // Each pass posts the next one as a zero-delay timer, so the polling also goes on
            // inside the nested event loop of a modal dialog, while the code that opened the
            // dialog has not yet returned.
            QTimer::singleShot(0, [waiting, handler] {
                // A cleared flag ends the chain, since nothing is posted after this return.
                if (!*waiting)
                    return;
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal) {
                    Next(waiting, handler);
                    return;
                }
                *waiting = false;
                // The flag is already cleared here, so the handler runs at most once for each call
                // of WhenModalOpens.
                handler(modal);
            });
        }
    };
    Poll::Next(waiting, handler);
    return waiting;
}

// Runs the session over the real program windows with scripted messages and file dialogs, in a
// temporary directory that holds the files it makes.
class SubroutineWindowSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        // The application owns the service; m_dialogs only points at it so that the session can
        // queue answers.
        m_dialogs = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        ASSERT_EQ(m_app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
        // The program's windows and dialogs, the included files' one among them.
        m_setup =
            std::make_unique<NxProgramSetup>(m_app, NxProgramSetup::windows | NxProgramSetup::mainWindow);
    }

    CMainFrame* MainWindow() { return dynamic_cast<CMainFrame*>(m_app.GetMainFrame()); }
    std::string Path(const char* name) const {
        return m_dir.filePath(QString::fromLatin1(name)).toStdString();
    }

    // Tank made, its pane docked, and the new subroutine Fill_Tank's window the active one.
    void OpenSubroutineBesideTheDockedPane() {
        NxSplashScreen::HideSplashScreen();
        ASSERT_TRUE(ShowActive(MainWindow()));
        // The path is queued before the command is chosen, because the command asks for it while
        // it runs.
        m_dialogs->QueueOpenAnswer({Path("Tank.idb")});
        ChooseSessionCommand(m_app, NxCommandId::kNewStrategy);
        ASSERT_NE(m_app.GetStrategyDoc(), nullptr);
        const auto* pane = dynamic_cast<const NxView*>(m_app.GetStrategyDoc()->GetFirstView());
        // A missing view gives a null frame too, so the one assertion below covers both cases.
        auto* frame = dynamic_cast<NxStrategyFrame*>(pane ? pane->GetParentFrame() : nullptr);
        ASSERT_NE(frame, nullptr);
        NxPaneLayout docked;
        docked.width = 220;
        frame->DockPane(*MainWindow(), docked); // as a strategy saved so opens
        m_dialogs->QueueOpenAnswer({Path("Fill_Tank.isb")});
        ChooseSessionCommand(m_app, NxCommandId::kNewSubroutine);
        // Lets posted activations run before the active document is read.
        QCoreApplication::processEvents();
        ASSERT_NE(dynamic_cast<CSubroutineDoc*>(m_app.GetActiveDocument()), nullptr)
            << "the subroutine's window is not the active one";
    }

    QTreeView* Tree() { return MainWindow()->findChild<QTreeView*>(QStringLiteral("strategyTree")); }
    QModelIndex IncludedFolder() {
        const QAbstractItemModel& model = *Tree()->model();
        // Searches all levels from the first top-level row and stops at the first hit. The prefix
        // match still finds the folder if its label has more text after the name.
        const QModelIndexList found =
            model.match(model.index(0, 0), Qt::DisplayRole, QStringLiteral("Subroutines Included"), 1,
                        Qt::MatchRecursive | Qt::MatchStartsWith);
        return found.isEmpty() ? QModelIndex() : found.front();
    }

    void Session() {
        // A fatal assertion in the helper only leaves the helper; this wrapper makes the session
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(OpenSubroutineBesideTheDockedPane());
        NxCmdUI menu(NxCommandId::kIncludeSubroutines);
        m_app.RouteUpdate(menu);
        EXPECT_FALSE(menu.m_bEnabled) << "the menu's command is greyed while a subroutine window is active";

        QTreeView* tree = Tree();
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->isVisible());
        const struct {
            const char* name;
            std::function<void(const QModelIndex&)> activate;
        } ways[] = {
            {"a double click",
             [tree](const QModelIndex& folder) {
                 // visualRect is in viewport coordinates, so the mouse events go to the viewport
                 // and not to the tree itself.
                 const QPoint at = tree->visualRect(folder).center();
                 QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
                 QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
             }},
            {"Enter",
             [tree](const QModelIndex& folder) {
                 // Enter acts on the current item, so the folder is made current before the key is
                 // sent.
                 tree->setCurrentIndex(folder);
                 tree->setFocus();
                 QTest::keyClick(tree, Qt::Key_Return);
             }},
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            // Looked up anew for each way, since a model index should not be kept across events
            // that may change the tree.
            const QModelIndex folder = IncludedFolder();
            ASSERT_TRUE(folder.isValid());
            bool opened = false;
            // Armed before the activation, which may not return until the dialog closes. Capturing
            // opened by reference is sound only because the flag is cleared before this round
            // ends.
            const auto waiting = WhenModalOpens([&opened](QWidget* modal) {
                opened = dynamic_cast<NxDlgLumenExtensions*>(modal) != nullptr;
                if (opened)
                    WriteSnapshot(modal, "SubroutineWindowSession-included-from-the-tree");
                // A wrong dialog is closed too, so that it cannot hold up the session; opened
                // stays false and the round fails.
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            });
            way.activate(folder);
            QCoreApplication::processEvents();
            *waiting = false;
            EXPECT_TRUE(opened) << "the dialog of included subroutines did not open";
        }
        m_app.OnFileSaveAll();
    }

    // Members are destroyed in reverse order: the program setup goes before the application it was
    // made with, and the directory goes last.
    QTemporaryDir m_dir;
    NxLumenApp m_app;
    std::unique_ptr<NxProgramSetup> m_setup;
    ScriptedFileDialogService* m_dialogs = nullptr;
};

TEST_F(SubroutineWindowSessionTest, TheTreesIncludedFolderOpensItsDialogBesideAnActiveSubroutineWindow) {
    EXPECT_TRUE(RunSession(m_app, [this] { Session(); }));
}

} // namespace
