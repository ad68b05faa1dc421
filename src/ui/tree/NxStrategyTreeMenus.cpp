/*
 * Decides which context menu a workspace tree node gets and builds it. NxChooseTreePopup sends the
 * kind to the chooser for the mode, which names a popup through Choice or AllGrayed and so fixes
 * the grayed entries; NxMakeTreePopup then turns that value into a QMenu. Both halves read one
 * constant table, and a popup is known only by its position there, so the table's order and the
 * NxTreePopupIndex constants have to change together. Choosing touches no widget, and an unmatched
 * kind yields kNone, from which no menu is made.
 */
#include "ui/tree/NxStrategyTreeMenus.h"

#include "core/NxCommandIds.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <initializer_list>

namespace {

using namespace NxCommandId;
using namespace NxTreePopupIndex;

constexpr int kModeConfigure = 0;
constexpr int kModeDebug = 1;

bool In(int kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Both ends belong to the range.
bool InRange(int kind, int first, int last) {
    return kind >= first && kind <= last;
}

// Engines folder and engines, and the kinds without a menu in Configure and Online mode.
bool HasNoMenuOutsideDebug(int kind) {
    // The gaps matter: 22 and 23 have menus in Configure and Online mode, so the ranges stop at 21
    // and resume at 24.
    return InRange(kind, 3, 7) || InRange(kind, 16, 21) || InRange(kind, 24, 27);
}

// Walks the popup's entries in table order, so the grayed ids come out in menu order whatever the
// order of the arguments. The position indexes the table unchecked: pass a real one, never kNone.
NxTreePopupChoice Choice(int popup, std::vector<uint32_t> extraGrayed = {},
                         std::vector<uint32_t> enabled = {}) {
    NxTreePopupChoice choice;
    choice.popup = popup;
    for (const NxTreeMenuEntry& entry : NxTreeMenu147()[static_cast<size_t>(popup)].entries) {
        if (entry.id == 0)
            continue;
        const bool listedGray =
            std::find(extraGrayed.begin(), extraGrayed.end(), entry.id) != extraGrayed.end();
        const bool listedEnabled = std::find(enabled.begin(), enabled.end(), entry.id) != enabled.end();
        // The enabled list lifts only the table's own mark; an id in extraGrayed is grayed even if
        // it is in both lists. For the variable folder with variables, Export is marked in the
        // table but listed as enabled, so just Add and Delete end up grayed.
        if ((entry.grayed && !listedEnabled) || listedGray)
            choice.grayed.push_back(entry.id);
    }
    return choice;
}

// Hands every command of the popup to Choice as extra gray, so the menu still opens but offers
// nothing to choose.
NxTreePopupChoice AllGrayed(int popup) {
    std::vector<uint32_t> ids;
    for (const NxTreeMenuEntry& entry : NxTreeMenu147()[static_cast<size_t>(popup)].entries)
        if (entry.id != 0)
            ids.push_back(entry.id);
    return Choice(popup, ids);
}

// The kinds are tested one group after another, and one that matches nothing, such as 51 or 52,
// falls through to the default choice with kNone.
NxTreePopupChoice ChooseInConfigure(int kind, const NxTreeMenuFacts& facts) {
    if (kind == 1)
        return Choice(kControllerFolder);
    if (kind == 2)
        return Choice(kSpecificController);
    if (HasNoMenuOutsideDebug(kind))
        return {};
    if (In(kind, {8, 10, 12, 14, 29, 31, 33, 35, 39, 41, 43, 45, 47, 49, 53, 55}))
        return Choice(kFolderItems);
    if (kind == 22)
        return Choice(kCharts);
    if (kind == 23)
        return facts.powerupChart ? Choice(kSpecificChart, {kTreeDeleteChart}) : Choice(kSpecificChart);
    if (kind == 28)
        return facts.hasVariables ? Choice(kVariableFolder, {}, {kExportVariablesCsv})
                                  : Choice(kVariableFolder);
    if (kind == 37)
        return facts.hasIoUnits ? Choice(kIoUnitFolder, {}, {kTreeExportTagDatabase}) : Choice(kIoUnitFolder);
    if (kind == 38)
        return Choice(kSpecificIoUnit);
    if (In(kind, {9, 11, 13, 15, 30, 32, 34, 36, 40, 42, 44, 46, 48, 50, 54, 56}))
        return Choice(kSpecificItems);
    return {};
}

// The facts matter only for an engine: the active one can be inspected but not set active again,
// while for another engine Set Active is the one entry left.
NxTreePopupChoice ChooseInDebug(int kind, const NxTreeMenuFacts& facts) {
    if (kind == 2)
        return facts.activeEngine ? Choice(kControllerDebug, {kTreeSetActive})
                                  : Choice(kControllerDebug, {kInspectControlEngine, kEngineMessages});
    if (kind == 23)
        return Choice(kChartDebug);
    // Together with the charts (23), whose debug popup also holds Watch, these are the kinds
    // HasPackage accepts in NxStrategyTreeWatch.cpp. A kind added to one list alone would offer a
    // command that does nothing, or never offer it.
    if (In(kind, {30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 54}))
        return Choice(kWatch);
    return {};
}

// Takes no facts, because no mark here depends on them.
NxTreePopupChoice ChooseInOnline(int kind) {
    if (kind == 1)
        return Choice(kControllerFolder);
    if (kind == 2)
        return Choice(kSpecificController);
    if (HasNoMenuOutsideDebug(kind))
        return {};
    if (kind == 22)
        return AllGrayed(kCharts);
    if (kind == 23)
        return AllGrayed(kSpecificChart);
    // Delete is grayed in the table and Add is grayed here, which leaves Configure. The I/O unit
    // folder (37) shares this popup instead of having its own as in Configure mode.
    if (In(kind, {29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 53}))
        return Choice(kFolderItems, {kTreeAdd});
    // Kinds 8, 10, 12, 14, 28, 49 and 55 get a folder popup in Configure mode but this one here.
    if (InRange(kind, 8, 15) || In(kind, {28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 49, 50, 54, 55, 56}))
        return Choice(kSpecificItems, {kTreeDelete});
    return {};
}

} // namespace

// Built on the first call and kept for the whole run, so references into it stay valid. An empty
// entry is a separator. The gray mark belongs to the entry and not to the command: New is open in
// the first popup and grayed in "Specific Chart".
const std::vector<NxTreePopup>& NxTreeMenu147() {
    static const std::vector<NxTreePopup> menu = {
        {"Charts Menu",
         {{kTreeNewChart, "New..."},
          {kTreeDeleteChart, "Delete", true},
          {kTreeImportChart, "Import..."},
          {kTreeExportChart, "Export..."}}},
        {"Specific Items",
         {{kTreeModify, "Modify..."},
          {kTreeConfigure, "Configure..."},
          {kTreeDelete, "Delete"},
          {},
          {kFind, "Find..."},
          {kReplace, "Replace..."}}},
        {"Folder Items",
         {{kTreeAdd, "Add..."}, {kTreeConfigure, "Configure..."}, {kTreeDelete, "Delete", true}}},
        {"Subroutines Included",
         {{kTreeAddIncludedSubroutine, "Add..."}, {kTreeRemoveIncludedSubroutine, "Remove"}}},
        {"Specific Chart",
         {{kTreeNewChart, "New", true},
          {kTreeDeleteChart, "Delete"},
          {kTreeImportChart, "Import..."},
          {kTreeExportChart, "Export..."}}},
        {"Generic Variable Folder",
         {{kTreeAdd, "Add...", true},
          {kTreeConfigure, "Configure..."},
          {kTreeDelete, "Delete", true},
          {},
          {kImportVariablesCsv, "Import from CSV format..."},
          {kExportVariablesCsv, "Export to CSV format...", true}}},
        {"Controller Folder",
         {{kTreeAdd, "Add..."}, {kTreeConfigure, "Configure...", true}, {kTreeDelete, "Delete", true}}},
        {"Specific Controller",
         {{kTreeModify, "Modify..."},
          {kTreeConfigure, "Configure..."},
          {kTreeDelete, "Delete"},
          {},
          {kTreeSetActive, "Set Active"},
          {},
          {kTreeCompileEngineDownloadFile, "Compile Control Engine Download File"}}},
        {"Specific Controller: Debug",
         {{kTreeSetActive, "Set Active"},
          {kInspectControlEngine, "Inspect"},
          {kEngineMessages, "&Messages"}}},
        {"Specific Chart: Debug", {{kTreeInspectChart, "Inspect..."}, {}, {kTreeWatch, "&Watch..."}}},
        {"Watch Menu", {{kTreeWatch, "&Watch..."}}},
        {"I/O Unit Folder",
         {{kTreeAdd, "Add..."},
          {kTreeConfigure, "Configure..."},
          {},
          {kTreeImportTagDatabase, "Import..."},
          {kTreeExportTagDatabase, "Export...", true}}},
        {"Specific I/O Unit",
         {{kTreeModify, "Modify..."},
          {kTreeConfigure, "Configure..."},
          {kTreeDelete, "Delete"},
          {},
          {kTreeExportUnitTagDatabase, "Export..."},
          {},
          {kFind, "Find..."},
          {kReplace, "Replace..."}}},
    };
    return menu;
}

NxTreePopupChoice NxChooseTreePopup(int kind, int mode, const NxTreeMenuFacts& facts) {
    if (kind < 1)
        return {};
    if (mode == kModeConfigure)
        return ChooseInConfigure(kind, facts);
    if (mode == kModeDebug)
        return ChooseInDebug(kind, facts);
    // Any mode other than 0 and 1 is treated as Online.
    return ChooseInOnline(kind);
}

QMenu* NxMakeTreePopup(const NxTreePopupChoice& choice, QWidget* parent) {
    // The sign is tested before the cast, since kNone (-1) would turn into a huge unsigned number.
    // Positions 0 to 12 pass.
    if (choice.popup < 0 || static_cast<size_t>(choice.popup) >= NxTreeMenu147().size())
        return nullptr;
    const NxTreePopup& popup = NxTreeMenu147()[static_cast<size_t>(choice.popup)];
    auto* menu = new QMenu(QString::fromLatin1(popup.title), parent);
    menu->setObjectName(QStringLiteral("treePopup%1").arg(choice.popup));
    for (const NxTreeMenuEntry& entry : popup.entries) {
        if (entry.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(entry.text));
        // NxStrategyView::OnPopupCommand reads the id back from this property and hands it to the
        // tree's OnCommand; without it the command would arrive as 0.
        action->setProperty(kTreeCommandProperty, entry.id);
        action->setEnabled(std::find(choice.grayed.begin(), choice.grayed.end(), entry.id) ==
                           choice.grayed.end());
    }
    return menu;
}
