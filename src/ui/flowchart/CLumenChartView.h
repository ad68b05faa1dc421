#pragma once
// The flowchart views of a chart and of a subroutine: they differ by the header of their
// printed pages (and by the path the status bar shows when they become active). A subroutine's
// view also tells the application when it takes the focus (the debugger reads the subroutine's
// values in the call its document follows) and keeps Ctrl+R for its own subroutine.

#include "ui/flowchart/NxFlowchartView.h"

class NxDocument;

class CLumenChartView : public NxFlowchartView {
public:
    using NxFlowchartView::NxFlowchartView;

    // "STRATEGY: ", "CHART: " and the page line (string 2501).
    void FormatPrintHeader(QString& text, const NxPrintInfo& info) override;
};

class CLumenSubroutineView : public NxFlowchartView {
public:
    explicit CLumenSubroutineView(NxFrame& frame, QWidget* parent = nullptr);

    // "SUBROUTINE: " and the page line (string 2510).
    void FormatPrintHeader(QString& text, const NxPrintInfo& info) override;

protected:
    // Records the document as the last focused subroutine document, then the view's own handling.
    void focusInEvent(QFocusEvent* event) override;

private:
    // Ctrl+R in Configure mode: the subroutine is saved and its references counted anew (also
    // without a strategy, where the main window's command is disabled).
    void RegenerateReferences();
};

// The view of the document's kind: a subroutine view for a subroutine, a chart view otherwise.
NxFlowchartView* NxMakeFlowchartView(NxFrame& frame, const NxDocument& document);
