#pragma once
// The dialogs of a subroutine window's commands: the option pages, the parameter and variable
// configuration dialogs and the database report dialog. The user interface installs its
// implementation; without one every dialog answers "cancelled" (tests install their own).

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "core/uihooks/NxHookArea.h"
#include "core/uihooks/StrategyUiHooks.h"

class CSubroutineDoc;

// What the database report dialog answers: the sections to write and whether item lines carry
// their descriptions.
struct NxDatabaseReportChoices {
    int numericVariables = 0;
    int stringVariables = 0;
    int communicationHandles = 0;
    int numericTables = 0;
    int stringTables = 0;
    int passedParameters = 0;
    int descriptions = 0;
};

// The operations of NxSubroutineDialogs, in the order of the class (see NxHookArea).
enum class NxSubroutineDialogOperation {
    RunSubroutineOptionsSheet,
    ConfigureSubroutineVariables,
    ConfigureSubroutineParameters,
    ChooseDatabaseReport,
    Count
};

class NxSubroutineDialogs : public NxHookArea<NxSubroutineDialogOperation> {
public:
    virtual ~NxSubroutineDialogs() = default;

    // "Subroutine Options": a Legacy and a QA page on pages.featureFlags, each confirming with
    // the text (its "%s" the option) before enabling; they give back legacyFlags and qaFlags.
    // IDOK (1) or IDCANCEL (2).
    virtual int RunSubroutineOptionsSheet(NxStrategyOptionsPages& /*pages*/,
                                          const NxLumenString& /*confirm*/) {
        return 2;
    }
    // The variable configuration dialog (modal) on a subroutine's locals, starting at the kind.
    virtual void ConfigureSubroutineVariables(const NxTypeMask& /*initialKind*/, int /*selected*/,
                                              int /*mode*/, int /*subroutineId*/) {}
    // The parameter configuration dialog: edits the subroutine's description, instruction
    // group and parameters in place; 1 on OK, 0 when cancelled.
    virtual int ConfigureSubroutineParameters(CSubroutineDoc& /*subroutine*/) { return 0; }
    // The database report dialog in the mode (2: a subroutine); 1 on OK, 0 when cancelled.
    virtual int ChooseDatabaseReport(int /*mode*/, NxDatabaseReportChoices& /*choices*/) { return 0; }

    // The installed dialogs, or ones that answer "cancelled" when none are installed.
    static NxSubroutineDialogs& Get();
    // Installs the dialogs (null: back to the cancelling ones); the caller keeps them alive.
    static void Install(NxSubroutineDialogs* dialogs);
};
