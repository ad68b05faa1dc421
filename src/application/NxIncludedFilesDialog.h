#pragma once
// The included subroutine files dialog (NxDlgLumenExtensions) that "&Subroutines Included..."
// (32791) and the strategy tree's "Subroutines Included" folder run. The user interface installs
// it; without one the dialog answers "cancelled" and the command is disabled (tests install
// their own). A seam of its own, beside the hook areas, as NxChartCopyDialog is.

#include "core/uihooks/NxHookArea.h"

// The operation of NxIncludedFilesDialog (see NxHookArea).
enum class NxIncludedFilesOperation { Run, Count };

class NxIncludedFilesDialog : public NxHookArea<NxIncludedFilesOperation> {
public:
    virtual ~NxIncludedFilesDialog() = default;

    // Modal over the open strategy; OK (1) has applied the changes to the strategy, Cancel (2).
    virtual int Run() { return 2; }

    // The installed dialog, or one that answers "cancelled" when none is installed.
    static NxIncludedFilesDialog& Get();
    // Installs the dialog (null: back to the cancelling one); the caller keeps it alive.
    static void Install(NxIncludedFilesDialog* dialog);
};
