/*
 * Implements the shared part of chart graphics: storage, hit testing, repainting, colour choice
 * and moving, all on one bounding rectangle and one colour. HitTest and GetReach both start from
 * the virtual GetExtent, so a derived class that overrides it changes both. ChooseColor stores the
 * new colour first and then calls Invalidate, which hands the graphic to its document for
 * repainting. Coordinates are range-checked when loaded, not when Offset or SetRect changes them.
 */
#include "core/NxLumenBaseGraphic.h"

#include "core/NxAppCore.h"
#include "core/NxGraphicDocument.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxGdiArchive.h"

NX_IMPLEMENT_SERIAL(NxLumenBaseGraphic, NxLumenObject, 2 | NxVersionableSchema)

NxLumenBaseGraphic::NxLumenBaseGraphic() = default;

NxLumenBaseGraphic::NxLumenBaseGraphic(const NxRect& rect) : m_rectBounding(rect) {}

NxLumenBaseGraphic::NxLumenBaseGraphic(const NxLumenBaseGraphic& other)
    : NxLumenObject(other), m_rectBounding(other.m_rectBounding), m_crefColor(other.m_crefColor) {}

NxLumenBaseGraphic::~NxLumenBaseGraphic() = default;

NxLumenBaseGraphic& NxLumenBaseGraphic::operator=(const NxLumenBaseGraphic& other) {
    NxLumenObject::operator=(other);
    m_rectBounding = other.m_rectBounding;
    m_crefColor = other.m_crefColor;
    return *this;
}

// The graphic's own fields come before the class record and the NxLumenObject part, and loading
// must keep that order. The dump element closes only after the base part has run, so whatever the
// base dumps falls inside it.
void NxLumenBaseGraphic::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_rectBounding << m_crefColor;
        NxXmlDump::OpenObject("<NxLumenBaseGraphic>");
        NxXmlDump::WriteElement(&m_rectBounding, "m_rectBounding");
        NxXmlDump::WriteField(&m_crefColor, "m_crefColor");
    } else {
        ar.GetObjectSchema(); // every schema holds the same fields
        ar >> m_rectBounding >> m_crefColor;
        CheckCoordinates(
            ar, {m_rectBounding.left, m_rectBounding.top, m_rectBounding.right, m_rectBounding.bottom});
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenObject));
    NxLumenObject::Serialize(ar);
    if (ar.IsStoring())
        NxXmlDump::CloseObject("</NxLumenBaseGraphic>");
}

// The limits themselves are accepted. Two values at opposite limits lie 2^30 = 1073741824 apart,
// which still fits a signed 32-bit width.
void NxLumenBaseGraphic::CheckCoordinates(NxArchive& ar, std::initializer_list<int32_t> values) {
    for (int32_t value : values)
        if (value < -kMaxCoordinate || value > kMaxCoordinate)
            ar.Fail(NxArchiveException::badCount, "a chart coordinate lies outside the chart");
}

int NxLumenBaseGraphic::HitTest(NxPoint point) const {
    return GetExtent().PtInRect(point) ? 1 : 0;
}

void NxLumenBaseGraphic::Draw(NxPainter&, float, int, int, int) {}

void NxLumenBaseGraphic::DrawOutline(NxPainter&, float, int, int) {}

NxRect NxLumenBaseGraphic::GetExtent() const {
    return m_rectBounding;
}

NxRect NxLumenBaseGraphic::GetReach() const {
    // Edges included and normalised: a drawing's visibility test takes a line without area,
    // or a rectangle turned inside out, as the pixels it covers.
    NxRect reach = GetExtent();
    reach.NormalizeRect();
    // A vertical line with the extent (10, 20, 10, 60) becomes (10, 20, 11, 61) and so gains an
    // area.
    reach.right += 1;
    reach.bottom += 1;
    return reach;
}

void NxLumenBaseGraphic::Invalidate(NxGraphicDocument* document) {
    if (!document)
        return;
    document->AddToUpdateRegion(*this);
    document->FlushUpdateRegion();
}

int NxLumenBaseGraphic::ChooseColor(NxGraphicDocument* document) {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return 0;
    // The hook works on copies, so a cancelled dialog changes neither the colour nor the custom
    // colours. With a null document the colour still changes; only the repaint is skipped.
    NxColorRef color = m_crefColor;
    std::array<NxColorRef, NxAppCore::kCustomColorCount> customColors = app->GetCustomColors();
    if (!app->GetUiHooks().Charts().ChooseColor(color, customColors))
        return 0;
    m_crefColor = color;
    app->GetCustomColors() = customColors;
    app->SaveCustomColors();
    Invalidate(document);
    return 1;
}

void NxLumenBaseGraphic::Offset(int dx, int dy) {
    m_rectBounding.OffsetRect(dx, dy);
}

void NxLumenBaseGraphic::SetRect(int left, int top, int right, int bottom) {
    m_rectBounding = {left, top, right, bottom};
    // This call is virtual, so a derived class's own normalising runs here too.
    NormalizeRect();
}

void NxLumenBaseGraphic::NormalizeRect() {
    m_rectBounding.NormalizeRect();
}
