#pragma once
// Controls of a dialog are found by their control id, the int property "controlId" that every
// control of a form carries.

class QWidget;

inline constexpr const char* kControlIdProperty = "controlId";

// The control of the dialog (or of any of its children) with the id; null when none has it.
QWidget* FindControl(const QWidget* dialog, int id);
// The control id of a widget; 0 when it has none.
int ControlIdOf(const QWidget* widget);
