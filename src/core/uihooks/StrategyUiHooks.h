#pragma once
// The strategy-level windows the model opens: the workspace pane, option sheets, PID loop and
// event/reaction dialogs, reports, the strategy's own dialogs and the subroutine window's.
// See UiHooks. Each operation is added by the work that first needs it, as a virtual function
// with a do-nothing default (answering "cancelled" where it returns a choice) and an enumerator
// of its own; an implementation lists the operations it provides (NxHookArea).

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "core/uihooks/NxHookArea.h"
#include "core/uihooks/NxModeMenu.h"
#include "platform/gdi/NxWindowPlacement.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSubroutineDoc;
struct NxControllerListEdit;
class NxVintraController;
class NxIoUnitChangeNotify;

// What the pages of the "Strategy Options" sheet show and give back. The document fills it,
// the sheet edits it (each page on its own copy) and the document takes it after OK.
struct NxStrategyOptionsPages {
    struct Port {
        int32_t mode = -1; // 1 used for serial I/O units, -1 not
        int32_t baudRate = 230400;
    };
    // Archive page
    int32_t archiveOnClose = 0;
    int32_t archiveOnDownload = 1;
    int32_t archiveToEngine = 0;
    // Download page
    int32_t compression = 10;
    int32_t savePermanent = 1;
    int32_t setAutorun = 0;
    int32_t backgroundDownload = 0;
    int32_t startAfterDownload = 0;
    // Serial I/O ports page: ports 0 to 3
    std::array<Port, 4> ports{};
    // The document's feature-flag word as given to the pages, and what each page gives back:
    // that word plus the bits enabled on the page (bits are never taken away).
    uint32_t featureFlags = 0;
    uint32_t legacyFlags = 0;
    uint32_t redundancyFlags = 0;
    uint32_t qaFlags = 0;
    // QA page: shown only when this is 1; the stack clean-up switch (1 disables it).
    int32_t showQaPage = 0;
    int32_t disableStackCleanup = 0;
};

// The docking record of the workspace pane as the strategy's settings file keeps it: the
// pane's bar words and positions in the docking manager's order.
struct NxPaneDockingRecord {
    std::array<uint32_t, 4> barWords{};
    std::array<int32_t, 2> position{};
    std::array<uint32_t, 4> styleWords{};
    // Kept to 0.000001.
    double fraction = 0.0;
    std::array<int32_t, 6> sizes{}; // three sizes (cx, cy)
    std::array<uint32_t, 3> stateWords{};
    std::vector<uint32_t> barIds;
    bool operator==(const NxPaneDockingRecord&) const = default;
};

// Where the workspace pane is docked.
struct NxPaneLayout {
    static constexpr int32_t kDockBarTop = 59419;
    static constexpr int32_t kDockBarLeft = 59420;

    int32_t width = 0;
    int32_t height = 0;
    int32_t dockBar = kDockBarLeft;
    float proportion = 1.0f;
    int32_t row = 250;
    NxPaneDockingRecord record;
    bool operator==(const NxPaneLayout&) const = default;
};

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

// The operations of StrategyUiHooks, in the order of the class (see NxHookArea).
enum class StrategyUiOperation {
    GetModeMenu,
    RunStrategyOptionsSheet,
    GetStrategyFramePlacement,
    IsAnyChildMaximized,
    GetWorkspacePaneLayout,
    ApplyStrategyFramePlacement,
    DockStrategyPane,
    RunSaveStrategyDialog,
    DestroyAllScriptEditors,
    CountOpenScriptEditors,
    RunSavePrompt,
    SetMainWindowTitle,
    SetStrategyTabLabel,
    IsDeveloperKeyHeld,
    OpenInTextEditor,
    IsControlKeyHeld,
    RunAboutBox,
    RunConfigureEnginesDialog,
    RunConfigureIoDialog,
    RunErrorLookupDialog,
    RunOpenChartDialog,
    RunEditPidDialog,
    RunEditPid2Dialog,
    RunPidControlOptionsDialog,
    RunConfigurePidDialog,
    RunEditEventReactionDialog,
    RunConfigureEventReactionsDialog,
    RunEventReactionGroupDialog,
    RunConfigureMomoDialog,
    RunSubroutineOptionsSheet,
    ConfigureSubroutineVariables,
    ConfigureSubroutineParameters,
    ChooseDatabaseReport,
    Count
};

class StrategyUiHooks : public NxHookArea<StrategyUiOperation> {
public:
    virtual ~StrategyUiHooks() = default;

    // ---- The strategy document ----

    // The application's menu of a mode (0 Configure, 1 Debug, 2 Online); null when none.
    virtual NxModeMenu* GetModeMenu(int /*mode*/) { return nullptr; }
    // Shows the "Strategy Options" sheet modally (pages Archive, Download, Serial I/O Ports,
    // Legacy, and QA when pages.showQaPage is 1) on the values given; on OK (1) pages holds
    // what the pages give back. The default answers Cancel (2).
    virtual int RunStrategyOptionsSheet(NxStrategyOptionsPages& /*pages*/) { return 2; }
    // The placement of the frame that holds the workspace pane; false without one.
    virtual bool GetStrategyFramePlacement(NxWindowPlacement& /*placement*/) { return false; }
    // Whether a child window of the main window's MDI client is maximised.
    virtual bool IsAnyChildMaximized() { return false; }
    // The docked workspace pane's layout (refreshed from the docking manager); false when the
    // pane is not in a docking frame or the main frame has no docking manager.
    virtual bool GetWorkspacePaneLayout(NxPaneLayout& /*layout*/) { return false; }

    // ---- Opening, saving and closing ----

    // An opened strategy's frame takes its stored placement; its workspace pane docks at the
    // stored side with the stored sizes.
    virtual void ApplyStrategyFramePlacement(const NxWindowPlacement& /*placement*/) {}
    virtual void DockStrategyPane(const NxPaneLayout& /*layout*/) {}
    // The Save Strategy dialog: the modified charts by title; on OK (1) the chosen ones are
    // those whose entries stay true. The default answers Cancel (2).
    virtual int RunSaveStrategyDialog(const std::vector<std::string>& /*charts*/,
                                      std::vector<bool>& /*chosen*/) {
        return 2;
    }
    // Destroys every open script editor window.
    virtual void DestroyAllScriptEditors() {}
    // The number of script editor windows open now (Debug mode is not entered while any is).
    virtual int CountOpenScriptEditors() { return 0; }
    // "Save Strategy": asked before Configure mode is left with unsaved documents; 6 (Yes) goes
    // on and saves, 2 (Cancel) keeps Configure mode. Until the prompt's window exists the
    // answer is Yes: the documents are saved on leaving Configure mode in any case.
    virtual int RunSavePrompt() { return 6; }
    // The main window's title; the label of the first tab of the main frame's tab strip.
    virtual void SetMainWindowTitle(const std::string& /*title*/) {}
    virtual void SetStrategyTabLabel(const std::string& /*label*/) {}

    // ---- Strategy build ----

    // Whether the developer key (Shift) is held at the moment: a finished download file is
    // then opened for reading.
    virtual bool IsDeveloperKeyHeld() { return false; }
    // Opens the file in the system's text editor, the path given as one argument (never
    // through a command line).
    virtual void OpenInTextEditor(const std::string& /*path*/) {}
    // Whether the second developer key (Ctrl) is held at the moment: a compile command then
    // opens the file it generated.
    virtual bool IsControlKeyHeld() { return false; }

    // ---- Application commands ----
    // The dialogs of the application's commands; each answers 1 for OK, 2 for Cancel.

    // The About box.
    virtual int RunAboutBox() { return 2; }
    // "Configure Control Engines": the dialog edits the record (a copy of the strategy's engine
    // list), the preselected engine (or null) chosen in it by name; the strategy applies it.
    virtual int RunConfigureEnginesDialog(NxControllerListEdit& /*edit*/,
                                          const NxVintraController* /*preselected*/) {
        return 2;
    }
    // "Configure I/O" on the open strategy.
    virtual int RunConfigureIoDialog() { return 2; }
    // The error lookup dialog.
    virtual int RunErrorLookupDialog() { return 2; }
    // The chart chooser of Chart > Open: on OK the chosen chart names in order.
    virtual int RunOpenChartDialog(std::vector<std::string>& /*names*/) { return 2; }

    // ---- PID loops ----

    // The PID loop editors, modal: NxDlgEditPID (IDD 902) for the loops of the older units,
    // NxDlgEditPID2 (IDD 903) for those of the newer units. addMode 1 makes a new loop on the
    // unit with the PID index (loopId -1), 0 edits the loop with loopId. On OK (1) the editor
    // has stored the loop (with its kind, unit and index) and resultId holds its id; a new
    // loop's unit is then told through notify (null: nobody to tell). The defaults answer
    // Cancel (2).
    virtual int RunEditPidDialog(int /*addMode*/, int /*unitId*/, int /*pidIndex*/, int /*loopId*/,
                                 int& /*resultId*/, NxIoUnitChangeNotify* /*notify*/) {
        return 2;
    }
    virtual int RunEditPid2Dialog(int /*addMode*/, int /*unitId*/, int /*pidIndex*/, int /*loopId*/,
                                  int& /*resultId*/, NxIoUnitChangeNotify* /*notify*/) {
        return 2;
    }
    // The PID control options of an older loop (NxDlgPidControlOptions), modal, on the option
    // word for manual mode and the one for automatic mode; on OK (1) both hold what the dialog
    // gives back, on Cancel (2, the default) they are left as they were.
    virtual int RunPidControlOptionsDialog(uint16_t& /*toManual*/, uint16_t& /*toAuto*/) { return 2; }
    // "Configure PID Loops" of a unit (NxDlgConfigurePID), modal, with a loop id to select or -1.
    virtual int RunConfigurePidDialog(int /*unitId*/, int /*loopId*/) { return 2; }

    // ---- Event/reactions ----

    // The event/reaction editor (NxDlgEditEventReaction), modal: mode 1 adds an event/reaction
    // at the unit's position, mode 0 edits the one with itemId. On OK (1) the editor has stored
    // the item and resultId holds its id; a new item's unit is then told through notify (null:
    // nobody to tell). The default answers Cancel (2).
    virtual int RunEditEventReactionDialog(int /*mode*/, int /*unitId*/, int /*position*/, int /*itemId*/,
                                           int& /*resultId*/, NxIoUnitChangeNotify* /*notify*/) {
        return 2;
    }
    // "Configure Event/Reactions" of a unit (NxDlgConfigureER), modal, with an event/reaction id
    // to select or -1.
    virtual int RunConfigureEventReactionsDialog(int /*unitId*/, int /*reactionId*/) { return 2; }
    // "Name E/R Groups" of a unit (NxDlgEventReactionGroup), modal, with the number of the
    // selected event/reaction (-1 for none); a group created is told through notify. 1 when a
    // group was created or renamed (the caller refreshes its list), else 2 (the default).
    virtual int RunEventReactionGroupDialog(int /*unitId*/, int /*selectedNumber*/,
                                            NxIoUnitChangeNotify* /*notify*/) {
        return 2;
    }
    // "Configure MOMO" (NxDlgConfigureMOMO), modal, on an event/reaction's channel masks (must-on
    // in the low 16 bits, must-off in the high 16 bits) of the unit, for the event side (1) or
    // the reaction side (0). On OK (1) masks holds what the dialog gives back; on Cancel (2, the
    // default) it is left as it was.
    virtual int RunConfigureMomoDialog(uint32_t& /*masks*/, int /*unitId*/, int /*eventSide*/) { return 2; }

    // ---- The subroutine window ----

    // "Subroutine Options": a Legacy and a QA page on pages.featureFlags, each confirming with
    // the text (its "%s" the option) before enabling; they give back legacyFlags and qaFlags.
    // IDOK (1) or IDCANCEL (2, the default).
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
};
