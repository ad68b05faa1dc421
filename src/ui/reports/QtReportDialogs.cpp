// The option dialogs of the reports, as the report commands open them.

#include "ui/reports/QtReportDialogs.h"

#include "ui/controls/NxDialogOwner.h"
#include "ui/reports/NxDlgPageSetupFlowchartPage.h"
#include "ui/reports/NxDlgPrintDatabase.h"
#include "ui/reports/NxDlgPrintIoPointMappings.h"

// Gives 1 when the dialog was accepted and 0 otherwise. The choices are written only on
// acceptance, so a cancelled dialog leaves the caller's values as they were.
int QtReportDialogs::ChooseDatabaseReport(int context, NxStrategyDatabaseChoices& choices) {
    NxDlgPrintDatabase dialog(context, NxDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    choices = dialog.m_Choices;
    return 1;
}

int QtReportDialogs::ChoosePointMappings(NxPointMappingsChoices& choices) {
    NxDlgPrintIoPointMappings dialog(NxDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    choices = dialog.m_Choices;
    return 1;
}

int QtReportDialogs::RunPageSetupDialog(NxPageSetup& setup) {
    // This dialog gets the caller's set-up itself, so there is nothing to copy back here.
    NxDlgPageSetupFlowchartPage dialog(&setup, NxDialogOwner());
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
