// The Find window driven through its controls over the find strategy: sizes before and after the
// first Find, the type list following a chosen name, the subroutine window, the summary row,
// going to a hit, Stop, Close while searching, and the report.

#include "tools/FindTestSupport.h"
#include "ui/controls/DialogTestSupport.h"

#include "fakes/NxFakeChartUiHooks.h"
#include "fakes/NxRecordingReport.h"
#include "platform/system/NxRegistryValues.h"
#include "platform/text/NxFormat.h"
#include "ui/blocks/NxBlockEditorAnnouncer.h"
#include "ui/controls/NxListViewControl.h"
#include "ui/reports/NxDlgFind.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace find_test {
namespace {

// Stands in for an open block editor. It logs each SetLine and Close as text, in call order, so a
// test can compare the whole sequence at once. Close only logs and never announces a closing, so
// whatever the dialog forgets after closing this editor, it forgets by itself.
class RecordingEditor : public NxBlockEditor {
public:
    void SetLine(int line) override { calls.push_back("line " + std::to_string(line)); }
    void Close() override { calls.push_back("close"); }
    bool IsScript() const override { return false; }
    std::vector<std::string> calls;
};

// Gives each test its own strategy, fake chart hooks and report factory. Tests drive the dialog
// through control ids with Click and Choose, then read the outcome from Rows, from the calls
// logged in hooks, or from lastReport.
class FindDialogTest : public ::testing::Test {
protected:
    // The strategy member is already built when this body runs. The settings, hooks and report
    // factory are all in place before a test creates its first dialog.
    FindDialogTest() {
        DialogTestApp();
        strategy.app.SetSettings(std::make_unique<Settings>());
        // The app takes the fake over through the unique_ptr and hands back a reference. The
        // fixture keeps only its address, which is valid as long as the app holds on to that
        // object.
        hooks = &strategy.app.GetUiHooks().SetCharts(std::make_unique<NxFakeChartUiHooks>());
        strategy.app.SetReportDocumentFactory([this]() -> std::unique_ptr<NxRichTextDocument> {
            auto report = std::make_unique<NxRecordingReport>();
            // The raw pointer has to be taken before the return gives the report away. The fixture
            // does not own the report, so lastReport may be used only while the receiver keeps it
            // alive.
            lastReport = report.get();
            return report;
        });
    }

    // A failed ASSERT ends this helper and not the calling test, which goes on with its next
    // statement. Later failures in the same test may therefore be consequences of the first one.
    static void Click(const QWidget& dialog, int id) {
        auto* button = Control<QAbstractButton>(dialog, id);
        ASSERT_TRUE(button);
        // click() on a disabled button does nothing and reports nothing, so without this check a
        // step could be skipped silently.
        ASSERT_TRUE(button->isEnabled()) << id;
        button->click();
    }
    // findText gives -1 for a text that is not in the list, and the assertion prints that text.
    // The match is exact and case sensitive, so the wording has to be that of the combo entry.
    static void Choose(const QWidget& dialog, int comboId, const char* text) {
        auto* combo = Control<QComboBox>(dialog, comboId);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text;
        combo->setCurrentIndex(index);
    }
    // Turns each list row into one string: the item parameter, then the four column texts, joined
    // by " | ". A hit's parameter is its number counted from 0, and the summary row has -1, so "-1
    // | ..." marks the row that leads nowhere.
    static std::vector<std::string> Rows(const NxDlgFind& dialog) {
        std::vector<std::string> rows;
        NxListViewControl& list = dialog.ResultList();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            std::string text = std::to_string(list.GetItemParam(row, 0));
            for (int column = 0; column < 4; ++column)
                text += " | " + list.GetModel()->index(row, column).data().toString().toStdString();
            rows.push_back(text);
        }
        return rows;
    }
    static void SelectRow(NxDlgFind& dialog, int row) { dialog.ResultList().SelectRow(row); }

    FindStrategy strategy;
    // Owned by the app, not by the fixture; the constructor sets it before any test body runs.
    NxFakeChartUiHooks* hooks = nullptr;
    NxRecordingReport* lastReport = nullptr;
};

TEST_F(FindDialogTest, FirstFindGrowsTheWindowAndListsHitsWithTheSummaryLast) {
    NxDlgFind dialog(nullptr, 1, kMain);
    ASSERT_TRUE(ShowActive(&dialog));
    // Equal minimum and maximum sizes are what fix the size of the window. The first Find has to
    // lift the maximum again, which is checked further down.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "not resizable before the first Find";
    EXPECT_FALSE(dialog.ResultList().isVisible());
    EXPECT_FALSE(Control<QPushButton>(dialog, NxDlgFind::kStopId)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, NxDlgFind::kPrintId)->isEnabled());
    // The chart choice is disabled here because the window of a chart opens with Global checked.
    EXPECT_FALSE(Control<QComboBox>(dialog, NxDlgFind::kChartComboId)->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(dialog, NxDlgFind::kGlobalId)->isChecked());

    Choose(dialog, NxDlgFind::kNameComboId, "nCount");
    // Choosing a name leaves the type list at its first entry; only the Find click below moves it
    // to the type of nCount.
    EXPECT_EQ(Control<QComboBox>(dialog, NxDlgFind::kTypeComboId)->currentIndex(), 0);
    Click(dialog, NxDlgFind::kFindId);
    EXPECT_TRUE(dialog.IsExpanded());
    EXPECT_GE(dialog.width(), NxDlgFind::kFullWidth);
    EXPECT_GE(dialog.height(), NxDlgFind::kFullHeight);
    EXPECT_GT(dialog.maximumWidth(), dialog.width()) << "resizable now";
    EXPECT_GE(dialog.minimumHeight(), dialog.CollapsedSize().height());
    EXPECT_GE(dialog.minimumWidth(), dialog.CollapsedSize().width());
    EXPECT_EQ(Control<QComboBox>(dialog, NxDlgFind::kTypeComboId)->currentText().toStdString(),
              "Integer 32 Variable")
        << "All Valid Types moves to the item's type";
    // Each use of the name is a hit of its own: block 14 has it twice in Line #1 and once in Line
    // #3, so it fills three rows. With the two hits in block 10 that makes the 5 of the summary.
    // Rows with equal text still differ in the leading hit number.
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{
                                "0 | Main | Fill Tank | 10 | Move command",
                                "1 | Main | Fill Tank | 10 | Move command",
                                "2 | Main | Count | 14 | Line #1",
                                "3 | Main | Count | 14 | Line #1",
                                "4 | Main | Count | 14 | Line #3",
                                "-1 | 5 occurrence(s) found. |   |   |  ",
                            }));
    EXPECT_TRUE(Control<QPushButton>(dialog, NxDlgFind::kPrintId)->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(dialog, NxDlgFind::kFindId)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, NxDlgFind::kStopId)->isEnabled());
    WriteSnapshot(&dialog, "NxDlgFind");

    // Five hits take rows 0 to 4, so row 5 is the summary. Its parameter of -1 must not be used as
    // a hit index when the row is activated.
    SelectRow(dialog, 5);
    dialog.OnResultDblClk();
    EXPECT_TRUE(hooks->calls.empty()) << "the summary row carries no hit";
}

// A place kept on a larger screen: the window opens, and grows at the first Find, with its
// frame in the screen's free area.
TEST_F(FindDialogTest, APlaceBeyondTheScreenKeepsTheWindowOnItAlsoWhenItGrows) {
    // The free area of the primary screen leaves out taskbars and the like, and it may start at a
    // point other than 0,0. For that reason the place below is worked out from its right and
    // bottom edges.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The place has to be stored before the dialog is created. With a free area of 1920 by 1080 at
    // 0,0, right() is 1919 and bottom() is 1079, so the text is "1769,1019,2519,1479": the first
    // corner is on the screen and the second far beyond it.
    ASSERT_TRUE(WriteRegistryString(strategy.app.GetSettings(), NxLumenDialog::kDialogsKey,
                                    "Window Position for Find Dialog",
                                    NxFormat("%d,%d,%d,%d", area.right() - 150, area.bottom() - 60,
                                             area.right() + 600, area.bottom() + 400)));
    NxDlgFind dialog(nullptr, 1, kMain);
    ASSERT_TRUE(ShowActive(&dialog));
    // Used only in failure messages. frameGeometry includes the title bar and borders, which have
    // to stay on the screen as well, while width() and height() would leave them out.
    const auto frameText = [&dialog] {
        const QRect frame = dialog.frameGeometry();
        return NxFormat("frame %d,%d %dx%d", frame.x(), frame.y(), frame.width(), frame.height());
    };
    EXPECT_TRUE(area.contains(dialog.frameGeometry())) << frameText();
    Choose(dialog, NxDlgFind::kNameComboId, "nCount");
    Click(dialog, NxDlgFind::kFindId);
    ASSERT_TRUE(dialog.IsExpanded());
    // Handles the move and resize events still pending from growing, so that the frame measured
    // next is the settled one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.contains(dialog.frameGeometry())) << frameText();
    EXPECT_GE(dialog.width(), NxDlgFind::kFullWidth);
}

TEST_F(FindDialogTest, GoingToAHitClosesTheOpenEditorFirstAndEnterDoesTheSame) {
    NxDlgFind dialog(nullptr, 1, kMain);
    ASSERT_TRUE(ShowActive(&dialog));
    Choose(dialog, NxDlgFind::kNameComboId, "nCount");
    Click(dialog, NxDlgFind::kFindId);

    RecordingEditor editor;
    // The dialog learns of an open editor through the announcer alone; nothing here passes the
    // editor to it directly. The announcement is made while the dialog exists, and GetOpenEditor
    // then returns this very object.
    NxBlockEditorAnnouncer::Get().AnnounceOpening(editor);
    EXPECT_EQ(dialog.GetOpenEditor(), &editor);
    // visualRect answers in viewport coordinates, which is why both clicks go to viewport() and
    // not to the list itself.
    const QPoint second = dialog.ResultList().visualRect(dialog.ResultList().GetModel()->index(1, 0)).center();
    QTest::mouseClick(dialog.ResultList().viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(dialog.ResultList().viewport(), Qt::LeftButton, {}, second);
    // One "close" and nothing else: the open editor is closed once and is not moved to a line
    // first.
    EXPECT_EQ(editor.calls, std::vector<std::string>{"close"});
    // Row 1 is the second of the two hits in block 10, and the argument counts from 0. The first
    // hit there would give argument 0.
    EXPECT_EQ(hooks->calls, std::vector<std::string>{"details mode 0 argument 1"}) << "at the instruction";
    // The recording editor sent no closing announcement, so the pointer is dropped as part of
    // going to the hit.
    EXPECT_EQ(dialog.GetOpenEditor(), nullptr);

    SelectRow(dialog, 4);
    QTest::keyClick(&dialog.ResultList(), Qt::Key_Return);
    ASSERT_EQ(hooks->calls.size(), 2u);
    EXPECT_EQ(hooks->calls[1], "open script editor mode 0 line 3");

    // Here only the announcement tells the dialog that the editor is gone. Were the pointer kept,
    // the next hit would call Close on an editor that may already be destroyed.
    NxBlockEditorAnnouncer::Get().AnnounceOpening(editor);
    NxBlockEditorAnnouncer::Get().AnnounceClosing(editor);
    EXPECT_EQ(dialog.GetOpenEditor(), nullptr) << "a closed editor is forgotten";
}

TEST_F(FindDialogTest, MissingConnectionsCentresInsteadOfEditingUnlessOperandIsChosenAgain) {
    NxDlgFind dialog(nullptr, 1, kMain);
    ASSERT_TRUE(ShowActive(&dialog));
    Click(dialog, NxDlgFind::kMissingConnectionsId);
    EXPECT_FALSE(Control<QComboBox>(dialog, NxDlgFind::kNameComboId)->isVisible());
    Click(dialog, NxDlgFind::kFindId);
    // The count includes the summary row, so there is a single hit and it sits in row 0.
    EXPECT_EQ(Rows(dialog).size(), 2u);
    SelectRow(dialog, 0);
    dialog.OnResultDblClk();
    EXPECT_TRUE(hooks->calls.empty());
    // Changing the search kind neither clears the list nor drops the selection. The same row now
    // opens the instruction, so the kind chosen at the moment of the double click decides, not the
    // one the search ran with.
    Click(dialog, NxDlgFind::kOperandId);
    dialog.OnResultDblClk();
    EXPECT_EQ(hooks->calls, std::vector<std::string>{"details mode 0 argument 0"});
}

TEST_F(FindDialogTest, InstructionSearchOffersTheCatalogue) {
    NxDlgFind dialog(nullptr, 1, kMain);
    ASSERT_TRUE(ShowActive(&dialog));
    Click(dialog, NxDlgFind::kInstructionId);
    // The pointer is kept because the same combo serves actions and conditions; its entries are
    // read again after the switch to Condition.
    auto* commands = Control<QComboBox>(dialog, NxDlgFind::kInstructionComboId);
    EXPECT_TRUE(commands->isVisible());
    EXPECT_FALSE(Control<QComboBox>(dialog, NxDlgFind::kTypeComboId)->isVisible());
    Choose(dialog, NxDlgFind::kInstructionComboId, "Move command");
    Click(dialog, NxDlgFind::kFindId);
    EXPECT_EQ(Rows(dialog).back(), "-1 | 3 occurrence(s) found. |   |   |  ");
    // The summary runs across the columns; the hits keep theirs.
    auto* results = Control<QTreeView>(dialog, NxDlgFind::kResultListId);
    ASSERT_NE(results, nullptr);
    // The summary is the last model row, hence rowCount() - 1. Row 0 is a hit and must not be
    // spanned, or its other three columns would be hidden.
    EXPECT_TRUE(results->isFirstColumnSpanned(results->model()->rowCount() - 1, QModelIndex()));
    EXPECT_FALSE(results->isFirstColumnSpanned(0, QModelIndex()));
    Click(dialog, NxDlgFind::kConditionId);
    // No entry is chosen after the click on Condition, so the switch itself has to refill the list
    // and select a condition command.
    EXPECT_EQ(commands->currentText().toStdString(), "IsOn command");
    Click(dialog, NxDlgFind::kFindId);
    // Hit numbers start at 0 again, so the second search replaces the rows of the first.
    EXPECT_EQ(Rows(dialog).front(), "0 | Main | Running? | 11 | IsOn command");
}

TEST_F(FindDialogTest, ASubroutineWindowSearchesItsSubroutineOnly) {
    NxDlgFind dialog(nullptr, 2, kSubroutine);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Control<QLabel>(dialog, NxDlgFind::kChartLabelId)->text().toStdString(), "Subroutine:");
    // A subroutine has only its own scope, so Global is disabled and Local has to be checked in
    // its place.
    EXPECT_FALSE(Control<QRadioButton>(dialog, NxDlgFind::kGlobalId)->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(dialog, NxDlgFind::kLocalId)->isChecked());
    EXPECT_EQ(Control<QComboBox>(dialog, NxDlgFind::kChartComboId)->currentText().toStdString(), "Fill");
    Choose(dialog, NxDlgFind::kNameComboId, "nLocal");
    Click(dialog, NxDlgFind::kFindId);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"0 | Fill | Local | 30 | Move command",
                                                      "-1 | 1 occurrence(s) found. |   |   |  "}));
}

TEST_F(FindDialogTest, StopDuringASearchAndCloseIsRefusedMeanwhile) {
    // Created with new because the dialog deletes itself after closing, which a stack object must
    // not do. The QPointer turns null on that deletion, so the test can tell when it happened.
    NxDlgFind* dialog = new NxDlgFind(nullptr, 1, kMain);
    QPointer<NxDlgFind> alive(dialog);
    ASSERT_TRUE(ShowActive(dialog));
    Choose(*dialog, NxDlgFind::kNameComboId, "nCount");
    bool checked = false;
    // The zero timer waits until events are processed, which first happens inside the search
    // started by the Find click below. The captures by reference hold because Click has not
    // returned by then. With the dialog as context, the timer would be dropped if the dialog died
    // first.
    QTimer::singleShot(0, dialog, [&] {
        checked = true;
        EXPECT_TRUE(dialog->IsSearching());
        EXPECT_FALSE(Control<QPushButton>(*dialog, NxDlgFind::kFindId)->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(*dialog, NxDlgFind::kCloseId)->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(*dialog, 57670)->isEnabled());
        // Both ways of closing are tried before Stop is clicked, so the search is certainly still
        // on and each of them has to be refused.
        dialog->reject(); // Esc
        dialog->close();
        Click(*dialog, NxDlgFind::kStopId);
    });
    Click(*dialog, NxDlgFind::kFindId);
    // Click returns after the search has ended, so a true flag proves that the lambda ran in the
    // middle of it. Otherwise the expectations inside would be skipped unnoticed.
    EXPECT_TRUE(checked);
    // The pointer is used in the lines that follow, so the test has to end here if the dialog was
    // deleted after all.
    ASSERT_TRUE(alive);
    EXPECT_TRUE(dialog->isVisible()) << "closing during a search is refused";
    EXPECT_EQ(Rows(*dialog).back(), "-1 | Search aborted. |   |   |  ");
    EXPECT_FALSE(Control<QPushButton>(*dialog, NxDlgFind::kPrintId)->isEnabled());
    // The aborted search leaves no document of the kPump chart behind in the app.
    EXPECT_EQ(strategy.app.FindChartDoc(kPump), nullptr);
    Click(*dialog, NxDlgFind::kCloseId);
    EXPECT_FALSE(dialog->isVisible());
    // deleteLater only posts an event. Sending the deferred deletes by hand makes the dialog go
    // now, without a return to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST_F(FindDialogTest, PrintWritesTheListAsAReport) {
    NxDlgFind dialog(nullptr, 1, kMain);
    ASSERT_TRUE(ShowActive(&dialog));
    Click(dialog, NxDlgFind::kLocalId);
    Choose(dialog, NxDlgFind::kNameComboId, "nCount");
    Click(dialog, NxDlgFind::kFindId);
    // Cleared so that the check after the click can pass only with a report made by Print itself.
    lastReport = nullptr;
    Click(dialog, NxDlgFind::kPrintId);
    ASSERT_NE(lastReport, nullptr);
    EXPECT_TRUE(lastReport->shown);
    EXPECT_EQ(lastReport->Title(), "Find nCount");
    const std::string text = lastReport->Text();
    // No type was chosen in this test. The report names the one Find moved to, as it does on the
    // screen, and its lines end in "\r\n".
    EXPECT_NE(text.find("Search Type:    Operand - Integer 32 Variable \"nCount\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Search Scope:   Local - Chart \"Main\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("5 occurrence(s) found."), std::string::npos);
}

} // namespace
} // namespace find_test
