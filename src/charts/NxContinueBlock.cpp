/*
 * Holds the jump target as an id, not a pointer, so each use looks the block up again and works on
 * a copy of it. Edit is the main path: the chooser's answer replaces the id, and
 * UpdateTargetReference changes the count at the old and the new target and stores those copies
 * back. Assignment copies the id but leaves the targets' counts alone. The remaining methods draw
 * the ellipse, build the tip and report texts from the target found, and exchange the look with
 * the defaults.
 */
#include "charts/NxContinueBlock.h"

#include "charts/NxFlowchartDocument.h"
#include "charts/NxGraphicKindCopy.h"
#include "core/NxLumenDefaults.h"
#include "core/NxRichTextDocument.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"
#include "platform/text/NxFormat.h"

NX_IMPLEMENT_SERIAL(NxContinueBlock, NxInstructionBlock, 2 | NxVersionableSchema)

NxContinueBlock::NxContinueBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor,
                                 int justification, NxColorRef color)
    : NxInstructionBlock(rect, font, fontColor, justification, color) {}

NxContinueBlock::~NxContinueBlock() = default;

NxContinueBlock& NxContinueBlock::operator=(const NxContinueBlock& other) {
    if (this == &other)
        return *this;
    NxInstructionBlock::operator=(other);
    m_IdOfBlockToContinueAt = other.m_IdOfBlockToContinueAt;
    m_bIsExitUsed = other.m_bIsExitUsed;
    return *this;
}

void NxContinueBlock::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_IdOfBlockToContinueAt << m_bIsExitUsed;
        NxXmlDump::OpenObject("<NxContinueBlock>");
        NxXmlDump::WriteField(&m_IdOfBlockToContinueAt, "m_IdOfBlockToContinueAt");
        NxXmlDump::WriteField(&m_bIsExitUsed, "m_bIsExitUsed");
    } else {
        ar.GetObjectSchema(); // every schema holds the same fields
        ar >> m_IdOfBlockToContinueAt >> m_bIsExitUsed;
    }
    // The base part follows this class's own fields in both directions; changing the order on one
    // side would make stored blocks unreadable.
    ar.SerializeClass(NX_RUNTIME_CLASS(NxInstructionBlock));
    NxInstructionBlock::Serialize(ar);
    // The closing tag waits until the base part is written, so that the base elements lie inside
    // this one in the dump.
    if (ar.IsStoring())
        NxXmlDump::CloseObject("</NxContinueBlock>");
}

std::unique_ptr<NxLumenGraphic> NxContinueBlock::Clone() const {
    return NxCloneGraphicKind(*this);
}

int NxContinueBlock::AssignFrom(const NxLumenGraphic& edited) {
    return NxAssignGraphicKind(*this, edited);
}

int NxContinueBlock::MatchesKindSelector(int selector) const {
    return selector == 0 || selector == 4 ? 1 : 0;
}

// ---- Drawing ----

void NxContinueBlock::DrawShape(NxPainter& painter, float zoom, int originX, int originY) {
    // The outline is black whatever the block's colour.
    const NxPen oldPen = painter.SelectPen(NxPen::Solid(1, 0));
    const NxBrush oldBrush = painter.SelectBrush(NxBrush::Solid(m_crefColor));
    painter.Ellipse(LogicalToDeviceRect(m_rectBounding, zoom, originX, originY));
    painter.SelectPen(oldPen);
    painter.SelectBrush(oldBrush);
}

void NxContinueBlock::DrawOutline(NxPainter& painter, float zoom, int originX, int originY) {
    // With this raster mode a second identical call restores the pixels, so the outline is erased
    // by drawing it again. The old mode must come back, or later drawing would invert too.
    const int oldRop = painter.SetROP2(R2_NOTXORPEN);
    painter.Ellipse(LogicalToDeviceRect(GetExtent(), zoom, originX, originY));
    painter.SetROP2(oldRop);
}

void NxContinueBlock::DrawAsDebugPosition(NxPainter& painter, float zoom, int originX, int originY,
                                          int showBlockIds) {
    DrawDebugPositionAs(
        painter, zoom, originX, originY, showBlockIds, DebugHatch::Black,
        [&] { painter.Ellipse(LogicalToDeviceRect(m_rectBounding, zoom, originX, originY)); }, 0x0000FF);
}

void NxContinueBlock::DrawBlockId(NxPainter& painter, float zoom, int originX, int originY) {
    NxRect box = m_rectBounding;
    box.top += 2;
    DrawBlockIdAt(painter, zoom, originX, originY, box, DT_CENTER | DT_SINGLELINE);
}

NxRect NxContinueBlock::GetTextRect() const {
    NxRect text = m_rectBounding;
    // Shrinks the box by 2 logical units on every side, so a block of 100 x 60 leaves 96 x 56 for
    // its text.
    text.InflateRect(-2, -2);
    return text;
}

int NxContinueBlock::HasFreeExit() const {
    // Goes by the flag alone, not by the target id. Edit keeps the two in step; a caller of
    // SetTarget has to set the flag itself through SetExitUsed.
    return m_bIsExitUsed ? 0 : 4;
}

// ---- Target ----

std::unique_ptr<NxLumenGraphic> NxContinueBlock::FindTarget() const {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return nullptr;
    NxDataDude::GraphicCopy target;
    // The search uses this block's own scope, so the id has a meaning only within the same chart
    // or subroutine.
    app->GetDataDude().FindGraphicById(target, m_IdOfBlockToContinueAt, m_ChartOrSub, m_OwningChartOrSubId);
    return target;
}

void NxContinueBlock::UpdateTargetReference(int remove) const {
    if (m_IdOfBlockToContinueAt == -1)
        return;
    const std::unique_ptr<NxLumenGraphic> target = FindTarget();
    // This is a copy from the database, so the changed count takes effect only through
    // StoreGraphicIn below.
    auto* block = dynamic_cast<NxInstructionBlock*>(target.get());
    if (!block)
        return;
    if (remove)
        block->RemoveContinueBlockRef();
    else
        block->AddContinueBlockRef();
    NxFlowchartDocument::StoreGraphicIn(*block, m_ChartOrSub, m_OwningChartOrSubId);
}

int NxContinueBlock::Edit(NxView* view, int) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    // The chooser works on a local variable, so a cancel leaves the block's target as it was.
    int target = m_IdOfBlockToContinueAt;
    NxFlowchartDocument* document = GetOwnerDocument();
    if (!app->GetUiHooks().Charts().ChooseContinueTarget(view, target, m_ChartOrSub, m_OwningChartOrSubId))
        return 0;
    m_bIsExitUsed = target != -1 ? 1 : 0;
    if (target == m_IdOfBlockToContinueAt)
        return 1;
    // UpdateTargetReference reads the member, so the old target is counted out before the id
    // changes and the new one counted in after it. Going from block 5 to block 9 takes one from 5
    // and adds one to 9; going from -1 to 9 touches only 9, because -1 returns early.
    UpdateTargetReference(/*remove=*/1);
    m_IdOfBlockToContinueAt = target;
    UpdateTargetReference(/*remove=*/0);
    NxFlowchartDocument::StoreGraphicIn(*this, m_ChartOrSub, m_OwningChartOrSubId,
                                        NxFlowchartDocument::editMarksModified);
    if (document)
        document->SetNeedsCompile(1);
    return 1;
}

// ---- Texts ----

void NxContinueBlock::GetTipText(NxLumenString& title, NxLumenString& body) const {
    // Only the title of the base text survives, since both branches below replace the body.
    NxInstructionBlock::GetTipText(title, body);
    const std::unique_ptr<NxLumenGraphic> target = FindTarget();
    if (!target)
        body = "This continue block is not connected.\r\n";
    else
        body = NxFormat("Continue to Block %d - \"%s\"\n", target->GetId(),
                        target->GetNameRef().JoinLines().c_str());
}

void NxContinueBlock::WriteReportEntry(NxRichTextDocument& report) const {
    WriteReportHeading(report, "Continue Block:");
    const std::unique_ptr<NxLumenGraphic> target = FindTarget();
    WriteReportExit(report, "Continue At: ", target.get(), "This continue block is not connected.\r\n");
    report.AppendNewLine();
}

void NxContinueBlock::SaveAsDefaults(NxLumenDefaults& d) {
    SaveLookAsDefaults({d.m_szContinueBlock, d.m_crefContinueBlock, d.m_fontContinueBlock,
                        d.m_crefContinueBlockFont, d.m_ContinueBlockJustification});
}

void NxContinueBlock::SetPropertiesFromDefaults(NxLumenDefaults d, NxGraphicDocument* document) {
    // The members stand in the same order as in SaveAsDefaults, so each part of the look comes
    // back from the place it was saved to.
    TakeLookFromDefaults({d.m_szContinueBlock, d.m_crefContinueBlock, d.m_fontContinueBlock,
                          d.m_crefContinueBlockFont, d.m_ContinueBlockJustification},
                         document);
}
