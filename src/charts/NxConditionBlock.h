#pragma once
// The condition block: the decision of a flowchart. Its condition instructions are joined by
// one operator (0 AND, 1 OR); it leaves through its TRUE exit (1) or its FALSE exit (2). Drawn
// as a diamond through the midpoints of its rectangle's sides; its name is clipped to the
// diamond of its text box on the screen.
//
// Stored form (schema 3, any schema read alike): TRUE exit used, FALSE exit used, operator as
// three DWORDs, then the class record and part of NxInstructionBlock.

#include "charts/NxInstructionBlock.h"

#include <array>

class NxConditionBlock : public NxInstructionBlock {
    NX_DECLARE_SERIAL(NxConditionBlock)
public:
    enum Operator : int32_t { operatorAnd = 0, operatorOr = 1 };

    NxConditionBlock() = default;
    NxConditionBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor, int justification,
                     NxColorRef color);
    NxConditionBlock(const NxConditionBlock& other) = default;
    ~NxConditionBlock() override;

    // The block assignment, then the three fields.
    NxConditionBlock& operator=(const NxConditionBlock& other);

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenGraphic> Clone() const override;
    int AssignFrom(const NxLumenGraphic& edited) override;
    int MatchesKindSelector(int selector) const override;
    void DrawOutline(NxPainter& painter, float zoom, int originX, int originY) override;
    void SaveAsDefaults(NxLumenDefaults& defaults) override;
    void SetPropertiesFromDefaults(NxLumenDefaults defaults, NxGraphicDocument* document) override;

    // 0 both exits used, 1 only exit 1 free, 2 only exit 2 free, 3 both free.
    int HasFreeExit() const override;
    void GetTipText(NxLumenString& title, NxLumenString& body) const override;
    // The diamond of the text box, in device points less the window origin; none when printing.
    int GetClipRegion(NxPainter& painter, NxRect& savedClipBox, std::vector<NxPoint>& region, int& clipState,
                      float zoom, int originX, int originY) override;
    NxRect GetTextRect() const override;
    int ClearExit(int exit) override;
    int SetExit(int exit) override;
    int ShowCurrentLine(int line) override;
    void DrawBlockId(NxPainter& painter, float zoom, int originX, int originY) override;
    void DrawAsDebugPosition(NxPainter& painter, float zoom, int originX, int originY,
                             int showBlockIds) override;

    int GetOperatorType() const { return m_OperatorType; }
    void SetOperatorType(int type) { m_OperatorType = type; }
    int IsTrueExitUsed() const { return m_bIsTrueExitUsed; }
    int IsFalseExitUsed() const { return m_bIsFalseExitUsed; }
    // The block behind exit 1 (TRUE) or any other exit (FALSE): the destination of the first
    // connection leaving this block with source kind 2 (3); null when that exit is unused.
    std::unique_ptr<NxLumenGraphic> GetExitBlock(int exit) const;
    void WriteReportEntry(NxRichTextDocument& report) const;

    // The diamond of a rectangle: top, right, bottom and left points.
    static std::array<NxPoint, 4> Diamond(const NxRect& rect);

protected:
    void DrawShape(NxPainter& painter, float zoom, int originX, int originY) override;

private:
    std::array<NxPoint, 4> DeviceDiamond(float zoom, int originX, int originY) const;

    int32_t m_bIsTrueExitUsed = 0;
    int32_t m_bIsFalseExitUsed = 0;
    int32_t m_OperatorType = operatorAnd;
};
