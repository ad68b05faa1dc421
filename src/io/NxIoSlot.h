#pragma once
// One slot of an I/O unit's channel or module table. A channel slot holds the kind and id of
// the point or serial channel on that channel; a module slot the kind of the module's first
// item and the module's definition code. An empty slot has an empty mask and -1; the loaders
// keep the two halves in step (Normalize).

#include "core/NxTypeMask.h"

#include <cstdint>

struct NxIoSlot {
    NxTypeMask m_Mask;
    int32_t m_nId = -1;

    bool IsEmpty() const { return !m_Mask.IsNonEmpty() || m_nId == -1; }
    void Clear() {
        m_Mask = NxTypeMask();
        m_nId = -1;
    }
    void Set(const NxTypeMask& mask, int32_t id) {
        m_Mask = mask;
        m_nId = id;
    }
    // A slot with id -1 gets an empty mask; a slot with an empty mask gets -1.
    void Normalize() {
        if (m_nId == -1 || !m_Mask.IsNonEmpty())
            Clear();
    }
};
