#include "application/NxDefaultsOwners.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "strategy/CStrategyDoc.h"

namespace {

namespace words = NxTypeMaskWords;

const NxTypeMask kCharts(0, words::kChart, 0, 0, 0);

// Every chart of the strategy, by id from first to last.
void ApplyToAllCharts(NxLumenApp& app, CStrategyDoc& strategy, const NxLumenDefaults& edited) {
    NxDataDude& db = app.GetDataDude();
    std::unique_ptr<NxLumenItem> chart;
    db.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
    while (chart) {
        const int chartId = chart->GetId();
        CChartDoc* document = app.FindChartDoc(chartId);
        const bool openedHere = document == nullptr;
        if (openedHere)
            document = strategy.OpenChartById(chartId, 0);
        if (document) {
            document->GetDefaults() = edited;
            document->SetModifiedFlag(1);
            if (openedHere) {
                document->OnSaveDocument(document->GetPathName());
                document->OnCloseDocument();
            } else {
                document->GetGrid().SetVisible(edited.m_bDisplayGrid);
                document->GetGrid().SetColor(edited.m_crefGrid);
                document->InvalidateAllViews();
            }
        }
        // By id: the walk survives the saves and closes.
        db.GetItemAfter(chart, chartId, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
    }
}

} // namespace

void ApplyDefaultsToOwners(const NxLumenDefaults& edited, const NxDefaultsTargets& targets) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    if (targets.programWide) {
        app->GetDefaults() = edited;
        app->GetDefaults().WriteToRegistry(app->GetSettings());
    }
    CStrategyDoc* strategy = app->GetStrategyDoc();
    if (!strategy)
        return;
    if (targets.strategy) {
        strategy->GetDefaults() = edited;
        // The strategy keeps its record in its file: the change waits for a save.
        strategy->SetModifiedFlag(1);
    }
    if (targets.allCharts)
        ApplyToAllCharts(*app, *strategy, edited);
}
