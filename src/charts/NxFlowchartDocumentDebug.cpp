// The chart and subroutine documents while the strategy is in Debug mode: the mode switch, the
// blocks marked as current, the debug commands and the call stack's documents. What talks to
// the debugger engine or reads the strategy's breakpoints is the debugger side's, reached
// through NxFlowchartDebugSeam.

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartDebugSeam.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxFlowchartWndSeam.h"
#include "charts/NxInstructionBlock.h"
#include "core/NxCommandIds.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "platform/docview/NxFrame.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

namespace {

// Keeps m_Debug, the state shared by block marking and subroutine stepping, in line with m_nMode.
// A menu command travels from the command table through its handler to Run or Update and on to the
// seam; with no seam, commands do nothing and their controls are disabled. Block marks are written
// to the strategy database through MarkBlock, which only queues the repaint. Leaving debug mode
// therefore has a fixed order: unwind the stepping, unmark the block, flush the repaints, then
// change the mode.
constexpr int kSecondsText = 2627; // "Sec."

using Command = NxFlowchartDebugSeam::Command;

// Looks at the first character alone, so text that follows a marker makes no difference. The empty
// test has to come first because it guards text[0].
int IsMarker(const NxLumenString& text) {
    return !text.empty() && (text[0] == NxFlowchartDocument::kSubroutineEndMarker ||
                             text[0] == NxFlowchartDocument::kStepEndMarker);
}

} // namespace

// Three decimals and a trailing space before the unit: 1.5 gives "1.500 Sec." and 12.3456 gives
// "12.346 Sec.".
NxLumenString FormatTimeSincePause(float seconds) {
    return NxFormat("%5.3f ", static_cast<double>(seconds)) + NxStrings::Get(kSecondsText);
}

// ---- Blocks ----

int NxFlowchartDocument::PositionBlockId(const NxLumenString& position, int* line) {
    // An empty position, an end marker and unparsable text all yield -1, which MarkBlock ignores,
    // so callers can pass the result straight on. The line output is written only on success; on
    // failure the caller's variable keeps its value.
    int blockId = -1;
    int lineRead = 0;
    if (position.empty() || IsMarker(position) || !position.ParseCodeLocation(&blockId, nullptr, &lineRead))
        return -1;
    if (line)
        *line = lineRead;
    return blockId;
}

// Works on a copy of the stored block and writes it back. Returns 0 for a negative id, an unknown
// id or a graphic that is not an instruction block.
int NxFlowchartDocument::MarkBlock(int blockId, int current, int closeList) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app || blockId < 0)
        return 0;
    NxDataDude& db = app->GetDataDude();
    NxDataDude::GraphicCopy copy;
    if (!db.FindGraphicById(copy, blockId, GetScopeKind(), m_Id))
        return 0;
    auto* block = dynamic_cast<NxInstructionBlock*>(copy.get());
    if (!block)
        return 0;
    block->SetIsCurrentBlock(current);
    if (closeList)
        block->ShowCurrentLine(0);
    // editRedraws without editMarksModified: moving the debug mark must repaint the block but not
    // make the document count as changed.
    StoreGraphic(*block, editRedraws);
    return 1;
}

void NxFlowchartDocument::FlushPendingRepaints() {
    if (m_pUpdateRegion)
        FlushUpdateRegion();
}

void NxFlowchartDocument::ClearTimeSincePause(NxFlowchartDocument& target) {
    if (m_pFlowchartWnd)
        m_pFlowchartWnd->ClearTimeSincePause();
    // The target may be this document itself, in which case its window has already been cleared
    // above.
    if (&target != this && target.m_pFlowchartWnd)
        target.m_pFlowchartWnd->ClearTimeSincePause();
}

void NxFlowchartDocument::UnmarkDebugPositionBlock() {
    MarkBlock(m_Debug.positionBlockId, 0, 0);
}

// ---- Mode ----

void NxFlowchartDocument::SetMode(int mode) {
    // Setting the same mode again is ignored, except for a subroutine (scope kind 2) told to enter
    // debug mode once more. That one runs the whole leaving branch first, so it starts again
    // without an old position, mark or stepping.
    if (mode == m_nMode && !(mode == modeDebug && GetScopeKind() == 2))
        return;
    if (m_nMode == modeDebug) {
        if (m_Debug.stepping) {
            // The debugger is told while the step records still exist; EndStepping empties them.
            if (const NxFlowchartDebugSeam* debugger = NxFlowchartDebugSeam::Get())
                debugger->LeaveSubroutineStepping(*this);
            EndStepping();
        }
        // The position text takes precedence over the remembered block id. If the text is an end
        // marker, the result is -1 and no block is unmarked here.
        const int shown =
            m_Debug.position.empty() ? m_Debug.positionBlockId : PositionBlockId(m_Debug.position);
        MarkBlock(shown, 0, 1);
        m_Debug.position.clear();
        m_bAutoStep = 0;
        // MarkBlock has only queued the repaint of the unmarked block, so it is carried out before
        // the mode changes.
        FlushPendingRepaints();
    }
    m_nMode = mode;
    if (m_pFlowchartWnd)
        m_pFlowchartWnd->OnModeChanged(mode);
    if (mode == modeDebug)
        ClearSelection();
}

void CChartDoc::SetMode(int mode) {
    // The debugger is told of leaving before the base class runs, while the mode is still debug
    // and the position is intact, and of entering afterwards, when m_nMode is already debug. Going
    // from debug to debug calls neither.
    const NxFlowchartDebugSeam* debugger = NxFlowchartDebugSeam::Get();
    const bool wasDebug = m_nMode == modeDebug;
    if (wasDebug && mode != modeDebug && debugger)
        debugger->LeaveChartDebugging(*this);
    NxFlowchartDocument::SetMode(mode);
    if (mode == modeDebug && !wasDebug && debugger)
        debugger->EnterChartDebugging(*this);
}

// ---- Commands ----

NxFlowchartDocument* NxFlowchartDocument::GetDebugTarget() const {
    // A chart is its own target; a subroutine's commands act on the running chart. The result is
    // null when there is no database, no running chart or no open document for it, so callers must
    // check.
    if (GetScopeKind() != 2)
        return const_cast<NxFlowchartDocument*>(this);
    NxAppDatabase* app = NxGetAppDatabase();
    const int chartId = GetRunningChartId();
    return app && chartId >= 0 ? dynamic_cast<NxFlowchartDocument*>(app->FindChartDoc(chartId)) : nullptr;
}

namespace {

void Run(NxFlowchartDocument& document, Command command) {
    if (const NxFlowchartDebugSeam* debugger = NxFlowchartDebugSeam::Get())
        debugger->RunCommand(document, command);
}

void Update(NxFlowchartDocument& document, Command command, NxCmdUI& ui) {
    if (const NxFlowchartDebugSeam* debugger = NxFlowchartDebugSeam::Get())
        debugger->UpdateCommand(document, command, ui);
    else
        ui.Enable(false);
}

} // namespace

void NxFlowchartDocument::OnDebugPause() {
    Run(*this, Command::pause);
}

void NxFlowchartDocument::OnDebugStepOver() {
    Run(*this, Command::stepOver);
}

void NxFlowchartDocument::OnDebugStepInto() {
    Run(*this, Command::stepInto);
}

void NxFlowchartDocument::OnDebugStepOut() {
    Run(*this, Command::stepOut);
}

void NxFlowchartDocument::OnDebugAutoStep() {
    Run(*this, Command::autoStep);
}

void NxFlowchartDocument::OnUpdateDebugPause(NxCmdUI& ui) {
    Update(*this, Command::pause, ui);
}

void NxFlowchartDocument::OnUpdateDebugStepOver(NxCmdUI& ui) {
    Update(*this, Command::stepOver, ui);
}

void NxFlowchartDocument::OnUpdateDebugStepInto(NxCmdUI& ui) {
    Update(*this, Command::stepInto, ui);
}

void NxFlowchartDocument::OnUpdateDebugAutoStep(NxCmdUI& ui) {
    Update(*this, Command::autoStep, ui);
}

void NxFlowchartDocument::OnUpdateBreakpointTool(NxCmdUI& ui) {
    Update(*this, Command::breakpointTool, ui);
}

const NxCommandTable& NxFlowchartDocument::GetCommandTable() const {
    // Built once, on the first call, and then shared by all flowchart documents. The base table is
    // fetched with a qualified call because a virtual one would come back into this function while
    // the table is still being built.
    static const NxCommandTable table =
        NxCommandTable::Of<NxFlowchartDocument>(&this->NxDocument::GetCommandTable())
            .On(NxCommandId::kPauseChart, &NxFlowchartDocument::OnDebugPause)
            .Update(NxCommandId::kPauseChart, &NxFlowchartDocument::OnUpdateDebugPause)
            .On(NxCommandId::kStepOver, &NxFlowchartDocument::OnDebugStepOver)
            .Update(NxCommandId::kStepOver, &NxFlowchartDocument::OnUpdateDebugStepOver)
            .On(NxCommandId::kStepInto, &NxFlowchartDocument::OnDebugStepInto)
            .Update(NxCommandId::kStepInto, &NxFlowchartDocument::OnUpdateDebugStepInto)
            .On(NxCommandId::kStepOut, &NxFlowchartDocument::OnDebugStepOut)
            .Update(NxCommandId::kStepOut, &NxFlowchartDocument::OnUpdateDebugStepInto)
            .On(NxCommandId::kAutoStepChart, &NxFlowchartDocument::OnDebugAutoStep)
            .Update(NxCommandId::kAutoStepChart, &NxFlowchartDocument::OnUpdateDebugAutoStep)
            .Update(NxCommandId::kBreakpointTool, &NxFlowchartDocument::OnUpdateBreakpointTool);
    return table;
}

// ---- Step positions ----

void NxFlowchartDocument::OnDebugPosition(const NxLumenString* position, uint32_t status) {
    if (const NxFlowchartDebugSeam* debugger = NxFlowchartDebugSeam::Get())
        debugger->FollowPosition(*this, position, status);
}

// ---- Stepping into subroutines ----

void NxFlowchartDocument::CloseStepSubroutine(NxFlowchartDebugState::StepRecord& record) {
    // The record is emptied before the document is touched, so nothing reached from the calls
    // below can find the pointer through it. A document that was open before stepping only has its
    // step state reset; one opened by stepping is closed as well.
    if (!record.document)
        return;
    CSubroutineDoc* document = record.document;
    record.document = nullptr;
    document->ResetStepState();
    if (record.openedHere)
        document->CloseStepDocument();
}

// Drops the plain pointers to a document that must no longer be used. All records are searched
// because the same subroutine can stand in several; the records themselves stay, so the depth of
// the call stack is unchanged.
void NxFlowchartDocument::ForgetSteppingDoc(const CSubroutineDoc* document) {
    for (NxFlowchartDebugState::StepRecord& record : m_Debug.stepRecords)
        if (record.document == document)
            record.document = nullptr;
    if (m_Debug.steppingDoc == document)
        m_Debug.steppingDoc = nullptr;
}

void NxFlowchartDocument::EndStepping() {
    while (!m_Debug.stepRecords.empty()) {
        // Innermost subroutine first. The record is copied and popped before its document is
        // closed, so the list holds no entry for a document that is going away.
        NxFlowchartDebugState::StepRecord last = m_Debug.stepRecords.back();
        m_Debug.stepRecords.pop_back();
        CloseStepSubroutine(last);
    }
    m_Debug.stepping = 0;
    m_Debug.steppingDoc = nullptr;
    m_Debug.steppingName.clear();
    // Unmarks the block but leaves its line list open; SetMode closes the list when debug mode
    // ends.
    MarkBlock(m_Debug.positionBlockId, 0, 0);
    m_Debug.positionText.clear();
    if (NxFrame* frame = GetFrame()) {
        frame->ActivateFrame();
        frame->BringToTop();
    }
    if (m_pFlowchartWnd)
        m_pFlowchartWnd->ShowDebugControls(1);
}
