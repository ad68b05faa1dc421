#pragma once
// Element pointers filed under a hash, all in one array of slots (open addressing, linear
// probing). A lookup reads a short run of neighbouring slots and then only the elements filed
// under its hash; a node-based hash map first follows its bucket to the node before, then the
// node, then the node after it, each a separate allocation and on a large list a cache miss
// apiece. Several elements may share a hash; taking one of them out costs the length of their
// run, as walking a node map's run of equal keys does.

#include <cstddef>
#include <cstdint>
#include <vector>

class NxHashSlots {
public:
    size_t GetCount() const { return m_count; }
    // Room for count elements without growing.
    void Reserve(size_t count);
    // Files the element (never null) under the hash, beside any others filed under it.
    void Insert(size_t hash, void* element);
    // Takes that element out of the ones filed under the hash; false when it is not there.
    bool Erase(size_t hash, const void* element);
    // True while two elements share a hash. Until then an element found under a hash is the
    // only one filed under it, and a lookup may stop at it.
    bool HasSharedHashes() const { return m_shared != 0; }
    // One of the elements filed under the hash (the only one when no hash is shared), or null.
    // Inline, so a lookup costs no call and no visit: on a large table each lookup waits for a
    // cache miss, and the fewer instructions between them, the more misses overlap.
    void* FindAny(size_t hash) const {
        if (m_slots.empty())
            return nullptr;
        for (size_t i = Home(hash);; i = Next(i)) {
            const Slot& slot = m_slots[i];
            if (slot.hash == hash || !slot.element)
                return slot.element;
        }
    }
    // Calls visit(element) for each element filed under the hash, in no particular order,
    // until visit answers false.
    template <class Visit> void ForEach(size_t hash, Visit visit) const {
        if (m_slots.empty())
            return;
        for (size_t i = Home(hash);; i = Next(i)) {
            const Slot& slot = m_slots[i];
            if (!slot.element)
                return;
            if (slot.hash == hash && !visit(slot.element))
                return;
        }
    }

private:
    struct Slot {
        size_t hash = 0;
        void* element = nullptr; // null: empty
    };

    // Fibonacci hashing: the top bits of the product, so hashes that differ only in their low
    // bits (consecutive ids, say) still spread over the table.
    size_t Home(size_t hash) const { return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> m_shift); }
    size_t Next(size_t i) const { return (i + 1) & (m_slots.size() - 1); }
    void Rebuild(size_t slotCount);
    // Files the element in the first empty slot of its run; true when the run already holds
    // an element under the same hash.
    bool Place(size_t hash, void* element);
    size_t CountFiled(size_t hash) const;

    std::vector<Slot> m_slots; // a power of two long, at most half full
    size_t m_count = 0;
    size_t m_shared = 0; // elements filed under a hash that another element already had
    int m_shift = 64;
};
