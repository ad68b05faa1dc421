/*
 * Reaches the deleted-items interface by a cast across the document's bases, so a missing
 * application or document gives null.
 */
#include "items/NxDeletedItemsDocumentSeam.h"

#include "database/NxAppDatabase.h"
#include "database/NxStrategyDocumentSeam.h"

NxDeletedItemsDocumentSeam* NxGetDeletedItemsDocument() {
    NxAppDatabase* app = NxGetAppDatabase();
    return dynamic_cast<NxDeletedItemsDocumentSeam*>(app ? app->GetStrategyDoc() : nullptr);
}
