// The Configure Variables dialog, offscreen: the columns of each kind and scope, the rows and
// their texts, sorting, the buttons' states and what Add, Modify and Delete do to the strategy.

#include "ui/variables/NxDlgConfigureVariable.h"
#include "charts/CSubroutineDoc.h"
#include "core/MessageService.h"
#include "items/NxDeletedItemList.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerTable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "ui/variables/NxConfigureVariablesModel.h"
#include "ui/variables/NxDlgEditVariable.h"
#include "ui/variables/QtVariableUiHooks.h"
#include "ui/variables/VariableDialogTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace {

using Dlg = NxDlgConfigureVariable;
using Model = NxConfigureVariablesModel;

// Every test here stores its items first and builds the dialog afterwards, because the rows are
// checked right after the dialog is shown. Input goes through the real controls, found by id,
// while results are read from the model, so the checks do not depend on how the view paints.
class ConfigureVariablesTest : public VariableDialogTest {
protected:
    void SetUp() override {
        // The base set-up comes first; the hooks object is then handed over to m_app, which is
        // shared by the dialogs of the test.
        VariableDialogTest::SetUp();
        m_app.GetUiHooks().SetVariables(std::make_unique<QtVariableUiHooks>());
    }
    // Reads the titles in column order, so comparing the whole list catches a missing, extra or
    // swapped column.
    QStringList Headers(const Dlg& dialog) {
        QStringList headers;
        const Model& model = dialog.GetModel();
        for (int c = 0; c < model.columnCount(); ++c)
            headers << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return headers;
    }
    // Rows are read in their present order, so a comparison checks the sorting as well as the
    // content. A model without rows gives an empty list.
    QStringList Names(const Dlg& dialog) {
        QStringList names;
        for (int r = 0; r < dialog.GetModel().rowCount(); ++r)
            names << dialog.GetModel().CellText(r, Model::Name);
        return names;
    }
    void Click(const Dlg& dialog, int id) {
        QTest::mouseClick(Control<QPushButton>(dialog, id), Qt::LeftButton);
    }
    // The row counts in the model's present order, so a row number taken before a sort or a delete
    // may mean another item afterwards.
    void Select(const Dlg& dialog, int row) {
        auto* list = Control<QTreeView>(dialog, Dlg::kListId);
        list->setCurrentIndex(dialog.GetModel().index(row, 0));
    }
};

TEST_F(ConfigureVariablesTest, ColumnsFollowTheKindAndTheScope) {
    struct Row {
        const char* name;
        // A mask that may join several kinds: 0x6038 is 0x4000 + 0x2000 + 0x20 + 0x10 + 0x8, and
        // they share one list and one set of columns.
        uint32_t kind;
        QStringList headers;
    } rows[] = {
        {"numeric",
         0x6038,
         {"Name", "Type", "Init Type", "Init Value", "Public Access", "Ref Count", "Description"}},
        {"strings",
         0x40,
         {"Name", "Width", "Init Type", "Init Value", "Public Access", "Ref Count", "Description"}},
        {"pointers",
         0x80000000u,
         {"Name", "Init Type", "Init Value", "Pointer To", "Ref Count", "Description"}},
        {"handles", 0x40000, {"Name", "Init Type", "Init Value", "Ref Count", "Description"}},
        {"numericTables",
         0x10700,
         {"Name", "Type", "Init Type", "Length", "Public Access", "Ref Count", "Description"}},
        {"stringTables",
         0x800,
         {"Name", "Init Type", "Length", "Width", "Public Access", "Ref Count", "Description"}},
        {"pointerTables", 0x1000, {"Name", "Init Type", "Length", "Ref Count", "Description"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // After the kinds come the id of the item to preselect (-1 for none), the scope and the
        // owner's id. Scope 0 with owner -1 is the global list.
        Dlg dialog(nullptr, W3(row.kind), -1, 0, -1);
        ASSERT_TRUE(ShowActive(&dialog));
        EXPECT_EQ(Headers(dialog), row.headers);
        // Each entry of the type box carries its mask as data, so this shows that the dialog
        // opened on the kind it was given.
        EXPECT_EQ(Control<QComboBox>(dialog, Dlg::kTypeId)->currentData().toUInt(), row.kind);
    }
    // A subroutine's items have no Init Type column.
    EXPECT_EQ(Model::ColumnsFor(0x6038, 3),
              (std::vector<Model::Column>{Model::Name, Model::Type, Model::InitValue, Model::PublicAccess,
                                          Model::RefCount, Model::Description}));
}

TEST_F(ConfigureVariablesTest, SubroutineScopeWithoutSubroutineWindowsIsGlobal) {
    Store(std::make_unique<NxIntegerVariable>(), "Tank");
    // Scope 3 asks for a subroutine's items. With no subroutine to show, both values are replaced:
    // scope 3 becomes 0 and owner -9 becomes -1.
    Dlg dialog(nullptr, W3(0x6038), -1, 3, -9);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.GetScope(), 0);
    EXPECT_EQ(dialog.GetOwnerId(), -1);
    // A child widget is never visible before its window is shown, so these two checks mean
    // something only after ShowActive.
    EXPECT_FALSE(Control(dialog, Dlg::kSubroutineId)->isVisible());
    EXPECT_FALSE(Control(dialog, Dlg::kSubroutineLabelId)->isVisible());
    EXPECT_EQ(Names(dialog), QStringList{"Tank"});
}

TEST_F(ConfigureVariablesTest, RowsShowTheirItemsAndSortByEachColumn) {
    // The three items differ in reference count (0, 3, 1), public access (none, read, read and
    // write) and initial value, so that sorting by different columns can give different orders.
    auto timer = std::make_unique<NxTimerVariable>();
    Store(std::move(timer), "Clock");
    auto level = std::make_unique<NxIntegerVariable>(12, true, 0, 1);
    level->SetPublicAccessRead();
    Store(std::move(level), "level", /*references=*/3);
    auto flow = std::make_unique<NxFloatVariable>(2.5f);
    flow->SetPublicAccessRead();
    flow->SetPublicAccessWrite();
    const int flowId = Store(std::move(flow), "Flow", 1);
    Dlg dialog(nullptr, W3(0x6038), flowId, 0, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    CheckModel(&dialog.GetModel());
    EXPECT_EQ(Names(dialog), (QStringList{"Clock", "Flow", "level"})) << "by name, without regard to case";
    EXPECT_EQ(dialog.SelectedRow(), 1) << "the preselected item";
    // The row numbers below follow the order by name: 0 is Clock, 1 is Flow, 2 is level.
    const Model& model = dialog.GetModel();
    EXPECT_EQ(model.CellText(2, Model::InitType), "Run");
    EXPECT_EQ(model.CellText(2, Model::InitValue), "12");
    // Read access alone and read with write both show "Enabled"; only an item with no access
    // leaves the cell empty.
    EXPECT_EQ(model.CellText(2, Model::PublicAccess), "Enabled");
    EXPECT_EQ(model.CellText(1, Model::PublicAccess), "Enabled");
    EXPECT_EQ(model.CellText(0, Model::PublicAccess), "");
    EXPECT_EQ(model.CellText(2, Model::RefCount), "3");
    EXPECT_EQ(model.CellText(0, Model::Type), "Down Timer");

    // These sorts run one after the other on the same dialog, so each starts from the order the
    // one before it left.
    struct SortRow {
        Model::Column column;
        QStringList names;
    } sorts[] = {
        {Model::RefCount, {"Clock", "Flow", "level"}},
        {Model::PublicAccess, {"Clock", "Flow", "level"}}, // "", "Read/Write", "Readable"
        {Model::InitValue, {"Clock", "level", "Flow"}},    // by the text shown: " ", "12", "2.5"
    };
    for (const SortRow& sort : sorts) {
        // ColumnOf turns the column's name into its position for the present kind. Ref Count is at
        // 5 in the numeric list but would be at 4 in the pointer list.
        dialog.GetModel().sort(model.ColumnOf(sort.column), Qt::AscendingOrder);
        EXPECT_EQ(Names(dialog), sort.names) << sort.column;
        // In the last sort Flow moves from row 1 to row 2, because "12" comes before "2.5" as text
        // although 2.5 is the smaller number. The selection has to move with the item, not stay on
        // the row.
        EXPECT_EQ(dialog.SelectedRow(), static_cast<int>(sort.names.indexOf("Flow")))
            << "the selection follows";
    }
    // Counts 3, 1, 0 give level, Flow, Clock. This is also the start for the checks of equal keys:
    // it differs from the order by name, so a hidden fallback to the name would show.
    dialog.GetModel().sort(model.ColumnOf(Model::RefCount), Qt::DescendingOrder);
    EXPECT_EQ(Names(dialog), (QStringList{"level", "Flow", "Clock"}));
    // Equal keys (no descriptions) keep the order they had, either way.
    dialog.GetModel().sort(model.ColumnOf(Model::Description), Qt::AscendingOrder);
    EXPECT_EQ(Names(dialog), (QStringList{"level", "Flow", "Clock"}));
    // A descending sort made by reversing the ascending one would give Clock, Flow, level here, so
    // equal keys must be kept in place in this direction too.
    dialog.GetModel().sort(model.ColumnOf(Model::Description), Qt::DescendingOrder);
    EXPECT_EQ(Names(dialog), (QStringList{"level", "Flow", "Clock"}));
    EXPECT_EQ(dialog.SelectedRow(), 1);
    WriteSnapshot(&dialog, "ConfigureVariables");
}

TEST_F(ConfigureVariablesTest, ButtonsFollowTheSelectionTheScopeAndTheMode) {
    Store(std::make_unique<NxIntegerVariable>(), "Tank");
    {
        // Nothing is preselected, and a list with a single row does not select it by itself, so
        // only Add is on at first.
        Dlg dialog(nullptr, W3(0x6038), -1, 0, -1);
        ASSERT_TRUE(ShowActive(&dialog));
        EXPECT_TRUE(Control(dialog, Dlg::kAddId)->isEnabled());
        EXPECT_FALSE(Control(dialog, Dlg::kModifyId)->isEnabled());
        EXPECT_FALSE(Control(dialog, Dlg::kDeleteId)->isEnabled());
        Select(dialog, 0);
        EXPECT_TRUE(Control(dialog, Dlg::kModifyId)->isEnabled());
        EXPECT_TRUE(Control(dialog, Dlg::kDeleteId)->isEnabled());
    }
    // The mode changes after the first dialog is gone, so the second one is built online from the
    // start.
    m_app.SetMode(NxAppCore::modeOnline);
    Dlg online(nullptr, W3(0x6038), -1, 0, -1);
    ASSERT_TRUE(ShowActive(&online));
    // With a row selected, a disabled Delete button can only come from the mode, not from an empty
    // selection.
    Select(online, 0);
    EXPECT_FALSE(Control(online, Dlg::kAddId)->isEnabled());
    EXPECT_FALSE(Control(online, Dlg::kDeleteId)->isEnabled());
    // The key goes to the list and so passes by the disabled button; the mode has to be checked on
    // this path as well.
    QTest::keyClick(Control(online, Dlg::kListId), Qt::Key_Delete);
    EXPECT_EQ(Names(online), QStringList{"Tank"}) << "the Delete key does nothing online";
    m_app.SetMode(NxAppCore::modeConfigure);
}

TEST_F(ConfigureVariablesTest, DeleteRemovesTheItemItsRepresentationsAndSelectsTheNextRow) {
    const int a = Store(std::make_unique<NxIntegerVariable>(), "Alpha");
    Store(std::make_unique<NxFloatVariable>(), "Beta");
    Store(std::make_unique<NxIntegerVariable>(), "Gamma", /*references=*/1);
    AddRepresentation(a, 0x8, 1, 0);
    AddRepresentation(a, 0x10, 1, 0); // another kind's, with the same id
    Dlg dialog(nullptr, W3(0x6038), -1, 0, -1);
    ASSERT_TRUE(ShowActive(&dialog));

    EXPECT_FALSE(Control(dialog, Dlg::kDeleteId)->isEnabled());
    // Offline, the key without a selection ends in a message, though the button is disabled in the
    // same state.
    QTest::keyClick(Control(dialog, Dlg::kListId), Qt::Key_Delete);
    EXPECT_EQ(m_messages->Last().text, "Please select a variable to delete.\n");

    // Row 2 is Gamma, the one item with a reference. The refusal must leave all three rows in
    // place.
    Select(dialog, 2);
    QTest::keyClick(Control(dialog, Dlg::kListId), Qt::Key_Delete);
    EXPECT_EQ(m_messages->Last().text,
              "You cannot delete a variable with a\nreference count greater than zero.\n");
    EXPECT_EQ(Names(dialog).size(), 3);

    Select(dialog, 0);
    Click(dialog, Dlg::kDeleteId);
    EXPECT_EQ(Names(dialog), (QStringList{"Beta", "Gamma"}));
    EXPECT_EQ(Find(a), nullptr);
    // Representations are matched by kind and id together: the 0x8 entry went with the integer,
    // while the 0x10 entry, printed as 16, stays although its id is the same.
    EXPECT_EQ(Representations(), (std::vector<std::string>{"1:" + std::to_string(a) + ":16:0:0"}));
    // One entry, from Alpha alone: the two refused attempts before it added nothing.
    EXPECT_EQ(Doc().GetDeletedItems().GetCount(), 1u);
    EXPECT_TRUE(Doc().GetNeedsCompile());
    EXPECT_EQ(dialog.SelectedRow(), 0);

    Select(dialog, 0);
    Click(dialog, Dlg::kDeleteId);
    EXPECT_EQ(dialog.SelectedRow(), 0) << "the row that took its place";
    // Gamma is the only row left and still has its reference, so the same delete that was refused
    // above now passes because of this option.
    m_app.GetStartupParameters().allowDeletingReferencedItems = 1;
    Select(dialog, 0);
    Click(dialog, Dlg::kDeleteId);
    EXPECT_TRUE(Names(dialog).isEmpty()) << "the start-up option lets a referenced strategy item go";
    // With no row left to take its place, the selection falls back to -1.
    EXPECT_EQ(dialog.SelectedRow(), -1);
    m_app.GetStartupParameters().allowDeletingReferencedItems = 0;
}

TEST_F(ConfigureVariablesTest, AddAndModifyGoThroughEditVariable) {
    const int id = Store(std::make_unique<NxIntegerVariable>(4), "Tank");
    Dlg dialog(nullptr, W3(0x6038), -1, 0, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    // The handler is set before the click, because the click opens a modal editor and the checks
    // after it expect that editor to be closed again.
    WhenModal([](QWidget* editor) {
        Type(Control(*editor, NxDlgEditVariable::kNameId), "Added");
        QTest::mouseClick(Control<QPushButton>(*editor, NxLumenDialog::kOkId), Qt::LeftButton);
    });
    Click(dialog, Dlg::kAddId);
    // "Added" would come before "Tank" by name, so finding it last shows that the list was not
    // sorted again. The new row is selected.
    EXPECT_EQ(Names(dialog), (QStringList{"Tank", "Added"})) << "appended, not sorted again";
    EXPECT_EQ(dialog.SelectedRow(), 1);

    Select(dialog, 0);
    WhenModal([](QWidget* editor) {
        Type(Control(*editor, NxDlgEditVariable::kInitialValueId), "77");
        QTest::mouseClick(Control<QPushButton>(*editor, NxLumenDialog::kOkId), Qt::LeftButton);
    });
    Click(dialog, Dlg::kModifyId);
    // The row is looked up by id, so the check holds wherever Modify leaves the item in the list.
    const int row = dialog.GetModel().RowOfId(id);
    EXPECT_EQ(dialog.GetModel().CellText(row, Model::InitValue), "77");
    EXPECT_EQ(dialog.SelectedRow(), row);
    EXPECT_TRUE(Doc().IsModified());
}

} // namespace
