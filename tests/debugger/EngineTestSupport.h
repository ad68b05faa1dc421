#pragma once
// The windows the debugger engine serves, as tests make them: a window that records the
// messages it receives, chart documents with a view and frame, the strategy view, inspection
// dialogs and watch documents; and a fixture whose engine polls the fake control engine "Plant"
// on connection 1, with the charts "Main" (id 0) and "Pump" (id 1) in the strategy database and
// the library's commands and capacities recorded.

#include "DebugDudeTestSupport.h"
#include "RecordingLinkwire.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxChart.h"
#include "charts/NxFlowchartViewSeam.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugEvent.h"
#include "debugger/engine/NxInspectDialogSeam.h"
#include "debugger/engine/NxWatchDocSeam.h"
#include "fakes/ScriptedProgressService.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "strategy/NxStrategyViewSeam.h"

#include <QCoreApplication>
#include <QObject>

#include <atomic>
#include <functional>
#include <map>
#include <optional>

// A record that counts the records alive, so a test sees every one freed.
class CountedRecord : public NxDebugRecord {
public:
    CountedRecord() { ++s_live; }
    ~CountedRecord() override { --s_live; }
    static inline std::atomic<int> s_live{0};
};

// A window that keeps what each debugger message brought. Lives on the test's thread.
class TestWindow : public QObject {
public:
    struct Received {
        int message = 0;
        int64_t wParam = 0;
        int64_t lParam = 0;
        // The block position of a chart status; none when the message carried no record.
        std::optional<std::string> position;
    };

    bool event(QEvent* event) override {
        auto* debug = dynamic_cast<NxDebugEvent*>(event);
        if (!debug)
            return QObject::event(event);
        Received received{debug->Message(), debug->WParam(), debug->LParam(), std::nullopt};
        std::unique_ptr<NxDebugRecord> record = debug->TakeRecord();
        if (auto* position = dynamic_cast<NxBlockPositionRecord*>(record.get()))
            received.position = position->m_strPosition;
        m_received.push_back(received);
        if (m_onEvent)
            m_onEvent(received);
        return true;
    }
    std::vector<Received> m_received;
    std::function<void(const Received&)> m_onEvent;
};

// Delivers every event posted to the test's thread so far.
inline void DeliverPostedEvents() {
    QCoreApplication::sendPostedEvents();
}

class TestFrame : public NxFrame {
public:
    bool IsIconic() const override { return m_bMinimized; }
    bool m_bMinimized = false;
};

class TestChartView : public NxView, public NxFlowchartViewSeam {
public:
    NxFrame* GetParentFrame() const override { return const_cast<TestFrame*>(&m_frame); }
    void OnUpdate(NxView*, int64_t, const NxRegion*) override {}
    QObject* GetWindow() override { return m_bWindowGone ? nullptr : &m_window; }

    TestFrame m_frame;
    TestWindow m_window;
    bool m_bWindowGone = false;
};

// A chart document with its view.
struct TestChart {
    explicit TestChart(int id) : document(id) { document.AddView(&view); }
    CChartDoc document;
    TestChartView view;
};

class TestStrategyView : public NxStrategyViewSeam {
public:
    QObject* GetWindow() override { return &m_window; }
    TestWindow m_window;
};

class TestStrategyDoc : public CStrategyDoc {
public:
    NxStrategyViewSeam* GetFirstView() const override { return m_pView; }
    int FindIncludedSubroutine(const NxFileName& path, NxSubroutineInfo*) override {
        return std::find(m_included.begin(), m_included.end(), path) != m_included.end();
    }
    NxStrategyViewSeam* m_pView = nullptr;
    std::vector<NxFileName> m_included;
};

class TestDialog : public NxInspectDialogSeam {
public:
    explicit TestDialog(int itemId = -1) : m_nItemId(itemId) {}
    QObject* GetWindow() override { return m_bWindowGone ? nullptr : &m_window; }
    int GetInspectedItemId() const override { return m_nItemId; }
    TestWindow m_window;
    int m_nItemId;
    bool m_bWindowGone = false;
};

// A watch document whose view's window records what the engine posts to it.
class TestWatchDoc : public NxWatchDocSeam {
public:
    TestWatchDoc() { SetAnswerWindow(&m_window); }
    TestWindow m_window;
};

// Debugging hooks that answer from the test's state and record what was asked.
class TestDebugHooks : public DebugUiHooks {
public:
    int RaiseWindowByTitle(const NxLumenString& title) override {
        m_calls.push_back("raise " + title);
        return m_bWindowExists;
    }
    void CloseWindowByTitle(const NxLumenString& title) override { m_calls.push_back("close " + title); }
    void ShowEngineInspectWindow(uint32_t) override { m_calls.push_back("inspect window"); }
    void ShowEngineMessages(uint32_t, const NxLumenString& engineName) override {
        m_calls.push_back("messages " + engineName);
    }
    std::vector<QObject*> GetOpenWatchViewWindows() override { return m_watchWindows; }
    bool HasMainWindow() override { return m_bMainWindow; }
    NxLumenString GetStatusPaneText(int paneId) override { return m_panes[paneId]; }
    void InvalidateStatusBar() override { ++m_nRepaints; }

    std::vector<std::string> m_calls;
    bool m_bWindowExists = false;
    std::vector<QObject*> m_watchWindows;
    bool m_bMainWindow = false;
    std::map<int, NxLumenString> m_panes;
    int m_nRepaints = 0;
};

class EngineTest : public DebugDudeTest {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        g_bDebuggerQuit = 0;
        DebugDudeTest::SetUp();
        // The recording library talks to the same engine with the same limits.
        m_recorder = &m_app.SetLinkwire(std::make_unique<RecordingLinkwire>());
        m_link = &m_recorder->Tcp();
        m_link->SetControllerNamesFolder(m_folder.path());
        m_link->SetConnectTimeout(nConnectTimeout);
        m_link->SetDefaultReplyTimeout(nReplyTimeout);
        m_hooks = &m_app.GetUiHooks().SetDebug(std::make_unique<TestDebugHooks>());
        m_progress = &m_app.SetProgressService(std::make_unique<ScriptedProgressService>());

        NxDataDude& db = m_app.GetDataDude();
        db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        AddChart("Main", 0);
        AddChart("Pump", 1);
        m_app.m_pStrategyDoc = &m_strategy;

        // The engine numbers its connections as they come: connection 0's is the last one the
        // connect made, connection 1's the one the pick made.
        ASSERT_EQ(Connect(), 1);
        m_nFakeConnection[0] = m_engine.ConnectionCount();
        ASSERT_EQ(m_dude.PickConnection(), 1);
        m_nFakeConnection[1] = m_engine.ConnectionCount();
        m_engine.ClearRequests();
        m_recorder->Clear();
    }
    void TearDown() override {
        m_dude.EndThread();
        g_bDebuggerQuit = 0;
        m_app.m_pStrategyDoc = nullptr;
        DebugDudeTest::TearDown();
    }

    void AddChart(const std::string& name, int id) {
        NxChart chart;
        chart.SetName(name);
        chart.SetId(id);
        ASSERT_EQ(m_app.GetDataDude().AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
    // The commands the engine received on connection 0 or 1.
    std::vector<std::string> CommandsOn(int connection) const {
        const int fakeConnection = m_nFakeConnection[connection];
        std::vector<std::string> commands;
        for (const auto& request : m_engine.Requests())
            if ((request.kind == FakeControlEngine::kText || request.kind == FakeControlEngine::kBinary) &&
                request.connection == fakeConnection)
                commands.push_back(request.bytes);
        return commands;
    }

    TestStrategyDoc m_strategy;
    int m_nFakeConnection[2] = {};
    RecordingLinkwire* m_recorder = nullptr;
    TestDebugHooks* m_hooks = nullptr;
    ScriptedProgressService* m_progress = nullptr;
};
