#pragma once
// The variable windows of the Qt program: the Edit Variable dialog (and, through it, the public
// access representation editor), the Configure Variables dialog, and the live inspection windows
// of variables, tables, pointers and communication handles (Debug mode only: outside it they
// open nothing).

#include "core/uihooks/VariableUiHooks.h"

class QtVariableUiHooks : public VariableUiHooks {
public:
    bool Provides(VariableUiOperation operation) const override {
        using Op = VariableUiOperation;
        return IsListed(operation,
                        {Op::RunEditVariableDialog, Op::RunConfigureVariablesDialog, Op::OpenVariableInspect,
                         Op::OpenTableInspect, Op::OpenCommunicationHandleInspect, Op::OpenPointerInspect});
    }

    int RunEditVariableDialog(int addMode, int itemId, const NxTypeMask& allowedKinds, int scope,
                              int owningDocumentId, int& resultId) override;
    int RunConfigureVariablesDialog(const NxTypeMask& typeMaskFilter, int selectedId, int scopeCode,
                                    int scopeId) override;
    NxInspectionWindow* OpenVariableInspect(NxLumenVariable& variable) override;
    NxInspectionWindow* OpenTableInspect(NxLumenTable& table) override;
    NxInspectionWindow* OpenCommunicationHandleInspect(NxStreamVariable& handle) override;
    NxInspectionWindow* OpenPointerInspect(NxPointerVariable& pointer) override;
};
