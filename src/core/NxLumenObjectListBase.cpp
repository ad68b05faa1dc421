#include "core/NxLumenObjectListBase.h"

#include "core/NxHashSlots.h"
#include "platform/text/NxNoCase.h"

#include <algorithm>
#include <bit>
#include <string>
#include <unordered_set>

namespace {

// Lists shorter than this walk; longer ones build their hash indexes on first need.
constexpr size_t kIndexThreshold = 32;

// The ids are filed under themselves; the slots spread them.
size_t IdSlotHash(int id) {
    return static_cast<size_t>(static_cast<uint32_t>(id));
}

// The elements an index files under one key.
struct FiledUnder {
    const NxHashSlots& filed;
    size_t key;
};

} // namespace

// Each map is filled on the first lookup by its key: a list only ever searched by id (the
// graphics taken out of a pasted package one by one) never files its names.
//
// The name index files each named element under NxHashNoCase of its name: a lookup hashes the
// name it looks for once and compares only the names filed under that hash, and the index holds
// no copy of a name. Elements without a name (a chart's thousand connections) are kept apart by
// their address: filed under one hash they would make one long run that every removal walks,
// and a lookup of the empty name walks the list anyway.
//
// Ids are handed out one after another, so a list's ids usually run with few gaps and no two
// alike. Such ids are filed in a plain array indexed by the id: a lookup reads one entry, and
// the array is a fraction of the size of the hash slots, so on a large list more of it stays
// in the cache. Ids spread wider, or shared, go to the hash slots.
struct NxLumenObjectListBase::Index {
    explicit Index(DenseIds& denseIds) : dense(denseIds) {}
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;
    // The list's dense ids stand for this index: they go with it.
    ~Index() { dense = DenseIds(); }

    NxHashSlots byId; // under the id itself; unless the list is id-sorted or its ids are dense
    NxHashSlots byName;
    std::unordered_set<const void*> unnamed;
    bool idsFiled = false;
    bool namesFiled = false;
    DenseIds& dense; // the list's; in use when the ids are filed there

    // Files every element's id, in the array when the ids allow it.
    void FileIds(const std::vector<void*>& elements, IdKey idOf) {
        idsFiled = true;
        byId = NxHashSlots();
        dense.entries.clear();
        dense.inUse = FileDenseIds(elements, idOf);
        if (dense.inUse)
            return;
        dense.entries = {};
        byId.Reserve(elements.size());
        for (void* element : elements)
            byId.Insert(IdSlotHash(idOf(element)), element);
    }
    // Files one element added to the list (elements, the list's chain, holds it already).
    void FileId(void* element, const std::vector<void*>& elements, IdKey idOf) {
        if (!dense.inUse) {
            byId.Insert(IdSlotHash(idOf(element)), element);
            return;
        }
        std::vector<void*>& entries = dense.entries;
        const int64_t at = idOf(element) - dense.base;
        if (at >= 0 && at < static_cast<int64_t>(entries.size()) && !entries[static_cast<size_t>(at)]) {
            entries[static_cast<size_t>(at)] = element;
        } else if (at >= static_cast<int64_t>(entries.size()) && DenseEnough(at + 1, elements.size())) {
            entries.resize(static_cast<size_t>(at) + 1); // the usual case: the id handed out next
            entries[static_cast<size_t>(at)] = element;
        } else {
            FileIds(elements, idOf); // an id shared, or below the others: decide afresh
        }
    }
    // False when the element is not filed under the id (its id changed in place).
    bool UnfileId(int id, const void* element) {
        if (!dense.inUse)
            return byId.Erase(IdSlotHash(id), element);
        void** slot = DenseSlot(id);
        if (!slot || *slot != element)
            return false;
        *slot = nullptr;
        return true;
    }

    // The position of an element in the chain, when the index knows it: a list asked for
    // positions again and again while its chain stays the same (the name tests of a large
    // list) keeps a map of where each element stands, built once the searches since the chain
    // last changed have cost about what building it costs; any change makes it stale. Until
    // then, and for any other list, false: the caller searches.
    bool KnownPosition(const std::vector<void*>& chain, uint64_t chainVersion, const void* element,
                       size_t& position) {
        if (!positionsCurrent || positionsVersion != chainVersion) {
            if (searchesVersion != chainVersion) {
                searchesVersion = chainVersion;
                searches = 0;
                positions = {};
                positionsCurrent = false;
            }
            if (++searches < chain.size() / kSearchesPerPositionsBuilt + 1)
                return false;
            FilePositions(chain);
            positionsVersion = chainVersion;
            positionsCurrent = true;
        }
        const size_t mask = positions.size() - 1;
        for (size_t i = PositionHome(element);; i = (i + 1) & mask) {
            if (positions[i].element == element || !positions[i].element) {
                position = positions[i].element ? positions[i].position : npos;
                return true;
            }
        }
    }

    void FileName(std::string_view name, void* element) {
        if (name.empty())
            unnamed.insert(element);
        else
            byName.Insert(NxHashNoCase(name), element);
    }
    // False when the element is not filed under the name (its name changed in place).
    bool UnfileName(std::string_view name, const void* element) {
        return name.empty() ? unnamed.erase(element) == 1 : byName.Erase(NxHashNoCase(name), element);
    }

private:
    // A search for a position costs a few dozen element reads, a map entry about as much as one.
    static constexpr size_t kSearchesPerPositionsBuilt = 16;

    // Open addressing on the element's address, a power of two long and at most half full: a
    // lookup reads one slot, seldom two.
    struct PositionSlot {
        const void* element = nullptr; // null: empty
        size_t position = 0;
    };
    std::vector<PositionSlot> positions;
    int positionShift = 64;
    bool positionsCurrent = false;
    uint64_t positionsVersion = 0;
    uint64_t searchesVersion = 0;
    size_t searches = 0;

    size_t PositionHome(const void* element) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(element) * 0x9E3779B97F4A7C15ull) >>
                                   positionShift);
    }
    void FilePositions(const std::vector<void*>& chain) {
        const size_t slotCount = std::bit_ceil(std::max<size_t>(16, 2 * chain.size()));
        positions.assign(slotCount, PositionSlot());
        positionShift = 64 - std::countr_zero(slotCount);
        for (size_t at = chain.size(); at-- > 0;) {
            // From the tail, so an element held twice ends with the position nearest the head.
            size_t i = PositionHome(chain[at]);
            while (positions[i].element && positions[i].element != chain[at])
                i = (i + 1) & (slotCount - 1);
            positions[i] = {chain[at], at};
        }
    }

    // An array of span entries for count elements costs no more than the hash slots would.
    static bool DenseEnough(int64_t span, size_t count) {
        return span <= 2 * static_cast<int64_t>(count) + static_cast<int64_t>(kIndexThreshold);
    }
    bool FileDenseIds(const std::vector<void*>& elements, IdKey idOf) {
        if (elements.empty())
            return false;
        auto [low, high] = std::minmax_element(elements.begin(), elements.end(),
                                               [idOf](void* a, void* b) { return idOf(a) < idOf(b); });
        dense.base = idOf(*low);
        const int64_t span = int64_t{idOf(*high)} - dense.base + 1;
        if (!DenseEnough(span, elements.size()))
            return false;
        dense.entries.assign(static_cast<size_t>(span), nullptr);
        for (void* element : elements) {
            void*& slot = dense.entries[static_cast<size_t>(idOf(element) - dense.base)];
            if (slot)
                return false; // two elements with one id
            slot = element;
        }
        return true;
    }
    void** DenseSlot(int id) {
        const int64_t at = id - dense.base;
        return at >= 0 && at < static_cast<int64_t>(dense.entries.size())
                   ? &dense.entries[static_cast<size_t>(at)]
                   : nullptr;
    }
};

// What a search found: the element and, when it was needed, its index (npos otherwise).
struct NxLumenObjectListBase::Found {
    void* element = nullptr;
    size_t index = npos;
};

NxLumenObjectListBase::NxLumenObjectListBase(Deleter deleter, NameKey nameKey, IdKey idKey, int sortedBy)
    : NxOwningListBase(deleter), m_nSortedBy(sortedBy), m_nameKey(nameKey), m_idKey(idKey) {}

NxLumenObjectListBase::~NxLumenObjectListBase() = default;

void NxLumenObjectListBase::DeleteAll() {
    DeleteElements();
    m_pIndex.reset();
    m_bOrdered = true;
}

int NxLumenObjectListBase::ContainsName(std::string_view name, int noCase) {
    const size_t count = GetCount();
    size_t stop = count;
    bool found = false;
    auto noCaseMatch = [this, name](const void* e) { return NxEqualsNoCase(NameOf(e), name); };
    if (m_nSortedBy == sortedByName && noCase == 1) {
        // In a list in its order the first of the names equal to the name is where the search
        // stops: found through the name index, its position is all that is left to find.
        const Found hit = m_bOrdered ? FindFirstByName(name, noCaseMatch, /*needIndex=*/true) : Found();
        stop = hit.element ? hit.index : FirstNotLessName(name);
        found = hit.element || (stop < count && NxEqualsNoCase(NameOf(At(stop)), name));
    } else if (m_nSortedBy == sortedByName) {
        // The list is in no-case order, which says nothing of the exact order: walk.
        for (size_t i = 0; i < count; ++i) {
            const int order = NameOf(At(i)).compare(name);
            if (order >= 0) {
                stop = i;
                found = order == 0;
                break;
            }
        }
    } else {
        auto exactMatch = [this, name](const void* e) { return NameOf(e) == name; };
        const Found hit = noCase == 1 ? FindFirstByName(name, noCaseMatch, /*needIndex=*/true)
                                      : FindFirstByName(name, exactMatch, /*needIndex=*/true);
        found = hit.element != nullptr;
        stop = found ? hit.index : count;
    }
    SetCursor(stop < count ? stop + 1 : npos);
    return found ? 1 : 0;
}

void NxLumenObjectListBase::SetSortMode(int sortedBy) {
    m_nSortedBy = sortedBy;
    m_pIndex.reset();
    m_bOrdered = true;
    for (size_t i = 1; i < GetCount() && m_bOrdered; ++i)
        m_bOrdered = !SortsBefore(At(i), At(i - 1));
}

void NxLumenObjectListBase::AddElement(void* owned) {
    if (!IsSorted() || IsEmpty()) {
        InsertIntoChain(GetCount(), owned);
        return;
    }
    InsertSorted(PlaceFor(owned), owned);
}

void* NxLumenObjectListBase::AddElementUnlessNameTaken(void* owned) {
    const std::string_view name = NameOf(owned);
    if (m_nSortedBy != sortedByName) {
        if (void* holder = FindElementByName(name))
            return holder;
        AddElement(owned);
        return nullptr;
    }
    // A name-sorted list: the place where the name sorts is where FindElementByName looks.
    const size_t place = IsEmpty() ? 0 : PlaceFor(owned);
    if (place < GetCount() && NxEqualsNoCase(NameOf(At(place)), name))
        return At(place);
    InsertSorted(place, owned);
    return nullptr;
}

size_t NxLumenObjectListBase::PlaceFor(const void* element) const {
    // Elements often come in order (a load, a copy of a sorted list): one that sorts after the
    // tail goes to the tail without a search.
    if (m_bOrdered && SortsBefore(At(GetCount() - 1), element))
        return GetCount();
    return m_nSortedBy == sortedByName ? FirstNotLessName(NameOf(element)) : FirstNotLessId(IdOf(element));
}

void NxLumenObjectListBase::InsertSorted(size_t place, void* owned) {
    const size_t count = GetCount();
    // The place is where the element sorts: a list in its order stays in it (no second
    // comparison with the neighbours; a strategy's open adds every item this way).
    LinkIntoChain(place, owned);
    SetCursor(place + 1 < count ? place + 1 : npos);
}

void NxLumenObjectListBase::InsertElementAt(size_t index, void* owned) {
    InsertIntoChain(index, owned);
}

void* NxLumenObjectListBase::TakeElementAt(size_t index) {
    return TakeFromChain(index);
}

void* NxLumenObjectListBase::FindElementByName(std::string_view name) {
    // A name test asks every list of a scope, most of them empty.
    if (IsEmpty())
        return nullptr;
    if (m_nSortedBy == sortedByName && !m_bOrdered) {
        // Out of its order: the answer of the walk with its early stop.
        const size_t i = FirstNotLessName(name);
        return i < GetCount() && NxEqualsNoCase(NameOf(At(i)), name) ? At(i) : nullptr;
    }
    auto match = [this, name](const void* e) { return NxEqualsNoCase(NameOf(e), name); };
    return FindFirstByName(name, match, /*needIndex=*/false).element;
}

void* NxLumenObjectListBase::FindElementById(int id, int* pos) {
    if (pos)
        *pos = 0;
    const size_t count = GetCount();
    const int lastIndex = count ? static_cast<int>(count - 1) : 0;
    if (m_nSortedBy == sortedById) {
        const size_t i = FirstNotLessId(id);
        if (i == count) {
            if (pos)
                *pos = lastIndex;
            return nullptr;
        }
        if (IdOf(At(i)) != id) {
            if (pos)
                *pos = -1;
            return nullptr;
        }
        if (pos)
            *pos = static_cast<int>(i);
        return At(i);
    }
    const Found hit = FindFirstById(id, pos != nullptr);
    if (pos)
        *pos = hit.element ? static_cast<int>(hit.index) : lastIndex;
    return hit.element;
}

void* NxLumenObjectListBase::RemoveElementByName(std::string_view name) {
    auto exact = [this, name](const void* e) { return NameOf(e) == name; };
    return RemoveFoundElement(FindFirstByName(name, exact, /*needIndex=*/true).index);
}

void* NxLumenObjectListBase::RemoveElementById(int id) {
    size_t i = npos;
    if (m_nSortedBy == sortedById && m_bOrdered) {
        i = FirstNotLessId(id);
        if (i < GetCount() && IdOf(At(i)) != id)
            i = npos;
    } else {
        i = FindFirstById(id, /*needIndex=*/true).index;
    }
    return RemoveFoundElement(i);
}

void NxLumenObjectListBase::SetCursorToElement(const void* element, int step) {
    SetCursor(IndexOf(element));
    if (step == 0)
        RawNext();
    else if (step == 1)
        RawPrevious();
}

bool NxLumenObjectListBase::SortsBefore(const void* a, const void* b) const {
    if (m_nSortedBy == sortedByName)
        return NxCompareNoCase(NameOf(a), NameOf(b)) < 0;
    if (m_nSortedBy == sortedById)
        return IdOf(a) < IdOf(b);
    return false;
}

// The first element that does not sort before the key: where a walk from the head stops.
template <class Less> size_t NxLumenObjectListBase::FirstNotLess(Less less) const {
    const auto& chain = RawSlots();
    auto it = m_bOrdered ? std::partition_point(chain.begin(), chain.end(), less)
                         : std::find_if_not(chain.begin(), chain.end(), less);
    return static_cast<size_t>(it - chain.begin());
}

size_t NxLumenObjectListBase::FirstNotLessName(std::string_view name) const {
    return FirstNotLess([this, name](const void* e) { return NxCompareNoCase(NameOf(e), name) < 0; });
}

size_t NxLumenObjectListBase::FirstNotLessId(int id) const {
    return FirstNotLess([this, id](const void* e) { return IdOf(e) < id; });
}

// The index of the node holding exactly that element, or npos. A list in its sort order
// searches the run of elements with the element's key; a key changed in place, or an element
// of another list, falls back to comparing every pointer.
size_t NxLumenObjectListBase::IndexOf(const void* element) const {
    if (!element)
        return npos;
    size_t known = npos;
    if (m_pIndex && m_pIndex->KnownPosition(RawSlots(), GetChainVersion(), element, known))
        return known;
    if (m_bOrdered && IsSorted()) {
        const size_t count = GetCount();
        for (size_t i = m_nSortedBy == sortedByName ? FirstNotLessName(NameOf(element))
                                                    : FirstNotLessId(IdOf(element));
             i < count && !SortsBefore(element, At(i)); ++i) {
            if (At(i) == element)
                return i;
        }
    }
    return FindPointer(element);
}

// The index of a list long enough to keep one; its maps are filled by the lookups that need
// them (FindFirstById, FindFirstByName).
NxLumenObjectListBase::Index* NxLumenObjectListBase::UsableIndex() {
    if (!m_pIndex && GetCount() >= kIndexThreshold)
        m_pIndex = std::make_unique<Index>(m_denseIds);
    return m_pIndex.get();
}

void NxLumenObjectListBase::IndexElement(void* element) {
    if (m_pIndex->idsFiled)
        m_pIndex->FileId(element, RawSlots(), m_idKey);
    if (m_pIndex->namesFiled)
        m_pIndex->FileName(NameOf(element), element);
}

void NxLumenObjectListBase::UnindexElement(const void* element) {
    if (!m_pIndex)
        return;
    bool found = true;
    if (m_pIndex->idsFiled)
        found = m_pIndex->UnfileId(IdOf(element), element) && found;
    if (m_pIndex->namesFiled)
        found = m_pIndex->UnfileName(NameOf(element), element) && found;
    // A key changed in place: the index no longer describes the list and is built afresh.
    if (!found)
        m_pIndex.reset();
}

template <class Match> NxLumenObjectListBase::Found NxLumenObjectListBase::WalkFirst(Match match) const {
    const auto& chain = RawSlots();
    auto it = std::find_if(chain.begin(), chain.end(), match);
    if (it == chain.end())
        return {};
    return {*it, static_cast<size_t>(it - chain.begin())};
}

// Among the candidates filed under a key (range.filed, range.key), the first in list order that
// matches. stale is set when a candidate no longer has the key it was filed under (changed in
// place).
template <class Range, class HasKey, class Match>
NxLumenObjectListBase::Found NxLumenObjectListBase::FirstCandidate(Range range, HasKey hasKey, Match match,
                                                                   bool needIndex, bool& stale) const {
    Found found;
    if (!range.filed.HasSharedHashes()) {
        // At most one element is filed under the key: no visits, and no walk to the end of the
        // run looking for another.
        void* only = range.filed.FindAny(range.key);
        if (!only || match(only))
            return {only, only && needIndex ? IndexOf(only) : npos};
        stale = !hasKey(only);
        return found;
    }
    int matches = 0;
    range.filed.ForEach(range.key, [&](void* candidate) {
        // A match has the key; only a candidate that does not match is asked for its key.
        if (!match(candidate)) {
            if (hasKey(candidate))
                return true;
            stale = true;
            return false;
        }
        if (++matches == 1) {
            found.element = candidate;
            return true;
        }
        // Equal keys: the one nearest the head wins.
        if (matches == 2)
            found.index = IndexOf(found.element);
        const size_t index = IndexOf(candidate);
        if (index < found.index)
            found = {candidate, index};
        return true;
    });
    if (stale)
        return {};
    if (found.element && needIndex && found.index == npos)
        found.index = IndexOf(found.element);
    return found;
}

// The first element (in list order) whose name matches; match must imply equality without
// regard to case, the key of the name index.
template <class Match>
NxLumenObjectListBase::Found NxLumenObjectListBase::FindFirstByName(std::string_view name, Match match,
                                                                    bool needIndex) {
    // A name-sorted list out of its order has no run of matches the index could stand for; the
    // index leaves the unnamed elements out.
    Index* index = (m_nSortedBy == sortedByName && !m_bOrdered) || name.empty() ? nullptr : UsableIndex();
    if (index) {
        if (!index->namesFiled) {
            index->byName.Reserve(GetCount());
            for (void* element : RawSlots())
                index->FileName(NameOf(element), element);
            index->namesFiled = true;
        }
        bool stale = false;
        const size_t key = NxHashNoCase(name);
        auto hasKey = [this, key](const void* e) { return NxHashNoCase(NameOf(e)) == key; };
        Found found = FirstCandidate(FiledUnder{index->byName, key}, hasKey, match, needIndex, stale);
        if (!stale)
            return found;
        m_pIndex.reset();
    }
    if (m_nSortedBy == sortedByName && m_bOrdered) {
        // The matches lie in the run of names equal without regard to case.
        for (size_t k = FirstNotLessName(name); k < GetCount() && NxEqualsNoCase(NameOf(At(k)), name); ++k)
            if (match(At(k)))
                return {At(k), k};
        return {};
    }
    return WalkFirst(match);
}

NxLumenObjectListBase::Found NxLumenObjectListBase::FindFirstById(int id, bool needIndex) {
    auto match = [this, id](const void* e) { return IdOf(e) == id; };
    if (IndexesIds()) {
        if (Index* index = UsableIndex()) {
            if (!index->idsFiled)
                index->FileIds(RawSlots(), m_idKey);
            bool stale = false;
            if (index->dense.inUse) {
                // One candidate at most; one whose id changed in place makes the index stale.
                void* candidate = nullptr;
                DenseIdCandidate(id, candidate);
                if (!candidate || match(candidate))
                    return {candidate, candidate && needIndex ? IndexOf(candidate) : npos};
                m_pIndex.reset();
                return WalkFirst(match);
            }
            Found found =
                FirstCandidate(FiledUnder{index->byId, IdSlotHash(id)}, match, match, needIndex, stale);
            if (!stale)
                return found;
            m_pIndex.reset();
        }
    }
    return WalkFirst(match);
}

void NxLumenObjectListBase::InsertIntoChain(size_t index, void* owned) {
    if (m_bOrdered && IsSorted()) {
        const void* before = index > 0 ? At(index - 1) : nullptr;
        const void* after = At(index);
        m_bOrdered = !(before && SortsBefore(owned, before)) && !(after && SortsBefore(after, owned));
    }
    LinkIntoChain(index, owned);
}

void NxLumenObjectListBase::LinkIntoChain(size_t index, void* owned) {
    RawInsert(index, owned);
    if (m_pIndex)
        IndexElement(owned);
}

void* NxLumenObjectListBase::TakeFromChain(size_t index) {
    void* element = RawTake(index);
    UnindexElement(element);
    if (IsEmpty()) {
        m_bOrdered = true;
        m_pIndex.reset();
    }
    return element;
}

// The removal operations walk with the cursor; the sound end state is no cursor, never one on
// the node just unlinked.
void* NxLumenObjectListBase::RemoveFoundElement(size_t index) {
    ClearCursor();
    if (index == npos || index >= GetCount())
        return nullptr;
    return TakeFromChain(index);
}
