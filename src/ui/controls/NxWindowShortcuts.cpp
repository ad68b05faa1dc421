/*
 * Turns the key event into a one-key sequence and triggers the first enabled action below the
 * window that lists it.
 */
#include "ui/controls/NxWindowShortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

bool NxTriggerWindowShortcut(QWidget& window, const QKeyEvent& event) {
    if (event.key() == 0 || event.key() == Qt::Key_unknown)
        return false;
    // Without the keypad flag, a keypad digit matches a shortcut set for the plain digit.
    const QKeySequence pressed(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    for (QAction* action : window.findChildren<QAction*>())
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            action->trigger();
            return true;
        }
    return false;
}
