#pragma once
// The application's menu of a mode (Configure, Debug or Online), as a document names it for its
// frame (StrategyUiHooks::GetModeMenu). The user interface owns the menu.

class NxModeMenu {
public:
    virtual ~NxModeMenu() = default;
};
