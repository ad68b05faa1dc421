#pragma once
// The document of one chart; its flowchart id is the chart's id (0 or more).

#include "charts/NxFlowchartDocument.h"

class CChartDoc : public NxFlowchartDocument {
public:
    explicit CChartDoc(int chartId) : NxFlowchartDocument(chartId) {}
    Kind GetArchiveDocumentKind() const override { return Kind::Chart; }
};
