/*
 * Exports one chart of the open strategy to a file. The request is checked first, then the chart's
 * document is opened and an NxChartExportContent is filled from three sources: the document gives
 * the display filter and the reference lists, the database the graphics, and
 * NxChartExportCollection the items with their representations. Only the complete content is
 * written to an archive and saved. Failures on the way return through Fail, and the chart document
 * is released by its guard object.
 */
#include "tools/chartxfer/NxChartExport.h"

#include "charts/CChartDoc.h"
#include "core/NxFileName.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "items/NxItemAccess.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"
#include "strategy/CStrategyDoc.h"
#include "tools/chartxfer/NxChartExportCollection.h"
#include "tools/chartxfer/NxChartExportFile.h"

#include <memory>

namespace {

// Returns 0, the failure result of the export, so a caller can store the text and leave in one
// statement. A null errorText drops the text.
int Fail(NxLumenString* errorText, const NxLumenString& text) {
    if (errorText)
        *errorText = text;
    return 0;
}

// Closes a chart document the export opened, on every path.
class OpenedChart {
public:
    OpenedChart(CStrategyDoc& strategy, int chartId) : m_strategy(strategy) {
        // OpenChartForBuild reports through m_nOpenedHere whether this call did the opening; the
        // destructor relies on that flag.
        m_pDocument = strategy.OpenChartForBuild(chartId, m_nOpenedHere);
    }
    ~OpenedChart() {
        // A document that was already open before the export belongs to someone else and stays
        // open.
        if (m_pDocument && m_nOpenedHere)
            m_strategy.CloseBuildDocument(*m_pDocument);
    }
    OpenedChart(const OpenedChart&) = delete;
    OpenedChart& operator=(const OpenedChart&) = delete;

    CChartDoc* Get() const { return m_pDocument; }

private:
    CStrategyDoc& m_strategy;
    CChartDoc* m_pDocument = nullptr;
    int m_nOpenedHere = 0;
};

} // namespace

int WriteChartExportFile(const NxChartExportRequest& request, NxLumenString* errorText) {
    NxDataDude* database = NxItemAccess::Database();
    auto* strategy = dynamic_cast<CStrategyDoc*>(NxItemAccess::StrategyDocument());
    if (!database || !strategy)
        return Fail(errorText, "No strategy is open.");
    // The mask restricts the lookup to charts, so an item of another kind with the same id does
    // not pass for the chart.
    const std::unique_ptr<NxLumenItem> chart =
        NxItemAccess::FindStrategyItem(request.m_nChartId, NxTypeMask(0, NxTypeMaskWords::kChart, 0, 0, 0));
    if (!chart)
        return Fail(errorText,
                    "The strategy has no chart with the id " + std::to_string(request.m_nChartId) + ".");

    // Has to live until the display filter and the three reference lists have been taken from the
    // document; it is released when the function returns or an exception passes through.
    const OpenedChart document(*strategy, request.m_nChartId);
    if (!document.Get())
        return Fail(errorText, "The chart " + chart->GetName() + " cannot be opened.");

    NxChartExportContent content;
    // The name comes from the target path and not from the chart: exporting to a file Pump.cxf
    // stores "Pump", whatever the chart is called in the strategy.
    content.m_strChartName = NxFileName(request.m_strPath).GetFileName(false);
    content.m_strDescription = request.m_strDescription;
    content.m_dwDisplayFilter = static_cast<uint32_t>(document.Get()->GetDisplayFilterNeeded());

    NxDataDude::GraphicCopy graphic;
    for (database->GetFirstGraphic(graphic, NxScopeChart, request.m_nChartId); graphic;
         database->GetNextGraphic(graphic, NxScopeChart, request.m_nChartId))
        content.m_pGraphics->Add(graphic->Clone());
    // The clones replace the empty lists made by the content's constructor, so the content owns
    // what it writes and leaves the document's lists alone.
    content.m_pSubroutines = document.Get()->GetUsedSubroutines().Clone();
    content.m_pActionFiles = document.Get()->GetUsedActionFiles().Clone();
    content.m_pConditionFiles = document.Get()->GetUsedConditionFiles().Clone();

    // The collection holds references to the content's lists and fills them in place, so the
    // content must outlive it.
    NxChartExportCollection collection(*content.m_pItems, *content.m_pRepresentations);
    collection.CollectChartItems(request.m_nChartId);

    try {
        NxArchive ar;
        // The content goes into the archive completely before a file is named. An exception here
        // skips SaveToFile, so an existing export file is not reached.
        content.Write(ar);
        ar.SaveToFile(NxFileName(request.m_strPath).ToNativePath());
    } catch (const NxArchiveException& error) {
        return Fail(errorText, error.what());
    }
    return 1;
}
