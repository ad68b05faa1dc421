// The Watch buttons of the live inspection windows with one watch window open: the variable and
// point windows of one portion add a row at once, every other window asks with Add Watch Entry
// (the event/reaction view's is with its own tests, which have what it needs to open).

#include "WatchTestSupport.h"

#include "charts/NxChart.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "items/NxStreamVariable.h"
#include "ui/inspect/NxDlgChartInspect.h"
#include "ui/inspect/NxDlgCommunctionVariableInspect.h"
#include "ui/inspect/NxDlgTableInspect.h"
#include "ui/inspect/NxDlgVariableInspect.h"
#include "ui/inspect/NxDlgViewAnalogPoint.h"
#include "ui/inspect/NxDlgViewDigitalPoint.h"

#include <QPushButton>

#include <functional>

using namespace watchtest;

namespace {

// Presses the Watch button of several live inspection dialogs and checks which of two outcomes
// follows: a row added straight to the open watch document, or a request for the add dialog with
// no row added. SetUp installs recording hooks in the application, so a request can be read back
// from m_runs. One test runs a table of dialogs against a single watch document, emptying the
// document and the record before each case. The other opens two documents and expects even a
// variable to ask.
class InspectionWatchTest : public WatchTest {
protected:
    void SetUp() override {
        WatchTest::SetUp();
        m_hooks = &m_app.GetUiHooks().SetDebug(std::make_unique<RecordingDebugHooks>());
    }
    // The mask is set before AddItem, so the item already has its kind when it is stored. The same
    // object is then handed back for the dialog's constructor.
    template <class Item> Item Stored(Item item, const std::string& name, int id, const NxTypeMask& mask) {
        item.SetTypeMask(mask);
        AddItem(item, name, id);
        return item;
    }
    // Borrowed: SetDebug takes over the hooks object, and this points at it from SetUp on.
    RecordingDebugHooks* m_hooks = nullptr;
};

TEST_F(InspectionWatchTest, OnePortionWindowsAddAtOnceTheOthersAsk) {
    // The rows reach the fixture's protected helpers through the test's own class.
    using Self = std::remove_reference_t<decltype(*this)>;
    using Open = std::function<NxLiveInspectDialog*(Self&)>;
    // Each case carries its own watchId because every dialog class declares its own kWatchId for
    // the button.
    struct Row {
        const char* name;
        Open open;
        int watchId;
        // A nonzero value is also the m_uWatchMask the added row must carry, for example 1 for the
        // variable and 8 for the digital point that shows only its value.
        uint32_t straightPortion; // 0: the dialog runs
    };
    const Row rows[] = {
        {"variable",
         [](Self& t) {
             std::unique_ptr<NxLumenItem> level;
             // The mask in the lookup has to fit the class cast to below, since static_cast checks
             // nothing at run time.
             t.Db().FindItemById(level, kLevel, FloatKind(), NxScopeStrategy, -1);
             return new NxDlgVariableInspect(static_cast<NxLumenVariable&>(*level));
         },
         NxDlgVariableInspect::kWatchId, 1},
        {"analog point",
         [](Self& t) {
             return new NxDlgViewAnalogPoint(
                 t.Stored(NxAnalogPoint(), "Temp", 50, NxTypeMask(0, 0x1, 0, 0, 0)));
         },
         NxDlgViewAnalogPoint::kWatchId, 1},
        {"digital point, state only",
         [](Self& t) {
             // The three digital point cases differ in their type mask, and that alone changes the
             // outcome: 0x80000000 adds portion 1, 0x40000002 adds portion 8, and 0x40000000
             // leaves more than one portion to choose from, so the dialog is asked for. Each has
             // its own id, 51 to 53, because all are stored in the same strategy scope.
             return new NxDlgViewDigitalPoint(
                 t.Stored(NxDigitalPoint(), "Door", 51, NxTypeMask(0x80000000, 0, 0, 0, 0)));
         },
         NxDlgViewDigitalPoint::kWatchId, 1},
        {"digital point, value only",
         [](Self& t) {
             return new NxDlgViewDigitalPoint(
                 t.Stored(NxDigitalPoint(), "Shaft", 52, NxTypeMask(0x40000002, 0, 0, 0, 0)));
         },
         NxDlgViewDigitalPoint::kWatchId, 8},
        {"digital point, state and latches",
         [](Self& t) {
             return new NxDlgViewDigitalPoint(
                 t.Stored(NxDigitalPoint(), "Gate", 53, NxTypeMask(0x40000000, 0, 0, 0, 0)));
         },
         NxDlgViewDigitalPoint::kWatchId, 0},
        {"table",
         [](Self& t) {
             std::unique_ptr<NxLumenItem> temps;
             t.Db().FindItemById(temps, kTemps, FloatTableKind(), NxScopeStrategy, -1);
             return new NxDlgTableInspect(static_cast<NxLumenTable&>(*temps));
         },
         NxDlgTableInspect::kWatchId, 0},
        {"chart",
         [](Self& t) {
             std::unique_ptr<NxLumenItem> pump;
             t.Db().FindItemById(pump, kPump, NxWatchKinds::Chart(), NxScopeStrategy, -1);
             return new NxDlgChartInspect(static_cast<NxChart&>(*pump));
         },
         NxDlgChartInspect::kWatchId, 0},
        {"communication handle",
         [](Self& t) {
             return new NxDlgCommunctionVariableInspect(
                 t.Stored(NxStreamVariable(), "Port", 55, NxStreamVariable().GetTypeMask()));
         },
         NxDlgCommunctionVariableInspect::kWatchId, 0},
    };
    NxWatchDoc* window = NewWindow();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All cases share one document, so the rows of the case before are removed first; the size
        // checks below count from zero.
        while (!window->Items().empty())
            window->DeleteRow(0);
        m_hooks->m_runs.clear();
        NxLiveInspectDialog* live = row.open(*this);
        live->show();
        Control<QPushButton>(*live, row.watchId)->click();
        if (row.straightPortion) {
            EXPECT_TRUE(m_hooks->m_runs.empty());
            ASSERT_EQ(window->Items().size(), 1u);
            const NxWatchItem& added = *window->Items()[0];
            EXPECT_EQ(added.m_Id, live->Item().GetId());
            EXPECT_EQ(added.m_uWatchMask, row.straightPortion);
            // A row added without asking is flat, with nothing to expand, and is marked as having
            // a value to read.
            EXPECT_EQ(added.m_nExpansionState, 0);
            EXPECT_EQ(added.m_bHasValueToScan, 1);
        } else {
            EXPECT_TRUE(window->Items().empty());
            ASSERT_EQ(m_hooks->m_runs.size(), 1u);
            EXPECT_EQ(m_hooks->m_runs[0].item, live->Item().GetName());
            EXPECT_EQ(m_hooks->m_runs[0].window, "") << "no window is chosen for the user";
            EXPECT_EQ(m_hooks->m_runs[0].position, -1);
        }
        // The checks above still read live->Item(), so the dialog is closed and disposed of only
        // after them.
        live->close();
        DeleteClosed();
    }
}

// The same variable adds its row at once when a single window is open. With two there is no
// telling which one is meant, so the request is recorded once and neither document changes.
TEST_F(InspectionWatchTest, WithTwoWatchWindowsEvenAVariableAsks) {
    NxWatchDoc* first = NewWindow();
    NxWatchDoc* second = NewWindow("Other.wth");
    std::unique_ptr<NxLumenItem> level;
    Db().FindItemById(level, kLevel, FloatKind(), NxScopeStrategy, -1);
    auto* live = new NxDlgVariableInspect(static_cast<NxLumenVariable&>(*level));
    live->show();
    Control<QPushButton>(*live, NxDlgVariableInspect::kWatchId)->click();
    EXPECT_EQ(m_hooks->m_runs.size(), 1u);
    EXPECT_TRUE(first->Items().empty());
    EXPECT_TRUE(second->Items().empty());
}

} // namespace
