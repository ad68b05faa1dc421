// The application's mode commands and the debug commands that do more than forward a call,
// against the fake control engine; the strategy refuses on demand through its own checks.

#include "ModeChangeTestSupport.h"

#include <QDir>

using namespace mode_test;

namespace {

const std::string kMemoryCleared =
    "The control engine's memory has been cleared.\n\nDo you wish to continue downloading this strategy?";

// The rules added here go behind those from ModeFixture::SetUp and are tried after them. They
// cover the words that starting, stopping and clearing the engine send in these tests. ResetRules
// drops them, so a test that calls it has to add them again.
class ModeCommandsTest : public ModeFixture {
protected:
    void SetUp() override {
        ModeFixture::SetUp();
        m_engine.AddRule(Match::exact, "_END", {{0}});
        m_engine.AddRule(Match::exact, "_RUN", {{0}});
        m_engine.AddRule(Match::exact, "EMPTY ", {{0}});
        m_engine.AddRule(Match::exact, "*_HSV_INIT_IO PRINT$", {{0}});
    }
    // Debug mode from Configure mode with the first download.
    void DebugWithDownload() {
        // The answer is queued before the mode command because the download question is asked
        // while OnModeDebug is still running.
        app.Messages().QueueAnswer(IDYES);
        app.OnModeDebug();
        ASSERT_NE(Engine(), nullptr) << ::testing::PrintToString(Texts());
    }
    // Ends in a slash, so a file or folder name can be appended directly.
    std::string Folder() const { return app.dir.path().toStdString() + "/"; }
};

TEST_F(ModeCommandsTest, TheModeWordComesFirstAndARefusalIsUndone) {
    // Online from Configure, refused for Configure changes: back to Configure, tool select.
    int modeAtPrompt = -1;
    Strategy().SetModifiedFlag(1);
    // Any tool other than select will do: the check for toolSelect below then proves that the
    // refusal reset it.
    app.SetCurrentTool(NxLumenApp::toolAction);
    // The save prompt runs inside the strategy's mode change: the application's word is 2 there.
    class ModeSeeingHooks : public ScriptedModeStrategyHooks {
    public:
        // Keeps a reference to the test's local, which starts at -1. If the prompt never ran, the
        // later comparison with modeOnline would fail.
        explicit ModeSeeingHooks(int& seen) : m_seen(seen) {}
        int RunSavePrompt() override {
            m_seen = NxGetAppCore()->GetMode();
            return IDYES;
        }
        int& m_seen;
    };
    // This replaces the fixture's scripted hooks. The fixture's strategyHooks pointer is not
    // updated, so this test reads the prompt's result through modeAtPrompt instead.
    app.GetUiHooks().SetStrategy(std::make_unique<ModeSeeingHooks>(modeAtPrompt));
    app.OnModeOnline();
    EXPECT_EQ(modeAtPrompt, NxAppCore::modeOnline);
    EXPECT_EQ(app.GetMode(), NxAppCore::modeConfigure);
    EXPECT_EQ(Strategy().GetMode(), NxAppCore::modeConfigure);
    EXPECT_EQ(app.GetCurrentTool(), NxLumenApp::toolSelect);
    ASSERT_EQ(Texts().size(), 1u);

    // Online from Debug, refused: the engine has gone, Debug mode is entered again.
    DebugWithDownload();
    app.Messages().Clear();
    // Gives the strategy a reason to refuse Online mode, this time starting from Debug mode.
    Strategy().SetTagsNeedCompiling(1);
    app.OnModeOnline();
    EXPECT_EQ(Texts().size(), 1u) << "the Configure changes";
    // The window list is never cleared, so the one entry is the download made by
    // DebugWithDownload. Entering Debug mode again after the refusal adds none.
    EXPECT_EQ(debugHooks->windows.size(), 1u) << "the engine holds the strategy: no second download";
    EXPECT_EQ(app.GetMode(), NxAppCore::modeDebug);
    EXPECT_EQ(Strategy().GetMode(), NxAppCore::modeDebug);
    EXPECT_NE(Engine(), nullptr);
}

TEST_F(ModeCommandsTest, DebugFromOnlineWithAChangedSubroutineEndsInConfigure) {
    // Both mode words are set directly, the application's and the strategy's, so the test starts
    // in Online mode without passing the checks of a real mode change.
    app.SetMode(NxAppCore::modeOnline);
    Strategy().SetMode(NxAppCore::modeOnline);
    // Makes ResolveSubroutineFiles return 0 without reaching the application's own code, which
    // stands for a changed subroutine.
    app.resolveResult = 0;
    app.OnModeDebug();
    // Comparing the whole list also proves that no download question was asked before the fall
    // back to Configure mode.
    EXPECT_EQ(
        Texts(),
        std::vector<std::string>{
            "Online changes have been detected in this strategy.  However,\nchanges have been made to "
            "subroutines referenced by this \nstrategy.  Partial Online downloads are not possible. "
            "\nPlease recompile all changes related to this strategy. \nSwitching to Configure mode.\n"});
    EXPECT_EQ(app.GetMode(), NxAppCore::modeConfigure);
    EXPECT_EQ(Strategy().GetMode(), NxAppCore::modeConfigure);
    EXPECT_EQ(Engine(), nullptr);
}

TEST_F(ModeCommandsTest, TheStrategyStartsOnlyAfterADownload) {
    Strategy().GetSettings().m_bStartAfterDownload = 1;
    DebugWithDownload();
    EXPECT_TRUE(Sent("_RUN"));

    app.OnModeConfigure();
    EXPECT_EQ(Engine(), nullptr);
    // Forgets the _RUN of the first entry, so the check below sees only what the second entry
    // sends.
    m_engine.ClearRequests();
    app.OnModeDebug();
    ASSERT_NE(Engine(), nullptr);
    EXPECT_EQ(debugHooks->windows.size(), 1u);
    EXPECT_FALSE(Sent("_RUN"));
}

// A step after the run file went over that fails (the check, the port set-up, permanent
// storage) fails the download unless the user answered Ignore: then the remaining steps run and
// the strategy starts as after a good download.
TEST_F(ModeCommandsTest, AFailureAfterTheRunFileFailsTheDownloadUnlessIgnored) {
    const std::string kDownloadStatus = "?EXISTS DL.STAT SWAP DROP .IF 0 DL.STAT .THEN";
    struct Case {
        const char* name;
        const char* command; // the engine fails it
        FakeControlEngine::Reply reply;
        std::vector<int> answers; // after Yes to the download question
        bool entered;
    };
    // A reply of -36 fails the command itself. In the storage case the command succeeds with 0 and
    // the failure is in the reply text, "-67". That message offers only OK, so no answer is queued
    // and the download cannot be ignored.
    const Case cases[] = {
        {"check failing, Ignore", "MAKECHECK", {-36}, {IDIGNORE}, true},
        {"check failing, Abort", "MAKECHECK", {-36}, {IDABORT}, false},
        {"port set-up failing, Ignore", " ; ", {-36}, {IDIGNORE}, true},
        {"port set-up failing, Abort", " ; ", {-36}, {IDABORT}, false},
        {"permanent storage full (OK alone)", "BurnIt .", {0, "-67"}, {}, false},
    };
    Strategy().GetSettings().m_bStartAfterDownload = 1;
    Strategy().GetSettings().m_bSavePermanentAfterDownload = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's failing reply is added first and so wins over the fixture's good reply for
        // the same word, which ResetRules adds afterwards.
        ResetRules([&] {
            m_engine.AddRule(Match::exact, c.command, {c.reply});
            m_engine.AddRule(Match::exact, "_END", {{0}});
            m_engine.AddRule(Match::exact, "_RUN", {{0}});
            m_engine.AddRule(Match::exact, "EMPTY ", {{0}});
            m_engine.AddRule(Match::exact, "*_HSV_INIT_IO PRINT$", {{0}});
            m_engine.AddRule(Match::exact, "FILENAME", {{-1}});
        });
        m_engine.ClearRequests();
        app.Messages().Clear();
        // Answers are used in order: Yes to the download question, then the case's reply to the
        // failure message.
        app.Messages().QueueAnswer(IDYES);
        for (int answer : c.answers)
            app.Messages().QueueAnswer(answer);
        app.OnModeDebug();
        EXPECT_EQ(Engine() != nullptr, c.entered) << ::testing::PrintToString(Texts());
        EXPECT_EQ(app.GetMode(), c.entered ? NxAppCore::modeDebug : NxAppCore::modeConfigure);
        EXPECT_EQ(Downloaded(), true);
        // The storage word comes after the check and the port set-up, so an Abort there means it
        // is never sent. In the storage case it is sent although Debug mode is not entered,
        // because its own reply is the failure. The std::string makes this a comparison of text,
        // not of pointers.
        EXPECT_EQ(Sent("BurnIt ."), c.entered || c.command == std::string("BurnIt ."));
        EXPECT_EQ(Sent(kDownloadStatus), c.entered);
        EXPECT_EQ(Sent("_RUN"), c.entered) << "started only after a download that counts";
        // A failed case is already back in Configure mode; an entered one must leave Debug mode so
        // that the next case starts from there too.
        if (c.entered)
            app.OnModeConfigure();
    }
}

TEST_F(ModeCommandsTest, ClearRamReportsTheMemoryAndDownloadsAgain) {
    DebugWithDownload();
    app.Messages().Clear();
    app.Messages().QueueAnswer(IDYES);
    app.OnClearRam();
    const std::vector<std::string> texts = Texts();
    // Stops the test here if a message is missing, since texts[1] is read next.
    ASSERT_GE(texts.size(), 2u);
    // The number is the fixture's scripted reply to "AVAIL . ".
    EXPECT_EQ(texts[1], "1000000 bytes remaining");
    EXPECT_TRUE(Sent("EMPTY "));
    EXPECT_EQ(debugHooks->windows.size(), 2u) << "the forced download";
    EXPECT_EQ(Strategy().GetFullDownloadInProgress(), 0);
    EXPECT_EQ(app.GetMode(), NxAppCore::modeDebug);

    // No: nothing happens.
    app.Messages().Clear();
    app.Messages().QueueAnswer(IDNO);
    // The first half sent "EMPTY ", so the record must be emptied before its absence can be
    // checked.
    m_engine.ClearRequests();
    app.OnClearRam();
    EXPECT_FALSE(Sent("EMPTY "));
    EXPECT_EQ(debugHooks->windows.size(), 2u);
}

TEST_F(ModeCommandsTest, TheMessageViewerAlternates) {
    DebugWithDownload();
    const std::string viewer = Engine()->GetLogFilePath().toStdString() + " 500";
    // Each call flips logging, and a viewer starts only when it goes on: one viewer after the
    // first call, still one after the second, two after the third.
    const struct {
        int logging;
        std::vector<std::string> viewers;
    } steps[] = {{1, {viewer}}, {0, {viewer}}, {1, {viewer, viewer}}};
    for (const auto& step : steps) {
        app.OnMessageViewer();
        EXPECT_EQ(Engine()->m_bLogEnabled, step.logging);
        EXPECT_EQ(debugHooks->viewers, step.viewers);
    }
}

TEST_F(ModeCommandsTest, RunAndStopPromptUntilTheBoxTurnsItOff) {
    app.SetDebuggerPromptForStartOrStop(1);
    debugHooks->promptTurnsOff = true;
    // 2 is the Cancel answer. The hook clears the setting before returning it, so the later stop
    // and run add no prompt to the list.
    debugHooks->promptAnswer = 2;
    app.OnDebugRun();
    EXPECT_EQ(debugHooks->prompts, std::vector<int>{1});
    EXPECT_EQ(app.GetDebuggerPromptForStartOrStop(), 0) << "the box clears the setting even on Cancel";
    app.OnDebugStop();
    app.OnDebugRun();
    EXPECT_EQ(debugHooks->prompts, std::vector<int>{1});
}

TEST_F(ModeCommandsTest, ARecentWatchFileThatFailsIsRemoved) {
    NxRecentWatchWindows& recent = Strategy().GetSettings().m_RecentWatchWindows;
    recent.Add("/b.iwc");
    // Added last, "/a.iwc" takes the first place, which command 33011 opens. Once it fails and is
    // removed, "/b.iwc" moves up and the same command opens that one.
    recent.Add("/a.iwc");
    app.unopenable.insert("/a.iwc");
    app.OnRecentWatchWindow(33011);
    EXPECT_EQ(recent.GetEntries(), std::vector<NxLumenString>{"/b.iwc"});
    EXPECT_TRUE(Strategy().GetSettings().m_lstWatchWindows.empty());
    app.OnRecentWatchWindow(33011);
    EXPECT_EQ(Strategy().GetSettings().m_lstWatchWindows, std::vector<NxLumenString>{"/b.iwc"});
    app.OnRecentWatchWindow(33015);
    EXPECT_EQ(app.openedWatchFiles.size(), 2u) << "no entry at that place";
}

TEST_F(ModeCommandsTest, WatchWindowsReopenFromTheirArchivedPlaces) {
    ASSERT_TRUE(QDir(app.dir.path()).mkdir("Watch Windows"));
    const std::string archive = Folder() + "Watch Windows/";
    build_test::WriteFile(archive + "one.iwc", "w");
    build_test::WriteFile(archive + "two.iwc", "w");
    build_test::WriteFile(Folder() + "three.iwc", "w");
    build_test::WriteFile(Folder() + "here.iwc", "w");
    struct Case {
        const char* name;
        std::vector<NxLumenString> stored;
        std::vector<int> answers;
        std::vector<std::string> texts;
        // "opened" lists every path the application tried to open, including those that failed;
        // "kept" is the stored list afterwards.
        std::vector<NxLumenString> opened, kept;
        bool modified;
    };
    // The question comes only when none of the stored files is in place. Yes replaces the stored
    // paths with the archived ones and marks the strategy modified. After No the old path is still
    // tried, fails and is dropped. In the last case here.iwc exists, so the two missing files are
    // dropped without a question, and the strategy stays unmodified.
    const Case cases[] = {
        {"two in the archive folder, Yes",
         {"/gone/one.iwc", "/gone/two.iwc"},
         {IDYES},
         {"The watch window files were not found in their original location. Archived copies were found "
          "at\n\n\"" +
          archive + "\"\n\nDo you want to use the watch windows from this location?"},
         {archive + "one.iwc", archive + "two.iwc"},
         {archive + "one.iwc", archive + "two.iwc"},
         true},
        {"one in the strategy folder, No",
         {"/gone/three.iwc"},
         {IDNO},
         {"The watch window file \n\n\"/gone/three.iwc\"\n\nwas not found in its original location. An "
          "archived "
          "copy was found at\n\n\"" +
          Folder() + "\"\n\nDo you want to use the watch window from this location?"},
         {"/gone/three.iwc"},
         {},
         false},
        {"one of three in place: no question",
         {"/gone/one.iwc", Folder() + "here.iwc", "/gone/two.iwc"},
         {},
         {},
         {"/gone/one.iwc", Folder() + "here.iwc", "/gone/two.iwc"},
         {Folder() + "here.iwc"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strategy().GetSettings().m_lstWatchWindows = c.stored;
        app.unopenable = {"/gone/one.iwc", "/gone/two.iwc", "/gone/three.iwc"};
        app.openedWatchFiles.clear();
        app.Messages().Clear();
        for (int answer : c.answers)
            app.Messages().QueueAnswer(answer);
        // Cleared for each case, so the last check sees only what ReopenWatchWindows did to the
        // flag.
        Strategy().SetModifiedFlag(0);
        app.ReopenWatchWindows(Strategy());
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(app.openedWatchFiles, c.opened);
        EXPECT_EQ(Strategy().GetSettings().m_lstWatchWindows, c.kept);
        EXPECT_EQ(Strategy().IsModified() != 0, c.modified);
    }
}

} // namespace
