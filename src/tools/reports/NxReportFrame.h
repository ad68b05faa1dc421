#pragma once
// What the strategy's View/Print reports share: a hidden report document with the standard
// header, margins and window title; a progress window with Cancel; and the end of a report,
// shown at its start or closed unseen when the user cancelled.

#include "core/NxLumenString.h"
#include "core/ProgressService.h"

#include <array>
#include <memory>
#include <string>

class CStrategyDoc;
class NxAppCore;
class NxFlowchartDocument;
class NxRichTextDocument;

// A document title without the modified mark: every '*' a blank, trailing blanks removed.
NxLumenString NxPlainReportTitle(const std::string& title);

// The document of the chart with the id: the open one, else the chart opened hidden, which the
// guard closes again. Null when the chart cannot be opened.
class NxReportChartDocument {
public:
    explicit NxReportChartDocument(int chartId);
    ~NxReportChartDocument();
    NxReportChartDocument(const NxReportChartDocument&) = delete;
    NxReportChartDocument& operator=(const NxReportChartDocument&) = delete;
    NxFlowchartDocument* Get() const { return m_pDocument; }

private:
    NxFlowchartDocument* m_pDocument = nullptr;
    NxFlowchartDocument* m_pOpenedHere = nullptr;
};

class NxReportFrame {
public:
    struct Layout {
        const char* headerTitle;
        // Line breaks after the header.
        int headerBreaks;
        // Left, top, right, bottom in hundredths of an inch (-1: the printer's own offset).
        std::array<int, 4> margins;
        // Follows the strategy name in the window title.
        const char* titleSuffix;
    };

    NxReportFrame(NxAppCore& app, const CStrategyDoc& strategy);
    // Destroys the progress window; a report not finished is closed unseen.
    ~NxReportFrame();
    NxReportFrame(const NxReportFrame&) = delete;
    NxReportFrame& operator=(const NxReportFrame&) = delete;

    // The strategy document's title without the modified mark.
    const NxLumenString& GetStrategyName() const { return m_strStrategy; }

    // Opens the hidden report document and writes its header (a null header title writes
    // none), margins and window title; false when no document could be made.
    bool OpenReport(const Layout& layout);
    NxRichTextDocument& Report() { return *m_pReport; }
    bool HasReport() const { return m_pReport != nullptr; }

    // Opens the progress window at position 1 with the range 0 to steps; false when none could
    // be made (the report then runs without one).
    bool OpenProgress(const std::string& title, int steps);
    void SetRange(int steps);
    ProgressWindow* GetProgress() { return m_pProgress.get(); }
    void SetStatus(const std::string& text);
    // After a step: the bar steps once, waiting events are handled (a click on Cancel counts
    // then) and the answer is whether the user cancelled.
    bool Step();
    bool IsCancelled();
    // Handles waiting events and reads Cancel once more.
    bool CheckCancel();
    void CloseProgress() { m_pProgress.reset(); }

    // Destroys the progress window; closes the report unseen when cancelled, else shows it at
    // its start.
    void Finish(bool cancelled);
    void Finish() { Finish(m_bCancelled); }

private:
    NxAppCore& m_app;
    NxLumenString m_strStrategy;
    NxRichTextDocument* m_pReport = nullptr;
    std::unique_ptr<ProgressWindow> m_pProgress;
    bool m_bCancelled = false;
};
