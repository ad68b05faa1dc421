#pragma once
// The program's debuggers made against the fake engine's time.

#include "FakeEngineProcess.h"
#include "application/NxLumenApp.h"
#include "debugger/engine/NxDebugDude.h"

#include <QString>

#include <memory>

// Every debugger the program makes keeps its log in the test's folder and moves the engine's
// time with its pauses (the engine runs with no clock of its own).
inline void MakeDebuggersOnEngineTime(NxLumenApp& app, FakeEngineClock& clock, const QString& folder) {
    app.SetDebugDudeFactory([&clock, folder] {
        auto engine = std::make_unique<NxDebugDude>();
        engine->GetTapline().SetFolder(folder);
        engine->SetClock(clock);
        return engine;
    });
}
