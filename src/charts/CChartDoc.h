#pragma once
// The document of one chart; its flowchart id is the chart's id (0 or more) and its graphics
// are the chart scope (kind 1) of the strategy database.

#include "charts/NxFlowchartDocument.h"

class CChartDoc : public NxFlowchartDocument {
public:
    CChartDoc() = default;
    explicit CChartDoc(int chartId) : NxFlowchartDocument(chartId) {}
    Kind GetArchiveDocumentKind() const override { return Kind::Chart; }
    int GetScopeKind() const override { return 1; }

    // "&View/Print Instructions": the sort dialog, then a report "<chart> - Instructions" with
    // the standard header and the instructions of every block; nothing when cancelled.
    void OnViewPrintInstructions();
};
