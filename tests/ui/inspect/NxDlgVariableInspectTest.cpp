// The variable window and the live protocol it shares, against the fake control engine: value
// formats, the string byte list, pausing while typing, Apply and its writes, refused values,
// the chart context, records that change nothing, closing by the engine and by the user.

#include "InspectTestSupport.h"

#include "debugger/engine/NxLivePollRecords.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "ui/controls/NxBalloon.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/inspect/NxDlgVariableInspect.h"
#include "ui/inspect/NxInspectTexts.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using Reply = FakeControlEngine::Reply;
namespace Format = NxDisplayFormat;

// A record that counts the records alive.
class CountedRecord : public NxDebugRecord {
public:
    // The count follows each object's life, so a test can tell whether records waiting in a queue
    // were freed or leaked.
    CountedRecord() { ++s_live; }
    // The override matters: records are handed on as NxDebugRecord, and a delete through that base
    // must still reach this line for the count to drop.
    ~CountedRecord() override { --s_live; }
    // One count serves the whole test process and is not reset between tests, so a test that
    // compares it with a fixed number needs earlier tests to have left no record behind.
    static inline int s_live = 0;
};

// Fixture for the variable window. Its helpers open a window, read its value field in whichever
// control it uses, and type into it as a user would. The windows are created with new and not
// deleted here. A test that needs one gone closes it and then calls DeleteClosed.
class VariableInspectTest : public InspectTest {
public:
    // The variable is taken by value, so a test can pass a temporary and the name and id are set
    // on this copy. The name ends up in the engine command, as in "^Tank @@ .".
    template <class Variable>
    NxDlgVariableInspect* Open(Variable variable, const std::string& name = "Tank") {
        variable.SetName(name);
        // Every window opened here shares the id 7. A test that needs windows of different items
        // has to build the second one itself.
        variable.SetId(7);
        auto* window = new NxDlgVariableInspect(variable);
        window->show();
        return window;
    }
    static NxStringVariable StringVariable(uint16_t width = 16) {
        return NxStringVariable(NxVintraString(), width);
    }
    // The value field is either a QLineEdit or a QPlainTextEdit, so the text is read through
    // whichever one the window uses. Asking ValueField each time avoids holding on to a particular
    // control.
    static QString ValueText(NxDlgVariableInspect* window) {
        if (auto* line = dynamic_cast<QLineEdit*>(window->ValueField()))
            return line->text();
        // Whatever is not a QLineEdit is taken to be a QPlainTextEdit without a check, so a
        // further kind of value field needs its own branch here and in ValueReadOnly.
        return static_cast<QPlainTextEdit*>(window->ValueField())->toPlainText();
    }
    static bool ValueReadOnly(NxDlgVariableInspect* window) {
        if (auto* line = dynamic_cast<QLineEdit*>(window->ValueField()))
            return line->isReadOnly();
        return static_cast<QPlainTextEdit*>(window->ValueField())->isReadOnly();
    }
    // Reads the Base role of the field's own palette, which is where the window has to put its
    // colour for these tests to see it.
    static QColor ValueBackground(NxDlgVariableInspect* window) {
        return window->ValueField()->palette().color(QPalette::Base);
    }
    static std::vector<std::string> ByteLines(NxDlgVariableInspect* window) {
        auto* list = Control<QListWidget>(*window, NxDlgVariableInspect::kBytesId);
        std::vector<std::string> lines;
        for (int i = 0; i < list->count(); ++i)
            lines.push_back(list->item(i)->text().toStdString());
        return lines;
    }
    // Expanded, shown active and scanning: ready for the user's typing.
    NxDlgVariableInspect* OpenForTyping(NxDlgVariableInspect* window) {
        // This toggles rather than sets the layout, so the window passed in must still be compact.
        // One already expanded would collapse and refuse typing.
        window->ToggleLayout();
        // EXPECT is used because ASSERT contains a plain return and does not compile in a function
        // that returns a value.
        EXPECT_TRUE(ShowActive(window));
        return window;
    }
    // Ctrl+A selects the old text so that the typed keys replace it instead of being added to it.
    // Setting the focus comes first, and in an expanded window that alone pauses the scanning.
    static void Type(QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
};

// Background of a value field that holds an edit not yet applied.
const QColor kMagenta(255, 0, 255);

// ---- Formats ----

TEST_F(VariableInspectTest, ShowsEachKindInEachFormat) {
    // One case: the command the window must send for its kind, the engine's raw reply, the format
    // to choose and the text that must appear. A format of 0 keeps the window's own default.
    struct Row {
        const char* name;
        std::function<NxDlgVariableInspect*(VariableInspectTest&)> open;
        const char* read;
        const char* reply;
        int format;
        const char* shown;
    };
    // The openers take the fixture as an argument, so each window is created inside the loop, when
    // its row runs, and not while the table is built.
    auto integer = [](VariableInspectTest& t) { return t.Open(NxIntegerVariable()); };
    auto integer64 = [](VariableInspectTest& t) { return t.Open(NxInteger64Variable()); };
    auto real = [](VariableInspectTest& t) { return t.Open(NxFloatVariable()); };
    // Negative numbers show as two's complement at the full width of the kind: -1 in 32 bits is
    // eight F digits, and -2 in 64 bits is fifteen F digits and an E. Binary is padded to the same
    // width and split into groups of eight, so 5 ends in 00000101.
    const Row rows[] = {
        {"decimal", integer, "^Tank @@ .", "-1", Format::kDecimal, "-1"},
        {"hexadecimal", integer, "^Tank @@ .", "-1", Format::kHexadecimal, "0xFFFFFFFF"},
        {"binary", integer, "^Tank @@ .", "-1", Format::kBinary, "11111111 11111111 11111111 11111111"},
        {"binary 5", integer, "^Tank @@ .", "5", Format::kBinary, "00000000 00000000 00000000 00000101"},
        {"64-bit hexadecimal", integer64, "^Tank @@ D.", "-2", Format::kHexadecimal, "0xFFFFFFFFFFFFFFFE"},
        {"64-bit binary", integer64, "^Tank @@ D.", "1", Format::kBinary,
         "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000001"},
        {"float, trailing blanks removed", real, "^Tank @@ F.", "2.5    ", 0, "2.5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The reply has to be in place before Serve, because serving is what sends the read and
        // delivers its record.
        Answer({{row.read, {0, row.reply}}});
        NxDlgVariableInspect* window = row.open(*this);
        if (row.format)
            window->ChooseDisplayFormat(row.format);
        ASSERT_TRUE(Serve(window));
        EXPECT_EQ(ValueText(window).toStdString(), row.shown);
        // The suffix of the read depends on the kind: "." for 32-bit integers, "D." for 64-bit and
        // "F." for floats. Checking the command catches a wrong suffix even when the shown text
        // happens to fit.
        EXPECT_TRUE(Received(row.read));
        window->close();
    }
}

TEST_F(VariableInspectTest, ModeMenuOffersTheFormatsOfTheKind) {
    NxDlgVariableInspect* integer = Open(NxIntegerVariable());
    integer->ToggleLayout();
    auto* mode = Control<QPushButton>(*integer, NxDlgVariableInspect::kModeId);
    // Id and label are compared together and in order, so renumbering, renaming or reordering the
    // menu actions fails here.
    std::vector<std::pair<int, std::string>> actions;
    for (QAction* action : integer->ModeMenu()->actions())
        actions.emplace_back(action->data().toInt(), action->text().toStdString());
    EXPECT_EQ(actions, (std::vector<std::pair<int, std::string>>{
                           {35701, "Decimal"}, {35702, "Hexadecimal"}, {35703, "Binary"}}));
    EXPECT_EQ(mode->text(), "DEC");
    // Index 2 is Binary in the list just checked. Triggering the action must move three things
    // together: the button label, the stored format and the check mark.
    integer->ModeMenu()->actions()[2]->trigger();
    EXPECT_EQ(mode->text(), "BIN");
    EXPECT_EQ(integer->m_nDisplayFormat, Format::kBinaryIntegers);
    EXPECT_TRUE(integer->ModeMenu()->actions()[2]->isChecked());
    // Setting the format from code, without the menu, has to update the button label as well.
    integer->SetDisplayFormat(Format::kHexIntegers);
    EXPECT_EQ(mode->text(), "HEX");

    NxDlgVariableInspect* string = Open(StringVariable());
    string->ToggleLayout();
    EXPECT_EQ(string->ModeMenu()->actions().size(), 2);
    EXPECT_EQ(Control<QPushButton>(*string, NxDlgVariableInspect::kModeId)->text(), "ASCII");
    // A float has a single way to be shown, so there is nothing to choose. The window is expanded
    // first so that the compact layout cannot be the reason the button is hidden.
    NxDlgVariableInspect* real = Open(NxFloatVariable());
    real->ToggleLayout();
    EXPECT_FALSE(Control<QPushButton>(*real, NxDlgVariableInspect::kModeId)->isVisible());
}

TEST_F(VariableInspectTest, StringShowsItsBytesInAsciiAndHexadecimal) {
    // The reply is built with an explicit length of 4: A, B, a tab and C. The tab is the
    // interesting byte, as it has no printable form.
    Answer({{"*Tank PRINT$", {0, std::string("AB\tC", 4)}}});
    NxDlgVariableInspect* window = Open(StringVariable(10));
    window->ToggleLayout();
    ASSERT_TRUE(Serve(window));
    // The tab appears as a dot. Writing this text back would turn the byte 9 into a real dot,
    // which is why the field must not be editable in this format.
    EXPECT_EQ(ValueText(window), "AB.C");
    EXPECT_TRUE(ValueReadOnly(window)) << "a control character makes the ASCII text read-only";
    // A line holds the offset of its first byte, the byte values in decimal and then the same
    // bytes as text, with the tab as 9 on the left and a dot on the right.
    EXPECT_EQ(ByteLines(window), std::vector<std::string>{"  0:  65  66   9  67   AB.C"});
    // The 10 comes from the variable's declared width and the 4 from the length of the reply.
    EXPECT_EQ(Control<QLineEdit>(*window, NxDlgVariableInspect::kWidthId)->text(),
              "10 max width     4 current width");
    WriteSnapshot(window, "VariableInspectStringExpanded");

    // Hexadecimal can express each byte exactly, so the same string becomes editable. The list
    // changes its number base too, while its text column stays as it was.
    window->ChooseDisplayFormat(Format::kHexBytes);
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(ValueText(window), "41 42 09 43 ");
    EXPECT_FALSE(ValueReadOnly(window));
    EXPECT_EQ(ByteLines(window), std::vector<std::string>{"  0:  41  42  09  43   AB.C"});
}

TEST_F(VariableInspectTest, ByteLinesFollowTheBytesLeft) {
    // Lines hold four bytes. Six bytes give a full line at offset 0 and one at offset 4 with two
    // bytes, 69 and 70. The places of the missing bytes are filled with blanks so that the text
    // column stays aligned.
    EXPECT_EQ(FormatByteLines("ABCDEF", false),
              (std::vector<NxLumenString>{"  0:  65  66  67  68   ABCD", "  4:  69  70           EF  "}));
    EXPECT_EQ(FormatByteLines("ABCDEFG", true),
              (std::vector<NxLumenString>{"  0:  41  42  43  44   ABCD", "  4:  45  46  47       EFG "}));
    EXPECT_EQ(FormatByteLines("\x01", true), std::vector<NxLumenString>{"  0:  01               .   "});
    // No bytes give no lines at all, not one line with a bare offset.
    EXPECT_TRUE(FormatByteLines("", false).empty());
}

// ---- The protocol ----

TEST_F(VariableInspectTest, OpensCompactAndScanning) {
    Answer({{"^Tank @@ .", {0, "42"}}});
    NxDlgVariableInspect* window = Open(NxIntegerVariable());
    // The title already says scanning before a first record has arrived.
    EXPECT_EQ(window->windowTitle(), "\"Tank\" (scanning)");
    EXPECT_TRUE(window->IsCompact());
    // Compact is a display only: the field is read-only and Apply is hidden. Expanding below makes
    // both available without another record.
    EXPECT_TRUE(ValueReadOnly(window));
    EXPECT_FALSE(Control(*window, NxDlgVariableInspect::kApplyId)->isVisible());
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(ValueText(window), "42");
    WriteSnapshot(window, "VariableInspectCompact");
    window->ToggleLayout();
    EXPECT_FALSE(ValueReadOnly(window));
    EXPECT_TRUE(Control(*window, NxDlgVariableInspect::kApplyId)->isVisible());
    EXPECT_TRUE(Control(*window, NxDlgVariableInspect::kWatchId)->isVisible());
    // The chart field belongs to local variables, and this one has no owning document. Its place
    // is the counterpart of Watch, which is shown here.
    EXPECT_FALSE(Control(*window, NxDlgVariableInspect::kChartId)->isVisible());
    WriteSnapshot(window, "VariableInspectExpanded");
}

TEST_F(VariableInspectTest, AnEqualRecordChangesNoControlButTurnsTheIconAndRearms) {
    Answer({{"^Tank @@ .", {0, "42"}}});
    NxDlgVariableInspect* window = Open(NxIntegerVariable());
    ASSERT_TRUE(Serve(window));
    auto* value = Control<QLineEdit>(*window, NxDlgVariableInspect::kValueId);
    // A marker set behind the window's back. The second record brings 42 again, so if the window
    // rewrote the field the marker would be gone.
    value->setText("untouched");
    const int icon = window->GetTitleIconId();
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(value->text(), "untouched");
    // The icon has to turn even on an equal record, as it is the visible sign that values still
    // arrive.
    EXPECT_NE(window->GetTitleIconId(), icon);
    // The flag must be set again after each record. If an equal record skipped that step, the poll
    // would pass over this window from then on.
    EXPECT_EQ(window->m_bWantsValues, 1);
}

TEST_F(VariableInspectTest, OneRecordInFlightPerWindow) {
    Answer({{"^Tank @@ .", {0, "42"}}});
    NxDlgVariableInspect* first = Open(NxIntegerVariable());
    NxDlgVariableInspect* second = Open(NxIntegerVariable());
    // The first poll reads the engine and posts a record, which waits in the event queue because
    // no events are processed yet. The second poll must therefore send no command.
    m_dude->PollInspectDialog(first, 1);
    const size_t commands = Commands().size();
    m_dude->PollInspectDialog(first, 1);
    EXPECT_EQ(Commands().size(), commands) << "a window with a record on its way is not read";
    EXPECT_TRUE(Serve(second)) << "the other window has its own flag";
    // Delivering the waiting record sets the flag again and makes the window ready for the next
    // read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(first->m_bWantsValues, 1);
}

TEST_F(VariableInspectTest, AMessageWithoutARecordClosesTheWindow) {
    // A QPointer turns null when Qt destroys the window, so the test can ask about it afterwards
    // without touching freed memory.
    QPointer<NxDlgVariableInspect> window = Open(NxIntegerVariable());
    // Zero in place of the record is the signal to close. Posting only queues it, so the window
    // closes when the posted events are sent and is destroyed by DeleteClosed.
    NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, 0, 0);
    QCoreApplication::sendPostedEvents();
    DeleteClosed();
    EXPECT_TRUE(window.isNull());
}

TEST_F(VariableInspectTest, LeavingDebugModeClosesEveryWindow) {
    Answer({{"^Tank @@ .", {0, "42"}}, {"^Level @@ F.", {0, "1.5"}}});
    // Two of the three windows show the same variable, so the closing must work per window and not
    // stop at the first one found for an item.
    std::vector<QPointer<NxDlgVariableInspect>> windows{
        Open(NxIntegerVariable()), Open(NxFloatVariable(), "Level"), Open(NxIntegerVariable())};
    // The poll thread is started only to be ended: its end is what tells the windows to close, and
    // the posted events must then run for them to receive it.
    ASSERT_TRUE(m_dude->CreateThread());
    m_dude->EndThread();
    QCoreApplication::sendPostedEvents();
    DeleteClosed();
    for (const auto& window : windows)
        EXPECT_TRUE(window.isNull());
}

TEST_F(VariableInspectTest, TheItemGoingClosesItsWindowsOnly) {
    QPointer<NxDlgVariableInspect> tank = Open(NxIntegerVariable());
    NxFloatVariable level;
    level.SetName("Level");
    level.SetId(9);
    // Built directly because Open would give it the id 7 as well, and then it would close along
    // with the first.
    QPointer<NxDlgVariableInspect> other = new NxDlgVariableInspect(level);
    // The key is the id of the item, here the 7 that Open assigned. The window with id 9 has to
    // survive.
    m_dude->UnregisterDialogsByKey(7);
    QCoreApplication::sendPostedEvents();
    DeleteClosed();
    EXPECT_TRUE(tank.isNull());
    EXPECT_FALSE(other.isNull());
}

// ---- Pausing, Apply ----

TEST_F(VariableInspectTest, TypingPausesAndApplyWritesTheValue) {
    Answer({{"^Tank @@ .", {0, "42"}}});
    NxDlgVariableInspect* window = OpenForTyping(Open(NxIntegerVariable()));
    // The format is chosen before serving and typing, so the reply 42 shows as 0x0000002A and the
    // typed text is later read as hexadecimal.
    window->ChooseDisplayFormat(Format::kHexadecimal);
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(ValueText(window), "0x0000002A");
    EXPECT_NE(ValueBackground(window), kMagenta);

    // A record already on its way is freed by the pause.
    auto queued = std::make_unique<NxTextPollRecord>();
    queued->m_value.reply = "99";
    NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, std::move(queued), 0);
    QWidget* value = window->ValueField();
    Type(value, "0x1F");
    EXPECT_EQ(window->windowTitle(), "\"Tank\" (NOT SCANNING)");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ValueText(window), "0x1F");
    EXPECT_EQ(ValueBackground(window), kMagenta);
    auto* apply = Control<QPushButton>(*window, NxDlgVariableInspect::kApplyId);
    EXPECT_TRUE(apply->isEnabled());
    WriteSnapshot(window, "VariableInspectEdited");

    // Moving to Apply must not resume the scanning, or a record could overwrite the typed value
    // before the click writes it.
    apply->setFocus();
    EXPECT_EQ(window->windowTitle(), "\"Tank\" (NOT SCANNING)") << "the focus on Apply stays paused";
    // Forgetting the earlier reads leaves the write as the one command to compare. The typed 0x1F
    // is sent in decimal, as 31.
    m_engine.ClearRequests();
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(Commands(), std::vector<std::string>{"31 ^Tank @!"});
    EXPECT_EQ(window->windowTitle(), "\"Tank\" (scanning)");
    EXPECT_FALSE(apply->isEnabled());
    // The fake engine still answers 42, the same value as before the edit. The field must be
    // refreshed all the same, although an equal record normally changes no control.
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(ValueText(window), "0x0000002A") << "the next record shows the engine's value";
    EXPECT_NE(ValueBackground(window), kMagenta);
}

TEST_F(VariableInspectTest, FocusElsewhereResumesAndTheNextRecordOverwritesTheTyping) {
    Answer({{"^Tank @@ .", {0, "42"}}});
    NxDlgVariableInspect* window = OpenForTyping(Open(NxIntegerVariable()));
    Type(window->ValueField(), "17");
    EXPECT_FALSE(window->IsScanning());
    // Watch stands for a control other than Apply: giving it the focus drops the edit and resumes
    // at once.
    Control(*window, NxDlgVariableInspect::kWatchId)->setFocus();
    EXPECT_TRUE(window->IsScanning());
    EXPECT_EQ(window->windowTitle(), "\"Tank\" (scanning)");
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(ValueText(window), "42");
    EXPECT_NE(ValueBackground(window), kMagenta);
    // The single command is the read made by Serve.
    EXPECT_TRUE(Commands().size() == 1) << "nothing was written";
}

TEST_F(VariableInspectTest, FocusLeavingForAnotherWindowOrForNoneResumes) {
    Answer({{"^Tank @@ .", {0, "42"}}});
    QWidget main;
    auto* mainField = new QLineEdit(&main);
    const struct {
        const char* name;
        std::function<void(NxDlgVariableInspect*)> leave;
    } rows[] = {
        {"another window",
         [&](NxDlgVariableInspect*) {
             // ASSERT inside the lambda leaves only the lambda. The test itself goes on, and the
             // checks after the call then report the failure.
             ASSERT_TRUE(ShowActive(&main));
             mainField->setFocus();
         }},
        {"no window", [](NxDlgVariableInspect* window) { window->ValueField()->clearFocus(); }},
    };
    // One window goes through both rows, so each row has to activate it again before typing.
    NxDlgVariableInspect* window = OpenForTyping(Open(NxIntegerVariable()));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowActive(window));
        Type(window->ValueField(), "17");
        ASSERT_FALSE(window->IsScanning());
        row.leave(window);
        EXPECT_TRUE(window->IsScanning());
        EXPECT_EQ(window->windowTitle(), "\"Tank\" (scanning)");
        // In the second row the reply equals the last one shown, 42, and still has to replace the
        // typed 17. Resuming must therefore make the next record count as new.
        ASSERT_TRUE(Serve(window));
        EXPECT_EQ(ValueText(window), "42") << "the refresh overwrites the typing";
    }
}

TEST_F(VariableInspectTest, TheEndOfDebugModeClosesPausedAndScanningWindows) {
    // Installs the Qt debug hooks for the application, so that the mode change below can reach the
    // open windows.
    m_app.GetUiHooks().SetDebug(std::make_unique<QtDebugUiHooks>());
    QPointer<NxDlgVariableInspect> paused = OpenForTyping(Open(NxIntegerVariable(), "Paused"));
    Type(paused->ValueField(), "17");
    ASSERT_FALSE(paused->IsScanning());
    QPointer<NxDlgVariableInspect> scanning = Open(NxFloatVariable(), "Scanning");
    QPointer<NxDlgVariableInspect> compact = Open(NxTimerVariable(), "Compact");
    // Debug mode is set directly, and only the way out goes through ChangeMode, which is the step
    // under test. A paused window must close like the others, although it takes no values.
    m_app.m_Strategy.SetMode(NxAppCore::modeDebug);
    ASSERT_TRUE(m_app.m_Strategy.ChangeMode(NxAppCore::modeConfigure));
    DeleteClosed();
    EXPECT_TRUE(paused.isNull());
    EXPECT_TRUE(scanning.isNull());
    EXPECT_TRUE(compact.isNull());
}

TEST_F(VariableInspectTest, TheCompactLayoutNeverPauses) {
    NxDlgVariableInspect* window = Open(NxIntegerVariable());
    ASSERT_TRUE(ShowActive(window));
    // The compact field is read-only, so the focus alone starts no edit and there is no typing to
    // protect.
    window->ValueField()->setFocus();
    EXPECT_TRUE(window->IsScanning());
}

TEST_F(VariableInspectTest, AValueThatDoesNotReadIsRefusedWithABalloonAndNothingIsSent) {
    struct Row {
        const char* name;
        std::function<NxDlgVariableInspect*(VariableInspectTest&)> open;
        int format;
        const char* typed;
    };
    // 2147483648 is one more than the largest signed 32-bit integer. The other rows fail on sign,
    // form or digit, each in the format in which it is typed.
    const Row rows[] = {
        {"timer below 0", [](VariableInspectTest& t) { return t.Open(NxTimerVariable()); }, 0, "-1"},
        {"integer out of range", [](VariableInspectTest& t) { return t.Open(NxIntegerVariable()); }, 0,
         "2147483648"},
        {"not a number", [](VariableInspectTest& t) { return t.Open(NxFloatVariable()); }, 0, "1.2.3"},
        {"binary digit 2", [](VariableInspectTest& t) { return t.Open(NxIntegerVariable()); },
         Format::kBinary, "102"},
        {"bad hexadecimal byte", [](VariableInspectTest&) { return (NxDlgVariableInspect*)nullptr; },
         Format::kHexBytes, "41 4G"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NxDlgVariableInspect* window = row.open(*this);
        // The hexadecimal byte row returns null from its opener and gets its string window here.
        if (!window)
            window = Open(StringVariable());
        OpenForTyping(window);
        if (row.format)
            window->ChooseDisplayFormat(row.format);
        // Cleared before typing, so an empty list afterwards proves that Apply sent nothing.
        m_engine.ClearRequests();
        Type(window->ValueField(), row.typed);
        QTest::mouseClick(Control<QPushButton>(*window, NxDlgVariableInspect::kApplyId), Qt::LeftButton);
        EXPECT_TRUE(Commands().empty());
        EXPECT_NE(CurrentBalloon(), nullptr);
        // A refusal ends the edit in this window. The analog point view stays paused in the same
        // case, so the two must not be merged blindly.
        EXPECT_TRUE(window->IsScanning()) << "scanning resumes";
        window->close();
        DeleteClosed();
    }
}

TEST_F(VariableInspectTest, ApplyWritesEachKind) {
    struct Row {
        const char* name;
        std::function<NxDlgVariableInspect*(VariableInspectTest&)> open;
        int format;
        const char* typed;
        std::string sent;
    };
    // The text is converted to a number before it is sent: binary 0000 0101, blank included,
    // becomes 5, and sixteen F digits are -1 in 64-bit two's complement. The 64-bit value carries
    // ".." and the timer a decimal point.
    const Row rows[] = {
        {"timer 0", [](VariableInspectTest& t) { return t.Open(NxTimerVariable()); }, 0, "0", "0.0 ^Tank @!"},
        {"binary", [](VariableInspectTest& t) { return t.Open(NxIntegerVariable()); }, Format::kBinary,
         "0000 0101", "5 ^Tank @!"},
        {"64-bit hexadecimal", [](VariableInspectTest& t) { return t.Open(NxInteger64Variable()); },
         Format::kHexadecimal, "0xFFFFFFFFFFFFFFFF", "-1.. ^Tank @!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NxDlgVariableInspect* window = OpenForTyping(row.open(*this));
        if (row.format)
            window->ChooseDisplayFormat(row.format);
        m_engine.ClearRequests();
        Type(window->ValueField(), row.typed);
        QTest::mouseClick(Control<QPushButton>(*window, NxDlgVariableInspect::kApplyId), Qt::LeftButton);
        // Comparing the whole list also shows that Apply writes once and sends no read along with
        // it.
        EXPECT_EQ(Commands(), std::vector<std::string>{row.sent});
        window->close();
        DeleteClosed();
    }
}

TEST_F(VariableInspectTest, StringApplySendsTheBytes) {
    NxDlgVariableInspect* window = OpenForTyping(Open(StringVariable(3)));
    window->ChooseDisplayFormat(Format::kHexBytes);
    m_engine.ClearRequests();
    // Four bytes, A to D, for a string that holds three. The excess is cut off and not refused, so
    // ABC is sent and D is dropped.
    Type(window->ValueField(), "41 42 43 44");
    QTest::mouseClick(Control<QPushButton>(*window, NxDlgVariableInspect::kApplyId), Qt::LeftButton);
    const std::vector<FakeControlEngine::Request> requests = m_engine.Requests();
    // Must be an ASSERT, since back() on an empty vector is undefined.
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(requests.back().bytes.find("ABC"), std::string::npos) << "cut to the width of 3";
    EXPECT_EQ(requests.back().bytes.find("ABCD"), std::string::npos);
}

TEST_F(VariableInspectTest, EscapeWhilePausedEndsTheEditInsteadOfClosing) {
    QPointer<NxDlgVariableInspect> window = OpenForTyping(Open(NxIntegerVariable()));
    Type(window->ValueField(), "5");
    // The first Escape goes to the field and only ends the edit. DeleteClosed follows so that a
    // window closed by mistake would really be gone. The second Escape finds the window scanning
    // and closes it.
    QTest::keyClick(window->ValueField(), Qt::Key_Escape);
    DeleteClosed();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->IsScanning());
    QTest::keyClick(window, Qt::Key_Escape);
    DeleteClosed();
    EXPECT_TRUE(window.isNull());
}

TEST_F(VariableInspectTest, ClosingAPausedWindowFreesItsQueuedRecords) {
    QPointer<NxDlgVariableInspect> window = OpenForTyping(Open(NxIntegerVariable()));
    Type(window->ValueField(), "5");
    // Posted after the pause began, so they stay in the queue. The count of 3 confirms that
    // posting itself frees nothing.
    for (int i = 0; i < 3; ++i)
        NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, std::make_unique<CountedRecord>(), 0);
    EXPECT_EQ(CountedRecord::s_live, 3);
    window->close();
    // Checked before any events are processed: close itself has to free the queued records and may
    // not leave them to the later deletion.
    EXPECT_EQ(CountedRecord::s_live, 0);
    DeleteClosed();
    EXPECT_TRUE(window.isNull());
}

TEST_F(VariableInspectTest, MinimiseAndMaximiseToggleTheLayout) {
    NxDlgVariableInspect* window = Open(NxIntegerVariable());
    // The window turns the minimise request into a layout change: from compact to expanded here,
    // and back to compact with the maximise request below.
    window->showMinimized();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_FALSE(window->IsCompact());
    EXPECT_FALSE(window->IsMinimized()) << "the engine keeps serving it";
    window->showMaximized();
    EXPECT_TRUE(window->IsCompact());
}

// ---- Chart context ----

TEST_F(VariableInspectTest, ALocalVariableWithoutChartContextShowsNoValue) {
    NxIntegerVariable local;
    local.SetName("Tank");
    local.SetId(12);
    // The owning document makes this a local variable, whose value depends on a chart context.
    local.SetOwningDocumentId(-5);
    auto* window = new NxDlgVariableInspect(local);
    window->show();
    window->ToggleLayout();
    m_engine.ClearRequests();
    // Serving still succeeds without a command: a record arrives, but it carries no value, which
    // the window shows as N/A in a disabled field.
    ASSERT_TRUE(Serve(window));
    EXPECT_TRUE(Commands().empty()) << "the engine asks nothing without a context";
    EXPECT_EQ(ValueText(window), "N/A");
    EXPECT_FALSE(window->ValueField()->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(*window, NxDlgVariableInspect::kChartId)->text(), "No chart context");
    EXPECT_TRUE(Control(*window, NxDlgVariableInspect::kChartId)->isVisible());
    EXPECT_FALSE(Control(*window, NxDlgVariableInspect::kWatchId)->isVisible());
    WriteSnapshot(window, "VariableInspectNoChartContext");

    // A record made by hand stands for the moment a context appears. The field must recover from
    // N/A, become enabled and name the chart.
    auto record = std::make_unique<NxTextPollRecord>();
    record->m_value = {"8", 1, 0};
    NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, std::move(record), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ValueText(window), "8");
    EXPECT_TRUE(window->ValueField()->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(*window, NxDlgVariableInspect::kChartId)->text(), "Pump");
}

TEST_F(VariableInspectTest, WatchAsksForTheWatchWindowOfTheItem) {
    NxDlgVariableInspect* window = Open(NxIntegerVariable());
    window->ToggleLayout();
    // The click must leave the window open when the request for a watch window is cancelled.
    QTest::mouseClick(Control<QPushButton>(*window, NxDlgVariableInspect::kWatchId), Qt::LeftButton);
    EXPECT_TRUE(window->isVisible()) << "the default hook answers Cancel";
}

} // namespace
