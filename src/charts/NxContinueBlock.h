#pragma once
// The continue block: sends the flow to another block of the same flowchart, named by id,
// without a connection. Drawn as an ellipse; it has no exit of its own and no instructions.
// Every target counts the continue blocks that point at it (GetContinueBlockRefCount).
//
// Stored form (schema 2, any schema read alike): the target id and the used flag as DWORDs,
// then the class record and part of NxInstructionBlock.

#include "charts/NxInstructionBlock.h"

class NxContinueBlock : public NxInstructionBlock {
    NX_DECLARE_SERIAL(NxContinueBlock)
public:
    NxContinueBlock() = default;
    NxContinueBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor, int justification,
                    NxColorRef color);
    NxContinueBlock(const NxContinueBlock& other) = default;
    ~NxContinueBlock() override;

    // The block assignment, then the target and the used flag.
    NxContinueBlock& operator=(const NxContinueBlock& other);

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenGraphic> Clone() const override;
    int AssignFrom(const NxLumenGraphic& edited) override;
    int MatchesKindSelector(int selector) const override;
    void DrawOutline(NxPainter& painter, float zoom, int originX, int originY) override;
    void SaveAsDefaults(NxLumenDefaults& defaults) override;
    void SetPropertiesFromDefaults(NxLumenDefaults defaults, NxGraphicDocument* document) override;

    // 4 without a target, else 0.
    int HasFreeExit() const override;
    // The destination chooser: on OK a changed target moves this block's count from the old
    // target to the new one, writes the block back and marks the document modified and in
    // need of a compile. Answers 1 on OK.
    int Edit(NxView* view, int argument) override;
    void GetTipText(NxLumenString& title, NxLumenString& body) const override;
    NxRect GetTextRect() const override;
    void DrawBlockId(NxPainter& painter, float zoom, int originX, int originY) override;
    void DrawAsDebugPosition(NxPainter& painter, float zoom, int originX, int originY,
                             int showBlockIds) override;

    int GetTarget() const { return m_IdOfBlockToContinueAt; }
    void SetTarget(int id) { m_IdOfBlockToContinueAt = id; }
    int IsExitUsed() const { return m_bIsExitUsed; }
    void SetExitUsed(int used) { m_bIsExitUsed = used; }

    // Counts this block in (remove 0) or out (nonzero) at its target, in the database and in
    // the target's working copy when it is selected. Nothing without a target or when the
    // target is missing.
    void UpdateTargetReference(int remove) const;
    void WriteReportEntry(NxRichTextDocument& report) const;

protected:
    void DrawShape(NxPainter& painter, float zoom, int originX, int originY) override;

private:
    // The target block (a copy), or null.
    std::unique_ptr<NxLumenGraphic> FindTarget() const;

    int32_t m_IdOfBlockToContinueAt = -1;
    int32_t m_bIsExitUsed = 0;
};
