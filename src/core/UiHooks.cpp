/*
 * Fills every area at construction, so the accessors can dereference without a null check.
 */
#include "core/UiHooks.h"

UiHooks::UiHooks() {
    RestoreDefaults();
}

UiHooks::~UiHooks() = default;

// Destroys the installed hooks, ending references that Set calls returned.
void UiHooks::RestoreDefaults() {
    m_variables = std::make_unique<VariableUiHooks>();
    m_io = std::make_unique<IoUiHooks>();
    m_charts = std::make_unique<ChartUiHooks>();
    m_strategy = std::make_unique<StrategyUiHooks>();
    m_debug = std::make_unique<DebugUiHooks>();
}
