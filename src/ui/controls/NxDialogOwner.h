#pragma once
// The window a dialog the model asks for opens over: the active window (the main window, or the
// dialog the user is working in), else the main window; null before the main window exists.
// Every hook implementation and option sheet picks its dialogs' owner here.

class QWidget;

QWidget* NxDialogOwner();

// The main window, the owner of the modeless windows that live beside it (the live inspection
// windows): they stay above it and go with it. Null before it exists.
QWidget* NxMainWindow();
