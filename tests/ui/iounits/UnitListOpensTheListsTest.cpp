// The unit list's Event/Reactions button with the program's own strategy windows: the list of
// the unit opens over the unit list, and a delete there refreshes the unit's reference count.

#include "IoUnitTestSupport.h"

#include "items/events/NxEventReaction.h"
#include "ui/controls/NxListViewControl.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/iounits/NxDlgConfigureER.h"
#include "ui/iounits/NxDlgConfigureIO.h"
#include "ui/iounits/NxDlgConfigurePID.h"
#include "ui/iounits/NxDlgConfigurePoint.h"

#include <QPushButton>

#include <functional>
#include <memory>

namespace iounits_test {
namespace {

class UnitListOpensTheListsTest : public BasicDialogTest<IoUnitDialogApp> {
protected:
    // The hooks are replaced after the base SetUp and before a test makes its first dialog, so
    // every list window a test opens comes from QtStrategyUiHooks.
    void SetUp() override {
        BasicDialogTest::SetUp();
        m_app.GetUiHooks().SetStrategy(std::make_unique<QtStrategyUiHooks>());
        m_app.AddUnitType("1", "Brain", 8, 16, 16, 0, 0, 16);
    }
};

TEST_F(UnitListOpensTheListsTest, ADeleteInTheEventReactionListRefreshesTheUnitsReferenceCount) {
    m_app.StoreUnit<NxDigitalIoUnit>(1, "A", 0x1, 8, "10.0.0.1");
    std::unique_ptr<NxIoUnit> unit = m_app.FindUnit(1);
    unit->SetNumERs(16);
    unit->AllocateErGroups(16);
    // The count is set by hand, and UpdateItem then writes this copy of the unit back to the
    // strategy. The unit list has to show 1 after AddItem below, so adding the event/reaction
    // through the data layer is not expected to count a second reference.
    unit->AddReference(-1); // the event/reaction's
    m_app.GetDataDude().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    NxEventReaction item;
    item.SetName("Alarm");
    item.SetId(7);
    item.SetTypeMask(NxTypeMask(0, 0x8, 0, 0, 0));
    item.SetUnitId(1);
    item.SetNumber(0);
    item.SetDescription(" ");
    ASSERT_EQ(m_app.GetDataDude().AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0), 1);

    NxDlgConfigureIO units(nullptr, 1);
    ASSERT_TRUE(ShowActive(&units));
    auto& unitRows = *Control<NxListViewControl>(units, NxDlgConfigureIO::kListId);
    EXPECT_EQ(unitRows.GetModel()->index(0, 6).data().toString(), "1");
    bool overTheUnitList = false;
    // The answer is set up before the click because the click opens a modal window and does not
    // return until that window closes. OK is pressed whatever the window turns out to be, so a
    // wrong one shows as a failed overTheUnitList below.
    WhenModal([&overTheUnitList, &units](QWidget* modal) {
        auto* list = dynamic_cast<NxDlgConfigureER*>(modal);
        overTheUnitList = list && list->parentWidget() == &units;
        if (list) {
            list->SelectRow(0);
            list->OnDelete();
        }
        QTest::mouseClick(Control<QPushButton>(*modal, NxLumenDialog::kOkId), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QPushButton>(units, NxDlgConfigureIO::kEventReactionsId), Qt::LeftButton);
    EXPECT_TRUE(overTheUnitList);
    std::unique_ptr<NxLumenItem> gone;
    // The pointer starts empty and is still empty afterwards only if no event/reaction with id 7
    // is found.
    m_app.GetDataDude().FindItemById(gone, 7, NxEventReaction::AllEventReactions(), NxScopeStrategy, -1);
    EXPECT_EQ(gone, nullptr);
    // The same open dialog's model is read again: the row went from 1 to 0 without the unit list
    // being reopened.
    EXPECT_EQ(unitRows.GetModel()->index(0, 6).data().toString(), "0");
    EXPECT_TRUE(m_app.Document().GetNeedsCompile());
}

TEST_F(UnitListOpensTheListsTest, EachPositionListClosesAcceptedAndItsHelpOpensItsTopic) {
    m_app.StoreUnit<NxDigitalIoUnit>(1, "A", 0x1, 8, "10.0.0.1");
    // Each row holds a function and not a dialog, so that a dialog is built only when its turn
    // comes and is destroyed before the next one.
    const struct {
        const char* name;
        std::function<std::unique_ptr<NxLumenDialog>()> open;
        uint32_t topic;
    } rows[] = {
        {"pidLoops", [] { return std::make_unique<NxDlgConfigurePID>(nullptr, 1, -1); }, 6501},
        {"eventReactions", [] { return std::make_unique<NxDlgConfigureER>(nullptr, 1, -1); }, 8001},
        {"points", [] { return std::make_unique<NxDlgConfigurePoint>(nullptr, 1, -1); }, 5001},
    };
    for (const auto& row : rows) {
        // Topics left from the row before would make the comparison with a single topic fail.
        m_help.clear();
        std::unique_ptr<NxLumenDialog> dialog = row.open();
        ASSERT_TRUE(ShowActive(dialog.get())) << row.name;
        QTest::mouseClick(Control<QPushButton>(*dialog, NxLumenDialog::kHelpId), Qt::LeftButton);
        EXPECT_EQ(HelpTopics(), std::vector<uint32_t>{row.topic}) << row.name;
        // Help must leave the dialog open, since OK is pressed on it next.
        EXPECT_TRUE(dialog->isVisible()) << row.name;
        QTest::mouseClick(Control<QPushButton>(*dialog, NxLumenDialog::kOkId), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible()) << row.name;
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << row.name;
    }
}

} // namespace
} // namespace iounits_test
