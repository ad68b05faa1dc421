// Strategy paths with letters beyond ASCII, through the program's own main window and its real
// file dialog, offscreen. A folder named with ü works like any other: a strategy is made there,
// and Save As into "Anlage Nord-Süd" moves it, its tab and its tree showing the names as written.
// A folder named in Cyrillic cannot hold a strategy (its files store their paths in the code
// page): New, Open, Save As and a drop refuse it with a message naming the path, and nothing is
// made there.

#include "NxTestPaths.h"
#include "ShownMainWindowSession.h"
#include "app/NxProgramSetup.h"
#include "ui/controls/DialogTestSupport.h"

#include "application/NxLumenApp.h"
#include "core/NxCommandIds.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxSplashScreen.h"
#include "ui/controls/QtMessageService.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/NxCommandActions.h"
#include "ui/tree/NxStrategyFrame.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

class PathBeyondAsciiSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        m_setup = std::make_unique<NxProgramSetup>(m_app);
        ASSERT_EQ(m_app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
        // Every message box is read, then answered with its default button.
        dynamic_cast<QtMessageService&>(m_app.GetMessageService()).SetBoxHook([this](QMessageBox& box) {
            m_boxes << box.text();
            QTimer::singleShot(0, &box, [&box] { box.defaultButton()->click(); });
        });
    }

    QString Path(const QString& relative) const { return m_dir.filePath(relative); }
    CMainFrame* MainWindow() { return dynamic_cast<CMainFrame*>(m_app.GetMainFrame()); }
    // The document area's windows that hold a strategy's pane.
    QList<QMdiSubWindow*> StrategyWindows() {
        QList<QMdiSubWindow*> found;
        for (QMdiSubWindow* window : MainWindow()->GetMdiArea().subWindowList())
            if (dynamic_cast<NxStrategyFrame*>(window->widget()))
                found << window;
        return found;
    }
    QString StrategyPath() const {
        const CStrategyDoc* strategy = m_app.GetStrategyDoc();
        return strategy ? NxCodePage::ToQString(strategy->GetPathName()) : QStringLiteral("<none>");
    }
    QStringList Entries(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Answers the next file dialog as a user does: the path pasted whole into the name box, then
    // the accept button.
    void AnswerNextFileDialog(const QString& path) {
        WhenFileDialogShows([path](QFileDialog& shown) {
            QFileDialog* dialog = &shown; // the checks below take the dialog by pointer
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(path);
            // The accept button, as a click: Return in the name box can be taken by its completer.
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            for (QAbstractButton* button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    break;
                }
        });
    }

    // The command chosen as a click on its menu item does.
    void Choose(uint32_t command) {
        QAction* action = MainWindow()->GetCommands().Action(command);
        MainWindow()->GetCommands().UpdateAction(*action);
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }

    void DropOnMainWindow(const QString& path) { DropUrlsOn(MainWindow(), {QUrl::fromLocalFile(path)}); }

    // The one message shown since the last call names the refused path; its letters outside the
    // code page show as '?' there.
    void ExpectRefusalOf(const QString& path) {
        ASSERT_EQ(m_boxes.size(), 1) << m_boxes.join(QLatin1Char('\n')).toStdString();
        const QString named =
            NxCodePage::ToQString(NxCodePage::FromUtf16(QDir::toNativeSeparators(path).toStdU16String()));
        EXPECT_TRUE(m_boxes.front().contains(named)) << m_boxes.front().toStdString();
        m_boxes.clear();
    }

    void Session() {
        ASSERT_NE(MainWindow(), nullptr);
        NxSplashScreen::HideSplashScreen();
        const QString plant = Path(QStringLiteral("Завод"));
        ASSERT_TRUE(QDir().mkpath(plant));
        QFile existing(plant + QStringLiteral("/Plant.idb"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.close();
        const QStringList plantEntries = Entries(plant);

        // New and Open in the Cyrillic folder: refused, no strategy, nothing made there.
        struct Refused {
            const char* name;
            uint32_t command;
            QString chosen;
            QString refused; // with the extension the dialog adds
        } refusals[] = {
            {"new", NxCommandId::kNewStrategy, plant + QStringLiteral("/Neu"),
             plant + QStringLiteral("/Neu.idb")},
            {"open", NxCommandId::kOpenStrategy, plant + QStringLiteral("/Plant.idb"),
             plant + QStringLiteral("/Plant.idb")},
        };
        for (const Refused& row : refusals) {
            SCOPED_TRACE(row.name);
            AnswerNextFileDialog(row.chosen);
            Choose(row.command);
            ExpectRefusalOf(row.refused);
            EXPECT_EQ(StrategyPath(), QStringLiteral("<none>"));
            EXPECT_EQ(Entries(plant), plantEntries);
            // The refused strategy's window goes when the program's event loop next runs.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        // A folder named with ü holds a strategy like any other.
        const QString cooling = Path(QStringLiteral("Kühlung"));
        ASSERT_TRUE(QDir().mkpath(cooling));
        AnswerNextFileDialog(cooling + QStringLiteral("/Süd"));
        Choose(NxCommandId::kNewStrategy);
        EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(QLatin1Char('\n')).toStdString();
        m_boxes.clear();
        ASSERT_EQ(StrategyPath(), cooling + QStringLiteral("/Süd.idb"));
        EXPECT_TRUE(QFile::exists(cooling + QStringLiteral("/Süd.idb")));

        // Save As and a drop into the Cyrillic folder: refused, the strategy stays where it is.
        AnswerNextFileDialog(plant + QStringLiteral("/Süd"));
        Choose(NxCommandId::kSaveStrategyAs);
        ExpectRefusalOf(plant + QStringLiteral("/Süd.idb"));
        DropOnMainWindow(plant + QStringLiteral("/Plant.idb"));
        ExpectRefusalOf(plant + QStringLiteral("/Plant.idb"));
        EXPECT_EQ(StrategyPath(), cooling + QStringLiteral("/Süd.idb"));
        EXPECT_EQ(Entries(plant), plantEntries);

        // Save As into "Anlage Nord-Süd": the files, the tab and the tree show the names as written.
        const QString moved = Path(QStringLiteral("Anlage Nord-Süd"));
        ASSERT_TRUE(QDir().mkpath(moved));
        AnswerNextFileDialog(moved + QStringLiteral("/Süd"));
        Choose(NxCommandId::kSaveStrategyAs);
        EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(StrategyPath(), moved + QStringLiteral("/Süd.idb"));
        EXPECT_TRUE(Entries(moved).contains(QStringLiteral("Süd.idb")))
            << Entries(moved).join(u' ').toStdString();
        EXPECT_TRUE(Entries(moved).contains(QStringLiteral("Süd.inf")))
            << Entries(moved).join(u' ').toStdString();
        const QList<QMdiSubWindow*> strategyWindows = StrategyWindows();
        ASSERT_EQ(strategyWindows.size(), 1) << "one strategy window, none left by the refusals";
        EXPECT_EQ(strategyWindows.front()->windowTitle(), QStringLiteral("Süd"));
        const QList<QTreeView*> trees =
            MainWindow()->findChildren<QTreeView*>(QStringLiteral("strategyTree"));
        ASSERT_EQ(trees.size(), 1);
        QTreeView* tree = trees.front();
        EXPECT_TRUE(tree->isVisible());
        EXPECT_EQ(tree->model()->index(0, 0).data().toString(), QStringLiteral("Süd"));
        // No file under a mangled name anywhere: bytes taken as UTF-8 show as U+FFFD, UTF-8 taken
        // as the code page as "Ã".
        for (QDirIterator entry(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
             entry.hasNext();) {
            const QString name = entry.next();
            EXPECT_FALSE(name.contains(QChar::ReplacementCharacter) || name.contains(u'\u00C3'))
                << name.toStdString();
        }
        WriteSnapshot(MainWindow(), "PathBeyondAsciiSession-saved-as");
    }

    QTemporaryDir m_dir;
    NxLumenApp m_app;
    std::unique_ptr<NxProgramSetup> m_setup;
    QStringList m_boxes;
};

TEST_F(PathBeyondAsciiSessionTest, FoldersBeyondAsciiHoldAStrategyAndThoseOutsideTheCodePageAreRefused) {
    RunOnceTheMainWindowShows(m_app, [this] { Session(); });
}

} // namespace
