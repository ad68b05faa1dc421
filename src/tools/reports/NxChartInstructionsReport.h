#pragma once
// The All Chart Instructions report: every chart's blocks and their instructions.

class CStrategyDoc;

// Writes the report of every chart of the strategy, its blocks sorted by name (byName
// nonzero) or by block id, and shows it; a cancelled report is closed unseen.
void PrintChartInstructions(CStrategyDoc& strategy, int byName);
