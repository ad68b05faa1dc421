#include "definitions/NxDefinition.h"

NX_IMPLEMENT_DYNAMIC(NxDefinition, NxLumenObject, 0)

NxDefinition& NxDefinition::operator=(const NxDefinition& other) {
    if (this == &other)
        return *this;
    NxLumenObject::operator=(other);
    m_dwFlags = other.m_dwFlags;
    return *this;
}

int NxDefinition::ReadRecord(NxTextFileReader&) {
    return 0;
}
