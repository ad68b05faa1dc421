#pragma once
// A strategy "My Plant" in a temporary folder whose charts "compile" into small code files, on
// an application that talks to the fake control engine "Plant" on 127.0.0.1; the download
// window, the download warning, the save prompt, the start/stop prompt and watch windows are
// scripted. Debug mode entered here runs the real engine thread, paused until the entry ends;
// the communication library records what it is asked.

#include "LinkTestSupport.h"
#include "RecordingLinkwire.h"
#include "fakes/ScriptedDownloadProgress.h"
#include "strategy/StrategyBuildTestSupport.h"

#include "database/NxControllerList.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/link/LinkwireTcp.h"
#include "fakes/DebuggerProcessState.h"
#include "platform/settings/NxControllerNames.h"

#include <QFile>

#include <functional>
#include <map>
#include <set>

namespace mode_test {

using Match = FakeControlEngine::Match;

// The download windows and prompts, as scripted.
class ScriptedModeDebugHooks : public DebugUiHooks {
public:
    // A download window that leaves its stages behind when it goes.
    class Progress : public ScriptedDownloadProgress {
    public:
        explicit Progress(ScriptedModeDebugHooks& hooks) : m_hooks(hooks) {}
        ~Progress() override { m_hooks.downloads.push_back(Stages()); }

    private:
        ScriptedModeDebugHooks& m_hooks;
    };

    std::unique_ptr<NxDownloadProgressSeam>
    CreateDownloadProgress(int layoutFlags, int fullDownload,
                           const std::vector<NxLumenString>& files) override {
        windows.push_back({layoutFlags, fullDownload, files});
        auto progress = std::make_unique<Progress>(*this);
        if (script)
            script(*progress);
        return progress;
    }
    int RunDownloadWarning(const NxDownloadWarning& warning) override {
        warnings.push_back(warning);
        return warningAnswer;
    }
    int RunDebugPrompt(int start) override {
        prompts.push_back(start);
        if (promptTurnsOff)
            NxGetAppCore()->SetDebuggerPromptForStartOrStop(0);
        return promptAnswer;
    }
    void StartMessageViewer(const QString& logFile, int intervalMs) override {
        viewers.push_back(logFile.toStdString() + " " + std::to_string(intervalMs));
    }

    struct Window {
        int layoutFlags;
        int fullDownload;
        std::vector<NxLumenString> files;
    };
    std::vector<Window> windows;
    // The stages each download window saw, in the order the windows went.
    std::vector<std::vector<int>> downloads;
    std::function<void(ScriptedDownloadProgress&)> script;
    std::vector<NxDownloadWarning> warnings;
    int warningAnswer = 1;
    std::vector<int> prompts;
    int promptAnswer = 1;
    bool promptTurnsOff = false;
    std::vector<std::string> viewers;
};

class ScriptedModeStrategyHooks : public StrategyUiHooks {
public:
    int CountOpenScriptEditors() override { return scriptEditors; }
    int RunSavePrompt() override {
        ++savePrompts;
        return savePromptAnswer;
    }
    int scriptEditors = 0;
    int savePrompts = 0;
    int savePromptAnswer = 6;
};

// The strategy document: charts changed online append their code to their ".con" file.
class ModeDoc : public build_test::BuildDoc {
public:
    int CompileChartDocument(CChartDoc& document, LoggingProgressWindow* progress) override {
        std::unique_ptr<NxLumenItem> item;
        NxGetAppDatabase()->GetDataDude().FindItemById(item, document.GetFlowchartId(),
                                                       NxTypeMask(0, 0x100, 0, 0, 0), NxScopeStrategy, -1);
        auto* chart = dynamic_cast<NxChart*>(item.get());
        if (!chart || !chart->m_bOnlineChange)
            return BuildDoc::CompileChartDocument(document, progress);
        log.push_back("online " + document.GetTitle());
        if (!onlineCompileResult)
            return 0;
        QFile file(QString::fromStdString(GetStrategyFolder() + document.GetTitle() + ".con"));
        file.open(QIODevice::Append);
        file.write(("\\ online code of " + document.GetTitle() + "\r\n").c_str());
        return 1;
    }
    int onlineCompileResult = 1;
};

class ModeApp : public unit_items_test::UnitItemsApp {
public:
    ModeApp() : progress(SetProgressService(std::make_unique<ScriptedProgressService>())) {
        document.SetStrategyPath(NxFileName(dir.path().toStdString() + "/My Plant.idb"));
        TagVaultTime time;
        time.month = 12;
        time.day = 14;
        time.year = 2026;
        time.hour = 5;
        time.minute = 6;
        time.second = 7;
        document.SetSaveTime(time);
        document.SetNeedsCompile(1);
    }
    CStrategyDoc* GetStrategyDoc() const override { return &document; }
    void OnFileSaveAll() override { ++saveAlls; }
    NxLumenString OpenWatchWindowFile(const NxLumenString& path) override {
        openedWatchFiles.push_back(path);
        return unopenable.count(path) ? NxLumenString() : NxLumenString("Watch " + path);
    }
    int ResolveSubroutineFiles(int reload) override {
        return resolveResult ? NxLumenApp::ResolveSubroutineFiles(reload) : 0;
    }
    CChartDoc* FindChartDoc(int chartId) const override {
        auto found = openCharts.find(chartId);
        return found == openCharts.end() ? nullptr : found->second;
    }
    // The Powerup chart (id 0).
    void StorePowerup() {
        NxChart chart;
        chart.SetId(0);
        chart.SetName("Powerup");
        Store(chart);
    }

    QTemporaryDir dir;
    ScriptedProgressService& progress;
    mutable ModeDoc document;
    int saveAlls = 0;
    std::vector<NxLumenString> openedWatchFiles;
    std::set<NxLumenString> unopenable;
    int resolveResult = 1;
    std::map<int, CChartDoc*> openCharts;
};

class ModeFixture : public ::testing::Test {
protected:
    // The limit the time-out rules are tested from (below every estimate of a run file, yet long
    // for a reply of the fake engine); the fixture's own limits are ones no loaded machine reaches.
    static constexpr int kReplyTimeout = 2000;
    static constexpr int kFixtureReplyTimeout = 30000;
    static constexpr int kConnectTimeout = 30000;

    void SetUp() override {
        EnsureCoreApplication();
        ResetDebuggerProcessState();
        ASSERT_TRUE(m_engine.Start());
        m_recorder = &app.SetLinkwire(std::make_unique<RecordingLinkwire>());
        m_link = &m_recorder->Tcp();
        m_link->SetControllerNamesFolder(app.dir.path());
        m_link->SetConnectTimeout(kConnectTimeout);
        m_link->SetDefaultReplyTimeout(kFixtureReplyTimeout);
        ASSERT_TRUE(NxControllerNames(app.dir.path()).WriteAddress("Plant", m_engine.Address()));
        debugHooks = &app.GetUiHooks().SetDebug(std::make_unique<ScriptedModeDebugHooks>());
        strategyHooks = &app.GetUiHooks().SetStrategy(std::make_unique<ScriptedModeStrategyHooks>());
        // The engine thread runs on the real clock: its idle passes pause between polls.
        app.SetDebugDudeFactory([this] {
            auto engine = std::make_unique<NxDebugDude>();
            engine->GetTapline().SetFolder(app.dir.path());
            return engine;
        });

        Strategy().SetTitle("My Plant");
        app.StorePowerup();
        AddChart("Main", 1);
        NxControllerList& engines = *Strategy().GetControllerList();
        engines.AddTail(std::make_unique<NxVintraController>("Plant", m_engine.Address()));
        ASSERT_EQ(Strategy().SetActiveController(engines.GetAt(0)), 1);

        // No archive of the strategy at a download: the strategy has no files of its own here.
        Strategy().GetSettings().m_bArchiveOnDownload = 0;
        AddEngineRules();
    }
    void TearDown() override {
        if (Strategy().GetDebugDude()) {
            g_bDebuggerQuit = 1;
            Strategy().SetDebugDude(nullptr);
        }
        ResetDebuggerProcessState();
    }

    // What the engine's set-up and query words answer. Rules are tried in the order added: a
    // test's own rules go first (ResetRules).
    void AddEngineRules(const std::string& firmware = "R10.5a") {
        m_engine.AddRule(Match::exact, "Rev", {{0, firmware}});
        m_engine.AddRule(Match::exact, "F", {{0, std::string(4, '\0')}});
        m_engine.AddRule(Match::exact, " ; ", {{0}});
        m_engine.AddRule(Match::exact, "MAKECHECK", {{0}});
        m_engine.AddRule(Match::exact, "CLEAR.BREAKS ", {{0}});
        m_engine.AddRule(Match::pattern, "[01] I!AUTORUN", {{0}});
        m_engine.AddRule(Match::exact, "?EXISTS DL.STAT SWAP DROP .IF 0 DL.STAT .THEN", {{0}});
        m_engine.AddRule(Match::pattern, "[0-9.]+ AcquireLC \\.", {{0, "1"}});
        m_engine.AddRule(Match::exact, "ReleaseLC", {{0}});
        m_engine.AddRule(Match::exact, "BurnIt .", {{0, "0"}});
        m_engine.AddRule(Match::pattern, "[0-9]+ BP@ .*", {{0, "0 0 0"}});
        m_engine.AddRule(Match::pattern, "&.* \\?BITSTAT \\.", {{0, "0"}});
        m_engine.AddRule(Match::prefix, "ANY.TASKS?", {{0, "0"}});
        m_engine.AddRule(Match::exact, "AVAIL . ", {{0, "1000000"}});
        m_engine.AddRule(Match::exact, "NEW $$$.RUN FORGET $$$.RUN ", {{0}});
    }
    void ResetRules(const std::function<void()>& ownRules = {}, const std::string& firmware = "R10.5a") {
        m_engine.ClearRules();
        if (ownRules)
            ownRules();
        AddEngineRules(firmware);
    }
    ModeDoc& Strategy() { return app.document; }
    void AddChart(const std::string& name, int id, int onlineChange = 0) {
        NxChart chart;
        chart.SetId(id);
        chart.SetName(name);
        chart.m_bOnlineChange = onlineChange;
        app.Store(chart);
    }
    // Every chart compiled, so that Configure mode leaves nothing that refuses Online mode.
    void MarkChartsCompiled() {
        for (int id : {0, 1}) {
            std::unique_ptr<NxLumenItem> item;
            app.GetDataDude().FindItemById(item, id, NxTypeMask(0, 0x100, 0, 0, 0), NxScopeStrategy, -1);
            auto& chart = dynamic_cast<NxChart&>(*item);
            chart.m_bNeedsCompile = 0;
            app.GetDataDude().UpdateItem(chart, nullptr, 0, NxScopeStrategy, -1, 0, 0);
        }
    }
    NxDebugDude* Engine() { return dynamic_cast<NxDebugDude*>(Strategy().GetDebugDude()); }
    // Enters Debug mode from Configure mode as the application's command does.
    bool EnterDebug() {
        app.SetMode(NxAppCore::modeDebug);
        return Strategy().ChangeMode(NxAppCore::modeDebug);
    }
    bool LeaveDebug() {
        app.SetMode(NxAppCore::modeConfigure);
        return Strategy().ChangeMode(NxAppCore::modeConfigure);
    }
    std::vector<std::string> Texts() { return app.Messages().Texts(); }
    bool Sent(const std::string& command) const {
        const std::vector<std::string> commands = m_engine.Commands();
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }
    bool Downloaded() const { return !m_engine.Files().empty(); }

    FakeControlEngine m_engine;
    ModeApp app;
    // What the debugger asked of the library, with the reply time-outs it set.
    RecordingLinkwire* m_recorder = nullptr;
    LinkwireTcp* m_link = nullptr;
    ScriptedModeDebugHooks* debugHooks = nullptr;
    ScriptedModeStrategyHooks* strategyHooks = nullptr;
};

} // namespace mode_test
