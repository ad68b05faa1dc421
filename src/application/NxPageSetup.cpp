#include "application/NxPageSetup.h"

// Nothing of the record is stored: Serialize stays the root's.
NX_IMPLEMENT_SERIAL(NxPageSetup, NxObject, 2 | NxVersionableSchema)

NxPageSetup& NxPageSetup::CopyFrom(const NxPageSetup& other) {
    m_nScaleMode = other.m_nScaleMode;
    m_byPagesWide = other.m_byPagesWide;
    m_byPagesTall = other.m_byPagesTall;
    m_nPercent = other.m_nPercent;
    m_bPrintHeader = other.m_bPrintHeader;
    return *this;
}

std::unique_ptr<NxPageSetup> NxPageSetup::Clone() const {
    return std::make_unique<NxPageSetup>(*this);
}
