#pragma once
// A session against the built zel-fake-engine in the program's own main window: the program's
// windows, but Run and Stop are not asked about, the save question before Debug mode is answered
// Yes and new charts take the name the test gives; the engine "Plant" is known at the fake
// engine's address, and the debuggers run on the engine's clock.

#include "MainWindowSessionSupport.h"
#include "NamingChartHooks.h"

#include "debugger/link/LinkwireTcp.h"
#include "engine/FakeEngineDebuggers.h"
#include "fakes/DebuggerProcessState.h"
#include "platform/settings/NxControllerNames.h"
#include "strategy/CStrategyDoc.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/hooks/QtStrategyUiHooks.h"

#include <QString>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace fake_engine_session {

class SessionDebugHooks : public QtDebugUiHooks {
public:
    int RunDebugPrompt(int) override { return 1; }
};

class SessionStrategyHooks : public QtStrategyUiHooks {
public:
    int RunSavePrompt() override { return 6; }
};

// The engine "Plant" at the address in the controller names of the folder, a handle of the
// test's own to the engine (its clock, its questions), and the debuggers made on that clock.
// Call it under ASSERT_NO_FATAL_FAILURE.
inline void ConnectSessionToEngine(NxLumenApp& app, const QString& folder, const std::string& address,
                                   LwHandle& handle, std::unique_ptr<FakeEngineClock>& clock) {
    auto& link = dynamic_cast<LinkwireTcp&>(app.GetLinkwire());
    link.SetControllerNamesFolder(folder);
    link.SetDefaultReplyTimeout(30000);
    ASSERT_TRUE(NxControllerNames(folder).WriteAddress("Plant", address));
    char definition[kLwDefinitionSize];
    ASSERT_EQ(link.LwMakeDefinition(definition, address.c_str(), "Test"), 0);
    ASSERT_EQ(link.LwOpen(&handle, definition, 0), 0);
    clock = std::make_unique<FakeEngineClock>(link, handle);
    MakeDebuggersOnEngineTime(app, *clock, folder);
}

// Whatever state the test left: the strategy's debugger stopped, the test's handle closed, and
// the process-wide debugger flags as a program starts with them.
inline void EndSessionDebugging(NxLumenApp& app, LwHandle& handle) {
    if (CStrategyDoc* strategy = app.GetStrategyDoc(); strategy && strategy->GetDebugDude()) {
        g_bDebuggerQuit = 1;
        strategy->SetDebugDude(nullptr);
    }
    dynamic_cast<LinkwireTcp&>(app.GetLinkwire()).LwClose(&handle);
    ResetDebuggerProcessState();
}

} // namespace fake_engine_session
