// The chart compiler: one controller word per block and the chart's task word.

#include "charts/CChartDoc.h"

#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxBlockTable.h"
#include "charts/NxChart.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "compiler/build/NxFlowchartCode.h"
#include "core/LoggingProgressWindow.h"
#include "core/MessageService.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr int kStringCannotOpenRunFile = 800;
constexpr int kStringCannotLocateSubroutine = 802;
constexpr int kStringReferencedInStrategy = 803;
constexpr int kStringQuote = 372;

// Null when there is no application database, or when its strategy document is missing or of
// another type; each caller below chooses its own answer for that case.
CStrategyDoc* OpenStrategy() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? dynamic_cast<CStrategyDoc*>(app->GetStrategyDoc()) : nullptr;
}

// The ".con" header of an online change: the chart's name and the document's time.
void WriteOnlineChangeHeader(NxTextFileWriter& file, const NxLumenString& name, int64_t timestamp) {
    const std::time_t time = static_cast<std::time_t>(timestamp);
    std::tm local{};
    // localtime_r fills the caller's own tm, so no static buffer is shared; the time printed is
    // local time.
    localtime_r(&time, &local);
    // tm_mon counts from 0 and tm_year from 1900, hence the two additions. The precision in %2.2d
    // is a minimum, so 7 March 2024 prints as 03/07/2024 with the year whole.
    file.WriteFormat(": '%s .\" %2.2d/%2.2d/%2.2d %2.2d:%2.2d:%2.2d\" %c\n", name.c_str(), local.tm_mon + 1,
                     local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, ';');
}

} // namespace

// Gathers the text in the writer: the header of an online change, the code of each block in table
// order, then the label list and the task line. Any failing step sets result to 0, and result
// decides at the end whether the file is closed to disk and whether the chart still needs
// compiling. A missing chart item or a file that cannot be opened returns 0 earlier, with the
// needs-compile flag left as it was.
int CChartDoc::CompileChart(LoggingProgressWindow* progress) {
    std::unique_ptr<NxChart> chart = FindChartItem();
    if (!chart)
        return 0;
    NxDataDude& database = NxGetAppDatabase()->GetDataDude();
    const bool onlineChange = chart->m_bOnlineChange != 0;
    NxFileName path = GetPathName();
    path.RenameExtension(onlineChange ? ".con" : ".ccd");
    const NxLumenString chartName = GetPathName().GetFileName(/*withExtension=*/false);

    // The file appears (or grows) only when the writer is closed: a failed compile discards it
    // and the previous file stays whole.
    NxTextFileWriter file;
    // Online changes are appended, so a .con file gathers one header with its code per successful
    // compile, while a .ccd file holds only the latest compile.
    if (!file.Open(path.ToNativePath(),
                   onlineChange ? NxTextFileWriter::Append : NxTextFileWriter::Replace)) {
        NxMessageBox(NxStrings::Get(kStringCannotOpenRunFile) + path + NxStrings::Get(kStringQuote),
                     MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (onlineChange)
        WriteOnlineChangeHeader(file, chart->GetName(), m_ModificationTimestamp);

    int count = 0;
    std::unique_ptr<BlockTableEntry[]> table;
    int result = BuildBlockTable(count, table, chartName, NxScopeChart, m_Id, progress);
    bool hasSync = false;
    const CStrategyDoc* strategy = OpenStrategy();
    NxFlowchartCodeScope scope;
    scope.scopeKind = NxScopeChart;
    scope.scopeId = m_Id;
    // With no strategy open, line numbers stay on; only an open strategy at MinimalDebug turns
    // them off.
    scope.lineNumbers = !strategy || strategy->GetDebugLevel() != CStrategyDoc::MinimalDebug;
    scope.progress = progress;

    // A failed block does not end the compile: the blocks after it still report their errors.
    for (int index = 0; index < count; ++index) {
        const BlockTableEntry& entry = table[index];
        NxDataDude::GraphicCopy block;
        database.FindGraphicById(block, entry.blockId, NxScopeChart, m_Id);
        if (const auto* condition = dynamic_cast<const NxConditionBlock*>(block.get())) {
            // Type 0 starts the condition from TRUE, type 1 from FALSE. Chart 5, block 12 of type
            // 0 gives ": 5_12" and then "TRUE"; the space comes from % ld, which keeps a place for
            // the sign.
            if (condition->GetOperatorType() == 0)
                file.WriteFormat(":% ld_%d\nTRUE\n", static_cast<long>(m_Id), entry.blockId);
            else if (condition->GetOperatorType() == 1)
                file.WriteFormat(":% ld_%d\nFALSE\n", static_cast<long>(m_Id), entry.blockId);
            if (!WriteBlockInstructions(file, *condition, scope, condition->GetOperatorType(),
                                        /*stopAtFailure=*/false))
                result = 0;
            // Both exits share one JUMP: exits 3 and 7 give "IF 3 ELSE 7 THEN JUMP ;".
            file.WriteFormat("IF %d ELSE ", entry.firstExit);
            file.WriteFormat("%d THEN JUMP ;\n", entry.secondExit);
        } else if (const auto* action = dynamic_cast<const NxActionBlock*>(block.get())) {
            file.WriteFormat(": %ld_%d\n", static_cast<long>(m_Id), entry.blockId);
            if (!WriteBlockInstructions(file, *action, scope, /*conditionOperator=*/-1,
                                        /*stopAtFailure=*/false))
                result = 0;
            file.WriteFormat("%d JUMP ;\n", entry.firstExit);
        } else if (const auto* script = dynamic_cast<const NxScriptBlock*>(block.get())) {
            file.WriteFormat(": %ld_%d\n", static_cast<long>(m_Id), entry.blockId);
            if (!WriteScriptBlockCode(file, *script, scope))
                result = 0;
            file.WriteFormat("%d JUMP ;\n", entry.firstExit);
        } else if (dynamic_cast<const NxCheckpointBlock*>(block.get())) {
            // One checkpoint block anywhere in the chart is enough to change the task line's last
            // word below.
            hasSync = true;
            file.WriteFormat("%d SYNC %ld_%d\n", entry.firstExit, static_cast<long>(m_Id), entry.blockId);
        } else if (dynamic_cast<const NxContinueBlock*>(block.get())) {
            file.WriteFormat(": %ld_%d\n", static_cast<long>(m_Id), entry.blockId);
            file.WriteFormat("%d JUMP ;\n", entry.firstExit);
        }
        // PumpMessages can run user interface handlers, so the loop holds no block across it.
        block.reset();
        if (progress)
            progress->PumpMessages();
    }

    // Chart 5 with blocks 12 and 14 gets "T: T5", "DUMMY", "5_12", "5_14" and "T;", the labels in
    // the same table order as the code above.
    if (result) {
        file.WriteFormat("T: T%d\n", m_Id);
        file.Write("DUMMY\n");
        for (int index = 0; index < count; ++index)
            file.WriteFormat("%ld_%d\n", static_cast<long>(m_Id), table[index].blockId);
        file.Write("T;\n");
        // Asked only after every block has compiled. A 0 here still lets the task line go into the
        // writer, but the file is then not closed, so nothing of it reaches the disk.
        result = CheckIncludedSubroutines();
        // An online change carries no task line. Otherwise a chart named Pump with id 5 and a
        // checkpoint block ends with "&Pump ' T5 TRANSTASK".
        if (!onlineChange)
            file.WriteFormat("&%s ' T%ld %s\n", chartName.c_str(), static_cast<long>(m_Id),
                             hasSync ? "TRANSTASK" : "SETTASK");
    }
    // Only a whole compile reaches the disk; a failed one is dropped with its writer.
    if (result && !file.Close())
        result = 0;

    // The flag is set on the item held here, so UpdateChartItem must follow to hand it back to the
    // document. This runs after a failure too, which keeps the chart marked for the next compile.
    chart->m_bNeedsCompile = result ? 0 : 1;
    UpdateChartItem(*chart);
    return result;
}

// Stops at the first missing subroutine, so the user gets one message per compile. With no
// strategy open there is nothing to check against, and the answer is 1.
int CChartDoc::CheckIncludedSubroutines() {
    CStrategyDoc* strategy = OpenStrategy();
    if (!strategy)
        return 1;
    NxLumenObjectList<NxLumenObject>& used = GetUsedSubroutines();
    for (size_t index = 0; index < used.GetCount(); ++index) {
        const NxLumenString& name = used.GetAt(index)->GetName();
        if (strategy->GetIncludedSubroutines().FindByName(name))
            continue;
        NxMessageBox(NxStrings::Get(kStringCannotLocateSubroutine) + name +
                         NxStrings::Get(kStringReferencedInStrategy),
                     MB_OK | MB_ICONSTOP);
        return 0;
    }
    return 1;
}

// Runs the depth check on the subroutines called from the chart's blocks and keeps the largest
// figure. Results of 2, 5 and 3 for a chart named Pump write "5 &Pump LOCAL.ALLOC". A result of -1
// ends the search and makes the method return 0.
int CChartDoc::WriteLocalAllocation(NxTextFileWriter& file) {
    std::vector<NxLumenString> names{GetPathName().GetFileName(/*withExtension=*/false)};
    int maximum = 0;
    int last = 0;
    int count = 0;
    std::unique_ptr<BlockTableEntry[]> table;
    NxDataDude& database = NxGetAppDatabase()->GetDataDude();
    if (BuildBlockTable(count, table, PlainTitle(), NxScopeChart, m_Id, nullptr)) {
        for (int index = 0; index < count && last != -1; ++index) {
            NxDataDude::GraphicCopy block;
            database.FindGraphicById(block, table[index].blockId, NxScopeChart, m_Id);
            if (!block)
                continue;
            ForEachCalledSubroutine(*block, /*referencedOnly=*/true, [&](NxSubroutineInfo& entry, bool) {
                bool openedHere = false;
                CSubroutineDoc* callee = OpenCalledSubroutine(entry, openedHere);
                // A subroutine that cannot be opened adds nothing to the maximum, and the walk
                // goes on with the next one.
                if (!callee)
                    return true;
                last = callee->CheckCallDepth(names, 1);
                // A -1 cannot lower the maximum, which starts at 0; it is carried by last alone.
                maximum = std::max(maximum, last);
                // Only a document opened for this check is closed again; one that was already open
                // stays open.
                if (openedHere)
                    callee->OnCloseDocument();
                return last != -1;
            });
        }
    }
    names.pop_back();
    if (last > 0)
        file.WriteFormat("%d &%s LOCAL.ALLOC\n", maximum, PlainTitle().c_str());
    return last == -1 ? 0 : 1;
}
