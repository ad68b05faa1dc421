/*
 * Ends a successful commit: hands the removed points over to the deleted items, skipping null
 * entries, then flags the document. The first step runs even when there is no document.
 */
#include "io/NxIoCommitOutcome.h"

#include "core/NxLumenItem.h"
#include "database/NxStrategyDocumentSeam.h"
#include "items/NxDeletedItemsDocumentSeam.h"

void FinishIoCommit(const NxIoCommitOutcome& outcome, std::span<std::unique_ptr<NxLumenItem>> removed,
                    NxStrategyDocumentSeam* document, NxDeletedItemsDocumentSeam* deleted) {
    if (deleted)
        for (std::unique_ptr<NxLumenItem>& item : removed)
            if (item)
                deleted->AddDeletedItem(std::move(item));
    if (!document)
        return;
    document->SetModifiedFlag(1);
    if (outcome.needsCompile)
        document->SetNeedsCompile(1);
}
