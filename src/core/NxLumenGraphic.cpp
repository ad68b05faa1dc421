#include "core/NxLumenGraphic.h"

#include "core/NxGraphicDocument.h"
#include "core/NxGrid.h"
#include "core/NxLumenDefaults.h"
#include "core/NxSelectionHandle.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"

NX_IMPLEMENT_SERIAL(NxLumenGraphic, NxLumenBaseGraphic, 2 | NxVersionableSchema)

NxLumenGraphic::NxLumenGraphic() = default;

NxLumenGraphic::NxLumenGraphic(const NxRect& rect) : NxLumenBaseGraphic(rect) {}

NxLumenGraphic::NxLumenGraphic(const NxLumenGraphic& other)
    : NxLumenBaseGraphic(other), m_bSelected(other.m_bSelected), m_SelectionHandles(other.m_SelectionHandles) {}

NxLumenGraphic::~NxLumenGraphic() = default;

NxLumenGraphic& NxLumenGraphic::operator=(const NxLumenGraphic& other) {
    if (this == &other)
        return *this;
    NxLumenBaseGraphic::operator=(other);
    m_bSelected = other.m_bSelected;
    m_SelectionHandles = other.m_SelectionHandles;
    return *this;
}

void NxLumenGraphic::Serialize(NxArchive& ar) {
    if (ar.IsLoading())
        ar.GetObjectSchema(); // nothing of its own in any schema
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenBaseGraphic));
    NxLumenBaseGraphic::Serialize(ar);
}

NxRect NxLumenGraphic::GetExtent() const {
    // Most graphics are not selected: no squares to look up.
    if (m_SelectionHandles.IsEmpty())
        return m_rectBounding;
    NxRect extent = m_rectBounding;
    for (int corner : {1, 3})
        if (const NxSelectionHandle* handle = m_SelectionHandles.FindById(corner))
            extent = NxUnionRect(extent, handle->GetExtent());
    return extent;
}

void NxLumenGraphic::Offset(int dx, int dy) {
    NxLumenBaseGraphic::Offset(dx, dy);
    if (!m_bSelected)
        return;
    m_SelectionHandles.Offset(dx, dy);
}

void NxLumenGraphic::SetRect(int left, int top, int right, int bottom) {
    NxLumenBaseGraphic::SetRect(left, top, right, bottom);
    if (m_bSelected)
        CreateSelectionHandles();
}

void NxLumenGraphic::AlignToGrid(NxGraphicDocument* document) {
    const NxPoint corner = m_rectBounding.TopLeft();
    const NxPoint aligned = NxGrid::AlignTo8(corner);
    if (aligned == corner)
        return;
    MoveToRect(
        {aligned.x, aligned.y, aligned.x + m_rectBounding.Width(), aligned.y + m_rectBounding.Height()},
        document);
}

void NxLumenGraphic::CreateSelectionHandles() {
    m_SelectionHandles.DeleteAll();
    m_SelectionHandles.Reserve(8);
    const NxRect& r = m_rectBounding;
    const int w2 = r.Width() / 2;
    const int h2 = r.Height() / 2;
    const struct {
        int number;
        NxPoint anchor;
    } handles[] = {
        {1, {r.left, r.top}},       {5, {r.left + w2, r.top}}, {2, {r.right, r.top}},
        {6, {r.right, r.top + h2}}, {3, {r.right, r.bottom}},  {7, {r.left + w2, r.bottom}},
        {4, {r.left, r.bottom}},    {8, {r.left, r.top + h2}},
    };
    for (const auto& handle : handles)
        m_SelectionHandles.Add(handle.anchor, handle.number);
}

// The selection protocol. The strategy database holds the master copy of every graphic; the
// document holds a working copy of each selected graphic in its selection list.
// - Select: the graphic gets its grab squares and the flag, and a copy of it (selected, with
//   its squares) joins the document's selection list; its area is repainted.
// - Deselect: the working copy with this graphic's id leaves the selection list and is
//   deleted, unless it is this very object: a working copy that deselects itself stays alive
//   for its caller, who then owns it. The area the squares covered is repainted.
void NxLumenGraphic::Select(int select, NxGraphicDocument* document) {
    NxLumenGraphicList<NxLumenGraphic>* selection = document ? document->GetSelection() : nullptr;
    if (select) {
        if (m_bSelected)
            return;
        CreateSelectionHandles();
        m_bSelected = select;
        if (selection)
            selection->Add(Clone());
        Invalidate(document);
        return;
    }
    if (!m_bSelected)
        return;
    std::unique_ptr<NxLumenGraphic> before = Clone();
    m_SelectionHandles.DeleteAll();
    if (selection) {
        std::unique_ptr<NxLumenGraphic> workingCopy = selection->RemoveById(m_Id);
        if (workingCopy.get() == this)
            workingCopy.release();
    }
    before->Invalidate(document);
    m_bSelected = 0;
}

void NxLumenGraphic::SaveAsDefaults(NxLumenDefaults&) {}

void NxLumenGraphic::SetPropertiesFromDefaults(NxLumenDefaults, NxGraphicDocument*) {}

void NxLumenGraphic::DrawSelection(NxPainter& painter, float zoom, int originX, int originY, int drawFrame) {
    if (drawFrame) {
        const NxPen oldPen = painter.SelectPen(NxPen::Solid(1, NxGetSysColor(COLOR_HIGHLIGHT)));
        const NxBrush oldBrush = painter.SelectBrush(NxBrush::Null());
        NxRect frame = LogicalToDeviceRect(m_rectBounding, zoom, originX, originY);
        frame.right += 1;
        frame.bottom += 1;
        painter.Rectangle(frame);
        painter.SelectPen(oldPen);
        painter.SelectBrush(oldBrush);
    }
    m_SelectionHandles.DrawAll(painter, zoom, originX, originY);
}

std::unique_ptr<NxLumenGraphic> NxLumenGraphic::Clone() const {
    return std::make_unique<NxLumenGraphic>(*this);
}

int NxLumenGraphic::AssignFrom(const NxLumenGraphic&) {
    return 0;
}

int NxLumenGraphic::MatchesKindSelector(int selector) const {
    return selector == 0 ? 1 : 0;
}

int NxLumenGraphic::IsConnectionTo(int) const {
    return 0;
}

void NxLumenGraphic::SelectIfInside(const NxRect& band, NxGraphicDocument* document) {
    if (band.PtInRect(m_rectBounding.TopLeft()) && band.PtInRect(m_rectBounding.BottomRight()))
        Select(1, document);
}

void NxLumenGraphic::MoveToRect(const NxRect& rect, NxGraphicDocument* document) {
    Invalidate(document);
    if (IsWorkingCopyIn(document))
        document->RerouteBlockConnections(*this, rect.left, rect.top, rect.right, rect.bottom);
    SetRect(rect.left, rect.top, rect.right, rect.bottom);
    Invalidate(document);
}

bool NxLumenGraphic::IsWorkingCopyIn(NxGraphicDocument* document) const {
    NxLumenGraphicList<NxLumenGraphic>* selection = document ? document->GetSelection() : nullptr;
    return selection && selection->FindById(m_Id) == this;
}
