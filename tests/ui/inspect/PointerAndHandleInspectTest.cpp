// The pointer and communication handle windows against the fake control engine: the target
// text and its Inspect, the handle's state, count and value, the one-line layout, the cut of a
// long value on Apply, and the window that is minimised.

#include "InspectTestSupport.h"

#include "charts/CChartDoc.h"
#include "core/uihooks/DebugUiHooks.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStreamVariable.h"
#include "ui/controls/CodePageEntrySupport.h"
#include "ui/inspect/NxDlgCommunctionVariableInspect.h"
#include "ui/inspect/NxDlgPointerInspection.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstring>

namespace {

// Records the chart inspections asked for (a pointer's Inspect asks for none).
class ChartInspectHooks : public DebugUiHooks {
public:
    // Returning true reports the inspection as opened, so a caller has no cause to try another
    // way.
    bool OpenChartInspect(const NxLumenString& chartName) override {
        m_charts.push_back(chartName);
        return true;
    }
    std::vector<std::string> m_charts;
};

class PointerInspectTest : public InspectTest {
public:
    NxDlgPointerInspection* Open(uint32_t word1Kinds, uint32_t word3Kinds = 0, int initializer = -1) {
        // Bit 0x80000000 of word 3 is set for every pointer made here; the arguments only add the
        // kinds it may point to. The name P1 is what the tests' "PTR_P1" answers refer to.
        NxPointerVariable pointer(initializer, 0, -1,
                                  NxTypeMask(0, word1Kinds, 0, 0x80000000 | word3Kinds, 0));
        pointer.SetName("P1");
        pointer.SetId(40);
        auto* window = new NxDlgPointerInspection(pointer);
        window->show();
        return window;
    }
    static QString Target(NxDlgPointerInspection* window) {
        return Control<QLineEdit>(*window, NxDlgPointerInspection::kTargetId)->text();
    }
    static bool InspectEnabled(NxDlgPointerInspection* window) {
        return Control(*window, NxDlgPointerInspection::kInspectId)->isEnabled();
    }
};

// This and the next constant are both 0x8 but belong to different words of the type mask: the
// integer kind goes into word 3, the event/reaction kind into word 1. Swapping the arguments of
// Open would compile and test another kind.
constexpr uint32_t kIntegerKind = 0x8;
constexpr uint32_t kDigitalEventReaction = 0x8;
constexpr uint32_t kEventReactionGroup = 0x80;
constexpr uint32_t kChartKind = 0x100;

TEST_F(PointerInspectTest, ShowsTheTargetTheEngineNames) {
    struct Row {
        const char* name;
        uint32_t word1;
        uint32_t word3;
        std::string answer;
        const char* shown;
        bool inspect;
    };
    // How much is cut depends on the pointer's kind, not on the characters: "Tank " loses one and
    // "Alarm\r\n" loses two. "x" is shorter than its cut of two and leaves an empty text, yet
    // Inspect stays enabled, as only NULL, a missing answer and groups disable it.
    const Row rows[] = {
        {"null", 0, kIntegerKind, " NULL", "NULL", false},
        {"no answer", 0, kIntegerKind, "", "NULL", false},
        {"a variable drops one character", 0, kIntegerKind, "Tank ", "Tank", true},
        {"an event/reaction drops two", kDigitalEventReaction, 0, "Alarm\r\n", "Alarm", true},
        {"groups never inspect", kEventReactionGroup, 0, "Group1 ", "Group1", false},
        {"an answer too short for its cut", kDigitalEventReaction, 0, "x", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Answer({{"WhatsThePoint PTR_P1", {0, row.answer}}});
        NxDlgPointerInspection* window = Open(row.word1, row.word3);
        ASSERT_TRUE(Serve(window));
        EXPECT_EQ(Target(window).toStdString(), row.shown);
        EXPECT_EQ(InspectEnabled(window), row.inspect);
        EXPECT_EQ(Control<QLineEdit>(*window, NxDlgPointerInspection::kTypeId)->text(), "Pointer Variable");
        // Each row needs a new window, so the old one is closed and deleted before the next opens.
        window->close();
        DeleteClosed();
    }
}

TEST_F(PointerInspectTest, ARepeatedAnswerDoesNotRewriteTheField) {
    Answer({{"WhatsThePoint PTR_P1", {0, "Tank "}}});
    NxDlgPointerInspection* window = Open(0, kIntegerKind);
    ASSERT_TRUE(Serve(window));
    WriteSnapshot(window, "PointerInspection");
    // The text set by hand is a probe: it survives the second reply only if the window notices
    // that the answer is the same and leaves the field alone.
    Control<QLineEdit>(*window, NxDlgPointerInspection::kTargetId)->setText("untouched");
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Target(window), "untouched");
}

TEST_F(PointerInspectTest, InspectOpensTheTargetsWindow) {
    NxIntegerVariable tank;
    tank.SetName("Tank");
    tank.SetId(30);
    // The item must be in the database under the very name the engine answers, because Inspect has
    // only that text to go by.
    ASSERT_EQ(Db().AddItem(tank, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    Answer({{"WhatsThePoint PTR_P1", {0, "Tank "}}});
    NxDlgPointerInspection* window = Open(0, kIntegerKind);
    ASSERT_TRUE(Serve(window));
    QTest::mouseClick(Control<QPushButton>(*window, NxDlgPointerInspection::kInspectId), Qt::LeftButton);
    bool opened = false;
    // The opened window is recognised by its title, as the test holds no pointer to it.
    for (QWidget* widget : QApplication::topLevelWidgets())
        opened = opened || widget->windowTitle() == "\"Tank\" (scanning)";
    EXPECT_TRUE(opened);
}

TEST_F(PointerInspectTest, InspectOnAChartOpensTheChartsWindowNotItsInspection) {
    // The chart "Pump" (id 1) has its file in the strategy folder and no open window.
    m_app.m_Strategy.SetStrategyPath(NxFileName(m_folder.filePath("Plant.idb").toStdString()));
    // The chart's scope exists only while its file is written and is removed again below, so that
    // Inspect starts with nothing of the chart loaded.
    Db().AddScope("", NxScopeChart, 1, nullptr);
    {
        CChartDoc writer(1);
        writer.OnNewDocument();
        // The file's name has to match the "Pump" that the engine answers.
        writer.SetPathName(m_folder.filePath("Pump.cht").toStdString());
        ASSERT_EQ(writer.OnSaveDocument(NxFileName()), 1);
    }
    Db().RemoveScope(NxScopeChart, 1);
    // The application owns the hooks; the pointer kept here only reads the recorded names and is
    // valid as long as no other debug hooks are set.
    auto* hooks = &m_app.GetUiHooks().SetDebug(std::make_unique<ChartInspectHooks>());
    // Confirms that the writer above left no document open, otherwise the lookup after the click
    // would prove nothing.
    ASSERT_EQ(m_app.FindChartDoc(1), nullptr);

    Answer({{"WhatsThePoint PTR_P1", {0, "Pump "}}});
    NxDlgPointerInspection* chart = Open(kChartKind);
    ASSERT_TRUE(Serve(chart));
    QTest::mouseClick(Control<QPushButton>(*chart, NxDlgPointerInspection::kInspectId), Qt::LeftButton);
    CChartDoc* opened = m_app.FindChartDoc(1);
    ASSERT_NE(opened, nullptr);
    // The hook would have recorded an inspection; the empty list shows that the chart's own window
    // was opened instead.
    EXPECT_TRUE(hooks->m_charts.empty());
    // Again with the window open: the same window, no second one.
    chart->OnInspect();
    EXPECT_EQ(m_app.FindChartDoc(1), opened);
    EXPECT_EQ(m_app.GetChartTemplate()->GetDocuments().size(), 1u);
    // Closes the document, so that it does not outlive the test in the application's template.
    opened->OnCloseDocument();
}

TEST_F(PointerInspectTest, AMinimisedWindowIsNotServedButStaysRegistered) {
    Answer({{"WhatsThePoint PTR_P1", {0, "Tank "}}});
    NxDlgPointerInspection* window = Open(0, kIntegerKind);
    window->showMinimized();
    EXPECT_TRUE(window->IsMinimized());
    // The icon is remembered because a window that is passed over must not change the icon in its
    // title either.
    const int icon = window->GetTitleIconId();
    EXPECT_FALSE(Serve(window));
    EXPECT_EQ(window->GetTitleIconId(), icon);
    window->showNormal();
    EXPECT_TRUE(Serve(window)) << "restored, it is served again without registering anew";
    EXPECT_EQ(Target(window), "Tank");
}

// ---- Communication handles ----

class HandleInspectTest : public InspectTest {
public:
    // With -1 the handle keeps the owner it was created with; another value makes it belong to
    // that document.
    NxDlgCommunctionVariableInspect* Open(int owningDocument = -1) {
        NxStreamVariable handle;
        handle.SetName("Port");
        handle.SetId(50);
        if (owningDocument != -1)
            handle.SetOwningDocumentId(owningDocument);
        auto* window = new NxDlgCommunctionVariableInspect(handle);
        window->show();
        return window;
    }
    // The engine's reply block: state, characters waiting, the value's length and text.
    static std::string Block(int32_t state, int32_t waiting, const std::string& value, int16_t length = -1) {
        // The header is 10 bytes long: the state at 0, the waiting count at 4 and the length at 8.
        // The larger buffer is cut back to 10 before the value is appended, so the value always
        // begins at offset 10.
        std::string block(18, '\0');
        std::memcpy(block.data(), &state, 4);
        std::memcpy(block.data() + 4, &waiting, 4);
        // A negative length means the value's real size. Passing another number builds a reply
        // whose length disagrees with its text.
        const int16_t shown = length < 0 ? static_cast<int16_t>(value.size()) : length;
        std::memcpy(block.data() + 8, &shown, 2);
        block.resize(10);
        return block + value;
    }
    static std::string Field(NxDlgCommunctionVariableInspect* window, int id) {
        return Control<QLineEdit>(*window, id)->text().toStdString();
    }
};

TEST_F(HandleInspectTest, ShowsTheStateTheCountAndTheValue) {
    struct Row {
        const char* name;
        std::string block;
        const char* state;
        const char* value;
    };
    // Only -52 and 1 have names of their own here, and 0 stands for the rest. The string with the
    // zero byte is given its size of 5, since a plain literal would end at the zero. The length
    // 2000 empties the value but leaves the state readable.
    const Row rows[] = {
        {"closed", Block(-52, 0, "hello"), "Closed", "hello"},
        {"open", Block(1, 3, "abc"), "Open", "abc"},
        {"any other value locked", Block(0, 0, ""), "Locked", ""},
        {"a zero byte ends the text", Block(1, 0, std::string("abc\0e", 5)), "Open", "abc"},
        {"a length out of range", Block(1, 0, "abc", 2000), "Open", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Answer({{"*Port COMVAR@P", {0, row.block}}});
        NxDlgCommunctionVariableInspect* window = Open();
        ASSERT_TRUE(Serve(window));
        EXPECT_EQ(Field(window, NxDlgCommunctionVariableInspect::kStateId), row.state);
        EXPECT_EQ(Field(window, NxDlgCommunctionVariableInspect::kValueId), row.value);
        window->close();
        DeleteClosed();
    }
}

TEST_F(HandleInspectTest, ALengthChangeRewritesStateAndCount) {
    Answer({{"*Port COMVAR@P", {0, Block(1, 3, "abc")}}});
    NxDlgCommunctionVariableInspect* window = Open();
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Field(window, NxDlgCommunctionVariableInspect::kWaitingId), "3");
    auto* state = Control<QLineEdit>(*window, NxDlgCommunctionVariableInspect::kStateId);
    state->setText("untouched");
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(state->text(), "untouched") << "the same reply changes nothing";
    // Only the value changes, from three characters to four; state 1 and count 3 are as before.
    // The probe text must still give way to "Open", so a new length rewrites those fields too.
    Answer({{"*Port COMVAR@P", {0, Block(1, 3, "abcd")}}});
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(state->text(), "Open");
    EXPECT_EQ(Field(window, NxDlgCommunctionVariableInspect::kValueId), "abcd");
}

TEST_F(HandleInspectTest, OpensAsOneLineAndTheBoxesShrinkAndRestoreIt) {
    Answer({{"*Port COMVAR@P", {0, Block(1, 3, "abc")}}});
    NxDlgCommunctionVariableInspect* window = Open();
    ASSERT_TRUE(Serve(window));
    EXPECT_TRUE(window->IsShrunk());
    EXPECT_FALSE(Control(*window, NxDlgCommunctionVariableInspect::kNameId)->isVisible());
    EXPECT_TRUE(Control<QLineEdit>(*window, NxDlgCommunctionVariableInspect::kValueId)->isReadOnly());
    WriteSnapshot(window, "HandleInspectShrunk");
    const int shrunkHeight = window->height();
    // The window's boxes are given another meaning: maximising restores the full layout and
    // minimising shrinks it to one line. Qt's own maximised and minimised states must therefore
    // stay off.
    window->showMaximized();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_FALSE(window->IsShrunk());
    EXPECT_GT(window->height(), shrunkHeight);
    EXPECT_EQ(Field(window, NxDlgCommunctionVariableInspect::kInitialisedId), "On Download");
    WriteSnapshot(window, "HandleInspectFull");
    const int fullHeight = window->height();
    window->showMinimized();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->IsShrunk());

    // Closed while shrunk, it keeps the full rectangle; the next window opens there, shrunk.
    window->close();
    DeleteClosed();
    NxDlgCommunctionVariableInspect* next = Open();
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(next->ReadWindowPosition("Communication Handle Inspect", &left, &top, &right, &bottom));
    // Compared with the height measured before shrinking, so a stored one-line height would fail
    // here.
    EXPECT_EQ(bottom - top, fullHeight);
    EXPECT_TRUE(next->IsShrunk());
}

TEST_F(HandleInspectTest, ApplyWritesTheValueCutTo1024Characters) {
    NxDlgCommunctionVariableInspect* window = Open();
    // The window opens shrunk, where the value is read-only, so it has to be unfolded before
    // anything can be typed.
    window->ToggleShrink();
    ASSERT_TRUE(ShowActive(window));
    auto* value = Control<QLineEdit>(*window, NxDlgCommunctionVariableInspect::kValueId);
    // Entering the field stops the scanning, which keeps replies from overwriting the text being
    // typed; the title shows it.
    value->setFocus();
    EXPECT_EQ(window->windowTitle(), "\"Port\" (NOT SCANNING)");
    value->setText(QString(1100, 'x'));
    // The field's background marks an entry that has not been applied yet.
    EXPECT_EQ(value->palette().color(QPalette::Base), QColor(255, 0, 255));
    auto* apply = Control<QPushButton>(*window, NxDlgCommunctionVariableInspect::kApplyId);
    EXPECT_TRUE(apply->isEnabled());
    // Drops the earlier traffic, so that the last request below is the one Apply sent.
    m_engine.ClearRequests();
    QTest::mouseClick(apply, Qt::LeftButton);
    const std::vector<FakeControlEngine::Request> requests = m_engine.Requests();
    // back() on an empty vector is undefined, so the test has to stop here if nothing was sent.
    ASSERT_FALSE(requests.empty());
    const std::string& sent = requests.back().bytes;
    // Together the two searches fix the length: 1024 characters in a row are found and 1025 are
    // not, so 1100 typed characters were cut to exactly 1024.
    EXPECT_NE(sent.find(std::string(1024, 'x')), std::string::npos);
    EXPECT_EQ(sent.find(std::string(1025, 'x')), std::string::npos);
    EXPECT_EQ(window->windowTitle(), "\"Port\" (scanning)");
}

// The value reaches the controller as typed or not at all: a character outside the code page is
// refused where it is typed or pasted, and a text that got around that is refused at Apply with
// a balloon naming it; nothing is written then, never an empty or shortened text.
TEST_F(HandleInspectTest, ApplyNeverWritesTextOutsideTheCodePage) {
    using namespace code_page_test;
    NxDlgCommunctionVariableInspect* window = Open();
    window->ToggleShrink();
    ASSERT_TRUE(ShowActive(window));
    auto* value = Control<QLineEdit>(*window, NxDlgCommunctionVariableInspect::kValueId);
    auto* apply = Control<QPushButton>(*window, NxDlgCommunctionVariableInspect::kApplyId);
    ExpectFieldRefusesOutsideCodePage(value);

    // Set by the program and not typed, so the text gets into the field and the check at Apply is
    // what has to refuse it.
    value->setText(kOutsideText);
    m_engine.ClearRequests();
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_TRUE(BalloonNames("2264")) << GetBalloonMessage();
    // All requests are searched and not just the last, because the window may go on talking to the
    // engine after the refusal.
    for (const FakeControlEngine::Request& request : m_engine.Requests())
        EXPECT_EQ(request.bytes.find("Level"), std::string::npos) << "nothing of the value is written";
    EXPECT_EQ(value->text(), kOutsideText) << "the entry is kept to be corrected";

    // The user goes back into the field to correct the entry (the refusal's balloon took the
    // focus, and the window went back to scanning).
    value->setFocus();
    value->setText(kKeptText);
    ASSERT_TRUE(apply->isEnabled());
    // Cleared once more, so that the bytes found below can only come from this second Apply.
    m_engine.ClearRequests();
    QTest::mouseClick(apply, Qt::LeftButton);
    const std::vector<FakeControlEngine::Request> requests = m_engine.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(requests.back().bytes.find(kKeptBytes), std::string::npos);
}

TEST_F(HandleInspectTest, AHandleOfASubroutineWithoutContextShowsNotAvailable) {
    // The owner -5 makes the handle one of a subroutine that has no chart to be read in.
    NxDlgCommunctionVariableInspect* window = Open(-5);
    window->ToggleShrink();
    // Serve must still succeed, but without a single command to the engine, so whatever was sent
    // while opening is removed first.
    m_engine.ClearRequests();
    ASSERT_TRUE(Serve(window));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Field(window, NxDlgCommunctionVariableInspect::kChartId), "No chart context");
    EXPECT_EQ(Field(window, NxDlgCommunctionVariableInspect::kStateId), "N/A");
    EXPECT_EQ(Field(window, NxDlgCommunctionVariableInspect::kWaitingId), "N/A");
    EXPECT_EQ(Field(window, NxDlgCommunctionVariableInspect::kValueId), "N/A");
    EXPECT_FALSE(Control(*window, NxDlgCommunctionVariableInspect::kValueId)->isEnabled());
    EXPECT_FALSE(Control(*window, NxDlgCommunctionVariableInspect::kWatchId)->isEnabled());
    WriteSnapshot(window, "HandleInspectNoChartContext");
}

} // namespace
