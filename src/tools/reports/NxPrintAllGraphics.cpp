/*
 * Prints the strategy's charts one after the other through the user interface hooks. A flag on the
 * strategy stays set for the whole run, and a small guard object clears it on return or when an
 * exception unwinds the call. Each chart is open as a document just for its own print call, and
 * the next one is found by the id of the last.
 */
#include "tools/reports/NxPrintAllGraphics.h"

#include "application/NxLumenApp.h"
#include "charts/NxFlowchartDocument.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "strategy/CStrategyDoc.h"
#include "tools/reports/NxReportFrame.h"

namespace {

namespace words = NxTypeMaskWords;

const NxTypeMask kCharts(0, words::kChart, 0, 0, 0);

// Clears the flag whichever way the loop ends.
class PrintingAllGraphics {
public:
    explicit PrintingAllGraphics(CStrategyDoc& strategy) : m_strategy(strategy) {
        m_strategy.SetPrintingAllGraphics(1);
    }
    ~PrintingAllGraphics() { m_strategy.SetPrintingAllGraphics(0); }
    PrintingAllGraphics(const PrintingAllGraphics&) = delete;
    PrintingAllGraphics& operator=(const PrintingAllGraphics&) = delete;

private:
    CStrategyDoc& m_strategy;
};

} // namespace

void PrintAllGraphics(CStrategyDoc& strategy) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    const PrintingAllGraphics printing(strategy);
    NxDataDude& db = app->GetDataDude();
    std::unique_ptr<NxLumenItem> chart;
    db.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, 0);
    while (chart) {
        const int id = chart->GetId();
        {
            const NxReportChartDocument document(id);
            // A chart that does not open or has no view is passed over without a message, and the
            // loop goes on.
            if (document.Get() && document.Get()->GetFirstView())
                app->GetUiHooks().Charts().PrintFlowchart(document.Get()->GetFirstView(), /*preview=*/0);
        }
        db.GetItemAfter(chart, id, kCharts, NxScopeStrategy, -1, 0);
    }
}
