/*
 * Forwards each report command to the free function of the same name, which does the work; the
 * class adds no state of its own.
 */
#include "tools/reports/NxStrategyReportsTool.h"

#include "tools/reports/NxBillOfMaterials.h"
#include "tools/reports/NxChartInstructionsReport.h"
#include "tools/reports/NxCrossReferenceReport.h"
#include "tools/reports/NxDatabaseReport.h"
#include "tools/reports/NxPointMappingsReport.h"
#include "tools/reports/NxPrintAllGraphics.h"
#include "tools/reports/NxQaReport.h"

// The leading :: in these methods is needed: without it the name would find the method itself and
// the call would recurse without end.
void NxStrategyReportsTool::PrintChartInstructions(CStrategyDoc& strategy, int byName) {
    ::PrintChartInstructions(strategy, byName);
}

void NxStrategyReportsTool::PrintDatabase(CStrategyDoc& strategy) {
    ::PrintDatabase(strategy);
}

void NxStrategyReportsTool::PrintCrossReference(CStrategyDoc& strategy) {
    ::PrintCrossReference(strategy);
}

void NxStrategyReportsTool::PrintBillOfMaterials(CStrategyDoc& strategy) {
    ::PrintBillOfMaterials(strategy);
}

void NxStrategyReportsTool::PrintIoPointMappings(CStrategyDoc& strategy) {
    ::PrintIoPointMappings(strategy);
}

void NxStrategyReportsTool::PrintAllGraphics(CStrategyDoc& strategy) {
    ::PrintAllGraphics(strategy);
}

// Passes no clock, so the file name takes the current time.
void NxStrategyReportsTool::WriteQaReport(CStrategyDoc& strategy) {
    ::WriteQaReport(strategy);
}
