// The strategy document's public-access representations.

#include "strategy/CStrategyDoc.h"

#include "items/NxPublicAccessRepresentationList.h"

// The document takes ownership, and the list it held before is let go.
void CStrategyDoc::SetPublicAccessList(std::unique_ptr<NxPublicAccessRepresentationList> list) {
    m_pPublicAccessList = std::move(list);
}
