// The chart compiler: one controller word per block and the chart's task word.

#include "compiler/build/NxChartCompile.h"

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
#include "compiler/build/NxSubroutineCompile.h"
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
#include <charconv>
#include <ctime>
#include <string>
#include <string_view>

namespace {

// String ids of the two messages below; each message is put together from a leading text, the name
// and a closing text.
constexpr int kStringCannotOpenRunFile = 800;
constexpr int kStringCannotLocateSubroutine = 802;
constexpr int kStringReferencedInStrategy = 803;
constexpr int kStringQuote = 372;

// Null both without an application database and without a strategy document of the expected type.
// The callers treat that as a normal case, not as an error.
CStrategyDoc* OpenStrategy() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? dynamic_cast<CStrategyDoc*>(app->GetStrategyDoc()) : nullptr;
}

// The ".con" header of an online change: the chart's name and the document's time.
void WriteOnlineChangeHeader(NxTextFileWriter& file, const NxLumenString& name, int64_t timestamp) {
    const std::time_t time = static_cast<std::time_t>(timestamp);
    std::tm local{};
    // The broken-down time goes into the local tm and is in the local time zone, so the same
    // timestamp prints differently on machines set to different zones.
    localtime_r(&time, &local);
    // Month and year need their offsets because tm_mon runs from 0 to 11 and tm_year counts from
    // 1900. Two digits are only the least width: 9:05:02 prints as 09:05:02, and a year keeps all
    // four digits.
    file.WriteFormat(": '%s .\" %2.2d/%2.2d/%2.2d %2.2d:%2.2d:%2.2d\" %c\n", name.c_str(), local.tm_mon + 1,
                     local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, ';');
}

// The lines around the blocks' code, laid out with to_chars: a chart of thousands of blocks
// writes several per block. Each appends to a line and returns it.
class BlockLines {
public:
    // One string serves every line and keeps its capacity between calls. The reference a method
    // returns is therefore good only until the next call on the same object, so write each line
    // out before building the next.
    explicit BlockLines(int32_t chartId) : m_chartId(chartId) {}
    // before, "<chart>_<block>", after.
    std::string& Label(std::string_view before, int blockId, std::string_view after) {
        m_line.assign(before);
        Number(m_chartId).append(1, '_');
        return Number(blockId).append(after);
    }
    // A condition's label, ":% ld_%d": the chart number with its sign's place.
    std::string& ConditionLabel(int blockId, std::string_view after) {
        // Matches "% ld": a number that is not negative gets a space where the minus would stand.
        // Chart 5, block 12 starts with ": 5_12", chart -5 with ":-5_12".
        m_line.assign(m_chartId < 0 ? ":" : ": ");
        Number(m_chartId).append(1, '_');
        return Number(blockId).append(after);
    }
    // before, the number, after.
    std::string& Jump(std::string_view before, int exit, std::string_view after) {
        m_line.assign(before);
        return Number(exit).append(after);
    }

private:
    std::string& Number(long value) {
        // 24 characters hold any 64-bit number, whose longest form is 20 with its minus sign, so
        // to_chars cannot run out of room and its error code need not be read.
        char digits[24];
        return m_line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
    // Held as long so that it goes to Number without a conversion at each call.
    long m_chartId;
    std::string m_line;
};

// 1 when every subroutine the chart uses is included in the strategy; else a message names the
// first one missing and the answer is 0.
int CheckIncludedSubroutines(CChartDoc& chart) {
    // Without an open strategy there is no list to compare with, so the chart passes.
    CStrategyDoc* strategy = OpenStrategy();
    if (!strategy)
        return 1;
    NxLumenObjectList<NxLumenObject>& used = chart.GetUsedSubroutines();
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

} // namespace

// Works through the chart in one pass: header for an online change, code per block, label list,
// task line. The text stays in the writer until Close, and result, set to 0 by any failing step,
// decides whether Close is called. The two early returns, for a missing chart item and for a file
// that cannot be opened, leave the chart's needs-compile flag unchanged.
int CompileChartDocument(CChartDoc& document, LoggingProgressWindow* progress) {
    const int32_t chartId = document.GetId();
    std::unique_ptr<NxChart> chart = document.FindChartItem();
    if (!chart)
        return 0;
    NxDataDude& database = NxGetAppDatabase()->GetDataDude();
    // Read once, since it settles three things that must agree: the extension, the open mode with
    // its header, and whether a task line is written.
    const bool onlineChange = chart->m_bOnlineChange != 0;
    NxFileName path = document.GetPathName();
    path.RenameExtension(onlineChange ? ".con" : ".ccd");
    const NxLumenString chartName = document.GetPathName().GetFileName(/*withExtension=*/false);

    // The file is written (or grows) only when the writer is closed: a failed compile discards
    // it and the previous file stays whole.
    NxTextFileWriter file;
    // Appending keeps the earlier online changes in the .con file, each under its own dated
    // header.
    if (!file.Open(path.ToNativePath(),
                   onlineChange ? NxTextFileWriter::Append : NxTextFileWriter::Intermediate)) {
        NxMessageBox(NxStrings::Get(kStringCannotOpenRunFile) + path + NxStrings::Get(kStringQuote),
                     MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (onlineChange)
        WriteOnlineChangeHeader(file, chart->GetName(), document.GetModificationTimestamp());

    int count = 0;
    std::unique_ptr<BlockTableEntry[]> table;
    // A failure here already makes the compile fail, but the loop still goes over the entries
    // counted, so that their errors are reported as well.
    int result = BuildBlockTable(count, table, chartName, NxScopeChart, chartId, progress);
    bool hasSync = false;
    const CStrategyDoc* strategy = OpenStrategy();
    NxFlowchartCodeScope scope;
    scope.scopeKind = NxScopeChart;
    scope.scopeId = chartId;
    // Line numbers are left out only for an open strategy at MinimalDebug.
    scope.lineNumbers = !strategy || strategy->GetDebugLevel() != CStrategyDoc::MinimalDebug;
    scope.progress = progress;

    // A failed block does not end the compile: the blocks after it still report their errors.
    BlockLines lines(chartId);
    for (int index = 0; index < count; ++index) {
        const BlockTableEntry& entry = table[index];
        // The block is read in place while the database is locked; the compile only reads it.
        auto lock = database.Lock();
        // The block pointer leads into the database's own list and is valid only under the lock,
        // so it must not be used after the unlock below. A missing list or block gives null, which
        // fails every cast, and no code is written for that entry.
        NxDataDude::GraphicList* graphics = database.GetScopeGraphics(NxScopeChart, chartId);
        const NxLumenGraphic* block = graphics ? graphics->FindById(entry.blockId) : nullptr;
        if (const auto* condition = dynamic_cast<const NxConditionBlock*>(block)) {
            // The starting value depends on the operator type: TRUE for 0, FALSE for 1. The same
            // type then goes to WriteBlockInstructions, so the two must stay in step.
            if (condition->GetOperatorType() == 0)
                file.Write(lines.ConditionLabel(entry.blockId, "\nTRUE\n"));
            else if (condition->GetOperatorType() == 1)
                file.Write(lines.ConditionLabel(entry.blockId, "\nFALSE\n"));
            if (!WriteBlockInstructions(file, *condition, scope, condition->GetOperatorType(),
                                        /*stopAtFailure=*/false))
                result = 0;
            // Two calls are needed because a line takes one number. Exits 3 and 7 join to "IF 3
            // ELSE 7 THEN JUMP ;".
            file.Write(lines.Jump("IF ", entry.firstExit, " ELSE "));
            file.Write(lines.Jump("", entry.secondExit, " THEN JUMP ;\n"));
        } else if (const auto* action = dynamic_cast<const NxActionBlock*>(block)) {
            file.Write(lines.Label(": ", entry.blockId, "\n"));
            if (!WriteBlockInstructions(file, *action, scope, /*conditionOperator=*/-1,
                                        /*stopAtFailure=*/false))
                result = 0;
            file.Write(lines.Jump("", entry.firstExit, " JUMP ;\n"));
        } else if (const auto* script = dynamic_cast<const NxScriptBlock*>(block)) {
            file.Write(lines.Label(": ", entry.blockId, "\n"));
            if (!WriteScriptBlockCode(file, *script, scope))
                result = 0;
            file.Write(lines.Jump("", entry.firstExit, " JUMP ;\n"));
        } else if (dynamic_cast<const NxCheckpointBlock*>(block)) {
            // Remembered for the task line: a single checkpoint makes it TRANSTASK instead of
            // SETTASK. Block 12 of chart 5 with exit 3 writes "3 SYNC 5_12".
            hasSync = true;
            file.Write(lines.Jump("", entry.firstExit, " SYNC "));
            file.Write(lines.Label("", entry.blockId, "\n"));
        } else if (dynamic_cast<const NxContinueBlock*>(block)) {
            file.Write(lines.Label(": ", entry.blockId, "\n"));
            file.Write(lines.Jump("", entry.firstExit, " JUMP ;\n"));
        }
        // Handlers run by PumpMessages may need the database themselves, so holding the lock
        // across it could block them.
        lock.unlock(); // before the user interface runs
        if (progress)
            progress->PumpMessages();
    }

    // The label list repeats the table's order: blocks 12 and 14 of chart 5 give "5_12" and "5_14"
    // between "DUMMY" and "T;".
    if (result) {
        file.WriteFormat("T: T%d\n", chartId);
        file.Write("DUMMY\n");
        for (int index = 0; index < count; ++index)
            file.Write(lines.Label("", table[index].blockId, "\n"));
        file.Write("T;\n");
        // Comes last so that a missing subroutine is reported only for a chart whose blocks all
        // compiled. Its 0 keeps the file from being closed, and the task line written after it is
        // dropped with the rest.
        result = CheckIncludedSubroutines(document);
        // The task line belongs to the full compile alone; chart Pump with id 5 and no checkpoint
        // gets "&Pump ' T5 SETTASK".
        if (!onlineChange)
            file.WriteFormat("&%s ' T%ld %s\n", chartName.c_str(), static_cast<long>(chartId),
                             hasSync ? "TRANSTASK" : "SETTASK");
    }
    // Only a whole compile reaches the disk; a failed one is dropped with its writer.
    if (result && !file.Close())
        result = 0;

    // Changing the item held here is not enough: UpdateChartItem passes it back to the document,
    // after a failed compile as well as a good one.
    chart->m_bNeedsCompile = result ? 0 : 1;
    document.UpdateChartItem(*chart);
    return result;
}

// Finds the largest depth figure among the subroutines the blocks call and writes it in front of
// LOCAL.ALLOC: figures 1, 4 and 2 for a chart named Pump give "4 &Pump LOCAL.ALLOC". Returns 0
// only when a check answered -1.
int WriteChartLocalAllocation(CChartDoc& document, NxTextFileWriter& file) {
    const int32_t chartId = document.GetId();
    // The list starts with the chart's own name and goes to each callee's check together with
    // level 1.
    std::vector<NxLumenString> names{document.GetPathName().GetFileName(/*withExtension=*/false)};
    int maximum = 0;
    int last = 0;
    int count = 0;
    std::unique_ptr<BlockTableEntry[]> table;
    NxDataDude& database = NxGetAppDatabase()->GetDataDude();
    if (BuildBlockTable(count, table, document.PlainTitle(), NxScopeChart, chartId, nullptr)) {
        // A -1 ends this loop too, so no further blocks are looked up once a check has failed.
        for (int index = 0; index < count && last != -1; ++index) {
            NxDataDude::GraphicCopy block;
            database.FindGraphicById(block, table[index].blockId, NxScopeChart, chartId);
            if (!block)
                continue;
            ForEachCalledSubroutine(*block, /*referencedOnly=*/true, [&](NxSubroutineInfo& entry, bool) {
                bool openedHere = false;
                CSubroutineDoc* callee = OpenCalledSubroutine(entry, openedHere);
                // Returning true skips a subroutine that could not be opened and leaves last and
                // maximum as they were.
                if (!callee)
                    return true;
                last = CheckSubroutineCallDepth(*callee, names, 1);
                maximum = std::max(maximum, last);
                // openedHere keeps documents the user already has open from being closed by this
                // check.
                if (openedHere)
                    callee->OnCloseDocument();
                return last != -1;
            });
        }
    }
    // Takes the chart's name off again; the checks must leave at least one entry, since pop_back
    // on an empty vector is undefined.
    names.pop_back();
    if (last > 0)
        file.WriteFormat("%d &%s LOCAL.ALLOC\n", maximum, document.PlainTitle().c_str());
    return last == -1 ? 0 : 1;
}
