#pragma once
// The strategy's View/Print reports, print all graphics and the QA command usage report. The
// report engines live above the application (they open charts, walk the database and write
// report documents); the application's commands and the workspace tree's QA gesture reach them
// through this area, which the program's set-up installs. Without an installed area every
// report does nothing and the commands that run them stay disabled.

#include "core/uihooks/NxHookArea.h"

class CStrategyDoc;

// The operations of NxStrategyReports, in the order of the class (see NxHookArea).
enum class NxStrategyReportsOperation {
    PrintChartInstructions,
    PrintDatabase,
    PrintCrossReference,
    PrintBillOfMaterials,
    PrintIoPointMappings,
    PrintAllGraphics,
    WriteQaReport,
    Count
};

class NxStrategyReports : public NxHookArea<NxStrategyReportsOperation> {
public:
    virtual ~NxStrategyReports() = default;

    // Every chart's block instructions, sorted by block name (byName nonzero) or block id.
    virtual void PrintChartInstructions(CStrategyDoc& /*strategy*/, int /*byName*/) {}
    // Asks for the sections, then lists the strategy's items kind by kind.
    virtual void PrintDatabase(CStrategyDoc& /*strategy*/) {}
    // Where the charts use each item.
    virtual void PrintCrossReference(CStrategyDoc& /*strategy*/) {}
    // The hardware the I/O units describe, counted.
    virtual void PrintBillOfMaterials(CStrategyDoc& /*strategy*/) {}
    // Asks for the style and columns, then lists where each point sits and its point numbers.
    virtual void PrintIoPointMappings(CStrategyDoc& /*strategy*/) {}
    // Prints every chart's flowchart on the current printer without a print dialog.
    virtual void PrintAllGraphics(CStrategyDoc& /*strategy*/) {}
    // Writes the CSV file of command uses beside the strategy.
    virtual void WriteQaReport(CStrategyDoc& /*strategy*/) {}

    // The installed reports, or the ones that do nothing.
    static NxStrategyReports& Get();
    // Installs the reports (null: none); they stay the caller's.
    static void Install(NxStrategyReports* reports);
};
