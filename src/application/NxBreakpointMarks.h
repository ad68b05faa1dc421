#pragma once
// The breakpoint marks of a flowchart's blocks, which Debug mode shows and other modes clear.

class CStrategyDoc;
class NxDataDude;
class NxFlowchartDocument;

// Sets (or clears) on the blocks of the document's flowchart the breakpoint kinds that the
// strategy's slots record for the owner, storing each block through the document with the
// graphic edit flags.
void NxMarkBreakpointBlocks(const CStrategyDoc& strategy, NxDataDude& db, NxFlowchartDocument& document,
                            int ownerId, bool set, unsigned flags);
