#pragma once
// The dialogs and inspection windows the model opens. The model never creates a window itself:
// where it opens a dialog or shows an inspection window it calls an operation of the
// application's UiHooks (NxAppCore::GetUiHooks), through the hooks of the window's area
// (variables, I/O, charts, strategy, debugging). The user interface registers its
// implementation of each area at start-up; tests install only the areas they script, and
// batch runs keep the defaults, whose operations do nothing.
//
// Each operation is added by the work that first needs it, as a virtual function with a
// do-nothing default (answering "cancelled" where it returns a choice), so no area ever has
// to be implemented in full by a test. Each area answers whether it provides an operation
// (NxHookArea): a command whose window is not provided is disabled.

#include "core/uihooks/ChartUiHooks.h"
#include "core/uihooks/DebugUiHooks.h"
#include "core/uihooks/IoUiHooks.h"
#include "core/uihooks/StrategyUiHooks.h"
#include "core/uihooks/VariableUiHooks.h"

#include <cassert>
#include <memory>

class UiHooks {
public:
    UiHooks();
    UiHooks(const UiHooks&) = delete;
    UiHooks& operator=(const UiHooks&) = delete;
    ~UiHooks();

    VariableUiHooks& Variables() { return *m_variables; }
    IoUiHooks& Io() { return *m_io; }
    ChartUiHooks& Charts() { return *m_charts; }
    StrategyUiHooks& Strategy() { return *m_strategy; }
    DebugUiHooks& Debug() { return *m_debug; }

    // Whether the installed area of the operation provides it (NxHookArea::Provides).
    bool Provides(VariableUiOperation operation) const { return m_variables->Provides(operation); }
    bool Provides(IoUiOperation operation) const { return m_io->Provides(operation); }
    bool Provides(ChartUiOperation operation) const { return m_charts->Provides(operation); }
    bool Provides(StrategyUiOperation operation) const { return m_strategy->Provides(operation); }
    bool Provides(DebugUiOperation operation) const { return m_debug->Provides(operation); }

    // Puts the do-nothing defaults back into every area (a batch run shows no window).
    void RestoreDefaults();

    // Each Set replaces one area and answers the hooks it took.
    template <class T> T& SetVariables(std::unique_ptr<T> hooks) { return Install(m_variables, hooks); }
    template <class T> T& SetIo(std::unique_ptr<T> hooks) { return Install(m_io, hooks); }
    template <class T> T& SetCharts(std::unique_ptr<T> hooks) { return Install(m_charts, hooks); }
    template <class T> T& SetStrategy(std::unique_ptr<T> hooks) { return Install(m_strategy, hooks); }
    template <class T> T& SetDebug(std::unique_ptr<T> hooks) { return Install(m_debug, hooks); }

private:
    template <class Base, class T> static T& Install(std::unique_ptr<Base>& slot, std::unique_ptr<T>& hooks) {
        assert(hooks && "hooks cannot be removed, only replaced");
        T& installed = *hooks;
        slot = std::move(hooks);
        return installed;
    }

    std::unique_ptr<VariableUiHooks> m_variables;
    std::unique_ptr<IoUiHooks> m_io;
    std::unique_ptr<ChartUiHooks> m_charts;
    std::unique_ptr<StrategyUiHooks> m_strategy;
    std::unique_ptr<DebugUiHooks> m_debug;
};
