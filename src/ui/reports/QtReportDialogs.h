#pragma once
// The report option dialogs and the flowchart page set-up as the user interface provides them
// (NxReportDialogs); the program's set-up installs them.

#include "application/NxReportDialogs.h"

class QtReportDialogs : public NxReportDialogs {
public:
    bool Provides(NxReportDialogsOperation operation) const override {
        return IsListed(operation, {NxReportDialogsOperation::ChooseDatabaseReport,
                                    NxReportDialogsOperation::ChoosePointMappings,
                                    NxReportDialogsOperation::RunPageSetupDialog});
    }
    int ChooseDatabaseReport(int context, NxStrategyDatabaseChoices& choices) override;
    int ChoosePointMappings(NxPointMappingsChoices& choices) override;
    int RunPageSetupDialog(NxPageSetup& setup) override;
};
