// The subroutine parameter dialogs: Edit Subroutine Parameter with its rules in order, and
// Configure Subroutine Parameters with its rows, buttons and moves, and what its OK does to the
// subroutine's local variables and operands. The subroutine "Filler" (id -2) is open and
// included in the strategy.

#include "ui/blocks/BlockDialogTestSupport.h"

#include "core/NxCommandIds.h"
#include "definitions/NxTypeMaskNames.h"
#include "instructions/NxOperandSpecifier.h"
#include "instructions/NxSubOperandDescription.h"
#include "platform/system/NxFaultSim.h"
#include "ui/blocks/NxDlgEditSubroutineParameter.h"
#include "ui/blocks/NxDlgSubroutineConfigure.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/hooks/QtStrategyUiHooks.h"

#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace block_test {
namespace {

// Sets up a subroutine with parameters, local variables and instruction blocks, drives the two
// dialogs over it and checks what reached the document and the database. Parameters go into the
// document's list, while their local variables are stored separately under negative ids that
// depend on the final number of parameters. A test therefore calls AddParameter for all of them
// first, then StoreParameterLocals, and only then StoreBlock with the resulting ids. RunConfigure
// opens the configure dialog through the strategy hooks and plays the test's steps inside it;
// afterwards ParameterNames, Local and OperandIds read back the stored state.
class SubroutineParameterDialogsTest : public BlockDialogTest {
protected:
    void SetUp() override {
        // The base comes first, since the lines after it use the app and the subroutine it
        // provides.
        BlockDialogTest::SetUp();
        // AddParameter takes the tail of the list for the status parameter, so it has to be there
        // before any other is added.
        Filler()->AppendStatusParameter();
        // The app takes ownership of the hooks; the address kept here is only for calling them.
        m_hooks = &m_app.GetUiHooks().SetStrategy(std::make_unique<QtStrategyUiHooks>());
        NxSetBeepHook([this](uint32_t) { ++m_nBeeps; });
        // The fixture's groups have no numbers of their own: these come after them.
        m_app.GetDefinitionLists().m_ActionGroups.DeleteAll();
        // Each record is a name and a number. The number is what the subroutine stores as its
        // group: 7 after "Pumps" is chosen.
        for (const char* record : {"Math,1", "Pumps,7", "Flagged,8"}) {
            auto group = std::make_unique<NxActionGroupDefinition>();
            ASSERT_TRUE(group->ParseRecordLine(record));
            // Gives the third group a flag, so that a test can see the configure dialog leave it
            // out.
            if (record[0] == 'F')
                group->SetFlags(1);
            m_app.GetDefinitionLists().m_ActionGroups.Add(std::move(group));
        }
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture and must be gone before the fixture is.
        NxSetBeepHook({});
        BlockDialogTest::TearDown();
    }

    // A parameter of the kind inserted above the status parameter; with refs its local
    // variable exists with the id of its place and the reference count.
    NxSubOperandDescription& AddParameter(const char* name, uint32_t kind = kInt, int refs = -1) {
        auto parameter = std::make_unique<NxSubOperandDescription>();
        parameter->SetOperandPseudoName(name);
        parameter->SetPrompt(std::string("Prompt ") + name);
        parameter->SetTypeMask(W3(kind));
        CSubroutineDoc::ParameterList& list = Filler()->GetParameters();
        // The status parameter is lifted off and put back after the new one, which keeps it last
        // however many are added.
        std::unique_ptr<NxSubOperandDescription> status = list.RemoveTail();
        // Taken before the move. Moving the unique_ptr hands over ownership but leaves the object
        // where it is, so the reference stays good.
        NxSubOperandDescription& added = *parameter;
        list.AddTail(std::move(parameter));
        list.AddTail(std::move(status));
        // Only noted for now: the id depends on how many parameters there are in the end, which is
        // not known until the last one is added.
        m_pending.emplace_back(name, kind, refs);
        return added;
    }
    // Makes the local variables of the parameters added, with the ids of their places.
    void StoreParameterLocals() {
        const int n = static_cast<int>(Filler()->GetParameters().GetCount());
        for (size_t j = 0; j < m_pending.size(); ++j) {
            const auto& [name, kind, refs] = m_pending[j];
            // A parameter without a local variable is skipped but still counts as a place, so the
            // ids of the others stay right.
            if (refs < 0)
                continue;
            // The count n includes the status parameter. With A, B and the status n is 3, so A
            // gets 0 - 3 - 1 = -4 and B gets -3. With a single parameter n is 2 and it gets -3.
            // Adding or deleting one therefore shifts the ids of those above it.
            StoreLocal(name, kind, static_cast<int>(j) - n - 1, refs);
        }
    }
    // A local variable of the subroutine with the id and reference count.
    void StoreLocal(const std::string& name, uint32_t kind, int id, int refs) {
        std::unique_ptr<NxLumenItem> item;
        // Any kind other than kFloat is stored as an integer variable.
        if (kind == kFloat)
            item = std::make_unique<NxFloatVariable>(0.0f, false, NxVariableScope::Subroutine,
                                                     NxInitKind::OnRun);
        else
            item =
                std::make_unique<NxIntegerVariable>(0, false, NxVariableScope::Subroutine, NxInitKind::OnRun);
        item->SetName(name);
        item->SetId(id);
        item->SetOwningDocumentId(kFiller);
        // One call for each reference, so that the count ends up equal to refs.
        for (int r = 0; r < refs; ++r)
            item->AddReference(-1);
        Db().AddItem(*item, nullptr, 0, NxScopeSubroutine, kFiller, 0);
    }
    // Looks the variable up anew on each call, so it shows the state after the dialog has closed.
    // The kind is part of the search: a float is not found with the default kInt. The result is
    // null when there is no such variable, so tests assert it before reading from it.
    std::unique_ptr<NxLumenItem> Local(const char* name, uint32_t kind = kInt) {
        std::unique_ptr<NxLumenItem> item;
        Db().FindItemByName(item, name, W3(kind), NxScopeSubroutine, kFiller);
        return item;
    }
    // A block of the subroutine whose one instruction names the operands (kind, id).
    int StoreBlock(std::vector<std::pair<uint32_t, int>> operands) {
        auto block = ActionBlock(/*inSubroutine=*/true);
        block->SetId(m_nNextBlock++);
        auto instruction = std::make_unique<NxAction>();
        instruction->SetIdOfDefinition(kMoveId);
        // Operands keep the order given, which is the order OperandIds returns. An id only has
        // meaning together with its kind: an integer and a float may both be 0.
        for (const auto& [kind, id] : operands)
            instruction->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(W3(kind), id, 0));
        block->GetInstructionList().AddTail(std::move(instruction));
        Db().AddGraphic(*block, NxScopeSubroutine, kFiller);
        return block->GetId();
    }
    // Walks the subroutine's graphics to the block with this id and lists the operand ids of its
    // first instruction, the only one StoreBlock makes. The result is empty if no graphic has the
    // id.
    std::vector<int> OperandIds(int blockId) {
        std::vector<int> ids;
        NxDataDude::GraphicCopy graphic;
        Db().GetFirstGraphic(graphic, NxScopeSubroutine, kFiller);
        while (graphic) {
            if (graphic->GetId() == blockId) {
                auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
                NxInstruction::OperandList& operands = block->GetInstructionList().GetAt(0)->GetOperandList();
                for (size_t o = 0; o < operands.GetCount(); ++o)
                    ids.push_back(operands.GetAt(o)->GetOperandId());
            }
            const int id = graphic->GetId();
            // Puts the graphic that follows this id into the same variable; when none is left it
            // is empty and the loop ends.
            Db().GetGraphicAfter(graphic, id, NxScopeSubroutine, kFiller);
        }
        return ids;
    }
    // Reads the document's own list, not the rows of an open dialog, so it tells whether OK or
    // Cancel took effect. The status parameter appears as "Not Available".
    std::vector<std::string> ParameterNames() {
        std::vector<std::string> names;
        const CSubroutineDoc::ParameterList& list = Filler()->GetParameters();
        for (size_t i = 0; i < list.GetCount(); ++i)
            names.push_back(list.GetAt(i)->GetOperandPseudoName());
        return names;
    }

    // Runs the configure dialog through the hook with the steps, ending with OK unless the steps
    // end it; answers what the hook answered.
    int RunConfigure(std::function<void(NxDlgSubroutineConfigure&)> steps) {
        // Registered before the hook is called, because that call does not return until the modal
        // dialog has closed.
        WhenModal([steps](QWidget* modal) {
            auto& dialog = *dynamic_cast<NxDlgSubroutineConfigure*>(modal);
            steps(dialog);
            // A dialog the steps leave open is cancelled here, so steps that want their changes
            // kept must click OK themselves. This also ends the dialog when OK was refused or an
            // ASSERT left the steps early.
            if (dialog.isVisible())
                dialog.reject();
        });
        // The tests expect 1 after an accepted OK and 0 after Cancel.
        return m_hooks->ConfigureSubroutineParameters(*Filler());
    }
    // This helper and the ones after it are static, so step lambdas that do not capture the
    // fixture can call them too.
    static QTreeWidget* List(QWidget& dialog) {
        return Control<QTreeWidget>(dialog, NxDlgSubroutineConfigure::kListId);
    }
    static void SelectRow(QWidget& dialog, int row) {
        List(dialog)->setCurrentItem(List(dialog)->topLevelItem(row));
    }
    static void Click(QWidget& dialog, int id) {
        QTest::mouseClick(Control<QAbstractButton>(dialog, id), Qt::LeftButton);
    }
    static void MoveUp(QWidget& dialog) {
        // The two arrows are found by object name; their enabled state is read through kSpinId.
        QTest::mouseClick(dialog.findChild<QToolButton*>("moveUpButton"), Qt::LeftButton);
    }
    static void MoveDown(QWidget& dialog) {
        QTest::mouseClick(dialog.findChild<QToolButton*>("moveDownButton"), Qt::LeftButton);
    }
    static bool Enabled(QWidget& dialog, int id) { return Control(dialog, id)->isEnabled(); }
    // Columns as the tests read them: 0 the row number counted from one, 1 the prompt, 2 the type,
    // 3 the name, 4 the reference count. A blank cell holds one space, not an empty string.
    static QString Cell(QWidget& dialog, int row, int column) {
        return List(dialog)->topLevelItem(row)->text(column);
    }

    // Not owned; it points at the hooks handed to the app in SetUp.
    QtStrategyUiHooks* m_hooks = nullptr;
    int m_nBeeps = 0;
    int m_nNextBlock = 1;
    // Name, kind and reference count in the order added, so the index equals the parameter's place
    // in the list.
    std::vector<std::tuple<std::string, uint32_t, int>> m_pending;
};

// ---- Edit Subroutine Parameter ----

struct EditRow {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int mode;
    const char* prompt;
    const char* type; // "" selects none
    const char* typed;
    // The exact text expected, line breaks included.
    const char* balloon; // "" for success
};

class EditParameterRules : public SubroutineParameterDialogsTest,
                           public ::testing::WithParamInterface<EditRow> {};

TEST_P(EditParameterRules, RefusesInOrderOrWritesTheParameter) {
    const EditRow& row = GetParam();
    // The existing parameter the rows collide with or edit. It has a stored local variable with
    // two references.
    NxSubOperandDescription& count = AddParameter("count", kInt, 2);
    StoreParameterLocals(); // "count" has id -3
    // Two ordinary local variables of different kinds. Both can have id 0 because ids are told
    // apart by kind.
    StoreLocal("Level", kFloat, 0, 1);
    StoreLocal("Total", kInt, 0, 4);
    NxSubOperandDescription parameter;
    // Adding starts from an empty parameter, editing works on "count" itself.
    NxSubOperandDescription& edited = row.mode == NxDlgEditSubroutineParameter::modeAdd ? parameter : count;
    // A copy, since edited is a reference to the object the dialog writes to and would otherwise
    // be compared with itself.
    NxSubOperandDescription before = edited;
    NxDlgEditSubroutineParameter dialog(nullptr, row.mode, edited, kFiller);
    ASSERT_TRUE(ShowActive(&dialog));
    auto* prompt = Control<QLineEdit>(dialog, NxDlgEditSubroutineParameter::kPromptId);
    auto* name = Control<QLineEdit>(dialog, NxDlgEditSubroutineParameter::kNameId);
    auto* type = Control<QComboBox>(dialog, NxDlgEditSubroutineParameter::kTypeId);
    prompt->setText(row.prompt);
    // An empty type matches no entry; findText then gives -1, which clears the selection.
    type->setCurrentIndex(type->findText(row.type));
    name->setText(row.typed);
    QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
    if (*row.balloon) {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(GetBalloonMessage(), row.balloon);
        // A refusal must leave the name, the prompt and the working words as they were, not just
        // keep the dialog open.
        EXPECT_EQ(edited.GetOperandPseudoName(), before.GetOperandPseudoName());
        EXPECT_EQ(edited.GetPrompt(), before.GetPrompt());
        EXPECT_EQ(edited.GetWorkingWords(), before.GetWorkingWords());
        dialog.reject();
        return;
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(edited.GetOperandPseudoName(), row.typed);
    EXPECT_EQ(edited.GetPrompt(), row.prompt);
    // The stored mask has to match the kind the chosen type name stands for.
    EXPECT_EQ(edited.GetTypeMask(), TypeMaskFromDefinitionName(row.type));
}

constexpr int kAdd = NxDlgEditSubroutineParameter::modeAdd;
constexpr int kEdit = NxDlgEditSubroutineParameter::modeEdit;

// The first three rows show the order of the checks: with everything blank only the prompt is
// reported, then the type, then the name. "Level" is a float while the row picks an integer, so it
// is refused without the offer to convert that a same-kind local gets when adding. Parameter names
// are compared ignoring case, so "COUNT" collides with "count", and even "count" itself cannot
// become "Count". Leaving the name exactly as it was passes.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditParameterRules,
    ::testing::Values(
        EditRow{"noPrompt", kAdd, "", "", "", "The parameter must have a valid prompt."},
        EditRow{"noType", kAdd, "Amount", "", "", "The parameter must have a valid type."},
        EditRow{"noName", kAdd, "Amount", "Integer 32 Variable", "", "The parameter must have a valid name."},
        EditRow{"nameOfOtherKind", kAdd, "Amount", "Integer 32 Variable", "Level",
                "This name already exists. Please enter a\nunique name for the parameter."},
        EditRow{
            "nameOfParameter", kAdd, "Amount", "Integer 32 Variable", "COUNT",
            "\"COUNT\" is the name of an existing parameter. You may not change the name of a parameter to "
            "that of an existing parameter."},
        EditRow{
            "caseOnlyRename", kEdit, "Amount", "Integer 32 Variable", "Count",
            "\"Count\" is the name of an existing parameter. You may not change the name of a parameter to "
            "that of an existing parameter."},
        EditRow{"nameOfLocalInEdit", kEdit, "Amount", "Integer 32 Variable", "Total",
                "\"Total\" is the name of an existing local variable. You may not change the name of an "
                "existing parameter to that of an existing local variable."},
        EditRow{"unchangedName", kEdit, "Amount", "Integer 32 Variable", "count", ""},
        EditRow{
            "reserved", kAdd, "Amount", "Integer 32 Variable", "NoOps",
            "This name is reserved or an instruction.\n\nPlease specify a unique name for the parameter.\n"},
        EditRow{"literalKind", kAdd, "Amount", "Integer 32 Literal", "Amount", ""},
        EditRow{"renamed", kEdit, "Amount", "Float Variable", "Amount", ""}),
    [](const ::testing::TestParamInfo<EditRow>& info) { return info.param.name; });

TEST_F(SubroutineParameterDialogsTest, AddOffersToConvertALocalVariableAndMarksOnlyOnSuccess) {
    // The reference count 4 and id 0 are looked for in the working words at the end.
    StoreLocal("Total", kInt, 0, 4);
    StoreLocal("Move", kInt, 1, 1);
    NxSubOperandDescription parameter;
    NxDlgEditSubroutineParameter dialog(nullptr, kAdd, parameter, kFiller);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Add Subroutine Parameter");
    Control<QLineEdit>(dialog, NxDlgEditSubroutineParameter::kPromptId)->setText("Total In");
    auto* type = Control<QComboBox>(dialog, NxDlgEditSubroutineParameter::kTypeId);
    type->setCurrentIndex(type->findText("Integer 32 Variable"));
    auto* name = Control<QLineEdit>(dialog, NxDlgEditSubroutineParameter::kNameId);
    auto* ok = Control<QPushButton>(dialog, IDOK);

    // "Move" is a local variable and also an instruction's script name: Yes, then refused.
    name->setText("Move");
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    m_messages->QueueAnswer(IDYES);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(
        m_messages->Last().text,
        "The parameter name conflicts with a local variable name.\n\nWould you like to convert the local "
        "variable into a parameter?");
    // The reserved name check comes after the question, so a Yes does not yet mean that the
    // parameter is accepted.
    EXPECT_NE(GetBalloonMessage().find("reserved"), std::string::npos);
    EXPECT_EQ(parameter.GetWorkingWords(), (std::array<int32_t, 4>{0, -1, 0, -1}))
        << "no marks after a refusal";

    name->setText("Total");
    // After No the dialog stays open with "Total" still typed, so the next click asks the same
    // question again.
    m_messages->QueueAnswer(IDNO);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(parameter.GetWorkingWords(), (std::array<int32_t, 4>{0, -1, 0, -1}));

    m_messages->QueueAnswer(IDYES);
    // Taken before the click, since that click closes the dialog.
    WriteSnapshot(&dialog, "NxDlgEditSubroutineParameter");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The first word is now 1, the third equals Total's 4 references and the last its id 0, in
    // place of the defaults 0, 0 and -1.
    EXPECT_EQ(parameter.GetWorkingWords(), (std::array<int32_t, 4>{1, -1, 4, 0}));
    EXPECT_EQ(parameter.GetOperandPseudoName(), "Total");
}

TEST_F(SubroutineParameterDialogsTest, EditShowsTheParameterAndLocksTheTypeOfOneInUse) {
    NxSubOperandDescription& count = AddParameter("count", kFloat, 1);
    // AddParameter does not touch the working words and no local variable is stored here, so this
    // mark is what makes the parameter count as in use and locks the type.
    count.GetWorkingWords()[0] = 1;
    NxDlgEditSubroutineParameter dialog(nullptr, kEdit, count, kFiller);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Edit Subroutine Parameter");
    auto* type = Control<QComboBox>(dialog, NxDlgEditSubroutineParameter::kTypeId);
    EXPECT_EQ(type->currentText(), "Float Variable");
    EXPECT_FALSE(type->isEnabled());
    EXPECT_EQ(type->findText("Pointer Variable"), -1) << "pointers are not offered";
    EXPECT_EQ(type->findText("Chart"), -1);
    EXPECT_EQ(Control<QLineEdit>(dialog, NxDlgEditSubroutineParameter::kPromptId)->maxLength(), 16);
    EXPECT_EQ(Control<QLineEdit>(dialog, NxDlgEditSubroutineParameter::kNameId)->maxLength(), 50);
    dialog.reject();
}

// ---- Configure Subroutine Parameters ----

TEST_F(SubroutineParameterDialogsTest, StatusParameterOnlyShowsThirteenRowsStatusGreyAndLast) {
    EXPECT_EQ(RunConfigure([this](NxDlgSubroutineConfigure& dialog) {
                  EXPECT_EQ(dialog.windowTitle(), "Configure Subroutine Parameters");
                  QTreeWidget* list = List(dialog);
                  // A failed ASSERT leaves only this lambda; RunConfigure then cancels the dialog
                  // and the test goes on to compare the result.
                  ASSERT_EQ(list->topLevelItemCount(), 13);
                  EXPECT_EQ(Cell(dialog, 0, 1), "Put Status In");
                  EXPECT_EQ(Cell(dialog, 0, 2), "Integer 32 Variable");
                  EXPECT_EQ(Cell(dialog, 0, 3), "Not Available");
                  EXPECT_EQ(Cell(dialog, 0, 4), " ");
                  // Compared with the row below, so the test depends on the two colours differing
                  // and not on a particular grey.
                  EXPECT_NE(list->topLevelItem(0)->foreground(1), list->topLevelItem(1)->foreground(1));
                  EXPECT_EQ(Cell(dialog, 12, 0), "13");
                  EXPECT_EQ(Cell(dialog, 12, 1), " ");
                  EXPECT_EQ(GetControlText(Control(dialog, NxDlgSubroutineConfigure::kNameId)), "Filler");
                  EXPECT_EQ(GetControlText(Control(dialog, NxDlgSubroutineConfigure::kScriptNameId)),
                            "Filler");
                  // Apart from the status parameter, which cannot be changed here, there is
                  // nothing to modify, delete or move, so of these four controls Add alone is
                  // open.
                  EXPECT_TRUE(Enabled(dialog, NxDlgSubroutineConfigure::kAddId));
                  EXPECT_FALSE(Enabled(dialog, NxDlgSubroutineConfigure::kModifyId));
                  EXPECT_FALSE(Enabled(dialog, NxDlgSubroutineConfigure::kDeleteId));
                  EXPECT_FALSE(Enabled(dialog, NxDlgSubroutineConfigure::kSpinId));
                  auto* groups = Control<QComboBox>(dialog, NxDlgSubroutineConfigure::kGroupId);
                  EXPECT_EQ(groups->findText("Flagged"), -1) << "flagged groups are not offered";
                  dialog.reject();
              }),
              0);
}

TEST_F(SubroutineParameterDialogsTest, AddPutsTheNewParameterAboveTheStatusAndStopsAtThirteen) {
    AddParameter("First");
    RunConfigure([this](NxDlgSubroutineConfigure& dialog) {
        // A double click on an empty row adds.
        WhenModal([](QWidget* editor) {
            // Fills in the editor that the double click below opens. The steps have to be in place
            // by then, because the double click is not finished until the editor closes.
            Control<QLineEdit>(*editor, NxDlgEditSubroutineParameter::kPromptId)->setText("Second In");
            auto* type = Control<QComboBox>(*editor, NxDlgEditSubroutineParameter::kTypeId);
            type->setCurrentIndex(type->findText("Float Variable"));
            Control<QLineEdit>(*editor, NxDlgEditSubroutineParameter::kNameId)->setText("Second");
            QTest::mouseClick(Control<QPushButton>(*editor, IDOK), Qt::LeftButton);
        });
        QTreeWidget* list = List(dialog);
        // Row 0 is First and row 1 the status parameter, so row 5 is empty.
        const QRect empty = list->visualItemRect(list->topLevelItem(5));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, empty.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, empty.center());
        // The new parameter lands in row 1, not in the clicked row 5, and pushes the status
        // parameter down to row 2.
        EXPECT_EQ(Cell(dialog, 1, 3), "Second");
        EXPECT_EQ(Cell(dialog, 2, 3), "Not Available");
        EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
        WriteSnapshot(&dialog, "NxDlgSubroutineConfigure");
        dialog.reject();
    });
    EXPECT_EQ(ParameterNames(), (std::vector<std::string>{"First", "Not Available"})) << "Cancel keeps it";

    // First and P2 to P12 make twelve, and the status parameter is the thirteenth, which fills the
    // list.
    for (int i = 2; i <= 12; ++i)
        AddParameter(("P" + std::to_string(i)).c_str());
    RunConfigure([](NxDlgSubroutineConfigure& dialog) {
        EXPECT_FALSE(Enabled(dialog, NxDlgSubroutineConfigure::kAddId));
        dialog.reject();
    });
}

TEST_F(SubroutineParameterDialogsTest, MovesSwapNeighboursAndBeepAtTheEnds) {
    AddParameter("A");
    AddParameter("B");
    RunConfigure([this](NxDlgSubroutineConfigure& dialog) {
        SelectRow(dialog, 0);
        MoveUp(dialog);
        // The count runs on through the test: 1 here and 2 after the next end, so each refused
        // move beeps exactly once.
        EXPECT_EQ(m_nBeeps, 1) << "row 0 up";
        // B is the last parameter above the status one in row 2 and may not trade places with it.
        SelectRow(dialog, 1);
        MoveDown(dialog);
        EXPECT_EQ(m_nBeeps, 2) << "the last passed parameter down";
        SelectRow(dialog, 5);
        EXPECT_FALSE(Enabled(dialog, NxDlgSubroutineConfigure::kSpinId)) << "an empty row";
        SelectRow(dialog, 2);
        EXPECT_FALSE(Enabled(dialog, NxDlgSubroutineConfigure::kSpinId)) << "the status parameter";
        SelectRow(dialog, 0);
        MoveDown(dialog);
        EXPECT_EQ(Cell(dialog, 0, 3), "B");
        EXPECT_EQ(Cell(dialog, 1, 3), "A");
        // The selection goes along with the moved parameter, so a repeated click keeps moving the
        // same one.
        EXPECT_EQ(List(dialog)->currentItem(), List(dialog)->topLevelItem(1));
        dialog.reject();
    });
    // The swap was made only in the dialog; Cancel leaves the document's order alone.
    EXPECT_EQ(ParameterNames(), (std::vector<std::string>{"A", "B", "Not Available"}));
}

TEST_F(SubroutineParameterDialogsTest, DeleteAsksAndReferencedParametersStay) {
    AddParameter("Used", kInt, 2);
    AddParameter("Spare", kInt, 0);
    // With the status parameter there are three, so Used gets -4 and Spare gets -3.
    StoreParameterLocals();
    // Two answers for the two questions about Spare. Used must not ask at all, or it would take
    // the No meant for Spare.
    m_messages->QueueAnswer(IDNO);
    m_messages->QueueAnswer(IDYES);
    EXPECT_EQ(RunConfigure([this](NxDlgSubroutineConfigure& dialog) {
                  SelectRow(dialog, 0);
                  EXPECT_EQ(Cell(dialog, 0, 4), "2");
                  EXPECT_FALSE(Enabled(dialog, NxDlgSubroutineConfigure::kDeleteId)) << "referenced";
                  // The key has to respect the same rule as the disabled button: no question
                  // appears for a referenced parameter.
                  QTest::keyClick(List(dialog), Qt::Key_Delete);
                  EXPECT_EQ(m_messages->Count(), 0u);
                  SelectRow(dialog, 1);
                  Click(dialog, NxDlgSubroutineConfigure::kDeleteId);
                  EXPECT_EQ(m_messages->Last().text, "Are you sure you want to delete parameter Spare?");
                  EXPECT_EQ(Cell(dialog, 1, 3), "Spare") << "No";
                  // The second attempt goes through the key and receives the Yes; the status
                  // parameter then moves up into row 1.
                  QTest::keyClick(List(dialog), Qt::Key_Delete);
                  EXPECT_EQ(Cell(dialog, 1, 3), "Not Available");
                  Click(dialog, IDOK);
              }),
              1);
    EXPECT_EQ(ParameterNames(), (std::vector<std::string>{"Used", "Not Available"}));
    ASSERT_TRUE(Local("Used"));
    // Used had id -4 while there were three parameters. With two left its place gives 0 - 2 - 1 =
    // -3, and its two references are kept.
    EXPECT_EQ(Local("Used")->GetId(), -3);
    EXPECT_EQ(Local("Used")->GetReferenceCount(), 2);
    // Deleting the parameter also removes its local variable once OK is pressed.
    EXPECT_FALSE(Local("Spare"));
}

TEST_F(SubroutineParameterDialogsTest, OkRenumbersMovedParametersAndTheirOperandsFollow) {
    AddParameter("A", kInt, 1);
    AddParameter("B", kInt, 1);
    StoreParameterLocals(); // A -4, B -3
    const int block = StoreBlock({{kInt, -4}, {kInt, -3}});
    // Cleared after the setup, so that the flag checked at the end can only come from the dialog's
    // OK.
    Filler()->SetModifiedFlag(0);
    EXPECT_EQ(RunConfigure([](NxDlgSubroutineConfigure& dialog) {
                  SelectRow(dialog, 0);
                  MoveDown(dialog);
                  Click(dialog, IDOK);
              }),
              1);
    EXPECT_EQ(ParameterNames(), (std::vector<std::string>{"B", "A", "Not Available"}));
    // A now has place 1 of three, 1 - 3 - 1 = -3, and B has taken over -4.
    EXPECT_EQ(Local("A")->GetId(), -3);
    EXPECT_EQ(Local("B")->GetId(), -4);
    EXPECT_EQ(Local("A")->GetReferenceCount(), 1);
    // The two ids trade places, so they must be mapped together. Replaced one after the other, -4
    // to -3 and then -3 to -4, both operands would end up as -4.
    EXPECT_EQ(OperandIds(block), (std::vector<int>{-3, -4}));
    EXPECT_TRUE(Filler()->IsModified());
}

TEST_F(SubroutineParameterDialogsTest, ConvertedLocalBecomesTheParameterWithItsOperands) {
    StoreLocal("Total", kInt, 0, 3);
    // Both operands have id 0, but only the integer one means Total.
    const int block = StoreBlock({{kInt, 0}, {kFloat, 0}});
    m_messages->QueueAnswer(IDYES); // convert the local variable
    EXPECT_EQ(
        RunConfigure([](NxDlgSubroutineConfigure& dialog) {
            WhenModal([](QWidget* editor) {
                Control<QLineEdit>(*editor, NxDlgEditSubroutineParameter::kPromptId)->setText("Total In");
                auto* type = Control<QComboBox>(*editor, NxDlgEditSubroutineParameter::kTypeId);
                type->setCurrentIndex(type->findText("Integer 32 Variable"));
                Control<QLineEdit>(*editor, NxDlgEditSubroutineParameter::kNameId)->setText("Total");
                QTest::mouseClick(Control<QPushButton>(*editor, IDOK), Qt::LeftButton);
            });
            // Returns after the editor has closed, so the OK that follows already sees the new
            // parameter.
            Click(dialog, NxDlgSubroutineConfigure::kAddId);
            Click(dialog, IDOK);
        }),
        1);
    ASSERT_TRUE(Local("Total"));
    EXPECT_EQ(Local("Total")->GetId(), -3);
    // The block names Total only once, so the 3 is carried over from the old local variable and
    // not counted again.
    EXPECT_EQ(Local("Total")->GetReferenceCount(), 3);
    EXPECT_EQ(OperandIds(block), (std::vector<int>{-3, 0})) << "only the operand of its kind follows";
}

TEST_F(SubroutineParameterDialogsTest, EqualNamesIgnoringCaseAreRefusedAndNothingChanges) {
    AddParameter("Count", kInt, 1);
    StoreParameterLocals();
    RunConfigure([this](NxDlgSubroutineConfigure& dialog) {
        // Two new parameters of one name: neither has a local variable yet, so each is accepted.
        for (const char* name : {"Level", "LEVEL"}) {
            // Set up again on each pass, since each click on Add opens an editor of its own.
            WhenModal([name](QWidget* editor) {
                Control<QLineEdit>(*editor, NxDlgEditSubroutineParameter::kPromptId)->setText("Level In");
                auto* type = Control<QComboBox>(*editor, NxDlgEditSubroutineParameter::kTypeId);
                type->setCurrentIndex(type->findText("Float Variable"));
                Control<QLineEdit>(*editor, NxDlgEditSubroutineParameter::kNameId)->setText(name);
                QTest::mouseClick(Control<QPushButton>(*editor, IDOK), Qt::LeftButton);
            });
            Click(dialog, NxDlgSubroutineConfigure::kAddId);
        }
        ASSERT_EQ(Cell(dialog, 2, 3), "LEVEL");
        // Moves the selection away from the second duplicate, so that finding it on row 2
        // afterwards shows that the refusal put it there.
        SelectRow(dialog, 0);
        Click(dialog, IDOK);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(GetBalloonMessage(), "Two parameters defined with the same name.");
        EXPECT_EQ(List(dialog)->currentItem(), List(dialog)->topLevelItem(2));
        WriteSnapshot(&dialog, "NxDlgSubroutineConfigureDuplicate", CurrentBalloon());
        dialog.reject();
    });
    // Neither new parameter reached the document, and the check after this one finds no local
    // variable for them either.
    EXPECT_EQ(ParameterNames(), (std::vector<std::string>{"Count", "Not Available"}));
    EXPECT_EQ(Local("Count")->GetId(), -3);
    EXPECT_FALSE(Local("Level", kFloat));
}

TEST_F(SubroutineParameterDialogsTest, ALocalThatCannotBeMadeLeavesEverythingAsItWas) {
    AddParameter("A", kInt, 1);
    AddParameter("B", kInt, 1);
    StoreParameterLocals();
    const int block = StoreBlock({{kInt, -4}, {kInt, -3}});
    // Adding an item named "A" fails for as long as this object lives, here to the end of the
    // test. It needs a name: an unnamed temporary would be gone before the dialog opens.
    const NxFaultScope fault(
        [](NxFault fault, const QString& name) { return fault == NxFault::itemAdd && name == "A"; });
    RunConfigure([this](NxDlgSubroutineConfigure& dialog) {
        SelectRow(dialog, 0);
        MoveDown(dialog);
        Click(dialog, IDOK);
        // The failure is reported in a message and the dialog stays open, as after a refused name.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(m_messages->Last().text.find("\"A\" cannot be made"), std::string::npos);
        dialog.reject();
    });
    EXPECT_EQ(ParameterNames(), (std::vector<std::string>{"A", "B", "Not Available"}));
    EXPECT_EQ(Local("A")->GetId(), -4);
    // Only A fails, so B's id and the two operands show that no half of the renumbering is left
    // behind.
    EXPECT_EQ(Local("B")->GetId(), -3);
    EXPECT_EQ(OperandIds(block), (std::vector<int>{-4, -3}));
}

TEST_F(SubroutineParameterDialogsTest, CommentOrGroupOnlyMarksModifiedWithoutNeedingCompile) {
    AddParameter("A", kInt, 1);
    StoreParameterLocals();
    // Number 1 is the "Math" record of SetUp, which the dialog must show as the current group.
    Filler()->SetInstructionGroup(1);
    Filler()->SetModifiedFlag(0);
    RunConfigure([](NxDlgSubroutineConfigure& dialog) {
        auto* groups = Control<QComboBox>(dialog, NxDlgSubroutineConfigure::kGroupId);
        EXPECT_EQ(groups->currentText(), "Math");
        groups->setCurrentIndex(groups->findText("Pumps"));
        Control<QLineEdit>(dialog, NxDlgSubroutineConfigure::kCommentId)->setText("Fills the tank");
        Click(dialog, IDOK);
    });
    EXPECT_TRUE(Filler()->IsModified());
    // The stored value is the number from the record "Pumps,7", not the position in the combo box.
    EXPECT_EQ(Filler()->GetInstructionGroup(), 7);
    EXPECT_EQ(Filler()->GetDescription(), "Fills the tank");
    // Neither the parameters nor their order changed, so the subroutine is modified but does not
    // have to be compiled again.
    EXPECT_EQ(Filler()->GetNeedsToBeCompiled(), 0);
}

TEST_F(SubroutineParameterDialogsTest, OnlineLocksAddDeleteAndTheMoves) {
    // Without references it could be deleted when not online, as Spare is in the test above, so
    // the locked Delete button is due to the mode.
    AddParameter("A", kInt, 0);
    StoreParameterLocals();
    // Set before the dialog opens, so the controls are checked as they come up in online mode.
    m_app.SetMode(NxAppCore::modeOnline);
    RunConfigure([](NxDlgSubroutineConfigure& dialog) {
        SelectRow(dialog, 0);
        EXPECT_FALSE(Enabled(dialog, NxDlgSubroutineConfigure::kAddId));
        EXPECT_FALSE(Enabled(dialog, NxDlgSubroutineConfigure::kDeleteId));
        EXPECT_FALSE(Enabled(dialog, NxDlgSubroutineConfigure::kSpinId));
        // Modify stays open for the selected parameter even while the list itself is locked.
        EXPECT_TRUE(Enabled(dialog, NxDlgSubroutineConfigure::kModifyId));
        dialog.reject();
    });
}

} // namespace
} // namespace block_test
