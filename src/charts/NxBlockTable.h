#pragma once
// The block table of one chart or subroutine: every block in the order the compilers write
// them (action, checkpoint, script and continue blocks by id, then the condition blocks by id)
// with the relative jumps of their two exits. The chart and subroutine compilers turn it into
// one controller word per block; the documents walk their blocks in the same order.

#include "core/NxLumenString.h"

#include <cstdint>
#include <memory>

class LoggingProgressWindow;

struct BlockTableEntry {
    // An exit not set yet while the table is built.
    static constexpr int32_t kUnset = -999999999;
    int32_t blockId = 0;
    // Entries to skip forward from the entry after this one to the exit's block (target index
    // minus own index minus 1); negative jumps backward.
    int32_t firstExit = kUnset;
    int32_t secondExit = kUnset;
};

// Builds the table of the flowchart in the scope: 1 with the count and the table (the caller
// owns it), 0 after the table could not be allocated (a stop message naming the flowchart).
// A connection attached at one end only, and one leaving a graphic that has no entry (it is
// skipped), are warnings in the report when one is given. A continue block without a target
// in the table jumps to before the first entry. Exits
// left open jump past the last entry, in the chart "Interrupt" to before the first entry.
int BuildBlockTable(int& count, std::unique_ptr<BlockTableEntry[]>& table, const NxLumenString& name,
                    int scopeKind, int scopeId, LoggingProgressWindow* report);

// The index of the entry with the block id, or -1.
int FindBlockIndex(int blockId, int count, const BlockTableEntry* table);
