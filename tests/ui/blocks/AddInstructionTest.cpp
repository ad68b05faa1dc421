// The Add Instruction dialog with its operand panel: rows, typed names and literals, items made
// on the fly and the instruction built into the block.

#include "core/NxNumericLiteral.h"
#include "core/uihooks/IoUiHooks.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "io/NxIoUnitKinds.h"
#include "io/NxLumenPort.h"
#include "fakes/ui/DesktopRecorder.h"
#include "instructions/NxCondition.h"
#include "instructions/NxSubroutineAction.h"
#include "platform/strings/NxStrings.h"
#include "ui/blocks/BlockDialogTestSupport.h"
#include "ui/blocks/NxDlgChooseType.h"
#include "ui/blocks/NxDlgInEdit.h"
#include "ui/blocks/NxInstructionScroll.h"
#include "ui/iounits/NxDlgEditIOUnit.h"
#include "ui/iounits/QtIoUiHooks.h"
#include "ui/controls/NxBalloon.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <cstdio>

namespace block_test {
namespace {

// Drives the instruction dialog through its real widgets and checks what the rows show, what was
// stored and counted, and which instruction ends up in the block. The fixture stores four
// variables, and the tests compare operand ids and reference counts with the ids it keeps. A
// typical test makes a block, opens the dialog on it, picks a command, sets a row's type and then
// its name, and presses OK or cancels. That order matters: a command makes the rows and a type
// change refills the names. Answers to message boxes and modal dialogs have to be prepared before
// the focus leaves the name, because leaving it runs the check that opens them.
class AddInstructionTest : public BlockDialogTest {
public:
    // The names matter as well as the kinds: the lists are sorted, so Count is what an unfiltered
    // row shows first and Total sits at index 3 of the four.
    void SetUp() override {
        BlockDialogTest::SetUp();
        m_nCount = StoreVariable(
            std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun),
            "Count");
        m_nLevel = StoreVariable(
            std::make_unique<NxFloatVariable>(0.0f, true, NxVariableScope::Global, NxInitKind::OnRun),
            "Level");
        m_nTotal = StoreVariable(
            std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun),
            "Total");
        // The mask joins the pointer and integer kinds, so this pointer accepts an integer and
        // refuses a float. Both tests of moving into a pointer by its name depend on that.
        m_nIntPtr =
            StoreVariable(std::make_unique<NxPointerVariable>(-1, 0, -1, W3(kPointer | kInt)), "IntPtr");
    }

    // The dialog on the block, shown.
    std::unique_ptr<NxDlgInEdit> Open(NxInstructionBlock& block, int newInstruction, int index) {
        // With newInstruction 1 the dialog adds, and an index of 0 or more names the entry the new
        // instruction goes in front of; with 0 it edits the entry at the index. OK writes into the
        // block, so the block has to outlive the dialog.
        auto dialog = std::make_unique<NxDlgInEdit>(nullptr, newInstruction, block, index);
        // The fatal ASSERT form only compiles in functions returning void, so a dialog that fails
        // to become active is reported here and still returned.
        EXPECT_TRUE(ShowActive(dialog.get()));
        return dialog;
    }
    QComboBox* Command(const QWidget& dialog) {
        return Control<QComboBox>(dialog, NxDlgInEdit::kInstructionComboId);
    }
    void Choose(const QWidget& dialog, const char* command) {
        // findText returns -1 for a text that is not offered, which leaves the dialog without a
        // command instead of failing here. A test that depends on an unusual command should check
        // the current text afterwards.
        Command(dialog)->setCurrentIndex(Command(dialog)->findText(command));
    }
    QComboBox* Type(const QWidget& dialog, int row) {
        // Looked up again on each call, because a command change makes the rows anew and a pointer
        // kept from before it would refer to a box of the old rows.
        return Control<QComboBox>(dialog, NxInstructionScroll::TypeId(row));
    }
    QComboBox* Name(const QWidget& dialog, int row) {
        return Control<QComboBox>(dialog, NxInstructionScroll::NameId(row));
    }
    void SetType(const QWidget& dialog, int row, const char* type) {
        // Changing the type also refills the row's name list, so set the type before the name; a
        // name chosen earlier survives only if it fits the new type.
        Type(dialog, row)->setCurrentIndex(Type(dialog, row)->findText(type));
    }
    // Types the text into the row's name and leaves the field for the comment.
    void Enter(const QWidget& dialog, int row, const QString& text) {
        TypeInto(Name(dialog, row), text);
        // Losing the focus is what makes the dialog check the name. The check runs inside this
        // call, including any message box or modal dialog it opens, so their answers must already
        // be waiting.
        Control<QLineEdit>(dialog, NxDlgInEdit::kCommentId)->setFocus();
    }
    // Id 1 is the OK button and id 2 is Cancel. OK may be refused, so callers look at the dialog's
    // result or visibility afterwards.
    void Ok(const QWidget& dialog) { QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton); }
    std::vector<std::string> Entries(const QComboBox* combo) {
        std::vector<std::string> texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.push_back(combo->itemText(i).toStdString());
        return texts;
    }
    int RefCount(int id, uint32_t kind) {
        // Returns -1 for an item that is not found, which keeps it apart from a stored item with
        // no references, whose count is 0. The result is a plain number, so ask again after a
        // change to compare.
        std::unique_ptr<NxLumenItem> item = Find(id, kind);
        return item ? item->GetReferenceCount() : -1;
    }
    // Gives an empty text when no balloon is showing, so a test can tell silence from a message
    // without touching a missing balloon.
    std::string Balloon() { return CurrentBalloon() ? GetBalloonMessage() : std::string(); }

    int m_nCount = -1, m_nLevel = -1, m_nTotal = -1, m_nIntPtr = -1;
};

TEST_F(AddInstructionTest, AddingShowsAllValidTypesAndTheFirstNameOfEveryRow) {
    auto block = ActionBlock();
    auto dialog = Open(*block, 1, -1);
    EXPECT_EQ(dialog->windowTitle(), "Add Instruction");
    Choose(*dialog, "Add");
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Type(*dialog, row)->currentText(), "All Valid Types");
        EXPECT_EQ(Name(*dialog, row)->currentText(), "Count");
        EXPECT_EQ(Control<QLabel>(*dialog, NxInstructionScroll::PromptId(row))->text(),
                  (std::vector<QString>{"Add", "Plus", "Put Result in"})[static_cast<size_t>(row)]);
    }
    // The third row receives the result, so no literal type is offered. With all types chosen, its
    // names still include IntPtr, although the type list has no pointer entry.
    EXPECT_EQ(Entries(Type(*dialog, 2)),
              (std::vector<std::string>{"All Valid Types", "Float Variable", "Integer 32 Variable"}));
    EXPECT_EQ(Entries(Name(*dialog, 2)), (std::vector<std::string>{"Count", "IntPtr", "Level", "Total"}));
    // A type change keeps a name of the new type that begins with the text.
    Name(*dialog, 2)->setCurrentIndex(3);
    // Total is an integer, so this change keeps it. The next change finds no float beginning with
    // Total and falls back to the first float, Level.
    SetType(*dialog, 2, "Integer 32 Variable");
    EXPECT_EQ(Name(*dialog, 2)->currentText(), "Total");
    SetType(*dialog, 2, "Float Variable");
    EXPECT_EQ(Name(*dialog, 2)->currentText(), "Level");
    Control<QLineEdit>(*dialog, NxDlgInEdit::kCommentId)->setText("Sum up");
    WriteSnapshot(dialog.get(), "NxDlgInEdit");

    // Without operands: only the headers, and Tab from the comment goes to OK.
    Choose(*dialog, "No Operands");
    // The operand rows disappear with this command but the column headers stay, so the panel
    // itself still exists and the tab order has to skip it in both directions.
    EXPECT_EQ(dialog->GetOperandPanel()->GetRowCount(), 0);
    EXPECT_NE(FindControl(dialog.get(), NxInstructionScroll::kTypeHeaderId), nullptr);
    auto* comment = Control<QLineEdit>(*dialog, NxDlgInEdit::kCommentId);
    comment->setFocus();
    QTest::keyClick(comment, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), FindControl(dialog.get(), 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), comment);
}

TEST_F(AddInstructionTest, TabBringsAHiddenRowIntoViewWithAMargin) {
    auto block = ActionBlock();
    auto dialog = Open(*block, 1, -1);
    Choose(*dialog, "Add");
    NxInstructionScroll* panel = dialog->GetOperandPanel();
    // Too low for three rows, so the last one starts out of view. The events are processed before
    // the focus moves, so that the scroll range already belongs to the new height.
    panel->setFixedHeight(70);
    QApplication::processEvents();
    Name(*dialog, 2)->setFocus();
    // Both rectangles are mapped into the dialog's coordinates, since the viewport and the combo
    // box have different parents and their own positions could not be compared.
    const QRect inView(panel->viewport()->mapTo(dialog.get(), QPoint(0, 0)), panel->viewport()->size());
    const QRect combo(Name(*dialog, 2)->mapTo(dialog.get(), QPoint(0, 0)), Name(*dialog, 2)->size());
    EXPECT_GT(panel->verticalScrollBar()->value(), 0);
    // QRect's bottom is the last row inside the rectangle, hence the added 1. For a viewport
    // covering rows 100 to 169, the combo's bottom plus the margin may reach 170 at most.
    EXPECT_LE(combo.bottom() + NxInstructionScroll::kScrollMargin, inView.bottom() + 1);
}

TEST_F(AddInstructionTest, TypedLiteralsAreCheckedAndStoredAsTheirKindWants) {
    struct Case {
        const char* name;
        const char* type;
        QString text;
        const char* stored; // null: refused
        uint32_t kind;
    };
    // Hexadecimal is limited by its digits, so eight digits such as 0xFFFFFFFF pass although the
    // value exceeds 2147483647, while decimal 2147483648 is one too large for a signed 32-bit
    // integer. The 64-bit rows sit on both ends of the signed range and one step above it. A float
    // without point or exponent gains ".0", and 3.5e38 is beyond a 32-bit float's largest value,
    // about 3.4028235e38. A string keeps its blanks, is stored in quotes, and a backslash with two
    // hex digits becomes that byte, so \41\42 is stored as AB.
    const std::vector<Case> cases = {
        {"decimal", "Integer 32 Literal", "12", "12", kIntLit},
        {"negative", "Integer 32 Literal", "-5", "-5", kIntLit},
        {"hexAnyValue", "Integer 32 Literal", "0xFFFFFFFF", "0xFFFFFFFF", kIntLit},
        {"hexNineDigits", "Integer 32 Literal", "0x123456789", nullptr, kIntLit},
        {"hexWithoutDigits", "Integer 32 Literal", "0x", nullptr, kIntLit},
        {"beyond32Bits", "Integer 32 Literal", "2147483648", nullptr, kIntLit},
        {"largest64", "Integer 64 Literal", "9223372036854775807", "9223372036854775807", kInt64Lit},
        {"smallest64", "Integer 64 Literal", "-9223372036854775808", "-9223372036854775808", kInt64Lit},
        {"beyond64Bits", "Integer 64 Literal", "9223372036854775808", nullptr, kInt64Lit},
        {"floatGetsPoint", "Float Literal", "3", "3.0", kFloatLit},
        {"exponentKept", "Float Literal", "1e5", "1e5", kFloatLit},
        {"largestFloat", "Float Literal", "-3.402823e38", "-3.402823e38", kFloatLit},
        {"beyondFloat", "Float Literal", "3.5e38", nullptr, kFloatLit},
        {"stringUntrimmed", "String Literal", " a b ", "\" a b \"", kStrLit},
        {"escapedByte", "String Literal", "\\41\\42", "\"AB\"", kStrLit},
        {"emptyString", "String Literal", "", "\"\"", kStrLit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own block and dialog, and the cancel at the end removes its literal,
        // so the exact comparison with a single stored literal holds for the next case too.
        auto block = ActionBlock();
        auto dialog = Open(*block, 1, -1);
        Choose(*dialog, "Move");
        // Row 0 is the source of the move and therefore takes literals. Choosing the literal type
        // first means the text is checked as that kind, without asking for one.
        SetType(*dialog, 0, c.type);
        Enter(*dialog, 0, c.text);
        const std::vector<std::string> literals = Literals(c.kind);
        if (c.stored) {
            EXPECT_EQ(literals, std::vector<std::string>{c.stored});
            EXPECT_EQ(Entries(Name(*dialog, 0)).size(), 1u);
            // A number is shown as it was stored, so a typed 3 becomes 3.0 in the field. A string
            // is shown as it was typed, without quotes and with its escapes left alone.
            EXPECT_EQ(Name(*dialog, 0)->currentText().toStdString(),
                      c.kind == kStrLit ? c.text.toStdString() : std::string(c.stored));
            EXPECT_FALSE(dialog->GetOperandPanel()->IsLiteralInvalid());
        } else {
            EXPECT_TRUE(literals.empty());
            EXPECT_TRUE(dialog->GetOperandPanel()->IsLiteralInvalid());
            EXPECT_FALSE(Balloon().empty());
            // The integer kinds share one message. For a float the test only asks that some
            // balloon is shown.
            if (c.kind != kFloatLit) {
                EXPECT_EQ(Balloon(), NxStrings::Get(2004));
            }
            // OK is ignored until the next check.
            Ok(*dialog);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(block->GetInstructionList().GetCount(), 0u);
        }
        dialog->reject();
        // Cancel takes back the literals nothing uses.
        EXPECT_TRUE(Literals(c.kind).empty());
    }
}

// The rows are made again when the command changes, after the dialog opened. A string literal
// of such a row refuses a character outside the code page where it is typed; a text holding one
// anyway (set by code) is named when the field is left and stores no literal, never an empty
// one; an accepted literal is stored as typed.
TEST_F(AddInstructionTest, AStringLiteralKeepsToTheCodePageInRowsMadeAfterACommandChange) {
    auto block = ActionBlock();
    auto dialog = Open(*block, 1, -1);
    // Choosing Add first and Move next makes the rows a second time while the dialog is open, so
    // the row tested below is not one of the first set.
    Choose(*dialog, "Add");
    Choose(*dialog, "Move");
    SetType(*dialog, 0, "String Literal");
    // Taken after the last command change, so the pointer stays valid to the end of the test.
    QComboBox* from = Name(*dialog, 0);
    TypeInto(from, "Temp ");
    code_page_test::TypeText(from->lineEdit(), QString::fromUtf8("\u2192 high"));
    // Only the arrow is dropped. The blank typed before it and the blank after it both stay, which
    // is why two stand together.
    EXPECT_EQ(from->currentText(), "Temp  high");
    EXPECT_NE(Balloon().find("(U+2192)"), std::string::npos) << Balloon();
    WritePicture(dialog.get(), "NxDlgInEdit_CharacterOutsideTheCodePage", CurrentBalloon());

    // Setting the text from code bypasses the check made on each typed character, so the arrow
    // gets into the field and only leaving the field can catch it.
    from->setEditText(QString::fromUtf8("Temp \u2192 high"));
    Control<QLineEdit>(*dialog, NxDlgInEdit::kCommentId)->setFocus();
    EXPECT_NE(Balloon().find("(U+2192)"), std::string::npos) << Balloon();
    EXPECT_TRUE(Literals(kStrLit).empty()) << "no literal is stored, not even an empty one";
    Ok(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(block->GetInstructionList().GetCount(), 0u);

    Enter(*dialog, 0, "Temp -> high");
    EXPECT_EQ(Literals(kStrLit), std::vector<std::string>{"\"Temp -> high\""});
    EXPECT_EQ(from->currentText(), "Temp -> high");
    // The same OK that was ignored a moment ago now goes through, so a corrected literal lifts the
    // refusal. The second row needs no input because it opened with a name already chosen.
    Ok(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(block->GetInstructionList().GetCount(), 1u);
}

// No type is chosen here, so the dialog has to decide from the text. A digit or a minus sign
// starts a number; a point, a plus sign or a letter starts a name, so .5 and +5 lead to the
// question about a missing item.
TEST_F(AddInstructionTest, TheFirstCharacterDecidesBetweenNumberAndName) {
    struct Case {
        const char* text;
        bool number;
    };
    for (const Case& c : {Case{"12", true}, Case{"-5", true}, Case{"0x1F", true}, Case{".5", false},
                          Case{"+5", false}, Case{"abc", false}}) {
        SCOPED_TRACE(c.text);
        // The recorder belongs to the fixture and is shared by the cases, so texts from the
        // previous one would break the exact comparison below.
        m_messages->Clear();
        auto block = ActionBlock();
        auto dialog = Open(*block, 1, -1);
        Choose(*dialog, "Move");
        std::vector<std::string> offered;
        if (c.number) {
            // Runs while the chooser is open inside Enter, so it has to be set up first. The
            // entries are copied out before the chooser is rejected, and rejecting it leaves the
            // typed number in the field.
            WhenModal([&offered](QWidget* chooser) {
                auto* list = Control<QListWidget>(*chooser, NxDlgChooseType::kTypeListId);
                for (int i = 0; i < list->count(); ++i)
                    offered.push_back(list->item(i)->text().toStdString());
                static_cast<QDialog*>(chooser)->reject();
            });
        } else {
            // Answering no to the offer to create the item clears the name field, as checked
            // below.
            m_messages->QueueAnswer(IDNO);
        }
        Enter(*dialog, 0, c.text);
        if (c.number) {
            EXPECT_EQ(offered, (std::vector<std::string>{"Float Literal", "Integer 32 Literal",
                                                         "Integer 64 Literal"}));
            EXPECT_TRUE(m_messages->Texts().empty());
            EXPECT_EQ(Name(*dialog, 0)->currentText(), c.text);
        } else {
            EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{NxStrings::Get(2000)});
            EXPECT_EQ(Name(*dialog, 0)->currentText(), "");
        }
        dialog->reject();
    }
}

TEST_F(AddInstructionTest, AMissingNameIsCreatedRefusedOrKeptAsTheUserAnswers) {
    struct Case {
        const char* name;
        int answer;
        bool created;
        const char* textAfter;
    };
    // No clears the field, Cancel leaves the text there to be corrected, and Yes creates the item
    // and keeps its name.
    for (const Case& c : {Case{"no", IDNO, false, ""}, Case{"cancel", IDCANCEL, false, "Flow"},
                          Case{"yes", IDYES, true, "Flow"}}) {
        SCOPED_TRACE(c.name);
        auto block = ActionBlock();
        auto dialog = Open(*block, 1, -1);
        Choose(*dialog, "Add");
        // A definite type tells the dialog which kind to create, so the only question is whether
        // to create the item.
        SetType(*dialog, 0, "Integer 32 Variable");
        m_messages->QueueAnswer(c.answer);
        Enter(*dialog, 0, "Flow");
        std::unique_ptr<NxLumenItem> made;
        Db().FindItemByName(made, "Flow", W3(kInt), NxScopeStrategy, -1);
        EXPECT_EQ(made != nullptr, c.created);
        EXPECT_EQ(Name(*dialog, 0)->currentText().toStdString(), c.textAfter);
        if (c.created) {
            EXPECT_EQ(m_app.m_pVariables->m_nScope, 0);
            // The new item is offered by every row that takes its kind.
            EXPECT_NE(Name(*dialog, 1)->findText("Flow"), -1);
            EXPECT_NE(Name(*dialog, 2)->findText("Flow"), -1);
            // Cancel keeps what was created through its editor.
            dialog->reject();
            // Looked up in the strategy again after the cancel, since the dialog takes back unused
            // literals on cancel but must not do the same to an item made through its editor.
            Db().FindItemByName(made, "Flow", W3(kInt), NxScopeStrategy, -1);
            EXPECT_NE(made, nullptr);
        }
    }
}

// The editors the I/O items are made with answer by writing an id into the pending item.
class ScriptedIoHooks : public IoUiHooks {
public:
    int RunConfigureIoDialog(int selection) override {
        return Made("unit list " + std::to_string(selection));
    }
    int RunEditIoUnitDialog(int addMode, const NxIoUnit*, std::unique_ptr<NxIoUnit>&) override {
        return Made("unit editor " + std::to_string(addMode));
    }
    // Needs a pending item, because it reads the name from it and writes the id into it. The name
    // is recorded with the editor's argument, which shows that the pending item was already named
    // when the editor opened. The returned 1 stands for an accepted dialog.
    int Made(std::string opened) {
        m_Opened.push_back(opened + " for " + NxGetApp()->GetItemOnTheFly()->GetName());
        NxGetApp()->GetItemOnTheFly()->SetId(77);
        return 1;
    }
    std::vector<std::string> m_Opened;
};

TEST_F(AddInstructionTest, EachKindIsCreatedThroughItsOwnEditor) {
    // The application takes ownership of the hooks, and the returned reference is how the test
    // reads what was opened.
    auto& io = m_app.GetUiHooks().SetIo(std::make_unique<ScriptedIoHooks>());
    struct Case {
        const char* type;
        const char* opened;
    };
    // Points, loops and event/reactions belong to a unit and are made through the unit list, while
    // a unit itself goes straight to the unit editor in its add mode.
    for (const Case& c : {Case{"Digital Input", "unit list 0"}, Case{"Analog Input", "unit list 0"},
                          Case{"PID Loop", "unit list 0"}, Case{"Event/Reaction", "unit list 0"},
                          Case{"Digital Unit", "unit editor 1"}}) {
        SCOPED_TRACE(c.type);
        io.m_Opened.clear();
        auto block = ActionBlock();
        auto dialog = Open(*block, 1, -1);
        Choose(*dialog, "Configure");
        SetType(*dialog, 0, c.type);
        m_messages->QueueAnswer(IDYES);
        Enter(*dialog, 0, "New_1");
        // Comparing the whole list also proves that only one editor was opened for the name.
        EXPECT_EQ(io.m_Opened, std::vector<std::string>{std::string(c.opened) + " for New_1"});
        // The pending item is gone again.
        EXPECT_EQ(m_app.GetItemOnTheFly(), nullptr);
        dialog->reject();
    }
}

// The program's unit editor proposes the typed name and hands the new unit back to the operand.
TEST_F(AddInstructionTest, AUnitMadeOnTheFlyBecomesTheOperand) {
    m_app.GetUiHooks().SetIo(std::make_unique<QtIoUiHooks>());
    auto unitType = std::make_unique<NxIoUnitAddressDefinition>(0);
    // The unit editor can only offer a type that has a definition, so one called Brain is parsed
    // and registered before the dialog opens; the handler below picks it by that name.
    ASSERT_EQ(unitType->ParseRecordLines("1;0;Brain;Brain description;x", "8", "16;16;FFFF;FFFF;0;F00F03FF;0;0;0;1"),
              1);
    m_app.GetDefinitionLists().m_IoUnits.Add(std::move(unitType));
    // The upper bound is included, so 33 ports are set, each to its own index, and no two share a
    // number.
    for (int number = 0; number <= 32; ++number)
        m_app.m_Document.GetPort(number)->SetPort(static_cast<uint8_t>(number));
    auto block = ActionBlock();
    auto dialog = Open(*block, 1, -1);
    Choose(*dialog, "Configure");
    SetType(*dialog, 0, "Digital Unit");
    QString proposed;
    // Runs inside Enter, after the question about the missing name has been answered with yes. The
    // proposed name is read before anything is changed, so it is what the editor opened with.
    WhenModal([&proposed](QWidget* modal) {
        auto* editor = dynamic_cast<NxDlgEditIOUnit*>(modal);
        ASSERT_NE(editor, nullptr);
        proposed = Control<QLineEdit>(*editor, NxDlgEditIOUnit::kNameId)->text();
        auto* types = Control<QComboBox>(*editor, NxDlgEditIOUnit::kTypeId);
        types->setCurrentIndex(types->findText("Brain"));
        editor->OnTypeChanged();
        Control<QLineEdit>(*editor, NxDlgEditIOUnit::kPrimaryAddressId)->setText("10.0.0.6");
        Control<QPushButton>(*editor, NxLumenDialog::kOkId)->click();
    });
    m_messages->QueueAnswer(IDYES);
    Enter(*dialog, 0, "New_1");
    EXPECT_EQ(proposed, "New_1");
    std::unique_ptr<NxLumenItem> made;
    // The search covers every unit kind, because the kind of the new unit follows from the type
    // picked in the editor.
    Db().FindItemByName(made, "New_1", NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Name(*dialog, 0)->currentText(), "New_1");
    dialog->reject();
}

TEST_F(AddInstructionTest, LeavingANameForCancelChecksNothing) {
    auto block = ActionBlock();
    auto dialog = Open(*block, 1, -1);
    Choose(*dialog, "Add");
    SetType(*dialog, 0, "Integer 32 Variable");
    TypeInto(Name(*dialog, 0), "Fresh");
    // Pressing Cancel also takes the focus from the name, which would normally ask about the
    // unknown item. No message and no call of the variable editor show that the check was left
    // out.
    QTest::mouseClick(Control<QPushButton>(*dialog, 2), Qt::LeftButton);
    EXPECT_TRUE(m_messages->Texts().empty());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_app.m_pVariables->m_nCalls, 0);
}

TEST_F(AddInstructionTest, NewNamesAreRefusedWhereTheyCannotBeCreated) {
    struct Case {
        const char* name;
        bool subroutine;
        bool online;
        const char* command;
        const char* type; // null: "All Valid Types"
        std::string message;
    };
    // The first case is refused because of the mode, the second because a subroutine cannot get a
    // parameter of that type this way, and the last two because the row takes no kind that can be
    // created from here.
    const std::vector<Case> cases = {
        {"onlineMode", false, true, "Add", "Integer 32 Variable", NxStrings::Get(2844)},
        {"subroutinePointerType", true, false, "Move to Pointer", "Pointer Variable",
         "Cannot configure a parameter of this type On-The-Fly in a subroutine:\n\nPointer Variable"},
        {"subroutineNoCreatableKind", true, false, "Start Chart", nullptr, NxStrings::Get(2743)},
        {"chart", false, false, "Start Chart", nullptr, NxStrings::Get(2745)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages->Clear();
        // Set before the dialog opens, so that its rows are made for this mode.
        m_app.SetMode(c.online ? NxAppCore::modeOnline : NxAppCore::modeConfigure);
        auto block = ActionBlock(c.subroutine);
        auto dialog = Open(*block, 1, -1);
        Choose(*dialog, c.command);
        // Stops here if the block does not offer the command; otherwise the later checks would
        // fail for a reason that has nothing to do with the message under test.
        ASSERT_EQ(Command(*dialog)->currentText(), c.command)
            << ::testing::PrintToString(Entries(Command(*dialog)));
        if (c.type)
            SetType(*dialog, 0, c.type);
        // In Online mode only a literal may be typed.
        EXPECT_EQ(Name(*dialog, 0)->lineEdit()->isReadOnly(), c.online);
        // Online mode takes no typed name; the text is set as a paste would.
        Name(*dialog, 0)->setEditText("Fresh");
        // Setting the text does not run the check. The field has to hold the focus first, so that
        // moving to the comment counts as leaving it.
        Name(*dialog, 0)->lineEdit()->setFocus();
        Control<QLineEdit>(*dialog, NxDlgInEdit::kCommentId)->setFocus();
        EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Name(*dialog, 0)->currentText(), "");
        EXPECT_EQ(m_app.m_pVariables->m_nCalls, 0);
        dialog->reject();
    }
    m_app.SetMode(NxAppCore::modeConfigure);
}

TEST_F(AddInstructionTest, AnEditedLiteralIsTheOnlyEntryOfItsRow) {
    auto literal = std::make_unique<NxNumericLiteral>();
    literal->SetTypeMask(W3(kIntLit));
    // The literal belongs to the chart and not to the strategy, which is why its operand below
    // carries 0 as its last value while the two variables carry 1.
    const int id = StoreVariable(std::move(literal), "42", NxScopeChart, kMixer);
    auto block = ActionBlock();
    block->GetInstructionList().AddTail(
        MakeInstruction(kAddId, {{kIntLit, id, 0}, {kInt, m_nCount, 1}, {kInt, m_nTotal, 1}}, "Sum"));
    auto dialog = Open(*block, 0, 0);
    EXPECT_EQ(Type(*dialog, 0)->currentText(), "Integer 32 Literal");
    EXPECT_EQ(Entries(Name(*dialog, 0)), std::vector<std::string>{"42"});
    EXPECT_EQ(Name(*dialog, 0)->currentText(), "42");
    // Online mode: a literal row still takes typing, a variable row does not.
    dialog->reject();
    m_app.SetMode(NxAppCore::modeOnline);
    auto online = Open(*block, 0, 0);
    EXPECT_FALSE(Name(*online, 0)->lineEdit()->isReadOnly());
    EXPECT_TRUE(Name(*online, 1)->lineEdit()->isReadOnly());
    online->reject();
    m_app.SetMode(NxAppCore::modeConfigure);
    // Takes the operands' references back while the block still exists.
    block->UpdateReferenceCounts(0);
}

TEST_F(AddInstructionTest, AnEditedDigitalPointListsBothKindsOfItsPair) {
    // Stores a bare item that has nothing but a kind in the first word of its mask, which is
    // enough for the name lists to sort it into a type.
    auto point = [this](const char* name, uint32_t kind) {
        auto item = std::make_unique<NxLumenItem>();
        item->SetTypeMask(NxTypeMask(kind, 0, 0, 0, 0));
        return StoreVariable(std::move(item), name);
    };
    // Only this id is needed for the operand. 0x100 and 0x40000 are the two kinds of one pair, so
    // PairB must be listed next to PairA, while Other with 0x200 must not.
    const int pairA = point("PairA", 0x100);
    point("PairB", 0x40000);
    point("Other", 0x200);
    auto block = ActionBlock();
    auto instruction = std::make_unique<NxAction>();
    instruction->SetIdOfDefinition(kConfigureId);
    instruction->GetOperandList().AddTail(
        std::make_unique<NxOperandSpecifier>(NxTypeMask(0x100, 0, 0, 0, 0), pairA, 1));
    block->GetInstructionList().AddTail(std::move(instruction));
    auto dialog = Open(*block, 0, 0);
    EXPECT_EQ(Type(*dialog, 0)->currentText(), "Digital Pair A");
    EXPECT_EQ(Entries(Name(*dialog, 0)), (std::vector<std::string>{"PairA", "PairB"}));
    EXPECT_EQ(Name(*dialog, 0)->currentText(), "PairA");
}

TEST_F(AddInstructionTest, OtherCapitalisationFindsTheStoredItemAndPicksItsType) {
    auto block = ActionBlock();
    auto dialog = Open(*block, 1, -1);
    Choose(*dialog, "Add");
    // The row still stands on all types. The stored item is found without regard to case, its own
    // spelling replaces the typed one, and the type box moves to the kind of the item found.
    Enter(*dialog, 2, "level");
    EXPECT_EQ(Type(*dialog, 2)->currentText(), "Float Variable");
    EXPECT_EQ(Name(*dialog, 2)->currentText(), "Level");
    EXPECT_TRUE(m_messages->Texts().empty());
}

TEST_F(AddInstructionTest, OkBuildsTheInstructionBeforeTheCaretAndCountsItsOperands) {
    auto block = ActionBlock();
    // An instruction already in the block makes the position visible: with index 0 the new one
    // must come first and this one must move to index 1.
    block->GetInstructionList().AddTail(MakeInstruction(kNoOperandsId, {}));
    const int before = RefCount(m_nCount, kInt);
    auto dialog = Open(*block, 1, 0);
    Choose(*dialog, "Add");
    SetType(*dialog, 0, "Integer 32 Literal");
    Enter(*dialog, 0, "7");
    SetType(*dialog, 1, "Integer 32 Variable");
    Name(*dialog, 1)->setCurrentIndex(Name(*dialog, 1)->findText("Count"));
    SetType(*dialog, 2, "Integer 32 Variable");
    Name(*dialog, 2)->setCurrentIndex(Name(*dialog, 2)->findText("Total"));
    Control<QLineEdit>(*dialog, NxDlgInEdit::kCommentId)->setText("Sum");
    Ok(*dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(block->GetInstructionList().GetCount(), 2u);
    const NxInstruction& added = *block->GetInstructionList().GetAt(0);
    EXPECT_EQ(added.GetIdOfDefinition(), kAddId);
    EXPECT_EQ(added.GetDescription(), "Sum");
    ASSERT_EQ(added.GetOperandCount(), 3);
    EXPECT_EQ(added.GetOperandList().GetAt(0)->GetTypeMask(), W3(kIntLit));
    // The literal was created for the chart, so its operand is not global, unlike the strategy
    // variable in the next operand.
    EXPECT_EQ(added.GetOperandList().GetAt(0)->IsGlobal(), 0);
    EXPECT_EQ(added.GetOperandList().GetAt(1)->GetOperandId(), m_nCount);
    EXPECT_EQ(added.GetOperandList().GetAt(1)->IsGlobal(), 1);
    // A strategy item used by a chart is counted for the chart.
    EXPECT_EQ(RefCount(m_nCount, kInt), before + 1);
    EXPECT_EQ(Literals(kIntLit), std::vector<std::string>{"7"});
    EXPECT_TRUE(Chart()->IsModified());
    EXPECT_EQ(block->GetInstructionList().GetAt(1)->GetIdOfDefinition(), kNoOperandsId);
}

TEST_F(AddInstructionTest, EnterInANameFieldChecksTheNameAndConfirms) {
    auto block = ActionBlock();
    auto dialog = Open(*block, 1, -1);
    Choose(*dialog, "Move");
    SetType(*dialog, 1, "Integer 32 Variable");
    Name(*dialog, 1)->setCurrentIndex(Name(*dialog, 1)->findText("Total"));
    SetType(*dialog, 0, "Float Variable");
    // The target row is filled first, so the focus can stay in the source name until the key is
    // pressed.
    Name(*dialog, 0)->setFocus();
    Name(*dialog, 0)->setEditText("LEVEL");
    // The name has not been checked yet, because the focus never left it. Return therefore has to
    // check before it confirms, which turns LEVEL into the id of the stored Level.
    QTest::keyClick(Name(*dialog, 0)->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(block->GetInstructionList().GetCount(), 1u);
    EXPECT_EQ(block->GetInstructionList().GetAt(0)->GetOperandList().GetAt(0)->GetOperandId(), m_nLevel);
}

TEST_F(AddInstructionTest, EditsChangeTheCountsOnlyWhenSomethingChanged) {
    struct Case {
        const char* name;
        const char* comment;
        const char* target; // the third operand's new text
        bool replaced;
    };
    // A change of capitals alone counts as a change although the operand is still the same item,
    // while an OK with nothing altered must leave the block, the counts and the chart's flags as
    // they were.
    for (const Case& c :
         {Case{"unchanged", "Sum", "Total", false}, Case{"commentOnly", "Sum up", "Total", true},
          Case{"caseOnly", "Sum", "TOTAL", true}}) {
        SCOPED_TRACE(c.name);
        auto block = ActionBlock();
        block->GetInstructionList().AddTail(
            MakeInstruction(kAddId, {{kInt, m_nCount, 1}, {kInt, m_nCount, 1}, {kInt, m_nTotal, 1}}, "Sum"));
        // Used only as an address to compare with after OK, never followed, because a replacement
        // may have destroyed the old instruction by then.
        const NxInstruction* original = block->GetInstructionList().GetAt(0);
        const int countBefore = RefCount(m_nCount, kInt);
        const int totalBefore = RefCount(m_nTotal, kInt);
        // Cleared after the block was filled, so that a flag set below can only come from the
        // dialog.
        Chart()->SetModifiedFlag(0);
        Chart()->SetNeedsCompile(0);
        auto dialog = Open(*block, 0, 0);
        EXPECT_EQ(dialog->windowTitle(), "Edit Instruction");
        EXPECT_EQ(Type(*dialog, 2)->currentText(), "Integer 32 Variable");
        EXPECT_EQ(Name(*dialog, 2)->currentText(), "Total");
        Control<QLineEdit>(*dialog, NxDlgInEdit::kCommentId)->setText(c.comment);
        // Set as a paste would: typing completes the name from the list.
        Name(*dialog, 2)->setFocus();
        Name(*dialog, 2)->setEditText(c.target);
        Control<QLineEdit>(*dialog, NxDlgInEdit::kCommentId)->setFocus();
        Ok(*dialog);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        ASSERT_EQ(block->GetInstructionList().GetCount(), 1u);
        EXPECT_EQ(block->GetInstructionList().GetAt(0) != original, c.replaced);
        // Count is used by two operands, so a replacement gives back two references and takes two
        // again. The totals must agree whether or not the instruction was replaced.
        EXPECT_EQ(RefCount(m_nCount, kInt), countBefore);
        EXPECT_EQ(RefCount(m_nTotal, kInt), totalBefore);
        EXPECT_EQ(Chart()->IsModified() != 0, c.replaced);
        EXPECT_EQ(Chart()->m_nNeedsCompile != 0, c.replaced);
        EXPECT_EQ(block->GetInstructionList().GetAt(0)->GetDescription(), c.comment);
        block->UpdateReferenceCounts(0);
    }
}

TEST_F(AddInstructionTest, AReplacementCommandKeepsTheOperandsWhoseKindsFit) {
    auto block = ActionBlock();
    block->GetInstructionList().AddTail(
        MakeInstruction(kAddId, {{kInt, m_nCount, 1}, {kFloat, m_nLevel, 1}, {kInt, m_nTotal, 1}}, "Sum"));
    // Made directly, since Open does not pass the replacement arguments. Move has two operands
    // where Add had three: the integer and the float are carried over with their types, and Total
    // is dropped.
    NxDlgInEdit dialog(nullptr, 0, *block, 0, /*replaceDefinition=*/1, kMoveId);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Command(dialog)->currentText(), "Move");
    EXPECT_EQ(Type(dialog, 0)->currentText(), "Integer 32 Variable");
    EXPECT_EQ(Name(dialog, 0)->currentText(), "Count");
    EXPECT_EQ(Type(dialog, 1)->currentText(), "Float Variable");
    EXPECT_EQ(Name(dialog, 1)->currentText(), "Level");
    Ok(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(block->GetInstructionList().GetCount(), 1u);
    const NxInstruction& replaced = *block->GetInstructionList().GetAt(0);
    EXPECT_EQ(replaced.GetIdOfDefinition(), kMoveId);
    EXPECT_EQ(replaced.GetOperandCount(), 2);
    // The third operand's item lost the reference of the old instruction.
    EXPECT_EQ(RefCount(m_nTotal, kInt), 0);
    block->UpdateReferenceCounts(0);
}

TEST_F(AddInstructionTest, RefusedRowsKeepTheDialogOpenAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(AddInstructionTest&, QWidget&)> fill;
        int stringId;
        int focusRow;
    };
    // The first case empties one name and expects the focus there. The second switches to another
    // command, points a float at IntPtr, which takes integers, and expects the focus on the source
    // row, not on the pointer.
    const std::vector<Case> cases = {
        {"emptyName",
         [](AddInstructionTest& t, QWidget& d) {
             t.SetType(d, 1, "Integer 32 Variable");
             t.Name(d, 1)->setEditText("");
         },
         2002, 1},
        {"floatToIntegerPointer",
         [](AddInstructionTest& t, QWidget& d) {
             t.Choose(d, "Move to Pointer");
             t.SetType(d, 0, "Float Variable");
             t.SetType(d, 1, "Pointer Variable");
             t.Name(d, 1)->setCurrentIndex(t.Name(d, 1)->findText("IntPtr"));
         },
         393, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = ActionBlock();
        const int countBefore = RefCount(m_nCount, kInt);
        auto dialog = Open(*block, 1, -1);
        Choose(*dialog, "Add");
        // The texts are set without entering the fields, so nothing has been checked before OK and
        // the refusal comes from OK itself.
        c.fill(*this, *dialog);
        Ok(*dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Balloon(), NxStrings::Get(c.stringId));
        EXPECT_EQ(QApplication::focusWidget(), Name(*dialog, c.focusRow));
        EXPECT_EQ(block->GetInstructionList().GetCount(), 0u);
        EXPECT_EQ(RefCount(m_nCount, kInt), countBefore);
        dialog->reject();
    }
}

TEST_F(AddInstructionTest, MovingAnIntegerIntoAnIntegerPointerPasses) {
    auto block = ActionBlock();
    auto dialog = Open(*block, 1, -1);
    Choose(*dialog, "Move to Pointer");
    // The type change already selects Count as the first integer, so only the pointer has to be
    // picked by name.
    SetType(*dialog, 0, "Integer 32 Variable");
    SetType(*dialog, 1, "Pointer Variable");
    Name(*dialog, 1)->setCurrentIndex(Name(*dialog, 1)->findText("IntPtr"));
    Ok(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(block->GetInstructionList().GetCount(), 1u);
}

TEST_F(AddInstructionTest, ASubroutineCallRaisesTheCallersCountOfCalledSubroutines) {
    auto block = ActionBlock(/*inSubroutine=*/true);
    // Without a variable of its own the subroutine would have nothing to offer for the call's
    // operand.
    StoreVariable(
        std::make_unique<NxIntegerVariable>(0, false, NxVariableScope::Subroutine, NxInitKind::Subroutine),
        "Local", NxScopeSubroutine, kFiller);
    auto dialog = Open(*block, 1, -1);
    // The block belongs to this subroutine, which is therefore not offered as a command inside
    // itself.
    EXPECT_EQ(Command(*dialog)->findText("Filler"), -1);
    Choose(*dialog, "Other");
    SetType(*dialog, 0, "Integer 32 Variable");
    // Count would sort before Local, so seeing Local first shows that a subroutine's rows leave
    // out the strategy's variables.
    EXPECT_EQ(Name(*dialog, 0)->currentText(), "Local");
    const int before = Filler()->GetNumSubsCalledByThisSub();
    Ok(*dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Filler()->GetNumSubsCalledByThisSub(), before + 1);
    EXPECT_NE(dynamic_cast<const NxSubroutineAction*>(block->GetInstructionList().GetAt(0)), nullptr);
}

TEST_F(AddInstructionTest, AnExtensionCommandNamesTheFileThatDefinesIt) {
    auto file = std::make_unique<NxExternalDefInfo>();
    // The entry carries the id of the command's definition, which is how the new instruction finds
    // the file. It has to be registered before OK builds the instruction.
    file->SetId(kPumpStartId);
    file->SetName("pumps");
    file->SetFileName(NxFileName("C:\\Plants\\pumps.inc"));
    m_app.m_Document.GetExternalActionFiles().Add(std::move(file));
    auto block = ActionBlock();
    auto dialog = Open(*block, 1, -1);
    Choose(*dialog, "Pump Start");
    Ok(*dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const auto* call = dynamic_cast<const NxExternalDefAction*>(block->GetInstructionList().GetAt(0));
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->GetExternalInstructionName(), "Pump Start");
    EXPECT_EQ(call->GetExternalDefFile(), "C:\\Plants\\pumps.inc");
}

TEST_F(AddInstructionTest, NoCommandIsRefusedAndTheSameCommandPickedAgainKeepsItsRows) {
    auto block = ActionBlock();
    auto dialog = Open(*block, 1, -1);
    // Clears the selection, the state in which OK has no command to build from.
    Command(*dialog)->setCurrentIndex(-1);
    Ok(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Balloon(), NxStrings::Get(2006));
    // The same command picked again keeps the rows and what they hold.
    Choose(*dialog, "Add");
    // Total is not the name a fresh row would show. If choosing Add again rebuilt the rows, Count
    // would be back.
    Enter(*dialog, 0, "Total");
    Choose(*dialog, "Add");
    EXPECT_EQ(Name(*dialog, 0)->currentText(), "Total");
}

TEST_F(AddInstructionTest, AConditionBlockOffersConditionsAndTheMarkerLeavesTheComment) {
    NxConditionBlock block;
    block.SetOwnerKind(NxInstructionBlock::ownerChart);
    block.SetOwnerId(kMixer);
    auto instruction = std::make_unique<NxCondition>();
    instruction->SetIdOfDefinition(kEqualId);
    // The marker is put in front of the stored description only; the comment field must show the
    // text without it.
    instruction->SetDescription(NxStrings::Get(718) + "Level check");
    instruction->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(W3(kFloat), m_nLevel, 1));
    instruction->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(W3(kInt), m_nCount, 1));
    block.GetInstructionList().AddTail(std::move(instruction));
    auto dialog = Open(block, 0, 0);
    EXPECT_EQ(Entries(Command(*dialog)), std::vector<std::string>{"Equal?"});
    EXPECT_EQ(Control<QLineEdit>(*dialog, NxDlgInEdit::kCommentId)->text(), "Level check");
    EXPECT_EQ(Name(*dialog, 0)->currentText(), "Level");
    // Catches the links opened while it exists, so it has to be in place before the command help
    // button is pressed.
    DesktopRecorder desktop;
    QTest::mouseClick(Control<QPushButton>(*dialog, NxDlgInEdit::kCommandHelpId), Qt::LeftButton);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0].fragment(), "topic-10018");
    QTest::mouseClick(Control<QPushButton>(*dialog, NxLumenDialog::kHelpId), Qt::LeftButton);
    EXPECT_EQ(HelpTopics(), std::vector<uint32_t>{2001});
    // Width fixed, height only grows.
    EXPECT_EQ(dialog->minimumWidth(), dialog->maximumWidth());
    EXPECT_EQ(dialog->minimumHeight(), dialog->height());
    WriteSnapshot(dialog.get(), "NxDlgInEdit-edit");
    // Both modes keep their place under one value.
    dialog->reject();
    // Never shown, only used to read back the position kept when the editing dialog closed. The
    // dialog above must be rejected first, and its title is the key for adding too.
    NxDlgInEdit adding(nullptr, 1, block, -1);
    int left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_TRUE(adding.ReadWindowPosition("Edit Instruction", &left, &top, &right, &bottom));
}

TEST_F(AddInstructionTest, OpeningOnTwentyThousandVariablesIsTimed) {
    for (int i = 0; i < 20000; ++i) {
        char name[16];
        // The longest name, Tag19999, takes nine bytes with its terminator and fits the buffer.
        std::snprintf(name, sizeof name, "Tag%05d", i);
        StoreVariable(
            std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun), name);
    }
    auto block = ActionBlock();
    QElapsedTimer timer;
    // Started after the variables are stored, so the time covers opening the dialog and filling
    // the rows of Add. It is printed and not compared with a limit, so a slow machine does not
    // fail the test.
    timer.start();
    NxDlgInEdit dialog(nullptr, 1, *block, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    Choose(dialog, "Add");
    std::printf("Add Instruction on 20,000 variables (three rows filled): %lld ms\n",
                static_cast<long long>(timer.elapsed()));
    // A lower bound, because the fixture's own variables are listed as well.
    EXPECT_GE(Name(dialog, 0)->count(), 20000);
}

} // namespace
} // namespace block_test
