// The pane's side of the tree's commands: the context menu at a point (with a picture of each
// popup open), activation by double click and Enter (posted, once per activation), and the
// Delete key by mode.

#include "StrategyTreeCommandSupport.h"

#include "core/NxCommandIds.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/iounits/NxDlgConfigureER.h"
#include "ui/tree/NxStrategyTreeMenus.h"
#include "ui/tree/NxStrategyView.h"

#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using namespace tree_test;

// Drives a shown NxStrategyView with menu requests, synthetic clicks and keys, then reads the
// outcome from the returned QMenu, the tree's selection or the app's call log. The fixture stores
// a strategy in the app and builds the view on the app's document. A test finds a node by its
// label, PointOf turns the node into a viewport point, and that point goes to MakeContextMenu or
// QTest. The mode set with app.SetMode decides what a node offers: 0 is configure, 1 debug, 2
// online. Activation is posted, so its log entry can be checked only after processEvents.
class StrategyViewCommandsTest : public ::testing::Test {
protected:
    StrategyViewCommandsTest() {
        DialogTestApp();
        StoreStrategy(app);
        view = std::make_unique<NxStrategyView>(app.Document(), nullptr);
        view->OnInitialUpdate();
        view->resize(360, 560);
        view->show();
        QApplication::processEvents();
    }
    ~StrategyViewCommandsTest() override { view.reset(); }

    QTreeView* Tree() { return ::Control<QTreeView>(*view, 1009); }
    NxStrategyTreeControl& Model() { return view->GetTree(); }
    NxTreeHandle Node(const std::string& text) { return FindNode(Model(), text); }
    // The middle of the node's label, made visible first.
    QPoint PointOf(NxTreeHandle node) {
        // The row must be on screen and laid out before it is measured: visualRect returns an
        // empty rectangle for a row under a collapsed parent. processEvents lets the scroll and
        // the expansion take effect first.
        const QModelIndex index = Model().IndexOf(node);
        Tree()->scrollTo(index);
        Tree()->expand(index.parent());
        QApplication::processEvents();
        const QRect row = Tree()->visualRect(index);
        // The x is measured from the row's left edge: with a row at 40 and a label 60 pixels wide
        // it is 40 + 20 + 30 = 90, the middle of the text.
        return {row.left() + kIconAndGap + LabelWidth(index) / 2, row.center().y()};
    }
    // On the node's row, well to the right of its label.
    QPoint BesideLabelOf(NxTreeHandle node) {
        // Neither scrolls nor expands, so the node must already be visible; the caller runs
        // PointOf on it first.
        const QModelIndex index = Model().IndexOf(node);
        const QRect row = Tree()->visualRect(index);
        return {row.left() + kIconAndGap + LabelWidth(index) + 40, row.center().y()};
    }
    int LabelWidth(const QModelIndex& index) {
        return Tree()->fontMetrics().horizontalAdvance(index.data().toString());
    }
    // Pixels from the row's left edge to the start of the label, as both point helpers assume.
    // Should the icon size or the indent of the text change, the clicks would drift off the
    // labels.
    static constexpr int kIconAndGap = 20;
    // Flattens the menu to its texts in order, leaving out separators. A disabled entry gets a
    // leading minus, so one comparison covers wording, order and state: a greyed Delete reads as
    // -Delete.
    std::vector<std::string> Entries(const QMenu& menu) {
        std::vector<std::string> entries;
        for (const QAction* action : menu.actions())
            if (!action->isSeparator())
                entries.push_back((action->isEnabled() ? "" : "-") + action->text().toStdString());
        return entries;
    }

    // Declared before the view, which is built on this app's document, so the document outlives
    // the view.
    CommandTestApp app;
    std::unique_ptr<NxStrategyView> view;
};

TEST_F(StrategyViewCommandsTest, TheNodeUnderTheClickGetsItsPopup) {
    // name labels the trace and the snapshot file, node is the label to look up, and mode goes to
    // SetMode before the menu is built.
    struct Row {
        const char* name;
        const char* node;
        int mode;
        std::vector<std::string> entries;
    };
    // Office stands here twice because its popup depends on the mode: five enabled entries in mode
    // 0, but in mode 1 three, of which only Set Active is enabled.
    const Row rows[] = {
        {"engine",
         "Office",
         0,
         {"Modify...", "Configure...", "Delete", "Set Active", "Compile Control Engine Download File"}},
        {"charts", "Charts", 0, {"New...", "-Delete", "Import...", "Export..."}},
        {"Powerup", "Powerup", 0, {"-New", "-Delete", "Import...", "Export..."}},
        {"variables",
         "Variables",
         0,
         {"-Add...", "Configure...", "-Delete", "Import from CSV format...", "Export to CSV format..."}},
        {"variable", "Count", 0, {"Modify...", "Configure...", "Delete", "Find...", "Replace..."}},
        {"units", "I/O Units", 0, {"Add...", "Configure...", "Import...", "Export..."}},
        {"unit", "M1", 0, {"Modify...", "Configure...", "Delete", "Export...", "Find...", "Replace..."}},
        {"online-folder", "Numeric Variables", 2, {"-Add...", "Configure...", "-Delete"}},
        {"debug-engine", "Office", 1, {"Set Active", "-Inspect", "-&Messages"}},
        {"debug-chart", "Mixer", 1, {"Inspect...", "&Watch..."}},
        {"debug-variable", "Count", 1, {"&Watch..."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app.SetMode(row.mode);
        // The strategy's own folders (an open subroutine has folders of the same names).
        const std::string name = row.node;
        const NxTreeHandle node = name == "Variables" ? Model().GetVariablesFolder()
                                  : name == "Numeric Variables"
                                      ? Model().GetVariableFolder(NxStrategyTreeControl::numericVariables)
                                      : Node(name);
        QMenu* menu = view->MakeContextMenu(PointOf(node));
        ASSERT_NE(menu, nullptr);
        // Asking for the menu also moves the selection to the node under the point.
        EXPECT_EQ(Model().GetSelectedItem(), node);
        EXPECT_EQ(Entries(*menu), row.entries);
        // popup() returns at once, where exec() would hold the test until the menu closed; the
        // snapshot needs the menu still open.
        menu->popup(view->mapToGlobal(Tree()->mapTo(view.get(), PointOf(node))));
        QApplication::processEvents();
        WriteSnapshot(view.get(), (std::string("NxStrategyView-popup-") + row.name).c_str(), menu);
        menu->hide();
        // The caller owns the menu that MakeContextMenu returns.
        delete menu;
    }
}

TEST_F(StrategyViewCommandsTest, NoPopupBesideTheNodesOnTheRootOrInDebugOnCharts) {
    const NxTreeHandle count = Node("Count");
    Model().SelectItem(count);
    // Two pixels above the viewport's bottom edge. This misses the nodes only while the visible
    // rows end above it.
    const QPoint below(5, Tree()->viewport()->height() - 2);
    EXPECT_EQ(view->MakeContextMenu(below), nullptr);
    EXPECT_EQ(Model().GetSelectedItem(), count);
    const NxTreeHandle unit = Node("M1");
    // Called for its side effect of scrolling to the unit and opening its parent; the point itself
    // is not needed.
    PointOf(unit);
    // A point outside the viewport would give no menu either, and the check below would then prove
    // nothing about the space beside a label.
    ASSERT_LT(BesideLabelOf(unit).x(), Tree()->viewport()->width());
    EXPECT_EQ(view->MakeContextMenu(BesideLabelOf(unit)), nullptr) << "on the row, right of the label";
    EXPECT_EQ(Model().GetSelectedItem(), count);
    EXPECT_EQ(view->MakeContextMenu(PointOf(Model().GetRoot())), nullptr);
    // Unlike the two misses above, the root is hit: it gets no popup, yet the selection leaves
    // Count and moves to it.
    EXPECT_EQ(Model().GetSelectedItem(), Model().GetRoot());
    app.SetMode(1);
    EXPECT_EQ(view->MakeContextMenu(PointOf(Node("Charts"))), nullptr);
}

// Configure from an event/reaction's popup opens its unit's list on that event/reaction.
TEST_F(StrategyViewCommandsTest, ConfigureOnAnEventReactionOpensTheListOnItsRow) {
    // Installs the Qt hooks so that Configure brings up the real dialog, whose list is read below.
    app.GetUiHooks().SetStrategy(std::make_unique<QtStrategyUiHooks>());
    std::unique_ptr<QMenu> menu(view->MakeContextMenu(PointOf(Node("ER_C"))));
    ASSERT_NE(menu, nullptr);
    QAction* configure = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Configure...")
            configure = action;
    ASSERT_NE(configure, nullptr);
    QString selected;
    int selectedRows = 0;
    // Set up before the trigger, because trigger() does not return while the modal dialog is open.
    // The callback reads the list from inside the dialog's event loop and then rejects the dialog,
    // which lets trigger() return.
    WhenModal([&](QWidget* modal) {
        auto* list = ::Control<QTreeView>(*modal, NxDlgConfigureER::kListId);
        constexpr int nameColumn = 2;
        const QModelIndexList rows = list->selectionModel()->selectedRows(nameColumn);
        selectedRows = static_cast<int>(rows.size());
        if (!rows.isEmpty())
            selected = rows.front().data().toString();
        static_cast<QDialog*>(modal)->reject();
    });
    configure->trigger();
    // Were no dialog to appear, the count would still be 0 and fail here.
    EXPECT_EQ(selectedRows, 1);
    EXPECT_EQ(selected, "ER_C");
}

TEST_F(StrategyViewCommandsTest, DoubleClickAndEnterPostOneActivation) {
    const NxTreeHandle count = Node("Count");
    const QPoint at = PointOf(count);
    // A plain click followed by a double click on the same spot must lead to one edit in the log,
    // not two.
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(view->WasDoubleClicked());
    EXPECT_EQ(app.log, CallLog{}); // posted, not yet run
    QApplication::processEvents();
    EXPECT_EQ(app.log, CallLog{"edit variable add=0 id=1 kinds=8 scope=0 doc=-1"});
    // The double-click flag lasts only until the next single click.
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(view->WasDoubleClicked());

    app.log.clear();
    Tree()->setFocus();
    // Count is still selected from the clicks, so Return must log the same edit as the double
    // click did.
    QTest::keyClick(Tree(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(app.log, CallLog{"edit variable add=0 id=1 kinds=8 scope=0 doc=-1"});
    // Enter without a selected node posts nothing.
    app.log.clear();
    Model().SelectItem(0);
    view->PostActivation();
    QApplication::processEvents();
    EXPECT_EQ(app.log, CallLog{});
}

TEST_F(StrategyViewCommandsTest, TheDeleteKeyDeletesInConfigureModeOnly) {
    const NxTreeHandle message = Node("Message");
    Tree()->setFocus();
    // Debug and online: the key press must leave the node in the tree.
    for (int mode : {1, 2}) {
        app.SetMode(mode);
        Model().SelectItem(message);
        QTest::keyClick(Tree(), Qt::Key_Delete);
        EXPECT_TRUE(Model().IsItem(message)) << mode;
    }
    // Message is still selected from the last pass of the loop, so the mode is all that differs
    // from the presses above.
    app.SetMode(0);
    QTest::keyClick(Tree(), Qt::Key_Delete);
    // A handle can still be asked about after its node is gone; IsItem then answers false.
    EXPECT_FALSE(Model().IsItem(message));
}

} // namespace
