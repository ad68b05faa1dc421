#pragma once
// The program's own set-up: everything the shipped program installs into its application object
// before it runs. The model talks to the user only through services and window hooks (NxAppCore);
// the application object starts with versions that show nothing, and this is the one place that
// puts the user interface's in their stead:
//   - services: the settings file, message boxes, progress windows, file dialogs and the wait
//     cursor;
//   - windows: the Qt implementation of every hook area the user interface has (an area without
//     one keeps its do-nothing defaults, and the commands that need them stay disabled), the
//     process-wide dialogs of chart copy and exchange and the Inspect chooser, report windows,
//     the strategy's report engines, help and the options sheet, and the code-page filter
//     on what is typed into any window;
//   - the main window and the frames the documents open in.
// A new Qt service or hook area is installed here, in InstallServices or InstallWindows, and
// nowhere else; the set-up test then checks it with the others.

#include "tools/reports/NxStrategyReportsTool.h"
#include "ui/blocks/NxDlgLumenExtensions.h"
#include "ui/exchange/NxDlgExportChart.h"
#include "ui/flowchart/NxDlgCopyChart.h"
#include "ui/inspect/NxDlgObjectInspect.h"
#include "ui/reports/QtReportDialogs.h"

class NxLumenApp;

class NxProgramSetup {
public:
    enum Part : unsigned {
        services = 0x1,
        windows = 0x2,
        mainWindow = 0x4,
        everything = services | windows | mainWindow,
    };

    // Installs the parts into the application (a test that scripts some services itself leaves
    // that part out).
    explicit NxProgramSetup(NxLumenApp& app, unsigned parts = everything);
    // Takes the process-wide dialogs out again.
    ~NxProgramSetup();
    NxProgramSetup(const NxProgramSetup&) = delete;
    NxProgramSetup& operator=(const NxProgramSetup&) = delete;

private:
    void InstallServices();
    void InstallWindows();
    void InstallMainWindow();

    NxLumenApp& m_app;
    bool m_bDialogsInstalled = false;
    QtChartExchangeDialogs m_chartExchangeDialogs;
    QtChartCopyDialog m_chartCopyDialog;
    QtInspectChooser m_inspectChooser;
    QtIncludedFilesDialog m_includedFilesDialog;
    NxStrategyReportsTool m_strategyReports;
    QtReportDialogs m_reportDialogs;
};
