#pragma once
// What the commit of an I/O unit's working points answers, and the end every successful such
// commit shares.

#include <memory>
#include <span>
#include <string>

class NxDeletedItemsDocumentSeam;
class NxLumenItem;
class NxStrategyDocumentSeam;

struct NxIoCommitOutcome {
    // Why nothing was written (a message for the user); empty when the checks passed.
    std::string refusal;
    // A write was refused and what was written has been put back.
    bool failed = false;
    bool anything = false;
    bool needsCompile = false;

    // After the writes were put back: nothing changed.
    void MarkFailed() {
        failed = true;
        anything = false;
        needsCompile = false;
    }
};

// The end of a commit whose writes all succeeded: the removed points go to the deleted items
// (when given), and the document (when given) is marked modified and, when the points changed,
// in need of compiling.
void FinishIoCommit(const NxIoCommitOutcome& outcome, std::span<std::unique_ptr<NxLumenItem>> removed,
                    NxStrategyDocumentSeam* document, NxDeletedItemsDocumentSeam* deleted);
