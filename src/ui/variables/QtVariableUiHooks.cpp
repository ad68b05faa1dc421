#include "ui/variables/QtVariableUiHooks.h"

#include "core/MessageService.h"
#include "ui/variables/NxDlgConfigureVariable.h"
#include "ui/variables/NxDlgEditVariable.h"

#include <QApplication>

int QtVariableUiHooks::RunEditVariableDialog(int addMode, int itemId, const NxTypeMask& allowedKinds,
                                             int scope, int owningDocumentId, int& resultId) {
    NxDlgEditVariable dialog(QApplication::activeWindow(), addMode, itemId, allowedKinds, scope,
                             owningDocumentId);
    if (!dialog.IsUsable())
        return IDCANCEL;
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    resultId = dialog.GetResultId();
    return IDOK;
}

int QtVariableUiHooks::RunConfigureVariablesDialog(const NxTypeMask& typeMaskFilter, int selectedId,
                                                   int scopeCode, int scopeId) {
    NxDlgConfigureVariable dialog(QApplication::activeWindow(), typeMaskFilter, selectedId, scopeCode,
                                  scopeId);
    dialog.exec();
    return IDOK;
}
