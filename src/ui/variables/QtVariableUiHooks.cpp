/*
 * Opens the variable windows on behalf of code that knows only the VariableUiHooks interface. The
 * two dialogs run modally and report IDOK or IDCANCEL, while the inspection calls all go through
 * OpenLiveWindow and return its window.
 */
#include "ui/variables/QtVariableUiHooks.h"

#include "core/MessageService.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/inspect/NxInspectWindows.h"
#include "ui/variables/NxDlgConfigureVariable.h"
#include "ui/variables/NxDlgEditVariable.h"

int QtVariableUiHooks::RunEditVariableDialog(int addMode, int itemId, const NxTypeMask& allowedKinds,
                                             int scope, int owningDocumentId, int& resultId) {
    NxDlgEditVariable dialog(NxDialogOwner(), addMode, itemId, allowedKinds, scope, owningDocumentId);
    // An unusable dialog is never shown and counts as cancelled. On either cancel path resultId
    // keeps the caller's value.
    if (!dialog.IsUsable())
        return IDCANCEL;
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    resultId = dialog.GetResultId();
    return IDOK;
}

int QtVariableUiHooks::RunConfigureVariablesDialog(const NxTypeMask& typeMaskFilter, int selectedId,
                                                   int scopeCode, int scopeId) {
    NxDlgConfigureVariable dialog(NxDialogOwner(), typeMaskFilter, selectedId, scopeCode, scopeId);
    // The way the dialog was closed is ignored, so callers get IDOK even after a cancel.
    dialog.exec();
    return IDOK;
}

NxInspectionWindow* QtVariableUiHooks::OpenVariableInspect(NxLumenVariable& variable) {
    return OpenLiveWindow<NxDlgVariableInspect>(variable);
}

NxInspectionWindow* QtVariableUiHooks::OpenTableInspect(NxLumenTable& table) {
    return OpenLiveWindow<NxDlgTableInspect>(table);
}

NxInspectionWindow* QtVariableUiHooks::OpenCommunicationHandleInspect(NxStreamVariable& handle) {
    return OpenLiveWindow<NxDlgCommunctionVariableInspect>(handle);
}

NxInspectionWindow* QtVariableUiHooks::OpenPointerInspect(NxPointerVariable& pointer) {
    return OpenLiveWindow<NxDlgPointerInspection>(pointer);
}
