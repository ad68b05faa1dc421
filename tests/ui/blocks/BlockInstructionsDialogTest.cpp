// The block instructions dialog in Edit and Debug use: the list it shows, Add, Modify, Delete,
// the operator, the title, keys, menus and pictures of both layouts.

#include "application/NxMainFrameSeam.h"
#include "core/UiHooks.h"
#include "fakes/ui/DesktopRecorder.h"
#include "items/NxLumenVariable.h"
#include "platform/text/NxFormat.h"
#include "ui/blocks/InstructionListTestSupport.h"
#include "ui/blocks/NxDlgInEdit.h"
#include "ui/blocks/NxInstructionClipboard.h"
#include "ui/blocks/NxInstructionDelegate.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>

#include <cstdio>

namespace block_test {
namespace {

// The id of the block these tests store. The titles below spell it out as Block 7, and with kMixer
// it makes debugger positions such as "5_7 3".
constexpr int kPump = 7;

// The names of the variables whose inspection windows were asked for.
class InspectRecorder : public VariableUiHooks {
public:
    // Records the name and returns no window, so a test can check the request without an
    // inspection window appearing.
    NxInspectionWindow* OpenVariableInspect(NxLumenVariable& variable) override {
        inspected.push_back(variable.GetName());
        return nullptr;
    }
    std::vector<std::string> inspected;
};

// A main window with one command on F5; counts how often it ran.
class ShortcutMainWindow : public QWidget, public NxMainFrameSeam {
public:
    // addAction ties the action to the window; having the window as parent alone would not make
    // its F5 shortcut work.
    ShortcutMainWindow() {
        auto* run = new QAction(this);
        run->setShortcut(Qt::Key_F5);
        addAction(run);
        connect(run, &QAction::triggered, this, [this] { ++m_nRuns; });
    }
    void ShowMainWindow() override { show(); }
    void UpdateStatusBarForMode(int) override {}
    int SetToolbarMode(int) override { return 1; }
    // Sets the flag first and then ends the event loop. The shortcut test relies on this to get
    // back from RunMainWindow.
    void CloseMainWindow() override {
        m_bClosed = true;
        QCoreApplication::quit();
    }
    bool IsClosed() const override { return m_bClosed; }
    int m_nRuns = 0;

private:
    bool m_bClosed = false;
};

class BlockInstructionsDialogTest : public InstructionListTest {
protected:
    // Answers the next Add Instruction dialog with the command and OK.
    static void AddWith(const char* command) {
        // Must be set up before the click that opens the dialog, since that click does not return
        // until the modal dialog is closed. An unknown command makes findText return -1, which
        // leaves the combo box without a choice.
        WhenModal([command](QWidget* modal) {
            auto* combo = Control<QComboBox>(*modal, NxDlgInEdit::kInstructionComboId);
            combo->setCurrentIndex(combo->findText(QString::fromLatin1(command)));
            OkOrCancel(modal);
        });
    }
    // OK; Cancel when OK did not close the dialog (the test then fails, but does not hang).
    static void OkOrCancel(QWidget* modal) {
        QTest::mouseClick(Control<QPushButton>(*modal, 1), Qt::LeftButton);
        if (modal->isVisible())
            static_cast<QDialog*>(modal)->reject();
    }
    // Each comment equals the line's starting index, so after a deletion the remaining comments
    // show exactly which lines went.
    int StoreSeven() {
        std::vector<std::unique_ptr<NxInstruction>> instructions;
        for (const char* comment : {"0", "1", "2", "3", "4", "5", "6"})
            instructions.push_back(Plain(comment));
        return StoreActions(kPump, std::move(instructions));
    }
};

TEST_F(BlockInstructionsDialogTest, AnEmptyBlockShowsTheBlankLineAndAddAppends) {
    StoreActions(kPump, {});
    auto dialog = Open(kPump);
    // The model has one row more than the block has instructions, for the blank line at the end: 1
    // row for an empty block, 2 after the first Add.
    EXPECT_EQ(dialog->GetModel().rowCount(), 1);
    EXPECT_TRUE(dialog->GetModel().IsBlankLine(0));
    EXPECT_TRUE(Button(*dialog, NxDlgDetails::kAddId)->isEnabled());
    EXPECT_FALSE(Button(*dialog, NxDlgDetails::kModifyId)->isEnabled());
    EXPECT_FALSE(Button(*dialog, NxDlgDetails::kDeleteId)->isEnabled());
    // The And/Or choice belongs to condition blocks, so an action block hides it.
    EXPECT_FALSE(Control<QWidget>(*dialog, NxDlgDetails::kOperatorGroupId)->isVisible());

    AddWith("No Operands");
    QTest::mouseClick(Button(*dialog, NxDlgDetails::kAddId), Qt::LeftButton);
    // The new instruction has no comment, so the list holds one empty string; an empty list would
    // mean that nothing was added.
    EXPECT_EQ(Comments(kPump), std::vector<std::string>{""});
    EXPECT_EQ(dialog->GetModel().rowCount(), 2);
    EXPECT_EQ(dialog->GetModel().LineText(0), "{{NxINST:No Operands");
    // The caret stays on the blank line, which moved from row 0 to row 1, so another Add would
    // append again.
    EXPECT_EQ(dialog->GetList().currentIndex().row(), 1);
    EXPECT_EQ(dialog->GetCurrentLine(), 1);
}

TEST_F(BlockInstructionsDialogTest, AddOnALineInsertsBeforeItAndKeepsThatLineSelected) {
    std::vector<std::unique_ptr<NxInstruction>> instructions;
    instructions.push_back(Plain("A"));
    instructions.push_back(Plain("B"));
    StoreActions(kPump, std::move(instructions));
    auto dialog = Open(kPump, NxDlgDetails::configureMode, 1);
    AddWith("No Operands");
    QTest::mouseClick(Button(*dialog, NxDlgDetails::kAddId), Qt::LeftButton);
    AddWith("No Operands");
    QTest::mouseClick(Button(*dialog, NxDlgDetails::kAddId), Qt::LeftButton);
    // Repeated Add inserts one after another in front of the same line.
    EXPECT_EQ(Comments(kPump), (std::vector<std::string>{"A", "", "", "B"}));
    EXPECT_EQ(Selected(*dialog), std::vector<int>{3});
    EXPECT_EQ(dialog->GetModel().rowCount(), 5);
    // The document learned of the change from the Add Instruction dialog.
    EXPECT_EQ(Chart()->m_nNeedsCompile, 1);
}

TEST_F(BlockInstructionsDialogTest, DeleteGoesFromTheHighestLineAndSelectsTheLowest) {
    StoreSeven();
    auto dialog = Open(kPump);
    // Modify works on a single line, so three selected lines switch it off while Delete stays
    // available.
    Select(*dialog, {2, 5, 6});
    EXPECT_FALSE(Button(*dialog, NxDlgDetails::kModifyId)->isEnabled());
    EXPECT_TRUE(Button(*dialog, NxDlgDetails::kDeleteId)->isEnabled());
    // The first answer is No, and all seven instructions must survive it. The selection is kept as
    // well, because the second click deletes the same lines without selecting them again.
    m_messages->QueueAnswer(IDNO);
    QTest::mouseClick(Button(*dialog, NxDlgDetails::kDeleteId), Qt::LeftButton);
    EXPECT_EQ(Comments(kPump).size(), 7u);
    m_messages->QueueAnswer(IDYES);
    QTest::mouseClick(Button(*dialog, NxDlgDetails::kDeleteId), Qt::LeftButton);
    EXPECT_EQ(m_messages->Texts(),
              std::vector<std::string>(
                  2, "This operation will delete the selected item(s).\nDo you wish to continue?"));
    EXPECT_EQ(Comments(kPump), (std::vector<std::string>{"0", "1", "3", "4"}));
    // The lowest deleted index was 2, and the instruction with comment 3 has moved up into that
    // row.
    EXPECT_EQ(Selected(*dialog), std::vector<int>{2});
    EXPECT_EQ(dialog->GetModel().LineText(2), "{{NxCOMM:3{{NxINST:No Operands");
    EXPECT_EQ(Chart()->m_nNeedsCompile, 1);
    EXPECT_TRUE(Chart()->IsModified());
}

TEST_F(BlockInstructionsDialogTest, DeleteRemovesTheReferencesAndUnusedLiterals) {
    std::vector<std::unique_ptr<NxInstruction>> instructions;
    // The greeting is a literal of the chart, the count a strategy variable. Both are operands of
    // one instruction, so a single deletion shows how each is treated.
    instructions.push_back(MakeInstruction(kMoveId, {{kStrLit, m_nGreeting, 0}, {kInt, m_nCount, 1}}));
    StoreActions(kPump, std::move(instructions));
    ASSERT_EQ(RefCount(m_nCount, kInt), 1);
    auto dialog = Open(kPump);
    Select(*dialog, {0});
    m_messages->QueueAnswer(IDYES);
    // Uses the key instead of the button; it asks the same question, hence the queued answer.
    QTest::keyClick(&dialog->GetList(), Qt::Key_Delete);
    EXPECT_EQ(Comments(kPump).size(), 0u);
    EXPECT_EQ(RefCount(m_nCount, kInt), 0);
    // With its last reference gone the literal is removed from the chart's lists, whereas for the
    // variable the test looks at the count alone.
    EXPECT_EQ(Find(m_nGreeting, kStrLit, NxScopeChart, kMixer), nullptr);
    // The blank line is all that is left; nothing can be deleted.
    EXPECT_FALSE(Button(*dialog, NxDlgDetails::kDeleteId)->isEnabled());
}

TEST_F(BlockInstructionsDialogTest, ModifyChangesTheCaretLineOnly) {
    std::vector<std::unique_ptr<NxInstruction>> instructions;
    instructions.push_back(Plain("A"));
    instructions.push_back(MakeInstruction(kMoveId, {{kFloat, m_nLevel, 1}, {kInt, m_nCount, 1}}, "B"));
    StoreActions(kPump, std::move(instructions));
    auto dialog = Open(kPump, NxDlgDetails::configureMode, 1);
    EXPECT_TRUE(Button(*dialog, NxDlgDetails::kModifyId)->isEnabled());
    // The Modify dialog is accepted without an edit, so the checks below show that the instruction
    // is replaced in place: same order, same selection, and two instructions plus the blank line.
    WhenModal([](QWidget* modal) { OkOrCancel(modal); });
    QTest::mouseClick(Button(*dialog, NxDlgDetails::kModifyId), Qt::LeftButton);
    EXPECT_EQ(Comments(kPump), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Selected(*dialog), std::vector<int>{1});
    EXPECT_EQ(dialog->GetModel().rowCount(), 3);
}

TEST_F(BlockInstructionsDialogTest, EveryOperatorClickWritesAndMarksTheChart) {
    NxConditionBlock block;
    block.GetInstructionList().AddTail(Condition(kEqualId, {{kInt, m_nCount, 1}, {kInt, m_nTotal, 1}}));
    Store(block, kPump);
    auto dialog = Open(kPump);
    auto* andButton = Control<QRadioButton>(*dialog, NxDlgDetails::kAndId);
    auto* orButton = Control<QRadioButton>(*dialog, NxDlgDetails::kOrId);
    EXPECT_TRUE(Control<QWidget>(*dialog, NxDlgDetails::kOperatorGroupId)->isVisible());
    EXPECT_TRUE(andButton->isChecked());
    // Opening the dialog must not mark the chart by itself; otherwise the check after the click
    // would prove nothing.
    EXPECT_EQ(Chart()->m_nNeedsCompile, 0);
    // And is already checked, so this click leaves the operator as it is and must still mark the
    // chart. A handler that reacts only to a changed button state would fail here.
    QTest::mouseClick(andButton, Qt::LeftButton);
    EXPECT_EQ(Chart()->m_nNeedsCompile, 1);
    EXPECT_TRUE(Chart()->IsModified());
    QTest::mouseClick(orButton, Qt::LeftButton);
    // Read back from the stored block, not from the dialog: 1 is the operator type that a click on
    // Or writes.
    EXPECT_EQ(dynamic_cast<NxConditionBlock&>(*Stored(kPump)).GetOperatorType(), 1);
    // The condition's first operand stands above its name.
    EXPECT_EQ(dialog->GetModel().LineText(0), "{{NxOPER:Is\tCount{{NxINST:Equal?{{NxOPER:Equal to\tTotal");
}

TEST_F(BlockInstructionsDialogTest, TheTitleNamesDocumentAndBlock) {
    // The rows cover the three adjustments: the document's modified mark is dropped, a line break
    // becomes one space, and a block name that already reads Block 7 is not followed by the number
    // again.
    const struct {
        const char* name;
        const char* document;
        const char* block;
        const char* title;
    } cases[] = {
        {"plain", "Main", "Pump", "Instructions - Main - Pump - Block 7"},
        {"modifiedMark", "Main *", "Pump", "Instructions - Main - Pump - Block 7"},
        {"twoLines", "Main", "Fill\r\nTank", "Instructions - Main - Fill Tank - Block 7"},
        {"nameHoldsBlock", "Main", "Block 7", "Instructions - Main - Block 7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NxDlgDetails::MakeTitle(c.document, c.block, 7).toStdString(), c.title) << c.name;
    // The same title must come out when the dialog itself supplies the names of the document and
    // the block.
    StoreActions(kPump, {});
    EXPECT_EQ(Open(kPump)->windowTitle(), "Instructions - Main - Pump - Block 7");
}

TEST_F(BlockInstructionsDialogTest, ChangesReachTheSelectedWorkingCopyAndCloseWritesNothing) {
    NxActionBlock block;
    block.GetInstructionList().AddTail(Plain("A"));
    block.Select(1, nullptr);
    Store(block, kPump);
    ASSERT_TRUE(Chart()->OnNewDocument());
    // The selection now holds a working copy of the block beside the stored one. A cut has to
    // change both, or the two would disagree about the block's instructions.
    Chart()->GetSelection()->Add(Stored(kPump));
    auto dialog = Open(kPump);
    Select(*dialog, {0});
    QTest::keyClick(&dialog->GetList(), Qt::Key_X, Qt::ControlModifier);
    auto* copy = dynamic_cast<NxInstructionBlock*>(Chart()->GetSelection()->FindById(kPump));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetInstructionList().GetCount(), 0u);
    // Cut asks nothing.
    EXPECT_EQ(m_messages->Count(), 0u);
    // The cut has marked the chart as modified. Clearing the flag here means that the check after
    // Escape shows only what closing the dialog does.
    Chart()->SetModifiedFlag(0);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(Chart()->IsModified());
    EXPECT_EQ(Comments(kPump).size(), 0u);
}

TEST_F(BlockInstructionsDialogTest, DebugUseOnlyMovesThroughTheList) {
    StoreSeven();
    auto dialog = Open(kPump, NxDlgDetails::debugMode, 2);
    for (int id : {NxDlgDetails::kAddId, NxDlgDetails::kModifyId, NxDlgDetails::kDeleteId})
        EXPECT_FALSE(Button(*dialog, id)->isVisible()) << id;
    for (int id : {NxDlgDetails::kStepIntoId, NxDlgDetails::kStepOverId, NxDlgDetails::kStepOutId}) {
        EXPECT_TRUE(Button(*dialog, id)->isVisible()) << id;
        // The step buttons belong to the debug layout and are shown, but they stay disabled in
        // this test.
        EXPECT_FALSE(Button(*dialog, id)->isEnabled()) << id;
    }
    EXPECT_EQ(dialog->GetList().selectionMode(), QAbstractItemView::NoSelection);
    // SetCurrentLine counts from 1, so 4 marks row 3, whereas the line given to Open counts from
    // 0.
    dialog->SetCurrentLine(4);
    EXPECT_EQ(dialog->GetList().selectionModel()->selectedIndexes().front().row(), 3);
    // Starts from an empty clipboard, so that the check below can tell whether Ctrl+C copied
    // anything.
    QGuiApplication::clipboard()->clear();
    NxInstructionLB& list = dialog->GetList();
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_Delete);
    // The offset of 20 and 5 pixels puts the double click inside row 0 and not on its edge. In
    // Edit use such input acts on the instruction; here the block must keep its seven.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                       list.visualRect(dialog->GetModel().index(0)).topLeft() + QPoint(20, 5));
    EXPECT_EQ(Comments(kPump).size(), 7u);
    EXPECT_FALSE(NxInstructionClipboard::HoldsInstructions());
    EXPECT_EQ(m_messages->Count(), 0u);
    // Up and Down still move the caret.
    list.setCurrentIndex(dialog->GetModel().index(3));
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentIndex().row(), 4);
    // F1 opens the caret line's help though Command Help is off.
    EXPECT_FALSE(Button(*dialog, NxDlgDetails::kCommandHelpId)->isEnabled());
    DesktopRecorder desktop;
    QTest::keyClick(&list, Qt::Key_F1);
    // Stops the test here if nothing was opened, because the next line reads the first entry. The
    // topic is kReferenceTopic, which TestCommand gives to each command it makes.
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0].fragment(), "topic-10018");
    // No tip without a selection.
    EXPECT_TRUE(
        list.TypeTipLines(list.visualRect(dialog->GetModel().index(3)).topLeft() + QPoint(20, 5)).isEmpty());
    WriteSnapshot(dialog.get(), "NxDlgDetails-debug");
}

// In Debug use the selection is the debugger's arrow: the dialog opens on the line the debugger
// stands at in this block, and on none when it stands in another block or at the block's start.
TEST_F(BlockInstructionsDialogTest, DebugUseMarksOnlyTheDebuggersLine) {
    StoreSeven();
    // DebuggerLineIndex takes the debugger's position into account only in debug mode, as the last
    // check of this test shows.
    Chart()->SetMode(NxFlowchartDocument::modeDebug);
    const struct {
        const char* name;
        std::string position;
        int row; // the marked row, -1 none
    } rows[] = {
        {"at the block's third line", NxFormat("%d_%d 3", kMixer, kPump), 2},
        {"in another block", NxFormat("%d_%d 3", kMixer, kPump + 1), -1},
        {"at the block's start", NxFormat("%d_%d 0", kMixer, kPump), -1},
        {"nowhere yet", "", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Chart()->GetDebugState().position = row.position;
        std::unique_ptr<NxInstructionBlock> block = Stored(kPump);
        ASSERT_TRUE(block);
        EXPECT_EQ(NxDlgDetails::DebuggerLineIndex(*block), row.row);
        // The index goes straight into the dialog, so the -1 cases also check that opening without
        // a marked line works.
        auto dialog = Open(kPump, NxDlgDetails::debugMode, NxDlgDetails::DebuggerLineIndex(*block));
        const QModelIndexList marked = dialog->GetList().selectionModel()->selectedIndexes();
        // The emptiness test comes first because front() on an empty list is undefined.
        EXPECT_EQ(marked.isEmpty() ? -1 : marked.front().row(), row.row);
        dialog->reject();
    }
    // The position is the one that gave row 2 above. With the chart back in configure mode it must
    // give -1.
    Chart()->SetMode(NxFlowchartDocument::modeConfigure);
    Chart()->GetDebugState().position = NxFormat("%d_%d 3", kMixer, kPump);
    EXPECT_EQ(NxDlgDetails::DebuggerLineIndex(*Stored(kPump)), -1) << "not debugged";
}

TEST_F(BlockInstructionsDialogTest, InDebugUseTheMainWindowsShortcutsStillWork) {
    StoreSeven();
    // A borrowed pointer, filled when the factory runs; the application owns the window.
    ShortcutMainWindow* main = nullptr;
    m_app.SetMainFrameFactory([&main] {
        auto window = std::make_unique<ShortcutMainWindow>();
        main = window.get();
        return window;
    });
    bool ran = false;
    // Queued before RunMainWindow, so it runs once the event loop is going. By then the factory
    // has made the window and main may be used.
    QTimer::singleShot(0, [&] {
        auto debug = Open(kPump, NxDlgDetails::debugMode);
        QTest::keyClick(&debug->GetList(), Qt::Key_F5);
        // The debug dialog lets F5 through to the main window's action, although the list has the
        // focus.
        EXPECT_EQ(main->m_nRuns, 1);
        debug->reject();
        // In Edit use the list keeps its keys.
        auto edit = Open(kPump);
        QTest::keyClick(&edit->GetList(), Qt::Key_F5);
        // Still 1: the key press in Edit use did not reach the main window.
        EXPECT_EQ(main->m_nRuns, 1);
        edit->reject();
        ran = true;
        // Ends the event loop; without it RunMainWindow would not return and the test would hang.
        m_app.GetMainFrame()->CloseMainWindow();
    });
    EXPECT_EQ(m_app.RunMainWindow({}), 0);
    // Shows that the queued steps ran to their end, not just that the loop returned 0.
    EXPECT_TRUE(ran);
}

TEST_F(BlockInstructionsDialogTest, HelpAndCommandHelp) {
    StoreSeven();
    auto dialog = Open(kPump);
    DesktopRecorder desktop;
    QTest::mouseClick(Button(*dialog, NxDlgDetails::kCommandHelpId), Qt::LeftButton);
    EXPECT_EQ(desktop.opened.size(), 1u);
    QTest::mouseClick(Button(*dialog, NxLumenDialog::kHelpId), Qt::LeftButton);
    // The dialog's own help is recorded through HelpTopics, separately from the command reference
    // page, which the desktop recorder caught.
    EXPECT_EQ(HelpTopics(), std::vector<uint32_t>{1501});
    // Each control maps to its own help topic; the OK button has none and answers 0.
    const std::pair<int, int> controlTopics[] = {
        {NxDlgDetails::kListId, 1502},      {NxDlgDetails::kAddId, 1504},
        {NxDlgDetails::kModifyId, 1505},    {NxDlgDetails::kDeleteId, 1506},
        {NxDlgDetails::kNextBlockId, 1508}, {NxDlgDetails::kPreviousBlockId, 1509},
        {NxLumenDialog::kOkId, 0}};
    for (const auto& [control, topic] : controlTopics)
        EXPECT_EQ(dialog->GetControlHelpId(control), topic) << control;
    // On the blank line Command Help opens nothing.
    Select(*dialog, {});
    // The seven instructions take rows 0 to 6, so row 7 is the blank line.
    dialog->GetList().setCurrentIndex(dialog->GetModel().index(7));
    dialog->ShowInstructionHelp();
    // The one page counted is still the one opened by the button at the start.
    EXPECT_EQ(desktop.opened.size(), 1u);
}

TEST_F(BlockInstructionsDialogTest, TheEditMenuGreysWhatCannotBeDone) {
    StoreActions(kPump, {});
    auto dialog = Open(kPump);
    // Paste is greyed only if the clipboard holds no instructions, so leftovers from an earlier
    // test must go.
    QGuiApplication::clipboard()->clear();
    auto menu = dialog->GetList().MakeContextMenu({5, 5});
    ASSERT_TRUE(menu);
    std::vector<std::pair<std::string, bool>> entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries.emplace_back(action->text().toStdString(), action->isEnabled());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>>{
                           {"Cut", false}, {"Copy", false}, {"Paste", false}, {"Show Type Info", true}}));
    // Show Type Info is the last entry and starts out checked. The next test also reaches it as
    // the last entry.
    EXPECT_TRUE(menu->actions().back()->isChecked());
}

TEST_F(BlockInstructionsDialogTest, ShowTypeInfoIsKeptForLaterDialogs) {
    std::vector<std::unique_ptr<NxInstruction>> instructions;
    instructions.push_back(MakeInstruction(kMoveId, {{kInt, m_nLevel, 1}, {kInt, m_nCount, 1}}));
    instructions.push_back(Plain("B"));
    StoreActions(kPump, std::move(instructions));
    {
        auto dialog = Open(kPump);
        NxInstructionLB& list = dialog->GetList();
        const QPoint onFirst = list.visualRect(dialog->GetModel().index(0)).topLeft() + QPoint(20, 5);
        // The tip has one line per operand. Both operands were given the kind kInt, so the same
        // name appears twice.
        EXPECT_EQ(list.TypeTipLines(onFirst), (QStringList{"Integer 32 Variable", "Integer 32 Variable"}));
        Select(*dialog, {0, 1});
        // With two lines selected no tip is shown, even over a line that had one a moment ago.
        EXPECT_TRUE(list.TypeTipLines(onFirst).isEmpty());
        auto menu = list.MakeContextMenu(onFirst);
        menu->actions().back()->trigger();
        EXPECT_FALSE(list.IsShowTypeInfo());
    }
    EXPECT_EQ(m_app.GetStartupParameters().showTypeInfo, 0);
    // Kept across a restart: written at exit, read at start-up.
    m_app.WriteStartupParameters();
    // Sets the value in memory back to 1 after writing, so the 0 found after reading can only have
    // come from what was stored.
    m_app.GetStartupParameters().showTypeInfo = 1;
    m_app.ReadStartupParameters();
    EXPECT_EQ(m_app.GetStartupParameters().showTypeInfo, 0);
    // The setting must reach a dialog created after the first one is gone, and must suppress the
    // tip on the same line that showed two kinds before.
    auto later = Open(kPump);
    EXPECT_FALSE(later->GetList().IsShowTypeInfo());
    EXPECT_TRUE(
        later->GetList()
            .TypeTipLines(later->GetList().visualRect(later->GetModel().index(0)).topLeft() + QPoint(20, 5))
            .isEmpty());
}

TEST_F(BlockInstructionsDialogTest, TheDebugMenuInspectsEachNamedItemOnce) {
    // A repeated variable and a string literal are mixed in on purpose: the second Count and the
    // literal must not add entries to the menu.
    std::vector<std::tuple<uint32_t, int, int>> operands{
        {kInt, m_nCount, 1}, {kStrLit, m_nGreeting, 0}, {kInt, m_nCount, 1}, {kFloat, m_nLevel, 1}};
    // Operands past the thirteenth get no entry.
    for (int i = 0; i < 12; ++i)
        operands.emplace_back(kInt, m_nTotal, 1);
    std::vector<std::unique_ptr<NxInstruction>> instructions;
    instructions.push_back(MakeInstruction(kAddId, operands));
    instructions.push_back(Plain("B"));
    StoreActions(kPump, std::move(instructions));
    auto dialog = Open(kPump, NxDlgDetails::debugMode);
    NxInstructionLB& list = dialog->GetList();
    auto menu = list.MakeContextMenu(list.visualRect(dialog->GetModel().index(0)).topLeft() + QPoint(20, 5));
    ASSERT_TRUE(menu);
    std::vector<std::pair<std::string, int>> entries;
    for (QAction* action : menu->actions())
        entries.emplace_back(action->text().toStdString(), action->data().toInt());
    // An entry's number is 2124 plus the index of the operand where the item first appears: Count
    // at 0 gives 2124, Level at 3 gives 2127, Total at 4 gives 2128. The skipped operands leave
    // gaps.
    EXPECT_EQ(entries,
              (std::vector<std::pair<std::string, int>>{
                  {"Inspect Count...", 2124}, {"Inspect Level...", 2127}, {"Inspect Total...", 2128}}));
    EXPECT_NE(list.GetInspectItem(3), nullptr);
    // An entry opens the item's inspection window.
    auto& inspections = m_app.GetUiHooks().SetVariables(std::make_unique<InspectRecorder>());
    menu->actions()[1]->trigger();
    EXPECT_EQ(inspections.inspected, std::vector<std::string>{"Level"});
    // An instruction whose operands are all literals, or the blank line: no menu.
    EXPECT_FALSE(
        list.MakeContextMenu(list.visualRect(dialog->GetModel().index(1)).topLeft() + QPoint(20, 5)));
    EXPECT_FALSE(
        list.MakeContextMenu(list.visualRect(dialog->GetModel().index(2)).topLeft() + QPoint(20, 5)));
}

TEST_F(BlockInstructionsDialogTest, HowTheEditLayoutLooks) {
    // A condition block, so that the picture includes the operator group. The line break in its
    // name has to be turned into a space for the title.
    NxConditionBlock block;
    block.GetInstructionList().AddTail(
        Condition(kEqualId, {{kInt, m_nCount, 1}, {kFloat, m_nLevel, 1}}, "Full yet?"));
    block.GetInstructionList().AddTail(Condition(27, {}));
    block.GetInstructionList().AddTail(Condition(kEqualId, {{kInt, m_nTotal, 1}, {kInt, 997, 1}}));
    block.GetInstructionList().AddTail(Condition(27, {}));
    Store(block, kPump, "Tank\r\nFull");
    auto dialog = Open(kPump);
    Select(*dialog, {0});
    WriteSnapshot(dialog.get(), "NxDlgDetails-edit");
    EXPECT_EQ(dialog->GetModel().LineKind(1), 5);
}

TEST_F(BlockInstructionsDialogTest, TheHorizontalRangeNeverShrinks) {
    std::vector<std::unique_ptr<NxInstruction>> instructions;
    instructions.push_back(Plain("A comment long enough to need the list to scroll sideways a good deal"));
    instructions.push_back(Plain("B"));
    StoreActions(kPump, std::move(instructions));
    auto dialog = Open(kPump);
    const int extent = dialog->GetModel().GetHorizontalExtent();
    // The comment must be wider than the list; otherwise the comparison after the deletion would
    // say nothing about scrolling.
    EXPECT_GT(extent, dialog->GetList().viewport()->width());
    Select(*dialog, {0});
    m_messages->QueueAnswer(IDYES);
    dialog->DeleteSelected(true);
    // Only the short line B is left, yet the extent stays at the width of the deleted comment.
    EXPECT_EQ(dialog->GetModel().GetHorizontalExtent(), extent);
}

// Opening a block of 1,000 instructions and paging through it, timed; the figures are printed,
// not checked.
TEST_F(BlockInstructionsDialogTest, ALargeBlockOpensAndScrolls) {
    std::vector<std::unique_ptr<NxInstruction>> instructions;
    for (int i = 0; i < 1000; ++i)
        instructions.push_back(
            i % 2 ? MakeInstruction(kAddId, {{kInt, m_nCount, 1}, {kInt, m_nTotal, 1}, {kInt, m_nCount, 1}})
                  : Plain("Step"));
    StoreActions(kPump, std::move(instructions));
    // Loaded before the timer starts, so the opening time covers the dialog alone. The dialog
    // takes the block by reference, and being declared later it is destroyed first.
    std::unique_ptr<NxInstructionBlock> block = Stored(kPump);
    QElapsedTimer timer;
    timer.start();
    NxDlgDetails dialog(nullptr, *block, NxDlgDetails::configureMode, 0);
    ASSERT_TRUE(ShowActive(&dialog));
    // grab renders the dialog at once, so the first painting is part of the measured time.
    dialog.grab();
    const double openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    NxInstructionLB& list = dialog.GetList();
    int pages = 0;
    timer.restart();
    // Row 1000 is the blank line after instructions 0 to 999. The limit of 400 pages ends the loop
    // if Page Down stops moving the caret, and the check below then fails.
    while (list.currentIndex().row() < 1000 && pages < 400) {
        QTest::keyClick(&list, Qt::Key_PageDown);
        // Renders every page, since painting might otherwise be put off and drop out of the
        // measured time.
        list.viewport()->grab();
        ++pages;
    }
    // Nanoseconds divided by 1e6 are milliseconds. The maximum with 1 avoids a division by zero
    // when no page was turned.
    const double pageMs = static_cast<double>(timer.nsecsElapsed()) / 1e6 / std::max(pages, 1);
    EXPECT_EQ(list.currentIndex().row(), 1000);
    std::printf("[ figures  ] open 1000 instructions: %.1f ms (goal 200 ms); page: %.2f ms over %d pages "
                "(goal 16 ms)\n",
                openMs, pageMs, pages);
}

} // namespace
} // namespace block_test
