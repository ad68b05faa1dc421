#pragma once
// Rebuilding the reference counts of the strategy or of one subroutine from scratch, the
// repairs of the stored data that run with a rebuild, and the script-block walks that keep
// scripts in step with one added, removed or renamed item. Free functions on the
// user-interface thread; they reach the database and the documents through the application.
//
// The public-access numbering after a tag-database read is RenumberPublicAccessRepresentations
// (items/NxPublicAccessNumbering.h).

#include "core/NxLumenString.h"
#include "database/NxScriptBlockReferences.h"

class CSubroutineDoc;
class NxLumenItem;

// The full rebuild of scope kind 0 (the strategy, id -1) or 2 (the subroutine with the id),
// with a progress window; finish runs the database's reference preparation at the end. A
// rebuild asked for while one runs is refused (answers 0); else 1.
int RegenerateReferenceCounts(int scopeKind, int scopeId, int finish);
// Ctrl+R in a subroutine's view: in Configure mode saves the subroutine and counts the
// references of its scope anew; 1 when done, 0 in the other modes (nothing happens), when the
// save fails (the user is told; nothing is counted) or while a rebuild runs.
int RegenerateSubroutineReferences(CSubroutineDoc& subroutine);
// 1 while a rebuild runs.
int IsRegeneratingReferenceCounts();

// Gives new ids to items that share an id with an earlier item of their kind (in list order)
// and tells the user when any was renumbered.
void RepairDuplicateIds(int scopeKind, int scopeId);
// Makes the I/O units' channel slots and the points agree (strategy scope). Points that cannot
// keep their channel are removed from the strategy and named to the user.
void RepairIoUnitPointSlots();
// Rebuilds what the blocks of the open chart (kind 1) or subroutine (kind 2) refer to: the
// document's lists of used subroutines and extension files, the item references of every
// instruction and script, and the continue counts of the blocks.
void RecountBlockReferences(int scopeKind, int scopeId);

// The script-block walks the database calls when it adds, removes or renames an item; the
// application installs one in its database.
class NxStrategyScriptBlockReferences : public NxScriptBlockReferences {
public:
    // Kind 0: the script blocks of every chart whose script names the item (charts that are
    // not open are opened for it, scanned only when they hold a script block, and closed
    // unsaved); the strategy becomes modified. Kind 2: every script block of the subroutine;
    // the subroutine is saved.
    void UpdateScriptBlockReferences(const NxLumenItem& item, int add, int scopeKind, int scopeId) override;
    // The same walks replacing the old name by the new one; a chart opened for it is saved.
    void RenameItemInScriptBlocks(const NxLumenString& oldName, const NxLumenString& newName, int scopeKind,
                                  int scopeId) override;
};
