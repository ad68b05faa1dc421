#pragma once
// The fixture of the live inspection windows: an application with an open strategy in Debug
// mode whose debugger engine talks to the fake control engine "Plant" on 127.0.0.1 (connection
// 0 for writes, connection 1 for the polls), the charts "Main" (id 0) and "Pump" (id 1) in the
// strategy database, and helpers that serve a window once (the engine's poll, then the record
// delivered), close windows and read the commands the fake engine received.

#include "ui/controls/DialogTestSupport.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxChart.h"
#include "core/NxSubroutineParameters.h"
#include "database/NxDataDude.h"
#include "database/NxVintraController.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/link/LinkwireTcp.h"
#include "engine/FakeControlEngine.h"
#include "fakes/DebuggerProcessState.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxSubOperandDescription.h"
#include "platform/settings/NxControllerNames.h"
#include "strategy/CStrategyDoc.h"
#include "ui/inspect/NxLiveInspectDialog.h"
#include "ui/variables/QtVariableUiHooks.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>

#include <string>
#include <vector>

// The parameters of every subroutine: one, passed by reference (its items are told apart by a
// trailing blank while debugging).
class InspectParameters : public NxSubroutineParameters {
public:
    int GetParameterCount() const override { return 1; }
    NxTypeMask GetParameterMask(int) const override { return NxTypeMask(0, 0, 0, 0x100, 0); }
};

class InspectApp : public NxLumenApp {
public:
    InspectApp() { SetMode(modeDebug); }
    CStrategyDoc* GetStrategyDoc() const override { return m_bStrategyOpen ? &m_Strategy : nullptr; }
    const NxSubroutineParameters* FindSubroutineParameters(int) const override { return &m_Parameters; }
    mutable CStrategyDoc m_Strategy;
    InspectParameters m_Parameters;
    bool m_bStrategyOpen = true;
};

class InspectTest : public BasicDialogTest<InspectApp> {
protected:
    using Match = FakeControlEngine::Match;

    void SetUp() override {
        BasicDialogTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_engine.Start());
        g_bDebuggerQuit = 0;
        g_bDebuggerPolling = 1;
        auto& link = m_app.SetLinkwire(std::make_unique<LinkwireTcp>());
        link.SetControllerNamesFolder(m_folder.path());
        link.SetConnectTimeout(30000);
        link.SetDefaultReplyTimeout(30000);
        ASSERT_TRUE(NxControllerNames(m_folder.path()).WriteAddress("Plant", m_engine.Address()));
        auto engine = std::make_unique<NxDebugDude>();
        engine->GetTapline().SetFolder(m_folder.path());
        m_dude = engine.get();
        m_app.m_Strategy.SetDebugDude(std::move(engine));
        const NxVintraController controller("Plant", m_engine.Address());
        int connected = 0;
        ASSERT_EQ(m_dude->ConnectController(&controller, 0, &connected), 1);
        ASSERT_EQ(m_dude->PickConnection(), 1);
        m_nPollConnection = m_engine.ConnectionCount();

        // The windows an item's Inspect opens are the program's.
        m_app.GetUiHooks().SetVariables(std::make_unique<QtVariableUiHooks>());
        Db().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        AddChart("Main", 0);
        AddChart("Pump", 1);
        // Every command not answered otherwise succeeds without a reply.
        Answer({});
    }
    void TearDown() override {
        CloseAll();
        // A test may have ended Debug mode, and with it the engine.
        if (m_app.m_Strategy.GetDebugDude()) {
            m_dude->CloseConnections();
            m_app.m_Strategy.SetDebugDude(nullptr);
        }
        ResetDebuggerProcessState();
    }

    NxDataDude& Db() { return m_app.GetDataDude(); }
    void AddChart(const std::string& name, int id) {
        NxChart chart;
        chart.SetName(name);
        chart.SetId(id);
        ASSERT_EQ(Db().AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }

    // The fake engine's answers: exact commands first, then success without a reply.
    void Answer(const std::vector<std::pair<std::string, FakeControlEngine::Reply>>& answers) {
        m_engine.ClearRules();
        for (const auto& [command, reply] : answers)
            m_engine.AddRule(Match::exact, command, {reply});
        m_engine.AddRule(Match::prefix, "", {{0, ""}});
        m_engine.ClearRequests();
    }
    // The engine serves the window once; true when it posted a record, which the window has
    // then handled.
    bool Serve(NxLiveInspectDialog* window) {
        m_dude->PollInspectDialog(window, 1);
        const bool posted = !window->m_bWantsValues;
        QCoreApplication::sendPostedEvents();
        return posted;
    }
    // The text commands the engine received, in order.
    std::vector<std::string> Commands() const { return m_engine.Commands(); }
    // Whether the engine received exactly this command.
    bool Received(const std::string& command) const {
        const std::vector<std::string> commands = m_engine.Commands();
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }
    // Deletes the windows that closed.
    static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The view of a parameter (id -3) of the subroutine (id -5) that takes one parameter of the
    // kind, for each chart choice of the subroutine's window: the chart "Pump" (id 1) whose call
    // passes the object named passed, "Pump" passing none, no chart chosen. open makes the view
    // (null when it refuses, with the one message why); a view that opens goes to check, then
    // closes.
    template <class View>
    void ForEachChartChoice(NxTypeMask kind, const std::string& passed, const std::function<View*()>& open,
                            const std::function<void(View&)>& check) {
        auto subroutine = std::make_unique<CSubroutineDoc>(-5);
        auto parameter = std::make_unique<NxSubOperandDescription>();
        parameter->SetTypeMask(kind);
        subroutine->GetParameters().AddTail(std::move(parameter));
        CSubroutineDoc* document = subroutine.get();
        m_app.GetSubroutineTemplate().AddDocument(std::move(subroutine));
        const std::string query = "PAUSE -3 0 &Pump LOCAL.PARAM Obj>Name .NAME CONTINUE";
        const struct {
            const char* name;
            int chart;
            std::string answer;
            bool opens;
        } rows[] = {
            {"the chart passes one", 1, passed + " ", true},
            {"the chart passes none", 1, " (null)", false},
            {"no chart chosen", -1, passed + " ", false},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            document->SetDebugChartId(row.chart);
            Answer({{query, {0, row.answer}}});
            m_messages->Clear();
            View* view = open();
            EXPECT_EQ(view != nullptr, row.opens);
            EXPECT_EQ(Received(query), row.chart != -1);
            if (!view) {
                EXPECT_EQ(m_messages->Texts(),
                          std::vector<std::string>{
                              "Unable to determine the original object. Could be a null pointer."});
                continue;
            }
            check(*view);
            view->close();
            DeleteClosed();
        }
        m_app.GetSubroutineTemplate().RemoveDocument(document);
    }
    void CloseAll() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* live = dynamic_cast<NxLiveInspectDialog*>(window))
                live->close();
        DeleteClosed();
    }

    QTemporaryDir m_folder;
    FakeControlEngine m_engine;
    NxDebugDude* m_dude = nullptr;
    int m_nPollConnection = 0;
};
