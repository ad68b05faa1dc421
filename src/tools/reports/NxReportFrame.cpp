/*
 * Carries a report from its hidden document to its end. A caller opens the report, may open a
 * progress window, calls Step while it writes, and ends with Finish; the destructor cleans up when
 * Finish was not reached. A null window pointer means no progress display, and the progress
 * methods then skip the window, so callers need no test of their own.
 */
#include "tools/reports/NxReportFrame.h"

#include "charts/NxFlowchartDocument.h"
#include "core/NxAppCore.h"
#include "core/NxRichTextDocument.h"
#include "strategy/CStrategyDoc.h"
#include "tools/find/NxFindScopeDocument.h"

#include <algorithm>

NxLumenString NxPlainReportTitle(const std::string& title) {
    std::string plain = title;
    std::replace(plain.begin(), plain.end(), '*', ' ');
    // Runs after the replacement, so the mark and the blank before it go together: "Plant *"
    // becomes "Plant". The empty test protects back() when the title is all blanks.
    while (!plain.empty() && plain.back() == ' ')
        plain.pop_back();
    return plain;
}

NxReportChartDocument::NxReportChartDocument(int chartId) {
    // The last argument is filled by the call and stays null for a chart that was already open,
    // which the destructor therefore leaves open.
    m_pDocument = OpenFindScopeDocument(/*scopeKind=*/1, chartId, m_pOpenedHere);
}

NxReportChartDocument::~NxReportChartDocument() {
    if (m_pOpenedHere)
        m_pOpenedHere->OnCloseDocument();
}

NxReportFrame::NxReportFrame(NxAppCore& app, const CStrategyDoc& strategy)
    : m_app(app), m_strStrategy(NxPlainReportTitle(strategy.GetTitle())) {}

NxReportFrame::~NxReportFrame() {
    m_pProgress.reset();
    if (m_pReport)
        m_app.CloseReportDocument(m_pReport);
}

bool NxReportFrame::OpenReport(const Layout& layout) {
    m_pReport = m_app.OpenReportDocument();
    if (!m_pReport)
        return false;
    if (layout.headerTitle) {
        m_pReport->WriteReportHeader(layout.headerTitle, m_strStrategy.c_str(), nullptr, nullptr);
        m_pReport->AppendNewLines(layout.headerBreaks);
    }
    const auto& [left, top, right, bottom] = layout.margins;
    m_pReport->SetPrintMargins(left, top, right, bottom);
    m_pReport->SetTitle(m_strStrategy + layout.titleSuffix);
    return true;
}

bool NxReportFrame::OpenProgress(const std::string& title, int steps) {
    m_pProgress = m_app.GetProgressService().Open(title, /*layoutKind=*/2);
    if (!m_pProgress)
        return false;
    m_pProgress->SetPos(1);
    SetRange(steps);
    return true;
}

void NxReportFrame::SetRange(int steps) {
    if (m_pProgress)
        m_pProgress->SetRange(0, steps);
}

void NxReportFrame::SetStatus(const std::string& text) {
    if (m_pProgress)
        m_pProgress->SetStatusText(text);
}

bool NxReportFrame::Step() {
    if (m_pProgress)
        m_pProgress->StepIt();
    return CheckCancel();
}

bool NxReportFrame::CheckCancel() {
    if (m_pProgress) {
        m_pProgress->PumpMessages();
        // Once set, the answer stays true for all later calls, even after the window is gone.
        m_bCancelled = m_bCancelled || m_pProgress->IsCancelled();
    }
    return m_bCancelled;
}

bool NxReportFrame::IsCancelled() {
    return m_bCancelled;
}

void NxReportFrame::Finish(bool cancelled) {
    m_pProgress.reset();
    // The member is cleared first, so the destructor cannot close a report that is now shown to
    // the user.
    NxRichTextDocument* report = std::exchange(m_pReport, nullptr);
    if (!report)
        return;
    if (cancelled) {
        m_app.CloseReportDocument(report);
        return;
    }
    report->SetCaretPosition(0);
    report->ShowFrame();
}
