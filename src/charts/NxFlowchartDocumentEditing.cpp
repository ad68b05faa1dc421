// The editing operations of flowchart documents: deleting the selection, keeping connections
// on blocks that are deleted, moved or resized, the z-order commands, the first block of a new
// flowchart and the properties command.

#include "charts/NxActionBlock.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxScriptBlock.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

#include <vector>

namespace {

// Edits flowchart graphics in the strategy database and keeps three things in step with it: the
// selection's working copies, the update region and the modified flag. Most edits fetch a copy of
// a graphic, change it and hand it to StoreGraphic, which writes the database first, then the
// working copy, then applies the edit flags. Deleting a block also removes its connections and
// frees the exits they used on other blocks. Moving or resizing a block drags the connection ends
// along. Scope kind and document id together tell the database which flowchart is meant.
constexpr int kBlockZeroText = 2703;       // "Block zero cannot be deleted."
constexpr int kReferencedBlockText = 2704; // "Cannot delete block \"%s\".  It is referenced by ..."
constexpr int kBandWidth = 8;              // how far a connection end may lie off a block side

// A block's owner kind names its database scope kind, so StoreGraphicIn takes either.
static_assert(static_cast<int>(NxInstructionBlock::ownerChart) == static_cast<int>(NxScopeChart) &&
              static_cast<int>(NxInstructionBlock::ownerSubroutine) == static_cast<int>(NxScopeSubroutine));

NxDataDude* Database() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? &app->GetDataDude() : nullptr;
}

// The exit of the source block that the connection leaves: exit 1 of single-exit blocks; of a
// condition block exit 1 for the TRUE kind, else exit 2.
int ExitOf(const NxInstructionBlock& source, const NxConnection& connection) {
    if (dynamic_cast<const NxActionBlock*>(&source) || dynamic_cast<const NxScriptBlock*>(&source) ||
        dynamic_cast<const NxCheckpointBlock*>(&source))
        return 1;
    return connection.GetSourceKind() == 2 ? 1 : 2;
}

// Both limits count: an edge at 100 accepts values from 92 to 108.
bool Within(int value, int edge) {
    return edge - kBandWidth <= value && value <= edge + kBandWidth;
}

// newStart + (newEnd - newStart) x (value - oldStart) / (oldEnd - oldStart) in single precision,
// truncated; an old side without length keeps the end at the new start.
int Scale(int value, int oldStart, int oldEnd, int newStart, int newEnd) {
    // Guards the division below. Values off the old side are extrapolated, not clamped: with an
    // old side 100 to 200 and a new one 100 to 300, 150 becomes 200 and 95 becomes 90.
    if (oldEnd == oldStart)
        return newStart;
    const float ratio = static_cast<float>(value - oldStart) / static_cast<float>(oldEnd - oldStart);
    return newStart + static_cast<int>(static_cast<float>(newEnd - newStart) * ratio);
}

} // namespace

// ---- Graphic edits ----

int NxFlowchartDocument::StoreGraphic(const NxLumenGraphic& edited, unsigned flags) {
    // Returns 0 with nothing marked when the database does not take the graphic, so a failed store
    // neither repaints nor sets the modified flag.
    NxDataDude* database = Database();
    if (!database || !database->UpdateGraphic(edited, GetScopeKind(), m_Id))
        return 0;
    if (edited.IsSelected() && m_pSelection) {
        NxLumenGraphic* workingCopy = m_pSelection->FindById(edited.GetId());
        // The caller may pass the working copy itself, which then needs no update from itself.
        if (workingCopy && workingCopy != &edited)
            m_pSelection->UpdateGraphic(edited);
    }
    MarkEdited(edited, flags);
    return 1;
}

// The graphic needs its id beforehand, as CreateBlock gives it. Unlike StoreGraphic this does not
// touch the selection.
int NxFlowchartDocument::StoreNewGraphic(const NxLumenGraphic& graphic, unsigned flags) {
    NxDataDude* database = Database();
    if (!database || !database->AddGraphic(graphic, GetScopeKind(), m_Id))
        return 0;
    MarkEdited(graphic, flags);
    return 1;
}

// Shifts the selected graphics inside the database in one call. Of the flags only
// editMarksModified has an effect here; repainting is left to the caller.
int NxFlowchartDocument::StoreSelectionOffset(int dx, int dy, unsigned flags) {
    NxDataDude* database = Database();
    if (!database || !database->OffsetSelectedGraphics(dx, dy, GetScopeKind(), m_Id))
        return 0;
    if (flags & editMarksModified)
        SetModifiedFlag(1);
    return 1;
}

int NxFlowchartDocument::PurgeUnusedLiterals() {
    return PurgeUnusedLiteralsIn(GetScopeKind(), m_Id);
}

// Returns null for a scope that is not open, for an unknown scope kind and when there is no
// database, since a dynamic_cast of null stays null.
NxFlowchartDocument* NxFlowchartDocument::FindOpen(int scopeKind, int scopeId) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return nullptr;
    NxFlowchartDocumentSeam* seam = nullptr;
    if (scopeKind == NxScopeChart)
        seam = app->FindChartDoc(scopeId);
    else if (scopeKind == NxScopeSubroutine)
        seam = app->FindSubroutineDoc(scopeId);
    return dynamic_cast<NxFlowchartDocument*>(seam);
}

int NxFlowchartDocument::StoreGraphicIn(const NxLumenGraphic& edited, int scopeKind, int scopeId,
                                        unsigned flags) {
    // An open document has to do the store itself, so that its working copy, update region and
    // modified flag follow. For a scope that is not open there is nothing to repaint or flag, and
    // the flags are ignored.
    if (NxFlowchartDocument* document = FindOpen(scopeKind, scopeId))
        return document->StoreGraphic(edited, flags);
    NxDataDude* database = Database();
    return database && database->UpdateGraphic(edited, scopeKind, scopeId) ? 1 : 0;
}

int NxFlowchartDocument::PurgeUnusedLiteralsIn(int scopeKind, int scopeId) {
    NxDataDude* database = Database();
    return database ? database->PurgeUnusedLiterals(scopeKind, scopeId) : 0;
}

void NxFlowchartDocument::MarkEdited(const NxLumenBaseGraphic& graphic, unsigned flags) {
    if (flags & editRedraws)
        AddToUpdateRegion(graphic);
    if (flags & editMarksModified)
        SetModifiedFlag(1);
}

// ---- Deleting ----

void NxFlowchartDocument::OnEditDelete() {
    if (m_nMode != modeDebug)
        DeleteSelection();
}

void NxFlowchartDocument::DeleteSelection() {
    NxDataDude* db = Database();
    // Debug mode is tested here as well as in OnEditDelete, so a direct call cannot delete blocks
    // while debugging.
    if (!db || !m_pSelection || m_pSelection->IsEmpty() || m_nMode == modeDebug)
        return;
    const NxWaitCursor wait;
    const int kind = GetScopeKind();

    // A selection made up of connections alone is deleted without asking; a single graphic of
    // another kind brings up the question.
    bool onlyConnections = true;
    for (size_t i = 0; i < m_pSelection->GetCount(); ++i)
        if (!dynamic_cast<const NxConnection*>(m_pSelection->GetAt(i)))
            onlyConnections = false;
    if (!onlyConnections && NxMessageBox("Are you sure you want to delete the selected blocks?",
                                         MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;

    // Continue blocks count themselves out first, so that a target deleted with them is free.
    for (size_t i = 0; i < m_pSelection->GetCount(); ++i)
        if (const auto* continueBlock = dynamic_cast<const NxContinueBlock*>(m_pSelection->GetAt(i)))
            if (continueBlock->GetTarget() >= 0)
                continueBlock->UpdateTargetReference(/*remove=*/1);

    // Refused copies wait here, still reachable as working copies (FindWorkingCopy): a later
    // deletion may free an exit of theirs.
    std::vector<std::unique_ptr<NxLumenGraphic>>& kept = m_KeptWhileDeleting;
    kept.clear();
    bool deleted = false;
    // Takes the head each time instead of counting with an index, because RemoveGraphicConnections
    // may take further connections out of the selection during a pass. Each pass removes at least
    // one entry, and refused copies go to the kept list, so the loop ends.
    while (!m_pSelection->IsEmpty()) {
        std::unique_ptr<NxLumenGraphic> copy = m_pSelection->RemoveById(m_pSelection->GetHead()->GetId());
        const auto* block = dynamic_cast<const NxInstructionBlock*>(copy.get());
        if (copy->GetId() == 0) {
            NxMessageBox(NxStrings::Get(kBlockZeroText), MB_OK);
            kept.push_back(std::move(copy));
            continue;
        }
        // The continue blocks selected along with this one have already counted themselves out, so
        // a remaining count comes from continue blocks that are not being deleted.
        if (block && block->GetContinueBlockRefCount() > 0) {
            NxMessageBox(NxFormat(NxStrings::Get(kReferencedBlockText).c_str(), block->GetNameRef().c_str(),
                                  block->GetContinueBlockRefCount()),
                         MB_OK);
            kept.push_back(std::move(copy));
            continue;
        }
        // The reference counts are released from the stored graphic that the database hands back,
        // not from the working copy. Script blocks have their own update call, so they are tested
        // first.
        NxDataDude::GraphicCopy master;
        db->RemoveGraphic(master, copy->GetId(), kind, m_Id);
        if (auto* script = dynamic_cast<NxScriptBlock*>(master.get()))
            script->UpdateRefCounts(0, nullptr);
        else if (dynamic_cast<const NxActionBlock*>(master.get()) ||
                 dynamic_cast<const NxConditionBlock*>(master.get()))
            static_cast<const NxInstructionBlock*>(master.get())->UpdateReferenceCounts(0);
        master.reset();
        AddToUpdateRegion(*copy);
        // Runs after the graphic has left the database and its working copy has left the
        // selection. For a block this removes its connections; for a connection it frees the exit
        // at its source.
        RemoveGraphicConnections(*copy);
        // Only blocks and connections make up the program, so deleting another kind of graphic
        // does not ask for a new compile.
        if (block || dynamic_cast<const NxConnection*>(copy.get()))
            SetNeedsCompile(1);
        deleted = true;
    }
    // Has to follow the loop, since the deletions may have removed the last uses of a literal.
    PurgeUnusedLiterals();
    // The refused copies stay selected, in reverse of their former order.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        m_pSelection->Add(std::move(*it));
    kept.clear();
    // If every graphic was refused, the document stays unmodified and nothing is repainted.
    if (deleted) {
        SetModifiedFlag(1);
        FlushUpdateRegion();
    }
}

// Searches the selection first, then the copies that DeleteSelection has refused and set aside.
// Without the second search, a refused block would keep a used exit in its copy and return to the
// selection differing from the database. The pointer still belongs to its list and must not be
// kept.
NxLumenGraphic* NxFlowchartDocument::FindWorkingCopy(int id) {
    if (m_pSelection)
        if (NxLumenGraphic* copy = m_pSelection->FindById(id))
            return copy;
    for (const std::unique_ptr<NxLumenGraphic>& copy : m_KeptWhileDeleting)
        if (copy->GetId() == id)
            return copy.get();
    return nullptr;
}

void NxFlowchartDocument::RemoveGraphicConnections(const NxLumenGraphic& graphic) {
    NxDataDude* db = Database();
    if (!db)
        return;
    const int kind = GetScopeKind();
    // Frees the exit a connection used on its source block, master and working copy.
    auto freeSourceExit = [&](const NxConnection& connection) {
        NxDataDude::GraphicCopy found;
        db->FindGraphicById(found, connection.GetSourceBlockId(), kind, m_Id);
        auto* source = dynamic_cast<NxInstructionBlock*>(found.get());
        // No source block is found when it was deleted earlier in the same run; then there is no
        // exit left to free.
        if (!source)
            return;
        const int exit = ExitOf(*source, connection);
        source->ClearExit(exit);
        db->UpdateGraphic(*source, kind, m_Id);
        if (source->IsSelected())
            if (auto* copy = dynamic_cast<NxInstructionBlock*>(FindWorkingCopy(source->GetId())))
                copy->ClearExit(exit);
    };

    // A connection has already been removed by the caller, so only its source exit remains to be
    // freed.
    if (const auto* connection = dynamic_cast<const NxConnection*>(&graphic)) {
        freeSourceExit(*connection);
        return;
    }
    if (!dynamic_cast<const NxInstructionBlock*>(&graphic))
        return;
    // Walks all graphics of the scope. When block 5 is deleted, connection 5 to 7 simply goes,
    // while connection 3 to 5 goes and also frees the exit it used on block 3.
    const int blockId = graphic.GetId();
    NxDataDude::GraphicCopy current;
    db->GetFirstGraphic(current, kind, m_Id);
    while (current) {
        // The follower is fetched before the current graphic may be removed, because the search
        // for it starts from the current id.
        NxDataDude::GraphicCopy next;
        db->GetGraphicAfter(next, current->GetId(), kind, m_Id);
        const auto* connection = dynamic_cast<const NxConnection*>(current.get());
        if (connection &&
            (connection->GetSourceBlockId() == blockId || connection->GetDestinationBlockId() == blockId)) {
            // A connection leaving the deleted block frees nothing: its source goes.
            if (connection->GetSourceBlockId() != blockId)
                freeSourceExit(*connection);
            NxDataDude::GraphicCopy removed;
            db->RemoveGraphic(removed, connection->GetId(), kind, m_Id);
            AddToUpdateRegion(*connection);
            // Takes a selected connection out of the selection too, so DeleteSelection does not
            // come to a connection that is no longer stored.
            if (m_pSelection && m_pSelection->FindById(connection->GetId()))
                m_pSelection->RemoveById(connection->GetId());
        }
        current = std::move(next);
    }
}

// ---- Connections following blocks ----

void NxFlowchartDocument::MoveSelectionConnections(int dx, int dy) {
    // Moves the connection ends attached to selected blocks by the same offset as the blocks. It
    // first collects ids under the database lock and releases the lock before changing anything,
    // so the list is not altered while it is being read.
    const NxWaitCursor wait;
    NxDataDude* db = Database();
    if (!db || !m_pSelection)
        return;
    const int kind = GetScopeKind();
    // The connections to move, read where they are stored (a chart's other graphics are many
    // and need no copy), in drawing order.
    std::vector<int> ids;
    {
        auto lock = db->Lock();
        if (const NxDataDude::GraphicList* graphics = db->GetScopeGraphics(kind, m_Id))
            for (size_t i = 0; i < graphics->GetCount(); ++i)
                if (const auto* connection = dynamic_cast<const NxConnection*>(graphics->GetAt(i)))
                    if (m_pSelection->FindById(connection->GetSourceBlockId()) ||
                        m_pSelection->FindById(connection->GetDestinationBlockId()))
                        ids.push_back(connection->GetId());
    }
    NxDataDude::GraphicCopy current;
    for (const int id : ids) {
        if (!db->FindGraphicById(current, id, kind, m_Id))
            continue;
        auto* connection = dynamic_cast<NxConnection*>(current.get());
        if (!connection)
            continue;
        // With both blocks selected the whole line moves. With only the source selected just the
        // first vertex moves, and the line stretches. The last case needs no test of its own,
        // because a connection with neither end selected was not collected.
        const bool source = m_pSelection->FindById(connection->GetSourceBlockId()) != nullptr;
        const bool destination = m_pSelection->FindById(connection->GetDestinationBlockId()) != nullptr;
        // Invalidated before and after the move, so that both the old line and the new one are
        // repainted. That is why the store below uses editStoreOnly, which leaves the modified
        // flag to the caller.
        connection->Invalidate(this);
        connection->MoveVertices(source && destination ? NxConnection::allVertices
                                 : source              ? NxConnection::firstVertex
                                                       : NxConnection::lastVertex,
                                 dx, dy);
        connection->Invalidate(this);
        StoreGraphic(*connection, editStoreOnly);
    }
}

void NxFlowchartDocument::RerouteBlockConnections(NxLumenGraphic& graphic, int left, int top, int right,
                                                  int bottom) {
    auto* block = dynamic_cast<NxInstructionBlock*>(&graphic);
    NxDataDude* db = Database();
    if (!block || !db)
        return;
    const NxWaitCursor wait;
    const int kind = GetScopeKind();
    // The old rectangle is read from the block itself, so this must be called before the block is
    // given its new one.
    const NxRect old = block->GetRectBounding();
    const int blockId = block->GetId();
    // The block as it will be, for its connection points.
    NxActionBlock resized;
    resized.NxLumenBaseGraphic::SetRect(left, top, right, bottom);

    NxDataDude::GraphicCopy current;
    db->GetFirstGraphic(current, kind, m_Id);
    while (current) {
        const int id = current->GetId();
        auto* connection = dynamic_cast<NxConnection*>(current.get());
        // A connection without vertices has no end to place and is passed over.
        if (connection && connection->GetVertexList().GetCount() > 0 &&
            (connection->GetSourceBlockId() == blockId || connection->GetDestinationBlockId() == blockId)) {
            connection->Invalidate(this);
            const NxVertexList& vertices = connection->GetVertexList();
            // Both ends are tested separately, so a connection that leaves and enters the same
            // block has both of them moved.
            for (int which : {NxConnection::firstVertex, NxConnection::lastVertex}) {
                if (which == NxConnection::firstVertex ? connection->GetSourceBlockId() != blockId
                                                       : connection->GetDestinationBlockId() != blockId)
                    continue;
                const NxPoint end =
                    vertices.PointAt(which == NxConnection::firstVertex ? 0 : vertices.GetCount() - 1);
                NxPoint moved = end;
                // The left and right sides are tried first and so win at a corner. On a side, one
                // coordinate takes the new edge and the other keeps its proportion. If a block
                // spanning x 100 to 200 grows to 300, an end at (200, 120) goes to x 300 and keeps
                // y 120 when top and bottom are unchanged.
                if (Within(end.x, old.left) || Within(end.x, old.right)) {
                    moved.x = Within(end.x, old.left) ? left : right;
                    moved.y = Scale(end.y, old.top, old.bottom, top, bottom);
                } else if (Within(end.y, old.top) || Within(end.y, old.bottom)) {
                    moved.y = Within(end.y, old.top) ? top : bottom;
                    moved.x = Scale(end.x, old.left, old.right, left, right);
                } else {
                    return; // an end on no side: this connection and the rest stay as they are
                }
                // The scaled place is only a guide: the end goes to the nearest connection point
                // of the resized block. MoveVertices takes an offset, so the old end is
                // subtracted.
                const NxPoint point = resized.GetNearestConnectionPoint(moved.x, moved.y);
                connection->MoveVertices(which, point.x - end.x, point.y - end.y);
            }
            // The stored connection takes over the working copy's colour first, because
            // StoreGraphic then overwrites that copy with the stored one and would lose its
            // colour.
            if (connection->IsSelected() && m_pSelection)
                if (const NxLumenGraphic* copy = m_pSelection->FindById(id))
                    connection->SetColor(copy->GetColor());
            StoreGraphic(*connection, editStoreOnly);
            connection->Invalidate(this);
        }
        // Nothing is removed in this walk, so the follower can be looked up last. The id was saved
        // above because current is passed in to be refilled.
        db->GetGraphicAfter(current, id, kind, m_Id);
    }
}

// ---- Z-order ----

void NxFlowchartDocument::OnBringForward() {
    MoveSelectionOneStep(true);
}

void NxFlowchartDocument::OnSendBackward() {
    MoveSelectionOneStep(false);
}

void NxFlowchartDocument::MoveSelectionOneStep(bool forward) {
    const NxWaitCursor wait;
    NxDataDude* db = Database();
    if (!db || !m_pSelection || m_pSelection->IsEmpty())
        return;
    const int kind = GetScopeKind();
    // Forward walks from the front (the head of the scope) towards the back, backward the
    // other way; each step moves the next selected graphic after the one moved last.
    const auto walkFrom = [&](NxDataDude::GraphicCopy& graphic, int id) {
        if (forward)
            db->GetGraphicAfter(graphic, id, kind, m_Id);
        else
            db->GetGraphicBefore(graphic, id, kind, m_Id);
    };
    // The number of steps is fixed beforehand: one for each selected graphic. The walk starts at
    // the end the graphics are moving towards, so the foremost in that direction goes first.
    const size_t steps = m_pSelection->GetCount();
    int lastMoved = 0;
    for (size_t step = 0; step < steps; ++step) {
        NxDataDude::GraphicCopy graphic;
        if (step > 0)
            walkFrom(graphic, lastMoved);
        else if (forward)
            db->GetFirstGraphic(graphic, kind, m_Id);
        else
            db->GetLastGraphic(graphic, kind, m_Id);
        // Skips unselected graphics; running off the end of the scope leaves the copy empty and
        // finishes the command.
        while (graphic && !graphic->IsSelected())
            walkFrom(graphic, graphic->GetId());
        if (!graphic)
            return;
        lastMoved = graphic->GetId();
        if (forward)
            db->BringGraphicForward(lastMoved, kind, m_Id);
        else
            db->SendGraphicBackward(lastMoved, kind, m_Id);
        graphic->Invalidate(this);
        SetModifiedFlag(1);
    }
}

void NxFlowchartDocument::OnBringToFront() {
    const NxWaitCursor wait;
    NxDataDude* db = Database();
    if (!db || !m_pSelection)
        return;
    const int kind = GetScopeKind();
    // Starting from the back keeps the selected graphics in their order. With A in front of B, B
    // goes to the front first, then A is the one nearest the back and lands in front of B again.
    for (size_t step = 0; step < m_pSelection->GetCount(); ++step) {
        // The selected graphic nearest the back goes to the front.
        NxDataDude::GraphicCopy graphic;
        db->GetLastGraphic(graphic, kind, m_Id);
        while (graphic && !graphic->IsSelected())
            db->GetGraphicBefore(graphic, graphic->GetId(), kind, m_Id);
        if (!graphic)
            continue;
        db->BringGraphicToFront(graphic->GetId(), kind, m_Id);
        graphic->Invalidate(this);
        SetModifiedFlag(1);
    }
}

void NxFlowchartDocument::OnSendToBack() {
    const NxWaitCursor wait;
    NxDataDude* db = Database();
    if (!db || !m_pSelection)
        return;
    const int kind = GetScopeKind();
    // The mirror image of OnBringToFront: with A in front of B, A goes to the back first and B
    // then lands behind it, so their order is kept.
    for (size_t step = 0; step < m_pSelection->GetCount(); ++step) {
        // The selected graphic nearest the front goes to the back.
        NxDataDude::GraphicCopy graphic;
        db->GetFirstGraphic(graphic, kind, m_Id);
        while (graphic && !graphic->IsSelected())
            db->GetGraphicAfter(graphic, graphic->GetId(), kind, m_Id);
        if (!graphic)
            continue;
        db->SendGraphicToBack(graphic->GetId(), kind, m_Id);
        graphic->Invalidate(this);
        SetModifiedFlag(1);
    }
}

// ---- Creating and properties ----

int NxFlowchartDocument::CreateBlock(const NxLumenString& name, int, NxPoint position) {
    // The given position is the top left corner, and the size comes from the defaults: position
    // (40, 60) with size 120 by 50 gives the rectangle 40, 60, 160, 110.
    const NxSize size = m_Defaults.m_szActionBlock;
    NxActionBlock block({position.x, position.y, position.x + size.cx, position.y + size.cy},
                        m_Defaults.m_fontActionBlock, m_Defaults.m_crefActionBlockFont,
                        m_Defaults.m_ActionBlockJustification, m_Defaults.m_crefActionBlock);
    block.SetId(AllocateGraphicId());
    if (name.empty())
        block.SetDefaultName();
    else
        block.SetName(name);
    block.SetOwnerId(m_Id);
    block.SetOwnerKind(GetScopeKind() == NxInstructionBlock::ownerSubroutine
                           ? NxInstructionBlock::ownerSubroutine
                           : NxInstructionBlock::ownerChart);
    // Stored without flags, because the repaint and the modified flag are dealt with directly
    // below.
    StoreNewGraphic(block, editStoreOnly);
    block.Invalidate(this);
    SetModifiedFlag(1);
    SetNeedsCompile(1);
    return 1;
}

int NxFlowchartDocument::EditProperties() {
    // EditDefaults changes m_Defaults in place, so the values that affect the view are saved first
    // for the comparison below.
    const NxColorRef background = m_Defaults.m_crefFlowchartBackground;
    const NxColorRef grid = m_Defaults.m_crefGrid;
    const int displayGrid = m_Defaults.m_bDisplayGrid;
    const int blockNumbers = m_Defaults.m_bDisplayBlockNumbers;
    if (!m_Defaults.EditDefaults())
        return 0;
    // The grid holds its own colour and visibility, which must be brought up to date before the
    // views are redrawn.
    m_Grid.SetColor(m_Defaults.m_crefGrid);
    m_Grid.SetVisible(m_Defaults.m_bDisplayGrid);
    // Only a change to the background, the grid or the block numbers redraws the views. Other
    // accepted changes, such as a new default block size, just mark the document as modified.
    if (background != m_Defaults.m_crefFlowchartBackground || grid != m_Defaults.m_crefGrid ||
        displayGrid != m_Defaults.m_bDisplayGrid || blockNumbers != m_Defaults.m_bDisplayBlockNumbers)
        InvalidateAllViews();
    SetModifiedFlag(1);
    return 1;
}
