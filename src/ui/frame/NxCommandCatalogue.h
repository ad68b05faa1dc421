#pragma once
// The program's commands as the user sees them: each command id with its menu text (an
// accelerator after a tab) and the menu bars that hold them: 128 with no document open, 129
// in Configure mode, 137 in Debug mode, 165 in Online mode, and the toolbar's menu 139.

#include "core/NxCommandIds.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct NxCommandInfo {
    uint32_t id;
    const char* text; // "&Save Strategy\tCtrl+S"
};

// Every command a menu, a toolbar button or an accelerator reaches, in id order of its menu.
const std::vector<NxCommandInfo>& NxCommandInfos();
// The command's entry; null for an id that is not a command.
const NxCommandInfo* FindCommandInfo(uint32_t id);
// The tip of a command: its menu text without the mnemonic marks, the dots and the accelerator.
std::string CommandTip(const NxCommandInfo& info);

// The command groups of the Customize sheet's Commands page: each command with the name the
// page lists (0: a separator, no name).
struct NxCommandGroup {
    const char* name;
    std::vector<std::pair<uint32_t, const char*>> commands;
};
const std::vector<NxCommandGroup>& NxCustomizeCommandGroups();

// How a command's menu item and toolbar button show the state its update handler gives: a check
// mark (pressed button), a radio mark (the one chosen of a group: a drawing tool, Run or Stop,
// Pause or Auto Step), or neither.
enum class NxCommandMark { none, check, radio };
NxCommandMark NxCommandMarkOf(uint32_t id);

// The menu bars.
namespace NxMenuIds {
constexpr int kNoDocument = 128;
constexpr int kConfigure = 129;
constexpr int kDebug = 137;
constexpr int kOnline = 165;
constexpr int kToolbarMenu = 139;
} // namespace NxMenuIds

// A menu item: a command, a separator (id 0, no title) or a popup (a title and its items).
struct NxMenuItem {
    uint32_t id = 0;
    const char* title = nullptr;
    std::vector<NxMenuItem> items;
};

// The popups of a menu bar, in order; empty for an unknown id.
const std::vector<NxMenuItem>& NxMenuBar(int menuId);
// The menu bar of a state: no strategy, or the strategy's mode.
int NxMenuBarOfMode(bool strategyOpen, int mode);
