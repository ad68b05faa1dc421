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

// The marks the strategy's slots record for the document's flowchart put back on its blocks,
// exactly once whatever the blocks carry now: a store takes the marks off the stored blocks
// (the file holds none) while the engine keeps the breakpoints, so after a store in Debug mode
// the blocks show them again and the Breakpoint tool clears where it clears. A block's
// instruction breakpoint count is rebuilt too.
void NxRestoreBreakpointMarks(const CStrategyDoc& strategy, NxDataDude& db, NxFlowchartDocument& document);
