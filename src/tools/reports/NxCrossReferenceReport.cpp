/*
 * Builds the report in two passes over shared state: the chart pass leaves usage entries in the
 * database's items, and the printing pass writes them out and removes them. Once the first pass
 * has begun, each way out must go through the database's PrintCrossReference, or old entries would
 * stay behind for a later report. The progress window opens first because the chart pass steps it,
 * and the report document is made between the two passes.
 */
#include "tools/reports/NxCrossReferenceReport.h"

#include "application/NxLumenApp.h"
#include "charts/NxFlowchartDocument.h"
#include "core/CursorService.h"
#include "core/NxPlainTextReport.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxIoUnitKinds.h"
#include "strategy/CStrategyDoc.h"
#include "tools/reports/NxReportFrame.h"

namespace {

namespace words = NxTypeMaskWords;

const NxTypeMask kCharts(0, words::kChart, 0, 0, 0);

// The kinds whose sections step the bar in the printing pass.
const NxTypeMask kSectionKinds[] = {
    NxTypeMask(0, 0, 0, words::kNumericVariables, 0),
    NxTypeMask(0, 0, 0, words::kPointer, 0),
    NxTypeMask(0, 0, 0, words::kStringVariable, 0),
    NxTypeMask(0, 0, 0, words::kCommunicationHandle, 0),
    NxTypeMask(0, 0, 0, words::kNumericTables, 0),
    NxTypeMask(0, 0, 0, words::kPointerTable, 0),
    NxTypeMask(0, 0, 0, words::kStringTable, 0),
    NxIoUnitKinds::AllUnits(),
    NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0),
    NxTypeMask(words::kDigitalPoints, 0, 0, 0, 0),
    NxTypeMask(0, words::kPidLoops, 0, 0, 0),
    NxTypeMask(0, words::kEventReactions, 0, 0, 0),
    kCharts,
};

// A progress window that has been cancelled: the printing pass given it only removes the
// entries the chart pass recorded.
class Discarding : public ProgressWindow {
public:
    void SetRange(int, int) override {}
    void SetStep(int) override {}
    void SetPos(int) override {}
    void OffsetPos(int) override {}
    void StepIt() override {}
    void SetStatusText(const std::string&) override {}
    int PumpMessages() override { return 0; }
    bool IsCancelled() const override { return true; }
};

// The database call needs a report to write to, so it gets a local one that is destroyed on
// return.
void DiscardCrossReferences(NxDataDude& db) {
    NxPlainTextReport scratch;
    Discarding discarding;
    db.PrintCrossReference(scratch, &discarding, NxScopeStrategy, -1);
}

// Records the uses of every chart; false when the user cancelled.
bool RecordChartUses(NxReportFrame& frame, NxDataDude& db) {
    std::unique_ptr<NxLumenItem> chart;
    db.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, 0);
    while (chart) {
        const int id = chart->GetId();
        frame.SetStatus("Processing Chart: " + chart->GetName());
        {
            const NxReportChartDocument document(id);
            if (document.Get())
                document.Get()->PrintCrossReference();
        }
        if (frame.Step())
            return false;
        db.GetItemAfter(chart, id, kCharts, NxScopeStrategy, -1, 0);
    }
    return true;
}

} // namespace

void PrintCrossReference(CStrategyDoc& strategy) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    const NxWaitCursor wait;
    NxReportFrame frame(*app, strategy);
    // The range starts at 0 because the steps are counted after the window is open; a refusal here
    // leaves no entries to remove.
    if (!frame.OpenProgress("Cross Reference", 0))
        return;
    NxDataDude& db = app->GetDataDude();
    int steps = 0;
    db.CountItems(steps, kCharts, NxScopeStrategy, -1, /*typeTest=*/0, /*scopeOnly=*/1);
    // Charts count twice, once each for the chart pass and once together as a printed section: 12
    // charts, with numeric variables as the one other kind present, give 12 + 2 = 14 steps.
    for (const NxTypeMask& kind : kSectionKinds)
        steps += db.HasItemsOfKind(kind, NxScopeStrategy, -1, /*scopeOnly=*/1) ? 1 : 0;
    frame.SetRange(steps);

    // The result is not needed: the printing pass learns of a cancel through the progress window
    // and must run either way to remove the entries.
    RecordChartUses(frame, db);
    if (!frame.OpenReport({"Strategy Cross References", 2, {75, 75, -1, 75}, " - Cross Reference"})) {
        frame.CloseProgress();
        DiscardCrossReferences(db);
        return;
    }
    // After a cancel the items only drop their entries.
    const int printed = db.PrintCrossReference(frame.Report(), frame.GetProgress(), NxScopeStrategy, -1);
    // Read after the printing so that a cancel during either pass counts; a zero result from the
    // printing also finishes the report as cancelled.
    const bool cancelled = frame.CheckCancel();
    frame.Finish(cancelled || !printed);
}
