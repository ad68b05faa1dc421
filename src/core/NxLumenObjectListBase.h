#pragma once
// The untyped part of NxLumenObjectList: the sort rule, the keyed lookups and their hash
// indexes, compiled once for every element type. It reaches an element's keys (its name as the
// list keys it, and its id) through the two key functions the typed layer hands over; see
// NxLumenObjectList.h for the rules of the list.

#include "core/NxOwningListBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class NxLumenObjectListBase : public NxOwningListBase {
public:
    enum SortMode { unsorted = 0, sortedByName = 1, sortedById = 2 };

    ~NxLumenObjectListBase() override;

    int GetSortedBy() const { return m_nSortedBy; }

    // Deletes every element, head first.
    virtual void DeleteAll();

    // 1 when an element has the name (noCase 1: without regard to case; any other value:
    // exactly), else 0. A name-sorted list stops at the first greater name by the comparison in
    // use. The cursor is left after the element where the search stopped.
    virtual int ContainsName(std::string_view name, int noCase);

protected:
    using NameKey = std::string_view (*)(const void* element);
    using IdKey = int (*)(const void* element);

    NxLumenObjectListBase(Deleter deleter, NameKey nameKey, IdKey idKey, int sortedBy);

    // Replaces the sort mode (a load does); the elements stay in their order.
    void SetSortMode(int sortedBy);

    // Takes the element over and inserts it where the sort mode puts it; see Add.
    void AddElement(void* owned);
    // The element FindElementByName finds for the element's name, when there is one (the
    // element is then not taken over); otherwise AddElement, and null.
    void* AddElementUnlessNameTaken(void* owned);
    // Takes the element over and inserts it before the element at index (count appends),
    // whatever the sort mode; the cursor stays on its element.
    void InsertElementAt(size_t index, void* owned);
    // Unlinks the element at index and hands it over.
    void* TakeElementAt(size_t index);

    // The lookups of the typed list, each as described there.
    void* FindElementByName(std::string_view name);
    void* FindElementById(int id, int* pos);
    void* RemoveElementByName(std::string_view name);
    void* RemoveElementById(int id);
    void SetCursorToElement(const void* element, int step);
    // The index of the node holding exactly that element (a live object), or npos.
    size_t IndexOf(const void* element) const;

    // While the index files the ids densely (see DenseIds) and the id lies in their range: the
    // element filed under the id, or null. Otherwise false: the caller asks FindElementById.
    // Inline, so that the typed lookup by id reads the array and the element's id and nothing
    // else; the array is empty while not in use, so one range test covers both.
    bool DenseIdCandidate(int id, void*& candidate) const {
        const uint64_t at = static_cast<uint64_t>(int64_t{id} - m_denseIds.base);
        if (at >= m_denseIds.entries.size())
            return false;
        candidate = m_denseIds.entries[at];
        return true;
    }

    int32_t m_nSortedBy;

private:
    struct Index;
    struct Found;

    // The ids of a large list that runs with few gaps and no two alike, filed in a plain array
    // indexed by the id. The index fills and empties it; it lives in the list itself so that a
    // lookup reaches it in a few instructions: on a large list every lookup waits for the found
    // element's id from memory, and the shorter the path to that read, the more lookups of a
    // caller's loop the processor overlaps.
    struct DenseIds {
        bool inUse = false;
        int64_t base = 0;           // the id of entries[0]
        std::vector<void*> entries; // the element with each id, or null; empty while not in use
    };

    std::string_view NameOf(const void* element) const { return m_nameKey(element); }
    int IdOf(const void* element) const { return m_idKey(element); }

    bool IsSorted() const { return m_nSortedBy == sortedByName || m_nSortedBy == sortedById; }
    bool IndexesIds() const { return m_nSortedBy != sortedById; }
    void* At(size_t index) const { return index < GetCount() ? RawSlots()[index] : nullptr; }
    bool SortsBefore(const void* a, const void* b) const;

    template <class Less> size_t FirstNotLess(Less less) const;
    size_t FirstNotLessName(std::string_view name) const;
    size_t FirstNotLessId(int id) const;
    // Where AddElement puts the element in a sorted list that is not empty.
    size_t PlaceFor(const void* element) const;
    void InsertSorted(size_t place, void* owned);

    Index* UsableIndex();
    void IndexElement(void* element);
    void UnindexElement(const void* element);

    template <class Match> Found WalkFirst(Match match) const;
    template <class Range, class HasKey, class Match>
    Found FirstCandidate(Range range, HasKey hasKey, Match match, bool needIndex, bool& stale) const;
    template <class Match> Found FindFirstByName(std::string_view name, Match match, bool needIndex);
    Found FindFirstById(int id, bool needIndex);

    void InsertIntoChain(size_t index, void* owned);
    // Inserts without checking whether the list stays in its order (the caller knows).
    void LinkIntoChain(size_t index, void* owned);
    void* TakeFromChain(size_t index);
    void* RemoveFoundElement(size_t index);

    NameKey m_nameKey;
    IdKey m_idKey;
    // The chain is in the order of the sort mode (always true for an unsorted list).
    bool m_bOrdered = true;
    DenseIds m_denseIds; // filled by m_pIndex, emptied with it
    std::unique_ptr<Index> m_pIndex;
};
