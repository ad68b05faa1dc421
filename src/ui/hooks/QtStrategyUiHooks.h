#pragma once
// The strategy-level windows of the user interface (StrategyUiHooks): the "Strategy Options"
// sheet and the strategy's frame in the main window (placement, title, tab label, the
// workspace pane's dock) and the subroutine window's option sheet and variables.

#include "core/uihooks/StrategyUiHooks.h"

class QtStrategyUiHooks : public StrategyUiHooks {
public:
    bool Provides(StrategyUiOperation operation) const override {
        using Op = StrategyUiOperation;
        return IsListed(operation, {Op::RunStrategyOptionsSheet,
                                    Op::GetStrategyFramePlacement,
                                    Op::IsAnyChildMaximized,
                                    Op::GetWorkspacePaneLayout,
                                    Op::ApplyStrategyFramePlacement,
                                    Op::DockStrategyPane,
                                    Op::SetMainWindowTitle,
                                    Op::SetStrategyTabLabel,
                                    Op::IsDeveloperKeyHeld,
                                    Op::IsControlKeyHeld,
                                    Op::OpenInTextEditor,
                                    Op::RunAboutBox,
                                    Op::RunConfigureEnginesDialog,
                                    Op::RunConfigureIoDialog,
                                    Op::RunErrorLookupDialog,
                                    Op::RunOpenChartDialog,
                                    Op::RunEditPidDialog,
                                    Op::RunEditPid2Dialog,
                                    Op::RunPidControlOptionsDialog,
                                    Op::RunConfigurePidDialog,
                                    Op::RunEditEventReactionDialog,
                                    Op::RunConfigureEventReactionsDialog,
                                    Op::RunEventReactionGroupDialog,
                                    Op::RunConfigureMomoDialog,
                                    Op::RunSubroutineOptionsSheet,
                                    Op::ConfigureSubroutineVariables,
                                    Op::DestroyAllScriptEditors,
                                    Op::CountOpenScriptEditors,
                                    Op::RunSavePrompt,
                                    Op::RunSaveStrategyDialog,
                                    Op::ConfigureSubroutineParameters,
                                    Op::ChooseDatabaseReport});
    }

    int RunStrategyOptionsSheet(NxStrategyOptionsPages& pages) override;
    // The modeless script editors (NxScriptEditorList).
    void DestroyAllScriptEditors() override;
    int CountOpenScriptEditors() override;
    // The save question before the debugger starts (NxDlgPrompt) and the Save Strategy chart
    // list (NxSaveStrategy; QtPromptHooks.cpp).
    int RunSavePrompt() override;
    int RunSaveStrategyDialog(const std::vector<std::string>& charts, std::vector<bool>& chosen) override;
    bool GetStrategyFramePlacement(NxWindowPlacement& placement) override;
    bool IsAnyChildMaximized() override;
    void ApplyStrategyFramePlacement(const NxWindowPlacement& placement) override;
    // The workspace pane in a dock of the main window, on the left, and its layout there
    // (false while it is in the strategy's frame).
    void DockStrategyPane(const NxPaneLayout& layout) override;
    bool GetWorkspacePaneLayout(NxPaneLayout& layout) override;
    void SetMainWindowTitle(const std::string& title) override;
    void SetStrategyTabLabel(const std::string& label) override;
    // Shift and Ctrl, read from the keyboard at the moment of the call.
    bool IsDeveloperKeyHeld() override;
    bool IsControlKeyHeld() override;
    void OpenInTextEditor(const std::string& path) override;
    int RunAboutBox() override;
    int RunConfigureEnginesDialog(NxControllerListEdit& edit, const NxVintraController* preselected) override;
    // The I/O unit list with the first unit selected.
    int RunConfigureIoDialog() override;
    int RunErrorLookupDialog() override;
    // Open Chart: the chosen charts' names in list order.
    int RunOpenChartDialog(std::vector<std::string>& names) override;
    // The PID loop editors: the older form (NxDlgEditPID) and the newer one (NxDlgEditPID2).
    int RunEditPidDialog(int addMode, int unitId, int pidIndex, int loopId, int& resultId,
                         NxIoUnitChangeNotify* notify) override;
    int RunEditPid2Dialog(int addMode, int unitId, int pidIndex, int loopId, int& resultId,
                          NxIoUnitChangeNotify* notify) override;
    // "PID Loop Control Options" (NxDlgPidControlOptions).
    int RunPidControlOptionsDialog(uint16_t& toManual, uint16_t& toAuto) override;
    // "Configure PID Loops" of a unit (NxDlgConfigurePID) over the active window, which hears of
    // changes of the unit's references when it is an NxIoUnitChangeNotify (the unit list).
    int RunConfigurePidDialog(int unitId, int loopId) override;
    // The event/reaction editor (NxDlgEditEventReaction) and "Name E/R Groups"
    // (NxDlgEventReactionGroup).
    int RunEditEventReactionDialog(int mode, int unitId, int position, int itemId, int& resultId,
                                   NxIoUnitChangeNotify* notify) override;
    int RunEventReactionGroupDialog(int unitId, int selectedNumber, NxIoUnitChangeNotify* notify) override;
    // "Configure Event/Reactions" of a unit (NxDlgConfigureER) over the active window, which hears
    // of changes of the unit's references when it is an NxIoUnitChangeNotify (the unit list).
    int RunConfigureEventReactionsDialog(int unitId, int reactionId) override;
    // "Configure MOMO" (NxDlgConfigureMOMO) on the two words of the masks.
    int RunConfigureMomoDialog(uint32_t& masks, int unitId, int eventSide) override;
    int RunSubroutineOptionsSheet(NxStrategyOptionsPages& pages, const NxLumenString& confirm) override;
    // The application's Configure Variables dialog on the subroutine's items.
    void ConfigureSubroutineVariables(const NxTypeMask& initialKind, int selected, int mode,
                                      int subroutineId) override;
    // Configure Subroutine Parameters (NxDlgSubroutineConfigure; QtSubroutineHooks.cpp).
    int ConfigureSubroutineParameters(CSubroutineDoc& subroutine) override;
    // "View/Print Database" (NxDlgPrintDatabase).
    int ChooseDatabaseReport(int mode, NxDatabaseReportChoices& choices) override;
};
