#pragma once
// The strategy's cross reference report: for every item, where the charts use it.

class CStrategyDoc;

// A pass over the charts records each use in the item it names; the printing pass then writes
// every item's uses and removes them, so the entries live only for one report. Cancel, or a
// report document that cannot be made, still removes them (nothing is shown then).
void PrintCrossReference(CStrategyDoc& strategy);
