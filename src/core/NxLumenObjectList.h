#pragma once
// The owning list of model objects: every collection of strategy objects, definitions and
// graphics is one (or derives from one). It owns its elements, keeps its own walking cursor
// and a sort rule given at construction:
//   1 (sortedByName): in order of name compared without regard to case (NxCompareNoCase);
//   2 (sortedById):   in order of id;
//   any other value:  unsorted, elements are appended at the tail.
// A new element goes before every element that compares equal to it. Nothing prevents
// duplicates; callers check names and ids first.
//
// Lookups. The chain is a vector in list order. A sorted list answers its own key by binary
// search over that order, which gives exactly what a walk from the head with its early stop
// gives (the first element that does not compare less). Other keys (an id in a name-sorted
// list, a name in an unsorted one) are found through hash indexes kept beside the chain once
// the list has a few dozen elements; small lists walk. A list loaded from an archive keeps
// the stored order even when it is not in its sort order; such a list walks for its own key
// too, so every result stays the one of a walk from the head.
//
// An element's name and id are its keys: change them while the element is out of the list
// (remove it, change it, add it again). A key changed in place is not found under its new
// value by a list that indexes it, and it may leave a sorted list out of order.
//
// The cursor. The walking operations (GetFirst, GetNext, GetPrevious, GetLast, SetCursorTo,
// GetFirstOfType, GetNextOfType) and the operations that walk internally (Add in a sorted
// list, ResetRefCounts, Clone, ContainsName, RemoveByName, RemoveById) move the one cursor of
// the list, so only one walk may be under way at a time. FindByName and FindById leave it
// alone and may be called inside a walk. After a removal the cursor is cleared: a walk that
// removed an element starts again with GetFirst or SetCursorTo.

#include "core/NxListArchive.h"
#include "core/NxLumenObject.h"
#include "core/NxLumenObjectListFwd.h"
#include "core/NxOwningList.h"
#include "core/NxTreeNodeDeleter.h"
#include "core/NxTypeMask.h"
#include "core/NxXmlDump.h"
#include "platform/text/NxNoCase.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

// The class that declares a const member function without arguments.
template <class M> struct NxDeclaringClassOf;
template <class R, class C> struct NxDeclaringClassOf<R (C::*)() const> { using type = C; };
template <class M> using NxDeclaringClass = typename NxDeclaringClassOf<M>::type;

template <class T> class NxLumenObjectList : public NxOwningList<T> {
    using Chain = NxOwningList<T>;

public:
    using Chain::npos;
    enum SortMode { unsorted = 0, sortedByName = 1, sortedById = 2 };

    explicit NxLumenObjectList(int sortedBy = unsorted) : m_nSortedBy(sortedBy) {}
    ~NxLumenObjectList() override { NxLumenObjectList::DeleteAll(); }

    int GetSortedBy() const { return m_nSortedBy; }

    // nVersion (2), the sort mode, then the element count and each element as an archived
    // object. A load replaces the sort mode by the stored one and appends the elements at the
    // tail in stored order; on an archive error the elements read so far stay in the list.
    virtual void Serialize(NxArchive& ar) {
        if (ar.IsStoring()) {
            NxListArchive::StoreVersion(ar, "<NxLumenObjectList>");
            ar << m_nSortedBy;
            NxXmlDump::WriteElement(&m_nSortedBy, "m_nSortedBy");
            StoreElements(ar);
            NxXmlDump::CloseObject("</NxLumenObjectList>");
            return;
        }
        NxListArchive::SkipVersion(ar);
        int32_t sortedBy = 0;
        ar >> sortedBy;
        SetSortMode(sortedBy);
        LoadElements(ar);
    }

    // Takes the element over and inserts it where the sort mode puts it. A sorted insert
    // leaves the cursor on the element after the new one (null when the new one is last or
    // next to last), where a walk from the head looking for the place would have left it.
    virtual void Add(std::unique_ptr<T> element) {
        if (!element)
            throw std::invalid_argument("a list cannot hold a null element");
        if (!IsSorted() || this->IsEmpty()) {
            InsertElement(this->GetCount(), std::move(element));
            return;
        }
        const size_t count = this->GetCount();
        const size_t place = m_nSortedBy == sortedByName ? FirstNotLessName(NameOf(element.get()))
                                                         : FirstNotLessId(element->GetId());
        InsertElement(place, std::move(element));
        this->SetCursor(place + 1 < count ? place + 1 : npos);
    }

    // Sets every element's reference count to 0.
    virtual void ResetRefCounts() {
        for (T* element = this->GetFirst(); element; element = this->GetNext())
            element->SetRefCount(0);
    }

    // Deletes every element, head first.
    virtual void DeleteAll() {
        this->DeleteElements();
        m_pIndex.reset();
        m_bOrdered = true;
    }

    // A new list of copies of the elements, owned by the caller. The copies are added through
    // the new list's Add, so a sorted copy puts elements with equal keys in reverse order.
    // Elements that make no copy are left out.
    std::unique_ptr<NxLumenObjectList> Clone() { return CloneList(); }

    // The first element whose name equals the name without regard to case, or null.
    virtual T* FindByName(std::string_view name) {
        if (m_nSortedBy == sortedByName) {
            const size_t i = FirstNotLessName(name);
            return i < this->GetCount() && NxEqualsNoCase(NameOf(At(i)), name) ? At(i) : nullptr;
        }
        auto match = [name](const T* e) { return NxEqualsNoCase(NameOf(e), name); };
        return FindFirstByName(name, match, false).element;
    }

    // 1 when an element has the name (noCase 1: without regard to case; any other value:
    // exactly), else 0. A name-sorted list stops at the first greater name by the comparison in
    // use. The cursor is left after the element where the search stopped.
    virtual int ContainsName(std::string_view name, int noCase) {
        const size_t count = this->GetCount();
        size_t stop = count;
        bool found = false;
        if (m_nSortedBy == sortedByName && noCase == 1) {
            stop = FirstNotLessName(name);
            found = stop < count && NxEqualsNoCase(NameOf(At(stop)), name);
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
            auto noCaseMatch = [name](const T* e) { return NxEqualsNoCase(NameOf(e), name); };
            auto exactMatch = [name](const T* e) { return NameOf(e) == name; };
            const Found hit = noCase == 1 ? FindFirstByName(name, noCaseMatch, true)
                                          : FindFirstByName(name, exactMatch, true);
            found = hit.element != nullptr;
            stop = found ? hit.index : count;
        }
        this->SetCursor(stop < count ? stop + 1 : npos);
        return found ? 1 : 0;
    }

    // Unlinks the first element whose name equals the name exactly (case-sensitive) and hands
    // it over; null when there is none.
    virtual std::unique_ptr<T> RemoveByName(std::string_view name) {
        auto exact = [name](const T* e) { return NameOf(e) == name; };
        size_t i = npos;
        if (m_nSortedBy == sortedByName && m_bOrdered) {
            // An exact match is a no-case match: it lies in the run of no-case matches.
            for (size_t k = FirstNotLessName(name);
                 k < this->GetCount() && NxEqualsNoCase(NameOf(At(k)), name); ++k) {
                if (exact(At(k))) {
                    i = k;
                    break;
                }
            }
        } else {
            i = FindFirstByName(name, exact, true).index;
        }
        return RemoveFoundElement(i);
    }

    // Unlinks the first element with the id and hands it over; null when there is none.
    virtual std::unique_ptr<T> RemoveById(int id) {
        size_t i = npos;
        if (m_nSortedBy == sortedById && m_bOrdered) {
            i = FirstNotLessId(id);
            if (i < this->GetCount() && At(i)->GetId() != id)
                i = npos;
        } else {
            i = FindFirstById(id, true).index;
        }
        return RemoveFoundElement(i);
    }

    // The first element with the id, or null. With pos given: the element's 0-based index;
    // -1 when an id-sorted list holds a greater id before any equal one; otherwise, when
    // nothing matches, the index of the last element (0 for an empty list).
    T* FindById(int id, int* pos = nullptr) {
        if (pos)
            *pos = 0;
        const size_t count = this->GetCount();
        const int lastIndex = count ? static_cast<int>(count - 1) : 0;
        if (m_nSortedBy == sortedById) {
            const size_t i = FirstNotLessId(id);
            if (i == count) {
                if (pos)
                    *pos = lastIndex;
                return nullptr;
            }
            if (At(i)->GetId() != id) {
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

    // Starts a backward walk: the tail, leaving the cursor on the element before it.
    T* GetLast() { return this->WalkLast(); }
    // The element at the cursor, moving the cursor one element towards the head. After a
    // forward step this is the element after the one last returned.
    T* GetPrevious() { return this->WalkPrevious(); }

    // Places the cursor on the first node holding exactly that element (null when absent),
    // then step 0 performs GetNext, step 1 GetPrevious, any other value nothing. The element
    // must be a live object, in this list or not: a list in its sort order finds it by its key.
    void SetCursorTo(const T* element, int step) {
        this->SetCursor(IndexOf(element));
        if (step == 0)
            this->GetNext();
        else if (step == 1)
            this->GetPrevious();
    }

    // GetFirst and GetNext; with the filter on, elements whose type mask is not equal to the
    // mask are skipped.
    T* GetFirstOfType(int filter, NxTypeMask mask) requires requires(const T& e) { e.GetTypeMask(); }
    { return SkipOtherTypes(this->GetFirst(), filter, mask); }
    T* GetNextOfType(int filter, NxTypeMask mask) requires requires(const T& e) { e.GetTypeMask(); }
    { return SkipOtherTypes(this->GetNext(), filter, mask); }

    // RemoveById; then, with deleteNode nonzero, asks the workspace pane to delete the removed
    // element's tree node when the pane has its tree control and the element has a node.
    std::unique_ptr<T> RemoveByIdAndTreeItem(int id, NxTreeNodeDeleter* pane, int deleteNode) {
        std::unique_ptr<T> element = RemoveById(id);
        if (deleteNode && pane && pane->HasTreeControl() && element && element->GetTreeItem())
            pane->DeleteTreeNode(element->GetTreeItem());
        return element;
    }

protected:
    // The element's name as the list keys it, without a copy. An element class that keys by a
    // name of its own hides GetName, and must hide GetNameRef with it.
    static std::string_view NameOf(const T* element) {
        static_assert(std::is_same_v<NxDeclaringClass<decltype(&T::GetName)>,
                                     NxDeclaringClass<decltype(&T::GetNameRef)>>,
                      "GetName and GetNameRef must come from the same class");
        return element->GetNameRef();
    }

    virtual std::unique_ptr<NxLumenObjectList> CloneList() {
        auto copy = std::make_unique<NxLumenObjectList>(m_nSortedBy);
        for (T* element = this->GetFirst(); element; element = this->GetNext()) {
            if (std::unique_ptr<T> elementCopy = NxCloneElement(*element))
                copy->Add(std::move(elementCopy));
        }
        return copy;
    }

    // The chain operations for derived lists; they keep the lookup indexes in step.
    // Inserts before the element at index (count appends); the cursor stays on its element.
    void InsertAt(size_t index, std::unique_ptr<T> element) {
        if (!element)
            throw std::invalid_argument("a list cannot hold a null element");
        InsertElement(index, std::move(element));
    }
    // Appends at the tail whatever the sort mode.
    void AddTail(std::unique_ptr<T> element) { InsertAt(this->GetCount(), std::move(element)); }
    // Unlinks the element at index and hands it over.
    std::unique_ptr<T> TakeAt(size_t index) { return TakeElement(index); }

    // The element part of the archive: the count, then each element as an object.
    void StoreElements(NxArchive& ar) const { NxListArchive::StoreElements(ar, this->Slots()); }
    void LoadElements(NxArchive& ar) {
        NxListArchive::LoadElements<T>(
            ar, [this](std::unique_ptr<T> element) { InsertElement(this->GetCount(), std::move(element)); });
    }

private:
    // Lists shorter than this walk; longer ones build their hash indexes on first need.
    static constexpr size_t kIndexThreshold = 32;

    struct Index {
        std::unordered_multimap<int32_t, T*> byId;       // unless the list is id-sorted
        std::unordered_multimap<std::string, T*> byName; // names folded to lower case; unless name-sorted
    };

    bool IsSorted() const { return m_nSortedBy == sortedByName || m_nSortedBy == sortedById; }
    bool IndexesIds() const { return m_nSortedBy != sortedById; }
    bool IndexesNames() const { return m_nSortedBy != sortedByName; }

    T* At(size_t index) const { return index < this->GetCount() ? this->Slots()[index].get() : nullptr; }

    // a sorts before b by the sort mode.
    bool SortsBefore(const T* a, const T* b) const {
        if (m_nSortedBy == sortedByName)
            return NxCompareNoCase(NameOf(a), NameOf(b)) < 0;
        if (m_nSortedBy == sortedById)
            return a->GetId() < b->GetId();
        return false;
    }

    void SetSortMode(int sortedBy) {
        m_nSortedBy = sortedBy;
        m_pIndex.reset();
        m_bOrdered = true;
        for (size_t i = 1; i < this->GetCount() && m_bOrdered; ++i)
            m_bOrdered = !SortsBefore(At(i), At(i - 1));
    }

    // The first element that does not sort before the key: where a walk from the head stops.
    template <class Less> size_t FirstNotLess(Less less) const {
        const auto& chain = this->Slots();
        auto lessSlot = [&less](const std::unique_ptr<T>& slot) { return less(slot.get()); };
        auto it = m_bOrdered ? std::partition_point(chain.begin(), chain.end(), lessSlot)
                             : std::find_if_not(chain.begin(), chain.end(), lessSlot);
        return static_cast<size_t>(it - chain.begin());
    }
    size_t FirstNotLessName(std::string_view name) const {
        return FirstNotLess([name](const T* e) { return NxCompareNoCase(NameOf(e), name) < 0; });
    }
    size_t FirstNotLessId(int id) const {
        return FirstNotLess([id](const T* e) { return e->GetId() < id; });
    }

    // The index of the node holding exactly that element, or npos. A list in its sort order
    // searches the run of elements with the element's key; a key changed in place, or an
    // element of another list, falls back to comparing every pointer.
    size_t IndexOf(const T* element) const {
        if (!element)
            return npos;
        if (m_bOrdered && IsSorted()) {
            const size_t count = this->GetCount();
            for (size_t i = m_nSortedBy == sortedByName ? FirstNotLessName(NameOf(element))
                                                        : FirstNotLessId(element->GetId());
                 i < count && !SortsBefore(element, At(i)); ++i) {
                if (At(i) == element)
                    return i;
            }
        }
        return this->FindPointer(element);
    }

    Index* UsableIndex() {
        if (!m_pIndex && this->GetCount() >= kIndexThreshold) {
            m_pIndex = std::make_unique<Index>();
            for (const std::unique_ptr<T>& slot : this->Slots())
                IndexElement(slot.get());
        }
        return m_pIndex.get();
    }

    void IndexElement(T* element) {
        if (IndexesIds())
            m_pIndex->byId.emplace(element->GetId(), element);
        if (IndexesNames())
            m_pIndex->byName.emplace(NxToLowerAscii(NameOf(element)), element);
    }

    template <class Map, class Key> static bool EraseEntry(Map& map, const Key& key, const T* element) {
        auto [first, last] = map.equal_range(key);
        for (auto it = first; it != last; ++it) {
            if (it->second == element) {
                map.erase(it);
                return true;
            }
        }
        return false;
    }

    void UnindexElement(const T* element) {
        if (!m_pIndex)
            return;
        bool found = true;
        if (IndexesIds())
            found = EraseEntry(m_pIndex->byId, element->GetId(), element) && found;
        if (IndexesNames())
            found = EraseEntry(m_pIndex->byName, NxToLowerAscii(NameOf(element)), element) && found;
        // A key changed in place: the index no longer describes the list and is built afresh.
        if (!found)
            m_pIndex.reset();
    }

    // What a search found: the element and, when it was needed, its index (npos otherwise).
    struct Found {
        T* element = nullptr;
        size_t index = npos;
    };

    template <class Match> Found WalkFirst(Match match) const {
        const auto& chain = this->Slots();
        auto it = std::find_if(chain.begin(), chain.end(),
                               [&match](const std::unique_ptr<T>& slot) { return match(slot.get()); });
        if (it == chain.end())
            return {};
        return {it->get(), static_cast<size_t>(it - chain.begin())};
    }

    // Among the candidates filed under a key, the first in list order that matches. stale is
    // set when a candidate no longer has the key it was filed under (changed in place).
    template <class Range, class HasKey, class Match>
    Found FirstCandidate(Range range, HasKey hasKey, Match match, bool needIndex, bool& stale) const {
        Found found;
        int matches = 0;
        for (auto it = range.first; it != range.second; ++it) {
            T* candidate = it->second;
            if (!hasKey(candidate)) {
                stale = true;
                return {};
            }
            if (!match(candidate))
                continue;
            if (++matches == 1) {
                found.element = candidate;
                continue;
            }
            // Equal keys: the one nearest the head wins.
            if (matches == 2)
                found.index = IndexOf(found.element);
            const size_t index = IndexOf(candidate);
            if (index < found.index)
                found = {candidate, index};
        }
        if (found.element && needIndex && found.index == npos)
            found.index = IndexOf(found.element);
        return found;
    }

    // The first element (in list order) whose name matches; match must imply equality without
    // regard to case, the key of the name index.
    template <class Match> Found FindFirstByName(std::string_view name, Match match, bool needIndex) {
        if (IndexesNames()) {
            if (Index* index = UsableIndex()) {
                bool stale = false;
                auto hasKey = [name](const T* e) { return NxEqualsNoCase(NameOf(e), name); };
                Found found = FirstCandidate(index->byName.equal_range(NxToLowerAscii(name)), hasKey, match,
                                             needIndex, stale);
                if (!stale)
                    return found;
                m_pIndex.reset();
            }
        }
        return WalkFirst(match);
    }

    Found FindFirstById(int id, bool needIndex) {
        auto match = [id](const T* e) { return e->GetId() == id; };
        if (IndexesIds()) {
            if (Index* index = UsableIndex()) {
                bool stale = false;
                Found found = FirstCandidate(index->byId.equal_range(id), match, match, needIndex, stale);
                if (!stale)
                    return found;
                m_pIndex.reset();
            }
        }
        return WalkFirst(match);
    }

    void InsertElement(size_t index, std::unique_ptr<T> element) {
        T* added = element.get();
        if (m_bOrdered && IsSorted()) {
            const T* before = index > 0 ? At(index - 1) : nullptr;
            const T* after = At(index);
            m_bOrdered = !(before && SortsBefore(added, before)) && !(after && SortsBefore(after, added));
        }
        this->InsertOwned(index, std::move(element));
        if (m_pIndex)
            IndexElement(added);
    }

    std::unique_ptr<T> TakeElement(size_t index) {
        std::unique_ptr<T> element = this->TakeOwned(index);
        UnindexElement(element.get());
        if (this->IsEmpty()) {
            m_bOrdered = true;
            m_pIndex.reset();
        }
        return element;
    }

    // The removal operations walk with the cursor; the sound end state is no cursor, never
    // one on the node just unlinked.
    std::unique_ptr<T> RemoveFoundElement(size_t index) {
        this->ClearCursor();
        if (index == npos || index >= this->GetCount())
            return nullptr;
        return TakeElement(index);
    }

    T* SkipOtherTypes(T* element, int filter, const NxTypeMask& mask) {
        if (filter)
            while (element && element->GetTypeMask() != mask)
                element = this->GetNext();
        return element;
    }

    int32_t m_nSortedBy;
    // The chain is in the order of the sort mode (always true for an unsorted list).
    bool m_bOrdered = true;
    std::unique_ptr<Index> m_pIndex;
};
