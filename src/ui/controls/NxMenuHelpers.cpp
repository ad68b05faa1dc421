/*
 * Removes items from a QMenu by command id, together with neighbouring separators on request. Both
 * removal functions work with positions in the menu's action list, which shift as items go, so
 * RemoveItemAt answers where a scan has to continue.
 */
#include "ui/controls/NxMenuHelpers.h"

#include <QAction>
#include <QMenu>

namespace {

// Positions outside the list, such as -1 before the first item, count as no separator.
bool IsSeparatorAt(const QList<QAction*>& actions, int position) {
    return position >= 0 && position < actions.size() && actions[position]->isSeparator();
}

// Takes the item out of the menu and deletes what the menu owns of it.
void RemoveAction(QMenu* menu, QAction* action) {
    menu->removeAction(action);
    if (QMenu* submenu = action->menu()) {
        // An action made by addMenu belongs to its submenu and goes with it. Submenus and actions
        // with another parent are only taken out, since they may be in use elsewhere.
        if (submenu->parent() == menu)
            delete submenu;
        return;
    }
    if (action->parent() == menu)
        delete action;
}

// Removes the item at the position and, when asked, the separator after and then the one
// before it. Answers the position of the item that followed the removed one.
int RemoveItemAt(QMenu* menu, int position, bool separatorBefore, bool separatorAfter) {
    // A copy, so its indexes stay valid during the removals. In A, separator, X, separator, B,
    // removing X at 2 with both flags leaves A, B and answers 1, the place of B.
    QList<QAction*> actions = menu->actions();
    if (separatorAfter && IsSeparatorAt(actions, position + 1))
        RemoveAction(menu, actions[position + 1]);
    RemoveAction(menu, actions[position]);
    if (separatorBefore && IsSeparatorAt(actions, position - 1)) {
        RemoveAction(menu, actions[position - 1]);
        return position - 1;
    }
    return position;
}

} // namespace

int MenuCommandIdOf(const QAction* action) {
    if (action->isSeparator())
        return 0;
    if (action->menu())
        return -1;
    // An item without data also gives 0, which is why RemoveMenuCommand tests for separators
    // itself.
    return action->data().toInt();
}

int RemoveMenuCommand(QMenu* menu, int commandId, bool separatorBefore, bool separatorAfter) {
    if (!menu)
        return 0;
    int position = 0;
    // The list is read anew each round because removals shorten it. After one, the position is not
    // advanced, as the next item has moved into it.
    while (position < menu->actions().size()) {
        QAction* action = menu->actions()[position];
        if (QMenu* submenu = action->menu()) {
            // A submenu emptied by this stays in the menu.
            RemoveMenuCommand(submenu, commandId, separatorBefore, separatorAfter);
            ++position;
        } else if (!action->isSeparator() && MenuCommandIdOf(action) == commandId) {
            position = RemoveItemAt(menu, position, separatorBefore, separatorAfter);
        } else {
            ++position;
        }
    }
    return position;
}

void RemoveSubmenuByFirstCommand(QMenu* menu, int commandId, bool separatorBefore, bool separatorAfter) {
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    for (int position = 0; position < actions.size(); ++position) {
        QMenu* submenu = actions[position]->menu();
        // The test for an empty submenu must come before first(), which needs an item.
        if (!submenu || submenu->actions().isEmpty() ||
            MenuCommandIdOf(submenu->actions().first()) != commandId)
            continue;
        RemoveItemAt(menu, position, separatorBefore, separatorAfter);
        return;
    }
}
