/*
 * Draws, stores and reports a chart block that has one exit and no instructions. Pentagon computes
 * the shape in logical units, DevicePentagon converts it for the given zoom and origin, and the
 * fill, the outline and the debug mark all draw those same points, so the three agree. Exit
 * storage, report layout and the look defaults run through inherited helpers, which this code
 * supplies with its own tags, texts and default members.
 */
#include "charts/NxCheckpointBlock.h"

#include "charts/NxBlockPolygon.h"
#include "charts/NxGraphicKindCopy.h"
#include "core/NxLumenDefaults.h"
#include "core/NxRichTextDocument.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"

// The registered base is NxInstructionBlock although the C++ base is NxSingleExitBlock. This
// matches the stored form, where the exit flag is followed directly by the NxInstructionBlock
// part.
NX_IMPLEMENT_SERIAL(NxCheckpointBlock, NxInstructionBlock, 1 | NxVersionableSchema)

NxCheckpointBlock::NxCheckpointBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor,
                                     int justification, NxColorRef color)
    : NxSingleExitBlock(rect, font, fontColor, justification, color) {}

NxCheckpointBlock::~NxCheckpointBlock() = default;

void NxCheckpointBlock::Serialize(NxArchive& ar) {
    SerializeExitFlagPart(ar, "<NxCheckpointBlock>", "</NxCheckpointBlock>");
}

std::unique_ptr<NxLumenGraphic> NxCheckpointBlock::Clone() const {
    return NxCloneGraphicKind(*this);
}

int NxCheckpointBlock::AssignFrom(const NxLumenGraphic& edited) {
    return NxAssignGraphicKind(*this, edited);
}

int NxCheckpointBlock::MatchesKindSelector(int selector) const {
    return selector == 0 || selector == 5 ? 1 : 0;
}

void NxCheckpointBlock::SetDefaultName() {
    SetName("Sync");
}

int NxCheckpointBlock::Edit(NxView*, int) {
    return 0;
}

int NxCheckpointBlock::GetRequiredFeatures(int, int) const {
    return kRequiredFeatures;
}

// ---- Drawing ----

std::array<NxPoint, 5> NxCheckpointBlock::Pentagon(const NxRect& r) {
    // The two shoulders stay 16 logical units left of the right edge whatever the width. A
    // rectangle (0, 0, 100, 60) gives (0, 0), (84, 0), (100, 30), (84, 60), (0, 60).
    const int h2 = r.Height() / 2;
    return {NxPoint{r.left, r.top}, NxPoint{r.right - 16, r.top}, NxPoint{r.right, r.top + h2},
            NxPoint{r.right - 16, r.bottom}, NxPoint{r.left, r.bottom}};
}

std::array<NxPoint, 5> NxCheckpointBlock::DevicePentagon(float zoom, int originX, int originY) const {
    std::array<NxPoint, 5> points = Pentagon(m_rectBounding);
    LogicalToDevicePoints(points.data(), static_cast<int>(points.size()), zoom, originX, originY);
    return points;
}

void NxCheckpointBlock::DrawShape(NxPainter& painter, float zoom, int originX, int originY) {
    DrawBlockPolygon(painter, DevicePentagon(zoom, originX, originY), m_crefColor);
}

void NxCheckpointBlock::DrawOutline(NxPainter& painter, float zoom, int originX, int originY) {
    DrawBlockPolygonOutline(painter, DevicePentagon(zoom, originX, originY));
}

void NxCheckpointBlock::DrawAsDebugPosition(NxPainter& painter, float zoom, int originX, int originY,
                                            int showBlockIds) {
    // The callback supplies only the figure and selects no pen or brush, so it draws with whatever
    // the painter holds when the helper runs it.
    DrawDebugPositionAs(painter, zoom, originX, originY, showBlockIds, DebugHatch::Pulse, [&] {
        const std::array<NxPoint, 5> points = DevicePentagon(zoom, originX, originY);
        painter.Polygon(points.data(), static_cast<int>(points.size()));
    });
}

// ---- Exit ----

int NxCheckpointBlock::ShowCurrentLine(int line) {
    return line >= 1 ? 0 : ShowInstructionTab(line);
}

void NxCheckpointBlock::WriteReportEntry(NxRichTextDocument& report) const {
    WriteReportHeading(report, "Sync Block:");
    const std::unique_ptr<NxLumenGraphic> next = GetExitBlock();
    WriteReportExit(report, "Exit to: ", next.get(), "This checkpoint block has no exit.\r\n");
    report.AppendNewLine();
}

void NxCheckpointBlock::SaveAsDefaults(NxLumenDefaults& d) {
    SaveLookAsDefaults({d.m_szCheckpointBlock, d.m_crefCheckpointBlock, d.m_fontCheckpointBlock,
                        d.m_crefCheckpointBlockFont, d.m_CheckpointBlockJustification});
}

void NxCheckpointBlock::SetPropertiesFromDefaults(NxLumenDefaults d, NxGraphicDocument* document) {
    // The same five members in the same order as in SaveAsDefaults. They are matched by position,
    // so a change to one list must be made in the other.
    TakeLookFromDefaults({d.m_szCheckpointBlock, d.m_crefCheckpointBlock, d.m_fontCheckpointBlock,
                          d.m_crefCheckpointBlockFont, d.m_CheckpointBlockJustification},
                         document);
}
