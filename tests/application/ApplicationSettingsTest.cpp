// The application's settings: the start-up parameters read at start-up and written at exit, the
// documents open at the last close, and the recent-file list.

#include "strategy/StrategyLifecycleTestSupport.h"

#include "platform/settings/Settings.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using lifecycle_test::LifecycleFixture;

constexpr const char* kStartupKey = "Software\\Velkor\\Zel Control\\Startup Parameters";
constexpr const char* kDocumentsKey = "Software\\Velkor\\Zel Control\\Documents";

// The order matters: the tests compare this list as a whole with what EnumerateValues returns, so
// a parameter added to the exit write must be added here at the same position, and the two checks
// for 14 values must follow.
const std::vector<std::string> kWrittenAtExit = {
    "Load Last Strategy",
    "Load Last Mode",
    "Prompt For Save",
    "Last Directory",
    "Show Type Info",
    "Debugger Performance",
    "Debugger Autocenter",
    "Debugger Prompt For Start or Stop",
    "Do not search script blocks when adding items",
    "Do not search script blocks when renaming items",
    "Allow Points and Variables with references to be deleted",
    "Automatically detect and add modules",
    "Automatically create channels",
    "Create channels format string",
};

class ApplicationSettingsTest : public LifecycleFixture {
protected:
    Settings& S() { return app.GetSettings(); }
    // The odd fallback makes a missing value fail the comparison, where a fallback of 0 or 1 could
    // pass for a stored setting.
    uint32_t Dword(const char* key, const char* name) { return S().GetDword(key, name, 0xDEADBEEF); }
};

TEST_F(ApplicationSettingsTest, NoKeyLeavesTheDefaultsAndExitWritesFourteenValuesInTableOrder) {
    // Nothing has been stored yet, so this read has to leave the built-in defaults in place, and
    // the write below then puts those same defaults into the settings.
    app.ReadStartupParameters();
    const NxStartupParameters& p = app.GetStartupParameters();
    EXPECT_EQ(p.loadLastStrategy, 0);
    EXPECT_EQ(p.promptForSave, 1);
    EXPECT_EQ(p.createChannelsFormat, "%1_%2_%3%4");
    EXPECT_EQ(app.GetDebuggerPerformance(), 2);
    EXPECT_EQ(app.GetEnableFourNullsCheck(), 1);

    app.WriteStartupParameters();
    EXPECT_EQ(S().EnumerateValues(kStartupKey), kWrittenAtExit);
    EXPECT_EQ(S().ValueType(kStartupKey, "Last Directory"), Settings::Type::string);
    EXPECT_EQ(S().ValueType(kStartupKey, "Load Last Strategy"), Settings::Type::dword);
    EXPECT_EQ(Dword(kStartupKey, "Automatically detect and add modules"), 1u);
    EXPECT_EQ(S().GetString(kStartupKey, "Create channels format string", ""), "%1_%2_%3%4");
}

TEST_F(ApplicationSettingsTest, StoredValuesAreReadWhateverTheirTypeAndTheThreeOutsideValuesAreNeverWritten) {
    ASSERT_TRUE(S().WriteDword(kStartupKey, "Load Last Strategy", 1));
    ASSERT_TRUE(S().WriteDword(kStartupKey, "Debugger Performance", 6));
    // A number stored as bytes is taken as its first four.
    const uint8_t bytes[6] = {5, 0, 0, 0, 9, 9};
    // Six bytes go in. The first four, 5 0 0 0 with the lowest byte first, make 5; the two 9s
    // behind them must not count.
    ASSERT_TRUE(S().WriteBinary(kStartupKey, "Online changes delay", bytes, sizeof bytes));
    ASSERT_TRUE(S().WriteDword(kStartupKey, "Enable Download Before", 1));
    ASSERT_TRUE(S().WriteDword(kStartupKey, "Enable Four Nulls Check", 0));
    // Of the 300 characters 259 survive, since the last place in the 260-byte buffer is taken by
    // the terminating zero.
    ASSERT_TRUE(S().WriteString(kStartupKey, "Last Directory", std::string(300, 'd')));
    // Too short to be a number: the default stays.
    ASSERT_TRUE(S().WriteBinary(kStartupKey, "Show Type Info", bytes, 2));

    app.ReadStartupParameters();
    const NxStartupParameters& p = app.GetStartupParameters();
    EXPECT_EQ(p.loadLastStrategy, 1);
    EXPECT_EQ(app.GetDebuggerPerformance(), 6);
    EXPECT_EQ(p.onlineChangesDelay, 5);
    EXPECT_EQ(app.GetEnableDownloadBefore(), 1);
    EXPECT_EQ(app.GetEnableFourNullsCheck(), 0);
    EXPECT_EQ(p.lastDirectory, std::string(259, 'd')) << "a 260-byte buffer";
    EXPECT_EQ(p.showTypeInfo, 1);

    // Deleting the key removes what the test stored by hand, so everything found afterwards was
    // put there by the write. The 1 and the 6 checked below therefore come from the parameters in
    // memory, and the delay, download and four-nulls values must not reappear.
    ASSERT_TRUE(S().DeleteKey(kStartupKey));
    app.WriteStartupParameters();
    EXPECT_EQ(S().EnumerateValues(kStartupKey), kWrittenAtExit);
    EXPECT_EQ(Dword(kStartupKey, "Load Last Strategy"), 1u);
    EXPECT_EQ(Dword(kStartupKey, "Debugger Performance"), 6u);
}

TEST_F(ApplicationSettingsTest, RecentFilesTakeStrategyFilesOnlyAndKeepTen) {
    struct Case {
        const char* name;
        std::string path;
        bool enters;
    };
    const Case cases[] = {
        {"strategy", "/s/Plant.idb", true},  {"upper case", "/s/PLANT2.IDB", true},
        {"chart", "/s/Main.cht", false},     {"subroutine", "/s/Fill.isb", false},
        {"watch window", "/s/W.wth", false}, {"shorter than the extension", "idb", false},
        {"extension alone", ".idb", true},
    };
    for (const Case& c : cases) {
        app.AddToRecentFileList(c.path);
        const auto& list = app.GetRecentFileList();
        // The emptiness test comes first because front() on an empty list is undefined. A refused
        // path leaves the previous head in place: after "/s/Main.cht" the front is still
        // "/s/PLANT2.IDB".
        EXPECT_EQ(!list.empty() && list.front() == c.path, c.enters) << c.name;
    }
    // Twelve additions overflow the limit of ten, leaving S11 down to S2 with the newest first.
    // "/s/s5.IDB" then matches the listed S5 despite its different case and goes to the front in
    // its new spelling, which puts S11 at index 1.
    for (int i = 0; i < 12; ++i)
        app.AddToRecentFileList("/s/S" + std::to_string(i) + ".idb");
    app.AddToRecentFileList("/s/s5.IDB");
    ASSERT_EQ(app.GetRecentFileList().size(), 10u);
    EXPECT_EQ(app.GetRecentFileList()[0], "/s/s5.IDB") << "a path already listed moves to the top";
    EXPECT_EQ(app.GetRecentFileList()[1], "/s/S11.idb");

    app.SaveRecentFileList();
    // Loading happens while the list in memory is still full, and the result must again be ten
    // entries with the same head.
    app.LoadRecentFileList();
    EXPECT_EQ(app.GetRecentFileList().size(), 10u);
    EXPECT_EQ(app.GetRecentFileList()[0], "/s/s5.IDB");
}

TEST_F(ApplicationSettingsTest, TheDocumentListIsRewrittenAndReopeningSkipsMissingFiles) {
    // Stale values from an earlier close disappear with the key.
    ASSERT_TRUE(S().WriteString(kDocumentsKey, "Subroutine 4", "/gone.isb"));
    ASSERT_TRUE(S().WriteDword(kDocumentsKey, "Subroutine Count", 5));
    // With nothing open the list is still written: an empty strategy path and a count of 0.
    app.SaveOpenDocumentList();
    EXPECT_EQ(S().EnumerateValues(kDocumentsKey), (std::vector<std::string>{"Strategy", "Subroutine Count"}));
    // The fallback "x" tells a stored empty string from a missing value, which would return "x".
    EXPECT_EQ(S().GetString(kDocumentsKey, "Strategy", "x"), "");
    EXPECT_EQ(Dword(kDocumentsKey, "Subroutine Count"), 0u);

    CStrategyDoc* strategy = CreateStrategy("Tank");
    ASSERT_NE(strategy, nullptr);
    app.SaveOpenDocumentList();
    EXPECT_EQ(S().GetString(kDocumentsKey, "Strategy", ""), Path("Tank.idb"));
    // Only the document's path changes here; the strategy file on disk keeps its .idb name. The
    // recorded path must name that file, or reopening would not find it.
    strategy->SetPathName(Path("Tank.cdb"));
    app.SaveOpenDocumentList();
    EXPECT_EQ(S().GetString(kDocumentsKey, "Strategy", ""), Path("Tank.idb")) << "the extension becomes .idb";
    strategy->SetPathName(Path("Tank.idb"));
    strategy->OnCloseDocument();
    ExpectNothingOpen();

    // Reopening: the strategy opens; missing subroutine files are skipped.
    ASSERT_TRUE(S().WriteDword(kDocumentsKey, "Subroutine Count", 2));
    ASSERT_TRUE(S().WriteString(kDocumentsKey, "Subroutine 0", Path("Missing.isb")));
    // The second entry is an empty path, which has to be passed over just like the path of a file
    // that does not exist.
    ASSERT_TRUE(S().WriteString(kDocumentsKey, "Subroutine 1", ""));
    app.ReopenLastDocuments();
    ASSERT_NE(app.GetStrategyDoc(), nullptr);
    EXPECT_EQ(app.GetStrategyDoc()->GetPathName(), Path("Tank.idb"));
    EXPECT_TRUE(app.GetSubroutineTemplate().GetDocuments().empty());
    app.GetStrategyDoc()->OnCloseDocument();

    // A recorded strategy that is gone opens nothing.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("Tank.idb"))));
    app.ReopenLastDocuments();
    EXPECT_EQ(app.GetStrategyDoc(), nullptr);
}

TEST_F(ApplicationSettingsTest, ExitWritesTheParametersAndKeepsTheRecentListOutOfBatchMode) {
    app.AddToRecentFileList("/s/Plant.idb");
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(S().EnumerateValues(kStartupKey).size(), 14u);
    EXPECT_EQ(S().GetString("Software\\Velkor\\Zel Control Ondel\\Recent File List", "File1", ""),
              "/s/Plant.idb");

    // The first exit wrote the recent list, so its key has to go before the second exit. Otherwise
    // the final check would find the old key whatever batch mode did.
    ASSERT_TRUE(S().DeleteKey("Software\\Velkor\\Zel Control Ondel"));
    app.SetBatchMode(1);
    app.AddToRecentFileList("/s/Other.idb");
    app.ExitInstance();
    EXPECT_FALSE(S().OpenKey("Software\\Velkor\\Zel Control Ondel")) << "batch mode leaves the recent list";
}

} // namespace

namespace {

// A main window that records what the start-up asks of it and closes at once.
class RecordingFrame : public NxMainFrameSeam {
public:
    // The application owns the frame through a unique_ptr, so the calls go into a vector of the
    // test, which can be read once the run is over.
    explicit RecordingFrame(std::vector<std::string>& calls) : m_calls(calls) {}
    void ShowMainWindow() override {
        m_calls.push_back("show");
        // From here on IsClosed answers true, so RunMainWindow can return without a user closing
        // anything. CloseMainWindow just records its call and leaves this flag alone.
        m_closed = true;
    }
    void ShowSplash() override { m_calls.push_back("splash"); }
    void UpdateStatusBarForMode(int mode) override { m_calls.push_back("panes " + std::to_string(mode)); }
    int SetToolbarMode(int mode) override {
        m_calls.push_back("toolbar " + std::to_string(mode));
        return 1;
    }
    void CloseMainWindow() override { m_calls.push_back("close"); }
    bool IsClosed() const override { return m_closed; }

private:
    std::vector<std::string>& m_calls;
    bool m_closed = false;
};

class StartupApp : public lifecycle_test::LifecycleApp {
public:
    // Nothing is really opened: the path is noted and null returned, so the rows check which paths
    // the start-up asks for, not what loading them does.
    NxDocument* OpenDocumentFile(const std::string& path) override {
        m_opened.push_back(path);
        return nullptr;
    }
    std::vector<std::string> m_opened;
};

TEST(ApplicationStartup, TheSplashShowsOnlyWithoutAFileAndTheWindowStartsInConfigureMode) {
    struct Case {
        const char* name;
        QStringList files;
        bool loadLast;
        std::vector<std::string> calls;
        std::vector<std::string> opened;
    };
    QTemporaryDir folder;
    const std::string strategy = QDir(folder.path()).filePath("Plant.idb").toStdString();
    // The temporary QFile closes at the end of the statement and leaves an empty Plant.idb, which
    // is what the chart row has to find beside Pump.cht.
    QFile(QString::fromStdString(strategy)).open(QIODevice::WriteOnly);
    // Rows that pass an argument also set loadLast, which shows that an argument takes precedence:
    // the chart without a strategy and the empty path open nothing, although Plant.idb is recorded
    // as the last document.
    const Case cases[] = {
        {"no file", {}, false, {"splash", "show", "panes 0", "toolbar 0"}, {}},
        {"a strategy file",
         {QString::fromStdString(strategy)},
         true,
         {"show", "panes 0", "toolbar 0"},
         {strategy}},
        {"no file, last documents", {}, true, {"splash", "show", "panes 0", "toolbar 0"}, {strategy}},
        // A chart opens in the strategy of its folder; without one the program ends.
        {"a chart",
         {QDir(folder.path()).filePath("Pump.cht")},
         true,
         {"show", "panes 0", "toolbar 0"},
         {strategy}},
        {"a chart without a strategy beside it",
         {QDir(folder.path()).filePath("empty/Pump.cht")},
         true,
         {"show", "panes 0", "toolbar 0", "close"},
         {}},
        // An empty argument ("") names no file: the window stays up with nothing opened.
        {"an empty path", {QString()}, true, {"show", "panes 0", "toolbar 0"}, {}},
    };
    // The folder exists but holds no strategy, so the lookup beside "empty/Pump.cht" fails for
    // that reason and not because the folder is missing.
    QDir(folder.path()).mkdir("empty");
    for (const Case& c : cases) {
        StartupApp app;
        app.GetSettings().WriteString("Software\\Velkor\\Zel Control\\Documents", "Strategy", strategy);
        app.GetStartupParameters().loadLastStrategy = c.loadLast;
        // Starting from mode 2 makes the final check for 0 meaningful: the run itself must have
        // reset the mode, as "panes 0" and "toolbar 0" also show.
        app.SetMode(2);
        std::vector<std::string> calls;
        app.SetMainFrameFactory([&calls] { return std::make_unique<RecordingFrame>(calls); });
        EXPECT_EQ(app.RunMainWindow(c.files), 0) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(app.m_opened, c.opened) << c.name;
        EXPECT_EQ(app.GetMode(), 0) << c.name;
        EXPECT_EQ(app.GetSettings().EnumerateValues(kStartupKey).size(), 14u) << c.name << ": exit ran";
    }
}

} // namespace

namespace {

TEST(ApplicationOptions, OkTakesTheTenSettingsAndInDebugModeOnlyTheDebuggers) {
    struct Case {
        const char* name;
        int mode;
        int answer;
        bool all, debugger;
    };
    for (const Case& c : {Case{"Configure, OK", 0, 1, true, true}, Case{"Debug, OK", 1, 1, false, true},
                          Case{"Configure, Cancel", 0, 2, false, false}}) {
        // Each row gets a new application, so settings accepted in one row cannot carry over into
        // the next.
        NxLumenApp app;
        app.SetMode(c.mode);
        // No row expects -1, so a sheet that was never run fails the check below.
        int sheetMode = -1;
        app.SetOptionsSheetRunner([&](NxApplicationOptions& o, int debugMode) {
            sheetMode = debugMode;
            EXPECT_EQ(o.promptForSave, 1) << c.name << ": the sheet starts from the settings";
            // The ten values are assigned by position and depend on the member order of
            // NxApplicationOptions. They are written even when the answer is 2, so the Cancel row
            // shows that edits made in the sheet are dropped.
            o = {1, 1, 0, 0, 5, 0, 0, 1, 1, 1};
            return c.answer;
        });
        app.OnOptions();
        EXPECT_EQ(sheetMode, c.mode == 1 ? 1 : 0) << c.name;
        const NxApplicationOptions after = app.GetApplicationOptions();
        EXPECT_EQ(after.loadLastMode == 1 && after.loadLastStrategy == 1 && after.promptForSave == 0 &&
                      after.showTypeInfo == 0 && after.noScriptSearchWhenAdding == 1 &&
                      after.noScriptSearchWhenRenaming == 1 && after.allowDeletingReferencedItems == 1,
                  c.all)
            << c.name;
        // These three are also taken in Debug mode. With mode 1 and answer 1 this condition must
        // hold with 5, 0 and 0, while the one above, on the other seven settings, must not.
        EXPECT_EQ(after.debuggerPerformance == 5 && after.debuggerAutocenter == 0 &&
                      after.debuggerPromptForStartOrStop == 0,
                  c.debugger)
            << c.name;
    }
}

} // namespace
