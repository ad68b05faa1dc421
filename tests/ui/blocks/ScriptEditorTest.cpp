// The script block editor: the text control, the dialog in its uses, Test Compile, the insert
// commands and Select Variable.

#include "NxTestPaths.h"
#include "charts/NxScriptBlock.h"
#include "fakes/ui/DesktopRecorder.h"
#include "platform/system/NxRegistryValues.h"
#include "platform/text/NxFormat.h"
#include "strategy/NxDebugDudeSeam.h"
#include "ui/blocks/BlockDialogTestSupport.h"
#include "ui/blocks/NxDlgEditScript.h"
#include "ui/blocks/NxDlgSelectInstruction.h"
#include "ui/blocks/NxDlgSelectVariable.h"
#include "ui/blocks/NxEditorCtrl.h"
#include "ui/blocks/NxScriptEditorList.h"
#include "ui/blocks/NxScriptInsertText.h"
#include "ui/controls/NxMessageBeep.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QWheelEvent>

namespace block_test {
namespace {

// Tests the script block editor from its text control up to the dialog and its choosers, by
// sending keys, clicks and events and reading back widgets and stored data. AddScript puts a block
// into the chart's scope of the database, Open shows a modeless editor on a copy of it, and Stored
// fetches the block again, so an edit shows there only once the editor has saved it. Modeless
// editors are found through NxScriptEditorList, which is shared between tests and emptied in
// TearDown. Derived fixtures add a recording debugger for breakpoints and a set of variables for
// the Select Variable dialog.
class ScriptEditorTest : public BlockDialogTest {
protected:
    void SetUp() override {
        BlockDialogTest::SetUp();
        // The chart's title ends in a star, yet the editor titles expected below name the chart
        // "Main", without it.
        Chart()->SetTitle("Main*");
        Db().AddScope("Mixer", NxScopeChart, kMixer, Chart());
    }
    void TearDown() override {
        NxScriptEditorList::CloseAll();
        // Closing a window that has WA_DeleteOnClose only posts its deletion. Sending the posted
        // deletions here runs the editors' destructors before the fixture itself goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A script block of the chart, stored; answers the stored block.
    NxScriptBlock AddScript(int id, const char* name, const char* code) {
        NxScriptBlock block;
        block.SetId(id);
        block.SetName(name);
        block.SetCode(code);
        block.SetOwnerKind(NxInstructionBlock::ownerChart);
        block.SetOwnerId(kMixer);
        Db().AddGraphic(block, NxScopeChart, kMixer);
        // Counts the variables the script names. The editor relies on this: it takes these
        // references out when it opens and puts them back when it closes. A test that checks
        // References therefore stores its variable before the script.
        block.UpdateRefCounts(1, nullptr);
        return block;
    }
    // Answers a copy, so changes to it do not reach the database. When the id is missing or
    // belongs to another kind of block, the answer is a default-constructed block and not a
    // failure.
    NxScriptBlock Stored(int id) {
        NxDataDude::GraphicCopy copy;
        Db().FindGraphicById(copy, id, NxScopeChart, kMixer);
        auto* block = dynamic_cast<NxScriptBlock*>(copy.get());
        return block ? *block : NxScriptBlock();
    }
    std::string StoredCode(int id) { return Stored(id).GetCode(); }
    // A modeless editor of the block, shown.
    NxDlgEditScript* Open(const NxScriptBlock& block, int mode = 0, int line = 0) {
        // The editor gets its own copy of the block and no parent. With WA_DeleteOnClose it
        // deletes itself, so the returned pointer must not be used once the editor has closed and
        // its posted deletion has run.
        auto* editor = new NxDlgEditScript(nullptr, std::make_unique<NxScriptBlock>(block), mode, line,
                                           NxDlgEditScript::useEdit);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        EXPECT_TRUE(ShowActive(editor));
        return editor;
    }
    // Looks among the integer variables only and dereferences the result unchecked, so the id has
    // to be one that StoreVariable gave to an integer.
    int References(int id) { return Find(id, kInt)->GetReferenceCount(); }
    static QStringList Output(const NxDlgEditScript& editor) {
        QStringList lines;
        const auto* list = Control<QListWidget>(editor, NxDlgEditScript::kOutputListId);
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        return lines;
    }
    static void TypeText(NxEditorCtrl& editor, const QString& text) {
        editor.setFocus();
        QTest::keyClicks(editor.viewport(), text);
        // QScintilla takes typed text through its own key handling.
        if (!editor.text().contains(text))
            editor.insert(text);
    }
};

// ---- The text control ----

TEST_F(ScriptEditorTest, TheWheelScrollsFourLinesForEveryWholeStep) {
    struct Case {
        const char* name;
        std::vector<int> deltas;
        int linesDown; // from line 40 at the top
    };
    const std::vector<Case> cases = {
        {"oneStepUp", {120}, -4},           {"oneStepDown", {-120}, 4}, {"halfStepNothing", {60}, 0},
        {"twoHalvesOneStep", {60, 60}, -4}, {"doubleStep", {240}, -8},  {"backAndForth", {60, -60}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new control, so that half a step left over from one case cannot
        // complete a step in the next.
        NxEditorCtrl editor;
        editor.resize(300, 200);
        QString text;
        for (int line = 0; line < 200; ++line)
            text += QStringLiteral("Line%1\r\n").arg(line);
        editor.setText(text);
        editor.show();
        editor.setFirstVisibleLine(40);
        for (int delta : c.deltas) {
            QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(editor.viewport(), &wheel);
            // Half a step scrolls nothing but is accepted too; an ignored wheel event would be
            // passed on to the parent widget.
            EXPECT_TRUE(wheel.isAccepted());
        }
        EXPECT_EQ(editor.firstVisibleLine(), 40 + c.linesDown);
    }
}

TEST_F(ScriptEditorTest, EscAndF9GoToTheDialogAndOtherKeysToTheText) {
    NxEditorCtrl editor;
    editor.show();
    QSignalSpy forwarded(&editor, &NxEditorCtrl::KeyForwarded);
    QTest::keyClick(&editor, Qt::Key_Escape);
    QTest::keyClick(&editor, Qt::Key_F9);
    QTest::keyClick(&editor, Qt::Key_A);
    // Two signals for three keys: the A stays with the text. The signal's first argument is the Qt
    // key code.
    ASSERT_EQ(forwarded.count(), 2);
    EXPECT_EQ(forwarded.at(0).at(0).toInt(), Qt::Key_Escape);
    EXPECT_EQ(forwarded.at(1).at(0).toInt(), Qt::Key_F9);
}

TEST_F(ScriptEditorTest, TheExecutionLineMarkerMovesOnceAndComesIntoView) {
    NxEditorCtrl editor;
    editor.resize(300, 150);
    QString text;
    for (int line = 0; line < 300; ++line)
        text += QStringLiteral("x = %1;\r\n").arg(line);
    editor.setText(text);
    editor.show();
    // Lines count from 0 here. The answer is the line marked before the call, or -1 when there was
    // none, and passing -1 takes the marker away.
    EXPECT_EQ(editor.SetExecutionLine(3), -1);
    EXPECT_TRUE(editor.HasMarker(3, NxEditorCtrl::kExecutionLineMarker));
    // Kept to show that naming the marked line again does not scroll the view, so a user who has
    // looked elsewhere is not pulled back.
    const int top = editor.firstVisibleLine();
    EXPECT_EQ(editor.SetExecutionLine(3), 3) << "the same line: nothing changes";
    EXPECT_EQ(editor.firstVisibleLine(), top);
    // A hidden line is brought to the middle of the window.
    EXPECT_EQ(editor.SetExecutionLine(200), 3);
    EXPECT_FALSE(editor.HasMarker(3, NxEditorCtrl::kExecutionLineMarker));
    EXPECT_TRUE(editor.HasMarker(200, NxEditorCtrl::kExecutionLineMarker));
    const int shown = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    // The top line plus half the lines on screen is the middle of the window. One line of
    // tolerance takes up the integer division.
    EXPECT_NEAR(editor.firstVisibleLine() + shown / 2, 200, 1);
    EXPECT_EQ(editor.SetExecutionLine(-1), 200);
    EXPECT_FALSE(editor.HasMarker(200, NxEditorCtrl::kExecutionLineMarker));
}

TEST_F(ScriptEditorTest, TheWordAtTheCaretIsTheTrimmedSelectionOrTheWordUnderIt) {
    NxEditorCtrl editor;
    editor.setText(QStringLiteral("Level = Max(  Tank ,  3);"));
    editor.setCursorPosition(0, 2);
    EXPECT_EQ(editor.GetWordAtCaret(), "Level");
    // Columns 12 up to but not including 19 hold two blanks, "Tank" and one blank. A selection
    // takes precedence over the word at the caret.
    editor.setSelection(0, 12, 0, 19);
    EXPECT_EQ(editor.GetWordAtCaret(), "Tank") << "the selection \"  Tank \" less its blanks";
}

TEST_F(ScriptEditorTest, TheContextMenuFollowsTheApplicationMode) {
    NxEditorCtrl editor;
    editor.setText(QStringLiteral("x = 1;"));
    struct Case {
        int mode;
        int menuId;
        QStringList texts;
    };
    // An empty string stands for a separator, whose action has no text. The debug menu leaves out
    // every command that would change the text.
    for (const Case& c : {Case{NxLumenApp::modeConfigure,
                               22565,
                               {"&Undo", "&Redo", "", "Cu&t", "&Copy", "&Paste", "", "Select &All"}},
                          Case{NxLumenApp::modeDebug, 966, {"&Inspect...", "&Copy", "Select &All"}}}) {
        m_app.SetMode(c.mode);
        // The caller owns the menu, which is why each round of the loop holds it in a unique_ptr.
        std::unique_ptr<QMenu> menu(editor.CreateContextMenu());
        EXPECT_EQ(menu->property("menuId").toInt(), c.menuId);
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        EXPECT_EQ(texts, c.texts);
    }
    m_app.SetMode(NxLumenApp::modeConfigure);
}

// ---- Copy as HTML ----

TEST_F(ScriptEditorTest, TheHtmlBlockColoursEveryLineAndEscapesMarkup) {
    using Run = NxEditorCtrl::ColorRun;
    // The value 0x123456 is expected as #123456, so red sits in the high byte. A Windows COLORREF
    // has it in the low byte and would come out with red and blue exchanged.
    const NxEditorCtrl::ColorTable colors = {0x000000, 0x123456};
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // One list of runs per line, each run a count of characters and an index into the colours.
        // On "a b", Run{1, 1} takes one character in colour 1, and Run{0, 0}, whose count is 0,
        // takes the rest in colour 0. A line without runs is written in colour 0.
        std::vector<std::vector<Run>> runs;
        // An empty line is written as a non-breaking blank before its break, so that it still
        // takes up a line when pasted.
        std::string html;
    };
    const std::vector<Case> cases = {
        {"colourAsRedGreenBlue",
         {"ab"},
         {{Run{0, 1}}},
         "<FONT face=\"Courier New\" size=2> <P><FONT Color=#123456>ab</FONT><br></P>"},
        {"blanksBecomeNonBreaking",
         {"a b"},
         {{Run{1, 1}, Run{0, 0}}},
         "<FONT face=\"Courier New\" size=2> <P><FONT Color=#123456>a</FONT><FONT "
         "Color=#000000>&nbsp;b</FONT>"
         "<br></P>"},
        {"emptyLine",
         {"x", ""},
         {{}, {}},
         "<FONT face=\"Courier New\" size=2> <P><FONT Color=#000000>x</FONT><br>&nbsp;<br></P>"},
        {"markupEscaped",
         {"a<b&c>"},
         {{}},
         "<FONT face=\"Courier New\" size=2> <P><FONT Color=#000000>a&lt;b&amp;c&gt;</FONT><br></P>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NxEditorCtrl::BuildHtmlText(c.lines, c.runs, colors), c.html);
    }
}

TEST_F(ScriptEditorTest, CopyAsHtmlCarriesTheWholeScriptBesideTheSelectedText) {
    NxEditorCtrl editor;
    editor.setText(QStringLiteral("first line\r\nsecond"));
    // Selects the second line only. The plain text on the clipboard follows this selection, while
    // the HTML has to hold the first line as well.
    editor.setSelection(1, 0, 1, 6);
    editor.CopyAsHtml();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "second");
    EXPECT_TRUE(data->html().contains("first&nbsp;line")) << data->html().toStdString();
    EXPECT_TRUE(data->html().contains("second"));
    editor.setSelection(0, 0, 0, 0);
    editor.CopyAsHtml();
    // Asks the clipboard again and does not use data, which belonged to the contents that this
    // copy has replaced.
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty()) << "nothing selected: the clipboard is emptied";
}

// ---- Insert texts ----

TEST_F(ScriptEditorTest, InsertTextsFollowTheWordPositionAndTheHelps) {
    const auto two = std::vector<std::pair<const char*, NxTypeMask>>{{" P1 ", W3(kInt)}, {"P2", W3(kInt)}};
    struct Case {
        const char* name;
        int wordPosition;
        int operands;
        bool condition;
        bool helps;
        std::string text;
    };
    // The word position says how many operands stand before the word, and just these are listed.
    // With two operands, position 2 lists both. Position 1 lists P1 and leaves one over, which
    // becomes the result. Position 0 leaves two over and shows neither operands nor a result. A
    // condition lists every operand and a result whatever its position. Without helps only the
    // name is inserted, with no brackets and no line end.
    const std::vector<Case> cases = {
        {"allOperandsBeforeTheWord", 2, 2, false, true, "N(/*P1*/, /*P2*/);\n"},
        {"resultLast", 1, 2, false, true, "/* Result = */ N(/*P1*/);\n"},
        {"wordFirst", 0, 2, false, true, "N();\n"},
        {"withoutHelps", 1, 2, false, false, "N"},
        {"conditionListsEveryOperand", 0, 2, true, true, "/* Result = */ N(/*P1*/, /*P2*/);\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The subclass writes m_byWordPosition after TestAction's constructor has run, so the
        // position of the case replaces whatever the base has put there.
        struct Positioned : TestAction {
            Positioned(std::vector<std::pair<const char*, NxTypeMask>> operands, int position)
                : TestAction("Name", 1, 1, std::move(operands), "N") {
                m_byWordPosition = static_cast<uint8_t>(position);
            }
        } definition(two, c.wordPosition);
        EXPECT_EQ(BuildScriptInsertText(definition, c.condition, c.helps), c.text);
    }
}

// ---- The dialog ----

TEST_F(ScriptEditorTest, TheTitleAndTheLineFieldFollowTheEditor) {
    const NxScriptBlock block = AddScript(7, "Pump", "x = 1;\r\ny = 2;\r\n");
    // The line passed to the editor counts from 1, and 0 asks for no line, while setCursorPosition
    // on the text control counts from 0.
    NxDlgEditScript* editor = Open(block, 0, 2);
    EXPECT_EQ(editor->windowTitle(), "VelkScript - Main - Pump - Block 7");
    auto* lineColumn = Control<QLineEdit>(*editor, NxDlgEditScript::kLineColumnId);
    EXPECT_EQ(lineColumn->text(), "Ln 2, Col 1") << "opened at line 2";
    // Opening at a line selects its text without the line end, and the field still gives column 1.
    EXPECT_EQ(editor->Editor().selectedText(), "y = 2;");
    editor->Editor().setCursorPosition(0, 3);
    editor->Editor().insert(QStringLiteral("+"));
    // The line field and the star in the title are brought up to date by the timer's handler.
    // Calling it directly saves the test from waiting for a tick.
    editor->OnTimer();
    // The caret was put at column 3, counted from 0, and insert leaves it in front of the new
    // character, so the field shows 4.
    EXPECT_EQ(lineColumn->text(), "Ln 1, Col 4");
    EXPECT_EQ(editor->windowTitle(), "VelkScript - Main - Pump - Block 7 *");
    // The field is written only when its text changes.
    lineColumn->setText(QStringLiteral("stale"));
    editor->OnTimer();
    // The caret has not moved since the last tick, so the foreign text survives. The editor thus
    // compares with what it last wrote and not with what the field holds now.
    EXPECT_EQ(lineColumn->text(), "stale");

    const NxScriptBlock named = AddScript(8, "Block Pump", "");
    NxDlgEditScript* second = Open(named);
    EXPECT_EQ(second->windowTitle(), "VelkScript - Main - Block Pump") << "a name with \"Block \" gets no id";
}

TEST_F(ScriptEditorTest, TheLayoutsOfEditDebugAndTheDebuggerTab) {
    // The shipped language file colours the pictures.
    m_app.SetProgramFolder(QString::fromStdString(NxDefDir() + "/.."));
    // The program folder has to be set first, since the language file is looked up from there.
    // Without the file the pictures would lack their colours, so the test stops at the next line.
    m_app.LoadScriptLanguage();
    ASSERT_TRUE(m_app.GetScriptLanguage().IsLoaded());
    const NxScriptBlock block = AddScript(7, "Pump",
                                          "// fill the tank\r\nif (Level < 100) then\r\n  Level = Level + 1;\r\n"
                                          "  sMessage = \"filling\";\r\nendif\r\n");
    NxDlgEditScript* editor = Open(block);
    EXPECT_EQ(editor->minimumSize(), QSize(565, 350));
    auto* toolbar = Control<QToolBar>(*editor, NxDlgEditScript::kToolBarId);
    int entries = 0;
    for (QAction* action : toolbar->actions())
        entries += action->isSeparator() ? 0 : 1;
    // Of the 24 toolbar actions 6 are separators, which leaves the 18 commands counted above.
    EXPECT_EQ(toolbar->actions().size(), 24);
    EXPECT_EQ(entries, 18);
    EXPECT_EQ(editor->ToolbarAction(NxDlgEditScript::kTestCompile)->toolTip(), "Test Compile (F7)");
    EXPECT_EQ(editor->ToolbarAction(NxDlgEditScript::kInsertAction)->text(), "Insert Action Command");
    // Widths 776 and 775 lie on either side of the limit: from 776 on the toolbar shows labels,
    // and one pixel less hides them.
    editor->resize(776, 500);
    EXPECT_TRUE(editor->ToolbarShowsLabels());
    EXPECT_EQ(editor->ToolbarAction(NxDlgEditScript::kInsertVariable)->iconText(), "Variables");
    // Resizing posts layout requests. They are delivered now, so that the picture shows the
    // finished layout and not the one before the labels came in.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    WriteSnapshot(editor, "NxDlgEditScript");
    editor->resize(775, 500);
    EXPECT_FALSE(editor->ToolbarShowsLabels());
    EXPECT_TRUE(Control<QPushButton>(*editor, 1)->isVisible());
    EXPECT_EQ(Control<QPushButton>(*editor, 2)->text(), "Cancel");
    // Closes this editor before the next one opens on the same block, since editors are looked up
    // by block and chart.
    editor->reject();

    NxDlgEditScript* debug = Open(block, NxFlowchartDocument::modeDebug);
    // In Debug mode the text can only be read, so the toolbar, the Save button and the compiler's
    // output are hidden and Cancel becomes Close.
    EXPECT_TRUE(debug->Editor().isReadOnly());
    EXPECT_FALSE(Control<QToolBar>(*debug, NxDlgEditScript::kToolBarId)->isVisible());
    EXPECT_FALSE(Control<QPushButton>(*debug, 1)->isVisible());
    EXPECT_FALSE(Control(*debug, NxDlgEditScript::kOutputListId)->isVisible());
    EXPECT_EQ(Control<QPushButton>(*debug, 2)->text(), "Close");
    WriteSnapshot(debug, "NxDlgEditScript-Debug");
    debug->reject();

    QWidget frame;
    // The embedded editor has the frame as its parent and no WA_DeleteOnClose, so it lives until
    // the frame is destroyed at the end of the test.
    auto* tab = new NxDlgEditScript(&frame, std::make_unique<NxScriptBlock>(block),
                                    NxFlowchartDocument::modeDebug, 0, NxDlgEditScript::useEmbedded);
    frame.resize(640, 400);
    tab->resize(640, 400);
    EXPECT_TRUE(ShowActive(&frame));
    tab->show();
    tab->SetLine(2);
    EXPECT_TRUE(tab->Editor().HasMarker(1, NxEditorCtrl::kExecutionLineMarker));
    EXPECT_FALSE(Control(*tab, 2)->isVisible());
    EXPECT_FALSE(Control(*tab, NxLumenDialog::kHelpId)->isVisible());
    EXPECT_TRUE(Control(*tab, NxDlgEditScript::kCommandHelpId)->isVisible());
    EXPECT_EQ(NxScriptEditorList::Find(7, kMixer), nullptr) << "the tab is not a modeless editor";
    WriteSnapshot(tab, "NxDlgEditScript-DebugTab");
}

TEST_F(ScriptEditorTest, SaveStoresTheTextAndEveryCloseRestoresTheReferences) {
    const int level = StoreVariable(
        std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun), "Level");
    const NxScriptBlock block = AddScript(7, "Pump", "Level = 1;\nx = 2;");
    const int counted = References(level);
    ASSERT_EQ(counted, 1);
    struct Case {
        const char* name;
        bool change;
        std::vector<int> answers; // to the unsaved-changes question
        bool save;                // true: Save, false: Cancel
        // The stored text keeps its bare LF line ends in all four cases, which shows that nothing
        // was written: a save turns them into CR LF, as the part after the loop checks.
        std::string code;         // stored afterwards
        bool stillOpen;
    };
    const std::vector<Case> cases = {
        {"saveUnchangedIsCancel", false, {}, true, "Level = 1;\nx = 2;", false},
        {"cancelUnchanged", false, {}, false, "Level = 1;\nx = 2;", false},
        {"cancelThenNo", true, {IDNO}, false, "Level = 1;\nx = 2;", false},
        {"cancelThenCancelKeepsTheEditor", true, {IDCANCEL}, false, "Level = 1;\nx = 2;", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Chart flags and recorded messages are reset for each case, so that what is read
        // afterwards was caused by this case alone.
        Chart()->m_nNeedsCompile = 0;
        Chart()->SetModifiedFlag(0);
        m_messages->Clear();
        NxDlgEditScript* editor = Open(block);
        // The text may lose or gain names while it is edited, so its old references are taken out
        // at opening. At closing they are counted again from the text that is then stored.
        EXPECT_EQ(References(level), counted - 1) << "the script's references are out while it is edited";
        EXPECT_EQ(NxScriptEditorList::Find(7, kMixer), editor);
        if (c.change)
            editor->Editor().insertAt(QStringLiteral("// note\n"), 0, 0);
        // Answers are queued before the click, because the question is asked and answered while
        // the click is being handled.
        for (int answer : c.answers)
            m_messages->QueueAnswer(answer);
        if (c.save)
            QTest::mouseClick(Control<QPushButton>(*editor, 1), Qt::LeftButton);
        else
            QTest::mouseClick(Control<QPushButton>(*editor, 2), Qt::LeftButton);
        // One message for each queued answer, and therefore no question at all when the text is
        // unchanged.
        EXPECT_EQ(m_messages->Texts().size(), c.answers.size());
        if (!c.answers.empty()) {
            EXPECT_EQ(m_messages->Texts().front(), NxDlgEditScript::kUnsavedQuestion);
        }
        EXPECT_EQ(StoredCode(7), c.code);
        EXPECT_EQ(Chart()->m_nNeedsCompile, 0);
        EXPECT_EQ(NxScriptEditorList::Find(7, kMixer) != nullptr, c.stillOpen);
        if (c.stillOpen) {
            EXPECT_EQ(References(level), counted - 1);
            // The Cancel answer has kept this editor open with the references still out. Closing
            // it from outside has to put them back as well, which the check below covers.
            NxScriptEditorList::CloseAll();
        }
        EXPECT_EQ(References(level), counted);
    }

    // Save after a change stores the text with CR LF line ends and needs a compile.
    NxDlgEditScript* editor = Open(block);
    editor->Editor().insertAt(QStringLiteral("Level = Level;\n"), 1, 0);
    QTest::mouseClick(Control<QPushButton>(*editor, 1), Qt::LeftButton);
    EXPECT_EQ(StoredCode(7), "Level = 1;\r\nLevel = Level;\r\nx = 2;");
    EXPECT_EQ(Chart()->m_nNeedsCompile, 1);
    EXPECT_TRUE(Chart()->IsModified());
    // "Level" stands once in the first line and twice in the inserted one, which makes 3.
    EXPECT_EQ(References(level), 3) << "the new text's references";
    EXPECT_EQ(NxScriptEditorList::Count(), 0);

    // Cancel, Yes saves.
    m_messages->QueueAnswer(IDYES);
    // Opened on the stored block, because block still holds the text from before the last save.
    editor = Open(Stored(7));
    editor->Editor().setText(QStringLiteral("x = 3;"));
    // Escape in the text is forwarded to the dialog and acts as Cancel there. The text has
    // changed, so the question comes up and the queued Yes saves it.
    QTest::keyClick(&editor->Editor(), Qt::Key_Escape);
    EXPECT_EQ(StoredCode(7), "x = 3;");
    EXPECT_EQ(References(level), 0) << "the saved text no longer names Level";
}

TEST_F(ScriptEditorTest, TextTheCodePageCannotHoldIsRefusedAtSave) {
    const NxScriptBlock block = AddScript(7, "Pump", "x = 1;");
    NxDlgEditScript* editor = Open(block);
    // setText goes past the check made on typed and pasted text, so the characters get as far as
    // Save, which has to refuse them itself.
    editor->Editor().setText(QString::fromUtf8("s = \"\xe2\x82\xac \xe4\xb8\xad\";"));
    QTest::mouseClick(Control<QPushButton>(*editor, 1), Qt::LeftButton);
    ASSERT_EQ(m_messages->Texts().size(), 1u);
    EXPECT_NE(m_messages->Texts().front().find("cannot be stored"), std::string::npos);
    EXPECT_EQ(StoredCode(7), "x = 1;");
    // The editor stays open after the refusal, so the user does not lose the text that could not
    // be stored.
    EXPECT_TRUE(editor->isVisible());
    // The text still differs from the stored one, so closing asks about it; the queued No throws
    // the change away.
    m_messages->QueueAnswer(IDNO);
    editor->reject();
}

// What the user brings into the editor keeps to the code page: a character outside it typed,
// pasted with the keys or with the context menu's Paste is refused with the balloon, and the text
// stays as it was; the same Paste with text the page holds inserts it.
TEST_F(ScriptEditorTest, TypedOrPastedTextOutsideTheCodePageIsRefusedWithTheBalloon) {
    using namespace code_page_test;
    const NxScriptBlock block = AddScript(7, "Pump", "x = 1;");
    NxDlgEditScript* editor = Open(block);
    NxEditorCtrl& text = editor->Editor();
    text.setFocus();
    text.setCursorPosition(0, 6);
    ::code_page_test::TypeText(&text, kTypedOutside);
    EXPECT_EQ(text.text(), "x = 1;");
    EXPECT_TRUE(BalloonNames("2264")) << GetBalloonMessage();
    WritePicture(editor, "NxDlgEditScript_CharacterOutsideTheCodePage", CurrentBalloon());

    QApplication::clipboard()->setText(kPastedOutside);
    // The event carries the control character 0x16 as its text, as a real Ctrl+V does. Neither
    // this character nor the clipboard's text may end up in the script.
    QKeyEvent pasteKey(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(&text, &pasteKey);
    EXPECT_EQ(text.text(), "x = 1;");
    EXPECT_TRUE(BalloonNames("0141")) << GetBalloonMessage();

    const auto pasteFromTheMenu = [&text](const QString& clipboard) {
        QApplication::clipboard()->setText(clipboard);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), text.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(text.viewport(), &click);
        // The menu is found as a direct child of the text control, and it is already open when
        // sendEvent returns.
        auto* menu = text.findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == "&Paste")
                action->trigger();
        menu->close();
        // Deletes the closed menu now, so that the next call of this lambda finds its own menu and
        // not this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Removes the balloon left by the paste with the keys, so that the one checked next must come
    // from the menu's Paste.
    delete CurrentBalloon();
    pasteFromTheMenu(QString::fromUtf8(" y = \"\u4E2D\";"));
    EXPECT_EQ(text.text(), "x = 1;");
    EXPECT_TRUE(BalloonNames("4E2D")) << GetBalloonMessage();
    pasteFromTheMenu(QStringLiteral(" y = 2;"));
    // The text goes in at column 6, right after the old text: the refused attempts have not moved
    // the caret.
    EXPECT_EQ(text.text(), "x = 1; y = 2;");
    m_messages->QueueAnswer(IDNO);
    editor->reject();
}

TEST_F(ScriptEditorTest, ASecondEditMovesTheOpenEditorToTheLine) {
    const NxScriptBlock block = AddScript(7, "Pump", "a = 1;\r\nb = 2;\r\nc = 3;\r\n");
    NxDlgEditScript* editor = Open(block, 0, 1);
    EXPECT_EQ(NxScriptEditorList::Count(), 1);
    // What RaiseScriptEditor does.
    NxScriptEditorList::Find(7, kMixer)->GoToLine(3);
    EXPECT_EQ(editor->Editor().selectedText(), "c = 3;");
    EXPECT_EQ(NxScriptEditorList::Count(), 1);
}

// ---- Test Compile ----

TEST_F(ScriptEditorTest, TestCompileListsTheCompilersMessagesWithTheirLines) {
    StoreVariable(std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun),
                  "Level");
    struct Case {
        const char* name;
        const char* code;
        QStringList output;
    };
    const std::vector<Case> cases = {
        {"empty", "", {"Compiling...", "0 error(s), 0 warning(s)"}},
        {"clean", "Level = 1;", {"Compiling...", "0 error(s), 0 warning(s)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxDlgEditScript* editor = Open(AddScript(7, "Pump", c.code));
        testing::internal::CaptureStdout();
        // F7 in the text control has to reach the dialog's Test Compile, so this covers the key as
        // well as the compile.
        QTest::keyClick(&editor->Editor(), Qt::Key_F7);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the generated code goes nowhere";
        EXPECT_EQ(Output(*editor), c.output);
        editor->reject();
        NxDataDude::GraphicCopy removed;
        // The next case stores its block under the same id 7, so this one leaves the chart first,
        // after its editor has closed.
        Db().RemoveGraphic(removed, 7, NxScopeChart, kMixer);
    }

    // An error: its line is the message's data; a double click goes there.
    NxDlgEditScript* editor = Open(AddScript(9, "Pump", "Level = 1;\r\nLevel = = 2;\r\n"));
    editor->OnTestCompile();
    const QStringList output = Output(*editor);
    // At least three rows: the opening line, one or more messages and the summary.
    ASSERT_GE(output.size(), 3);
    EXPECT_EQ(output.front(), "Compiling...");
    EXPECT_TRUE(output.back().startsWith("1 error(s)")) << output.back().toStdString();
    auto* list = Control<QListWidget>(*editor, NxDlgEditScript::kOutputListId);
    // Each message row keeps its script line, counted from 1, as item data. A double click reads
    // the target from there and not from the message's text.
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toInt(), 2);
    // Puts the caret at the start with nothing selected, so that a jump made by the summary row
    // would show up as a selection.
    editor->Editor().setCursorPosition(0, 0);
    list->setCurrentRow(list->count() - 1);
    editor->OnDblClkOutput();
    EXPECT_EQ(editor->Editor().selectedText(), "") << "the summary line goes nowhere";
    list->setCurrentRow(1);
    editor->OnDblClkOutput();
    EXPECT_EQ(editor->Editor().selectedText(), "Level = = 2;");
}

// An unknown name is reported on its own line, also when it opens the line (the scanner has
// read nothing of that line before it).
TEST_F(ScriptEditorTest, TestCompileNamesTheLineOfAnUnknownName) {
    struct Case {
        const char* name;
        const char* code;
        int line;
        const char* lineText;
    };
    const Case cases[] = {
        {"first line", "nCount = 1;\r\nx = ;", 1, "nCount = 1;"},
        {"later line", "\r\nLevel = 1;\r\nnCount = 2;", 3, "nCount = 2;"},
    };
    StoreVariable(std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun),
                  "Level");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxDlgEditScript* editor = Open(AddScript(7, "Pump", c.code));
        QTest::keyClick(&editor->Editor(), Qt::Key_F7);
        auto* list = Control<QListWidget>(*editor, NxDlgEditScript::kOutputListId);
        ASSERT_GE(list->count(), 3);
        EXPECT_EQ(list->item(1)->text().toStdString(),
                  NxFormat("Error on line %d: Unable to find variable or command \"nCount\"", c.line));
        EXPECT_EQ(list->item(1)->data(Qt::UserRole).toInt(), c.line);
        list->setCurrentRow(1);
        editor->OnDblClkOutput();
        EXPECT_EQ(editor->Editor().selectedText(), c.lineText);
        editor->reject();
        NxDataDude::GraphicCopy removed;
        Db().RemoveGraphic(removed, 7, NxScopeChart, kMixer);
    }
}

TEST_F(ScriptEditorTest, ANameConflictIsListedInsteadOfACompile) {
    // The variable's name alone raises the conflict; the script "x = 1;" does not use it. The
    // check therefore looks at the strategy's names and runs ahead of the compiler.
    StoreVariable(std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun),
                  "while");
    NxDlgEditScript* editor = Open(AddScript(7, "Pump", "x = 1;"));
    editor->OnTestCompile();
    const QStringList output = Output(*editor);
    ASSERT_FALSE(output.isEmpty());
    EXPECT_FALSE(output.contains("Compiling..."));
    EXPECT_TRUE(output.front().startsWith("The following items have conflicting names"))
        << output.front().toStdString();
    // No row carries a script line, since a conflict between names belongs to no line of the text.
    for (int row = 0; row < output.size(); ++row)
        EXPECT_EQ(Control<QListWidget>(*editor, NxDlgEditScript::kOutputListId)
                      ->item(row)
                      ->data(Qt::UserRole)
                      .toInt(),
                  0);
}

// ---- Insert commands ----

TEST_F(ScriptEditorTest, InsertActionPutsTheChosenCommandAtTheCaret) {
    NxDlgEditScript* editor = Open(AddScript(7, "Pump", "x = 1;\r\n"));
    editor->Editor().setCursorPosition(1, 0);
    // Has to be written before the chooser opens, as its check box takes its state from this
    // value.
    WriteRegistryDword(settings(), NxLumenDialog::kDialogsKey, NxDlgSelectInstruction::kParameterHelpsValue,
                       1);
    WhenModal([](QWidget* chooser) {
        auto* groups = Control<QListWidget>(*chooser, NxDlgSelectInstruction::kGroupListId);
        // value(0) answers null when the group is missing, where indexing an empty list would be
        // undefined. No command is picked, so OK takes the one the chooser has selected for the
        // group.
        groups->setCurrentItem(groups->findItems("Math Extra", Qt::MatchExactly).value(0));
        EXPECT_TRUE(Control<QCheckBox>(*chooser, NxDlgSelectInstruction::kParameterHelpsId)->isChecked());
        QTest::mouseClick(Control<QPushButton>(*chooser, 1), Qt::LeftButton);
    });
    QTest::keyClick(&editor->Editor(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(editor->Editor().text(), "x = 1;\r\n/* Result = */ AppendString();\n")
        << "word position 0 and one operand: the result and no operand";
    // The focus has to return to the text after the chooser, so that the user can type on at once.
    EXPECT_EQ(editor->focusWidget(), &editor->Editor());
}

// ---- Breakpoints ----

// The debugger's side of script breakpoints: records the commands, refuses when told.
class RecordingDebugger : public NxDebugDudeSeam {
public:
    int GetPickedController() const override { return 0; }
    int GetRedundancyState() const override { return -1; }
    bool SetBlockBreakpoint(int kind, int flowchartId, int blockId, int extra, int slot, int) override {
        // Recorded before the answer is given, so a refused command shows in the list too. For a
        // script, extra carries the line, counted from 1.
        commands.push_back(NxFormat("set %d %d_%d line %d slot %d", kind, flowchartId, blockId, extra, slot));
        return !refuse;
    }
    bool ClearBreakpointSlot(int slot, int) override {
        commands.push_back(NxFormat("clear slot %d", slot));
        return true;
    }
    bool SetChartBreakpointsEnabled(int chartId, int on, int) override {
        commands.push_back(NxFormat(on ? "BREAKON %d" : "BREAKOFF %d", chartId));
        return true;
    }
    std::vector<std::string> commands;
    bool refuse = false;
};

class ScriptBreakpointTest : public ScriptEditorTest {
protected:
    void SetUp() override {
        ScriptEditorTest::SetUp();
        auto debugger = std::make_unique<RecordingDebugger>();
        // The plain pointer is taken before ownership passes to the document. It stays good for as
        // long as the document keeps this debugger.
        m_pDebugger = debugger.get();
        m_app.m_Document.SetDebugDude(std::move(debugger));
        NxSetBeepHook([this](uint32_t) { ++m_nBeeps; });
    }
    void TearDown() override {
        // The hook is global and captures this fixture, so it has to be removed before the fixture
        // goes; a later beep would otherwise count into a destroyed object.
        NxSetBeepHook({});
        // Puts the selection tool back, since a test may have left the breakpoint tool selected.
        m_app.SelectTool(NxLumenApp::toolSelect);
        ScriptEditorTest::TearDown();
    }
    int Slots() { return m_app.m_Document.GetBreakpointCount(); }

    RecordingDebugger* m_pDebugger = nullptr;
    int m_nBeeps = 0;
};

TEST_F(ScriptBreakpointTest, F9SetsAndClearsTheLinesBreakpointInDebugMode) {
    const NxScriptBlock block = AddScript(7, "Pump", "a = 1;\r\nb = 2;\r\n");
    NxDlgEditScript* editor = Open(block, NxFlowchartDocument::modeDebug);
    editor->Editor().setCursorPosition(1, 0);
    QTest::keyClick(&editor->Editor(), Qt::Key_F9);
    EXPECT_EQ(m_pDebugger->commands, (std::vector<std::string>{"set 1 5_7 line 2 slot 0", "BREAKON 5"}));
    EXPECT_TRUE(editor->Editor().HasMarker(1, NxEditorCtrl::kBreakpointMarker));
    // The record's first value is 2 although the command to the debugger said kind 1, so the two
    // are not interchangeable. Its last value is the script line, counted from 1.
    EXPECT_EQ(m_app.m_Document.GetBreakpoint(0), (NxBreakpointRecord{2, kMixer, 7, 2}));
    EXPECT_TRUE(Stored(7).HasInstructionBreakpoint());

    // The marker returns when the block is opened again.
    editor->reject();
    // Opened on the stored block, as block is a copy from before the breakpoint was set.
    editor = Open(Stored(7), NxFlowchartDocument::modeDebug);
    EXPECT_TRUE(editor->Editor().HasMarker(1, NxEditorCtrl::kBreakpointMarker));
    editor->Editor().setCursorPosition(1, 0);
    m_pDebugger->commands.clear();
    QTest::keyClick(&editor->Editor(), Qt::Key_F9);
    EXPECT_EQ(m_pDebugger->commands, (std::vector<std::string>{"clear slot 0", "BREAKOFF 5"}))
        << "the chart has no breakpoint left";
    EXPECT_FALSE(editor->Editor().HasMarker(1, NxEditorCtrl::kBreakpointMarker));
    EXPECT_EQ(Slots(), 0);
    EXPECT_FALSE(Stored(7).HasInstructionBreakpoint());

    // F9 sets nothing in Configure mode.
    NxDlgEditScript* edit = Open(AddScript(8, "Fill", "a = 1;"));
    m_pDebugger->commands.clear();
    QTest::keyClick(&edit->Editor(), Qt::Key_F9);
    EXPECT_TRUE(m_pDebugger->commands.empty());
}

TEST_F(ScriptEditorTest, InDebugModeTheOwnersKeysRunItsCommands) {
    // The flowchart window's owner: its step command on F10.
    QWidget frame;
    auto* step = new QAction(&frame);
    step->setShortcut(Qt::Key_F10);
    // The shortcut belongs to the frame, but the key is pressed in the editor's own window. The
    // round with mode 0 shows that Qt does not carry it across by itself, so in Debug mode the
    // editor has to pass it on.
    frame.addAction(step);
    QSignalSpy stepped(step, &QAction::triggered);
    const NxScriptBlock block = AddScript(7, "Pump", "a = 1;");
    for (const int mode : {static_cast<int>(NxFlowchartDocument::modeDebug), 0}) {
        auto* editor = new NxDlgEditScript(&frame, std::make_unique<NxScriptBlock>(block), mode, 0,
                                           NxDlgEditScript::useEdit);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        ASSERT_TRUE(ShowActive(editor));
        QTest::keyClick(&editor->Editor(), Qt::Key_F10);
        EXPECT_EQ(stepped.count(), mode ? 1 : 0) << "mode " << mode;
        stepped.clear();
        editor->reject();
        // Deletes the closed editor now, while its parent frame still exists and before the next
        // round opens another on the same block.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ScriptBreakpointTest, ARefusalBeepsAndDropsTheRecordAndAFullTableDoesNothing) {
    NxDlgEditScript* editor = Open(AddScript(7, "Pump", "a = 1;"), NxFlowchartDocument::modeDebug);
    m_pDebugger->refuse = true;
    editor->ToggleScriptBreakpoint(1);
    EXPECT_EQ(m_nBeeps, 1);
    // The record is dropped again after a refusal. If it stayed, it would use up a slot for a
    // breakpoint the debugger does not know.
    EXPECT_EQ(Slots(), 0);
    EXPECT_FALSE(editor->Editor().HasMarker(0, NxEditorCtrl::kBreakpointMarker));

    m_pDebugger->refuse = false;
    // Fills the table with blocks from 100 upwards. None of them is block 7, so the toggle below
    // is an attempt to set and cannot turn into a clear.
    for (int slot = 0; slot < kBreakpointSlots; ++slot)
        m_app.m_Document.AddBreakpoint(NxBreakpointRecord{1, kMixer, 100 + slot, -1});
    m_pDebugger->commands.clear();
    editor->ToggleScriptBreakpoint(1);
    EXPECT_TRUE(m_pDebugger->commands.empty()) << "a 17th breakpoint does nothing";
    EXPECT_FALSE(editor->Editor().HasMarker(0, NxEditorCtrl::kBreakpointMarker));
}

TEST_F(ScriptBreakpointTest, TheBreakpointToolTakesLinesWithContentOnly) {
    NxDlgEditScript* editor =
        Open(AddScript(7, "Pump", "a = 1;\r\n\r\n// note\r\n   \r\nb = 2;\r\nc = 3;\r\nd = 4;\r\n"),
             NxFlowchartDocument::modeDebug);
    m_app.SelectTool(NxLumenApp::toolBreakpoint);
    QSignalSpy clicked(&editor->Editor(), &NxEditorCtrl::BreakpointLineClicked);
    struct Case {
        const char* name;
        int line, column, toLine; // toLine -1: no selection
        int sent;                 // 0: nothing
    };
    // Rows and columns count from 0, the line sent from 1. Row 3 holds only blanks and still sends
    // 4, while the empty row and the one with just a comment send nothing. A selection from row 4
    // to row 6 sends 5, its first line.
    const std::vector<Case> cases = {
        {"code", 0, 2, -1, 1},
        {"emptyLine", 1, 0, -1, 0},
        {"commentOnly", 2, 3, -1, 0},
        {"blanksCount", 3, 1, -1, 4},
        {"selectionOverLines5To7", 4, 2, 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicked.clear();
        if (c.toLine >= 0)
            editor->Editor().setSelection(c.line, c.column, c.toLine, 1);
        else
            editor->Editor().setCursorPosition(c.line, c.column);
        // The release is sent without a press, which would move the caret and drop the selection
        // just made. It always falls on the same point near the top, so the line sent comes from
        // the caret or the selection and not from the mouse position.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(editor->Editor().viewport(), &release);
        ASSERT_EQ(clicked.count(), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(clicked.at(0).at(0).toInt(), c.sent);
        }
    }
    // The tool's pointer is set while the mouse moves, so a move is needed before the cursor can
    // be read.
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(editor->Editor().viewport(), &move);
    EXPECT_EQ(editor->Editor().viewport()->cursor().shape(), Qt::BitmapCursor) << "cursor 155";

    m_app.m_Document.SetDebugLevel(CStrategyDoc::MinimalDebug);
    clicked.clear();
    // The caret is back on the line that sent 1 in the first case, so only the debug level can be
    // what holds the click back and brings up the message.
    editor->Editor().setCursorPosition(0, 0);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor->Editor().viewport(), &release);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(m_messages->Texts(),
              std::vector<std::string>{"Breakpoints in Velkscript blocks are not allowed unless Full Debug\n"
                                       "has been chosen from the Configure menu in Config mode."});
}

// ---- Select Variable ----

class SelectVariableTest : public ScriptEditorTest {
protected:
    QListWidget* Types(const QWidget& dialog) {
        return Control<QListWidget>(dialog, NxDlgSelectVariable::kTypeListId);
    }
    QListWidget* Names(const QWidget& dialog) {
        return Control<QListWidget>(dialog, NxDlgSelectVariable::kNameListId);
    }
    static QStringList Texts(const QListWidget* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
    // Two integers, a float and an integer pointer give each type its own list of names. "Level"
    // and "Lift" share their first letter but not their type, which the name matching below relies
    // on.
    void StoreItems() {
        StoreVariable(
            std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun),
            "Level");
        StoreVariable(
            std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun),
            "Count");
        StoreVariable(
            std::make_unique<NxFloatVariable>(0.0f, true, NxVariableScope::Global, NxInitKind::OnRun),
            "Lift");
        StoreVariable(std::make_unique<NxPointerVariable>(-1, 0, -1, W3(kPointer | kInt)), "Cursor");
    }
};

TEST_F(SelectVariableTest, TheOfferedKindsFollowTheScope) {
    EXPECT_EQ(NxDlgSelectVariable::StrategyKinds(),
              NxTypeMask(0xF00F03FF, 0x300077FF, 0xFFFF733F, 0x80057F78, 7));
    // The subroutine's mask is the strategy's with bits missing in the second and fourth words
    // only. The missing "PID Loop" row checked below is one visible effect.
    EXPECT_EQ(NxDlgSelectVariable::SubroutineKinds(), NxTypeMask(0xF00F03FF, 0x3, 0xFFFF733F, 0x57F78, 7));
    StoreItems();
    NxDlgSelectVariable chart(nullptr, &m_app.m_Document);
    ASSERT_TRUE(ShowActive(&chart));
    const QStringList types = Texts(Types(chart));
    EXPECT_EQ(types.front(), "All Valid Types");
    EXPECT_FALSE(types.contains("Integer 32 Literal")) << "no literals";
    EXPECT_TRUE(types.contains("PID Loop"));
    // The names come sorted and not in the order they were stored, which was Level, Count, Lift,
    // Cursor.
    EXPECT_EQ(Texts(Names(chart)), (QStringList{"Count", "Cursor", "Level", "Lift"}));
    WriteSnapshot(&chart, "NxDlgSelectVariable");
    chart.reject();

    // The object passed in decides the scope: the document offers the strategy's variables, a
    // subroutine only its own.
    NxDlgSelectVariable subroutine(nullptr, Filler());
    ASSERT_TRUE(ShowActive(&subroutine));
    EXPECT_FALSE(Texts(Types(subroutine)).contains("PID Loop"));
    EXPECT_TRUE(Texts(Names(subroutine)).isEmpty()) << "the subroutine's own scope has no items";
    subroutine.accept();
    // Accepting with an empty list is allowed and leaves the name empty, so a caller has to expect
    // that.
    EXPECT_EQ(subroutine.m_strSelectedName, "");
}

TEST_F(SelectVariableTest, TheTypeAndTheNameFollowEachOther) {
    StoreItems();
    NxDlgSelectVariable dialog(nullptr, &m_app.m_Document);
    ASSERT_TRUE(ShowActive(&dialog));
    QListWidget* types = Types(dialog);
    QListWidget* names = Names(dialog);
    // A type change keeps the typed name when the type has one beginning with it.
    names->setCurrentRow(Texts(names).indexOf("Level"));
    types->setCurrentRow(Texts(types).indexOf("Integer 32 Variable"));
    EXPECT_EQ(Texts(names), (QStringList{"Count", "Level"}));
    EXPECT_EQ(names->currentItem()->text(), "Level");
    types->setCurrentRow(Texts(types).indexOf("Float Variable"));
    EXPECT_EQ(names->currentItem()->text(), "Lift") << "none begins with Level: the first";

    // Leaving the name under all types moves the type row to the name's type.
    types->setCurrentRow(0);
    names->setCurrentRow(Texts(names).indexOf("Lift"));
    // Called directly in place of moving the focus. "Lift" was picked under all types, so the type
    // row has to move to the float type while the name stays selected in the shorter list.
    dialog.OnKillFocusName();
    EXPECT_EQ(types->currentItem()->text(), "Float Variable");
    EXPECT_EQ(names->currentItem()->text(), "Lift");
    types->setCurrentRow(0);
    names->setCurrentRow(Texts(names).indexOf("Cursor"));
    dialog.OnKillFocusName();
    EXPECT_EQ(types->currentItem()->text(), "Pointer Variable") << "a pointer: the pointer type's row";

    // A type list without a selection leaves the names alone.
    const QStringList before = Texts(names);
    // Clearing the current row also signals a change, now without a type to filter by, and the
    // names must not be emptied by it.
    types->setCurrentRow(-1);
    EXPECT_EQ(Texts(names), before);

    // A double click is OK.
    QListWidgetItem* cursor = names->item(Texts(names).indexOf("Cursor"));
    names->setCurrentItem(cursor);
    // The signal is emitted by hand, with the item made current first, as a real double click
    // would have done.
    emit names->itemDoubleClicked(cursor);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strSelectedName, "Cursor");
}

TEST_F(ScriptEditorTest, InsertVariableInsertsTheChosenName) {
    StoreVariable(std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun),
                  "Level");
    NxDlgEditScript* editor = Open(AddScript(7, "Pump", "x = ;"));
    // Column 4 lies between the blank and the semicolon, so the name completes the statement to "x
    // = Level;".
    editor->Editor().setCursorPosition(0, 4);
    WhenModal([](QWidget* chooser) {
        auto* names = Control<QListWidget>(*chooser, NxDlgSelectVariable::kNameListId);
        // "Level" is the only variable stored, so it is in row 0 under all types.
        names->setCurrentRow(0);
        QTest::mouseClick(Control<QPushButton>(*chooser, 1), Qt::LeftButton);
    });
    editor->OnInsertVariable();
    EXPECT_EQ(editor->Editor().text(), "x = Level;");
}

} // namespace
} // namespace block_test
