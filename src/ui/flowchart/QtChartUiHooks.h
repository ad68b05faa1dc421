#pragma once
// The chart windows' part of the user interface the model opens: the block name, block
// instructions and continue destination dialogs, the block instructions' Debug pane, the
// script editors, the in-place text editor, the chart name dialog and the printing of a
// flowchart view.

#include "core/uihooks/ChartUiHooks.h"

#include <functional>
#include <memory>

class QPrinter;

class QtChartUiHooks : public ChartUiHooks {
public:
    bool Provides(ChartUiOperation operation) const override {
        return IsListed(operation,
                        {ChartUiOperation::ChooseColor, ChartUiOperation::ChooseFont, ChartUiOperation::EditBlockName, ChartUiOperation::EditBlockInstructions,
                         ChartUiOperation::OpenBlockInstructionTab, ChartUiOperation::ChooseContinueTarget,
                         ChartUiOperation::CreateTextEditor, ChartUiOperation::EditFlowchartName,
                         ChartUiOperation::PrintFlowchart,
                         // "Printing Instructions" (NxDlgPrintingSort).
                         ChartUiOperation::ChooseInstructionsSort,
                         // Script editors (QtChartUiHooksScripts.cpp).
                         ChartUiOperation::RaiseScriptEditor, ChartUiOperation::OpenScriptEditor,
                         ChartUiOperation::CloseScriptEditors, ChartUiOperation::OpenDebugScriptTab,
                         ChartUiOperation::EditScriptModal,
                         // Configure Properties (QtChartUiHooksProperties.cpp).
                         ChartUiOperation::EditDefaults});
    }

    // The colour dialog (solid colours, the 16 custom colours offered and handed back).
    int ChooseColor(uint32_t& color, std::array<uint32_t, 16>& customColors) override;
    // "Font" (NxDlgChooseFont): face, height, effects and colour.
    int ChooseFont(NxLogFont& font, uint32_t& color) override;
    // "Name Block" over the view.
    int EditBlockName(NxView* view, NxLumenString& name, int justification) override;
    // "Instructions" (NxDlgDetails) over the view; one at a time (a second call answers Cancel).
    // (QtChartUiHooksInstructions.cpp)
    int EditBlockInstructions(NxView* view, NxInstructionBlock& block, int mode, int argument) override;
    // Find and replace closes the running instructions dialog to open another inside its loop:
    // the one-at-a-time guard lets the next one open.
    static void ForgetOpenInstructionsDialog();
    // The Debug pane of the block as a tab of the chart or subroutine window.
    NxBlockEditor* OpenBlockInstructionTab(NxFrame* frame, NxInstructionBlock& block, int mode) override;
    // "Select Continue Block Destination" over the view.
    int ChooseContinueTarget(NxView* view, int& targetId, int ownerKind, int ownerId) override;
    // A text window over the view (a widget) at the device rectangle, on white.
    std::unique_ptr<NxTextWin> CreateTextEditor(NxView* view, const NxRect& rect, uint32_t background,
                                                int controlId) override;
    // "Add New Chart" (kind 0) or "Rename Chart" (kind 1), modal over the active window.
    int EditFlowchartName(int kind, NxLumenString& name, NxLumenString& description) override;
    // The view's print command on the current printer, or its print preview.
    void PrintFlowchart(NxView* view, int preview) override;
    // The printer flowcharts print on: the one the print dialog last confirmed, made with the
    // system's defaults at first use.
    QPrinter& GetCurrentPrinter();
    // Called with the current printer before each print job starts (tests name each job's
    // output file); an empty function calls nothing.
    void SetJobStarter(std::function<void(QPrinter&)> starter) { m_jobStarter = std::move(starter); }
    // "Printing Instructions" (NxDlgPrintingSort).
    int ChooseInstructionsSort(int& byName) override;

    // "Configure Properties" (NxDlgConfigureDefaults; QtChartUiHooksProperties.cpp).
    int EditDefaults(NxLumenDefaults& defaults) override;

    // ---- Script editors (NxDlgEditScript; QtChartUiHooksScripts.cpp) ----
    int RaiseScriptEditor(int blockId, int ownerId, int line) override;
    void OpenScriptEditor(NxFlowchartWndSeam* parent, const NxScriptBlock& block, int mode,
                          int line) override;
    void CloseScriptEditors(int blockId, int ownerId) override;
    NxBlockEditor* OpenDebugScriptTab(NxFrame* frame, const NxScriptBlock& block, int mode) override;
    int EditScriptModal(NxScriptBlock& block, int mode, int line, int column) override;

    QtChartUiHooks();
    ~QtChartUiHooks() override;

private:
    std::unique_ptr<QPrinter> m_pPrinter;
    std::function<void(QPrinter&)> m_jobStarter;
};
