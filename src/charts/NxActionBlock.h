#pragma once
// The action block: runs its action instructions in order and leaves through its one exit.
// Drawn as a rectangle in its colour with a darker outline.
//
// Stored form (schema 2, any schema read alike): the exit flag as a DWORD, then the class
// record and part of NxInstructionBlock.

#include "charts/NxInstructionBlock.h"

class NxActionBlock : public NxInstructionBlock {
    NX_DECLARE_SERIAL(NxActionBlock)
public:
    NxActionBlock() = default;
    NxActionBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor, int justification,
                  NxColorRef color);
    NxActionBlock(const NxActionBlock& other) = default;
    ~NxActionBlock() override;

    // The block assignment, then the exit flag.
    NxActionBlock& operator=(const NxActionBlock& other);

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenGraphic> Clone() const override;
    int AssignFrom(const NxLumenGraphic& edited) override;
    int MatchesKindSelector(int selector) const override;
    void DrawOutline(NxPainter& painter, float zoom, int originX, int originY) override;
    void SaveAsDefaults(NxLumenDefaults& defaults) override;
    void SetPropertiesFromDefaults(NxLumenDefaults defaults, NxGraphicDocument* document) override;

    int HasFreeExit() const override;
    void GetTipText(NxLumenString& title, NxLumenString& body) const override;
    NxRect GetTextRect() const override;
    int ClearExit(int exit) override;
    int SetExit(int exit) override;
    int ShowCurrentLine(int line) override;
    void DrawBlockId(NxPainter& painter, float zoom, int originX, int originY) override;
    void DrawAsDebugPosition(NxPainter& painter, float zoom, int originX, int originY,
                             int showBlockIds) override;

    int IsExitUsed() const { return m_bIsExitUsed; }
    // The block behind the exit: the destination of the first connection of the scope that
    // leaves this block (a copy), or null when the exit is unused or the block is missing.
    std::unique_ptr<NxLumenGraphic> GetExitBlock() const;
    void WriteReportEntry(NxRichTextDocument& report) const;

protected:
    void DrawShape(NxPainter& painter, float zoom, int originX, int originY) override;

private:
    int32_t m_bIsExitUsed = 0;
};
