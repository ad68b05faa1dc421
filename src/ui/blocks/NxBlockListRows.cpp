/*
 * Supports lists of blocks: it names a block's kind, orders two rows by a column and handles the
 * keys that leave the list. The comparison receives ids and fetches both blocks from the database
 * on every call; its last column sorts by the class name that NxBlockKindTextOf supplies.
 */
#include "ui/blocks/NxBlockListRows.h"

#include "application/NxLumenApp.h"
#include "charts/NxActionBlock.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "database/NxDataDude.h"
#include "platform/text/NxNoCase.h"

#include <QDialog>
#include <QKeyEvent>

const NxBlockKindText* NxBlockKindTextOf(const NxLumenGraphic& graphic) {
    // Static, so the returned pointers stay valid after the call.
    static const NxBlockKindText kAction{"Action", "NxActionBlock"};
    static const NxBlockKindText kScript{"VelkScript", "NxScriptBlock"};
    static const NxBlockKindText kSync{"Sync", "NxCheckpointBlock"};
    static const NxBlockKindText kCondition{"Condition", "NxConditionBlock"};
    static const NxBlockKindText kContinue{"Continue", "NxContinueBlock"};
    if (dynamic_cast<const NxActionBlock*>(&graphic))
        return &kAction;
    if (dynamic_cast<const NxScriptBlock*>(&graphic))
        return &kScript;
    if (dynamic_cast<const NxCheckpointBlock*>(&graphic))
        return &kSync;
    if (dynamic_cast<const NxConditionBlock*>(&graphic))
        return &kCondition;
    if (dynamic_cast<const NxContinueBlock*>(&graphic))
        return &kContinue;
    // A graphic of none of these five classes has no kind text, so callers must test for null.
    return nullptr;
}

int NxCompareBlockRows(int firstId, int secondId, int column, bool ascending, int scopeKind, int scopeId) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return 0;
    NxDataDude& db = app->GetDataDude();
    NxDataDude::GraphicCopy a;
    NxDataDude::GraphicCopy b;
    // If either block cannot be found, the rows compare as equal.
    if (!db.FindGraphicById(a, firstId, scopeKind, scopeId) || !a ||
        !db.FindGraphicById(b, secondId, scopeKind, scopeId) || !b)
        return 0;
    auto className = [](const NxLumenGraphic& graphic) {
        const NxBlockKindText* kind = NxBlockKindTextOf(graphic);
        return kind ? kind->className : "";
    };
    int result = 0;
    if (column == 0)
        result = a->GetId() - b->GetId();
    else if (column == 1)
        result = NxCompareNoCase(a->GetName(), b->GetName());
    else
        result = NxCompareNoCase(className(*a), className(*b));
    // Ids 12 and 30 in column 0 give -18 ascending and 18 descending.
    return ascending ? result : -result;
}

// True means the key has been used up here; false leaves it to the caller.
bool NxTakeBlockListKey(const QKeyEvent& key, QDialog& dialog, QWidget* forward, QWidget* backward) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        dialog.accept();
        return true;
    }
    // Going backward is recognised both as Backtab and as Tab with Shift held.
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
        (key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier) ? backward : forward)
            ->setFocus();
        return true;
    }
    return false;
}
