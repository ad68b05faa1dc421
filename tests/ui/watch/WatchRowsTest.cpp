// Watch rows: what each row shows, expansion and collapse with their tree codes, rows of items
// that went, and the sort.

#include "WatchTestSupport.h"

#include "definitions/NxDefinitionLists.h"
#include "items/events/NxEventReaction.h"
#include "ui/watch/NxWatchRows.h"

#include <tuple>

using namespace watchtest;

namespace {

// Compares the texts in the list model with the NxWatchItem rows behind them while rows are
// expanded, collapsed, sorted and reloaded. Row and Collapsed build entries that hold an id, a
// type mask and a watch mask but no name, so the names shown come from the database items.
// ToggleExpansion and SortByColumn change the document's entries and the model together, and both
// must keep the same order. Row numbers shift with every expansion, so each test has to count the
// rows inserted above the one it addresses.
class WatchRowsTest : public WatchTest {};

TEST_F(WatchRowsTest, ATableRangeExpandsIntoItsElementsWithTheLastAtTheCorner) {
    NxWatchDoc* window = NewWindow();
    ASSERT_NE(window, nullptr);
    auto table = Collapsed(kTemps, FloatTableKind(), 1);
    // The current index starts equal to the first one, as the other table rows in these tests do.
    table->m_nTableFirstIndex = table->m_nTableIndex = 3;
    table->m_nTableLastIndex = 7;
    window->AddWatchItem(std::move(table));
    EXPECT_EQ(Names(*window), std::vector<std::string>{"Temps [3-7]"});

    View(*window).ToggleExpansion(0);
    // Both ends belong to the range, so 3 to 7 gives 7 - 3 + 1 = 5 child rows.
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Temps [3-7]", "[ 3 ]", "[ 4 ]", "[ 5 ]", "[ 6 ]", "[ 7 ]"}));
    // This is a reference to the document's own list, so the same name shows the state after the
    // collapse further down.
    const NxWatchItems& rows = window->Items();
    EXPECT_EQ(rows[0]->m_arrTreeGlyphs, std::vector<uint8_t>{NxWatchGlyph::kExpandedTop});
    // A child carries two codes, its connector and then the leaf. Only the last child has the
    // corner as its connector, and only that row sets m_bLastAtThisLevel.
    EXPECT_EQ(rows[1]->m_arrTreeGlyphs, (std::vector<uint8_t>{NxWatchGlyph::kBranch, NxWatchGlyph::kLeaf}));
    EXPECT_EQ(rows[5]->m_arrTreeGlyphs, (std::vector<uint8_t>{NxWatchGlyph::kCorner, NxWatchGlyph::kLeaf}));
    EXPECT_EQ(rows[5]->m_bLastAtThisLevel, 1);
    EXPECT_EQ(rows[4]->m_bLastAtThisLevel, 0);
    EXPECT_TRUE(window->IsModified());

    View(*window).ToggleExpansion(0);
    // Collapsing removes the child rows from the document and does not merely hide them, so the
    // top row is alone again.
    EXPECT_EQ(Names(*window), std::vector<std::string>{"Temps [3-7]"});
    EXPECT_EQ(rows[0]->m_arrTreeGlyphs, std::vector<uint8_t>{NxWatchGlyph::kCollapsedTop});
}

TEST_F(WatchRowsTest, AStoredRangePastTheTablesEndIsClampedOnExpansion) {
    NxFloatTable small;
    // Four elements have the indexes 0 to 3, so the stored range 2 to 9 can only keep 2 and 3.
    small.SetNumberOfElements(4);
    AddItem(small, "Small", 50);
    NxWatchDoc* window = NewWindow();
    auto table = Collapsed(50, FloatTableKind(), 1);
    table->m_nTableFirstIndex = table->m_nTableIndex = 2;
    table->m_nTableLastIndex = 9;
    window->AddWatchItem(std::move(table));
    View(*window).ToggleExpansion(0);
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Small [2-3]", "[ 2 ]", "[ 3 ]"}));
    // The clamped end is written back into the parent entry, which is why its own label also
    // changes to [2-3].
    EXPECT_EQ(window->Items()[0]->m_nTableLastIndex, 3);
}

TEST_F(WatchRowsTest, PortionsOfTheMaskBecomeChildRowsAndTheParentIsRead) {
    NxWatchDoc* window = NewWindow();
    // Mask 5 is 1 + 4, so the portions of bits 1 and 4 become rows and the one of bit 2 is left
    // out.
    window->AddWatchItem(Collapsed(kLoop, NxTypeMask(0, 0x200, 0, 0, 0), 5));
    window->AddWatchItem(Collapsed(kPump, NxWatchKinds::Chart(), 15));
    View(*window).ToggleExpansion(0);
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Loop", "Input", "Setpoint", "Pump"}));
    // Collapsed() starts this at 0. Expansion turns it on because the children take their values
    // from the parent's reading.
    EXPECT_EQ(window->Items()[0]->m_bHasValueToScan, 1);
    EXPECT_EQ(window->Items()[1]->m_uWatchMask, 1u);
    EXPECT_EQ(window->Items()[2]->m_uWatchMask, 4u);
    // The loop's two child rows have moved the chart from row 1 to row 3. Its mask 15 is 1 + 2 + 4
    // + 8, so four portions follow.
    View(*window).ToggleExpansion(3);
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Loop", "Input", "Setpoint", "Pump", "Status", "Mode",
                                                        "Breakpoints", "Block Paused At"}));
}

TEST_F(WatchRowsTest, RowsShowTheirItemsCurrentNamesAndTypes) {
    NxWatchDoc* window = NewWindow();
    auto level = Row(kLevel, FloatKind());
    level->m_strAttribute = " : value";
    window->AddWatchItem(std::move(level));
    window->AddWatchItem(Row(kTarget, NxTypeMask(0, 0, 0, 0x80000010, 0), 0));
    // The cell joins the item's name and the attribute, while the entry itself keeps the plain
    // name, as checked at the end.
    EXPECT_EQ(Cell(*window, 0, 0), "Level : value");
    EXPECT_TRUE(Cell(*window, 1, 1).startsWith("Pointer to: ")) << Cell(*window, 1, 1).toStdString();
    EXPECT_EQ(window->Items()[0]->m_strName, "Level");
}

TEST_F(WatchRowsTest, AnEventReactionRowNamesItsEventAndReactionOfItsOwnFamily) {
    NxDefinitionLists& lists = m_app.GetDefinitionLists();
    // Both families receive an event 3 and a reaction 25 with different names, so a lookup in the
    // wrong family would show a wrong text and not merely an empty one.
    for (const auto& [pair, event, reaction] :
         {std::tuple{NxDefinitionLists::AnalogUnitPair, "3,3,8,Output Above Count,0,10000000,&Output,3,&Count,0",
                     "25,25,8,Ramp,1,1,3,&Point,0,3,&Rate,3,&Endpoint,0"},
          std::tuple{NxDefinitionLists::DigitalUnitPair, "3,3,8,Input On,0,10000000,&Output,3,&Count,0",
                     "25,25,8,Output Off,1,1,3,&Point,0,3,&Rate,3,&Endpoint,0"}}) {
        auto eventDefinition = std::make_unique<NxEventDefinition>();
        ASSERT_EQ(eventDefinition->ParseRecordLine(event), 1);
        lists.m_Events[pair].Add(std::move(eventDefinition));
        auto reactionDefinition = std::make_unique<NxReactionDefinition>();
        ASSERT_EQ(reactionDefinition->ParseRecordLine(reaction), 1);
        lists.m_Reactions[pair].Add(std::move(reactionDefinition));
    }
    const NxTypeMask analog(0, NxEventReaction::kAnalogKind, 0, 0, 0);
    const auto add = [&](int id, int reactionDefinition) {
        NxEventReaction item;
        item.SetTypeMask(analog);
        item.SetEventDefinitionId(3);
        item.SetReactionDefinitionId(reactionDefinition);
        AddItem(item, "ER" + std::to_string(id), id);
    };
    add(60, 25);
    add(61, 99); // a reaction no list holds
    NxWatchDoc* window = NewWindow();
    // This mask names all the families at once, so the row's kind cannot decide between them; the
    // family has to come from the item itself, which add() makes analog.
    const NxTypeMask everyFamily = NxEventReaction::AllEventReactions();
    window->AddWatchItem(Collapsed(60, everyFamily, 15));
    window->AddWatchItem(Collapsed(61, analog, 15));
    window->AddWatchItem(Row(60, analog, 1));
    // Joins columns 2 and 3, so that one comparison covers both the event and the reaction.
    const auto values = [window](int row) {
        return Cell(*window, row, 2).toStdString() + " | " + Cell(*window, row, 3).toStdString();
    };
    EXPECT_EQ(values(0), "Output Above Count | Ramp") << "the analog family, though the row's kind names both";
    // A reaction that is not found leaves only its own column empty; the event is still shown.
    EXPECT_EQ(values(1), "Output Above Count | ");
    EXPECT_EQ(values(2), " | ") << "a row that does not expand shows its value there";
    View(*window).ToggleExpansion(0);
    EXPECT_EQ(values(0), "Output Above Count | Ramp") << "expanded";
}

TEST_F(WatchRowsTest, AnItemThatWentShowsEmptyAndIsDroppedWhenTheWindowOpens) {
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Row(kLevel, FloatKind()));
    // No item has id 99, so this row behaves like one whose item was removed.
    window->AddWatchItem(Row(99, FloatKind()));
    // While the window is open the row stays, with an empty name, and it is saved with the others;
    // it goes only when the file is opened again.
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Level", ""}));
    ASSERT_TRUE(window->SaveModified());
    const std::string path = window->GetPathName();
    window->OnCloseDocument();
    NxWatchDoc* again = dynamic_cast<NxWatchDoc*>(Watches().OpenDocumentFile(path));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Names(*again), std::vector<std::string>{"Level"});
    // Dropping the row counts as a change, so the next save writes the file without it.
    EXPECT_TRUE(again->IsModified());
}

TEST_F(WatchRowsTest, SortingByNameGoesUpThenDownWithChildrenUnderTheirParents) {
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Row(kLevel, FloatKind()));
    // Mask 3 is 1 + 2, which gives the Status and Mode rows only.
    window->AddWatchItem(Collapsed(kPump, NxWatchKinds::Chart(), 3));
    window->AddWatchItem(Row(kCount, IntegerKind()));
    View(*window).ToggleExpansion(1);
    View(*window).SortByColumn(0);
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Count", "Level", "Pump", "Status", "Mode"}));
    View(*window).SortByColumn(0);
    // The second sort on the same column reverses the top-level rows only: Status still comes
    // before Mode, under Pump.
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Pump", "Status", "Mode", "Level", "Count"}));
}

TEST_F(WatchRowsTest, SortingByNameIgnoresCase) {
    Add<NxFloatVariable>("beta", 90);
    Add<NxFloatVariable>("Alpha", 91);
    Add<NxFloatVariable>("CHARLIE", 92);
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Row(90, FloatKind()));
    window->AddWatchItem(Row(kCount, IntegerKind()));
    window->AddWatchItem(Row(92, FloatKind()));
    window->AddWatchItem(Row(91, FloatKind()));
    View(*window).SortByColumn(0);
    // A comparison by character code would put "beta" last, because capitals come before small
    // letters; ignoring case puts it second.
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Alpha", "beta", "CHARLIE", "Count"}));
    View(*window).SortByColumn(0);
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Count", "CHARLIE", "beta", "Alpha"}));
}

// Each row is rebuilt where the sort puts it: its entry, its texts as the database gives them
// now, and no value shown before the sort (the scan fills them again).
TEST_F(WatchRowsTest, SortingRebuildsEachRowAtItsNewPlace) {
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Row(kLevel, FloatKind()));
    auto table = Collapsed(kTemps, FloatTableKind(), 1);
    table->m_nTableFirstIndex = table->m_nTableIndex = 3;
    table->m_nTableLastIndex = 5;
    window->AddWatchItem(std::move(table));
    window->AddWatchItem(Collapsed(kPump, NxWatchKinds::Chart(), 3));
    window->AddWatchItem(Row(kCount, IntegerKind()));
    NxWatchView& view = View(*window);
    // The lower row is expanded first. Opening the table first would insert three rows and move
    // the chart from row 2 to row 5.
    view.ToggleExpansion(2);
    view.ToggleExpansion(1);
    NxWatchListModel& model = view.Model();
    // Every row gets the same visible value, so a cell that survives the sort is noticed wherever
    // it lands.
    for (int row = 0; row < model.rowCount(); ++row)
        model.SetCell(row, NxWatchListModel::ivalColumn, QStringLiteral("7"), false);

    for (const char* direction : {"ascending", "descending"}) {
        SCOPED_TRACE(direction);
        view.SortByColumn(0);
        const NxWatchItems& items = window->Items();
        ASSERT_EQ(model.rowCount(), static_cast<int>(items.size()));
        for (int row = 0; row < model.rowCount(); ++row) {
            SCOPED_TRACE(row);
            NxWatchItem& item = *items[static_cast<size_t>(row)];
            // The addresses are compared, so the model must point at the very entry the document
            // holds at that place and not at an equal one.
            EXPECT_EQ(model.ItemAt(row), &item);
            // The expected texts are built afresh from the entry, so a text left behind from the
            // row's former place would differ.
            const NxWatchRowTexts texts = NxWatchRows::BuildTexts(item);
            EXPECT_EQ(model.Text(row, 0).toStdString(), std::string(texts.name));
            EXPECT_EQ(model.Text(row, 1).toStdString(), std::string(texts.type));
            EXPECT_EQ(model.Text(row, 2), QString());
        }
    }
    // The loop ends on the descending sort: the parents run from Temps to Count, but the elements
    // under Temps still count upwards.
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Temps [3-5]", "[ 3 ]", "[ 4 ]", "[ 5 ]", "Pump",
                                                        "Status", "Mode", "Level", "Count"}));
}

} // namespace
