/*
 * Draws, copies, stores and reports a flowchart block that holds a list of instructions and has
 * one exit. Most operations pass this kind's own tags, texts or default fields to helpers shared
 * with other blocks, so little beyond the rectangle is decided here. Painting, the drag outline
 * and the debug position all start from m_rectBounding, converted to device points with the
 * caller's zoom and origin. Each drawing method puts back the painter state it changes itself.
 */
#include "charts/NxActionBlock.h"

#include "charts/NxGraphicKindCopy.h"
#include "core/NxLumenDefaults.h"
#include "core/NxXmlDump.h"
#include "instructions/NxAction.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"

NX_IMPLEMENT_SERIAL(NxActionBlock, NxInstructionBlock, 2 | NxVersionableSchema)

NxActionBlock::NxActionBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor,
                             int justification, NxColorRef color)
    : NxSingleExitBlock(rect, font, fontColor, justification, color) {}

NxActionBlock::~NxActionBlock() = default;

void NxActionBlock::Serialize(NxArchive& ar) {
    SerializeExitFlagPart(ar, "<NxActionBlock>", "</NxActionBlock>");
}

std::unique_ptr<NxLumenGraphic> NxActionBlock::Clone() const {
    return NxCloneGraphicKind(*this);
}

int NxActionBlock::AssignFrom(const NxLumenGraphic& edited) {
    return NxAssignGraphicKind(*this, edited);
}

// Selectors 0 and 1 both accept this block; 2, for example, gives 0.
int NxActionBlock::MatchesKindSelector(int selector) const {
    return selector == 0 || selector == 1 ? 1 : 0;
}

namespace {

// The block's rectangle on the device with its right and bottom edges included.
NxRect OutlineRect(const NxRect& rect, float zoom, int originX, int originY) {
    NxRect device = LogicalToDeviceRect(rect, zoom, originX, originY);
    // Rectangle stops one pixel short of the right and bottom it is given. With a device right of
    // 50, passing 51 makes column 50 part of the outline.
    device.right += 1;
    device.bottom += 1;
    return device;
}

} // namespace

void NxActionBlock::DrawShape(NxPainter& painter, float zoom, int originX, int originY) {
    const NxColorRef halfColor = AverageColor(m_crefColor, 0);
    // The zoom widened to double against the double 0.1: the half colour starts strictly below.
    const NxColorRef fill = static_cast<double>(zoom) < 0.1 ? halfColor : m_crefColor;
    // The previous pen and brush are kept and selected again below, so the next graphic painted
    // does not inherit this block's colours.
    const NxPen oldPen = painter.SelectPen(NxPen::Solid(1, halfColor));
    const NxBrush oldBrush = painter.SelectBrush(NxBrush::Solid(fill));
    painter.Rectangle(OutlineRect(m_rectBounding, zoom, originX, originY));
    painter.SelectPen(oldPen);
    painter.SelectBrush(oldBrush);
}

void NxActionBlock::DrawOutline(NxPainter& painter, float zoom, int originX, int originY) {
    // In this mode drawing the same rectangle twice restores the pixels beneath. The outline is
    // removed by a second call with the same rectangle, zoom and origin.
    const int oldRop = painter.SetROP2(R2_NOTXORPEN);
    painter.Rectangle(OutlineRect(m_rectBounding, zoom, originX, originY));
    painter.SetROP2(oldRop);
}

void NxActionBlock::DrawAsDebugPosition(NxPainter& painter, float zoom, int originX, int originY,
                                        int showBlockIds) {
    DrawDebugPositionAs(painter, zoom, originX, originY, showBlockIds, DebugHatch::Black, [&] {
        NxRect shape = LogicalToDeviceRect(m_rectBounding, zoom, originX, originY);
        // Here the left and top move in and the right and bottom stay. For device columns 10 to 50
        // the outline covers 10 to 50 and this shape 11 to 49, one pixel inside it on every side.
        shape.left += 1;
        shape.top += 1;
        painter.Rectangle(shape);
    });
}

int NxActionBlock::ShowCurrentLine(int line) {
    return ShowInstructionTab(line);
}

void NxActionBlock::GetTipText(NxLumenString& title, NxLumenString& body) const {
    NxInstructionBlock::GetTipText(title, body);
    // At most five instructions are previewed: of seven, the first five are looked at. An entry
    // that is not an NxAction adds no line but still uses up one of the five places.
    const size_t shown = std::min<size_t>(m_pInstructionList->GetCount(), 5);
    for (size_t i = 0; i < shown; ++i)
        if (const auto* action = dynamic_cast<const NxAction*>(m_pInstructionList->GetAt(i)))
            body += action->GetCodePreview(m_ChartOrSub, m_OwningChartOrSubId) + "\n";
    AppendMoreInstructions(body);
}

void NxActionBlock::WriteReportEntry(NxRichTextDocument& report) const {
    WriteReportHeading(report, "Action Block:");
    // Null when there is no exit; WriteReportExit is given the sentence for that case as well.
    const std::unique_ptr<NxLumenGraphic> next = GetExitBlock();
    WriteReportExit(report, "Exit to: ", next.get(), "This action block has no exit.\r\n");
    WriteReportInstructions(report, "There are no instructions in this action block.\r\n");
}

void NxActionBlock::SaveAsDefaults(NxLumenDefaults& d) {
    // The five fields must stand in the same order here and in SetPropertiesFromDefaults, or a
    // look would be saved into one default and read back from another.
    SaveLookAsDefaults({d.m_szActionBlock, d.m_crefActionBlock, d.m_fontActionBlock, d.m_crefActionBlockFont,
                        d.m_ActionBlockJustification});
}

void NxActionBlock::SetPropertiesFromDefaults(NxLumenDefaults d, NxGraphicDocument* document) {
    TakeLookFromDefaults({d.m_szActionBlock, d.m_crefActionBlock, d.m_fontActionBlock,
                          d.m_crefActionBlockFont, d.m_ActionBlockJustification},
                         document);
}
