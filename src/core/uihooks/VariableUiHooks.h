#pragma once
// The variable and table windows the model opens: the Edit Variable dialog and the inspection
// windows of variables, tables, pointers and communication handles. See UiHooks.

#include "core/uihooks/NxHookArea.h"
#include "core/uihooks/NxInspectionWindow.h"

class NxLumenTable;
class NxLumenVariable;
class NxPointerVariable;
class NxStreamVariable;
class NxTypeMask;

// The operations of VariableUiHooks, in the order of the class (see NxHookArea).
enum class VariableUiOperation {
    RunEditVariableDialog,
    RunConfigureVariablesDialog,
    OpenVariableInspect,
    OpenCommunicationHandleInspect,
    OpenTableInspect,
    OpenPointerInspect,
    Count
};

class VariableUiHooks : public NxHookArea<VariableUiOperation> {
public:
    virtual ~VariableUiHooks() = default;

    // The Edit Variable dialog (NxDlgEditVariable), modal: add mode 1 creates an item of one of
    // the allowed kinds (itemId unused), add mode 0 edits the item with itemId. On OK (1) the
    // dialog has stored the item and numbered its new public-access representations, and
    // resultId holds the item's id. The default answers Cancel (2).
    virtual int RunEditVariableDialog(int /*addMode*/, int /*itemId*/, const NxTypeMask& /*allowedKinds*/,
                                      int /*scope*/, int /*owningDocumentId*/, int& /*resultId*/) {
        return 2;
    }
    // The "Configure Variables" dialog (NxDlgConfigureVariable), modal: the variables and tables
    // of the kinds of the filter (word 3) in the scope (code 0 the strategy, 3 the subroutine with
    // the scope id), with the item of the selected id (-1: none) selected. It adds, changes and
    // deletes items as it goes; the default answers Cancel (2).
    virtual int RunConfigureVariablesDialog(const NxTypeMask& /*typeMaskFilter*/, int /*selectedId*/,
                                            int /*scopeCode*/, int /*scopeId*/) {
        return 2;
    }
    // The modeless "Inspect Variable" window (NxDlgVariableInspect) of a numeric, timer or
    // string variable; the window owns itself. Null when none was opened.
    virtual NxInspectionWindow* OpenVariableInspect(NxLumenVariable& /*variable*/) { return nullptr; }
    // The modeless communication handle inspection window (NxDlgCommunctionVariableInspect).
    virtual NxInspectionWindow* OpenCommunicationHandleInspect(NxStreamVariable& /*handle*/) {
        return nullptr;
    }
    // The modeless "Inspect Table" window (NxDlgTableInspect) of a numeric, string or pointer table.
    virtual NxInspectionWindow* OpenTableInspect(NxLumenTable& /*table*/) { return nullptr; }
    // The modeless "Pointer Inspect Dialog" window (NxDlgPointerInspection) of a pointer variable.
    virtual NxInspectionWindow* OpenPointerInspect(NxPointerVariable& /*pointer*/) { return nullptr; }
};
