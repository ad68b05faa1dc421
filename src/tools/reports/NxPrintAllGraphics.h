#pragma once
// Print All Graphics: every chart's flowchart, one print job each, on the current printer.

class CStrategyDoc;

// Prints each chart through its flowchart view while the strategy's printing-all flag is set,
// so no print dialog asks chart by chart; charts opened for it are closed again. A chart that
// cannot be opened is skipped.
void PrintAllGraphics(CStrategyDoc& strategy);
