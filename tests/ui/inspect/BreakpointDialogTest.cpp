// The Breakpoints and Add Breakpoint dialogs over a strategy in Debug mode whose engine is the
// fake control engine: the rows, removing, sorting, what OK sends and stores, a refusal, and
// the blocks offered for a new breakpoint.

#include "InspectTestSupport.h"

#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxScriptBlock.h"
#include "platform/docview/NxDocTemplate.h"
#include "strategy/NxBreakpointList.h"
#include "ui/watch/NxDlgAddBreakpoint.h"
#include "ui/watch/NxDlgBreakpoint.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using Slots = NxDlgBreakpoint::Slots;

// A breakpoint on a whole block has kind 1 and no line, given as -1: Block(0, 5) is {1, 0, 5, -1}.
// A breakpoint on a script line has kind 2 and its line, as in {2, 0, 4, 12}.
NxBreakpointRecord Block(int chart, int block) {
    return {1, chart, block, -1};
}

// Gives each test two open charts with known blocks: 3, 4 and 5 in Main, 2 in Pump. The tests rely
// on chart 7 and block 99 being absent, so adding either here would break them.
class BreakpointDialogTest : public InspectTest {
protected:
    void SetUp() override {
        InspectTest::SetUp();
        // Main (0) and Pump (1) have open windows.
        for (int chart : {0, 1}) {
            // The template takes the document over and hands back a plain pointer, which then
            // serves as the chart's scope in the database. The scope's name is what the dialogs
            // show for the chart.
            NxDocument* document = m_app.GetChartTemplate()->AddDocument(std::make_unique<CChartDoc>(chart));
            Db().AddScope(chart == 0 ? "Main" : "Pump", NxScopeChart, chart,
                          dynamic_cast<NxFlowchartDocumentSeam*>(document));
        }
        AddBlock<NxActionBlock>(0, 3, "Fill");
        AddBlock<NxScriptBlock>(0, 4, "Main_Block");
        // The line break in this name is deliberate: the dialogs must show it in one row as "Level
        // High".
        AddBlock<NxConditionBlock>(0, 5, "Level\r\nHigh");
        AddBlock<NxActionBlock>(1, 2, "Run");
        m_app.m_Strategy.SetMode(NxAppCore::modeDebug);
    }
    template <class Kind> void AddBlock(int chart, int id, const char* name) {
        Kind block;
        block.SetId(id);
        block.SetName(name);
        ASSERT_EQ(Db().AddGraphic(block, NxScopeChart, chart), 1);
    }
    // Stores the breakpoints in the strategy's records with their blocks' marks.
    void Store(const std::vector<NxBreakpointRecord>& records) {
        for (const NxBreakpointRecord& record : records) {
            // With no breakpoints stored yet, the records take the slots in the order given, which
            // the slot numbers in the expected commands depend on.
            m_app.m_Strategy.AddBreakpoint(record);
            NxDataDude::GraphicCopy graphic;
            Db().FindGraphicById(graphic, record.blockId, NxScopeChart, record.flowchartId);
            if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get())) {
                // The kind doubles as the mark's bit, 1 for the block and 2 for a line in it. The
                // changed block is then written back with UpdateGraphic; a record whose block is
                // not found is stored without a mark.
                block->SetBreakpointFlags(static_cast<uint16_t>(record.kind));
                Db().UpdateGraphic(*block, NxScopeChart, record.flowchartId);
            }
        }
    }
    Slots Stored() const {
        Slots records;
        // Unused slots are copied too and equal a default record, so a strategy without
        // breakpoints compares equal to Slots().
        for (int slot = 0; slot < kBreakpointSlots; ++slot)
            records[static_cast<size_t>(slot)] = m_app.m_Strategy.GetBreakpoint(slot);
        return records;
    }
    // Gives the block's marks as bits: 1 for a block breakpoint, 2 for an instruction breakpoint,
    // 3 for both, 0 for none, and -1 if there is no such instruction block.
    int Marks(int chart, int block) {
        NxDataDude::GraphicCopy graphic;
        Db().FindGraphicById(graphic, block, NxScopeChart, chart);
        auto* instructions = dynamic_cast<NxInstructionBlock*>(graphic.get());
        return instructions ? instructions->HasBlockBreakpoint() | (instructions->HasInstructionBreakpoint() << 1) : -1;
    }
    static QTreeWidget* List(NxDlgBreakpoint& dialog) {
        return Control<QTreeWidget>(dialog, NxDlgBreakpoint::kListId);
    }
    // One string for each row in the order shown, its cells joined by " | ", so that a whole list
    // can be compared at once.
    static std::vector<std::string> Rows(QTreeWidget* list) {
        std::vector<std::string> rows;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list->columnCount(); ++column)
                cells << list->topLevelItem(row)->text(column);
            rows.push_back(cells.join(" | ").toStdString());
        }
        return rows;
    }
    // The index of the first selected row, or -1 if none is selected.
    static int Selected(QTreeWidget* list) {
        const QList<QTreeWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front());
    }
    // Runs the Breakpoints dialog over the strategy's records and lets the handler work it
    // before it closes.
    void RunDialog(std::function<void(NxDlgBreakpoint&)> handler) {
        // Set up before Run, which returns only when the dialog has closed. Each handler must
        // therefore close the dialog itself, here by calling accept.
        WhenModal([handler](QWidget* window) { handler(*dynamic_cast<NxDlgBreakpoint*>(window)); });
        NxDlgBreakpoint::Run(nullptr);
    }
};

TEST_F(BreakpointDialogTest, TheRowsNameEachBreakpointsChartAndBlock) {
    Slots records;
    records[0] = Block(0, 3);
    records[1] = {2, 0, 4, 12};
    records[2] = Block(1, 99);
    // Pump is open but has no block 99: the row stays, with the same text in place of both name
    // and type.
    records[3] = Block(7, 3); // a chart that is gone
    records[4] = Block(0, 5);
    NxDlgBreakpoint dialog(records, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    QTreeWidget* list = List(dialog);
    EXPECT_EQ(list->headerItem()->text(0), "Chart/Sub Name");
    EXPECT_EQ(list->headerItem()->text(3), "Block Type");
    std::vector<std::string> rows = Rows(list);
    // Sorted here so that the comparison does not depend on the order in which the dialog lists
    // its rows.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Main | 3 | Fill | Action",
                        "Main | 4 | Main_Block (Line 12) | VelkScript",
                        "Main | 5 | Level High | Condition",
                        "Pump | 99 | Unable to find a block with an ID of 99. | Unable to find a block with an ID of 99.",
                    }));
    EXPECT_EQ(dialog.WorkingSlots()[3], NxBreakpointRecord()) << "the gone chart's breakpoint is dropped";
    EXPECT_FALSE(Control(dialog, NxDlgBreakpoint::kAddId)->isVisible());
    WriteSnapshot(&dialog, "Breakpoints");

    // Sorting by Block ID, then again the other way.
    QHeaderView* header = list->header();
    // The middle of the Block ID column's header, in the coordinates of the header's viewport,
    // which gets the click.
    const QPoint blockId(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, blockId);
    const auto ids = [list] {
        std::vector<int> ids;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            ids.push_back(list->topLevelItem(row)->text(1).toInt());
        return ids;
    };
    const std::vector<int> once = ids();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, blockId);
    std::vector<int> twice = ids();
    // The second click must give the exact reverse of the first, for example 3, 4, 5, 99 and then
    // 99, 5, 4, 3. The check below accepts either direction for the first click.
    std::reverse(twice.begin(), twice.end());
    EXPECT_EQ(twice, once);
    EXPECT_TRUE(std::is_sorted(once.begin(), once.end()) || std::is_sorted(once.rbegin(), once.rend()));
}

TEST_F(BreakpointDialogTest, RemoveSelectsTheRowAboveAndRemoveAllEmptiesTheList) {
    Slots records;
    records[0] = Block(0, 3);
    records[1] = Block(0, 5);
    records[2] = Block(1, 2);
    NxDlgBreakpoint dialog(records, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    QTreeWidget* list = List(dialog);
    auto* remove = Control<QPushButton>(dialog, NxDlgBreakpoint::kRemoveId);
    auto* removeAll = Control<QPushButton>(dialog, NxDlgBreakpoint::kRemoveAllId);
    // Row 2 of three goes first, which leaves rows 0 and 1, so the selection has to move up to 1.
    list->setCurrentItem(list->topLevelItem(2));
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(Selected(list), 1) << "the last row removed: the row above";
    list->setCurrentItem(list->topLevelItem(0));
    // The Delete key removes the current row as the button does. Row 0 goes, and the row that was
    // below it is now row 0 and selected.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Selected(list), 0) << "the same index";
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(removeAll->isEnabled());

    // A new dialog over the same records, because the first has no rows left for Remove All.
    NxDlgBreakpoint again(records, nullptr);
    ASSERT_TRUE(ShowActive(&again));
    QTest::mouseClick(Control<QPushButton>(again, NxDlgBreakpoint::kRemoveAllId), Qt::LeftButton);
    EXPECT_EQ(List(again)->topLevelItemCount(), 0);
    EXPECT_EQ(again.WorkingSlots(), Slots());
}

TEST_F(BreakpointDialogTest, OkSendsOnlyWhatChanged) {
    // Slots 0 and 1 belong to Main, slot 2 to Pump.
    Store({Block(0, 3), {2, 0, 4, 12}, Block(1, 2)});
    ASSERT_EQ(Marks(0, 3), 1);

    // Unchanged: no command.
    RunDialog([](NxDlgBreakpoint& dialog) { dialog.accept(); });
    EXPECT_TRUE(Commands().empty()) << ::testing::PrintToString(Commands());

    // One removed: its slot cleared, its block's mark gone, Main keeps its breakpoints on.
    RunDialog([](NxDlgBreakpoint& dialog) {
        QTreeWidget* list = List(dialog);
        // The row is found by its Block ID text, since its position depends on the list's order.
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->text(1) == "3")
                list->setCurrentItem(list->topLevelItem(row));
        dialog.OnRemove();
        dialog.accept();
    });
    // The number before BP! is the slot. No BREAKOFF follows, because Main still has the
    // breakpoint in slot 1.
    EXPECT_EQ(Commands(), std::vector<std::string>{"0 0 0 BP!"});
    EXPECT_EQ(Marks(0, 3), 0);
    EXPECT_EQ(m_app.m_Strategy.GetBreakpoint(0), NxBreakpointRecord());

    // Remove All: every used slot cleared, breakpoints off for each chart.
    m_engine.ClearRequests();
    RunDialog([](NxDlgBreakpoint& dialog) {
        dialog.OnRemoveAll();
        dialog.accept();
    });
    // Slot 0 is already free and sends nothing. Slot 1 was Main's last breakpoint and slot 2
    // Pump's only one, so each clearing is followed by that chart's BREAKOFF.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"0 0 1 BP!", "&Main BREAKOFF", "0 0 2 BP!", "&Pump BREAKOFF"}));
    EXPECT_EQ(Stored(), Slots());
    EXPECT_EQ(Marks(0, 4), 0);
    EXPECT_EQ(Marks(1, 2), 0);
}

TEST_F(BreakpointDialogTest, ANewBreakpointIsSetAndARefusalFreesItsSlotWhileTheOthersGoOn) {
    Store({Block(0, 3)});
    // Slot 0 stays as stored, so only the two added records are new to the engine.
    Slots working = Stored();
    working[1] = Block(1, 2);
    working[2] = Block(0, 5);
    // The engine refuses just the command for chart 1, block 2, which is written 1_2; the scripted
    // reply is an error code with no text.
    Answer({{"1 ' 1_2 0 BP!", {-28, ""}}});
    ApplyBreakpointList(m_app.m_Strategy, working);
    // The strategy's slots need not match the working ones: block 5 stood in working slot 2, but
    // slot 1 was free again after the refusal. With block 3 in slot 0 that makes two breakpoints.
    EXPECT_EQ(m_app.m_Strategy.GetBreakpoint(1), Block(0, 5)) << "the refused slot was freed and used again";
    EXPECT_EQ(m_app.m_Strategy.GetBreakpointCount(), 2);
    EXPECT_EQ(Marks(1, 2), 0);
    EXPECT_EQ(Marks(0, 5), 1);
    const std::vector<std::string> texts = m_messages->Texts();
    // Looks through all the messages shown, so others beside this one do not fail the test.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Control engine is unable to set breakpoint."), texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_TRUE(Received("1 ' 0_5 0 BP!")) << ::testing::PrintToString(Commands());
    EXPECT_TRUE(Received("&Main BREAKON"));
}

TEST_F(BreakpointDialogTest, AddBreakpointOffersTheBlocksOfTheChosenChart) {
    // The dialog gets the breakpoints already set, so that it can leave their blocks out of its
    // list.
    Slots records;
    records[0] = Block(0, 3);
    NxDlgAddBreakpoint add(records, nullptr);
    ASSERT_TRUE(ShowActive(&add));
    auto* combo = Control<QComboBox>(add, NxDlgAddBreakpoint::kChartComboId);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "Main") << "the first open chart window's chart";
    auto* list = Control<QTreeWidget>(add, NxDlgAddBreakpoint::kBlockListId);
    EXPECT_EQ(list->headerItem()->text(0), "ID");
    EXPECT_EQ(list->headerItem()->text(2), "Type");
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"4 | Main_Block | VelkScript", "5 | Level High | Condition"}))
        << "block 3 is a block breakpoint already";
    WriteSnapshot(&add, "AddBreakpoint");
    // Choosing Pump refills the list at once with that chart's only block.
    combo->setCurrentIndex(1);
    EXPECT_EQ(Rows(list), std::vector<std::string>{"2 | Run | Action"});
    list->setCurrentItem(list->topLevelItem(0));
    // The dialog is shown without a modal loop, so OK is clicked directly and the result is read
    // from its members.
    QTest::mouseClick(Control<QPushButton>(add, NxLumenDialog::kOkId), Qt::LeftButton);
    EXPECT_TRUE(add.m_bAccepted);
    // The new record is a block breakpoint, {1, 1, 2, -1}: kind 1, with no line.
    EXPECT_EQ(add.m_NewBreakpoint, Block(1, 2));
}

} // namespace
