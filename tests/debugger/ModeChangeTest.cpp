// The strategy's mode change and the road into Debug mode against the fake control engine: what
// decides a download, the refusals, the cancel, the set-up without a download and leaving.

#include "ModeChangeTestSupport.h"

#include "core/Faultbook.h"
#include "debugger/engine/NxDebugEvent.h"
#include "items/NxIntegerTable.h"
#include "items/NxPointerTable.h"
#include "items/NxStringTable.h"
#include "strategy/NxStrategyViewSeam.h"

#include <chrono>
#include <thread>

using namespace mode_test;

namespace {

const std::string kMemoryCleared =
    "The control engine's memory has been cleared.\n\nDo you wish to continue downloading this strategy?";
// The messages are compared character by character, so the blanks before the line breaks and at
// the end are part of the expected text.
const std::string kFileListsChanged =
    "The list of files to download to this control engine   \nbefore/after the "
    "strategy has changed.  \n\nDo you want to redownload the strategy now?  ";
const std::string kBackup =
    "Cannot connect to the backup controller for debugging purposes.\n\nThe strategy does "
    "not match the one in the controller.";

// Sets the two sides that the entry into Debug mode compares: the strategy's own download file and
// the stamps the fake engine reports. Tests call ResetRules before EngineHolds, so that a row does
// not meet the stamps of the row before it.
class EntryTest : public ModeFixture {
protected:
    // The checksum the entry will find in the download file it builds.
    std::string BuildChecksum() {
        // Builds the file the same way for the active controller and reads the stamp back from it,
        // so the expected checksum follows the strategy's present content instead of being written
        // into the test.
        EXPECT_EQ(Strategy().CreateDownloadFile(Strategy().GetActiveController(), 1, 0), 1);
        return CStrategyDoc::ReadCrcStamp(NxFileName(app.dir.path().toStdString() + "/My Plant.crf"));
    }
    // The engine answers the four stamp words so.
    void EngineHolds(const std::string& name, const std::string& date, const std::string& time,
                     const std::string& crc) {
        // The stamps are answered with a blank on either side, and the entry must strip them
        // before comparing; the warning test later expects "ABC" without blanks.
        m_engine.AddRule(Match::exact, "FILENAME", {{0, " " + name + " "}});
        m_engine.AddRule(Match::exact, "DATESTAMP", {{0, " " + date + " "}});
        m_engine.AddRule(Match::exact, "TIMESTAMP", {{0, " " + time + " "}});
        m_engine.AddRule(Match::exact, "CRCSTAMP", {{0, " " + crc + " "}});
    }
};

TEST_F(EntryTest, DebugEnteredTwiceDownloadsOnlyTheFirstTime) {
    // The -1 stays if the script does not run, so the later checks for 1 and 0 also prove that a
    // download took place.
    int pausedDuringDownload = -1, pollingDuringDownload = -1;
    // The script runs within the download window, the one moment when the paused engine and the
    // stopped polling can be observed.
    debugHooks->script = [&](ScriptedDownloadProgress&) {
        pausedDuringDownload = Engine()->m_bPaused;
        pollingDuringDownload = g_bDebuggerPolling;
    };
    // The answer is queued first because the question comes up inside EnterDebug, which does not
    // return until it is answered.
    app.Messages().QueueAnswer(IDYES);
    ASSERT_TRUE(EnterDebug()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Texts(), std::vector<std::string>{kMemoryCleared})
        << "the engine held no strategy (FILENAME -1)";
    const std::string crf = build_test::ReadFile(app.dir.path().toStdString() + "/My Plant.crf");
    ASSERT_EQ(m_engine.Files().size(), 1u);
    EXPECT_EQ(m_engine.Files().begin()->second, crf) << "the fake holds the run file's bytes";
    EXPECT_EQ(pausedDuringDownload, 1);
    EXPECT_EQ(pollingDuringDownload, 0);
    EXPECT_EQ(Engine()->m_bPaused, 0) << "polling starts only at the end";
    EXPECT_EQ(g_bDebuggerPolling, 1);
    EXPECT_EQ(app.GetJustDownloaded(), 1);
    EXPECT_EQ(debugHooks->windows.size(), 1u);
    EXPECT_EQ(debugHooks->windows[0].layoutFlags, 0x1 | 0x8) << "the strategy and permanent storage";

    // Leaving and clearing the messages, the downloaded flag and the requests makes everything
    // checked below belong to the second entry alone.
    ASSERT_TRUE(LeaveDebug());
    EXPECT_EQ(Engine(), nullptr);
    app.Messages().Clear();
    app.SetJustDownloaded(0);
    m_engine.ClearRequests();

    // No answer is queued this time: the engine now reports the stamps of the strategy it
    // received, so no question may appear.
    ASSERT_TRUE(EnterDebug()) << ::testing::PrintToString(Texts());
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(debugHooks->windows.size(), 1u) << "the learnt stamps match: no download";
    EXPECT_EQ(m_engine.Files().size(), 1u);
    EXPECT_TRUE(Sent("15 BP@ >NAME .NAME SPACE . ")) << "the breakpoints are read back";
    EXPECT_EQ(app.GetJustDownloaded(), 0);
    EXPECT_EQ(Strategy().GetMode(), NxAppCore::modeDebug);
}

TEST_F(EntryTest, WhatDecidesADownload) {
    struct Case {
        const char* name;
        // name, date, time, checksum ("=" the strategy's own); no rules when the name is empty
        std::array<std::string, 4> engine;
        int fileListsChanged, forced, redundancyStart;
        std::vector<int> answers;
        bool entered, downloaded;
        std::vector<std::string> texts;
        size_t warnings;
    };
    // After the engine's stamps a row gives the changed file lists, the forced download and the
    // redundancy start, then the answers and the expected outcome. With an equal checksum, neither
    // another date nor another letter case causes a download. An empty date counts as cleared
    // memory even though a name is reported, and the backup controller is refused without a
    // question.
    const Case cases[] = {
        {"no strategy, No", {"", "", "", ""}, 0, 0, 0, {IDNO}, false, false, {kMemoryCleared}, 0},
        {"other letter case, same checksum",
         {"MY PLANT", "12/14/26", "05:06:07", "="},
         0,
         0,
         0,
         {},
         true,
         false,
         {},
         0},
        {"same checksum, other date",
         {"My Plant", "01/01/20", "00:00:00", "="},
         0,
         0,
         0,
         {},
         true,
         false,
         {},
         0},
        {"file lists changed, Yes",
         {"My Plant", "12/14/26", "05:06:07", "="},
         1,
         0,
         0,
         {IDYES},
         true,
         true,
         {kFileListsChanged},
         0},
        {"file lists changed, No",
         {"My Plant", "12/14/26", "05:06:07", "="},
         1,
         0,
         0,
         {IDNO},
         true,
         false,
         {kFileListsChanged},
         0},
        {"forced download of the same strategy",
         {"My Plant", "12/14/26", "05:06:07", "="},
         0,
         1,
         0,
         {},
         true,
         true,
         {},
         0},
        {"empty date: memory cleared",
         {"My Plant", "", "05:06:07", "X"},
         0,
         0,
         0,
         {IDYES},
         true,
         true,
         {kMemoryCleared},
         0},
        {"backup controller",
         {"Other", "01/01/20", "00:00:00", "X"},
         0,
         0,
         6,
         {},
         false,
         false,
         {kBackup},
         0},
        {"other strategy, warning Yes",
         {"Other", "01/01/20", "00:00:00", "X"},
         0,
         0,
         0,
         {},
         true,
         true,
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRules();
        // Only the backup row sets a start value; the end of the loop sets it back to 0.
        if (c.redundancyStart)
            m_engine.SetRedundancyStart(2, c.redundancyStart);
        // A row without a name adds no stamps, so the engine answers as one that holds no
        // strategy.
        if (!c.engine[0].empty())
            EngineHolds(c.engine[0], c.engine[1], c.engine[2],
                        c.engine[3] == "=" ? BuildChecksum() : c.engine[3]);
        // This entry of the port values marks that the file lists changed since the last download;
        // the row either sets or clears it.
        Strategy().GetActiveController()->m_arrnPortValue4[NxVintraController::kMarkEntry] =
            c.fileListsChanged;
        Strategy().SetFullDownloadInProgress(c.forced);
        app.Messages().Clear();
        // Answers are used in the order of the questions, so they are queued in the order of the
        // row.
        for (int answer : c.answers)
            app.Messages().QueueAnswer(answer);
        debugHooks->warnings.clear();
        // The list of windows grows over the rows, so a download shows as growth and not as a
        // fixed count.
        const size_t windowsBefore = debugHooks->windows.size();

        EXPECT_EQ(EnterDebug(), c.entered);
        EXPECT_EQ(debugHooks->windows.size() > windowsBefore, c.downloaded);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(debugHooks->warnings.size(), c.warnings);
        EXPECT_EQ(Strategy().GetMode(), c.entered ? NxAppCore::modeDebug : NxAppCore::modeConfigure);
        EXPECT_EQ(Engine() != nullptr, c.entered);
        // The next row has to start from Configure mode without an engine, so a successful entry
        // is undone here.
        if (c.entered) {
            EXPECT_TRUE(LeaveDebug());
        }
        // Both settings outlast the entry and would otherwise force a download or set a redundancy
        // start in the next row.
        Strategy().SetFullDownloadInProgress(0);
        m_engine.SetRedundancyStart(0, 0);
    }
}

TEST_F(EntryTest, TheWarningSetsBothStrategiesSideBySide) {
    EngineHolds("Other", "01/01/20", "00:00:00", "ABC");
    // With this answer the warning declines the download, so the entry fails, no download window
    // opens and the engine object is gone.
    debugHooks->warningAnswer = 2;
    EXPECT_FALSE(EnterDebug());
    ASSERT_EQ(debugHooks->warnings.size(), 1u);
    const NxDownloadWarning& warning = debugHooks->warnings[0];
    EXPECT_EQ(warning.m_strEngineName, "Plant");
    EXPECT_EQ(warning.m_strDownloadName, "My Plant");
    // Date and time are joined with two blanks, on the strategy's side as well as on the engine's
    // side below.
    EXPECT_EQ(warning.m_strDownloadTime, "12/14/26  05:06:07");
    EXPECT_EQ(warning.m_strDownloadChecksum.size(), 32u);
    EXPECT_EQ(warning.m_strEngineStrategyName, "Other");
    EXPECT_EQ(warning.m_strEngineStrategyTime, "01/01/20  00:00:00");
    EXPECT_EQ(warning.m_strEngineStrategyChecksum, "ABC");
    EXPECT_EQ(warning.m_bPermanentStorage, 1);
    EXPECT_TRUE(debugHooks->windows.empty());
    EXPECT_EQ(Engine(), nullptr);
}

TEST_F(EntryTest, RefusalsBeforeAndAfterTheEngineStarts) {
    // One open script editor is enough for the refusal, which comes before any connection is made;
    // the count of 0 below proves that order.
    strategyHooks->scriptEditors = 1;
    EXPECT_FALSE(EnterDebug());
    strategyHooks->scriptEditors = 0;
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"All script dialogs must be closed before entering Debug Mode."});
    EXPECT_EQ(m_engine.ConnectionCount(), 0) << "no engine started";

    // Nested subroutines need R9.5a (the build is skipped while online changes are pending).
    app.Messages().Clear();
    ResetRules({}, "R9.4c");
    Strategy().SetOnlineChangesPending(1);
    // Stands for a strategy with nested subroutines, which the reported revision R9.4c is too old
    // to run.
    Strategy().SetUseShortSubroutineNames(1);
    EXPECT_FALSE(EnterDebug());
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"Your strategy contains nested subroutines.\nYou must have control "
                                       "engine version R9.5a or greater in order to use nested "
                                       "subroutines."});
    EXPECT_EQ(Engine(), nullptr);
    // Unlike the refusal for script editors, this one comes after the engine object was started,
    // so it has to be told to stop as well as removed.
    EXPECT_EQ(g_bDebuggerQuit, 1) << "a half-started engine is told to quit";
    EXPECT_EQ(Strategy().GetMode(), NxAppCore::modeConfigure);

    // An engine that does not report its firmware revision: said, not left silent.
    Strategy().SetOnlineChangesPending(0);
    Strategy().SetUseShortSubroutineNames(0);
    // Two ways of not reporting a revision: an error status with some text, and a good status with
    // nothing but a blank. Both must lead to the same message.
    for (const FakeControlEngine::Reply& reply :
         {FakeControlEngine::Reply(-1, "Rev ?"), FakeControlEngine::Reply(0, " ")}) {
        SCOPED_TRACE(reply.status);
        app.Messages().Clear();
        ResetRules([&] { m_engine.AddRule(Match::exact, "Rev", {reply}); });
        EXPECT_FALSE(EnterDebug());
        EXPECT_EQ(Texts(), std::vector<std::string>{"The control engine did not report its firmware revision "
                                                    "(the command \"Rev\").\n\nDebug mode needs it to choose "
                                                    "the commands the engine understands."});
        EXPECT_EQ(Engine(), nullptr);
        EXPECT_EQ(Strategy().GetMode(), NxAppCore::modeConfigure);
    }
}

TEST_F(EntryTest, ACancelledDownloadReleasesTheLockAndForgetsTheRunFile) {
    // The very first cancel query answers yes, so the transfer stops at its start, after the entry
    // has already taken the engine's lock.
    debugHooks->script = [](ScriptedDownloadProgress& progress) { progress.cancelAtQuery = 1; };
    app.Messages().QueueAnswer(IDYES);
    EXPECT_FALSE(EnterDebug());
    EXPECT_EQ(Engine(), nullptr);
    const std::vector<std::string> commands = m_engine.Commands();
    // Guards the iterator arithmetic below, which steps back two commands from the end.
    ASSERT_GE(commands.size(), 2u);
    // The order matters to the test: the lock is released first, then the run file is forgotten,
    // and nothing follows.
    EXPECT_EQ(std::vector<std::string>(commands.end() - 2, commands.end()),
              (std::vector<std::string>{"ReleaseLC", "NEW $$$.RUN FORGET $$$.RUN "}));
    EXPECT_EQ(Texts(), std::vector<std::string>{kMemoryCleared}) << "a cancel shows nothing";
}

// Download windows that cancel in the transfer and call the test back when their modal run ends.
class CancellingHooks : public ScriptedModeDebugHooks {
public:
    class Window : public ScriptedDownloadProgress {
    public:
        explicit Window(std::function<void()> atModalEnd) : m_atModalEnd(std::move(atModalEnd)) {
            cancelAtQuery = 1;
        }
        // The callback runs after the transfer has ended but before the entry gets the result,
        // which lets a test change the engine's state just in time for the clean-up.
        int RunModal() override {
            const int result = ScriptedDownloadProgress::RunModal();
            if (m_atModalEnd)
                m_atModalEnd();
            return result;
        }

    private:
        std::function<void()> m_atModalEnd;
    };
    // The window receives a copy of the callback when it is created, so a test has to set
    // atModalEnd before it enters Debug mode.
    std::unique_ptr<NxDownloadProgressSeam>
    CreateDownloadProgress(int, int, const std::vector<NxLumenString>&) override {
        return std::make_unique<Window>(atModalEnd);
    }
    std::function<void()> atModalEnd;
};

TEST_F(EntryTest, ACancelWaitsForTheArchiveDownloadBeforeReleasingTheLock) {
    auto& hooks = app.GetUiHooks().SetDebug(std::make_unique<CancellingHooks>());
    std::thread archive;
    // Written by the archive thread and read by the test after the join, which makes the plain
    // variable sufficient.
    size_t sentWhileActive = 0;
    hooks.atModalEnd = [&] {
        // The window has gone while an archive download still runs; it stops 300 ms later.
        NxDebugDude* engine = Engine();
        // The flag is raised before the thread starts and before RunModal returns, so the clean-up
        // cannot look at it too early.
        engine->m_bArchiveDownloadActive = 1;
        // The engine pointer is captured by value because it is a local of this callback, which
        // returns long before the thread is done.
        archive = std::thread([&, engine] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // The commands are counted before the flag is dropped. Whatever follows that count was
            // therefore sent once the archive download had ended.
            sentWhileActive = m_engine.Commands().size();
            engine->m_bArchiveDownloadActive = 0;
        });
    };
    app.Messages().QueueAnswer(IDYES);
    EXPECT_FALSE(EnterDebug());
    // If the callback did not run there is no thread, and joining would throw; the check turns
    // that into an ordinary test failure.
    ASSERT_TRUE(archive.joinable());
    archive.join();
    const std::vector<std::string> commands = m_engine.Commands();
    // Keeps the iterator below within the list of commands.
    ASSERT_LE(sentWhileActive, commands.size());
    EXPECT_EQ(std::vector<std::string>(commands.begin() + sentWhileActive, commands.end()),
              (std::vector<std::string>{"ReleaseLC", "NEW $$$.RUN FORGET $$$.RUN "}))
        << "nothing is sent while the archive download runs";
    EXPECT_EQ(Engine(), nullptr);
}

TEST_F(EntryTest, TheDownloadWaitsForTheEstimateTheOldLimitOrTheLargestTable) {
    // The table limit: 1500 ms + 400 ms per 64 KiB of the largest table (4 bytes a number or
    // pointer, element count times width for strings), truncated.
    enum Kind { integers, pointers, strings };
    struct Table {
        Kind kind;
        uint32_t elements;
        uint16_t stringWidth = 0;
    };
    struct Case {
        const char* name;
        int oldLimit;
        std::vector<Table> tables;
        int limit; // 0: the engine record's estimate for the run file
    };
    // The largest of the three limits wins. 4,000,000 bytes are 61.04 units of 64 KiB, so 1500 +
    // 24414 = 25914 ms; 200,000 x 127 bytes are 387.57 units, which gives 156529 ms. The small
    // tables of the first row reach about 1548 ms at most, less than the estimate, and the 200000
    // ms already in force beat the 25914 ms of the second row.
    const Case cases[] = {
        {"the estimate", kReplyTimeout, {{integers, 1000}, {strings, 100, 80}}, 0},
        {"the old limit", 200000, {{integers, 1000000}}, 200000},
        {"an integer table of 4,000,000 bytes",
         kReplyTimeout,
         {{integers, 1000000}, {strings, 1000, 255}},
         25914},
        {"a pointer table of 4,000,000 bytes", kReplyTimeout, {{integers, 1000}, {pointers, 1000000}}, 25914},
        {"a string table of 200,000 x 127 bytes",
         kReplyTimeout,
         {{integers, 1000000}, {strings, 200000, 127}},
         156529},
    };
    const NxFileName runFile(app.dir.path().toStdString() + "/My Plant.crf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine holds another strategy: every row downloads.
        ResetRules();
        EngineHolds("Other", "01/01/20", "00:00:00", "X");
        // This is the limit in force when the download starts, and it must be back afterwards.
        m_link->SetDefaultReplyTimeout(c.oldLimit);
        // Remembers the id and type of the tables, since both are needed to remove them at the end
        // of the row.
        std::vector<std::pair<int, NxTypeMask>> stored;
        for (const Table& table : c.tables) {
            // The ids count up from 50, so the second table of a row becomes 51.
            const int id = 50 + static_cast<int>(stored.size());
            std::unique_ptr<NxLumenTable> item;
            if (table.kind == strings) {
                auto texts = std::make_unique<NxStringTable>();
                // The width is set while the pointer still has the string table's type; after the
                // move only the general table is at hand.
                texts->SetMaxStringLength(table.stringWidth);
                item = std::move(texts);
            } else if (table.kind == pointers) {
                item = std::make_unique<NxPointerTable>();
            } else {
                item = std::make_unique<NxIntegerTable>();
            }
            item->SetId(id);
            item->SetName("Table" + std::to_string(id));
            item->SetNumberOfElements(table.elements);
            app.Store(*item);
            stored.emplace_back(id, item->GetTypeMask());
        }
        // Drops what was recorded for the row before, so the time-outs examined below belong to
        // this entry.
        m_recorder->Clear();

        ASSERT_TRUE(EnterDebug()) << ::testing::PrintToString(Texts());
        int32_t estimate = 0;
        // Asked after the entry, because the estimate is made for the run file that the entry has
        // just written.
        ASSERT_TRUE(Strategy().GetActiveController()->EstimateDownloadTime(runFile, estimate));
        // MAKECHECK is a command sent during the download, so the time-out in force at that moment
        // shows the limit that was chosen.
        EXPECT_EQ(m_recorder->ReplyTimeoutWhenSent("MAKECHECK"), c.limit ? c.limit : estimate)
            << "the limit the download ran with";
        EXPECT_EQ(m_recorder->ReplyTimeouts().back(), c.oldLimit) << "the old limit is put back";

        EXPECT_TRUE(LeaveDebug());
        // The tables leave the strategy again; a large one left behind would decide the limit of
        // the next row.
        for (const auto& [id, mask] : stored) {
            std::unique_ptr<NxLumenItem> removed;
            app.GetDataDude().RemoveItem(removed, id, mask, nullptr, 0, NxScopeStrategy, -1);
            ASSERT_NE(removed, nullptr);
        }
    }
}

TEST_F(EntryTest, ARedundantPairIsConnectedAsAPairAndPutBackToMaintenance) {
    Strategy().AddFeatureFlags(0x40);
    // The engine's redundancy status names controller 1; the pair is not active yet.
    m_engine.SetRedundancyStart(2, 4);
    // The engine has to understand the commands for the pair: the maintenance word, the question
    // for the state, answered with 3, and the words that put the pair back.
    ResetRules([&] {
        m_engine.AddRule(Match::exact, "2 MAINT", {{0}});
        m_engine.AddRule(Match::exact, "1 SYNC.DATA .", {{0, "3"}});
        m_engine.AddRule(Match::exact, "1 MAINT 2 MAINT 2 MAINT", {{0}});
    });
    EngineHolds("Other", "01/01/20", "00:00:00", "X");
    ASSERT_TRUE(EnterDebug()) << ::testing::PrintToString(Texts());
    ASSERT_EQ(debugHooks->warnings.size(), 1u);
    EXPECT_EQ(debugHooks->warnings[0].m_nUnused, 1) << "the pair is ready";
    const std::vector<std::string> commands = m_engine.Commands();
    // Gives the position of the first command that equals the text as a whole, or the number of
    // commands if there is none. The longer maintenance command is thus not taken for "2 MAINT".
    const auto at = [&](const std::string& command) {
        return static_cast<size_t>(std::find(commands.begin(), commands.end(), command) - commands.begin());
    };
    // Together with the two comparisons below this proves that the three commands were sent: a
    // missing one would have the position commands.size(), which the chain of smaller-than checks
    // excludes.
    ASSERT_LT(at("1 MAINT 2 MAINT 2 MAINT"), commands.size()) << ::testing::PrintToString(commands);
    EXPECT_LT(at("2 MAINT"), at("1 SYNC.DATA .")) << "the download's own maintenance word comes first";
    EXPECT_LT(at("1 SYNC.DATA ."), at("1 MAINT 2 MAINT 2 MAINT"));
}

TEST_F(EntryTest, ASwitchOverErrorFailsTheDownload) {
    char known[200] = {};
    int length = 0;
    // The error text is looked up with the code as an unsigned 16-bit number, so -67 becomes
    // 65469. The expected message then follows the table instead of repeating its wording.
    ASSERT_NE(FbLookupErrorText(static_cast<uint16_t>(-67), known, sizeof known, &length), 0);
    // The first code has a known text, which forms a paragraph of its own; the second has none,
    // and the message goes straight to the error code.
    struct Case {
        const char* code;
        std::string text;
    } cases[] = {
        {"-67", "Unable to switch over to the new stategy.\n\n" + std::string(known) + "\n\nError code: -67"},
        {"31999", "Unable to switch over to the new stategy.\n\nError code: 31999"},
    };
    // The swap of dictionaries belongs to a download made in the background, so the setting holds
    // for both rows.
    Strategy().SetBackgroundDownload(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The engine holds no strategy: every row downloads.
        ResetRules([&] {
            m_engine.AddRule(Match::exact, "0 DICT.SWAP .", {{0, c.code}});
            m_engine.AddRule(Match::exact, "FILENAME", {{-1}});
        });
        app.Messages().Clear();
        app.Messages().QueueAnswer(IDYES);
        EXPECT_FALSE(EnterDebug());
        EXPECT_EQ(debugHooks->windows.back().layoutFlags & 0x10, 0x10)
            << "the pending strategy's Switch buttons";
        // The first text is the question about the cleared memory, the second the error; the size
        // is asserted because the next line reads the second entry.
        ASSERT_EQ(Texts().size(), 2u);
        EXPECT_EQ(Texts()[1], c.text);
    }
}

TEST_F(EntryTest, APendingPortSetUpRunsWithoutADownloadAndIsCleared) {
    // The stamps equal those of the strategy, so nothing but the port mark set below can make the
    // entry do extra work.
    EngineHolds("My Plant", "12/14/26", "05:06:07", BuildChecksum());
    // A reference and not a copy, so the last check sees that the entry itself cleared the mark.
    int32_t& mark = Strategy().GetActiveController()->m_arrnPortValue5[NxVintraController::kMarkEntry];
    mark = 1;
    m_engine.ClearRequests();
    ASSERT_TRUE(EnterDebug()) << ::testing::PrintToString(Texts());
    EXPECT_TRUE(debugHooks->windows.empty());
    // The port words are sent as a definition although no download window was opened.
    EXPECT_TRUE(Sent(": _InitPorts UNLOCK _InitPorts2 RELOCK ; "));
    EXPECT_TRUE(Sent("MAKECHECK"));
    EXPECT_EQ(mark, 0);
}

// ---- The mode change ----

// A strategy view whose window counts the task statuses it receives.
class TestView : public NxStrategyViewSeam {
public:
    // Counts the task status events that are really delivered to the window and passes them on to
    // QObject, so that posted events which were dropped can be told from those that arrived.
    struct Window : QObject {
        bool event(QEvent* event) override {
            if (event->type() == static_cast<QEvent::Type>(WM_DEBUG_TASK_STATUS))
                ++taskStatuses;
            return QObject::event(event);
        }
        int taskStatuses = 0;
    };
    QObject* GetWindow() override { return &window; }
    Window window;
};

TEST_F(EntryTest, ASavePromptCancelKeepsConfigureMode) {
    Strategy().SetModifiedFlag(1);
    // Cancelling the prompt stops the change before anything is saved and before the engine is
    // contacted.
    strategyHooks->savePromptAnswer = IDCANCEL;
    EXPECT_FALSE(EnterDebug());
    EXPECT_EQ(strategyHooks->savePrompts, 1);
    EXPECT_EQ(app.saveAlls, 0);
    EXPECT_EQ(m_engine.ConnectionCount(), 0);
    EXPECT_EQ(Strategy().GetMode(), NxAppCore::modeConfigure);

    // Without the option nothing is asked, and everything is saved.
    app.GetStartupParameters().promptForSave = 0;
    MarkChartsCompiled();
    // With online changes pending and no tags left to compile, neither refusal covered by the next
    // test applies and the change to Online can succeed.
    Strategy().SetOnlineChangesPending(1);
    Strategy().SetTagsNeedCompiling(0);
    EXPECT_TRUE(Strategy().ChangeMode(NxAppCore::modeOnline));
    // Still the one prompt of the first attempt, since the counter runs through the whole test.
    EXPECT_EQ(strategyHooks->savePrompts, 1);
    EXPECT_EQ(app.saveAlls, 2) << "leaving Configure, then entering Online";
}

TEST_F(EntryTest, OnlineIsRefusedForConfigureChangesAndChangedSubroutines) {
    // The first row has tags to compile and subroutines that resolve; the second has nothing to
    // compile but an online change whose subroutines do not resolve.
    struct Case {
        const char* name;
        int tagsNeedCompiling, resolves;
        std::string text;
    } cases[] = {
        {"configure changes", 1, 1,
         "Changes have been made to this program in Configure mode. \nThis strategy must be downloaded "
         "before "
         "online editing. \n\nSwitching to Configure mode.\n"},
        {"changed subroutines", 0, 0,
         "Online changes have been detected in this strategy.  However,\nchanges have been made to "
         "subroutines "
         "referenced by this \nstrategy.  Partial Online downloads are not possible. \nPlease recompile all "
         "changes related to this strategy. \nSwitching to Configure mode.\n"},
    };
    MarkChartsCompiled();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strategy().SetMode(NxAppCore::modeConfigure);
        // Tags to compile refuse Online mode only when no online changes are pending.
        Strategy().SetOnlineChangesPending(!c.tagsNeedCompiling);
        // The two settings are opposites: the first row has tags to compile and no pending
        // changes, the second pending changes and nothing to compile.
        Strategy().SetTagsNeedCompiling(c.tagsNeedCompiling);
        // This result decides the second row: with 0 the subroutines count as changed and the
        // message about them appears.
        app.resolveResult = c.resolves;
        app.Messages().Clear();
        EXPECT_FALSE(Strategy().ChangeMode(NxAppCore::modeOnline));
        EXPECT_EQ(Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(Strategy().GetMode(), NxAppCore::modeConfigure);
    }
}

TEST_F(EntryTest, LeavingDebugOffersToTidyTheEngineUnlessAborted) {
    ResetRules([&] {
        m_engine.AddRule(Match::exact, "&Main ?BITSTAT .", {{0, "4"}});
        m_engine.AddRule(Match::exact, "LSTEPOFF.ALL STEPOFF.ALL LSTEP.ALL STEP.ALL", {{0}});
    });
    EngineHolds("My Plant", "12/14/26", "05:06:07", BuildChecksum());
    TestView view;
    Strategy().SetStrategyView(&view);
    for (const bool aborted : {false, true}) {
        SCOPED_TRACE(aborted ? "aborted" : "not aborted");
        ASSERT_TRUE(EnterDebug());
        EXPECT_EQ(view.m_bTaskStatusWanted, 1);
        // A breakpoint gives the tidying something to offer; the chart status answered by the rule
        // above accounts for the stepping part.
        Strategy().AddBreakpoint({1, 1, 7, -1});
        // An aborted engine is left without questions and without tidy-up commands, which the
        // comparisons with aborted below check in both directions.
        Engine()->m_bAborted = aborted ? 1 : 0;
        app.Messages().Clear();
        app.Messages().QueueAnswer(IDYES);
        app.Messages().QueueAnswer(IDYES);
        m_engine.ClearRequests();
        // Posted but not yet delivered when Debug mode is left, so it must be taken out of the
        // queue along with the engine.
        NxPostDebugEvent(&view.window, WM_DEBUG_TASK_STATUS, 1, 0);

        EXPECT_TRUE(LeaveDebug());
        EXPECT_EQ(Texts().size(), aborted ? 0u : 2u);
        EXPECT_EQ(Sent("CLEAR.BREAKS "), !aborted);
        EXPECT_EQ(Sent("LSTEPOFF.ALL STEPOFF.ALL LSTEP.ALL STEP.ALL"), !aborted);
        EXPECT_EQ(Engine(), nullptr);
        EXPECT_EQ(Strategy().GetTitle(), "My Plant");
        // The task status that waited for the view is gone.
        view.window.taskStatuses = 0;
        // Would deliver the posted task status if it were still waiting; the counter was set to 0
        // just before, so earlier deliveries do not count.
        QCoreApplication::sendPostedEvents(&view.window);
        EXPECT_EQ(view.window.taskStatuses, 0);
        // Clears the strategy's own list, so the next row starts without the breakpoint of this
        // one.
        Strategy().ClearBreakpoints(-1, 1);
    }
    // The view is a local of this test, so the strategy has to let go of it before it is
    // destroyed.
    Strategy().SetStrategyView(nullptr);
}

} // namespace
