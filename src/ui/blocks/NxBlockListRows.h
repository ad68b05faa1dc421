#pragma once
// What the dialogs that list the blocks of a chart or subroutine share (Select Continue Block
// Destination, Choose Block): the Type column's text of a block and the class name that column
// sorts by, the order of two rows, and the list's Enter and Tab keys.

class NxLumenGraphic;
class QDialog;
class QKeyEvent;
class QWidget;

struct NxBlockKindText {
    const char* type;      // "Action", "VelkScript", "Sync", "Condition", "Continue"
    const char* className; // the order of the Type column
};

// The kind of a block, tested in the order action, script, Sync, condition, continue; null for
// any other graphic.
const NxBlockKindText* NxBlockKindTextOf(const NxLumenGraphic& graphic);

// The order of two rows (block ids of the scope) by the column: 0 the ids, 1 the names without
// regard to case, 2 the class names without regard to case; negated when descending. Rows whose
// block is not found compare equal.
int NxCompareBlockRows(int firstId, int secondId, int column, bool ascending, int scopeKind, int scopeId);

// A key in the block list: Enter or Return accepts the dialog, Tab moves the focus to forward and
// Shift+Tab to backward. True when the key was taken.
bool NxTakeBlockListKey(const QKeyEvent& key, QDialog& dialog, QWidget* forward, QWidget* backward);
