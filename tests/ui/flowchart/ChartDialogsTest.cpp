// The chart dialogs driven through their controls: Add New Chart and Rename Chart with their
// name checks in order, the "Interrupt" question, the reserved device names and the read-only
// Powerup name.

#include "io/IoTestSupport.h"
#include "ui/controls/DialogTestSupport.h"

#include "charts/CChartDoc.h"
#include "charts/NxChart.h"
#include "fakes/NxTestRowName.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxSmallHelpers.h"
#include "ui/controls/CodePageEntrySupport.h"
#include "ui/controls/NxBalloon.h"
#include "ui/flowchart/NxDlgChartOpen.h"
#include "ui/flowchart/NxDlgCopyChart.h"
#include "ui/flowchart/NxDlgNameFlowchart.h"
#include "ui/flowchart/QtChartUiHooks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Set on each chart that ChartDialogApp stores, to mark the item as a chart.
const NxTypeMask kChartKind(0, 0x100, 0, 0, 0);

// An open strategy with the charts Powerup (1), Main (7) and Fill (9).
class ChartDialogApp : public io_test::IoTestApp {
public:
    // The charts are stored as Powerup, Main, Fill, Alarm, which is not alphabetical, so a sorted
    // list in a dialog shows that the dialog did the sorting. Tests name these charts and their
    // ids directly; a new chart here changes the lists they expect.
    ChartDialogApp() {
        // Longer than the name dialog lets a user enter, to check that other dialogs still show
        // such a text. It is declared outside the loop because the tuple keeps a bare pointer into
        // it.
        const std::string longText(300, 'd');
        for (auto [id, name, description] :
             {std::tuple{1, "Powerup", "Starts"}, std::tuple{7, "Main", "Runs the plant"},
              std::tuple{9, "Fill", "Fills the tank"}, std::tuple{11, "Alarm", longText.c_str()}}) {
            NxChart chart;
            // Main is the one open chart, so the Open Chart dialog must leave it out.
            chart.m_bOpen = id == 7 ? 1 : 0;
            chart.SetName(name);
            chart.SetId(id);
            chart.SetTypeMask(kChartKind);
            chart.SetDescription(description);
            Store(chart);
        }
    }
    // Lets a test choose the active document through m_pActive; null means that none is active.
    NxDocument* GetActiveDocument() const override { return m_pActive; }
    NxDocument* m_pActive = nullptr;
};

class ChartDialogsTest : public BasicDialogTest<ChartDialogApp> {
protected:
    // Types the name (set straight into the field, so that characters the field would not take
    // arrive too) and presses OK; the balloon's text, empty when none showed.
    std::string PressOkWith(NxDlgNameFlowchart& dialog, const QString& name) {
        auto* field = Control<QLineEdit>(dialog, NxDlgNameFlowchart::kNameId);
        field->QLineEdit::setText(name);
        QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
        // The balloon is asked for its text just when one is showing, so text left from an earlier
        // balloon is not mistaken for a new one.
        return CurrentBalloon() ? GetBalloonMessage() : std::string();
    }
};

struct NameRow {
    const char* what;
    int kind;
    const char* oldName;
    const char* name;
    int message;    // the string id shown, 0: accepted
    int answer = 0; // the answer to the "Interrupt" question, 0: no question expected
};

// Runs the one test below for each row of kNameRows, with a fresh application and dialog per row.
class ChartNameRules : public ChartDialogsTest, public ::testing::WithParamInterface<NameRow> {};

TEST_P(ChartNameRules, RefusedNamesShowTheirBalloonAndKeepTheDialogOpen) {
    const NameRow& row = GetParam();
    // Must come before OK is pressed, since the question appears during that click. Rows without
    // an answer expect no question, which the message count further down confirms.
    if (row.answer)
        m_messages->QueueAnswer(row.answer);
    NxDlgNameFlowchart dialog(row.kind);
    dialog.m_strName = row.oldName;
    ASSERT_TRUE(ShowActive(&dialog));
    const std::string balloon = PressOkWith(dialog, QString::fromLatin1(row.name));
    EXPECT_EQ(balloon, row.message ? NxStrings::Get(row.message) : std::string());
    // Two things keep the dialog open: a refused name, or No to the question. For "INTERRUPT"
    // answered No the message is 0, so no balloon shows, yet the dialog is not accepted and stays
    // visible.
    EXPECT_EQ(dialog.result() == QDialog::Accepted, row.message == 0 && row.answer != IDNO);
    EXPECT_EQ(dialog.isVisible(), row.message != 0 || row.answer == IDNO);
    // Tells a name refused by balloon from one that led to a question: a balloon does not count as
    // a message.
    EXPECT_EQ(m_messages->Count(), row.answer ? 1u : 0u);
    if (dialog.result() == QDialog::Accepted) {
        EXPECT_EQ(dialog.m_strName, row.name);
    }
}

// Together the rename rows fix how a name is compared. A chart's own name passes on an exact match
// alone: "Main" to "Main" is fine, but "MAIN" finds the stored Main without regard to case and
// counts as taken. The device check has no such exception, so "con" is refused even when it is the
// old name.
const NameRow kNameRows[] = {
    {"new empty", 0, "", "", 652},
    {"new taken in another case", 0, "", "MAIN", 653},
    {"new reserved word", 0, "", "while", 2924},
    {"new fine", 0, "", "Mixing", 0},
    {"new con", 0, "", "con", 654},
    {"new NUL", 0, "", "NUL", 654},
    {"new lpt9", 0, "", "lPt9", 654},
    {"new interrupt answered yes", 0, "", "interrupt", 0, IDYES},
    {"new interrupt answered no", 0, "", "INTERRUPT", 0, IDNO},
    {"rename to its own name", 1, "Main", "Main", 0},
    {"rename only in case is taken", 1, "Main", "MAIN", 653},
    {"rename con to itself still refused", 1, "con", "con", 654},
    {"rename to another chart", 1, "Main", "Fill", 653},
};
INSTANTIATE_TEST_SUITE_P(Rows, ChartNameRules, ::testing::ValuesIn(kNameRows), NxTestRowName());

// The name field repairs what does not make a name, so the name rule is reached only here.
TEST_F(ChartDialogsTest, NameRuleComesBeforeTheDeviceCheckAndCopyKeepsItsOwnOrder) {
    // "Clock$" is also a reserved device name, which would give 654. Getting 449 shows that the
    // name rule is asked first.
    EXPECT_EQ(FindChartNameFault("Clock$", ""), 449);
    EXPECT_EQ(FindChartNameFault("Tank-1", ""), 449);
    EXPECT_EQ(FindChartNameFault("while", "", /*copyOrder=*/true), 2924);
    // In a rename the same pair of names is accepted; with copyOrder the old name earns no
    // exception, because the source chart goes on existing beside the copy.
    EXPECT_EQ(FindChartNameFault("Main", "Main", /*copyOrder=*/true), 653) << "a copy never keeps a name";
    EXPECT_EQ(FindChartNameFault("1Main", "", /*copyOrder=*/true), 449)
        << "the name rule before the existence";
    // An empty name breaks the name rule as well, but it gets its own message, so the check for
    // empty comes before that rule.
    EXPECT_EQ(FindChartNameFault("", "", /*copyOrder=*/true), 652);
}

// Calls a free function, so it needs neither the application nor a dialog.
TEST(ChartNameDeviceList, HoldsClockDollarInAnyCase) {
    for (const char* name : {"CLOCK$", "clock$", "Clock$", "com1", "COM9", "Prn", "aux"})
        EXPECT_TRUE(IsReservedDeviceName(name)) << name;
    // The whole name has to match: the port number is a single digit from 1 to 9, "LPT" needs one,
    // and "Clock" needs its dollar sign. A name that merely begins like a device, such as
    // "console", is allowed.
    for (const char* name : {"COM0", "COM10", "LPT", "Clock", "console"})
        EXPECT_FALSE(IsReservedDeviceName(name)) << name;
}

TEST_F(ChartDialogsTest, AddAndRenameCaptionsAndThePowerupNameStaysFixed) {
    NxDlgNameFlowchart add(NxDlgNameFlowchart::addChart);
    ASSERT_TRUE(ShowActive(&add));
    EXPECT_EQ(add.windowTitle(), "Add New Chart");
    EXPECT_EQ(Control<QLabel>(add, NxDlgNameFlowchart::kNameLabelId)->text(), "&Name:");
    EXPECT_EQ(add.GetHelpTopicId(), 44001);
    WriteSnapshot(&add, "NxDlgNameFlowchart_Add");
    add.reject();

    NxDlgNameFlowchart rename(NxDlgNameFlowchart::renameChart);
    // Written in capitals while the stored chart is "Powerup": the name is locked without regard
    // to case.
    rename.m_strName = "POWERUP";
    rename.m_strDescription = "Starts";
    ASSERT_TRUE(ShowActive(&rename));
    EXPECT_EQ(rename.windowTitle(), "Rename Chart");
    EXPECT_EQ(rename.GetHelpTopicId(), 24001);
    auto* name = Control<QLineEdit>(rename, NxDlgNameFlowchart::kNameId);
    EXPECT_TRUE(name->isReadOnly());
    auto* description = Control<QPlainTextEdit>(rename, NxDlgNameFlowchart::kDescriptionId);
    EXPECT_EQ(description->toPlainText(), "Starts");
    // Set from code and not typed, so the limit holds for text that arrives in one piece as well.
    // Of 200 characters 127 stay, as the last check shows.
    description->setPlainText(QString(200, 'x'));
    EXPECT_EQ(description->toPlainText().size(), NxDlgNameFlowchart::kDescriptionLimit);
    WriteSnapshot(&rename, "NxDlgNameFlowchart_Rename");
    QTest::mouseClick(Control<QPushButton>(rename, NxLumenDialog::kOkId), Qt::LeftButton);
    // The fixed name equals the old name exactly, so it is not refused as taken and the
    // description alone can be changed.
    EXPECT_EQ(rename.result(), QDialog::Accepted);
    EXPECT_EQ(rename.m_strName, "POWERUP");
    EXPECT_EQ(rename.m_strDescription, std::string(127, 'x'));
}

// A chart's description holds only what the code page holds: a character outside it is refused
// where it is typed or pasted, and "Pump 3 \u00B0C" is handed back as typed.
TEST_F(ChartDialogsTest, DescriptionsRefuseTextOutsideTheCodePage) {
    using namespace code_page_test;
    NxDlgNameFlowchart add(NxDlgNameFlowchart::addChart);
    NxDlgCopyChart copy;
    // Each row points at the description member of its dialog, not at a copy, so the loop reads
    // what OK has put there.
    const struct {
        const char* name;
        NxLumenDialog* dialog;
        int nameId;
        int descriptionId;
        const std::string* description;
    } rows[] = {
        {"new chart", &add, NxDlgNameFlowchart::kNameId, NxDlgNameFlowchart::kDescriptionId,
         &add.m_strDescription},
        {"chart copy", &copy, NxDlgCopyChart::kNewNameId, NxDlgCopyChart::kNewDescriptionId,
         &copy.m_strNewDescription},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowActive(row.dialog));
        // A new and valid name, so that OK is held up by nothing but the description.
        Control<QLineEdit>(*row.dialog, row.nameId)->setText("Mixing");
        ExpectFieldRefusesOutsideCodePage(Control<QPlainTextEdit>(*row.dialog, row.descriptionId));
        QTest::mouseClick(Control<QPushButton>(*row.dialog, NxLumenDialog::kOkId), Qt::LeftButton);
        EXPECT_EQ(row.dialog->result(), QDialog::Accepted) << GetBalloonMessage();
        // The helper leaves in the field the text that fits the code page; these are the bytes the
        // dialog must hand back for it.
        EXPECT_EQ(*row.description, kKeptBytes);
    }
}

TEST_F(ChartDialogsTest, TheHookCopiesTheChoiceBackOnlyOnOk) {
    QtChartUiHooks hooks;
    EXPECT_TRUE(hooks.Provides(ChartUiOperation::EditFlowchartName));
    NxLumenString name = "Main";
    NxLumenString description = "Runs";
    // EditFlowchartName does not return until its dialog closes, so the steps on the dialog are
    // queued beforehand and run from the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<NxDlgNameFlowchart*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Rename Chart");
        // A new name is typed before the cancel; without it the unchanged name at the end would
        // prove nothing.
        Control<QLineEdit>(*dialog, NxDlgNameFlowchart::kNameId)->setText("Blend");
        dialog->reject();
    });
    // The 1 asks for a rename, as the caption checked above shows, and 0 comes back when the user
    // cancels.
    EXPECT_EQ(hooks.EditFlowchartName(1, name, description), 0);
    EXPECT_EQ(name, "Main");
}

// ---- Open Chart ----

class OpenChartTest : public ChartDialogsTest {
protected:
    QListWidget* List(NxDlgChartOpen& dialog) {
        return Control<QListWidget>(dialog, NxDlgChartOpen::kChartListId);
    }
    QString Description(NxDlgChartOpen& dialog) {
        return Control<QPlainTextEdit>(dialog, NxDlgChartOpen::kDescriptionId)->toPlainText();
    }
    // Texts in row order and without sorting, so a comparison also checks the order the dialog
    // chose.
    std::vector<QString> Entries(NxDlgChartOpen& dialog) {
        std::vector<QString> entries;
        for (int i = 0; i < List(dialog)->count(); ++i)
            entries.push_back(List(dialog)->item(i)->text());
        return entries;
    }
};

TEST_F(OpenChartTest, ListsOnlyChartsNotOpenSortedWithTheFirstChosen) {
    NxDlgChartOpen dialog;
    ASSERT_TRUE(ShowActive(&dialog));
    // Main is missing because it is open, and the rest are in alphabetical order although they
    // were stored in another.
    EXPECT_EQ(Entries(dialog), (std::vector<QString>{"Alarm", "Fill", "Powerup"}));
    EXPECT_EQ(List(dialog)->currentRow(), 0);
    EXPECT_EQ(Description(dialog).size(), 300) << "a long description is only shown";
    // The first size is the smallest in both directions, but just the width is capped as well.
    EXPECT_EQ(dialog.minimumSize(), dialog.size());
    EXPECT_EQ(dialog.maximumWidth(), dialog.width()) << "it grows in height only";
    WriteSnapshot(&dialog, "NxDlgChartOpen");
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "its length never blocks OK";
    EXPECT_EQ(dialog.m_arrChartNames, (std::vector<std::string>{"Alarm"}));
}

TEST_F(OpenChartTest, OkOpensTheSelectionInListOrderAndTheDescriptionFollowsTheCaret) {
    NxDlgChartOpen dialog;
    ASSERT_TRUE(ShowActive(&dialog));
    QListWidget* list = List(dialog);
    // Select adds to the selection, so row 0, chosen when the dialog opened, stays selected beside
    // row 2.
    list->setCurrentRow(2, QItemSelectionModel::Select);
    EXPECT_EQ(Description(dialog), "Starts");
    list->setCurrentRow(1, QItemSelectionModel::Select);
    EXPECT_EQ(Description(dialog), "Fills the tank");
    // Deselecting also moves the caret to row 0, and the description follows the caret. Rows 1 and
    // 2 remain selected.
    list->setCurrentRow(0, QItemSelectionModel::Deselect);
    EXPECT_EQ(Description(dialog).size(), 300) << "also for the entry being deselected";
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    // Powerup was picked before Fill, yet Fill comes first: the names follow the list and not the
    // order of picking.
    EXPECT_EQ(dialog.m_arrChartNames, (std::vector<std::string>{"Fill", "Powerup"}));
}

TEST_F(OpenChartTest, ADoubleClickOpensOnlyThatChart) {
    NxDlgChartOpen dialog;
    ASSERT_TRUE(ShowActive(&dialog));
    QListWidget* list = List(dialog);
    list->selectAll();
    // NoUpdate moves the caret to Fill and leaves the three rows selected, so a dialog that opened
    // the selection would hand back three names.
    list->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    // The signal is sent directly, because the clicks of a real double-click would reduce the
    // selection to one row before the dialog could act.
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_arrChartNames, (std::vector<std::string>{"Fill"}));
}

// ---- Copy Chart ----

TEST_F(ChartDialogsTest, CopyPreselectsTheActiveChartOrTheFirstInSortedOrder) {
    // Id 9 is the stored chart Fill, so the dialog can find the active document's chart in its
    // list.
    CChartDoc fill(9);
    for (auto [active, from, description] :
         {std::tuple{static_cast<NxDocument*>(&fill), "Fill", "Fills the tank"},
          std::tuple{static_cast<NxDocument*>(nullptr), "Alarm", ""}}) {
        SCOPED_TRACE(from);
        // Set before the dialog is made and shown, so that it is in place when the first entry is
        // chosen.
        m_app.m_pActive = active;
        NxDlgCopyChart dialog;
        ASSERT_TRUE(ShowActive(&dialog));
        EXPECT_EQ(Control<QComboBox>(dialog, NxDlgCopyChart::kFromId)->currentText(), from);
        const QString shown =
            Control<QPlainTextEdit>(dialog, NxDlgCopyChart::kFromDescriptionId)->toPlainText();
        // With no active document the dialog shows Alarm, whose text has 300 characters; the empty
        // description in that row is not used.
        EXPECT_EQ(shown.size(), active ? QString::fromLatin1(description).size() : 300);
        WriteSnapshot(&dialog, "NxDlgCopyChart");
        dialog.reject();
    }
    m_app.m_pActive = nullptr;
}

TEST_F(ChartDialogsTest, CopyChecksTheNewNameAndHandsBackItsChoice) {
    NxDlgCopyChart dialog;
    ASSERT_TRUE(ShowActive(&dialog));
    auto* name = Control<QLineEdit>(dialog, NxDlgCopyChart::kNewNameId);
    auto* ok = Control<QPushButton>(dialog, NxLumenDialog::kOkId);
    // One dialog goes through the names in turn. A refused name leaves it open for the next, so
    // the accepted one has to be last. "Interrupt" is that name: a copy takes it without asking.
    for (auto [typed, message] : {std::pair{"", 652}, std::pair{"main", 653}, std::pair{"while", 2924},
                                  std::pair{"Con", 654}, std::pair{"Interrupt", 0}}) {
        SCOPED_TRACE(typed);
        name->setText(QString::fromLatin1(typed));
        QTest::mouseClick(ok, Qt::LeftButton);
        if (message) {
            EXPECT_EQ(CurrentBalloon() ? GetBalloonMessage() : std::string(), NxStrings::Get(message));
        }
        EXPECT_EQ(dialog.isVisible(), message != 0);
    }
    EXPECT_EQ(m_messages->Count(), 0u) << "no Interrupt question for a copy";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The source was not touched, and no document is active, so it is the first chart in sorted
    // order.
    EXPECT_EQ(dialog.m_strFromName, "Alarm");
    EXPECT_EQ(dialog.m_strNewName, "Interrupt");
}

} // namespace
