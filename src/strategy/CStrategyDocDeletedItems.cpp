// The strategy document's list of items deleted since the last save.

#include "strategy/CStrategyDoc.h"

#include "items/NxDeletedItemList.h"

#include <stdexcept>

void CStrategyDoc::AddDeletedItem(std::unique_ptr<NxLumenItem> item) {
    if (!item)
        throw std::invalid_argument("a deleted item cannot be null");
    m_pDeletedItems->Add(std::move(item));
}

int CStrategyDoc::ConfirmReuseOfDeletedLocation(NxTypeMask, int, int) {
    return 0;
}
