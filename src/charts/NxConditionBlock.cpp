/*
 * Keeps, draws and reports a two-way decision in a flowchart. Two flags record which exits are
 * taken: SetExit and ClearExit change them, HasFreeExit combines them, and GetExitBlock consults
 * them before it looks for a connection. Diamond is the one source of the shape, used for the
 * fill, the outline, the debug mark and, on a smaller rectangle, the clip region of the text. The
 * operator does not evaluate anything here; it only decides the word shown between conditions in
 * the tip and in the report.
 */
#include "charts/NxConditionBlock.h"

#include "charts/NxBlockPolygon.h"
#include "charts/NxGraphicKindCopy.h"
#include "core/NxLumenDefaults.h"
#include "core/NxRichTextDocument.h"
#include "core/NxXmlDump.h"
#include "instructions/NxCondition.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"

NX_IMPLEMENT_SERIAL(NxConditionBlock, NxInstructionBlock, 3 | NxVersionableSchema)

NxConditionBlock::NxConditionBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor,
                                   int justification, NxColorRef color)
    : NxInstructionBlock(rect, font, fontColor, justification, color) {}

NxConditionBlock::~NxConditionBlock() = default;

NxConditionBlock& NxConditionBlock::operator=(const NxConditionBlock& other) {
    if (this == &other)
        return *this;
    // The base part is assigned first, then the fields this class adds. A new field must be added
    // here by hand, while the defaulted copy constructor picks it up by itself.
    NxInstructionBlock::operator=(other);
    m_bIsTrueExitUsed = other.m_bIsTrueExitUsed;
    m_bIsFalseExitUsed = other.m_bIsFalseExitUsed;
    m_OperatorType = other.m_OperatorType;
    return *this;
}

void NxConditionBlock::Serialize(NxArchive& ar) {
    // Storing and loading must handle the three fields in the same order, followed by the class
    // record and the base part. A change on one side alone would shift everything read after it.
    if (ar.IsStoring()) {
        ar << m_bIsTrueExitUsed << m_bIsFalseExitUsed << m_OperatorType;
        NxXmlDump::OpenObject("<NxConditionBlock>");
        NxXmlDump::WriteField(&m_bIsTrueExitUsed, "m_bIsTrueExitUsed");
        NxXmlDump::WriteField(&m_bIsFalseExitUsed, "m_bIsFalseExitUsed");
        NxXmlDump::WriteField(&m_OperatorType, "m_OperatorType");
    } else {
        ar.GetObjectSchema(); // every schema holds the same fields
        ar >> m_bIsTrueExitUsed >> m_bIsFalseExitUsed >> m_OperatorType;
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxInstructionBlock));
    NxInstructionBlock::Serialize(ar);
    // Closed only after the base part has been serialized, so that whatever the base dumps falls
    // inside this object's element.
    if (ar.IsStoring())
        NxXmlDump::CloseObject("</NxConditionBlock>");
}

std::unique_ptr<NxLumenGraphic> NxConditionBlock::Clone() const {
    return NxCloneGraphicKind(*this);
}

int NxConditionBlock::AssignFrom(const NxLumenGraphic& edited) {
    return NxAssignGraphicKind(*this, edited);
}

int NxConditionBlock::MatchesKindSelector(int selector) const {
    return selector == 0 || selector == 3 ? 1 : 0;
}

std::array<NxPoint, 4> NxConditionBlock::Diamond(const NxRect& r) {
    // The halves are rounded down and measured from opposite sides, so an odd size puts facing
    // points one unit apart. For (0, 0, 101, 61), w2 is 50 and h2 is 30, giving (50, 0), (101,
    // 30), (51, 61), (0, 31).
    const int w2 = r.Width() / 2;
    const int h2 = r.Height() / 2;
    return {{{r.left + w2, r.top}, {r.right, r.top + h2}, {r.right - w2, r.bottom}, {r.left, r.bottom - h2}}};
}

std::array<NxPoint, 4> NxConditionBlock::DeviceDiamond(float zoom, int originX, int originY) const {
    std::array<NxPoint, 4> points = Diamond(m_rectBounding);
    LogicalToDevicePoints(points.data(), static_cast<int>(points.size()), zoom, originX, originY);
    return points;
}

void NxConditionBlock::DrawShape(NxPainter& painter, float zoom, int originX, int originY) {
    DrawBlockPolygon(painter, DeviceDiamond(zoom, originX, originY), m_crefColor);
}

void NxConditionBlock::DrawOutline(NxPainter& painter, float zoom, int originX, int originY) {
    DrawBlockPolygonOutline(painter, DeviceDiamond(zoom, originX, originY));
}

void NxConditionBlock::DrawAsDebugPosition(NxPainter& painter, float zoom, int originX, int originY,
                                           int showBlockIds) {
    // The callback draws the bare diamond with the pen and brush in force when the helper runs it;
    // the hatch is chosen by the argument before it.
    DrawDebugPositionAs(painter, zoom, originX, originY, showBlockIds, DebugHatch::Black, [&] {
        const std::array<NxPoint, 4> points = DeviceDiamond(zoom, originX, originY);
        painter.Polygon(points.data(), static_cast<int>(points.size()));
    });
}

void NxConditionBlock::DrawBlockId(NxPainter& painter, float zoom, int originX, int originY) {
    NxRect box = m_rectBounding;
    // Moves the id down from the top corner, where the diamond has no width. The box is a copy, so
    // the block's own rectangle stays as it is.
    box.top += 3;
    DrawBlockIdAt(painter, zoom, originX, originY, box, DT_CENTER | DT_SINGLELINE);
}

NxRect NxConditionBlock::GetTextRect() const {
    NxRect text = m_rectBounding;
    text.InflateRect(-2, -2);
    return text;
}

int NxConditionBlock::GetClipRegion(NxPainter& painter, NxRect& savedClipBox, std::vector<NxPoint>& region,
                                    int& clipState, float zoom, int originX, int originY) {
    // Returning 0 here leaves all three output arguments untouched, so a caller may use them only
    // after a result of 1.
    if (painter.IsPrinting())
        return 0;
    clipState = painter.GetClipBox(savedClipBox);
    // Clip regions are given in device units and do not follow the window origin, so the origin is
    // subtracted from each point. With an origin of (30, 10), a device point (130, 60) is stored
    // as (100, 50).
    const NxPoint origin = painter.GetWindowOrg();
    region.clear();
    for (NxPoint point : Diamond(GetTextRect())) {
        point = LogicalToDevicePoint(point, zoom, originX, originY);
        region.push_back({point.x - origin.x, point.y - origin.y});
    }
    return 1;
}

int NxConditionBlock::HasFreeExit() const {
    // The bit for a free exit equals the exit's number, so a result can be tested with the same 1
    // or 2 that SetExit takes.
    return (m_bIsTrueExitUsed ? 0 : 1) | (m_bIsFalseExitUsed ? 0 : 2);
}

int NxConditionBlock::SetExit(int exit) {
    // An exit number other than 1 or 2 gives no flag and is refused, and so is an exit already in
    // use. Calling this twice with 1 returns 1, then 0, so the result tells whether anything
    // changed.
    int32_t* flag = exit == 1 ? &m_bIsTrueExitUsed : exit == 2 ? &m_bIsFalseExitUsed : nullptr;
    if (!flag || *flag)
        return 0;
    *flag = 1;
    return 1;
}

int NxConditionBlock::ClearExit(int exit) {
    // The mirror of SetExit: 1 only when a used exit becomes free, 0 for an unknown number or an
    // exit that was free already.
    int32_t* flag = exit == 1 ? &m_bIsTrueExitUsed : exit == 2 ? &m_bIsFalseExitUsed : nullptr;
    if (!flag || !*flag)
        return 0;
    *flag = 0;
    return 1;
}

int NxConditionBlock::ShowCurrentLine(int line) {
    return ShowInstructionTab(line);
}

std::unique_ptr<NxLumenGraphic> NxConditionBlock::GetExitBlock(int exit) const {
    // The flag decides first: while it is clear, the connections are not searched at all.
    if (exit == 1 ? !m_bIsTrueExitUsed : !m_bIsFalseExitUsed)
        return nullptr;
    // Source kinds: 2 leaves the TRUE exit, 3 the FALSE exit.
    return FindExitDestination(exit == 1 ? 2 : 3);
}

void NxConditionBlock::GetTipText(NxLumenString& title, NxLumenString& body) const {
    NxInstructionBlock::GetTipText(title, body);
    // At most five conditions are previewed, and the joining word goes before each one but the
    // first. Seven conditions thus give five previews with four joiners, after which
    // AppendMoreInstructions gets the text.
    const size_t shown = std::min<size_t>(m_pInstructionList->GetCount(), 5);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0 && m_OperatorType == operatorAnd)
            body += "AND\n\n";
        else if (i > 0 && m_OperatorType == operatorOr)
            body += "OR\n\n";
        if (const auto* condition = dynamic_cast<const NxCondition*>(m_pInstructionList->GetAt(i)))
            body += condition->GetCodePreview(m_ChartOrSub, m_OwningChartOrSubId);
    }
    AppendMoreInstructions(body);
}

void NxConditionBlock::WriteReportEntry(NxRichTextDocument& report) const {
    WriteReportHeading(report, "Condition Block:");
    report.AppendText("        ");
    report.AppendText("Operator Type: ", NxRichTextDocument::bold);
    // Anything other than operatorAnd is reported as OR, whereas the tip writes no joiner for a
    // value that is neither of the two.
    report.AppendText(m_OperatorType == operatorAnd ? "AND\r\n" : "OR\r\n");
    const std::unique_ptr<NxLumenGraphic> onTrue = GetExitBlock(1);
    WriteReportExit(report, "TRUE Exit to:  ", onTrue.get(), "This condition block has no TRUE exit.\r\n");
    const std::unique_ptr<NxLumenGraphic> onFalse = GetExitBlock(2);
    WriteReportExit(report, "FALSE Exit to: ", onFalse.get(), "This condition block has no FALSE exit.\r\n");
    WriteReportInstructions(report, "There are no instructions in this condition block.\r\n");
}

void NxConditionBlock::SaveAsDefaults(NxLumenDefaults& d) {
    SaveLookAsDefaults({d.m_szConditionBlock, d.m_crefConditionBlock, d.m_fontConditionBlock,
                        d.m_crefConditionBlockFont, d.m_ConditionBlockJustification});
}

void NxConditionBlock::SetPropertiesFromDefaults(NxLumenDefaults d, NxGraphicDocument* document) {
    // Must list the same members in the same order as SaveAsDefaults, because they are matched by
    // position.
    TakeLookFromDefaults({d.m_szConditionBlock, d.m_crefConditionBlock, d.m_fontConditionBlock,
                          d.m_crefConditionBlockFont, d.m_ConditionBlockJustification},
                         document);
}
