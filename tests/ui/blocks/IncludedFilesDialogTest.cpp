// The included subroutine files dialog: its rows, its buttons by selection and mode, Add, Remove
// and Change Folder on the rows, and what OK does to the strategy.

#include "strategy/IncludesTestSupport.h"

#include "core/NxCommandIds.h"
#include "ui/blocks/NxDlgLumenExtensions.h"
#include "ui/controls/DialogTestSupport.h"

#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using namespace includes_test;

// Drives the subroutine files dialog as a user would, over a strategy and files that the fixture
// sets up. A test includes files with Include, queues the answers of the file chooser, and hands
// its steps to Run, which carries them out while the dialog is open and then presses OK. What OK
// did is read back from the strategy: the included list, the loaded subroutines, the modified
// flag, and whether the run file is still on disk. Answers must be queued before Run, because the
// chooser is called from inside the steps.
class IncludedFilesDialogTest : public ::testing::Test, public IncludesFixture {
protected:
    void SetUp() override {
        DialogTestApp();
        app.SetSettings(std::make_unique<Settings>());
        NxIncludedFilesDialog::Install(&m_dialog);
        // The title carries a trailing " *" that the window title must not show: the first test
        // expects "Subroutine Files: Plant".
        app.strategy.SetTitle("Plant *");
        // ChangeFolderKeepsTheNameAndAMoveAloneKeepsTheRunFile writes a file into this folder, so
        // it has to exist beforehand.
        QDir(m_dir.path()).mkdir("moved");
        // The run file exists before every test, so its absence after OK means that the dialog
        // deleted it.
        WriteBytes(RunFile(), "\\ run file\r\n");
    }
    // The installed pointer refers to a member of this fixture, so it is withdrawn before the
    // fixture is destroyed.
    void TearDown() override { NxIncludedFilesDialog::Install(nullptr); }
    std::string RunFile() const { return Path("Plant.crn"); }
    // A subroutine file included in the strategy, its subroutine called refs times.
    NxFileName Include(const std::string& name, int refs = 0) {
        // A subroutine file takes part in two places, and both are filled here: loading makes the
        // subroutine known to the strategy, and the entry added to the file list is what the
        // dialog shows as a row. The subroutine is then found by the name of the file without its
        // extension.
        const NxFileName path = WriteSubroutine(Path(name + ".isb"), {0x8});
        EXPECT_EQ(NxIncludedInstructions::LoadInstructionFile(0, -1, path), 1);
        auto entry = std::make_unique<NxLumenObject>();
        entry->SetName(path);
        app.strategy.GetIncludedSubroutineFiles().Add(std::move(entry));
        NxSubroutineInfo* subroutine = app.strategy.GetIncludedSubroutines().FindByName(name);
        EXPECT_NE(subroutine, nullptr);
        // The references are added by hand, with no calling block behind them. They give the row
        // its count, so Include("Pump", 2) shows as "Pump 2".
        for (int r = 0; r < refs && subroutine; ++r)
            subroutine->AddReference(-1);
        return path;
    }
    std::vector<std::string> Included() const {
        std::vector<std::string> names;
        CStrategyDoc::FileList& files = app.strategy.GetIncludedSubroutineFiles();
        for (size_t i = 0; i < files.GetCount(); ++i)
            names.push_back(NxFileName(files.GetAt(i)->GetName()).GetFileName(false));
        return names;
    }
    // Runs the dialog through the command with the steps, then OK unless the steps closed it.
    void Run(std::function<void(NxDlgLumenExtensions&)> steps) {
        // The steps are registered first because Run below does not return until the dialog is
        // closed. For the same reason a step may capture locals of the test by reference.
        WhenModal([steps](QWidget* modal) {
            auto& dialog = *dynamic_cast<NxDlgLumenExtensions*>(modal);
            steps(dialog);
            // A step that called reject has already hidden the dialog, and OK must not be pressed
            // on it then.
            if (dialog.isVisible())
                QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
        });
        NxIncludedFilesDialog::Get().Run();
    }
    static QTreeWidget* List(QWidget& dialog) {
        return Control<QTreeWidget>(dialog, NxDlgLumenExtensions::kListId);
    }
    static QStringList Rows(QWidget& dialog) {
        QStringList rows;
        for (int row = 0; row < List(dialog)->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = List(dialog)->topLevelItem(row);
            // The path is cut to its base name so that the expected rows do not depend on the test
            // folder. A row added in the dialog has no count yet and reads "Drain " with a
            // trailing blank, while a file already included reads "Fill 0".
            rows << QFileInfo(item->text(0)).completeBaseName() + " " + item->text(1);
        }
        return rows;
    }
    static void Select(QWidget& dialog, int row) {
        List(dialog)->setCurrentItem(List(dialog)->topLevelItem(row));
    }
    static void Click(QWidget& dialog, int id) {
        QTest::mouseClick(Control<QPushButton>(dialog, id), Qt::LeftButton);
    }
    static bool Enabled(QWidget& dialog, int id) { return Control(dialog, id)->isEnabled(); }

    QtIncludedFilesDialog m_dialog;
};

// The files go in as Fill, Pump, Tank and the rows read Tank, Pump, Fill. Row 0 is therefore Tank,
// whose count of 0 allows Remove. The dialog is left by reject, so the list and the run file must
// be as before.
TEST_F(IncludedFilesDialogTest, RowsShowTheListFromItsEndAndRemoveNeedsACountOfZero) {
    Include("Fill");
    Include("Pump", 2);
    Include("Tank");
    Run([](NxDlgLumenExtensions& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Subroutine Files: Plant");
        EXPECT_EQ(Rows(dialog), (QStringList{"Tank 0", "Pump 2", "Fill 0"}));
        EXPECT_FALSE(Enabled(dialog, NxDlgLumenExtensions::kRemoveId));
        EXPECT_FALSE(Enabled(dialog, NxDlgLumenExtensions::kChangeFolderId));
        Select(dialog, 0);
        EXPECT_TRUE(Enabled(dialog, NxDlgLumenExtensions::kRemoveId));
        EXPECT_TRUE(Enabled(dialog, NxDlgLumenExtensions::kChangeFolderId));
        WriteSnapshot(&dialog, "NxDlgLumenExtensions");
        dialog.reject();
    });
    EXPECT_EQ(Included(), (std::vector<std::string>{"Fill", "Pump", "Tank"}));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(RunFile())));
}

TEST_F(IncludedFilesDialogTest, AddChecksTheNameAndOkIncludesTheFile) {
    Include("Fill");
    const NxFileName drain = WriteSubroutine(Path("Drain.isb"), {0x8});
    // One press of Add gets two files: the first has a name starting with a digit and is refused
    // with a message, the second still becomes a row.
    app.dialogs.QueueOpenAnswer({Path("9 Bad.isb"), drain});
    // Setting up the strategy may have marked it modified. The flag is cleared so that IsModified
    // below speaks for the dialog alone.
    app.strategy.SetModifiedFlag(0);
    Run([this](NxDlgLumenExtensions& dialog) {
        Click(dialog, NxDlgLumenExtensions::kAddId);
        EXPECT_EQ(app.messages.Last().text,
                  "The subroutine name is invalid.\n\nIt must start with a letter, followed "
                  "by any combination of letters, numbers, and underscores.\n");
        EXPECT_EQ(Rows(dialog), (QStringList{"Drain ", "Fill 0"}));
        EXPECT_EQ(app.dialogs.Requests().back().title, "Select Subroutine File");
    });
    // The new row stood on top, yet the file comes last in the strategy: the list is written back
    // from the bottom row up, the reverse of how it is shown.
    EXPECT_EQ(Included(), (std::vector<std::string>{"Fill", "Drain"}));
    EXPECT_NE(app.strategy.GetIncludedSubroutines().FindByName("Drain"), nullptr);
    EXPECT_TRUE(app.strategy.IsModified());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(RunFile())))
        << "the next compile rebuilds the run file";
}

// Row 0 is Tank with no calls and row 1 is Fill with one. Both rows are gone when OK is pressed,
// and a file that does not exist has been added. OK reports Fill and the missing file, keeps Fill,
// and still drops Tank, which is why the run file goes too.
TEST_F(IncludedFilesDialogTest, RemovalOfACalledFileIsRefusedAndTheOtherChangesStillApply) {
    Include("Fill", 1);
    Include("Tank");
    app.dialogs.QueueOpenAnswer({Path("Missing.isb")});
    Run([](NxDlgLumenExtensions& dialog) {
        // Remove is off for "1": the row goes through the list itself.
        delete List(dialog)->takeTopLevelItem(1);
        Select(dialog, 0);
        Click(dialog, NxDlgLumenExtensions::kRemoveId);
        EXPECT_TRUE(Rows(dialog).isEmpty());
        Click(dialog, NxDlgLumenExtensions::kAddId);
    });
    const std::vector<std::string> texts = app.messages.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // rfind with position 0 tests for a prefix, so whatever follows the fixed text is left open.
    EXPECT_EQ(texts[0].rfind("This subroutine file cannot be removed.\nInstructions defined in the file are "
                             "currently in use.  \n\n",
                             0),
              0u);
    EXPECT_NE(texts[1].find("Missing.isb"), std::string::npos) << texts[1];
    EXPECT_EQ(Included(), std::vector<std::string>{"Fill"});
    EXPECT_EQ(app.strategy.GetIncludedSubroutines().FindByName("Tank"), nullptr);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(RunFile())));
}

TEST_F(IncludedFilesDialogTest, ChangeFolderKeepsTheNameAndAMoveAloneKeepsTheRunFile) {
    const NxFileName pump = Include("Pump", 3);
    const std::string moved = Path("moved/Pump.isb");
    // The file at the new place is empty. The subroutine with its 3 references expected below is
    // the one loaded by Include, whose path alone changes.
    WriteBytes(moved, "");
    // Both answers are used up by a single press of Change Folder: the other name is refused with
    // a message, and the dialog asks again.
    app.dialogs.QueueOpenAnswer({Path("moved/Other.isb")});
    app.dialogs.QueueOpenAnswer({moved});
    app.strategy.SetModifiedFlag(0);
    Run([&](NxDlgLumenExtensions& dialog) {
        Select(dialog, 0);
        Click(dialog, NxDlgLumenExtensions::kChangeFolderId);
        EXPECT_EQ(app.messages.Last().text,
                  "You are only allowed to change the location of Pump, not the name.");
        EXPECT_EQ(app.dialogs.Requests().back().title, "Choose a new location for Pump");
        EXPECT_EQ(app.dialogs.Requests().back().fileName, "Pump");
        EXPECT_EQ(List(dialog)->topLevelItem(0)->text(0).toStdString(), moved);
    });
    EXPECT_EQ(app.strategy.GetIncludedSubroutineFiles().GetAt(0)->GetName(), moved);
    EXPECT_EQ(app.strategy.GetIncludedSubroutines().FindByName("Pump")->GetFileName(), moved);
    EXPECT_EQ(app.strategy.GetIncludedSubroutines().FindByName("Pump")->GetReferenceCount(), 3);
    EXPECT_TRUE(app.strategy.IsModified());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(RunFile())));
}

// OK compares paths and not the history of the rows. The row added back has lost its count, but
// the path equals the included one, so neither the modified flag nor the run file is touched.
TEST_F(IncludedFilesDialogTest, APathRemovedAndAddedBackChangesNothing) {
    const NxFileName fill = Include("Fill");
    app.dialogs.QueueOpenAnswer({fill});
    app.strategy.SetModifiedFlag(0);
    Run([](NxDlgLumenExtensions& dialog) {
        Select(dialog, 0);
        Click(dialog, NxDlgLumenExtensions::kRemoveId);
        Click(dialog, NxDlgLumenExtensions::kAddId);
        EXPECT_EQ(Rows(dialog), QStringList{"Fill "});
    });
    EXPECT_EQ(Included(), std::vector<std::string>{"Fill"});
    EXPECT_FALSE(app.strategy.IsModified());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(RunFile())));
}

TEST_F(IncludedFilesDialogTest, DebugModeOnlyShowsAndOnlineKeepsTheButtons) {
    Include("Fill");
    app.SetMode(NxAppCore::modeDebug);
    Run([](NxDlgLumenExtensions& dialog) {
        for (int id : {NxDlgLumenExtensions::kAddId, NxDlgLumenExtensions::kRemoveId,
                       NxDlgLumenExtensions::kChangeFolderId})
            EXPECT_FALSE(Enabled(dialog, id));
        // Fill has a count of 0, so outside debug mode this selection would turn Remove on, as it
        // does for Tank in the first test.
        Select(dialog, 0);
        EXPECT_FALSE(Enabled(dialog, NxDlgLumenExtensions::kRemoveId));
        // Taking the row out directly gives OK something it could apply. The file must stay
        // included all the same.
        delete List(dialog)->takeTopLevelItem(0);
    });
    EXPECT_EQ(Included(), std::vector<std::string>{"Fill"}) << "OK is Cancel";

    // Online the buttons keep the states they opened with, whatever the selection.
    app.SetMode(NxAppCore::modeOnline);
    Run([](NxDlgLumenExtensions& dialog) {
        // The opening states are read instead of being fixed here, since the test is about their
        // not changing.
        const bool remove = Enabled(dialog, NxDlgLumenExtensions::kRemoveId);
        const bool changeFolder = Enabled(dialog, NxDlgLumenExtensions::kChangeFolderId);
        Select(dialog, 0);
        List(dialog)->clearSelection();
        EXPECT_EQ(Enabled(dialog, NxDlgLumenExtensions::kRemoveId), remove);
        EXPECT_EQ(Enabled(dialog, NxDlgLumenExtensions::kChangeFolderId), changeFolder);
        EXPECT_TRUE(Enabled(dialog, NxDlgLumenExtensions::kAddId));
        dialog.reject();
    });
}

TEST_F(IncludedFilesDialogTest, TheCommandOpensTheDialog) {
    Include("Fill");
    app.SetMode(NxAppCore::modeConfigure);
    // RouteCommand returning true says that the command was handled; this flag adds that the right
    // dialog appeared.
    bool opened = false;
    WhenModal([&opened](QWidget* modal) {
        opened = dynamic_cast<NxDlgLumenExtensions*>(modal) != nullptr;
        QTest::mouseClick(Control<QPushButton>(*modal, IDCANCEL), Qt::LeftButton);
    });
    EXPECT_TRUE(app.RouteCommand(NxCommandId::kIncludeSubroutines));
    EXPECT_TRUE(opened);
}

} // namespace
