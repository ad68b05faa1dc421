#pragma once
// The Sync block: a point of a chart where the compiled chart synchronises with the redundant
// controller. No instructions, no editor, one exit; drawn as a pentagon pointing right. It
// needs the feature bits 0x10000040 (0x40 is the controller-redundancy option).
//
// Stored form (schema 1, any schema read alike): the exit flag as a DWORD, then the class
// record and part of NxInstructionBlock.

#include "charts/NxSingleExitBlock.h"

#include <array>

class NxCheckpointBlock : public NxSingleExitBlock {
    NX_DECLARE_SERIAL(NxCheckpointBlock)
public:
    static constexpr int kRequiredFeatures = 0x10000040;

    NxCheckpointBlock() = default;
    NxCheckpointBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor, int justification,
                      NxColorRef color);
    NxCheckpointBlock(const NxCheckpointBlock& other) = default;
    ~NxCheckpointBlock() override;

    // The block assignment, then the exit flag.
    NxCheckpointBlock& operator=(const NxCheckpointBlock& other) = default;

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenGraphic> Clone() const override;
    int AssignFrom(const NxLumenGraphic& edited) override;
    int MatchesKindSelector(int selector) const override;
    void DrawOutline(NxPainter& painter, float zoom, int originX, int originY) override;
    void SaveAsDefaults(NxLumenDefaults& defaults) override;
    void SetPropertiesFromDefaults(NxLumenDefaults defaults, NxGraphicDocument* document) override;

    // "Sync", without the id.
    void SetDefaultName() override;
    // A Sync block has no editor: nothing, 0.
    int Edit(NxView* view, int argument) override;
    // 0x10000040 whatever the scope.
    int GetRequiredFeatures(int scopeKind, int scopeId) const override;
    // Opens nothing; line 0 or less closes the document's open block editor (1 when it did).
    int ShowCurrentLine(int line) override;
    void DrawAsDebugPosition(NxPainter& painter, float zoom, int originX, int originY,
                             int showBlockIds) override;

    void WriteReportEntry(NxRichTextDocument& report) const;

    // The pentagon of a rectangle: (left, top), (right - 16, top), (right, top + h/2),
    // (right - 16, bottom), (left, bottom).
    static std::array<NxPoint, 5> Pentagon(const NxRect& rect);

protected:
    int BlockIdLeftInset() const override { return 11; }
    void DrawShape(NxPainter& painter, float zoom, int originX, int originY) override;

private:
    std::array<NxPoint, 5> DevicePentagon(float zoom, int originX, int originY) const;
};
