#pragma once
// Taking commands out of a context menu before it is shown. A menu item's command id is its
// action's data (an int); a separator counts as command 0 and a submenu as -1.

class QAction;
class QMenu;

// The command id of the menu item: 0 for a separator, -1 for a submenu.
int MenuCommandIdOf(const QAction* action);

// Removes every item with the command from the menu and its submenus, at any depth. With the
// flags, a separator right after a removed item goes first, then one right before it. Answers
// the position in the menu where the scan stopped (0 for a null menu).
int RemoveMenuCommand(QMenu* menu, int commandId, bool separatorBefore, bool separatorAfter);

// Removes the first top-level submenu whose first item has the command (with the separators
// as above) and stops.
void RemoveSubmenuByFirstCommand(QMenu* menu, int commandId, bool separatorBefore, bool separatorAfter);
