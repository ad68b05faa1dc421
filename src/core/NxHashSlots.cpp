/*
 * Keeps the slot table at most half full, so each probe run ends at an empty slot, which is what
 * stops the search loops. Insert grows the table before placing, and Erase closes the gap it
 * leaves. Both keep m_shared in step, on which HasSharedHashes rests.
 */
#include "core/NxHashSlots.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace {
constexpr size_t kMinimumSlots = 16;
} // namespace

void NxHashSlots::Reserve(size_t count) {
    const size_t wanted = std::bit_ceil(std::max(kMinimumSlots, 2 * count));
    if (wanted > m_slots.size())
        Rebuild(wanted);
}

void NxHashSlots::Insert(size_t hash, void* element) {
    // Null marks an empty slot, so it cannot be stored.
    if (!element)
        throw std::invalid_argument("NxHashSlots: a null element");
    // With 16 slots, the ninth element makes 18 > 16 and doubles the table.
    if (2 * (m_count + 1) > m_slots.size())
        Rebuild(std::max(kMinimumSlots, 2 * m_slots.size()));
    if (Place(hash, element))
        ++m_shared;
    ++m_count;
}

bool NxHashSlots::Erase(size_t hash, const void* element) {
    if (m_slots.empty())
        return false;
    size_t gap = Home(hash);
    for (;; gap = Next(gap)) {
        if (!m_slots[gap].element)
            return false;
        if (m_slots[gap].element == element && m_slots[gap].hash == hash)
            break;
    }
    // Counted while the element is still filed, so more than one means another shares its hash.
    if (CountFiled(hash) > 1)
        --m_shared;
    // Close the gap so no run is cut short: each later slot of the run moves back into it when
    // the gap lies between that slot's home and the slot.
    for (size_t i = Next(gap); m_slots[i].element; i = Next(i)) {
        const size_t mask = m_slots.size() - 1;
        const size_t fromHome = (i - Home(m_slots[i].hash)) & mask;
        // With the gap at 5 and an element at 6, home 5 gives 1 >= 1 and moves it; home 6 gives 0
        // and it stays. The mask handles runs that wrap.
        if (fromHome >= ((i - gap) & mask)) {
            m_slots[gap] = m_slots[i];
            gap = i;
        }
    }
    m_slots[gap] = Slot();
    --m_count;
    return true;
}

void NxHashSlots::Rebuild(size_t slotCount) {
    std::vector<Slot> old(slotCount);
    old.swap(m_slots);
    // 16 slots give a shift of 60, leaving the top four bits as index.
    m_shift = 64 - std::countr_zero(slotCount);
    for (const Slot& slot : old)
        if (slot.element)
            Place(slot.hash, slot.element);
}

bool NxHashSlots::Place(size_t hash, void* element) {
    bool shared = false;
    size_t i = Home(hash);
    for (; m_slots[i].element; i = Next(i))
        shared = shared || m_slots[i].hash == hash;
    m_slots[i] = {hash, element};
    return shared;
}

size_t NxHashSlots::CountFiled(size_t hash) const {
    size_t count = 0;
    ForEach(hash, [&count](void*) {
        ++count;
        return true;
    });
    return count;
}
