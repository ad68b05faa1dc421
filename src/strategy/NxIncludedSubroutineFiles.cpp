/*
 * Brings the strategy's list of included subroutine files in line with the wanted paths in three
 * passes: moved entries are renamed, entries without a row are dropped, and rows without an entry
 * are loaded. The moves must come first, because a renamed entry then matches its row and is
 * neither removed nor loaded again by the later passes. Each pass sets its bit in marks, and those
 * bits decide at the end whether the strategy is marked modified, the references are recounted and
 * the .crn file is deleted.
 */
#include "strategy/NxIncludedSubroutineFiles.h"

#include "strategy/CStrategyDoc.h"

#include "charts/CSubroutineDoc.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyTree.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/text/NxNoCase.h"
#include "strategy/NxIncludedInstructions.h"
#include "strategy/NxReferenceCounting.h"

#include <QFile>
#include <QString>

#include <string>

namespace {

// Paths are compared without regard to case, so "C:\Subs\Calc" and "c:\subs\calc" count as one
// file.
bool SamePath(std::string_view a, std::string_view b) {
    return NxEqualsNoCase(a, b);
}

bool ListsPath(const std::vector<NxFileName>& rows, std::string_view path) {
    for (const NxFileName& row : rows)
        if (SamePath(row, path))
            return true;
    return false;
}

} // namespace

int ApplyIncludedSubroutineFiles(CStrategyDoc& strategy, const std::vector<NxFileName>& rows) {
    CStrategyDoc::FileList& files = strategy.GetIncludedSubroutineFiles();
    CStrategyDoc::SubroutineList& subroutines = strategy.GetIncludedSubroutines();
    NxStrategyTree* tree = strategy.GetStrategyTree();
    int marks = 0;

    // Moved: a row of the same title under another folder.
    for (size_t index = 0; index < files.GetCount(); ++index) {
        NxLumenObject& entry = *files.GetAt(index);
        // The old path is kept in its own object because the subroutine entry is still looked up
        // by it after the file entry has been renamed.
        const NxFileName old(entry.GetName());
        for (const NxFileName& row : rows) {
            // A move needs an equal title and a different full path: "C:\a\Calc" against the row
            // "D:\b\calc" moves, against "c:\A\calc" it does not. The first such row wins.
            if (!SamePath(row.GetFileName(false), old.GetFileName(false)) || SamePath(row, old))
                continue;
            entry.SetName(row);
            for (size_t s = 0; s < subroutines.GetCount(); ++s) {
                NxSubroutineInfo& subroutine = *subroutines.GetAt(s);
                if (SamePath(subroutine.GetFileName(), old)) {
                    subroutine.SetFileName(row);
                    break;
                }
            }
            marks |= includedFilesMoved;
            break;
        }
    }

    // Removed: an entry no row names, unless its subroutine is still called.
    std::vector<std::string> gone;
    // The paths are collected before anything is removed, since removing entries during this loop
    // would shift the indexes it walks.
    for (size_t index = 0; index < files.GetCount(); ++index)
        if (!ListsPath(rows, files.GetAt(index)->GetName()))
            gone.push_back(files.GetAt(index)->GetName());
    for (const std::string& path : gone) {
        // A refused removal leaves the entry, its tree node and the marks as they were.
        if (!NxIncludedInstructions::RemoveInstructionFile(NxIncludedInstructions::ownerStrategy, -1,
                                                           NxFileName(path), /*force=*/0))
            continue;
        marks |= includedFilesRemoved;
        // The removed entry is held here so that its tree item can still be read for deleting the
        // node.
        std::unique_ptr<NxLumenObject> removed = files.RemoveByName(path);
        if (removed && tree && removed->GetTreeItem())
            tree->DeleteTreeNode(removed->GetTreeItem());
    }

    // Added: a row no entry names (a row listed twice is included once).
    NxAppDatabase* app = NxGetAppDatabase();
    for (const NxFileName& row : rows) {
        // The lookup sees entries added by earlier turns of this loop, which is what catches a
        // repeated row.
        if (files.FindByName(row))
            continue;
        marks |= includedFilesAdded;
        if (!NxIncludedInstructions::LoadInstructionFile(NxIncludedInstructions::ownerStrategy, -1, row))
            continue;
        auto entry = std::make_unique<NxLumenObject>();
        entry->SetName(row);
        files.Add(std::move(entry));
        if (!tree)
            continue;
        tree->AddIncludedFileEntry(row);
        auto* open = app ? dynamic_cast<CSubroutineDoc*>(app->FindSubroutineDocByPath(row)) : nullptr;
        NxSubroutineInfo* subroutine = nullptr;
        for (size_t s = 0; s < subroutines.GetCount() && !subroutine; ++s)
            if (SamePath(subroutines.GetAt(s)->GetFileName(), row))
                subroutine = subroutines.GetAt(s);
        // The subroutine's own nodes are built only when its document is open and the strategy
        // lists it; otherwise the file entry alone appears. A non-null open also implies a
        // non-null app.
        if (open && subroutine) {
            tree->BuildSubroutineNode(*subroutine);
            open->FindStrategyTreeFolders(*subroutine);
            app->GetDataDude().FillStrategyTree(&strategy, NxScopeSubroutine, open->GetFlowchartId());
        }
    }

    if (marks)
        strategy.SetModifiedFlag(1);
    // A move alone only marks the strategy modified; the recount and the deletion are left to
    // additions and removals.
    if (marks & (includedFilesAdded | includedFilesRemoved)) {
        RegenerateReferenceCounts(/*scopeKind=*/0, /*scopeId=*/-1, /*finish=*/1);
        QFile::remove(
            NxFileName(strategy.GetStrategyFolder() + strategy.GetStrategyStem() + ".crn").ToNativePath());
    }
    return marks;
}
