// The compile of charts changed in Online mode against the datestamps the fake control engine
// holds, and the download of their online change files.

#include "ModeChangeTestSupport.h"

#include "application/CStrategyDocModeSupport.h"
#include "fakes/NxTestLocalTime.h"
#include "platform/strings/NxStrings.h"

#include <QDateTime>

#include <ctime>

using namespace mode_test;

namespace {

// Compared character for character with Texts(), as is the question below, so a change of wording,
// spacing or line breaks in the real message has to be repeated here.
const std::string kPartialDownload =
    "One or more charts have online changes.\n\nChanging to debug mode will cause a "
    "partial download of just these changes.\n\nDo you want to continue?";
const std::string kEarlier =
    "Timestamp of one or more charts with online chages \n is earlier than that on the "
    "control engine. \n Continue Downloading?";

// 12/14/2026 05:06:07 local time: when the charts were last changed.
int64_t ChartTime() { return LocalTime(2026, 12, 14, 5, 6, 7); }

// Prepares a strategy with charts Main (id 1) and Pump (id 2), both last changed at ChartTime()
// and open in the application, and a connected debugger. The tests then vary which chart carries
// an online change, what the fake engine replies and how the questions are answered. They read the
// outcome from the return value, the messages, the strategy log, the download windows and the
// files the engine received.
class OnlineChangeTest : public ModeFixture {
protected:
    void SetUp() override {
        ModeFixture::SetUp();
        Strategy().GetSettings().m_bArchiveOnDownload = 0;
        Strategy().GetSettings().m_bSavePermanentAfterDownload = 0;
        // The run file the MAKECHECK time-out is estimated from.
        build_test::WriteFile(Folder() + "My Plant.crn", "run");
        AddChart("Pump", 2);
        for (int id : {1, 2}) {
            auto& chart = m_charts[id];
            // m_charts owns the chart document while app.openCharts gets only a raw pointer, so
            // the entry must stay in the map as long as the application may use it.
            chart = std::make_unique<CChartDoc>(id);
            chart->SetTitle(id == 1 ? "Main" : "Pump");
            // Both comparisons the tests exercise start from this time: against the engine's
            // datestamp, and against the file time of an existing .con file.
            chart->SetModificationTimestamp(ChartTime());
            app.openCharts[id] = chart.get();
            build_test::WriteFile(Folder() + chart->GetTitle() + ".cht", "chart");
        }
        auto engine = app.MakeDebugDude();
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards and
        // the connection is made only once the strategy owns the object.
        NxDebugDude* connected = engine.get();
        Strategy().SetDebugDude(std::move(engine));
        int ready = 0;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // connection.
        ASSERT_EQ(connected->ConnectController(Strategy().GetActiveController(), 0, &ready), 1);
    }
    std::string Folder() const { return app.dir.path().toStdString() + "/"; }
    // Returns a copy of the stored chart, so changing it has no effect until it is written back as
    // SetChart does. The id must belong to an existing chart: the result of the cast is
    // dereferenced unchecked.
    NxChart Chart(int id) {
        std::unique_ptr<NxLumenItem> item;
        app.GetDataDude().FindItemById(item, id, NxTypeMask(0, 0x100, 0, 0, 0), NxScopeStrategy, -1);
        return *dynamic_cast<NxChart*>(item.get());
    }
    // Reads the stored chart, replaces the online change flag and the first m_nUnstored entry, and
    // writes it back, leaving the other fields as they were.
    void SetChart(int id, int changedOnline, int toDownload) {
        NxChart chart = Chart(id);
        chart.m_bOnlineChange = changedOnline;
        chart.m_nUnstored[0] = toDownload;
        app.GetDataDude().UpdateItem(chart, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    }
    // The engine answers the charts' datestamp words so (none: it holds none); the test's own
    // rules go first.
    void EngineDatestamps(const std::map<std::string, std::string>& stamps,
                          const std::function<void()>& ownRules = {}) {
        // The lambda refers to the arguments, which are often temporaries such as {}, so it has to
        // run before this call returns.
        ResetRules([&] {
            // The default is an empty std::function, and calling that would throw.
            if (ownRules)
                ownRules();
            // For example {"Main", "12/14/2026 05:06:07"} makes the engine answer 'Main with
            // status 0 and that text after a blank. A chart left out of the map gets no rule here.
            for (const auto& [name, stamp] : stamps)
                m_engine.AddRule(Match::exact, "'" + name, {{0, " " + stamp}});
            // These patterns let the task, step and breakpoint commands succeed with status 0 and
            // no text, whatever name follows the ampersand.
            m_engine.AddRule(Match::pattern, "&.* ' T[0-9]+ SETTASK", {{0}});
            m_engine.AddRule(Match::pattern, "&.* DUP STEPOFF STEP", {{0}});
            m_engine.AddRule(Match::pattern, "&.* STEPOFF &.* STEP", {{0}});
            m_engine.AddRule(Match::pattern, "&.* BREAKOFF", {{0}});
        });
    }

    std::map<int, std::unique_ptr<CChartDoc>> m_charts;
};

// Each case sets Main's online change flag and the engine's datestamp, then checks the result, the
// messages in order, and whether Main was compiled and sent. Pump gets no change of its own, so it
// must not turn up in the log or among the files.
TEST_F(OnlineChangeTest, DatestampsDecideWhatIsCompiledAndDownloaded) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> datestamps;
        int mainChanged;
        std::vector<int> answers;
        int result;
        std::vector<std::string> texts;
        bool compiled;
    };
    const std::string unexpected = "Found a datestamp for chart Powerup, but the \n chart does not have any "
                                   "online changes \n to be downloaded.";
    // The chart time is 05:06:07. An engine stamp of 05:06:00 is older, so only the partial
    // download question appears; 05:07:00 is newer, so a warning comes first and No ends with 0.
    // An equal stamp leaves nothing to do and still returns 1. The stamp "12/14" has no year or
    // time and ends the run without a question.
    const Case cases[] = {
        {"nothing changed, no datestamps", {}, 0, {}, 1, {}, false},
        {"equal: the engine has the change", {{"Main", "12/14/2026 05:06:07"}}, 1, {}, 1, {}, false},
        {"engine earlier", {{"Main", "12/14/2026 05:06:00"}}, 1, {IDYES}, 1, {kPartialDownload}, true},
        {"engine later, No", {{"Main", "12/14/2026 05:07:00"}}, 1, {IDNO}, 0, {kEarlier}, false},
        {"engine later, Yes",
         {{"Main", "12/14/2026 05:07:00"}},
         1,
         {IDYES, IDYES},
         1,
         {kEarlier, kPartialDownload},
         true},
        {"a datestamp of an unchanged chart",
         {{"Powerup", "12/14/2026 05:06:00"}},
         0,
         {},
         0,
         {unexpected},
         false},
        {"unreadable datestamp",
         {{"Main", "12/14"}},
         1,
         {},
         0,
         {"Could not communicate with the control engine for Online download."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineDatestamps(c.datestamps);
        SetChart(1, c.mainChanged, 0);
        // A file left by an earlier case could be newer than the chart and be reused, and then the
        // log would show no compile.
        QFile::remove(QString::fromStdString(Folder() + "Main.con"));
        app.Messages().Clear();
        for (int answer : c.answers)
            app.Messages().QueueAnswer(answer);
        Strategy().log.clear();
        // The windows of earlier cases stay in the list, so this case is judged by the increase.
        const size_t windows = debugHooks->windows.size();

        EXPECT_EQ(NxModeSupport::CompileOnlineChanges(Strategy()), c.result);
        EXPECT_EQ(Texts(), c.texts);
        const std::vector<std::string> compiled = {"online Main", "close Main"};
        EXPECT_EQ(Strategy().log, c.compiled ? compiled : std::vector<std::string>{});
        // Fatal on purpose: the checks below call back(), which is undefined on an empty vector.
        ASSERT_EQ(debugHooks->windows.size(), windows + (c.compiled ? 1 : 0));
        if (c.compiled) {
            EXPECT_EQ(debugHooks->windows.back().fullDownload, 0);
            EXPECT_EQ(debugHooks->windows.back().files, std::vector<NxLumenString>{Folder() + "Main.con"});
            EXPECT_EQ(m_engine.Files().count(Folder() + "Main.con"), 1u);
        }
    }
}

// Covers two changed charts in one run: a single question, one window with both files, and a
// compile for Main alone.
TEST_F(OnlineChangeTest, TwoChartsAskOnceAndANewerFileIsReused) {
    EngineDatestamps({});
    SetChart(1, 1, 0);
    SetChart(2, 1, 0);
    // Pump's online change file is newer than the chart: it is downloaded as it is.
    build_test::WriteFile(Folder() + "Pump.con", "\\ compiled before\r\n");
    // The file time is set explicitly to 05:07:07, 60 seconds after the chart's, so the outcome
    // doesn't depend on when the test runs. QFile needs the file open for this, and ReadWrite
    // keeps the contents that are compared below.
    QFile pump(QString::fromStdString(Folder() + "Pump.con"));
    ASSERT_TRUE(pump.open(QIODevice::ReadWrite));
    pump.setFileTime(QDateTime::fromSecsSinceEpoch(ChartTime() + 60), QFileDevice::FileModificationTime);
    pump.close();
    app.Messages().QueueAnswer(IDYES);

    EXPECT_EQ(NxModeSupport::CompileOnlineChanges(Strategy()), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{kPartialDownload});
    EXPECT_EQ(Strategy().log, (std::vector<std::string>{"online Main", "close Main"}));
    ASSERT_EQ(debugHooks->windows.size(), 1u);
    EXPECT_EQ(debugHooks->windows[0].files,
              (std::vector<NxLumenString>{Folder() + "Main.con", Folder() + "Pump.con"}));
    // The unchanged text proves that Pump was sent from the existing file and not compiled over.
    EXPECT_EQ(m_engine.Files()[Folder() + "Pump.con"], "\\ compiled before\r\n");
    EXPECT_EQ(build_test::ReadFile(Folder() + "Main.con").find("\\ online code of Main\r\n") !=
                  std::string::npos,
              true);
}

TEST_F(OnlineChangeTest, ACancelledDownloadKeepsTheChartsToDownload) {
    EngineDatestamps({});
    SetChart(1, 1, 0);
    debugHooks->script = [](ScriptedDownloadProgress& progress) { progress.cancelAtQuery = 1; };
    app.Messages().QueueAnswer(IDYES);
    EXPECT_EQ(NxModeSupport::CompileOnlineChanges(Strategy()), 0);
    // SetChart stored 0 here, so the 1 was set by the run itself and outlives the cancel. Together
    // with the file that stays on disk, it lets the next attempt download without compiling.
    EXPECT_EQ(Chart(1).m_nUnstored[0], 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Folder() + "Main.con")));

    // Again: the file is newer than the chart now, so it is only downloaded.
    debugHooks->script = {};
    Strategy().log.clear();
    app.Messages().QueueAnswer(IDYES);
    EXPECT_EQ(NxModeSupport::CompileOnlineChanges(Strategy()), 1);
    EXPECT_TRUE(Strategy().log.empty());
}

TEST_F(OnlineChangeTest, AFailedCompileDeletesTheFile) {
    EngineDatestamps({});
    SetChart(1, 1, 0);
    Strategy().onlineCompileResult = 0;
    app.Messages().QueueAnswer(IDYES);
    EXPECT_EQ(NxModeSupport::CompileOnlineChanges(Strategy()), 0);
    EXPECT_EQ(Texts().back(), "Cant't compile online changes for chart Main.");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Folder() + "Main.con")));
    EXPECT_TRUE(debugHooks->windows.empty());
}

TEST_F(OnlineChangeTest, MakecheckWaitsFourTimesTheEstimateOrThirtySeconds) {
    // MAKECHECK answers later than the connection's own limit.
    EngineDatestamps({}, [&] {
        // The reply comes 400 ms after the normal limit, so the download can finish only if the
        // time-out is raised for this command.
        m_engine.AddRule(Match::exact, "MAKECHECK", {{0, "", kReplyTimeout + 400}});
    });
    const std::string runFile = Folder() + "My Plant.crn";
    struct Case {
        const char* name;
        int runFileBytes; // -1: no run file, so no estimate
        int current;
        int limit;
        std::vector<std::string> texts;
    };
    // 640 KiB is ten blocks of 64 KiB: 1500 + 10 x 400 = 5500 ms, times 5 is 27500, times 4 is
    // 110000. In the last case the current 200000 exceeds that and is kept.
    const Case cases[] = {
        // The estimate: 5 x (1500 + 400 per 64 KiB) ms = 27500 ms for 640 KiB.
        {"four times the estimate", 655360, kReplyTimeout, 110000, {kPartialDownload}},
        {"no estimate",
         -1,
         kReplyTimeout,
         30000,
         {kPartialDownload, "Could not find the compiled strategy run file: " + runFile}},
        {"never below the current time-out", 655360, 200000, 200000, {kPartialDownload}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed every time, since SetUp and the earlier cases leave a run file that would give
        // the -1 case an estimate.
        QFile::remove(QString::fromStdString(runFile));
        if (c.runFileBytes >= 0)
            build_test::WriteFile(runFile, std::string(static_cast<size_t>(c.runFileBytes), 'x'));
        SetChart(1, 1, 0);
        QFile::remove(QString::fromStdString(Folder() + "Main.con"));
        ASSERT_TRUE(Engine()->SetReplyTimeout(c.current, 0));
        app.Messages().Clear();
        app.Messages().QueueAnswer(IDYES);
        // Cleared after the time-out is set above, so what is recorded from here on comes from the
        // compile and download.
        m_recorder->Clear();

        EXPECT_EQ(NxModeSupport::CompileOnlineChanges(Strategy()), 1);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(m_recorder->ReplyTimeoutWhenSent("MAKECHECK"), c.limit);
        ASSERT_FALSE(m_recorder->ReplyTimeouts().empty());
        EXPECT_EQ(m_recorder->ReplyTimeouts().back(), c.current) << "the time-out is put back";
        EXPECT_EQ(debugHooks->downloads.back().back(), ScriptedDownloadProgress::kStageDone)
            << "the slow MAKECHECK passed";
    }
}

// A check failing after the online change files went over fails the download unless the user
// answered Ignore; then the remaining steps run to the memory figures.
TEST_F(OnlineChangeTest, AFailedCheckFailsTheDownloadUnlessIgnored) {
    EngineDatestamps({}, [&] { m_engine.AddRule(Match::exact, "MAKECHECK", {{-36}}); });
    struct Case {
        const char* name;
        int answer;
        int result;
    };
    // Abort last: it leaves the engine aborted.
    const Case cases[] = {{"Ignore", IDIGNORE, 1}, {"Abort", IDABORT, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetChart(1, 1, 0);
        QFile::remove(QString::fromStdString(Folder() + "Main.con"));
        app.Messages().Clear();
        app.Messages().QueueAnswer(IDYES);
        // The answers are used in order: Yes for the partial download question, then this one for
        // the failed check.
        app.Messages().QueueAnswer(c.answer);
        EXPECT_EQ(NxModeSupport::CompileOnlineChanges(Strategy()), c.result);
        const std::vector<std::string> texts = Texts();
        const bool checkFailedShown =
            std::find(texts.begin(), texts.end(), NxStrings::Get(2557)) != texts.end();
        // Comparing with the result tests both directions: the message must appear after Abort and
        // must be absent after Ignore.
        EXPECT_EQ(checkFailedShown, c.result == 0) << ::testing::PrintToString(texts);
        EXPECT_EQ(debugHooks->downloads.back().back() == ScriptedDownloadProgress::kStageDone, c.result == 1);
    }
}

// Goes through the Debug command instead of calling CompileOnlineChanges directly, and checks that
// the answer decides both the mode and the download.
TEST_F(OnlineChangeTest, DebugFromOnlineDownloadsOnlyTheOnlineChanges) {
    struct Case {
        const char* name;
        int answer; // to the partial download question
        bool entered;
        int mode;
    };
    // No has to come before Yes: the checks at the end compare the total number of windows and the
    // engine's whole file list, which the Yes case fills.
    const Case cases[] = {
        {"No: the strategy stays Online", IDNO, false, NxAppCore::modeOnline},
        {"Yes: Debug mode with the change downloaded", IDYES, true, NxAppCore::modeDebug},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine holds this strategy; Main was changed online since.
        EngineDatestamps({}, [&] {
            // The name differs from "My Plant" in case and padding, yet the partial download
            // question must remain the only message.
            m_engine.AddRule(Match::exact, "FILENAME", {{0, " MY PLANT "}});
            m_engine.AddRule(Match::exact, "DATESTAMP", {{0, " 12/14/26 "}});
            m_engine.AddRule(Match::exact, "TIMESTAMP", {{0, " 05:06:07 "}});
            m_engine.AddRule(Match::exact, "CRCSTAMP", {{0, " ABC "}});
        });
        // Drops the connection made in SetUp, so that a debugger found afterwards must have been
        // created by the command.
        Strategy().SetDebugDude(nullptr);
        SetChart(1, 1, 0);
        QFile::remove(QString::fromStdString(Folder() + "Main.con"));
        app.SetMode(NxAppCore::modeOnline);
        Strategy().SetMode(NxAppCore::modeOnline);
        Strategy().SetOnlineChangesPending(1);
        app.Messages().Clear();
        app.Messages().QueueAnswer(c.answer);
        app.saveAlls = 0;
        m_engine.ClearRequests();

        app.OnModeDebug();
        EXPECT_EQ(Texts(), std::vector<std::string>{kPartialDownload});
        EXPECT_EQ(app.saveAlls, 2) << "Save All by the command and on leaving Online mode";
        EXPECT_EQ(app.GetMode(), c.mode);
        EXPECT_EQ(Strategy().GetMode(), c.mode);
        EXPECT_EQ(Engine() != nullptr, c.entered);
        EXPECT_EQ(g_bDebuggerPolling, c.entered ? 1 : 0);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Folder() + "My Plant.crf")))
            << "the strategy is not built";
        // The expected list is empty after No. After Yes it holds Main.con alone, with the same
        // contents as on disk, so any further file sent fails the comparison.
        std::map<std::string, std::string> downloaded;
        if (c.entered)
            downloaded[Folder() + "Main.con"] = build_test::ReadFile(Folder() + "Main.con");
        EXPECT_EQ(m_engine.Files(), downloaded);
        ASSERT_EQ(debugHooks->windows.size(), c.entered ? 1u : 0u);
        if (c.entered) {
            EXPECT_EQ(debugHooks->windows[0].fullDownload, 0);
        }
    }
}

} // namespace
