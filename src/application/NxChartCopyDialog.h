#pragma once
// The Copy Chart dialog (NxDlgCopyChart) that Chart > Copy runs: the chart to copy and the new
// chart's name and description, with the dialog's own name checks. The user interface installs
// it; without one the dialog answers "cancelled" (tests install their own).

#include "core/NxLumenString.h"
#include "core/uihooks/NxHookArea.h"

// The operation of NxChartCopyDialog (see NxHookArea).
enum class NxChartCopyOperation { Run, Count };

class NxChartCopyDialog : public NxHookArea<NxChartCopyOperation> {
public:
    virtual ~NxChartCopyDialog() = default;

    // On OK (1) source names the chart to copy and name and description the new chart; 0 on
    // cancel.
    virtual int Run(NxLumenString& /*source*/, NxLumenString& /*name*/, NxLumenString& /*description*/) {
        return 0;
    }

    // The installed dialog, or one that answers "cancelled" when none is installed.
    static NxChartCopyDialog& Get();
    // Installs the dialog (null: back to the cancelling one); the caller keeps it alive.
    static void Install(NxChartCopyDialog* dialog);
};
