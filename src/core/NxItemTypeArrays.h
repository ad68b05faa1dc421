#pragma once
// The two arrays that a picker keeps beside the entries of its combo box: the type mask of each
// entry's item and whether that item is global. The fill operations insert one element into
// both at the index the combo box gave the new entry, so the arrays stay parallel to the
// entries also in a sorted box.

#include "core/NxTypeMask.h"

#include <vector>

class NxItemTypeArrays {
public:
    virtual ~NxItemTypeArrays() = default;
    // Inserts the entry's mask and global flag (1 global, 0 local) at the entry's index.
    virtual void InsertAt(int index, NxTypeMask mask, int isGlobal) = 0;
};

// The arrays as two vectors, for the pickers that keep nothing else.
class NxItemTypeVectors : public NxItemTypeArrays {
public:
    void InsertAt(int index, NxTypeMask mask, int isGlobal) override {
        m_Masks.insert(m_Masks.begin() + index, mask);
        m_GlobalFlags.insert(m_GlobalFlags.begin() + index, isGlobal);
    }
    const std::vector<NxTypeMask>& GetMasks() const { return m_Masks; }
    const std::vector<int>& GetGlobalFlags() const { return m_GlobalFlags; }

private:
    std::vector<NxTypeMask> m_Masks;
    std::vector<int> m_GlobalFlags;
};
