// The inspection and watch polls against the fake engine: which read serves each item kind, the
// record and message parameter it posts, the stepping through tables, the handshake flags, and
// failed reads that post nothing and are repeated.

#include "EngineTestSupport.h"

#include "debugger/engine/NxLivePollRecords.h"
#include "platform/text/NxFormat.h"

#include <cstring>
#include <typeinfo>

namespace {

using Match = FakeControlEngine::Match;
using Sent = RecordingLinkwire::Sent;

// A window that keeps the records it receives.
class RecordWindow : public QObject {
public:
    // The record is owned here, so a pointer taken from it stays valid while the window lives,
    // even when the vector grows and moves its entries.
    struct Received {
        int message = 0;
        int64_t lParam = 0;
        std::unique_ptr<NxDebugRecord> record;
    };
    // Recognises a posted poll result by its dynamic type and takes the record out of the event,
    // because the event does not outlive its delivery. Other events go to QObject unhandled.
    bool event(QEvent* event) override {
        auto* debug = dynamic_cast<NxDebugEvent*>(event);
        if (!debug)
            return QObject::event(event);
        m_received.push_back({debug->Message(), debug->LParam(), debug->TakeRecord()});
        return true;
    }
    // Grows with each debug event and is not emptied between polls, so PollOnce compares sizes to
    // tell whether something new arrived.
    std::vector<Received> m_received;
};

// Stands in for an inspection dialog. The poll reads its state through these overrides, and the
// tests change the public fields between polls to steer it.
class PollDialog : public NxInspectDialogSeam {
public:
    QObject* GetWindow() override { return &m_window; }
    int GetInspectedItemId() const override { return -1; }
    bool IsMinimized() const override { return m_bMinimized; }
    // Writes only the first flag, so the remaining entries keep whatever the caller put there.
    void GetSectionRequest(int32_t* flags) const override { flags[0] = m_bViewUnits; }
    bool IsChannelTypeSet() const override { return m_bChannelType; }
    // A fixed, recognisable row: the chart status record must come back with 4 in m_nRow.
    int GetChartStatusRow() const override { return 4; }

    RecordWindow m_window;
    bool m_bMinimized = false;
    int32_t m_bViewUnits = 0;
    bool m_bChannelType = false;
};

// A watch document whose answers go to its own RecordWindow, so the watch tests can inspect
// records in the same way as the dialog tests.
class PollWatchDocument : public NxWatchDocSeam {
public:
    // The window is a member and is therefore already constructed when the constructor body hands
    // its address to the base.
    PollWatchDocument() { SetAnswerWindow(&m_window); }
    RecordWindow m_window;
};

// Polls are called directly on the test's thread, without the idle pass. Every test starts with
// the general answers installed and an empty command recorder.
class LivePollTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Answer({});
    }
    // The firmware setting is static and would leak into later tests, so it is put back here even
    // if a test stopped at a failed assertion.
    void TearDown() override {
        NxDebugDude::SetEngineFirmwareA72OrLater(false);
        EngineTest::TearDown();
    }
    // Replaces all engine rules. The given exact answers come first, then zero-filled blocks for
    // ranges and points, and last an empty prefix that matches any command and replies "7".
    // Without the blocks, binary reads would get that one-character text. Calling it also forgets
    // the commands sent so far.
    void Answer(const std::vector<std::pair<std::string, FakeControlEngine::Reply>>& answers) {
        // Rules from an earlier call must go first, or a command answered differently twice in one
        // test would have two exact rules.
        m_engine.ClearRules();
        for (const auto& [command, reply] : answers)
            m_engine.AddRule(Match::exact, command, {reply});
        // Blocks of their full size: a range of 50 values of 4 bytes (25 of 8), a point block.
        m_engine.AddRule(Match::pattern, ".* TRange\\..*", {{0, std::string(200, '\0')}});
        m_engine.AddRule(Match::pattern, ".*POINT@P.*", {{0, std::string(kPointBlockSize, '\0')}});
        m_engine.AddRule(Match::prefix, "", {{0, "7"}});
        // Lets a test treat the front of SentCommands as the first command of its next poll.
        m_recorder->Clear();
    }
    // One poll of the dialog; the record it posted, or null.
    RecordWindow::Received* PollOnce(PollDialog& dialog) {
        // The result points into the window's vector, so it is valid only until the next record
        // arrives there. Delivery has to happen before the second size check, because the poll
        // posts its record as an event. Null means that the poll posted nothing.
        const size_t before = dialog.m_window.m_received.size();
        m_dude.PollInspectDialog(&dialog, 1);
        DeliverPostedEvents();
        return dialog.m_window.m_received.size() > before ? &dialog.m_window.m_received.back() : nullptr;
    }
    // Same contract as the dialog version, for a watch document: null when nothing was posted,
    // otherwise a pointer that the next delivery may invalidate.
    RecordWindow::Received* PollOnce(PollWatchDocument& document) {
        const size_t before = document.m_window.m_received.size();
        m_dude.PollWatchDoc(&document, 1);
        DeliverPostedEvents();
        return document.m_window.m_received.size() > before ? &document.m_window.m_received.back() : nullptr;
    }
};

// Gives the tables a plain function to compare record types. A derived record also passes and a
// null record fails, so a check for exactly the base type needs typeid instead.
template <class T> bool Is(const NxDebugRecord* record) {
    return dynamic_cast<const T*>(record) != nullptr;
}

// ---- Inspection dialogs ----

TEST_F(LivePollTest, EachInspectedKindIsReadIntoItsRecord) {
    // The catch-all's one-character reply is too short for a PID read, which posts nothing unless
    // the block is complete.
    const std::string pid(kPidBlockSize, 'p');
    // One inspected item and what its poll must do. The setUp function adjusts the dialog after
    // mask and name are set. Sent pairs the command with the size requested for its reply.
    struct Case {
        const char* name;
        NxTypeMask mask;
        const char* item;
        std::function<void(PollDialog&)> setUp;
        Sent sent;
        std::function<bool(const NxDebugRecord*)> recordIs;
        int64_t lParam;
    };
    auto none = [](PollDialog&) {};
    // Page 1 turns the read of a unit into a read of its PID loops: mask 0x8 in the third word
    // gives BOARD.PID@P here and BOARD@P without it.
    auto page1 = [](PollDialog& d) { d.m_nInspectPage = 1; };
    // The next index 3 is the position of the previous read. Numeric tables advance by 50, and 3 +
    // 50 = 53 lies past 9, so they restart at 0 and read ten values. String and pointer tables
    // advance by one and read element 4.
    auto table = [](PollDialog& d) {
        d.m_nTableRangeFirst = 0;
        d.m_nTableRangeLast = 9;
        d.m_nTableNextIndex = 3;
    };
    // In these masks the first word selects digital points, the second analog points, PID loops,
    // event/reactions and charts, the third I/O units, and the fourth variables, tables and
    // pointers. Numeric table reads request a buffer for 50 values whatever the count: 50 * 4 =
    // 200 bytes, or 50 * 8 = 400. Their lParam holds the count from bit 24 up and the first index
    // below it, so ten values from index 0 give 10 << 24.
    const Case cases[] = {
        {"integer", {0, 0, 0, 0x8, 0}, "Count", none, {"^Count @@ .", 1025}, Is<NxTextPollRecord>, 0},
        {"integer64", {0, 0, 0, 0x4000, 0}, "Count", none, {"^Count @@ D.", 1025}, Is<NxTextPollRecord>, 0},
        {"float", {0, 0, 0, 0x10, 0}, "Level", none, {"^Level @@ F.", 1025}, Is<NxTextPollRecord>, 0},
        {"up timer", {0, 0, 0, 0x2000, 0}, "Clock", none, {"^Clock @@ F.", 1025}, Is<NxTextPollRecord>, 0},
        {"string", {0, 0, 0, 0x40, 0}, "Msg", none, {"*Msg PRINT$", 1025}, Is<NxStringPollRecord>, 0},
        {"handle: reply length",
         {0, 0, 0, 0x40000, 0},
         "Port",
         none,
         {"*Port COMVAR@P", 1034},
         Is<NxHandlePollRecord>,
         1},
        {"pointer",
         {0, 0, 0, 0x80000000, 0},
         "P",
         none,
         {"WhatsThePoint PTR_P", 1025},
         Is<NxTextPollRecord>,
         0},
        {"unit PID loops on page 1",
         {0, 0, 0x8, 0, 0},
         "Rack1",
         page1,
         {"%Rack1 BOARD.PID@P", 395},
         Is<NxByteBlockPollRecord>,
         0},
        {"F1b unit", {0, 0, 0x2, 0, 0}, "Rack1", none, {"%Rack1 BOARD@P", 15}, Is<NxUnitPollRecord>, 0},
        {"F1a unit", {0, 0, 0x8, 0, 0}, "Rack1", none, {"%Rack1 BOARD@P", 135}, Is<NxUnitPollRecord>, 0},
        {"F2a unit", {0, 0, 0x40000, 0, 0}, "Rack1", none, {"%Rack1 BOARD@P", 25}, Is<NxUnitPollRecord>, 0},
        {"F2b unit", {0, 0, 0x80000, 0, 0}, "Rack1", none, {"%Rack1 BOARD@P", 537}, Is<NxUnitPollRecord>, 0},
        {"F2c unit", {0, 0, 0x10, 0, 0}, "Rack1", none, {"%Rack1 BOARD@P", 545}, Is<NxUnitPollRecord>, 0},
        {"digital point",
         {0xf0000000, 0, 0, 0, 0},
         "Heater",
         none,
         {"~Heater POINT@P", 55},
         Is<NxPointPollRecord>,
         0},
        {"analog point with its channel type",
         {0, 0x3, 0, 0, 0},
         "Temp",
         [](PollDialog& d) { d.m_bChannelType = true; },
         {"~Temp 1 XPOINT@P", 55},
         Is<NxPointPollRecord>,
         0},
        {"PID loop", {0, 0x200, 0, 0, 0}, "Loop", none, {"|Loop PID@P", 387}, Is<NxByteBlockPollRecord>, 0},
        {"event/reaction",
         {0, 0x78, 0, 0, 0},
         "Alarm",
         none,
         {"%~Alarm E/R@P", 19},
         Is<NxEventReactionPollRecord>,
         0},
        {"integer table: past the end, back to the first",
         {0, 0, 0, 0x100, 0},
         "T",
         table,
         {"9 0 }T TRange.", 200},
         Is<NxRange4PollRecord>,
         10 << 24},
        {"integer64 table",
         {0, 0, 0, 0x10000, 0},
         "T",
         table,
         {"9 0 }T TRange.", 400},
         Is<NxRange8PollRecord>,
         10 << 24},
        {"string table: one element",
         {0, 0, 0, 0x800, 0},
         "S",
         table,
         {"4 {S $TABLE@ PRINT$", 1025},
         Is<NxStringTablePollRecord>,
         (1 << 21) + 4},
        {"pointer table: one element",
         {0, 0, 0, 0x1000, 0},
         "PT",
         table,
         {"4 PTBL_PT TABLE@ Obj>Name .NAME", 1025},
         Is<NxPointerTablePollRecord>,
         4},
        {"chart status",
         {0, 0x100, 0, 0, 0},
         "Main",
         none,
         {"&Main ?BITSTAT .", 1025},
         Is<NxChartStatusPollRecord>,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both exact answers are installed for every case; the ones a case does not ask for have
        // no effect.
        Answer({{"|Loop PID@P", {0, pid}}, {"%~Alarm E/R@P", {0, std::string(19, 'e')}}});
        PollDialog dialog;
        dialog.m_InspectMask = c.mask;
        dialog.SetInspectName(c.item);
        // Runs last so that a case can override anything set above, such as the page or the table
        // range.
        c.setUp(dialog);
        RecordWindow::Received* received = PollOnce(dialog);
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(received->message, WM_DEBUG_INSPECT_VALUES);
        EXPECT_TRUE(c.recordIs(received->record.get()));
        EXPECT_EQ(received->lParam, c.lParam);
        ASSERT_FALSE(m_recorder->SentCommands().empty());
        // Only the first command is compared, because a chart read may send a second one for its
        // block position.
        EXPECT_EQ(m_recorder->SentCommands().front(), c.sent);
        // Posting a record clears the flag, which stops further reads until the dialog sets it
        // again.
        EXPECT_EQ(dialog.m_bWantsValues, 0);
    }
}

// Looks inside the records, where the table test above checks only their type. One dialog is
// reused, so its flag must be set again before each poll that should read.
TEST_F(LivePollTest, InspectedRecordsCarryTheirContents) {
    PollDialog dialog;
    // A string keeps its terminator; the chart status carries the dialog's row and its name is
    // emptied after the read.
    dialog.m_InspectMask = NxTypeMask(0, 0, 0, 0x40, 0);
    dialog.SetInspectName("Msg");
    Answer({{"*Msg PRINT$", {0, "hello"}}, {"&Main ?BITSTAT .", {0, "17"}}, {"&Main BLOCK?", {0, "0_5 3"}}});
    auto* string = dynamic_cast<NxStringPollRecord*>(PollOnce(dialog)->record.get());
    ASSERT_NE(string, nullptr);
    EXPECT_STREQ(string->m_value.text, "hello");

    // The string poll has just cleared the flag; without this line the chart would not be read.
    dialog.m_bWantsValues = 1;
    dialog.m_InspectMask = NxTypeMask(0, 0x100, 0, 0, 0);
    dialog.SetInspectName("Main");
    // Two commands feed this record: the status text "17" becomes the number 17, and the BLOCK?
    // reply is kept as text. The row comes from GetChartStatusRow.
    auto* chart = dynamic_cast<NxChartStatusPollRecord*>(PollOnce(dialog)->record.get());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->m_nRow, 4);
    EXPECT_EQ(chart->m_nStatus, 17u);
    EXPECT_EQ(*chart->m_pBlockText, "0_5 3");
    EXPECT_TRUE(dialog.GetInspectName().empty());
    // With an empty name nothing is read.
    dialog.m_bWantsValues = 1;
    // No new Answer call is made here, so the recorder still holds the chart commands and must be
    // emptied for the check below.
    m_recorder->Clear();
    EXPECT_EQ(PollOnce(dialog), nullptr);
    EXPECT_TRUE(m_recorder->SentCommands().empty());

    // A unit read in sections: the View I/O Units dialog asks for the status section.
    NxDebugDude::SetEngineFirmwareA72OrLater(true);
    dialog.m_bWantsValues = 1;
    // Becomes flags[0] in GetSectionRequest. The same mask, 0x80000, is read with a single BOARD@P
    // command when the firmware setting is off.
    dialog.m_bViewUnits = 1;
    dialog.m_InspectMask = NxTypeMask(0, 0, 0x80000, 0, 0);
    dialog.SetInspectName("Rack1");
    m_recorder->Clear();
    auto* unit = dynamic_cast<NxUnitPollRecord*>(PollOnce(dialog)->record.get());
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->IsSectioned());
    // The record has the full sectioned size although only one section of 9 bytes was requested.
    EXPECT_EQ(unit->Bytes().size(), sizeof(NxSectionedUnitRecord));
    // Compares the whole list, so a request for any additional section would fail the test.
    EXPECT_EQ(m_recorder->SentCommands(), (std::vector<Sent>{{"%Rack1 0 SECTION@P", 9}}));
}

// Checks how the next range is chosen from the previous index and how count and first index are
// packed into lParam.
TEST_F(LivePollTest, NumericTablesStepInChunks) {
    PollDialog dialog;
    dialog.m_InspectMask = NxTypeMask(0, 0, 0, 0x100, 0);
    dialog.SetInspectName("T");
    // The field nextBefore is the index left by the previous read, not the one expected next. The
    // command names the last index first and then the first index.
    struct Step {
        const char* name;
        int32_t first, last, nextBefore;
        const char* command;
        int64_t lParam;
    };
    // Worked through: 150 + 50 = 200 is still in range, and only element 200 remains, so the count
    // is 1. 200 + 50 = 250 is past the end, so reading restarts at 10 and covers 10 to 59. -100 +
    // 50 = -50 is below the range and also gives 10. With last = -1 the count is -1, and the last
    // index becomes 10 - 1 - 1 = 8.
    const Step steps[] = {
        {"150 of 10-200: the last one", 10, 200, 150, "200 200 }T TRange.", (1 << 24) + 200},
        {"then back to the first: 50", 10, 200, 200, "59 10 }T TRange.", (50 << 24) + 10},
        {"below the range: its first", 10, 200, -100, "59 10 }T TRange.", (50 << 24) + 10},
        {"open end: always the first, count -1", 10, -1, 10, "8 10 }T TRange.", -(1 << 24) + 10},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Empties the recorder, so the front command below belongs to this step.
        Answer({});
        dialog.m_bWantsValues = 1;
        dialog.m_nTableRangeFirst = step.first;
        dialog.m_nTableRangeLast = step.last;
        dialog.m_nTableNextIndex = step.nextBefore;
        RecordWindow::Received* received = PollOnce(dialog);
        ASSERT_NE(received, nullptr);
        // For a negative count the sum is still count * 2^24 + first, here -16777216 + 10, so the
        // count has to be unpacked as a signed value.
        EXPECT_EQ(received->lParam, step.lParam);
        EXPECT_EQ(m_recorder->SentCommands().front().command, step.command);
    }
}

// The flag m_bWantsValues carries the retry: it is cleared only when a record is posted, so a read
// that fails is repeated on the next turn without help from the dialog.
TEST_F(LivePollTest, AnInspectionIsRepeatedUntilItsReadSucceeds) {
    PollDialog dialog;
    dialog.m_InspectMask = NxTypeMask(0, 0x200, 0, 0, 0);
    dialog.SetInspectName("Loop");

    // Not ready, minimized, a unit kind outside every family: nothing is read.
    struct Quiet {
        const char* name;
        std::function<void()> set;
    };
    const Quiet quiet[] = {
        {"handled nothing yet", [&] { dialog.m_bWantsValues = 0; }},
        {"minimized", [&] { dialog.m_bMinimized = true; }},
        {"unit without a single-query layout", [&] { dialog.m_InspectMask = NxTypeMask(0, 0, 0x1, 0, 0); }},
    };
    for (const Quiet& q : quiet) {
        SCOPED_TRACE(q.name);
        q.set();
        m_recorder->Clear();
        EXPECT_EQ(PollOnce(dialog), nullptr);
        EXPECT_TRUE(m_recorder->SentCommands().empty());
        // Without this reset the first entry would keep the dialog unready, and the later entries
        // would pass for the wrong reason.
        dialog.m_bWantsValues = 1;
        dialog.m_bMinimized = false;
        dialog.m_InspectMask = NxTypeMask(0, 0x200, 0, 0, 0);
    }

    // A short PID reply and a failed read post nothing and leave the dialog ready.
    Answer({{"|Loop PID@P", {0, std::string(386, 'p')}}});
    // The reply has 386 bytes where 387 are requested; one missing byte is enough to withhold the
    // record.
    EXPECT_EQ(PollOnce(dialog), nullptr);
    EXPECT_EQ(dialog.m_bWantsValues, 1);
    Answer({{"|Loop PID@P", {-5}}});
    // Answers the message that the failed read brings up, so the exchange ends with the error
    // instead of being tried again.
    m_messages->QueueAnswer(IDIGNORE);
    EXPECT_EQ(PollOnce(dialog), nullptr);
    EXPECT_EQ(dialog.m_bWantsValues, 1);
    // The next turn reads again.
    Answer({{"|Loop PID@P", {0, std::string(kPidBlockSize, 'p')}}});
    ASSERT_NE(PollOnce(dialog), nullptr);
    EXPECT_EQ(dialog.m_bWantsValues, 0);
}

// ---- Watch views ----

TEST_F(LivePollTest, EachWatchedKindIsReadIntoItsRecord) {
    // Bytes 8 and 9 hold the text length, low byte first, and the text starts at byte 10. A length
    // of 5 occupies bytes 10 to 14. Byte 9 must be zeroed, since the filler 'h' would otherwise
    // count as the high byte.
    std::string handle(40, 'h');
    handle[8] = 5; // the text is 5 long: its end is at 15
    handle[9] = 0;
    // Like the inspection table but without a setUp, because a watched row is described completely
    // by its scan request.
    struct Case {
        const char* name;
        NxTypeMask mask;
        const char* item;
        Sent sent;
        std::function<bool(const NxDebugRecord*)> recordIs;
        int64_t lParam;
    };
    // Watch rows differ from inspections in a few kinds. Numeric tables are read one element at a
    // time as text instead of as ranges, and an event/reaction arrives as a plain byte block. The
    // first case sets both the pointer bit and the integer bit: the pointer bit decides. The
    // handle's lParam is its reply length, 40.
    const Case cases[] = {
        {"pointer to integers",
         {0, 0, 0, 0x80000008, 0},
         "P",
         {"WhatsThePoint PTR_P", 1025},
         Is<NxTextPollRecord>,
         0},
        {"integer", {0, 0, 0, 0x8, 0}, "Count", {"^Count @@ .", 1025}, Is<NxTextPollRecord>, 0},
        {"down timer", {0, 0, 0, 0x20, 0}, "Clock", {"^Clock @@ F.", 1025}, Is<NxTextPollRecord>, 0},
        {"string", {0, 0, 0, 0x40, 0}, "Msg", {"*Msg PRINT$", 1025}, Is<NxStringPollRecord>, 0},
        {"handle", {0, 0, 0, 0x40000, 0}, "Port", {"*Port COMVAR@P", 1034}, Is<NxHandlePollRecord>, 40},
        {"digital point", {0x1, 0, 0, 0, 0}, "Heater", {"~Heater POINT@P", 55}, Is<NxPointPollRecord>, 0},
        {"PID loop", {0, 0x4, 0, 0, 0}, "Loop", {"|Loop PID@P", 387}, Is<NxByteBlockPollRecord>, 0},
        {"event/reaction", {0, 0x8, 0, 0, 0}, "Alarm", {"%~Alarm E/R@P", 19}, Is<NxByteBlockPollRecord>, 0},
        {"integer table element",
         {0, 0, 0, 0x100, 0},
         "T",
         {"6 }T TABLE@ .", 1025},
         Is<NxElementTextPollRecord>,
         0},
        {"float table element",
         {0, 0, 0, 0x200, 0},
         "T",
         {"6 }T TABLE@ F.", 1025},
         Is<NxElementTextPollRecord>,
         0},
        {"string table element",
         {0, 0, 0, 0x800, 0},
         "S",
         {"6 {S $TABLE@ PRINT$", 1025},
         Is<NxStringTablePollRecord>,
         1},
        {"chart", {0, 0x100, 0, 0, 0}, "Main", {"&Main ?BITSTAT .", 1025}, Is<NxChartStatusPollRecord>, 0},
        {"pointer table element",
         {0, 0, 0, 0x1000, 0},
         "PT",
         {"6 PTBL_PT TABLE@ Obj>Name .NAME", 1025},
         Is<NxPointerTablePollRecord>,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer({{"|Loop PID@P", {0, std::string(kPidBlockSize, 'p')}},
                {"%~Alarm E/R@P", {0, std::string(19, 'e')}},
                {"*Port COMVAR@P", {0, handle}}});
        PollWatchDocument document;
        // Index 6 is passed for every kind, but only the table commands contain it.
        document.PublishScanRequest({c.item, NxWatchKinds::ReadKindOf(c.mask), /*tableIndex=*/6});
        document.SetScanReady(true);
        RecordWindow::Received* received = PollOnce(document);
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(received->message, WM_DEBUG_WATCH_VALUES);
        EXPECT_TRUE(c.recordIs(received->record.get()));
        EXPECT_EQ(received->lParam, c.lParam);
        EXPECT_EQ(m_recorder->SentCommands().front(), c.sent);
        EXPECT_FALSE(document.IsScanReady()); // the view re-arms it
        // Applies to the handle case alone. Byte 14 is the last character of the text, and byte
        // 15, which was 'h' in the reply, has been overwritten with the terminator.
        if (auto* polled = dynamic_cast<NxHandlePollRecord*>(received->record.get())) {
            EXPECT_EQ(polled->m_value.reply[14], 'h');
            EXPECT_EQ(polled->m_value.reply[15], 0);
        }
    }
}

// Follows one document through the outcomes of a poll: not attempted, attempted without success,
// posted, and skipped with an empty record. The ready flag shows which of them happened.
TEST_F(LivePollTest, AWatchedRowIsRetriedSkippedOrLeftAlone) {
    PollWatchDocument document;
    NxWatchScanRequest row{"Alarm", NxWatchKinds::ReadKindOf(NxTypeMask(0, 0x8, 0, 0, 0))};
    document.PublishScanRequest(row);

    // Not ready, minimized, no current row: nothing read, the row stays.
    document.SetScanReady(false);
    EXPECT_EQ(PollOnce(document), nullptr);
    document.SetScanReady(true);
    document.SetParentIconic(true);
    EXPECT_EQ(PollOnce(document), nullptr);
    document.SetParentIconic(false);
    // The document is still ready here, so the missing row alone prevents the read.
    document.WithdrawScanRequest();
    EXPECT_EQ(PollOnce(document), nullptr);
    // The recorder was not cleared in between, so this covers all three polls above.
    EXPECT_TRUE(m_recorder->SentCommands().empty());
    document.PublishScanRequest(row);

    // An event/reaction reply of 18 bytes is not posted; the row is read again next turn.
    Answer({{"%~Alarm E/R@P", {0, std::string(18, 'e')}}});
    EXPECT_EQ(PollOnce(document), nullptr);
    // Still set after the short reply, which is what makes the next poll read the row again.
    EXPECT_TRUE(document.IsScanReady());
    Answer({{"%~Alarm E/R@P", {0, std::string(19, 'e')}}});
    EXPECT_NE(PollOnce(document), nullptr);

    // A handle whose text length points past the block keeps its terminator inside it.
    document.SetScanReady(true);
    row = {"Port", NxWatchKinds::ReadKindOf(NxTypeMask(0, 0, 0, 0x40000, 0))};
    document.PublishScanRequest(row);
    std::string handle(kHandleBlockSize, 'h');
    // Together with the next byte this is length 0x7FFF = 32767. The terminator would belong at 10
    // + 32767 = 32777, far beyond the block, so it is placed in the last byte instead.
    handle[8] = static_cast<char>(0xFF);
    handle[9] = 0x7F;
    Answer({{"*Port COMVAR@P", {0, handle}}});
    auto* polled = dynamic_cast<NxHandlePollRecord*>(PollOnce(document)->record.get());
    ASSERT_NE(polled, nullptr);
    EXPECT_EQ(polled->m_value.reply[kHandleBlockSize - 1], 0);

    // A kind outside the table is answered with an empty record, without a command: the view
    // moves on on its own thread.
    document.SetScanReady(true);
    // This unit mask can be inspected but has no entry among the watched kinds. Only the kind
    // changes; the row keeps its item name.
    row.kind = NxWatchKinds::ReadKindOf(NxTypeMask(0, 0, 0x2, 0, 0));
    document.PublishScanRequest(row);
    m_recorder->Clear();
    RecordWindow::Received* skipped = PollOnce(document);
    ASSERT_NE(skipped, nullptr);
    // Compares the exact type, because Is<NxDebugRecord> would also accept every derived record.
    EXPECT_EQ(typeid(*skipped->record), typeid(NxDebugRecord));
    EXPECT_TRUE(m_recorder->SentCommands().empty());
    // Cleared as after a normal read, so the same row is not answered again until the view arms
    // the next scan.
    EXPECT_FALSE(document.IsScanReady());
}

} // namespace
