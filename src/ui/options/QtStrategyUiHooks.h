#pragma once
// The strategy-level windows of the user interface (StrategyUiHooks): for now the "Strategy
// Options" sheet. The subroutine window's option sheet comes through QtSubroutineDialogs.

#include "charts/NxSubroutineDialogs.h"
#include "core/uihooks/StrategyUiHooks.h"

class QtStrategyUiHooks : public StrategyUiHooks {
public:
    int RunStrategyOptionsSheet(NxStrategyOptionsPages& pages) override;
};

class QtSubroutineDialogs : public NxSubroutineDialogs {
public:
    int RunSubroutineOptionsSheet(NxStrategyOptionsPages& pages, const NxLumenString& confirm) override;
};
