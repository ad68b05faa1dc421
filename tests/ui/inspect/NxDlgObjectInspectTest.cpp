// The Inspect chooser: Debug > Inspect... opens a further window each time through the program's
// chooser; the scope radio buttons enable and relabel the chart or subroutine choice; the
// window keeps its width and grows only taller; View does nothing.

#include "ui/controls/DialogTestSupport.h"

#include "application/NxLumenApp.h"
#include "core/NxCommandIds.h"
#include "ui/inspect/NxDlgObjectInspect.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Exercises the window that the Inspect command opens, going through the application's command and
// not through a constructor. Each test starts with an installed chooser, sends the command and
// finds the new windows with Choosers, which looks among the visible top-level widgets. The
// controls are then reached by id and clicked, and their state is read back. TearDown takes the
// chooser out and closes what is still open, so no window is counted by the next test.
class ObjectInspectTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The command reaches the chooser through this pointer, so it has to be set before a test
        // sends kInspect.
        NxInspectChooser::Install(&m_chooser);
    }
    void TearDown() override {
        // The installed pointer is to a member of the fixture and must not outlive it.
        NxInspectChooser::Install(nullptr);
        for (NxDlgObjectInspect* window : Choosers())
            window->close();
        // Deletes the closed windows now, since no event loop runs between tests to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static std::vector<NxDlgObjectInspect*> Choosers() {
        std::vector<NxDlgObjectInspect*> found;
        // A closed window stays among the top-level widgets until its deferred deletion, so only
        // visible ones count. The result is a list of its own, which lets TearDown close windows
        // while walking it.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* chooser = dynamic_cast<NxDlgObjectInspect*>(window); chooser && chooser->isVisible())
                found.push_back(chooser);
        return found;
    }
    QtInspectChooser m_chooser;
    static bool Checked(const QWidget& window, int id) {
        return Control<QRadioButton>(window, id)->isChecked();
    }
    static bool Enabled(const QWidget& window, int id) { return Control(window, id)->isEnabled(); }
};

TEST_F(ObjectInspectTest, EachInspectCommandOpensAFurtherChooserWithTheGlobalScope) {
    ASSERT_TRUE(m_app.OnCommand(NxCommandId::kInspect));
    ASSERT_TRUE(m_app.OnCommand(NxCommandId::kInspect));
    const std::vector<NxDlgObjectInspect*> windows = Choosers();
    ASSERT_EQ(windows.size(), 2u) << "no single-instance check";
    const NxDlgObjectInspect& window = *windows.front();
    EXPECT_EQ(window.windowTitle(), "Inspect");
    EXPECT_TRUE(Checked(window, NxDlgObjectInspect::kGlobalId));
    EXPECT_TRUE(Checked(window, NxDlgObjectInspect::kChartId));
    // The chart or subroutine choice keeps its check mark under the global scope but cannot be
    // used.
    for (int id : {NxDlgObjectInspect::kChartId, NxDlgObjectInspect::kSubroutineId,
                   NxDlgObjectInspect::kScopeListId, NxDlgObjectInspect::kScopeLabelId})
        EXPECT_FALSE(Enabled(window, id)) << id;
    EXPECT_EQ(Control<QLabel>(window, NxDlgObjectInspect::kScopeLabelId)->text(), "Cha&rts:");
    WriteSnapshot(windows.front(), "ObjectInspect");
}

TEST_F(ObjectInspectTest, LocalScopeOffersChartOrSubroutine) {
    ASSERT_TRUE(m_app.OnCommand(NxCommandId::kInspect));
    NxDlgObjectInspect& window = *Choosers().front();
    auto* label = Control<QLabel>(window, NxDlgObjectInspect::kScopeLabelId);

    // click() acts as a user's click and emits the button's signals, so the enabling is tested
    // along with the check mark.
    Control<QRadioButton>(window, NxDlgObjectInspect::kLocalId)->click();
    for (int id : {NxDlgObjectInspect::kChartId, NxDlgObjectInspect::kSubroutineId,
                   NxDlgObjectInspect::kScopeListId, NxDlgObjectInspect::kScopeLabelId})
        EXPECT_TRUE(Enabled(window, id)) << id;
    EXPECT_TRUE(Checked(window, NxDlgObjectInspect::kLocalId));
    EXPECT_TRUE(Checked(window, NxDlgObjectInspect::kChartId)) << "the two choices are separate groups";

    Control<QRadioButton>(window, NxDlgObjectInspect::kSubroutineId)->click();
    EXPECT_EQ(label->text(), "Su&broutines:");
    EXPECT_TRUE(Checked(window, NxDlgObjectInspect::kLocalId));
    WriteSnapshot(&window, "ObjectInspectSubroutines");
    // Going back shows that the label follows the choice in both directions.
    Control<QRadioButton>(window, NxDlgObjectInspect::kChartId)->click();
    EXPECT_EQ(label->text(), "Cha&rts:");

    Control<QRadioButton>(window, NxDlgObjectInspect::kGlobalId)->click();
    EXPECT_FALSE(Enabled(window, NxDlgObjectInspect::kSubroutineId));
    EXPECT_FALSE(Enabled(window, NxDlgObjectInspect::kScopeListId));
}

TEST_F(ObjectInspectTest, KeepsItsWidthGrowsOnlyTallerAndViewDoesNothing) {
    ASSERT_TRUE(m_app.OnCommand(NxCommandId::kInspect));
    NxDlgObjectInspect& window = *Choosers().front();
    const QSize opened = window.size();
    // Equal minimum and maximum widths fix the width. The opening height is the lower limit, and
    // there is room for at least twice that.
    EXPECT_EQ(window.minimumWidth(), opened.width());
    EXPECT_EQ(window.maximumWidth(), opened.width());
    EXPECT_EQ(window.minimumHeight(), opened.height());
    EXPECT_GE(window.maximumHeight(), 2 * opened.height());

    Control<QPushButton>(window, NxDlgObjectInspect::kViewId)->click();
    EXPECT_TRUE(window.isVisible());
    // The tree, the list and the combo box are still empty after View.
    EXPECT_EQ(Control<QTreeWidget>(window, NxDlgObjectInspect::kTypeTreeId)->topLevelItemCount(), 0);
    EXPECT_EQ(Control<QListWidget>(window, NxDlgObjectInspect::kNameListId)->count(), 0);
    EXPECT_EQ(Control<QComboBox>(window, NxDlgObjectInspect::kScopeListId)->count(), 0);

    Control<QPushButton>(window, NxDlgObjectInspect::kCloseId)->click();
    EXPECT_TRUE(Choosers().empty());
    // Another dialog object reads the place back, so it must have been stored. The key is "Inspect
    // Objects", not the window's title "Inspect".
    int left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_TRUE(NxLumenDialog(0, nullptr).ReadWindowPosition("Inspect Objects", &left, &top, &right, &bottom))
        << "the place is saved on closing";
}

} // namespace
