#pragma once
// The chart and block windows the model opens: block and instruction editors, the in-place text
// editor, script editors, default properties and the chart dialogs.
// See UiHooks. Each operation is added by the work that first needs it, as a virtual function
// with a do-nothing default (answering "cancelled" where it returns a choice) and an enumerator
// of its own; an implementation lists the operations it provides (NxHookArea).

#include "core/NxLumenString.h"
#include "core/NxTextWin.h"
#include "core/uihooks/NxBlockEditor.h"
#include "core/uihooks/NxHookArea.h"
#include "platform/gdi/NxGdiTypes.h"
#include "platform/gdi/NxLogFont.h"

#include <array>
#include <cstdint>
#include <memory>

class NxFlowchartWndSeam;
class NxFrame;
class NxInstructionBlock;
class NxLumenDefaults;
class NxScriptBlock;
class NxView;

// The operations of ChartUiHooks, in the order of the class (see NxHookArea).
enum class ChartUiOperation {
    ChooseColor,
    ChooseFont,
    EditBlockName,
    EditBlockInstructions,
    OpenBlockInstructionTab,
    ChooseContinueTarget,
    EditDefaults,
    CreateTextEditor,
    RaiseScriptEditor,
    OpenScriptEditor,
    CloseScriptEditors,
    OpenDebugScriptTab,
    EditScriptModal,
    ChooseInstructionsSort,
    EditFlowchartName,
    PrintFlowchart,
    Count
};

class ChartUiHooks : public NxHookArea<ChartUiOperation> {
public:
    virtual ~ChartUiHooks() = default;

    // The system colour dialog, opened fully with solid colours only, starting at color and
    // offering the 16 custom colours. On OK (1) color holds the choice and customColors what
    // the user left in the dialog's custom colours; 0 on cancel, with both unchanged.
    virtual int ChooseColor(uint32_t& /*color*/, std::array<uint32_t, 16>& /*customColors*/) { return 0; }
    // The system font dialog (screen fonts, effects) seeded with the font and its colour; on OK
    // (1) both hold the choice, 0 on cancel.
    virtual int ChooseFont(NxLogFont& /*font*/, uint32_t& /*color*/) { return 0; }
    // The Name Block dialog (NxDlgNameBlock) over the view with the block's name and its
    // justification (0 left, 1 centre, 2 right); on OK (1) name holds the edited text.
    virtual int EditBlockName(NxView* /*view*/, NxLumenString& /*name*/, int /*justification*/) { return 0; }
    // The block instruction dialog (NxDlgDetails) of an action or condition block, modal over
    // the view, in the mode (0 configure, 1 debug with its debug layout, 2 online) with the
    // caller's argument; answers the dialog's result (the default: Cancel, 2).
    virtual int EditBlockInstructions(NxView* /*view*/, NxInstructionBlock& /*block*/, int /*mode*/,
                                      int /*argument*/) {
        return 2;
    }
    // The block instruction dialog of the block as a tab of the chart or subroutine frame
    // (template 205, a child of the frame), in the strategy's mode; the editor's handle, or
    // null when none was made.
    virtual NxBlockEditor* OpenBlockInstructionTab(NxFrame* /*frame*/, NxInstructionBlock& /*block*/,
                                                   int /*mode*/) {
        return nullptr;
    }

    // The continue destination chooser (NxDlgContinueBlockExit) over the view for a block of
    // the owner's flowchart: on OK (1) targetId holds the chosen block id, -1 for none.
    virtual int ChooseContinueTarget(NxView* /*view*/, int& /*targetId*/, int /*ownerKind*/,
                                     int /*ownerId*/) {
        return 0;
    }
    // The flowchart properties dialog on the defaults record; on OK (1) it holds the choices.
    virtual int EditDefaults(NxLumenDefaults& /*defaults*/) { return 0; }
    // The in-place text editor: a child of the view at the device rectangle, on the background
    // colour (0x00BBGGRR), with the control id; null when it cannot be made.
    virtual std::unique_ptr<NxTextWin> CreateTextEditor(NxView* /*view*/, const NxRect& /*rect*/,
                                                        uint32_t /*background*/, int /*controlId*/) {
        return nullptr;
    }

    // ---- Script editors (NxDlgEditScript) ----

    // When a modeless editor of the block (its id and owner id) is open: its caret to the
    // line, brought to the top, and 1; otherwise 0.
    virtual int RaiseScriptEditor(int /*blockId*/, int /*ownerId*/, int /*line*/) { return 0; }
    // A new modeless editor (dialog 1351, caption "VelkScript") over the flowchart window on its
    // own copy of the block; read-only in mode 1 (Debug). The application keeps it in its list of
    // editors.
    virtual void OpenScriptEditor(NxFlowchartWndSeam* /*parent*/, const NxScriptBlock& /*block*/,
                                  int /*mode*/, int /*line*/) {}
    // Closes the modeless editors of the block and drops them from the list.
    virtual void CloseScriptEditors(int /*blockId*/, int /*ownerId*/) {}
    // The debugger's script tab (dialog 1356) as a tab of the frame on a copy of the block;
    // the editor's handle, or null.
    virtual NxBlockEditor* OpenDebugScriptTab(NxFrame* /*frame*/, const NxScriptBlock& /*block*/,
                                              int /*mode*/) {
        return nullptr;
    }
    // The modal editor on the block in the mode, its caret at the 0-based line and column;
    // 1 on OK (the block holds the edited code), 0 on cancel.
    virtual int EditScriptModal(NxScriptBlock& /*block*/, int /*mode*/, int /*line*/, int /*column*/) {
        return 0;
    }
    // The Printing Instructions dialog: byName comes in as the initial choice (1 "Sort By Block
    // Name", 0 "Sort By Block Id") and goes out as the chosen one; 1 on OK, 0 when cancelled.
    virtual int ChooseInstructionsSort(int& /*byName*/) { return 0; }
    // The Name Flowchart dialog (NxDlgNameFlowchart) captioned for adding (kind 0) or renaming
    // (kind 1) a chart, seeded with the chart's current name (empty for a new one) and
    // description; on OK (1) both hold what the user entered, 0 on cancel.
    virtual int EditFlowchartName(int /*kind*/, NxLumenString& /*name*/, NxLumenString& /*description*/) {
        return 0;
    }
    // Prints the flowchart the view shows, or shows its print preview (preview nonzero).
    virtual void PrintFlowchart(NxView* /*view*/, int /*preview*/) {}
};
