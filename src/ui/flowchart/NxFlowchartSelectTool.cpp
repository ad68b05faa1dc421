// The select tool: clicks select (Shift toggles at the press, Ctrl cycles through stacked
// graphics), a press on nothing drags a band, on a selected graphic moves the selection, on a
// handle resizes the graphic or moves a connection's vertex.

#include "ui/flowchart/NxFlowchartTools.h"

#include "application/NxLumenApp.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxGraphicText.h"
#include "core/CursorService.h"
#include "core/NxGrid.h"
#include "core/NxSelectionHandle.h"
#include "database/NxDataDude.h"
#include "ui/controls/NxToolCursor.h"

#include <algorithm>

// Where handles overlap, the first one in list order wins. The result points to an entry of the
// graphic's own list, so the caller must not delete it; null means no handle was hit.
const NxSelectionHandle* NxFlowchartTools::HitHandle(const NxLumenGraphic& graphic, NxPoint p) {
    const NxLumenGraphic::HandleList& handles = graphic.GetSelectionHandles();
    for (size_t i = 0; i < handles.GetCount(); ++i)
        if (handles.GetAt(i)->HitTest(p))
            return handles.GetAt(i);
    return nullptr;
}

// Writes the editor's text back to the graphic being edited and resets the edit state, even when
// there is no text or document. TextPress raises editorShown again after calling this.
void NxFlowchartTools::EndEditedText() {
    NxInPlaceTextEdit& edit = m_host.TextEdit();
    std::unique_ptr<NxGraphicText>& text = edit.text;
    NxFlowchartDocument* document = Document();
    if (text && document) {
        // An emptied text stays as an empty text graphic.
        text->Invalidate(document);
        // Taking the text can change the graphic's extent, so the Invalidate above covers the old
        // area and the one after the store covers the new. The text has to be taken before EndEdit
        // ends the editor.
        WithMeasuringPainter([&](NxPainter& painter) { text->TakeEditorText(painter, /*relayout=*/1); });
        text->EndEdit();
        document->StoreGraphic(*text);
        text->Invalidate(document);
    }
    text.reset();
    edit.active = 0;
    edit.editorShown = 0;
}

// ---- Press ----

void NxFlowchartTools::SelectPress(uint32_t flags, NxPoint p) {
    // First settles what is selected under the pointer, then picks the drag state that SelectMove
    // and SelectRelease act on.
    NxFlowchartDocument* document = Document();
    if (IsReadOnly())
        return;
    // A press while a text is edited in place (existing or new) only ends that edit.
    if (m_host.TextEdit().active || m_host.TextEdit().text) {
        EndTextEdit();
        return;
    }
    // Ctrl changes nothing at the press. No drag is begun, so the release reaches SelectClick,
    // which cycles.
    if (flags & MK_CONTROL)
        return;
    auto* selection = document->GetSelection();
    if (!selection)
        return;
    // This tests only the graphics already selected. A press on one of them without Shift leaves
    // the selection alone, so that several graphics can be dragged together.
    NxLumenGraphic* hit = selection->HitTest(p);
    if (!hit && !(flags & MK_SHIFT)) {
        const NxWaitCursor wait;
        document->ClearSelection();
        if (std::unique_ptr<NxLumenGraphic> graphic = GraphicAt(p)) {
            graphic->Select(1, document);
            document->StoreGraphic(*graphic, NxFlowchartDocument::editStoreOnly);
        }
        // Testing again finds the graphic selected just above, so one gesture can both select and
        // drag it.
        hit = selection->HitTest(p);
    } else if (flags & MK_SHIFT) {
        if (std::unique_ptr<NxLumenGraphic> graphic = GraphicAt(p)) {
            graphic->Select(graphic->IsSelected() ? 0 : 1, document);
            document->StoreGraphic(*graphic, NxFlowchartDocument::editStoreOnly);
        }
        // The toggle may have taken the graphic out of the selection, so the earlier hit must not
        // be used any further.
        hit = selection->HitTest(p);
    }

    if (!hit) {
        m_nDragState = dragBand;
        m_rectDrag = {p.x, p.y, p.x, p.y};
        m_bDragRectShown = 0;
    } else if (const NxSelectionHandle* handle = HitHandle(*hit, p); !handle) {
        m_nDragState = dragMove;
        NxRect bounds;
        // The bounds start from the first graphic that counts, not from the default rectangle. A
        // connection with an unselected end block is skipped and so does not stretch the moving
        // rectangle.
        bool first = true;
        for (size_t i = 0; i < selection->GetCount(); ++i) {
            const NxLumenGraphic* graphic = selection->GetAt(i);
            if (const auto* connection = dynamic_cast<const NxConnection*>(graphic))
                if (!selection->FindById(connection->GetSourceBlockId()) ||
                    !selection->FindById(connection->GetDestinationBlockId()))
                    continue;
            bounds = first ? graphic->GetRectBounding() : NxUnionRect(bounds, graphic->GetRectBounding());
            first = false;
        }
        // Keeps the distance from the pointer to the top left corner: a press at (110, 60) on
        // bounds starting at (100, 40) gives (10, 20). SelectMove subtracts it, so the corner is
        // aligned rather than the pointer.
        m_sizeGrabOffset = {p.x - bounds.left, p.y - bounds.top};
        m_rectMoveStart = bounds;
        m_rectDrag = bounds;
        m_bDragRectShown = 0;
    } else if (!dynamic_cast<const NxConnection*>(hit)) {
        // This points at the selection's own graphic, so the selection has to stay as it is until
        // ResizeRelease has used the pointer.
        m_pResizeGraphic = hit;
        m_nDragState = dragResize;
        m_nDragHandle = handle->GetId();
        ChangeFeedback([&] {
            m_rectDrag = hit->GetRectBounding();
            m_bDragRectShown = 1;
        });
    } else {
        m_pResizeGraphic = hit;
        // The connect tool's m_NewConnection serves as a working copy here; the selected
        // connection is not changed while the vertex is dragged.
        m_NewConnection = *static_cast<const NxConnection*>(hit);
        // Vertex numbers start at 1: VertexMove and VertexRelease take 1 for the source end and
        // the vertex count for the destination end. A negative result means no vertex was hit, and
        // no drag begins.
        m_nDragVertex = m_NewConnection.HitTestVertex(p.x, p.y);
        if (m_nDragVertex < 0)
            return;
        m_nDragState = dragVertex;
        m_bConnectionEndDrawn = 0;
    }
    // Equal start and last points mean the pointer has not moved yet.
    m_ptDragStart = m_ptDragLast = p;
    StartTracking();
}

// ---- Move ----

void NxFlowchartTools::HoverCursor(NxPoint p) {
    const std::unique_ptr<NxLumenGraphic> graphic = GraphicAt(p);
    if (!graphic) {
        SetCursor(NxCursorId::kArrow);
        return;
    }
    NxFlowchartDocument* document = Document();
    // Only a selected graphic offers handles, and they are looked up on the selection's copy, as
    // SelectPress does, so the cursor agrees with what a press would start.
    const NxLumenGraphic* copy = graphic->IsSelected() && document->GetSelection()
                                     ? document->GetSelection()->FindById(graphic->GetId())
                                     : nullptr;
    if (!copy) {
        SetCursor(NxCursorId::kArrowMove);
        return;
    }
    const NxSelectionHandle* handle = HitHandle(*copy, p);
    if (!handle) {
        SetCursor(NxCursorId::kArrow);
        return;
    }
    if (dynamic_cast<const NxConnection*>(copy)) {
        SetCursor(NxCursorId::kSizeAll);
        return;
    }
    // Indexed by handle number: 1 to 4 are the corners clockwise from the top left, 5 to 8 the
    // sides clockwise from the top. Handle 6, the right side, gives kSizeWe. Entry 0 only fills
    // the place before handle 1 and is not read.
    static constexpr int kByHandle[] = {NxCursorId::kArrow,    NxCursorId::kSizeNwse, NxCursorId::kSizeNesw,
                                        NxCursorId::kSizeNwse, NxCursorId::kSizeNesw, NxCursorId::kSizeNs,
                                        NxCursorId::kSizeWe,   NxCursorId::kSizeNs,   NxCursorId::kSizeWe};
    const int number = handle->GetId();
    SetCursor(number >= 1 && number <= 8 ? kByHandle[number] : NxCursorId::kArrow);
}

void NxFlowchartTools::SelectMove(uint32_t flags, NxPoint p) {
    // Without the left button there is no drag to continue, so only the cursor is updated, and not
    // even that while a stored text is being edited.
    if (!(flags & MK_LBUTTON)) {
        if (!m_host.TextEdit().active)
            HoverCursor(p);
        return;
    }
    switch (m_nDragState) {
    case dragMove:
        SetCursor(NxCursorId::kMove);
        if (p != m_ptDragLast)
            ChangeFeedback([&] {
                // With a grab offset of (10, 20), a pointer at (150, 95) puts the corner at (140,
                // 75) before alignment. Width and height are read from the old rectangle, so the
                // size stays the same.
                const NxPoint q = Align({p.x - m_sizeGrabOffset.cx, p.y - m_sizeGrabOffset.cy});
                m_rectDrag = {q.x, q.y, q.x + m_rectDrag.Width(), q.y + m_rectDrag.Height()};
                m_ptDragLast = p;
                // Back at the press point the rectangle is hidden again, and MoveRelease treats a
                // release there as a click.
                m_bDragRectShown = m_ptDragLast != m_ptDragStart ? 1 : 0;
            });
        break;
    case dragBand:
        if (p != m_ptDragLast)
            ChangeFeedback([&] {
                // The band reaches one unit past the aligned pointer; its start is not aligned.
                const NxPoint q = Align(p);
                // With the start at (10, 10) and an aligned pointer at (40, 8), the band's far
                // corner becomes (41, 7).
                m_ptDragLast = {q.x < m_ptDragStart.x ? q.x - 1 : q.x + 1,
                                q.y < m_ptDragStart.y ? q.y - 1 : q.y + 1};
                m_rectDrag = {m_ptDragStart.x, m_ptDragStart.y, m_ptDragLast.x, m_ptDragLast.y};
                // A drag to the left or up gives reversed edges. Without normalizing, the width or
                // height would be negative and SelectRelease could take a large band for a click.
                m_rectDrag.NormalizeRect();
                m_bDragRectShown = m_ptDragLast != m_ptDragStart ? 1 : 0;
            });
        break;
    case dragResize:
        ChangeFeedback([&] { ResizeMove(p); });
        break;
    case dragVertex:
        ChangeFeedback([&] { VertexMove(p); });
        break;
    default:
        break;
    }
}

// Changes m_rectDrag only; the graphic keeps its size until ResizeRelease. The minimum size is not
// applied here, and the dragged edge may pass the opposite one.
void NxFlowchartTools::ResizeMove(NxPoint p) {
    NxRect& r = m_rectDrag;
    const int handle = m_nDragHandle;
    if (dynamic_cast<const NxGraphicText*>(m_pResizeGraphic)) {
        // A text's dragged edges follow the aligned pointer.
        p = Align(p);
        m_ptDragLast = p;
        if (handle == 1 || handle == 4 || handle == 8)
            r.left = p.x;
        if (handle == 2 || handle == 3 || handle == 6)
            r.right = p.x;
        if (handle == 1 || handle == 2 || handle == 5)
            r.top = p.y;
        if (handle == 3 || handle == 4 || handle == 7)
            r.bottom = p.y;
        m_bDragRectShown = 1;
        return;
    }
    // A block keeps its opposite edges and takes a size aligned to 16.
    NxSize size{r.Width(), r.Height()};
    // The size is measured from the edge that stays: with handle 6, a left edge at 100 and the
    // pointer at 250 give a width of 150, which is then aligned.
    if (handle == 1 || handle == 5 || handle == 2)
        size.cy = r.bottom - p.y;
    if (handle == 3 || handle == 7 || handle == 4)
        size.cy = p.y - r.top;
    if (handle == 1 || handle == 8 || handle == 4)
        size.cx = r.right - p.x;
    if (handle == 2 || handle == 6 || handle == 3)
        size.cx = p.x - r.left;
    size = NxGrid::AlignSize(size);
    // Aligning the size rather than the edge keeps the opposite edge still even when it lies off
    // the grid. Only dragged edges are written, so a side handle leaves the other dimension
    // unchanged although AlignSize received both.
    if (handle == 1 || handle == 8 || handle == 4)
        r.left = r.right - size.cx;
    if (handle == 2 || handle == 6 || handle == 3)
        r.right = r.left + size.cx;
    if (handle == 1 || handle == 5 || handle == 2)
        r.top = r.bottom - size.cy;
    if (handle == 3 || handle == 7 || handle == 4)
        r.bottom = r.top + size.cy;
    m_bDragRectShown = 1;
}

// Previews the dragged vertex through m_ptConnectionEnd and leaves the vertices of m_NewConnection
// alone. The refusals shown by the cursor are the ones VertexRelease applies, so both places have
// to change together.
void NxFlowchartTools::VertexMove(NxPoint p) {
    const int count = static_cast<int>(m_NewConnection.GetVertexList().GetCount());
    const bool first = m_nDragVertex == 1;
    const bool last = m_nDragVertex == count;
    int cursor = NxCursorId::kSizeAll;
    if (first || last) {
        const std::unique_ptr<NxLumenGraphic> graphic = GraphicAt(p);
        const auto* block = dynamic_cast<const NxInstructionBlock*>(graphic.get());
        if (!block) {
            p = Align(p);
        } else if (first &&
                   ((block->HasFreeExit() == 0 && block->GetId() != m_NewConnection.GetSourceBlockId()) ||
                    (block->GetId() == m_NewConnection.GetDestinationBlockId() && count < 3))) {
            // The source end needs a block with a free exit, except on its current block, where
            // this connection already holds one. The destination block is refused while there are
            // fewer than 3 vertices, because a line without a bend cannot lead from a block back
            // to itself.
            cursor = NxCursorId::kNoEntry;
            p = Align(p);
        } else if (!first && block->GetId() == m_NewConnection.GetSourceBlockId() && count < 3) {
            // The same rule for the other end: without a bend, the destination cannot be the
            // source block.
            cursor = NxCursorId::kNoEntry;
            p = Align(p);
        } else {
            p = block->GetNearestConnectionPoint(p.x, p.y);
            cursor = NxCursorId::kArrow;
        }
    } else {
        // A bend belongs to no block, so it only follows the grid.
        p = Align(p);
    }
    SetCursor(cursor);
    m_ptConnectionEnd = p;
    m_bConnectionEndDrawn = 1;
}

// ---- Release ----

void NxFlowchartTools::SelectRelease(uint32_t flags, NxPoint p) {
    NxFlowchartDocument* document = Document();
    if (IsReadOnly())
        return;
    StopTracking();
    switch (m_nDragState) {
    case dragBand: {
        ChangeFeedback([&] { m_bDragRectShown = 0; });
        // A press without a move leaves an empty band and also ends here as a click. Both sides
        // must be small: a long, flat band still selects an area.
        if (m_rectDrag.Width() <= kClickBand && m_rectDrag.Height() <= kClickBand) {
            m_nDragState = dragNone;
            SelectClick(flags, p);
            return;
        }
        const NxWaitCursor wait;
        // With Shift the graphics selected before are not cleared first.
        if (!(flags & MK_SHIFT))
            document->ClearSelection();
        if (NxLumenApp* app = NxGetApp())
            app->GetDataDude().SelectGraphicsInRect(m_rectDrag.left, m_rectDrag.top, m_rectDrag.right,
                                                    m_rectDrag.bottom, document, ScopeKind(), ScopeId());
        m_nDragState = dragNone;
        document->InvalidateAllViews();
        return;
    }
    case dragMove:
        MoveRelease(p, flags);
        return;
    case dragResize:
        ResizeRelease();
        return;
    case dragVertex:
        VertexRelease(p);
        return;
    default:
        // No drag was begun, as after a Ctrl press, so the release counts as a click.
        SelectClick(flags, p);
        return;
    }
}

void NxFlowchartTools::MoveRelease(NxPoint p, uint32_t flags) {
    NxFlowchartDocument* document = Document();
    const NxWaitCursor wait;
    ChangeFeedback([&] { m_bDragRectShown = 0; });
    m_ptDragLast = p;
    m_nDragState = dragNone;
    // The press left a selection of several graphics alone in case a move followed. With no move,
    // SelectClick now reduces it to the graphic under the pointer, unless Shift or Ctrl is down.
    if (!(p != m_ptDragStart)) {
        SelectClick(flags, p);
        return;
    }
    // A move whose aligned offset is nothing still counts as an edit.
    const int dx = m_rectDrag.left - m_rectMoveStart.left;
    // The offset comes from the rectangle the last move left, not from the release point: a left
    // edge going from 96 to 144 gives a dx of 48.
    const int dy = m_rectDrag.top - m_rectMoveStart.top;
    if (auto* selection = document->GetSelection())
        selection->OffsetSelected(dx, dy);
    // The selection holds its own copies, so the stored graphics have to shift by the same offset
    // or the two would disagree.
    document->StoreSelectionOffset(dx, dy);
    document->MoveSelectionConnections(dx, dy);
    document->InvalidateAllViews();
}

void NxFlowchartTools::ResizeRelease() {
    NxFlowchartDocument* document = Document();
    ChangeFeedback([&] { m_bDragRectShown = 0; });
    if (NxLumenGraphic* graphic = m_pResizeGraphic) {
        // Invalidates the area of the old size; the call after the store does the same for the new
        // one.
        graphic->Invalidate(document);
        NxRect r = m_rectDrag;
        // An edge dragged past its opposite gives a reversed rectangle: left 200 and right 180
        // become 180 and 200. The clamp then keeps left and top and moves right and bottom.
        r.NormalizeRect();
        const bool text = dynamic_cast<NxGraphicText*>(graphic) != nullptr;
        const int minWidth = text ? kMinTextSize : kMinBlockWidth;
        const int minHeight = text ? kMinTextSize : kMinBlockHeight;
        r.right = r.left + std::clamp(r.Width(), minWidth, kMaxGraphicSize);
        r.bottom = r.top + std::clamp(r.Height(), minHeight, kMaxGraphicSize);
        if (auto* textGraphic = dynamic_cast<NxGraphicText*>(graphic)) {
            textGraphic->SetRect(r.left, r.top, r.right, r.bottom);
            WithMeasuringPainter([&](NxPainter& painter) { textGraphic->RecalcLayout(document, painter); });
        } else {
            // The document receives the new rectangle while the graphic still has its old one, so
            // this call has to stay before SetRect.
            document->RerouteBlockConnections(*graphic, r.left, r.top, r.right, r.bottom);
            graphic->SetRect(r.left, r.top, r.right, r.bottom);
        }
        document->StoreGraphic(*graphic);
        graphic->Invalidate(document);
        m_pResizeGraphic = nullptr;
    }
    m_nDragState = dragNone;
    document->SetModifiedFlag(1);
}

// Repeats the checks of VertexMove at the release point and, if they pass, attaches the end or
// moves the bend. On a refusal nothing is stored, so the document's connection keeps its course,
// and the working copy is discarded.
void NxFlowchartTools::VertexRelease(NxPoint p) {
    NxFlowchartDocument* document = Document();
    NxLumenApp* app = NxGetApp();
    bool accepted = true;
    ChangeFeedback([&] { m_bConnectionEndDrawn = 0; });
    // Marks the connection's present course for repainting before a vertex moves.
    m_NewConnection.Invalidate(document);
    NxConnection& connection = m_NewConnection;
    const int count = static_cast<int>(connection.GetVertexList().GetCount());
    const bool first = m_nDragVertex == 1;
    const bool last = m_nDragVertex == count;
    if (first || last) {
        std::unique_ptr<NxLumenGraphic> graphic = GraphicAt(p);
        auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
        if (!block) {
            // An end has to stay on a block; one dropped anywhere else is refused.
            accepted = false;
        } else if (first) {
            const bool current = block->GetId() == connection.GetSourceBlockId();
            if ((block->HasFreeExit() == 0 && !current) ||
                (block->GetId() == connection.GetDestinationBlockId() && count < 3)) {
                accepted = false;
            } else {
                p = block->GetNearestConnectionPoint(p.x, p.y);
                if (!current) {
                    const auto* condition = dynamic_cast<const NxConditionBlock*>(block);
                    // Only a condition block needs the choice of an exit; other blocks use 1. A
                    // result of 0 refuses the drop, and since nothing has been changed yet, both
                    // blocks keep their exits.
                    const int conditionExit = condition ? ChooseConditionExit(block->HasFreeExit()) : 1;
                    if (conditionExit == 0) {
                        accepted = false;
                    } else {
                        int kind = 0;
                        int exit = 1;
                        NxColorRef color = 0;
                        TakeSourceKind(*block, conditionExit, kind, exit, color);
                        NxDataDude::GraphicCopy old;
                        if (app)
                            app->GetDataDude().FindGraphicById(old, connection.GetSourceBlockId(),
                                                               ScopeKind(), ScopeId());
                        if (auto* oldSource = dynamic_cast<NxInstructionBlock*>(old.get())) {
                            // Frees the exit this connection held on its old source: source kind 3
                            // frees exit 2, any other kind exit 1. This has to happen before
                            // SetSourceKind and SetSourceBlockId below replace the old values.
                            oldSource->ClearExit(connection.GetSourceKind() == 3 ? 2 : 1);
                            document->StoreGraphic(*oldSource, NxFlowchartDocument::editStoreOnly);
                        }
                        block->SetExit(exit);
                        connection.SetSourceKind(kind);
                        connection.SetColor(color);
                        connection.SetSourceBlockId(block->GetId());
                        document->StoreGraphic(*block, NxFlowchartDocument::editStoreOnly);
                        document->SetNeedsCompile(1);
                    }
                }
            }
        } else if (block->GetId() == connection.GetSourceBlockId() && count < 3) {
            accepted = false;
        } else {
            p = block->GetNearestConnectionPoint(p.x, p.y);
            connection.SetDestinationKind(DestinationKindOf(*block));
            // Moving the end along the same block leaves the program's flow as it was, so only
            // another block calls for a compile. The comparison needs the old id and so comes
            // before SetDestinationBlockId.
            if (block->GetId() != connection.GetDestinationBlockId())
                document->SetNeedsCompile(1);
            connection.SetDestinationBlockId(block->GetId());
        }
    } else {
        p = Align(p);
    }
    SetCursor(NxCursorId::kArrow);
    if (accepted) {
        m_ptConnectionEnd = p;
        connection.MoveVertex(m_nDragVertex, p.x, p.y, document);
        document->StoreGraphic(connection, NxFlowchartDocument::editStoreOnly);
    }
    m_nDragState = dragNone;
    m_bConnectionEndDrawn = 0;
    // Clears the working copy so that the connect tool, which looks at its source block id, does
    // not take this edit for a connection already begun.
    m_NewConnection = NxConnection();
    m_pResizeGraphic = nullptr;
    document->SetModifiedFlag(1);
}

// ---- Clicks ----

void NxFlowchartTools::SelectClick(uint32_t flags, NxPoint p) {
    NxFlowchartDocument* document = Document();
    if (flags & MK_CONTROL) {
        CycleStacked(p);
        return;
    }
    if (flags & MK_SHIFT)
        return; // the press toggled already
    const NxWaitCursor wait;
    // The graphic is fetched after the clearing, so the copy stored below does not carry an
    // outdated selected state.
    document->ClearSelection();
    if (std::unique_ptr<NxLumenGraphic> graphic = GraphicAt(p)) {
        graphic->Select(1, document);
        document->StoreGraphic(*graphic, NxFlowchartDocument::editStoreOnly);
    }
}

// Each Ctrl-click moves the selection to the next graphic under the pointer, wrapping around.
void NxFlowchartTools::CycleStacked(NxPoint p) {
    NxFlowchartDocument* document = Document();
    NxLumenApp* app = NxGetApp();
    auto* selection = document->GetSelection();
    if (!app || !selection)
        return;
    NxDataDude& db = app->GetDataDude();
    const int kind = ScopeKind();
    const int id = ScopeId();
    // The cycle steps on from one selected graphic. A larger selection gives no such starting
    // point, so it is cleared and the click selects as if nothing had been selected.
    if (selection->GetCount() > 1)
        document->ClearSelection();
    if (selection->IsEmpty()) {
        if (std::unique_ptr<NxLumenGraphic> graphic = GraphicAt(p)) {
            graphic->Select(graphic->IsSelected() ? 0 : 1, document);
            document->StoreGraphic(*graphic, NxFlowchartDocument::editStoreOnly);
        }
        return;
    }
    // The id is kept because deselecting changes the selection, while both walks below still need
    // to know where they started.
    const int kept = selection->GetHead()->GetId();
    NxDataDude::GraphicCopy current;
    if (db.FindGraphicById(current, kept, kind, id)) {
        current->Select(0, document);
        document->StoreGraphic(*current, NxFlowchartDocument::editStoreOnly);
    }
    NxDataDude::GraphicCopy found;
    db.GetGraphicAfter(found, kept, kind, id);
    // Walks in the database's order. With graphics 3, 7 and 9 in that order, and 3 and 9 under the
    // pointer, a click with 3 selected skips 7 and selects 9; the next click finds nothing after 9
    // and wraps around to 3.
    while (found && !found->GetExtent().PtInRect(p))
        db.GetNextGraphic(found, kind, id);
    if (!found) {
        db.GetFirstGraphic(found, kind, id);
        // The second walk also stops at the starting graphic, whether or not it lies under the
        // pointer. If nothing else is there, the graphic deselected above is selected again.
        while (found && found->GetId() != kept && !found->GetExtent().PtInRect(p))
            db.GetNextGraphic(found, kind, id);
    }
    if (found) {
        found->Select(1, document);
        document->StoreGraphic(*found, NxFlowchartDocument::editStoreOnly);
    }
}
