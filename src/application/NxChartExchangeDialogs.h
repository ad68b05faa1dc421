#pragma once
// The dialogs of the chart exchange commands. The user interface installs its implementation;
// without one every dialog answers "cancelled" (tests install their own).

class NxChartExchangeDialogs {
public:
    virtual ~NxChartExchangeDialogs() = default;

    // "Export Chart" (NxDlgExportChart) offering the chart first (-1: none); 1 when a file was
    // written, 2 when cancelled.
    virtual int RunExportChartDialog(int /*chartId*/) { return 2; }

    // The installed dialogs, or the cancelling ones.
    static NxChartExchangeDialogs& Get();
    // Installs the dialogs (null: none); they stay the caller's.
    static void Install(NxChartExchangeDialogs* dialogs);
};
