/*
 * Holds what the kinds of flowchart block share: an owned instruction list, the look of the
 * description text, breakpoint marks and the identity of the owning chart or subroutine. Draw
 * directs the painting: the current block goes to DrawAsDebugPosition, another through DrawShape,
 * DrawContents and DrawBlockId, with the selection and breakpoint frames on top. Shape, text
 * rectangle, clip polygon and exits are empty here and left to the kinds, which can build on
 * helpers such as DrawDebugPositionAs and DrawBlockIdAt. m_ChartOrSub and m_OwningChartOrSubId
 * together form the key for document lookups, reference counts and database walks, so both must be
 * set before these run.
 */
#include "charts/NxInstructionBlock.h"

#include "charts/NxConnection.h"
#include "charts/NxFlowchartDocument.h"
#include "core/NxLumenDefaults.h"
#include "core/NxRichTextDocument.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "definitions/NxInstructionDefinition.h"
#include "platform/archive/NxArchive.h"
#include "platform/docview/NxView.h"
#include "platform/gdi/NxGdiArchive.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"
#include "platform/gdi/NxZoomedFontHeight.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

NX_IMPLEMENT_SERIAL(NxInstructionBlock, NxLumenGraphic, 2 | NxVersionableSchema)

namespace {

// String-table texts.
constexpr int kBlockNameText = 1150;  // "Block "
constexpr int kBlockIdFaceText = 242; // "Arial"

// The differences are taken and squared in 64 bits, since the square of a large coordinate
// difference does not fit in an int. The root is left out because only the order of distances
// matters.
int64_t SquaredDistance(NxPoint a, int x, int y) {
    const int64_t dx = static_cast<int64_t>(a.x) - x;
    const int64_t dy = static_cast<int64_t>(a.y) - y;
    return dx * dx + dy * dy;
}

} // namespace

NxLogFont NxInstructionBlock::InitialBlockDefaultFont() {
    NxLogFont font;
    font.lfOutPrecision = 2;
    font.lfClipPrecision = 1;
    return font;
}

// One font shared by all blocks, created on first use and handed out by reference. Serialize
// stores it with each block and overwrites it on loading, so the block read last decides its
// value.
NxLogFont& NxInstructionBlock::BlockDefaultFont() {
    static NxLogFont font = InitialBlockDefaultFont();
    return font;
}

// The list exists from construction on, even when empty; the other methods dereference it without
// a null check.
NxInstructionBlock::NxInstructionBlock() : m_pInstructionList(std::make_unique<InstructionList>()) {}

NxInstructionBlock::NxInstructionBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor,
                                       int justification, NxColorRef color)
    : NxLumenGraphic(rect), m_pInstructionList(std::make_unique<InstructionList>()),
      m_fontDescriptionFont(font), m_crefDescriptionFontColor(fontColor),
      m_DescriptionJustification(justification) {
    SetColor(color);
}

// The instruction list is cloned, so editing the copy leaves the original's instructions alone.
// The cached document pointer and the state of the pulse are copied as they are.
NxInstructionBlock::NxInstructionBlock(const NxInstructionBlock& other)
    : NxLumenGraphic(other), m_pInstructionList(other.m_pInstructionList->Clone()),
      m_nPulseLevel(other.m_nPulseLevel), m_nPulseStep(other.m_nPulseStep),
      m_fontDescriptionFont(other.m_fontDescriptionFont),
      m_crefDescriptionFontColor(other.m_crefDescriptionFontColor),
      m_DescriptionJustification(other.m_DescriptionJustification),
      m_wBreakpointIndicator(other.m_wBreakpointIndicator),
      m_wNumInstructionBreakpoints(other.m_wNumInstructionBreakpoints),
      m_bIsCurrentBlock(other.m_bIsCurrentBlock), m_wNumContinueBlockRefs(other.m_wNumContinueBlockRefs),
      m_OwningChartOrSubId(other.m_OwningChartOrSubId), m_ChartOrSub(other.m_ChartOrSub),
      m_pOwnerDocument(other.m_pOwnerDocument) {}

NxInstructionBlock::~NxInstructionBlock() = default;

// Must list the same members as the copy constructor; a field added to one and not the other would
// be lost in one kind of copy.
NxInstructionBlock& NxInstructionBlock::operator=(const NxInstructionBlock& other) {
    if (this == &other)
        return *this;
    NxLumenGraphic::operator=(other);
    m_fontDescriptionFont = other.m_fontDescriptionFont;
    m_crefDescriptionFontColor = other.m_crefDescriptionFontColor;
    m_DescriptionJustification = other.m_DescriptionJustification;
    m_wBreakpointIndicator = other.m_wBreakpointIndicator;
    m_wNumInstructionBreakpoints = other.m_wNumInstructionBreakpoints;
    m_bIsCurrentBlock = other.m_bIsCurrentBlock;
    m_wNumContinueBlockRefs = other.m_wNumContinueBlockRefs;
    m_OwningChartOrSubId = other.m_OwningChartOrSubId;
    m_ChartOrSub = other.m_ChartOrSub;
    m_nPulseLevel = other.m_nPulseLevel;
    m_nPulseStep = other.m_nPulseStep;
    m_pOwnerDocument = other.m_pOwnerDocument;
    // The clone replaces this block's former list, so pointers to the old instructions are invalid
    // after an assignment.
    m_pInstructionList = other.m_pInstructionList->Clone();
    return *this;
}

void NxInstructionBlock::Serialize(NxArchive& ar) {
    // Breakpoints are never kept: a stored block loses its marks too.
    m_wBreakpointIndicator = 0;
    m_wNumInstructionBreakpoints = 0;
    if (ar.IsStoring()) {
        // The order here is the stored format, and the loading branch reads in the same order. The
        // two breakpoint words are zero by now but keep their place in the record.
        ar << m_fontDescriptionFont << BlockDefaultFont() << m_crefDescriptionFontColor
           << m_DescriptionJustification << m_wBreakpointIndicator << m_wNumInstructionBreakpoints
           << m_wNumContinueBlockRefs << m_OwningChartOrSubId << m_ChartOrSub;
        // This element stays open until the end of the method, so anything the instruction list
        // and the graphic part dump is nested inside it.
        NxXmlDump::OpenObject("<NxInstructionBlock>");
        NxXmlDump::WriteElement(&m_fontDescriptionFont, "m_fontDescriptionFont");
        NxXmlDump::WriteElement(&BlockDefaultFont(), "BlockDefaultFont");
        NxXmlDump::WriteField(&m_crefDescriptionFontColor, "m_crefDescriptionFontColor");
        NxXmlDump::WriteField(&m_DescriptionJustification, "m_DescriptionJustification");
        NxXmlDump::WriteField(&m_wBreakpointIndicator, "m_wBreakpointIndicator");
        NxXmlDump::WriteField(&m_wNumInstructionBreakpoints, "m_wNumInstructionBreakpoints");
        NxXmlDump::WriteField(&m_wNumContinueBlockRefs, "m_wNumContinueBlockRefs");
        NxXmlDump::WriteField(&m_OwningChartOrSubId, "m_OwningChartOrSubId");
        NxXmlDump::WriteField(&m_ChartOrSub, "m_ChartOrSub");
    } else {
        ar.GetObjectSchema(); // every schema holds the same fields
        // A record may hold nonzero marks. They are read into locals just to move past them, and
        // the members keep the zeros set above.
        uint16_t breakpoints = 0;
        uint16_t instructionBreakpoints = 0;
        ar >> m_fontDescriptionFont >> BlockDefaultFont() >> m_crefDescriptionFontColor >>
            m_DescriptionJustification >> breakpoints >> instructionBreakpoints >> m_wNumContinueBlockRefs >>
            m_OwningChartOrSubId;
        const NxArchiveDocument* document = ar.GetDocument();
        // When a subroutine is being read, its own id replaces the stored one, so the block refers
        // to the subroutine it is loaded into. Chart blocks keep the id from the record.
        if (document && document->GetArchiveDocumentKind() == NxArchiveDocument::Kind::Subroutine)
            m_OwningChartOrSubId = document->GetFlowchartId();
        ar >> m_ChartOrSub;
    }
    // The instructions come before the class record and the graphic part, in both directions;
    // changing the order would make stored blocks unreadable.
    m_pInstructionList->Serialize(ar);
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenGraphic));
    NxLumenGraphic::Serialize(ar);
    if (ar.IsStoring())
        NxXmlDump::CloseObject("</NxInstructionBlock>");
}

std::unique_ptr<NxLumenGraphic> NxInstructionBlock::Clone() const {
    return std::make_unique<NxInstructionBlock>(*this);
}

// The current block leaves its visibility test to DrawAsDebugPosition. The selection and
// breakpoint frames come last so that the shape cannot cover them, and they are drawn even when
// the block's extent fails the visibility test.
void NxInstructionBlock::Draw(NxPainter& painter, float zoom, int originX, int originY, int showBlockIds) {
    if (m_bIsCurrentBlock) {
        DrawAsDebugPosition(painter, zoom, originX, originY, showBlockIds);
    } else {
        NxRect visible = LogicalToDeviceRect(GetExtent(), zoom, originX, originY);
        // One device unit of margin on each side keeps a block that just touches the repaint area
        // from being skipped.
        visible.InflateRect(1, 1);
        if (painter.RectVisible(visible)) {
            DrawShape(painter, zoom, originX, originY);
            DrawContents(painter, zoom, originX, originY);
            if (showBlockIds && zoom >= 0.5f)
                DrawBlockId(painter, zoom, originX, originY);
        }
    }
    if (m_bSelected)
        DrawSelection(painter, zoom, originX, originY, 1);
    DrawBreakpoint(painter, zoom, originX, originY);
}

void NxInstructionBlock::DrawShape(NxPainter&, float, int, int) {}

// ---- Block operations ----

NxColorRef NxInstructionBlock::GetCurrentBlockColor() {
    NxAppDatabase* app = NxGetAppDatabase();
    NxFlowchartDocumentSeam* seam = nullptr;
    if (app)
        seam = m_ChartOrSub == ownerSubroutine ? app->FindSubroutineDoc(m_OwningChartOrSubId)
                                               : app->FindChartDoc(m_OwningChartOrSubId);
    const auto* document = dynamic_cast<const NxFlowchartDocument*>(seam);
    const uint32_t status = document ? document->GetChartStatus() : 0;
    if ((status & 0x1) && (status & 0x4) && !(status & 0x10)) {
        // The level swings between 128 and 240 in steps of 16, seven steps each way. The turning
        // points are tested for equality, so the step must divide the 112 between them or the
        // level would run past the end.
        if (m_nPulseLevel == 128)
            m_nPulseStep = 16;
        else if (m_nPulseLevel == 240)
            m_nPulseStep = -16;
        m_nPulseLevel += m_nPulseStep;
        // Shifted by 8 bits, the level is the green part of a 0x00BBGGRR colour: 144 gives 0x9000.
        return static_cast<NxColorRef>(m_nPulseLevel & 0xFF) << 8;
    }
    return 0x80FF;
}

// The base has no exits: nothing is free here, and ClearExit and SetExit change nothing and return
// 0.
int NxInstructionBlock::HasFreeExit() const {
    return 0;
}

// Uses the current id, so the id must be assigned first: block 12 becomes "Block 12".
void NxInstructionBlock::SetDefaultName() {
    SetName(NxStrings::Get(kBlockNameText) + NxFormat("%d", m_Id));
}

// The candidates are the middles of the left, top, right and bottom sides, in that order, and a
// tie goes to the earlier one. For the rectangle (0, 0)-(100, 40) and the point (50, 20), top and
// bottom both have the squared distance 400, and the top (50, 0) is returned.
NxPoint NxInstructionBlock::GetNearestConnectionPoint(int x, int y) const {
    const NxRect& r = m_rectBounding;
    const NxPoint candidates[] = {{r.left, r.top + r.Height() / 2},
                                  {r.left + r.Width() / 2, r.top},
                                  {r.right, r.top + r.Height() / 2},
                                  {r.left + r.Width() / 2, r.bottom}};
    NxPoint nearest = candidates[0];
    int64_t best = SquaredDistance(nearest, x, y);
    for (const NxPoint& candidate : candidates) {
        const int64_t distance = SquaredDistance(candidate, x, y);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

// 0 when there is no application or no strategy document.
int NxInstructionBlock::StrategyMode() {
    NxAppDatabase* app = NxGetAppDatabase();
    const NxStrategyDocumentSeam* strategy = app ? app->GetStrategyDoc() : nullptr;
    return strategy ? strategy->GetMode() : 0;
}

int NxInstructionBlock::Edit(NxView* view, int argument) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    int mode = 0;
    // A subroutine block takes its mode from the read-only state of its own document, a chart
    // block from the strategy. A subroutine whose document is not found counts as mode 0.
    if (m_ChartOrSub == ownerSubroutine) {
        const auto* document =
            dynamic_cast<const NxFlowchartDocument*>(app->FindSubroutineDoc(m_OwningChartOrSubId));
        mode = document ? document->IsReadOnly() : 0;
    } else {
        mode = StrategyMode();
    }
    return app->GetUiHooks().Charts().EditBlockInstructions(view, *this, mode, argument);
}

// Draws the name centred as a whole in the text rectangle, while the justification places the
// lines relative to each other. Font, colour, background mode and clipping are changed on the
// painter and put back at the end, so a new early return must come before the font is selected.
void NxInstructionBlock::DrawContents(NxPainter& painter, float zoom, int originX, int originY) {
    if (zoom < 0.2f)
        return;
    NxRect area = LogicalToDeviceRect(GetTextRect(), zoom, originX, originY);
    const int areaHeight = area.Height();
    const int areaWidth = area.Width();

    NxLogFont font = m_fontDescriptionFont;
    font.lfHeight = NxZoomedFontHeight(font.lfHeight, zoom);
    const NxLogFont oldFont = painter.SelectFont(font);

    // The current block has a hatched interior, so its text gets an opaque background and black
    // colour to stay readable.
    const int mode = m_bIsCurrentBlock ? OPAQUE : TRANSPARENT;
    const NxColorRef oldColor = painter.SetTextColor(m_bIsCurrentBlock ? 0 : m_crefDescriptionFontColor);
    const int oldMode = painter.GetBkMode();
    if (oldMode != mode)
        painter.SetBkMode(mode);

    uint32_t format = DT_NOPREFIX;
    if (m_DescriptionJustification == 1)
        format |= DT_CENTER;
    else if (m_DescriptionJustification == 2)
        format |= DT_RIGHT;
    const NxLumenString& name = m_strName;
    // Vertical centring by DrawText works for a single line only. A name with line breaks, or one
    // too wide for the area, is wrapped and centred by hand below.
    if (name.find('\n') == std::string::npos && painter.GetTextExtent(name).cx <= areaWidth)
        format |= DT_SINGLELINE | DT_VCENTER;
    if (!(format & DT_SINGLELINE)) {
        format |= DT_WORDBREAK;
        NxRect measure{area.left, area.top, area.left + areaWidth, area.top};
        // With DT_CALCRECT nothing is drawn; the call returns the height of the wrapped text. If
        // 40 of 100 units are needed, the top moves down by 30. Text taller than the area starts
        // at its top.
        const int needed = painter.DrawText(name, measure, format | DT_CALCRECT);
        if (needed < areaHeight) {
            area.top += (areaHeight - needed) / 2;
            area.bottom = area.top + needed;
        }
        int widest = 0;
        // The condition includes the end of the string, so an empty name or a trailing line break
        // still yields one last empty line; start then passes the size and the loop ends.
        for (size_t start = 0; start <= name.size();) {
            size_t end = name.find('\n', start);
            if (end == std::string::npos)
                end = name.size();
            widest =
                std::max(widest, painter.GetTextExtent(std::string_view(name).substr(start, end - start)).cx);
            start = end + 1;
        }
        if (widest < areaWidth) {
            area.left += (areaWidth - widest) / 2;
            area.right = area.left + widest;
        }
    }

    NxRect savedClipBox;
    std::vector<NxPoint> region;
    int clipState = 0;
    // GetClipRegion is called first and fills in the former clip box and state, which the
    // restoring code below relies on. In print preview the text is drawn without the polygon.
    const bool clipped = GetClipRegion(painter, savedClipBox, region, clipState, zoom, originX, originY) &&
                         !painter.IsPrintPreview();
    if (clipped)
        painter.SelectClipPolygon(region.data(), static_cast<int>(region.size()));
    painter.DrawText(name, area, format);
    if (clipped) {
        // NULLREGION means there was no clipping to return to. Otherwise the saved box is shifted
        // by the window origin before it is selected again.
        if (clipState == NULLREGION) {
            painter.SelectClipNone();
        } else {
            const NxPoint origin = painter.GetWindowOrg();
            savedClipBox.OffsetRect(-origin.x, -origin.y);
            painter.SelectClipRect(savedClipBox);
        }
    }

    if (oldMode != mode)
        painter.SetBkMode(oldMode);
    painter.SetTextColor(oldColor);
    painter.SelectFont(oldFont);
}

// Line breaks become blanks so that the title stays on one line: block 7 named "Start" gives Code
// Preview for Block #7 - "Start". The second text is left as the caller passed it.
void NxInstructionBlock::GetTipText(NxLumenString& title, NxLumenString&) const {
    NxLumenString name = m_strName;
    name.ReplaceChar('\n', ' ');
    title = NxFormat("Code Preview for Block #%d - ", m_Id) + "\"" + name + "\"";
}

int NxInstructionBlock::GetClipRegion(NxPainter&, NxRect&, std::vector<NxPoint>&, int&, float, int, int) {
    return 0;
}

// Empty here, so DrawContents has no usable area until a kind supplies its own rectangle.
NxRect NxInstructionBlock::GetTextRect() const {
    return {};
}

// The union of the bits of all instructions and their definitions; an empty list needs nothing. An
// instruction without a definition still contributes its own features.
int NxInstructionBlock::GetRequiredFeatures(int scopeKind, int scopeId) const {
    int features = 0;
    for (size_t i = 0; i < m_pInstructionList->GetCount(); ++i) {
        const NxInstruction* instruction = m_pInstructionList->GetAt(i);
        features |= instruction->GetRequiredFeatures(scopeKind, scopeId);
        if (const NxInstructionDefinition* definition = instruction->GetDefinition())
            features |= static_cast<int>(definition->GetFlags());
    }
    return features;
}

int NxInstructionBlock::ClearExit(int) {
    return 0;
}

int NxInstructionBlock::SetExit(int) {
    return 0;
}

int NxInstructionBlock::ShowCurrentLine(int) {
    return 0;
}

// Marks a breakpoint on the block itself; one on an instruction alone draws no frame here.
void NxInstructionBlock::DrawBreakpoint(NxPainter& painter, float zoom, int originX, int originY) {
    if (!(m_wBreakpointIndicator & kBlockBreakpoint))
        return;
    const NxBrush red = NxBrush::Solid(0xFF);
    NxRect frame = LogicalToDeviceRect(m_rectBounding, zoom, originX, originY);
    frame.InflateRect(3, 3, 4, 4);
    painter.FrameRect(frame, red);
    // Each further ring lies one unit outside the last, which thickens the frame with the zoom:
    // one ring below 0.3, two from 0.3, three from 0.9.
    if (zoom >= 0.3f) {
        frame.InflateRect(1, 1);
        painter.FrameRect(frame, red);
    }
    if (zoom >= 0.9f) {
        frame.InflateRect(1, 1);
        painter.FrameRect(frame, red);
    }
}

void NxInstructionBlock::DrawBlockId(NxPainter&, float, int, int) {}

void NxInstructionBlock::DrawOverlay(NxPainter&, float, int, int) {}

void NxInstructionBlock::DrawAsDebugPosition(NxPainter&, float, int, int, int) {}

// The common painting of a current block: drawShape is called with the debug pen and hatch
// selected and has only to draw the outline. Nothing is drawn, and the pulse does not advance,
// while the block is out of view.
void NxInstructionBlock::DrawDebugPositionAs(NxPainter& painter, float zoom, int originX, int originY,
                                             int showBlockIds, DebugHatch hatch,
                                             const std::function<void()>& drawShape,
                                             std::optional<NxColorRef> fixedPen) {
    NxRect visible = LogicalToDeviceRect(GetExtent(), zoom, originX, originY);
    visible.InflateRect(1, 1);
    if (!painter.RectVisible(visible))
        return;
    // With a fixed pen GetCurrentBlockColor is not called, so a pulse hatch then keeps its present
    // shade. Otherwise a rising level of 128 becomes 144, giving a pen with green 144 and a hatch
    // with green 72.
    const NxColorRef penColor = fixedPen ? *fixedPen : GetCurrentBlockColor();
    // The pulse hatch reads the level after the colour call above has stepped it.
    const NxColorRef hatchColor =
        hatch == DebugHatch::Pulse ? static_cast<NxColorRef>((m_nPulseLevel / 2) & 0xFF) << 8 : 0;
    const NxPen oldPen = painter.SelectPen(NxPen::Solid(3, penColor));
    const NxBrush oldBrush = painter.SelectBrush(NxBrush::Hatched(HS_DIAGCROSS, hatchColor));
    const NxColorRef oldBk = painter.SetBkColor(0xFFFFFF);
    drawShape();
    // The drawing tools go back before the text is drawn, so the opaque text background uses the
    // painter's former colour and not the white set for the hatch.
    painter.SelectPen(oldPen);
    painter.SelectBrush(oldBrush);
    painter.SetBkColor(oldBk);
    DrawContents(painter, zoom, originX, originY);
    if (showBlockIds && zoom >= 0.5f)
        DrawBlockId(painter, zoom, originX, originY);
}

void NxInstructionBlock::DrawBlockIdAt(NxPainter& painter, float zoom, int originX, int originY,
                                       const NxRect& box, uint32_t format) {
    NxLogFont font;
    // A negative height asks for a character height, not a cell height. The cast drops the
    // fraction: zoom 2 gives -17.5 and so -17.
    font.lfHeight = static_cast<int32_t>(static_cast<double>(zoom) * -9.0 + 0.5);
    font.lfWeight = 700;
    font.lfOutPrecision = 4;     // true-type precision
    font.lfClipPrecision = 0x20; // true-type clipping always
    font.lfQuality = 2;          // proof quality
    font.lfPitchAndFamily = 4;
    const std::string& face = NxStrings::Get(kBlockIdFaceText);
    // Copies the name with its terminating zero, at most one byte less than the field holds, so a
    // long face name from the string table cannot overrun it.
    std::memcpy(font.lfFaceName, face.c_str(), std::min(face.size() + 1, sizeof font.lfFaceName - 1));
    const NxLogFont oldFont = painter.SelectFont(font);
    const NxColorRef oldColor = painter.SetTextColor(m_bIsCurrentBlock ? 0 : m_crefDescriptionFontColor);
    const int mode = m_bIsCurrentBlock ? OPAQUE : TRANSPARENT;
    const int oldMode = painter.GetBkMode();
    if (oldMode != mode)
        painter.SetBkMode(mode);
    NxRect text = LogicalToDeviceRect(box, zoom, originX, originY);
    painter.DrawText(NxFormat("%d", m_Id), text, format);
    if (oldMode != mode)
        painter.SetBkMode(oldMode);
    painter.SetTextColor(oldColor);
    painter.SelectFont(oldFont);
}

// ---- Fields ----

void NxInstructionBlock::SetBreakpointFlags(uint16_t bits) {
    if (bits & kInstructionBreakpoint)
        ++m_wNumInstructionBreakpoints;
    m_wBreakpointIndicator |= bits;
}

void NxInstructionBlock::ClearBreakpointFlags(uint16_t bits) {
    if (bits & kInstructionBreakpoint) {
        // The shared bit may go only with the last instruction breakpoint, so this is read before
        // the count drops. With two set, the first call leaves count 1 and the bit in place; the
        // second clears both. Other bits are cleared at once.
        const bool last = m_wNumInstructionBreakpoints == 1;
        --m_wNumInstructionBreakpoints;
        if (!last)
            bits &= static_cast<uint16_t>(~kInstructionBreakpoint);
    }
    m_wBreakpointIndicator &= static_cast<uint16_t>(~bits);
}

// Looks the document up on first use and remembers it; later calls return the remembered pointer
// without asking the application. A failed lookup leaves null, so the next call tries again.
NxFlowchartDocument* NxInstructionBlock::GetOwnerDocument() {
    if (m_pOwnerDocument)
        return m_pOwnerDocument;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return nullptr;
    NxFlowchartDocumentSeam* seam = m_ChartOrSub == ownerSubroutine
                                        ? app->FindSubroutineDoc(m_OwningChartOrSubId)
                                        : app->FindChartDoc(m_OwningChartOrSubId);
    m_pOwnerDocument = dynamic_cast<NxFlowchartDocument*>(seam);
    return m_pOwnerDocument;
}

// ---- Walks ----

void NxInstructionBlock::UpdateReferenceCounts(int add) const {
    NxAppDatabase* app = NxGetAppDatabase();
    for (size_t i = 0; i < m_pInstructionList->GetCount(); ++i) {
        const NxInstruction& instruction = *m_pInstructionList->GetAt(i);
        instruction.UpdateReferenceCounts(m_ChartOrSub, m_OwningChartOrSubId, add);
        // A subroutine call: its use by this chart or subroutine.
        if (instruction.GetIdOfDefinition() >= -1 || !app)
            continue;
        if (add)
            app->AddInstructionReference(m_ChartOrSub, m_OwningChartOrSubId, instruction, /*addReference=*/1);
        else
            app->RemoveInstructionReference(m_ChartOrSub, m_OwningChartOrSubId, instruction);
    }
}

int NxInstructionBlock::RetypeItemReferences(const NxLumenItem& item, NxTypeMask newMask) {
    int changed = 0;
    for (size_t i = 0; i < m_pInstructionList->GetCount(); ++i)
        changed |= m_pInstructionList->GetAt(i)->RetypeItemReferences(item, newMask);
    return changed;
}

// ---- Commands ----

namespace {

// Null for a missing view and also for a view on another class of document.
NxGraphicDocument* DocumentOf(NxView* view) {
    return view ? dynamic_cast<NxGraphicDocument*>(view->GetDocument()) : nullptr;
}

} // namespace

int NxInstructionBlock::EditName(NxView* view) {
    NxAppDatabase* app = NxGetAppDatabase();
    int result = 0;
    if (app) {
        // The name editor is given 0, 1 or 2 only; any other stored value is treated as centred.
        // The dialog works on a copy of the name, so cancelling leaves the block as it was.
        const int justification = m_DescriptionJustification == 0 || m_DescriptionJustification == 2
                                      ? m_DescriptionJustification
                                      : 1;
        NxLumenString name = m_strName;
        if (app->GetUiHooks().Charts().EditBlockName(view, name, justification)) {
            // An emptied name is stored as one blank, so a confirmed edit never leaves the name
            // empty.
            SetName(name.empty() ? NxLumenString(" ") : name);
            result = 1;
        }
    }
    Invalidate(DocumentOf(view));
    return result;
}

// Font and colour are edited as copies and taken over together on OK; the block is invalidated
// either way. Returns 1 only when the dialog was confirmed.
int NxInstructionBlock::EditFont(NxView* view) {
    NxAppDatabase* app = NxGetAppDatabase();
    int result = 0;
    if (app) {
        NxLogFont font = m_fontDescriptionFont;
        NxColorRef color = m_crefDescriptionFontColor;
        if (app->GetUiHooks().Charts().ChooseFont(font, color)) {
            m_fontDescriptionFont = font;
            m_crefDescriptionFontColor = color;
            result = 1;
        }
    }
    Invalidate(DocumentOf(view));
    return result;
}

// ---- Helpers of the kinds ----

void NxInstructionBlock::SaveLookAsDefaults(const DefaultsGroup& group) const {
    group.size = {m_rectBounding.Width(), m_rectBounding.Height()};
    group.color = m_crefColor;
    group.font = m_fontDescriptionFont;
    group.fontColor = m_crefDescriptionFontColor;
    group.justification = m_DescriptionJustification;
}

void NxInstructionBlock::TakeLookFromDefaults(const DefaultsGroup& group, NxGraphicDocument* document) {
    m_crefColor = group.color;
    m_fontDescriptionFont = group.font;
    m_crefDescriptionFontColor = group.fontColor;
    m_DescriptionJustification = group.justification;
    // Sizes come from files and settings: the far corner stays within the chart.
    auto farEdge = [](int32_t edge, int32_t size) {
        // Added in 64 bits, so an edge of 100 and a size near the 32-bit limit cannot wrap to a
        // negative number before the clamp.
        return static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(edge) + size, -kMaxCoordinate, kMaxCoordinate));
    };
    // The top-left corner stays where it is; only the right and bottom edges follow the default
    // size.
    MoveToRect({m_rectBounding.left, m_rectBounding.top, farEdge(m_rectBounding.left, group.size.cx),
                farEdge(m_rectBounding.top, group.size.cy)},
               document);
}

// The result tells whether the tab was opened or closed by this call, not whether the line is
// shown: moving an editor that is already open returns 0. A line of 0 or less closes it, with 1
// only if one was open.
int NxInstructionBlock::ShowInstructionTab(int line) {
    NxAppDatabase* app = NxGetAppDatabase();
    NxFlowchartDocument* document = GetOwnerDocument();
    if (!app || !document)
        return 0;
    ChartUiHooks& hooks = app->GetUiHooks().Charts();
    if (line <= 0) {
        if (!document->GetBlockEditor())
            return 0;
        document->CloseBlockEditor();
        return 1;
    }
    int created = 0;
    if (!document->GetBlockEditor()) {
        document->SetBlockEditor(hooks.OpenBlockInstructionTab(document->GetFrame(), *this, StrategyMode()));
        created = document->GetBlockEditor() ? 1 : 0;
    }
    // Asked for again because the hook may not have produced an editor.
    if (NxBlockEditor* editor = document->GetBlockEditor())
        editor->SetLine(line);
    return created;
}

void NxInstructionBlock::WriteReportHeading(NxRichTextDocument& report, const char* title) const {
    report.AppendNewLine();
    report.AppendText("        ");
    report.AppendText(title, NxRichTextDocument::bold | NxRichTextDocument::underline);
    report.AppendString(" " + m_strName.JoinLines() + NxFormat(" (Id: %d)", m_Id) + "\r\n");
}

// Without a next block the noExit text stands alone and no line is ended here; with one, its name
// is joined to a single line and followed by its id.
void NxInstructionBlock::WriteReportExit(NxRichTextDocument& report, const char* label,
                                         const NxLumenGraphic* next, const char* noExit) {
    report.AppendText("        ");
    if (!next) {
        report.AppendText(noExit, NxRichTextDocument::bold);
        return;
    }
    report.AppendText(label, NxRichTextDocument::bold);
    report.AppendString(next->GetNameRef().JoinLines() + NxFormat(" (Id: %d)", next->GetId()));
    report.AppendNewLine();
}

void NxInstructionBlock::WriteReportInstructions(NxRichTextDocument& report,
                                                 const char* noInstructions) const {
    report.AppendNewLine();
    if (m_pInstructionList->IsEmpty()) {
        report.AppendText("            ");
        report.AppendText(noInstructions, NxRichTextDocument::bold);
        return;
    }
    for (size_t i = 0; i < m_pInstructionList->GetCount(); ++i)
        m_pInstructionList->GetAt(i)->WriteListing(report, m_ChartOrSub, m_OwningChartOrSubId);
}

// For a text that lists the first five instructions: with 7 in the list it adds three lines of
// dots and "[ 2 additional instructions ]", with 5 or fewer nothing.
void NxInstructionBlock::AppendMoreInstructions(NxLumenString& body) const {
    const size_t count = m_pInstructionList->GetCount();
    if (count > 5)
        body += NxFormat(".\n.\n.\n[ %d additional instructions ]", static_cast<int>(count - 5));
}

// Walks the stored graphics of the owning chart or subroutine for a connection that leaves this
// block, then looks up the block it leads to. The caller owns the result; null means no
// application or no matching connection.
std::unique_ptr<NxLumenGraphic> NxInstructionBlock::FindExitDestination(int sourceKind) const {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return nullptr;
    NxDataDude& db = app->GetDataDude();
    NxDataDude::GraphicCopy graphic;
    for (db.GetFirstGraphic(graphic, m_ChartOrSub, m_OwningChartOrSubId); graphic;
         db.GetNextGraphic(graphic, m_ChartOrSub, m_OwningChartOrSubId)) {
        const auto* connection = dynamic_cast<const NxConnection*>(graphic.get());
        if (!connection || connection->GetSourceBlockId() != m_Id)
            continue;
        // A kind of 0 or less accepts any exit, so the first connection found from this block
        // decides.
        if (sourceKind > 0 && connection->GetSourceKind() != sourceKind)
            continue;
        NxDataDude::GraphicCopy destination;
        db.FindGraphicById(destination, connection->GetDestinationBlockId(), m_ChartOrSub,
                           m_OwningChartOrSubId);
        // The walk ends with the first match; later connections are not tried, even if this lookup
        // found nothing.
        return destination;
    }
    return nullptr;
}
