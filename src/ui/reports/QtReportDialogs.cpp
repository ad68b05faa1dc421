// The option dialogs of the reports and of flowchart printing, as the hook areas open them.

#include "ui/reports/QtReportDialogs.h"

#include "ui/controls/NxDialogOwner.h"
#include "ui/flowchart/QtChartUiHooks.h"
#include "ui/options/QtStrategyUiHooks.h"
#include "ui/reports/NxDlgPageSetupFlowchartPage.h"
#include "ui/reports/NxDlgPrintDatabase.h"
#include "ui/reports/NxDlgPrintIoPointMappings.h"
#include "ui/reports/NxDlgPrintingSort.h"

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
    NxDlgPageSetupFlowchartPage dialog(&setup, NxDialogOwner());
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int QtChartUiHooks::ChooseInstructionsSort(int& byName) {
    NxDlgPrintingSort dialog(NxDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    byName = dialog.m_nSortByName;
    return 1;
}

// A subroutine's database report asks the same dialog in its own context.
int QtStrategyUiHooks::ChooseDatabaseReport(int mode, NxDatabaseReportChoices& choices) {
    NxDlgPrintDatabase dialog(mode, NxDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    choices = dialog.m_Choices;
    return 1;
}
