#include "application/CStrategyDocModeSupport.h"

#include "application/NxLumenApp.h"

namespace {

void SetModeOf(NxDocTemplate& documents, int mode) {
    // A document may close itself on a mode change: walk a copy of the list.
    const std::vector<NxDocument*> open = documents.GetDocuments();
    for (NxDocument* document : open)
        if (auto* flowchart = dynamic_cast<NxFlowchartDocument*>(document))
            flowchart->SetMode(mode);
}

} // namespace

namespace NxModeSupport {

void SetChartDocumentsMode(NxLumenApp& app, int mode) {
    if (NxDocTemplate* charts = app.GetChartTemplate())
        SetModeOf(*charts, mode);
}

void SetFlowchartDocumentsMode(NxLumenApp& app, int mode) {
    SetChartDocumentsMode(app, mode);
    SetModeOf(app.GetSubroutineTemplate(), mode);
}

} // namespace NxModeSupport
