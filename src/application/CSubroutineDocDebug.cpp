// A subroutine document while the strategy is debugged: its mode, its breakpoint marks (which
// belong to its entry among the strategy's included subroutines) and its part as the stepping
// target of a chart that stepped into one of its calls, whose arguments the inspection windows
// look up.

#include "application/NxBreakpointMarks.h"
#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartMultiDocTemplate.h"
#include "charts/NxFlowchartWndSeam.h"
#include "charts/NxInstructionBlock.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "database/NxPointerTargetText.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/docview/NxFrame.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxDebugDudeSeam.h"

#include <cstdlib>

namespace {

constexpr int kStepTitleText = 2824;      // " - Subroutine: "
constexpr int kDownloadedReadOnlyText = 2825; // "When in Online mode, ... Subroutine: %s"

// Null without an application as well as without a strategy, so callers test one pointer for both.
CStrategyDoc* Strategy() {
    NxLumenApp* app = NxGetApp();
    return app ? app->GetStrategyDoc() : nullptr;
}

} // namespace

// The owner is the id of the strategy's own entry for this path, not the document's m_Id. The
// answer is -1 without a strategy or when the strategy does not include the subroutine.
int CSubroutineDoc::GetBreakpointOwnerId() const {
    CStrategyDoc* strategy = Strategy();
    NxSubroutineInfo entry;
    return strategy && strategy->FindIncludedSubroutine(GetPathName(), &entry) ? entry.GetId() : -1;
}

// Sets the marks for a nonzero set and removes them for 0. Two ids are needed: ownerId says whose
// breakpoints are meant, m_Id is this document's own. The callback only collects the changed
// blocks, and one flush at the end repaints them.
void CSubroutineDoc::MarkEntryBreakpoints(int set) {
    CStrategyDoc* strategy = Strategy();
    NxLumenApp* app = NxGetApp();
    const int ownerId = GetBreakpointOwnerId();
    if (!strategy || !app || ownerId == -1 || !strategy->HasBreakpointsIn(ownerId))
        return;
    NxMarkBreakpointBlocks(*strategy, app->GetDataDude(), ownerId, 2, m_Id, set != 0,
                           [this](const NxInstructionBlock& block) {
                               if (m_pSelection)
                                   m_pSelection->UpdateGraphic(block);
                               AddToUpdateRegion(block);
                           });
    FlushPendingRepaints();
}

// Asking for the present mode does nothing, except in Debug mode, where the marks are taken off
// and set again. The old marks go before the base class changes m_nMode, which tells whether there
// are any. Online mode is only passed through: a subroutine whose code is downloaded goes on to
// Debug mode, any other to Configure mode.
void CSubroutineDoc::SetMode(int mode) {
    if (mode == m_nMode && mode != modeDebug)
        return;
    if (m_nMode == modeDebug)
        MarkEntryBreakpoints(0);
    NxFlowchartDocument::SetMode(mode);
    if (m_nMode == modeDebug) {
        if (m_nCallerChartId == -1 && m_pFlowchartWnd)
            m_pFlowchartWnd->ShowDebugControls(0);
        MarkEntryBreakpoints(1);
    } else if (m_nMode == modeOnline) {
        CStrategyDoc* strategy = Strategy();
        NxSubroutineInfo entry;
        if (strategy && strategy->FindIncludedSubroutine(GetPathName(), &entry) && entry.GetCodeDownloaded()) {
            NxMessageBox(NxFormat(NxStrings::Get(kDownloadedReadOnlyText).c_str(), PlainTitle().c_str()), MB_OK);
            SetMode(modeDebug);
            if (m_pFlowchartWnd)
                m_pFlowchartWnd->ShowDebugControls(0);
        } else {
            // Code that is not in the controller yet stays editable in Online mode.
            NxFlowchartDocument::SetMode(modeConfigure);
        }
    }
}

// The caller id is stored before SetMode, because SetMode calls ShowDebugControls(0) for a
// document without a caller. An asterisk in the chart's title becomes a blank and is trimmed off
// at the end, so "Main*" enters the new title as "Main"; an unknown chart gives an empty name.
void CSubroutineDoc::AttachStepCaller(int chartId, NxAction call, int autoStep) {
    ShowFrame(1);
    NxLumenApp* app = NxGetApp();
    const CChartDoc* chart = app ? app->FindChartDoc(chartId) : nullptr;
    NxLumenString chartTitle = chart ? chart->GetTitle() : NxLumenString();
    chartTitle.ReplaceChar('*', ' ');
    chartTitle.Trim();
    SetTitle(chartTitle + NxStrings::Get(kStepTitleText) + "\"" + GetSubroutineName() + "\"");
    m_nCallerChartId = chartId;
    m_CallAction = std::move(call);
    m_bAutoStep = autoStep;
    SetMode(modeDebug);
    if (m_bAutoStep)
        m_bStepRequest = 1;
}

void CSubroutineDoc::ResetStepState() {
    SetTitle(GetSubroutineName());
    m_nCallerChartId = -1;
    m_CallAction = NxAction();
    m_bAutoStep = 0;
    m_bStepRequest = 0;
    if (m_pFlowchartWnd)
        m_pFlowchartWnd->ShowDebugControls(0);
}

// Answers 1 with the item that the call's argument refers to, or 0 with item empty: without a
// calling chart or an engine, after a failed read, or when the name is not found. The argument
// number counts past the call's operands: slot -6 with one operand gives |-6 + 1 + 2| = 3.
int CSubroutineDoc::GetParameterItem(std::unique_ptr<NxLumenItem>& item, int slot) {
    item.reset();
    if (m_nCallerChartId == -1)
        return 0;
    CStrategyDoc* strategy = Strategy();
    NxDebugDudeSeam* engine = strategy ? strategy->GetDebugDude() : nullptr;
    NxLumenApp* app = NxGetApp();
    if (!engine || !app)
        return 0;
    // The call's arguments sit behind its operands in the controller's frame.
    const int argument = std::abs(slot + m_CallAction.GetOperandCount() + 2);
    NxLumenString text;
    if (!engine->ReadSubroutineParameter(m_nCallerChartId, argument, text, 0))
        return 0;
    NxTypeMask kind;
    DecodePointerTargetText(text, kind);
    // The lookup answers 1 whenever the kind's list exists; only a found item counts.
    app->GetDataDude().FindItemByName(item, text, kind, NxScopeStrategy, -1);
    return item ? 1 : 0;
}

// Goes by way of names: the chart id gives the chart's name, the engine reads the object's name by
// chart and position, and the database turns that name into an item. Parameter ids run downwards
// from -3, so -3 is position 0 and -5 is position 2. The position also selects the kinds to
// search.
int CSubroutineDoc::ResolveParameterObject(std::unique_ptr<NxLumenItem>& item, int parameterId) {
    item.reset();
    const int chartId = GetDebugChartId();
    CStrategyDoc* strategy = Strategy();
    NxDebugDudeSeam* engine = strategy ? strategy->GetDebugDude() : nullptr;
    NxLumenApp* app = NxGetApp();
    if (chartId == -1 || !engine || !app)
        return 0;
    std::unique_ptr<NxLumenItem> chart;
    app->GetDataDude().FindItemById(chart, chartId, NxTypeMask(0, NxTypeMaskWords::kChart, 0, 0, 0),
                                    NxScopeStrategy, -1);
    const int position = -parameterId - 3;
    NxLumenString name;
    if (!chart || !engine->ReadParameterObjectName(chart->GetName(), position, name, 0) || name.empty())
        return 0;
    app->GetDataDude().FindItemByName(item, name, GetParameterMask(position), NxScopeStrategy, -1);
    return item ? 1 : 0;
}

// The order matters: the chart is told to forget this document while the caller id is still known,
// since ResetStepState sets it to -1, and the window settings are saved before the tab and the
// contents go.
void CSubroutineDoc::CloseStepDocument() {
    NxLumenApp* app = NxGetApp();
    if (app)
        app->ForgetFocusedSubroutineDoc(this);
    if (!m_bNewDocument && !GetPathName().empty()) {
        if (m_nCallerChartId != -1) {
            if (CChartDoc* chart = app ? app->FindChartDoc(m_nCallerChartId) : nullptr)
                chart->ForgetSteppingDoc(this);
            ResetStepState();
        }
        if (NxFrame* frame = GetFrame(); frame && frame->IsWindowVisible())
            ExchangeWindowSettings(GetPathName(), 1);
        const auto* documents = dynamic_cast<const NxFlowchartMultiDocTemplate*>(GetDocTemplate());
        if (!documents || !documents->FindOpenDocument(GetPathName().ToNativePath().toStdString(), this))
            ClearStrategyTreeItems();
        if (app)
            app->UnloadIncludedDefinitions(m_Id);
    }
    MarkBlock(m_nCurrentBlockId, 0, 1);
    FlushPendingRepaints();
    m_strDebugPosition.clear();
    m_bAutoStep = 0;
    if (app)
        app->GetDataDude().RemoveScope(2, m_Id);
    // Only the tab of this call goes: the chart's window stays.
    if (NxFrame* frame = GetFrame())
        frame->CloseTab(NxFormat("Subroutine \"%s\"", GetSubroutineName().c_str()));
    DeleteContents();
    // The object dies at the end of this statement, so no member may be used after it.
    if (NxDocTemplate* documents = GetDocTemplate())
        std::unique_ptr<NxDocument> self = documents->RemoveDocument(this); // deleted here
}
