/*
 * Opens each chart of the strategy in turn as a document and has it write its instructions into
 * one shared report. The report is opened before the charts are counted, so a refusal there
 * returns with nothing read. The loop moves on by the id of the chart just done, and a cancel
 * leaves it early but still reaches the Finish call.
 */
#include "tools/reports/NxChartInstructionsReport.h"

#include "application/NxLumenApp.h"
#include "charts/NxFlowchartDocument.h"
#include "core/CursorService.h"
#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "strategy/CStrategyDoc.h"
#include "tools/reports/NxReportFrame.h"

namespace {

namespace words = NxTypeMaskWords;

constexpr uint32_t kHeading = NxRichTextDocument::bold | NxRichTextDocument::underline;
const NxTypeMask kCharts(0, words::kChart, 0, 0, 0);

} // namespace

void PrintChartInstructions(CStrategyDoc& strategy, int byName) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    const NxWaitCursor wait;
    NxReportFrame frame(*app, strategy);
    if (!frame.OpenReport(
            {"Block Instructions for Every Chart", 2, {100, 100, 100, 100}, " - All Chart Instructions"}))
        return;
    NxDataDude& db = app->GetDataDude();
    int charts = 0;
    db.CountItems(charts, kCharts, NxScopeStrategy, -1, /*typeTest=*/0, /*scopeOnly=*/1);
    frame.OpenProgress("Chart Instructions", charts);
    NxRichTextDocument& report = frame.Report();

    std::unique_ptr<NxLumenItem> chart;
    db.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, 0);
    while (chart) {
        const int id = chart->GetId();
        frame.SetStatus("Processing Chart: " + chart->GetName());
        report.AppendNewLine();
        {
            // The inner block destroys this document before the progress step and the next lookup,
            // so the loop holds one chart document at a time.
            const NxReportChartDocument document(id);
            if (document.Get()) {
                report.AppendText("CHART: ", kHeading);
                report.AppendString(NxPlainReportTitle(document.Get()->GetTitle()));
                report.AppendNewLines(2);
                document.Get()->PrintInstructions(report, byName);
            } else {
                // A chart that does not open gets an error entry under its item name, and the loop
                // goes on to the next.
                report.AppendText("ERROR WHILE OPENING CHART: ", kHeading);
                report.AppendString(chart->GetName());
                report.AppendNewLines(2);
            }
        }
        if (frame.Step())
            break;
        db.GetItemAfter(chart, id, kCharts, NxScopeStrategy, -1, 0);
    }
    frame.Finish();
}
