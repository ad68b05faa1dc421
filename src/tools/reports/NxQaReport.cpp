/*
 * Makes one table row per command with a count of zero, raises the counts chart by chart, then
 * writes the rows in table order. Each row carries a command name, matched against the
 * instructions of action and condition blocks, and a script name, matched against script tokens,
 * so both kinds of use add to one count. The table is handed by reference from step to step and
 * has to be complete before the first chart is counted, since counting adds no rows.
 */
#include "tools/reports/NxQaReport.h"

#include "application/NxLumenApp.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxScriptBlock.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptScanner.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxInstruction.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxCommandUseCount.h"
#include "tools/find/NxScriptFindTokens.h"
#include "tools/reports/NxReportFrame.h"

#include <QDir>

#include <vector>

namespace {

namespace words = NxTypeMaskWords;

const NxTypeMask kCharts(0, words::kChart, 0, 0, 0);

// Actions come first, then conditions, each in list order. Null list entries are passed over, and
// so are actions that come from an extension file.
std::vector<NxCommandUseCount> CollectCommands(NxDefinitionLists& lists) {
    std::vector<NxCommandUseCount> commands;
    for (size_t i = 0; i < lists.m_Actions.GetCount(); ++i) {
        const NxInstructionDefinition* action = lists.m_Actions.GetAt(i);
        if (action && action->GetOrigin() != NxInstructionDefinition::FromExtensionFile)
            commands.push_back({action->GetName(), action->GetScriptName(), 0});
    }
    for (size_t i = 0; i < lists.m_Conditions.GetCount(); ++i)
        if (const NxInstructionDefinition* condition = lists.m_Conditions.GetAt(i))
            commands.push_back({condition->GetName(), condition->GetScriptName(), 0});
    return commands;
}

// Compares each instruction with every row and has no early exit, so two rows of the same command
// name are both raised. A block that holds one command three times adds 3 to its row.
void CountBlockInstructions(const NxInstructionBlock& block, std::vector<NxCommandUseCount>& commands) {
    const auto& instructions = block.GetInstructionList();
    for (size_t i = 0; i < instructions.GetCount(); ++i) {
        const NxLumenString name = instructions.GetAt(i)->GetCommandName();
        for (NxCommandUseCount& command : commands)
            command.m_nUseCount += command.m_strCommandName == name ? 1 : 0;
    }
}

void CountScriptCommands(const NxScriptBlock& script, int chartId, std::vector<NxCommandUseCount>& commands) {
    // A script that cannot be set up for scanning adds nothing, and EndScriptCompile is left out
    // because nothing was begun.
    if (!BeginScriptCompile(&script, script.GetCode(), nullptr, nullptr, /*scopeKind=*/1, chartId, nullptr))
        return;
    // The scanner keeps its position outside this function, so the loop must stay between the
    // begin and end calls. Zero or a negative token ends it.
    for (int token; (token = yylex()) > 0;) {
        const ScriptTokenLocation& location = GetScriptTokenLocation();
        for (NxCommandUseCount& command : commands)
            if (ScriptTokenNamesCommand(token, location.text, command.m_strScriptName, /*ignoreCase=*/true))
                ++command.m_nUseCount;
    }
    EndScriptCompile();
}

void CountChart(NxDataDude& db, int chartId, std::vector<NxCommandUseCount>& commands) {
    NxDataDude::GraphicCopy graphic;
    db.GetFirstGraphic(graphic, /*kind=*/1, chartId);
    // The script test comes first; the cast for the other blocks relies on the two kind tests
    // before it. Other graphics count nothing.
    while (graphic) {
        const int id = graphic->GetId();
        if (const auto* script = NxDynamicDowncast<NxScriptBlock>(graphic.get()))
            CountScriptCommands(*script, chartId, commands);
        else if (graphic->IsKindOf(NX_RUNTIME_CLASS(NxActionBlock)) ||
                 graphic->IsKindOf(NX_RUNTIME_CLASS(NxConditionBlock)))
            CountBlockInstructions(static_cast<const NxInstructionBlock&>(*graphic), commands);
        // The call replaces the graphic, so its id was taken beforehand.
        db.GetGraphicAfter(graphic, id, /*kind=*/1, chartId);
    }
}

QString ReportPath(const CStrategyDoc& strategy, std::time_t now) {
    const NxFileName path = strategy.GetStrategyPath();
    std::tm local{};
    localtime_r(&now, &local);
    // The finished stamp has 28 characters and fits easily. At 14:07:09 a strategy named Plant
    // gets a file name that starts with PlantQaReport_D and ends with _T140709.csv.
    char stamp[64] = {};
    std::strftime(stamp, sizeof stamp, "QaReport_D%m%d%y_T%H%M%S.csv", &local);
    const NxFileName file(path.GetFolder() + path.GetFileName(/*withExtension=*/false) + stamp);
    return file.ToNativePath();
}

} // namespace

void WriteQaReport(CStrategyDoc& strategy, const std::function<std::time_t()>& clock) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    const NxWaitCursor wait;
    std::vector<NxCommandUseCount> commands = CollectCommands(app->GetDefinitionLists());
    NxDataDude& db = app->GetDataDude();
    std::unique_ptr<NxLumenItem> chart;
    db.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, 0);
    while (chart) {
        const int id = chart->GetId();
        // The guard lives for one pass of the loop, so a chart opened here is closed before the
        // next one is opened.
        const NxReportChartDocument document(id);
        if (!document.Get()) {
            NxMessageBox(("Can't open chart " + chart->GetName()).c_str(), MB_OK | MB_ICONEXCLAMATION);
            // Leaves only the walk: the file is still written, with the counts reached so far.
            break;
        }
        CountChart(db, id, commands);
        db.GetItemAfter(chart, id, kCharts, NxScopeStrategy, -1, 0);
    }

    const QString path = ReportPath(strategy, clock ? clock() : std::time(nullptr));
    NxTextFileWriter file;
    if (file.Open(path)) {
        // The name column is padded to 58 characters and longer names are not cut; this first row
        // has a blank name and the strategy's name in place of a count.
        file.WriteFormat("%-58s, %s\n", "", strategy.GetStrategyPath().GetFileName(false).c_str());
        for (const NxCommandUseCount& command : commands)
            file.WriteFormat("%-58s, %d\n", command.m_strCommandName.c_str(), command.m_nUseCount);
    }
    // Reached after a failed Open too, so the answer of Close decides about the message in both
    // cases.
    if (!file.Close())
        NxMessageBox(NxFormat("The QA report could not be written to %s.",
                              NxCodePage::FromQStringLossy(QDir::toNativeSeparators(path)).c_str())
                         .c_str(),
                     MB_OK | MB_ICONEXCLAMATION);
}
