// A subroutine document while the strategy is debugged: its mode, its breakpoint marks (which
// belong to its entry among the strategy's included subroutines) and its part as the stepping
// target of a chart that stepped into one of its calls. The marks and the call's arguments come
// from the debugger side (NxFlowchartDebugSeam).

#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartDebugSeam.h"
#include "charts/NxFlowchartWndSeam.h"
#include "core/MessageService.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/docview/NxFrame.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

namespace {

constexpr int kStepTitleText = 2824;          // " - Subroutine: "
constexpr int kDownloadedReadOnlyText = 2825; // "When in Online mode, ... Subroutine: %s"

NxStrategyDocumentSeam* Strategy() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? app->GetStrategyDoc() : nullptr;
}

NxFlowchartDocument* FindChart(int chartId) {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? dynamic_cast<NxFlowchartDocument*>(app->FindChartDoc(chartId)) : nullptr;
}

} // namespace

int CSubroutineDoc::GetBreakpointOwnerId() const {
    NxStrategyDocumentSeam* strategy = Strategy();
    NxSubroutineInfo entry;
    return strategy && strategy->FindIncludedSubroutine(GetPathName(), &entry) ? entry.GetId() : -1;
}

void CSubroutineDoc::MarkEntryBreakpoints(int set) {
    if (const NxFlowchartDebugSeam* debugger = NxFlowchartDebugSeam::Get())
        debugger->MarkSubroutineBreakpoints(*this, set != 0);
}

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
        NxStrategyDocumentSeam* strategy = Strategy();
        NxSubroutineInfo entry;
        if (strategy && strategy->FindIncludedSubroutine(GetPathName(), &entry) &&
            entry.GetCodeDownloaded()) {
            NxMessageBox(NxFormat(NxStrings::Get(kDownloadedReadOnlyText).c_str(), PlainTitle().c_str()),
                         MB_OK);
            SetMode(modeDebug);
            if (m_pFlowchartWnd)
                m_pFlowchartWnd->ShowDebugControls(0);
        } else {
            // Code that is not in the controller yet stays editable in Online mode.
            NxFlowchartDocument::SetMode(modeConfigure);
        }
    }
}

void CSubroutineDoc::AttachStepCaller(int chartId, NxAction call, int autoStep) {
    ShowFrame(1);
    const NxFlowchartDocument* chart = FindChart(chartId);
    NxLumenString chartTitle = chart ? chart->GetTitle() : NxLumenString();
    chartTitle.ReplaceChar('*', ' ');
    chartTitle.Trim();
    SetTitle(chartTitle + NxStrings::Get(kStepTitleText) + "\"" + GetSubroutineName() + "\"");
    m_nCallerChartId = chartId;
    // The debugger thread finds the chart whose call holds this subroutine's values by it.
    m_nDebugChartId = chartId;
    m_CallAction = std::move(call);
    m_bAutoStep = autoStep;
    SetMode(modeDebug);
    if (m_bAutoStep)
        m_Debug.stepRequest = 1;
}

void CSubroutineDoc::ResetStepState() {
    SetTitle(GetSubroutineName());
    m_nCallerChartId = -1;
    m_nDebugChartId = -1;
    m_CallAction = NxAction();
    m_bAutoStep = 0;
    m_Debug.stepRequest = 0;
    if (m_pFlowchartWnd)
        m_pFlowchartWnd->ShowDebugControls(0);
}

int CSubroutineDoc::GetParameterItem(std::unique_ptr<NxLumenItem>& item, int slot) {
    item.reset();
    const NxFlowchartDebugSeam* debugger = NxFlowchartDebugSeam::Get();
    return debugger ? debugger->GetParameterItem(*this, item, slot) : 0;
}

int CSubroutineDoc::ResolveParameterObject(std::unique_ptr<NxLumenItem>& item, int parameterId) {
    item.reset();
    const NxFlowchartDebugSeam* debugger = NxFlowchartDebugSeam::Get();
    return debugger ? debugger->ResolveParameterObject(*this, item, parameterId) : 0;
}

void CSubroutineDoc::CloseStepDocument() {
    ReleaseBeforeClose();
    NxAppDatabase* app = NxGetAppDatabase();
    MarkBlock(m_Debug.currentBlockId, 0, 1);
    FlushPendingRepaints();
    m_Debug.position.clear();
    m_bAutoStep = 0;
    if (app)
        app->GetDataDude().RemoveScope(2, m_Id);
    // Only the tab of this call goes: the chart's window stays.
    if (NxFrame* frame = GetFrame())
        frame->CloseTab(NxFormat("Subroutine \"%s\"", GetSubroutineName().c_str()));
    DeleteContents();
    if (NxDocTemplate* documents = GetDocTemplate())
        std::unique_ptr<NxDocument> self = documents->RemoveDocument(this); // deleted here
}
