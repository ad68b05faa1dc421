#pragma once
// The report engines as the strategy document reaches them (NxStrategyReports): the program's
// set-up installs one; tests install one to run the reports through the commands.

#include "application/NxStrategyReports.h"

class NxStrategyReportsTool : public NxStrategyReports {
public:
    bool Provides(NxStrategyReportsOperation operation) const override {
        return IsListed(operation, {NxStrategyReportsOperation::PrintChartInstructions,
                                    NxStrategyReportsOperation::PrintDatabase,
                                    NxStrategyReportsOperation::PrintCrossReference,
                                    NxStrategyReportsOperation::PrintBillOfMaterials,
                                    NxStrategyReportsOperation::PrintIoPointMappings,
                                    NxStrategyReportsOperation::PrintAllGraphics,
                                    NxStrategyReportsOperation::WriteQaReport});
    }
    void PrintChartInstructions(CStrategyDoc& strategy, int byName) override;
    void PrintDatabase(CStrategyDoc& strategy) override;
    void PrintCrossReference(CStrategyDoc& strategy) override;
    void PrintBillOfMaterials(CStrategyDoc& strategy) override;
    void PrintIoPointMappings(CStrategyDoc& strategy) override;
    void PrintAllGraphics(CStrategyDoc& strategy) override;
    void WriteQaReport(CStrategyDoc& strategy) override;
};
