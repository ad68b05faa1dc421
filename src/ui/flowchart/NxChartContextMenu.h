#pragma once
// The context menu of the flowchart view (menu 145): eight popups as data, chosen by the mode
// and the selection (NxFlowchartView::OnRButtonDown), their entries asking the view's command
// route for their state before the view adjusts them.

#include <cstdint>
#include <vector>

// An entry: a command (id and text), a separator (id 0, no text) or a submenu (a text and its
// entries). grayed: shown disabled whatever its command says.
struct NxChartMenuEntry {
    uint32_t id = 0;
    const char* text = nullptr;
    bool grayed = false;
    std::vector<NxChartMenuEntry> items;
};

struct NxChartPopup {
    const char* title;
    std::vector<NxChartMenuEntry> entries;
};

// The popups by position.
namespace NxChartPopupIndex {
constexpr int kOneBlock = 0;     // an action, script, Sync or continue block
constexpr int kOneCondition = 1; // a condition block
constexpr int kOneText = 2;
constexpr int kOneLine = 3;      // a connection
constexpr int kMultiple = 4;
constexpr int kNothing = 5;
constexpr int kDebugBlock = 6; // read-only, one block
constexpr int kDebugOther = 7; // read-only, anything else
} // namespace NxChartPopupIndex

const std::vector<NxChartPopup>& NxChartMenu145();
