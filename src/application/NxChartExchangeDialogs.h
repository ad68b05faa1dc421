#pragma once
// The dialogs of the chart exchange commands. The user interface installs its implementation;
// without one every dialog answers "cancelled" (tests install their own).

#include "core/uihooks/NxHookArea.h"

// The operations of NxChartExchangeDialogs, in the order of the class (see NxHookArea).
enum class NxChartExchangeOperation { RunExportChartDialog, RunImportChartDialog, Count };

class NxChartExchangeDialogs : public NxHookArea<NxChartExchangeOperation> {
public:
    virtual ~NxChartExchangeDialogs() = default;

    // "Export Chart" (NxDlgExportChart) offering the chart first (-1: none); 1 when a file was
    // written, 2 when cancelled.
    virtual int RunExportChartDialog(int /*chartId*/) { return 2; }
    // "Import Chart" (NxDlgImportChart) with the chart as its first target (-1: none); with the
    // automatic flag its caption reads "Automatic Chart Import". 1 when a chart was imported, 2
    // when cancelled.
    virtual int RunImportChartDialog(int /*chartId*/, int /*automatic*/) { return 2; }

    // The installed dialogs, or the cancelling ones.
    static NxChartExchangeDialogs& Get();
    // Installs the dialogs (null: none); they stay the caller's.
    static void Install(NxChartExchangeDialogs* dialogs);
};
