#pragma once
// The breakpoint marks of a flowchart's blocks, which Debug mode shows and other modes clear.

#include <functional>

class CStrategyDoc;
class NxDataDude;
class NxInstructionBlock;

// Sets (or clears) on the blocks of the flowchart scope the breakpoint kinds that the strategy's
// slots record for the owner, writing each block back; marked sees each block written back.
void NxMarkBreakpointBlocks(const CStrategyDoc& strategy, NxDataDude& db, int ownerId, int scopeKind,
                            int scopeId, bool set,
                            const std::function<void(const NxInstructionBlock&)>& marked = {});
