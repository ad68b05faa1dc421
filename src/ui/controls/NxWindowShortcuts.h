#pragma once
// A key typed in a dialog run over a window, offered to that window's commands: the main
// window's debugging keys keep working while a modal block editor has the keyboard, which
// Qt's shortcuts (live only in their own active window) would not do.

class QKeyEvent;
class QWidget;

// Triggers the enabled action of the window (or of a widget inside it) whose shortcut is the
// key; false when none holds it.
bool NxTriggerWindowShortcut(QWidget& window, const QKeyEvent& event);
