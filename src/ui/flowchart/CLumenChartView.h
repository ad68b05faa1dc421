#pragma once
// The flowchart views of a chart and of a subroutine: they differ by the header of their
// printed pages (and by the path the status bar shows when they become active).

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
    using NxFlowchartView::NxFlowchartView;

    // "SUBROUTINE: " and the page line (string 2510).
    void FormatPrintHeader(QString& text, const NxPrintInfo& info) override;
};

// The view of the document's kind: a subroutine view for a subroutine, a chart view otherwise.
NxFlowchartView* NxMakeFlowchartView(NxFrame& frame, const NxDocument& document);
