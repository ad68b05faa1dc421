#pragma once
// The action block: runs its action instructions in order and leaves through its one exit.
// Drawn as a rectangle in its colour with a darker outline.
//
// Stored form (schema 2, any schema read alike): the exit flag as a DWORD, then the class
// record and part of NxInstructionBlock.

#include "charts/NxSingleExitBlock.h"

class NxActionBlock : public NxSingleExitBlock {
    NX_DECLARE_SERIAL(NxActionBlock)
public:
    NxActionBlock() = default;
    NxActionBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor, int justification,
                  NxColorRef color);
    NxActionBlock(const NxActionBlock& other) = default;
    ~NxActionBlock() override;

    // The block assignment, then the exit flag.
    NxActionBlock& operator=(const NxActionBlock& other) = default;

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenGraphic> Clone() const override;
    int AssignFrom(const NxLumenGraphic& edited) override;
    int MatchesKindSelector(int selector) const override;
    void DrawOutline(NxPainter& painter, float zoom, int originX, int originY) override;
    void SaveAsDefaults(NxLumenDefaults& defaults) override;
    void SetPropertiesFromDefaults(NxLumenDefaults defaults, NxGraphicDocument* document) override;

    void GetTipText(NxLumenString& title, NxLumenString& body) const override;
    int ShowCurrentLine(int line) override;
    void DrawAsDebugPosition(NxPainter& painter, float zoom, int originX, int originY,
                             int showBlockIds) override;

    void WriteReportEntry(NxRichTextDocument& report) const;

protected:
    void DrawShape(NxPainter& painter, float zoom, int originX, int originY) override;
};
