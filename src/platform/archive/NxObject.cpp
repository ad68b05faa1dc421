/*
 * Registers the root class, without factory or base, on first use.
 */
#include "platform/archive/NxObject.h"

const NxRuntimeClass& NxObject::ThisClass() {
    static const NxRuntimeClass rc("NxObject", 0xFFFF, nullptr, nullptr);
    return rc;
}

void NxObject::Serialize(NxArchive&) {}
