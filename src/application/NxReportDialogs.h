#pragma once
// The option dialogs of the strategy's reports and the page set-up of flowchart printing. The
// user interface installs its implementation; without one every dialog answers "cancelled" and
// the commands that open them stay disabled (tests install their own).

#include "core/uihooks/NxHookArea.h"
#include "core/uihooks/StrategyUiHooks.h"

class NxPageSetup;

// What the database report dialog answers for the strategy: the sections a subroutine's report
// has too, and those of the strategy alone.
struct NxStrategyDatabaseChoices : NxDatabaseReportChoices {
    int pointerVariables = 0;
    int pointerTables = 0;
    int ioUnitsAndPoints = 0;
    int pidLoops = 0;
    int eventReactions = 0;
};

// What the I/O point mappings dialog answers: the report style (formatted, comma-separated:
// the remembered choice may turn on both or neither) and the columns, in the order of its eight
// flags.
struct NxPointMappingsChoices {
    int formatted = 1;
    int commaSeparated = 0;
    int modulePositions = 1;
    int channelPositions = 1;
    int mapping4 = 1;
    int mapping8 = 1;
    int mapping16 = 1;
    int mapping32 = 1;
};

// The operations of NxReportDialogs, in the order of the class (see NxHookArea).
enum class NxReportDialogsOperation { ChooseDatabaseReport, ChoosePointMappings, RunPageSetupDialog, Count };

class NxReportDialogs : public NxHookArea<NxReportDialogsOperation> {
public:
    virtual ~NxReportDialogs() = default;

    // "View/Print Database" (NxDlgPrintDatabase) in the context (0 the strategy, 2 a
    // subroutine); 1 on OK with the choices, 0 when cancelled.
    virtual int ChooseDatabaseReport(int /*context*/, NxStrategyDatabaseChoices& /*choices*/) { return 0; }
    // "View/Print I/O Point Mappings" (NxDlgPrintIoPointMappings): on OK (1) the choices made,
    // remembered for the next time; 0 when cancelled.
    virtual int ChoosePointMappings(NxPointMappingsChoices& /*choices*/) { return 0; }
    // "Flowchart Graphics - Page Setup" (NxDlgPageSetupFlowchartPage) on the record: OK stores
    // the checked values into it (1); Cancel leaves it as it was (0).
    virtual int RunPageSetupDialog(NxPageSetup& /*setup*/) { return 0; }

    // The installed dialogs, or the cancelling ones.
    static NxReportDialogs& Get();
    // Installs the dialogs (null: none); they stay the caller's.
    static void Install(NxReportDialogs* dialogs);
};
