#pragma once
// The context menus of the workspace tree (menu 147): thirteen popups as data, the choice of
// popup and grayed entries by item kind and mode, and the QMenu made from a choice. The choice
// is a plain function, so a test asks it for any kind and mode without a window.

#include <cstdint>
#include <vector>

class QMenu;
class QWidget;

struct NxTreeMenuEntry {
    uint32_t id = 0;            // 0: a separator
    const char* text = nullptr; // the entry's text
    bool grayed = false;        // grayed in the resource
};

struct NxTreePopup {
    const char* title;
    std::vector<NxTreeMenuEntry> entries;
};

// The popups of menu 147 by position.
namespace NxTreePopupIndex {
constexpr int kNone = -1;
constexpr int kCharts = 0;
constexpr int kSpecificItems = 1;
constexpr int kFolderItems = 2;
constexpr int kSubroutinesIncluded = 3;
constexpr int kSpecificChart = 4;
constexpr int kVariableFolder = 5;
constexpr int kControllerFolder = 6;
constexpr int kSpecificController = 7;
constexpr int kControllerDebug = 8;
constexpr int kChartDebug = 9;
constexpr int kWatch = 10;
constexpr int kIoUnitFolder = 11;
constexpr int kSpecificIoUnit = 12;
} // namespace NxTreePopupIndex

const std::vector<NxTreePopup>& NxTreeMenu147();

// What the marks depend on besides the kind and the mode.
struct NxTreeMenuFacts {
    bool powerupChart = false; // the chart node's text is "Powerup" (any case)
    bool hasVariables = false; // the strategy scope has a list of variables or tables
    bool hasIoUnits = false;   // the strategy scope has an I/O unit list
    bool activeEngine = false; // the engine node is the strategy's active engine
};

struct NxTreePopupChoice {
    int popup = NxTreePopupIndex::kNone;
    std::vector<uint32_t> grayed; // the entries shown grayed, in menu order
};

// The popup of a node of the kind in the mode (0 Configure, 1 Debug, 2 Online); kNone for no
// menu (kinds below 1 among them).
NxTreePopupChoice NxChooseTreePopup(int kind, int mode, const NxTreeMenuFacts& facts);

// A new menu of the chosen popup (null for kNone), owned by the parent: each entry's action
// carries its command id in the property "commandId" (kTreeCommandProperty).
inline constexpr const char* kTreeCommandProperty = "commandId";
QMenu* NxMakeTreePopup(const NxTreePopupChoice& choice, QWidget* parent);
