#pragma once
// The chart, block and subroutine windows the model opens: block and instruction editors, the
// in-place text editor, script editors, default properties, chart and subroutine dialogs.
// See UiHooks. Each operation is added by the work that first needs it, as a virtual function
// with a do-nothing default (answering "cancelled" where it returns a choice).

#include "core/NxLumenString.h"
#include "platform/gdi/NxLogFont.h"

#include <array>
#include <cstdint>

class NxFrame;
class NxInstructionBlock;
class NxView;

class ChartUiHooks {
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
    virtual void* OpenBlockInstructionTab(NxFrame* /*frame*/, NxInstructionBlock& /*block*/, int /*mode*/) {
        return nullptr;
    }
    // Selects the 1-based instruction line in an open block editor (if not selected already).
    virtual void SetBlockEditorLine(void* /*editor*/, int /*line*/) {}
    // Destroys an open block editor's window.
    virtual void CloseBlockEditor(void* /*editor*/) {}
};
