// "Add Watch Entry": the entry its choices make for charts, variables, tables and pointers, its
// refusals, and the window fixed by a drop.

#include "WatchTestSupport.h"

#include "ui/controls/NxBalloon.h"
#include "ui/watch/NxDlgAddWatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace watchtest;

namespace {

// Works the Add Watch Entry dialog through its controls and then reads the watch document to see
// what entry came out. Item finds one of the fixture's items by id and kind, Open shows the dialog
// for it, and Box and Ok reach the portion boxes and the confirming button by control id. The
// dialog is shown rather than executed, so a test can change controls, confirm, look at the result
// and try again. Entries need a watch window opened beforehand. The last test leaves the dialog
// out and calls its static add directly.
class AddWatchTest : public WatchTest {
protected:
    std::unique_ptr<NxLumenItem> Item(int id, const NxTypeMask& mask) {
        std::unique_ptr<NxLumenItem> item;
        Db().FindItemById(item, id, mask, NxScopeStrategy, -1);
        EXPECT_NE(item, nullptr);
        return item;
    }
    // An empty window name leaves the choice of window to the user; a name, as a drop gives, fixes
    // it.
    std::unique_ptr<NxDlgAddWatch> Open(int id, const NxTypeMask& mask, const std::string& window = {}) {
        auto dialog = std::make_unique<NxDlgAddWatch>(*Item(id, mask), window, -1);
        dialog->show();
        return dialog;
    }
    // The portion boxes have consecutive control ids, and box n stands for bit n of the watch
    // mask: checking only box 1 gives mask 2.
    static QCheckBox* Box(NxDlgAddWatch& dialog, int index) {
        return Control<QCheckBox>(dialog, NxDlgAddWatch::kFirstPortionCheck + index);
    }
    // A click does not mean success: a refused entry leaves the result other than Accepted, so the
    // tests check result() or the document afterwards.
    static void Ok(NxDlgAddWatch& dialog) { Control<QPushButton>(dialog, 1)->click(); }
};

// Box 3 is visible and box 4 is not, so a chart offers four portions. Confirming without touching
// them takes them all.
TEST_F(AddWatchTest, AChartWithAllPortionsIsCollapsedAndWithOneIsFlat) {
    NxWatchDoc* window = NewWindow();
    auto all = Open(kPump, NxWatchKinds::Chart());
    EXPECT_EQ(Box(*all, 3)->text(), "Block Paused At");
    EXPECT_TRUE(Box(*all, 3)->isVisible());
    EXPECT_FALSE(Box(*all, 4)->isVisible());
    WriteSnapshot(all.get(), "NxDlgAddWatch-portions");
    Ok(*all);
    EXPECT_EQ(all->result(), QDialog::Accepted);
    ASSERT_EQ(window->Items().size(), 1u);
    const NxWatchItem& chart = *window->Items()[0];
    // All four bits together: 1 + 2 + 4 + 8 = 15. More than one portion makes the row expandable,
    // and it starts collapsed.
    EXPECT_EQ(chart.m_uWatchMask, 15u);
    EXPECT_EQ(chart.m_nExpansionState, 1);
    EXPECT_EQ(chart.m_arrTreeGlyphs, std::vector<uint8_t>{NxWatchGlyph::kCollapsedTop});

    auto mode = Open(kPump, NxWatchKinds::Chart());
    // The boxes start out checked, as the first dialog showed, so this click has to clear them;
    // otherwise checking box 1 could not give a mask of 2 alone.
    Control<QPushButton>(*mode, 3963)->click();
    Box(*mode, 1)->setChecked(true);
    Ok(*mode);
    const NxWatchItem& flat = *window->Items()[1];
    EXPECT_EQ(flat.m_uWatchMask, 2u);
    EXPECT_EQ(flat.m_nExpansionState, 0);
    EXPECT_EQ(flat.m_bHasValueToScan, 1);
    // A flat row of one portion names that portion in its attribute, which Names shows joined to
    // the item's name.
    EXPECT_EQ(flat.m_strAttribute, " : mode");
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Pump", "Pump : mode"}));
}

TEST_F(AddWatchTest, AVariableHasOneFixedPortion) {
    NxWatchDoc* window = NewWindow();
    auto dialog = Open(kLevel, FloatKind());
    EXPECT_TRUE(Box(*dialog, 0)->isChecked());
    EXPECT_FALSE(Box(*dialog, 0)->isEnabled());
    // With a single portion that is checked and locked, the two buttons that act on the whole set
    // of boxes are disabled as well.
    EXPECT_FALSE(Control<QPushButton>(*dialog, 3962)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(*dialog, 3963)->isEnabled());
    Ok(*dialog);
    ASSERT_EQ(window->Items().size(), 1u);
    EXPECT_EQ(window->Items()[0]->m_uWatchMask, 1u);
    EXPECT_TRUE(window->Items()[0]->m_strAttribute.empty());
}

TEST_F(AddWatchTest, ATableTakesAllItsIndexesOneOrNoneOutsideIt) {
    NxWatchDoc* window = NewWindow();
    auto all = Open(kTemps, FloatTableKind());
    EXPECT_EQ(Control<QLineEdit>(*all, 3978)->text(), "10");
    WriteSnapshot(all.get(), "NxDlgAddWatch-table");
    Ok(*all);
    // First and last index are both inclusive, so a table of 10 elements is watched from 0 to 9.
    EXPECT_EQ(window->Items()[0]->m_nTableFirstIndex, 0);
    EXPECT_EQ(window->Items()[0]->m_nTableLastIndex, 9);
    EXPECT_EQ(window->Items()[0]->m_nExpansionState, 1);

    auto single = Open(kTemps, FloatTableKind());
    Control<QRadioButton>(*single, 3969)->setChecked(true);
    // Index 10 is one past the last element, 9. The entry is refused with a balloon and the
    // document keeps its one row.
    Control<QLineEdit>(*single, 3971)->setText("10");
    Ok(*single);
    EXPECT_NE(single->result(), QDialog::Accepted);
    EXPECT_NE(GetBalloonMessage().find("Single Index "), std::string::npos) << GetBalloonMessage();
    EXPECT_EQ(window->Items().size(), 1u);
    // The refused dialog is still usable, so the index is corrected in place. A single element is
    // a range with equal ends, here 4 to 4, and makes a flat row.
    Control<QLineEdit>(*single, 3971)->setText("4");
    Ok(*single);
    ASSERT_EQ(window->Items().size(), 2u);
    const NxWatchItem& four = *window->Items()[1];
    EXPECT_EQ(four.m_nTableFirstIndex, 4);
    EXPECT_EQ(four.m_nTableLastIndex, 4);
    EXPECT_EQ(four.m_nTableIndex, 4);
    EXPECT_EQ(four.m_nExpansionState, 0);
}

TEST_F(AddWatchTest, APointerOrNoWindowIsRefusedWithItsMessage) {
    auto early = Open(kLevel, FloatKind());
    // This has to run before a window is opened; the second refusal below can then only come from
    // the missing portion.
    Ok(*early);
    EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{NxDlgAddWatch::kNoWindows});
    NewWindow();
    auto pointer = Open(kTarget, NxTypeMask(0, 0, 0, 0x80000010, 0));
    EXPECT_FALSE(Box(*pointer, 0)->isVisible());
    Ok(*pointer);
    // The first refusal is still in the list, so only the last message is compared.
    EXPECT_EQ(m_messages->Texts().back(), NxDlgAddWatch::kNoPortion);
    EXPECT_NE(pointer->result(), QDialog::Accepted);
}

TEST_F(AddWatchTest, FromADropTheWindowIsFixed) {
    NewWindow("A.wth");
    NewWindow("B.wth");
    // The window is named without its extension: "B" selects the one opened as B.wth. The same
    // item opened without a name gets the first window, A, and a list that can be changed.
    auto dialog = Open(kLoop, NxTypeMask(0, 0x200, 0, 0, 0), "B");
    auto* list = Control<QComboBox>(*dialog, NxDlgAddWatch::kWatchWindowList);
    EXPECT_EQ(list->currentText(), "B");
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(*dialog, 3964)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(*dialog, 3979)->isEnabled());
    auto free = Open(kLoop, NxTypeMask(0, 0x200, 0, 0, 0));
    EXPECT_EQ(Control<QComboBox>(*free, NxDlgAddWatch::kWatchWindowList)->currentText(), "A");
    EXPECT_TRUE(Control<QComboBox>(*free, NxDlgAddWatch::kWatchWindowList)->isEnabled());
}

} // namespace

namespace {

TEST_F(AddWatchTest, TheStraightAddGoesOnlyIntoTheOnlyWindowAsAFlatRowOfItsPortion) {
    NxWatchDoc* window = NewWindow();
    // The return value tells whether a row was added. The 1 is the portion, which becomes the
    // row's watch mask.
    EXPECT_TRUE(NxDlgAddWatch::AddToOnlyWatchWindow(*Item(kLevel, FloatKind()), 1));
    ASSERT_EQ(window->Items().size(), 1u);
    EXPECT_EQ(window->Items()[0]->m_uWatchMask, 1u);
    EXPECT_EQ(window->Items()[0]->m_bHasValueToScan, 1);
    EXPECT_EQ(Names(*window), std::vector<std::string>{"Level"});
    // With two windows nothing is added: the caller asks with the dialog.
    NewWindow("Other.wth");
    EXPECT_FALSE(NxDlgAddWatch::AddToOnlyWatchWindow(*Item(kLevel, FloatKind()), 1));
    EXPECT_EQ(window->Items().size(), 1u);
}

} // namespace
