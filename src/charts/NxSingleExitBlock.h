#pragma once
// The blocks with one exit and no choice: action, Sync and script blocks. They share the
// exit flag (1 while a connection leaves the block), the exit operations, the text box (the
// rectangle one unit in) and the place of the block number (3 units down, and the kind's
// inset from the left). The archive never names this class: each kind stores its exit flag
// in its own part and names NxInstructionBlock as its base.

#include "charts/NxInstructionBlock.h"

class NxSingleExitBlock : public NxInstructionBlock {
public:
    using NxInstructionBlock::NxInstructionBlock;

    // 1 while the exit is unused.
    int HasFreeExit() const override;
    // Exit 1 marked unused or used; 1 when it changed.
    int ClearExit(int exit) override;
    int SetExit(int exit) override;
    NxRect GetTextRect() const override;
    void DrawBlockId(NxPainter& painter, float zoom, int originX, int originY) override;

    int IsExitUsed() const { return m_bIsExitUsed; }
    // The block behind the exit: the destination of the first connection of the scope that
    // leaves this block (a copy), or null when the exit is unused or the block is missing.
    std::unique_ptr<NxLumenGraphic> GetExitBlock() const;

protected:
    // The stored form of a kind whose own part is the exit flag alone (a DWORD, the same in every
    // schema), then the class record and part of NxInstructionBlock; the XML dump names the kind.
    void SerializeExitFlagPart(NxArchive& ar, const char* openTag, const char* closeTag);
    // How far the block number stands in from the left edge.
    virtual int BlockIdLeftInset() const { return 3; }

    int32_t m_bIsExitUsed = 0;
};
