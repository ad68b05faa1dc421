// The strategy document's services: breakpoint slots, the chart breakpoints sent again, and
// the build's file append.

#include "strategy/CStrategyDoc.h"

#include "charts/NxChart.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxTextFileReader.h"
#include "strategy/NxDebugDudeSeam.h"

#include <algorithm>
#include <set>

namespace {

// Keeps breakpoints in a fixed table whose index serves as their handle; a slot is free while its
// kind is 0. Resending walks the strategy's charts in the database and passes the debug engine
// those whose id some slot names as owner. Apart from that, a file's content is copied onto a
// stream the caller has opened, and both ways this can fail go through one routine that serves
// batch and interactive runs.
constexpr int kStringQuote = 372;
constexpr int kStringCannotOpen = 2103;
constexpr int kStringCannotAppend = 2104;
constexpr int kBatchCannotOpen = 8;
constexpr int kBatchCannotAppend = 9;
constexpr size_t kAppendBlock = 120;

// The failure of an append: the last-error text, shown outside batch mode, the batch result
// code in it.
void ReportAppendFailure(int stringId, int batchCode, const NxFileName& path) {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    const NxLumenString text = NxStrings::Get(stringId) + path + NxStrings::Get(kStringQuote);
    app->SetLastErrorText(text);
    // A batch run gets a code because a message box would wait for an answer; the text is recorded
    // in both cases.
    if (app->IsBatchMode())
        app->SetBatchResultCode(batchCode);
    else
        NxMessageBox(text, MB_OK | MB_ICONSTOP);
}

} // namespace

// ---- Breakpoint slots ----

int CStrategyDoc::AddBreakpoint(const NxBreakpointRecord& record) {
    // The first free slot is taken, so a freed index is handed out again: with slots 0 and 2 in
    // use, the record goes into 1. A full table gives -1.
    for (int index = 0; index < kBreakpointSlots; ++index) {
        if (m_Breakpoints[index].kind == 0) {
            m_Breakpoints[index] = record;
            return index;
        }
    }
    return -1;
}

int CStrategyDoc::FindBreakpoint(const NxBreakpointRecord& record) const {
    for (int index = 0; index < kBreakpointSlots; ++index)
        if (m_Breakpoints[index] == record)
            return index;
    return -1;
}

NxBreakpointRecord CStrategyDoc::GetBreakpoint(int index) const {
    return index >= 0 && index < kBreakpointSlots ? m_Breakpoints[index] : NxBreakpointRecord();
}

void CStrategyDoc::FreeBreakpoint(int index) {
    // Blanking the slot in place keeps the other indices valid. Its reuse by AddBreakpoint rests
    // on a default record having kind 0.
    if (index >= 0 && index < kBreakpointSlots)
        m_Breakpoints[index] = NxBreakpointRecord();
}

int CStrategyDoc::RemoveBreakpoint(NxBreakpointRecord record) {
    // Only the first equal slot is freed; a duplicate in a later slot stays.
    const int slot = FindBreakpoint(record);
    if (slot < 0)
        return 0;
    FreeBreakpoint(slot);
    return 1;
}

int CStrategyDoc::GetBreakpointCount() const {
    return static_cast<int>(std::count_if(m_Breakpoints.begin(), m_Breakpoints.end(),
                                          [](const NxBreakpointRecord& slot) { return slot.kind != 0; }));
}

int CStrategyDoc::HasBreakpointsIn(int ownerId) const {
    return std::any_of(m_Breakpoints.begin(), m_Breakpoints.end(),
                       [ownerId](const NxBreakpointRecord& slot) { return slot.flowchartId == ownerId; });
}

void CStrategyDoc::ResendChartBreakpoints() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app || !m_pDebugDude)
        return;
    NxDataDude& database = app->GetDataDude();
    const NxTypeMask charts(0, NxChart::kChartKind, 0, 0, 0);
    // Copies of the chart items first: the engine call may reach the database again.
    std::vector<int> chartIds;
    {
        // The lock covers just the walk and ends with this block, before the engine is called.
        auto lock = database.Lock();
        std::unique_ptr<NxLumenItem> chart;
        database.GetFirstItem(chart, charts, NxScopeStrategy, -1, /*typeTest=*/0);
        while (chart) {
            chartIds.push_back(chart->GetId());
            database.GetNextItem(chart, charts, NxScopeStrategy, -1, /*typeTest=*/0);
        }
    }
    std::set<int> sent;
    for (int chartId : chartIds)
        if (HasBreakpointsIn(chartId) && sent.insert(chartId).second)
            m_pDebugDude->SetChartBreakpointsEnabled(chartId, 1, 0);
}

// ---- The build's file append ----

int CStrategyDoc::AppendFileToOutput(FILE* output, const NxFileName& path) {
    NxTextFileReader file;
    if (!output || !file.Open(path.ToNativePath())) {
        ReportAppendFailure(kStringCannotOpen, kBatchCannotOpen, path);
        return 0;
    }
    const std::string& content = file.GetContent();
    // A block shorter than 120 bytes ends the loop: 250 bytes go as 120, 120 and 10. For 240 bytes
    // the third length is 0, which skips fwrite and still ends it, so the offset never passes the
    // size.
    for (size_t at = 0;; at += kAppendBlock) {
        const size_t length = std::min(kAppendBlock, content.size() - at);
        if (length > 0 && std::fwrite(content.data() + at, 1, length, output) != length) {
            file.Close();
            ReportAppendFailure(kStringCannotAppend, kBatchCannotAppend, path);
            return 0;
        }
        if (length < kAppendBlock)
            break;
    }
    file.Close();
    return 1;
}
