// The small block dialogs driven through their controls: Select Continue Block Destination (the
// blocks it lists, sorting, the kept target, Debug mode), Name Block (justification, line
// breaks, the emptied name), Select Connection Type and Font.

#include "ui/controls/DialogTestSupport.h"

#include "charts/NxActionBlock.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "database/NxDataDude.h"
#include "ui/controls/NxListViewControl.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/flowchart/NxDlgChooseFont.h"
#include "ui/flowchart/NxDlgConnectionType.h"
#include "ui/flowchart/NxDlgContinueBlockExit.h"
#include "ui/flowchart/NxDlgNameBlock.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Opens four small block dialogs on blocks stored in one chart and checks what OK, Cancel and
// Debug mode do to the caller's data. Three of them get a pointer to the caller's variable, read
// their starting value from it or leave it alone, and write to it when the choice is confirmed.
// The font dialog works on its own copy and is asked for the result afterwards. Blocks must be
// added before the destination dialog is built, since the tests read its list as soon as it is
// shown.
constexpr int kChartId = 4;

class BlockDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Add stores its blocks in this chart's scope, so the scope has to exist first.
        database().AddScope("Main", NxScopeChart, kChartId, nullptr);
    }
    NxDataDude& database() { return m_app.GetDataDude(); }
    // The block class matters as much as the name: it decides the text in the Type column and
    // whether the block is listed at all.
    template <class Block> void Add(int id, const char* name) {
        Block block;
        block.SetId(id);
        block.SetName(name);
        database().AddGraphic(block, NxScopeChart, kChartId);
    }
    // The texts of a column, top to bottom.
    static std::vector<std::string> Column(NxListViewControlBase& list, int column) {
        // Rows are read through the model in their present order, so comparing the result checks
        // the sorting along with the texts.
        std::vector<std::string> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.model()->index(row, column).data().toString().toStdString());
        return texts;
    }
};

TEST_F(BlockDialogsTest, TheDestinationListShowsTheBlocksByNameAndSortsByType) {
    Add<NxActionBlock>(1, "Fill");
    Add<NxScriptBlock>(2, "Compute");
    Add<NxCheckpointBlock>(3, "Wait");
    Add<NxConditionBlock>(5, "Full\r\nenough");
    Add<NxContinueBlock>(6, "Again");
    // Read when the dialog opens, to select block 3, and written by accept().
    int target = 3;
    NxDlgContinueBlockExit dialog(nullptr, &target, NxScopeChart, kChartId);
    dialog.show();
    auto& list = *Control<NxListViewControlBase>(dialog, NxDlgContinueBlockExit::kListId);
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Compute", "Fill", "Full enough", "Wait"}))
        << "no continue block; a name on two lines joined by a blank";
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), "Block Id: ");
    EXPECT_EQ(list.model()->headerData(2, Qt::Horizontal).toString(), "Type");
    EXPECT_EQ(list.GetItemParam(list.GetSelectedIndex(), 0), 3) << "the target is selected";
    WriteSnapshot(&dialog, "NxDlgContinueBlockExit");

    // The first click sorts one way, the second exactly the other. The order is not alphabetical:
    // Sync comes before Condition. The selection stays with block 3 (Wait) while its row moves
    // from 3 by name to 1 and then to 2.
    list.header()->sectionClicked(2);
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"Action", "Sync", "Condition", "VelkScript"}));
    list.header()->sectionClicked(2);
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"VelkScript", "Condition", "Sync", "Action"}));
    EXPECT_EQ(list.GetItemParam(list.GetSelectedIndex(), 0), 3) << "the last clicked row stays selected";

    // After the second click row 0 is the VelkScript block Compute, whose id is 2; that is the
    // value the target must get.
    list.SelectRow(0);
    dialog.accept();
    EXPECT_EQ(target, 2);
    dialog.done(QDialog::Accepted);
    Settings::Value stored;
    EXPECT_TRUE(
        settings().ReadValue(NxLumenDialog::kDialogsKey, "Continue Block Exit List Box Position ", &stored))
        << "the column widths keep the value's trailing blank";
}

TEST_F(BlockDialogsTest, AVanishedTargetSelectsTheFirstRowAndDebugModeKeepsTheTarget) {
    // The names run against the ids, so the first row by name holds id 2, and the fallback cannot
    // be mistaken for the lowest id. No block has the id 40.
    Add<NxActionBlock>(1, "B");
    Add<NxActionBlock>(2, "A");
    int target = 40;
    {
        NxDlgContinueBlockExit dialog(nullptr, &target, NxScopeChart, kChartId);
        dialog.show();
        auto& list = *Control<NxListViewControlBase>(dialog, NxDlgContinueBlockExit::kListId);
        EXPECT_EQ(list.GetSelectedIndex(), 0);
        EXPECT_EQ(list.GetItemParam(0, 0), 2);
        // The mode changes while the dialog is open, so it is accept() that must respect it. Block
        // 2 is selected at this point, and outside Debug mode it would replace the 40.
        m_app.SetMode(NxAppCore::modeDebug);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(target, 40) << "OK in Debug mode changes nothing";
    }
    std::unique_ptr<NxLumenGraphic> removed;
    for (int id : {1, 2})
        database().RemoveGraphic(removed, id, NxScopeChart, kChartId);
    // Debug mode is left before the second dialog, so that the kept 40 is owed to the empty list
    // and not to the mode.
    m_app.SetMode(NxAppCore::modeConfigure);
    NxDlgContinueBlockExit empty(nullptr, &target, NxScopeChart, kChartId);
    empty.show();
    empty.accept();
    EXPECT_EQ(target, 40) << "an empty list keeps the target";
}

TEST_F(BlockDialogsTest, TheNameIsJustifiedAsTheBlockAndEnterBreaksTheLine) {
    // The name uses CR LF, the edit field a single LF. Loading turns one into the other and OK
    // turns it back, so the line added with Enter also comes out as CR LF.
    NxLumenString name = "Fill\r\ntank";
    NxDlgNameBlock dialog(&name, /*alignment=*/1, nullptr);
    dialog.show();
    auto* edit = Control<QTextEdit>(dialog, NxDlgNameBlock::kNameId);
    EXPECT_EQ(edit->toPlainText(), "Fill\ntank");
    EXPECT_EQ(edit->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    WriteSnapshot(&dialog, "NxDlgNameBlock");
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "two");
    EXPECT_TRUE(dialog.isVisible()) << "Enter does not press OK";
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    EXPECT_EQ(std::string(name), "Fill\r\ntank\r\ntwo");
    EXPECT_EQ(dialog.GetControlHelpId(NxDlgNameBlock::kNameId), 22502);
}

// A character outside the code page is refused where it is typed into the name, with the balloon
// every other field gives (not a beep at OK); the name keeps what the code page holds.
TEST_F(BlockDialogsTest, TheNameRefusesACharacterOutsideTheCodePageWithTheBalloon) {
    using namespace code_page_test;
    struct Beeps {
        Beeps() {
            // The hook captures this object, so the destructor must clear it; that also covers an
            // ASSERT that leaves the test early.
            NxSetBeepHook([this](uint32_t) { ++count; });
        }
        ~Beeps() { NxSetBeepHook({}); }
        int count = 0;
    } beeps;
    NxLumenString name = "Fill";
    NxDlgNameBlock dialog(&name, /*alignment=*/0, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    auto* edit = Control<QTextEdit>(dialog, NxDlgNameBlock::kNameId);
    edit->moveCursor(QTextCursor::End);
    // Of the typed text only the Greek Delta (U+0394) is refused; the blanks, the p, the degree
    // sign and the C go in.
    TypeText(edit, QString::fromUtf8(" \u0394p \u00B0C"));
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("Fill p \u00B0C"));
    EXPECT_TRUE(BalloonNames("0394")) << GetBalloonMessage();
    WritePicture(&dialog, "NxDlgNameBlock_CharacterOutsideTheCodePage", CurrentBalloon());
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    // The degree sign is the single byte B0 in the code page. The literal is split because C is a
    // hex digit and would be taken into the escape.
    EXPECT_EQ(std::string(name), "Fill p \xB0"
                                 "C");
    EXPECT_EQ(beeps.count, 0);
}

TEST_F(BlockDialogsTest, TheConnectionTypeAnswersTrueFalseOrLeavesTheResult) {
    struct Row {
        const char* what;
        int button;
        int accepted;
        int result;
    };
    const Row rows[] = {{"true", NxDlgConnectionType::kTrueId, 1, 1},
                        {"false", NxDlgConnectionType::kFalseId, 1, 0},
                        {"cancel", NxLumenDialog::kCancelId, 0, 7}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // 7 is neither of the answers 1 and 0, so finding it after Cancel proves that the result
        // was not written.
        int result = 7;
        NxDlgConnectionType dialog(&result, nullptr);
        dialog.show();
        if (row.button == NxDlgConnectionType::kTrueId)
            WriteSnapshot(&dialog, "NxDlgConnectionType");
        // The button's corner in screen coordinates plus the centre of its own rectangle; 2 pixels
        // of slack allow for rounding.
        const QPoint centre =
            Control<QPushButton>(dialog, NxDlgConnectionType::kTrueId)->mapToGlobal(QPoint(0, 0)) +
            Control<QPushButton>(dialog, NxDlgConnectionType::kTrueId)->rect().center();
        EXPECT_LE((centre - QCursor::pos()).manhattanLength(), 2) << "the True button under the pointer";
        QTest::mouseClick(Control<QPushButton>(dialog, row.button), Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted ? 1 : 0, row.accepted);
        EXPECT_EQ(result, row.result);
    }
}

TEST_F(BlockDialogsTest, TheFontDialogHandsTheEditedFontBackOnlyThroughOk) {
    struct Row {
        const char* what;
        int button;
        int result;
    };
    const Row rows[] = {{"OK", NxLumenDialog::kOkId, QDialog::Accepted},
                        {"Cancel", NxLumenDialog::kCancelId, QDialog::Rejected}};
    for (const Row& r : rows) {
        NxLogFont font;
        // A negative height is a character height. The spin box takes the plain number, so 20 has
        // to come back as -20, and ticking Bold raises the weight from 400 to 700.
        font.lfHeight = -12;
        font.lfWeight = 400;
        font.lfCharSet = 2;
        NxDlgChooseFont dialog(font, NxRGB(0, 0, 255), nullptr);
        // The spy must exist before the click, as it records only signals sent after it was made.
        QSignalSpy finished(&dialog, &QDialog::finished);
        ASSERT_TRUE(ShowActive(&dialog)) << r.what;
        if (r.button == NxLumenDialog::kOkId)
            WriteSnapshot(&dialog, "NxDlgChooseFont");
        Control<QSpinBox>(dialog, NxDlgChooseFont::kHeightId)->setValue(20);
        Control<QCheckBox>(dialog, NxDlgChooseFont::kBoldId)->setChecked(true);
        QTest::mouseClick(Control<QPushButton>(dialog, r.button), Qt::LeftButton);
        ASSERT_EQ(finished.count(), 1) << r.what;
        EXPECT_EQ(finished.at(0).at(0).toInt(), r.result) << r.what;
        if (r.result != QDialog::Accepted)
            continue;
        // A character height stays negative; what the dialog does not show is kept.
        const NxLogFont chosen = dialog.GetFont();
        EXPECT_EQ(chosen.lfHeight, -20);
        EXPECT_EQ(chosen.lfWeight, 700);
        EXPECT_EQ(chosen.lfCharSet, 2);
        EXPECT_EQ(dialog.GetColor(), NxRGB(0, 0, 255));
    }
}

} // namespace
