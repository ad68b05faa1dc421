#pragma once
// An application with an open strategy document for the strategy document's own tests: the
// strategy scope of the database, scripted messages, recorded mode commands and a scripted
// options sheet.

#include "application/NxLumenApp.h"
#include "core/NxItemListsManager.h"
#include "core/uihooks/StrategyUiHooks.h"
#include "database/NxDataDude.h"
#include "fakes/ScriptedMessageService.h"
#include "strategy/CStrategyDoc.h"

#include <functional>
#include <string>
#include <vector>

namespace strategy_test {

// The options sheet: records what it was given and edits the pages with the test's function;
// answers OK (1) or Cancel (2) as told.
class ScriptedStrategyHooks : public StrategyUiHooks {
public:
    NxModeMenu* GetModeMenu(int mode) override { return &m_Menus[mode]; }
    int RunStrategyOptionsSheet(NxStrategyOptionsPages& pages) override {
        m_Given.push_back(pages);
        if (m_Edit)
            m_Edit(pages);
        return m_nAnswer;
    }
    bool GetWorkspacePaneLayout(NxPaneLayout& layout) override {
        if (m_bDocked)
            layout = m_Layout;
        return m_bDocked;
    }
    NxModeMenu m_Menus[3];
    bool m_bDocked = false;
    NxPaneLayout m_Layout;
    std::vector<NxStrategyOptionsPages> m_Given;
    std::function<void(NxStrategyOptionsPages&)> m_Edit;
    int m_nAnswer = 1;
};

class StrategyTestApp : public NxLumenApp {
public:
    StrategyTestApp()
        : m_Messages(SetMessageService(std::make_unique<ScriptedMessageService>())),
          m_Hooks(GetUiHooks().SetStrategy(std::make_unique<ScriptedStrategyHooks>())) {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        m_Document.SetNeedsCompile(0); // a compiled strategy
    }
    CStrategyDoc* GetStrategyDoc() const override { return &m_Document; }
    void OnModeOnline() override { m_ModeCommands.push_back("online"); }
    void OnModeConfigure() override { m_ModeCommands.push_back("configure"); }

    CStrategyDoc& Document() { return m_Document; }
    ScriptedMessageService& Messages() { return m_Messages; }
    ScriptedStrategyHooks& Hooks() { return m_Hooks; }
    std::vector<std::string> m_ModeCommands;

private:
    ScriptedMessageService& m_Messages;
    ScriptedStrategyHooks& m_Hooks;
    mutable CStrategyDoc m_Document;
};

} // namespace strategy_test
