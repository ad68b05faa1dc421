// Next Block and Previous Block of the block instructions dialog: the candidates along the
// connections of the owner's flowchart, the chooser when they differ, and the switch to the target.

#include "application/NxLumenApp.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxInstructionBlock.h"
#include "database/NxDataDude.h"
#include "ui/blocks/NxDlgChooseBlock.h"
#include "ui/blocks/NxDlgDetails.h"
#include "ui/blocks/NxInstructionLB.h"
#include "ui/blocks/NxInstructionLines.h"
#include "ui/blocks/NxInstructionListModel.h"

#include <QPushButton>

namespace {

// Every connection of the scope, in database order.
template <class Visit> void ForEachConnection(int ownerKind, int ownerId, Visit visit) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxDataDude& db = app->GetDataDude();
    NxDataDude::GraphicCopy graphic;
    for (db.GetFirstGraphic(graphic, ownerKind, ownerId); graphic;) {
        // The id is noted before the visitor runs, and the walk resumes from that id. The visitor
        // may therefore look up other graphics in the same database, as GetNextBlocks does,
        // without the walk depending on where that lookup ended.
        const int id = graphic->GetId();
        if (const auto* connection = dynamic_cast<const NxConnection*>(graphic.get()))
            if (!visit(*connection))
                return;
        db.GetGraphicAfter(graphic, id, ownerKind, ownerId);
    }
}

} // namespace

// Keeps the destinations of the connections that leave blockId. For a condition block whose True
// exit leads to 9 and whose other exit leads to 8, the result is {9, 8} whichever connection the
// database holds first.
std::vector<int> NxDlgDetails::GetNextBlocks(int blockId, int blockKind, int ownerKind, int ownerId) {
    std::vector<int> candidates;
    NxLumenApp* app = NxGetApp();
    if (!app)
        return candidates;
    ForEachConnection(ownerKind, ownerId, [&](const NxConnection& connection) {
        if (connection.GetSourceBlockId() != blockId)
            return true;
        NxDataDude::GraphicCopy destination;
        app->GetDataDude().FindGraphicById(destination, connection.GetDestinationBlockId(), ownerKind,
                                           ownerId);
        int candidate = connection.GetDestinationBlockId();
        // A continue block is a jump, so its target stands in for it, resolved one step deep. If
        // the destination is not found, the cast gives null and the id from the connection is
        // kept.
        if (const auto* jump = dynamic_cast<const NxContinueBlock*>(destination.get()))
            candidate = jump->GetTarget();
        // A continue block with a negative target adds no candidate, so the result can be empty
        // although a connection leaves the block.
        if (candidate >= 0) {
            // The True exit's target comes first.
            if (blockKind == NxInstructionLines::conditionBlock && connection.GetSourceKind() == 2)
                candidates.insert(candidates.begin(), candidate);
            else
                candidates.push_back(candidate);
        }
        // False ends the walk. An action block is done after its first outgoing connection, even
        // if that gave no candidate; other kinds go on until two candidates are found.
        return blockKind != NxInstructionLines::actionBlock && candidates.size() < 2;
    });
    return candidates;
}

// Direct sources come first, then the blocks that reach this one through a continue block. With
// connections 3 to 7 and 5 to 12, where 12 is a continue block with target 7, the result for block
// 7 is {3, 5}.
std::vector<int> NxDlgDetails::GetPreviousBlocks(int blockId, int ownerKind, int ownerId) {
    std::vector<int> sources;
    std::vector<int> jumps; // continue blocks that lead to the block
    NxLumenApp* app = NxGetApp();
    if (!app)
        return sources;
    NxDataDude& db = app->GetDataDude();
    NxDataDude::GraphicCopy graphic;
    for (db.GetFirstGraphic(graphic, ownerKind, ownerId); graphic;
         db.GetNextGraphic(graphic, ownerKind, ownerId)) {
        if (const auto* connection = dynamic_cast<const NxConnection*>(graphic.get())) {
            if (connection->GetDestinationBlockId() == blockId)
                sources.push_back(connection->GetSourceBlockId());
        } else if (const auto* jump = dynamic_cast<const NxContinueBlock*>(graphic.get())) {
            if (jump->GetTarget() == blockId)
                jumps.push_back(jump->GetId());
        }
    }
    // This needs a second pass, because a connection into a continue block may come before that
    // continue block in database order, when it is not yet known to be a jump to this block.
    for (int jump : jumps)
        ForEachConnection(ownerKind, ownerId, [&](const NxConnection& connection) {
            if (connection.GetDestinationBlockId() == jump)
                sources.push_back(connection.GetSourceBlockId());
            return true;
        });
    return sources;
}

bool NxDlgDetails::HasNextBlock() const {
    return !GetNextBlocks(m_nBlockId, m_nBlockKind, m_nOwnerKind, m_nOwnerId).empty();
}

bool NxDlgDetails::HasPreviousBlock() const {
    return !GetPreviousBlocks(m_nBlockId, m_nOwnerKind, m_nOwnerId).empty();
}

void NxDlgDetails::OnNextBlock() {
    GoTo(GetNextBlocks(m_nBlockId, m_nBlockKind, m_nOwnerKind, m_nOwnerId), NxDlgChooseBlock::nextBlock);
}

void NxDlgDetails::OnPreviousBlock() {
    GoTo(GetPreviousBlocks(m_nBlockId, m_nOwnerKind, m_nOwnerId), NxDlgChooseBlock::previousBlock);
}

// Shared end of both directions: no candidate does nothing, one is shown at once, and two
// different ones are put to the user.
void NxDlgDetails::GoTo(const std::vector<int>& candidates, int direction) {
    if (candidates.empty())
        return;
    int target = candidates.front();
    // Both exits of a block may lead to the same place: {8, 8} goes straight to 8 without a
    // question.
    if (candidates.size() > 1 && candidates[0] != candidates[1]) {
        NxDlgChooseBlock chooser(this, candidates, m_nOwnerKind, m_nOwnerId, direction);
        // A cancelled chooser, or one closed without a choice, leaves the dialog on its present
        // block.
        if (chooser.exec() != QDialog::Accepted || chooser.m_nChosenBlockId < 0)
            return;
        target = chooser.m_nChosenBlockId;
    }
    ShowBlock(target, direction == NxDlgChooseBlock::previousBlock);
}

// Reuses the open dialog for another block. An id that is not found, or is not an instruction
// block, returns before a member changes, so the dialog keeps showing the old block consistently.
void NxDlgDetails::ShowBlock(int blockId, bool scriptAndSync) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxDataDude::GraphicCopy graphic;
    app->GetDataDude().FindGraphicById(graphic, blockId, m_nOwnerKind, m_nOwnerId);
    const auto* block = dynamic_cast<const NxInstructionBlock*>(graphic.get());
    if (!block)
        return;
    // Kind and ids are set before the list is filled and the buttons updated, since HasNextBlock
    // and HasPreviousBlock search from these members.
    m_nBlockKind = BlockKindOf(*block, scriptAndSync);
    m_nBlockId = block->GetId();
    m_nOwnerKind = block->GetOwnerKind();
    m_nOwnerId = block->GetOwnerId();
    m_pModel->Clear();
    m_pModel->ResetHorizontalExtent();
    FillList(*block);
    m_pList->setFocus();
    // While debugging, the selection follows the debugger's line, and a negative index selects
    // nothing; otherwise the first line is selected.
    m_nCurrentLine = IsDebugUse() ? DebuggerLineIndex(*block) : 0;
    if (m_nCurrentLine >= 0)
        SelectLine(m_nCurrentLine);
    UpdateButtons();
    EnableNavigation();
    SetTitle(*block);
    UpdateLineKinds(*block);
}
