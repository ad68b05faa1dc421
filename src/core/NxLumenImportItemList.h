#pragma once
// The owning list of import records (NxLumenImportItem) that a chart import or a paste from
// another strategy builds: one record per item that was matched or added, with its kind, its id
// in the source and its id in the target strategy. Records keep insertion order; searches are
// linear from the head (or from the cursor) and the first match wins.
//
// A paste from another strategy keeps its mapping here: the record's match state is its added
// flag (1 added by the paste, 0 an existing item matched) and its key id the I/O unit of the
// target item (-1 for kinds without a unit). A chart import keeps the same fields: the state
// (1 added, 0 matched), the old id (m_SourceId), the new id (m_TargetId) and the owning unit
// (m_KeyId).
//
// The cursor. The list has one cursor, which the walk (GetFirst, GetNext, GetLast, GetPrevious)
// and the kind searches (FindFirstOfKind, FindNextOfKind, FindByKindAndOldId) move: a search
// leaves it after the record it returned, so a search started inside a walk ends that walk.
// A removal clears it. GetAt and FindByOwnerUnit leave it alone.
//
// Kind rule of the searches: with exact nonzero a record matches when its mask equals the mask
// (all five words); with exact 0 when the two masks share a bit and both or neither are pointers
// (a pointer's mask holds the bits of the kind it points to, and ids are given per list, so a
// pointer and a variable may have one id).

#include "core/NxTypeMask.h"
#include "core/NxTypeMaskWords.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

template <class T> class NxLumenImportItemList {
public:
    NxLumenImportItemList() = default;
    NxLumenImportItemList(const NxLumenImportItemList&) = delete;
    NxLumenImportItemList& operator=(const NxLumenImportItemList&) = delete;
    virtual ~NxLumenImportItemList() = default;

    size_t GetCount() const { return m_elements.size(); }
    bool IsEmpty() const { return m_elements.empty(); }
    // The record at the index, in insertion order; std::out_of_range outside.
    T* GetAt(size_t index) const { return m_elements.at(index).get(); }

    // Appends; the list owns the record from now on.
    void AddTail(std::unique_ptr<T> element) {
        if (!element)
            throw std::invalid_argument("an import list cannot hold a null record");
        m_elements.push_back(std::move(element));
    }
    // Deletes every record; answers 1 (the list is empty).
    int DeleteAll() {
        m_elements.clear();
        m_cursor = kNoCursor;
        return 1;
    }

    // ---- The walk ----

    // The head (null for an empty list); the cursor moves to the record after it.
    T* GetFirst() {
        m_cursor = 0;
        return GetNext();
    }
    // The record at the cursor, the cursor moving forward; null when the cursor is past the end.
    T* GetNext() {
        if (m_cursor >= m_elements.size()) {
            m_cursor = kNoCursor;
            return nullptr;
        }
        return m_elements[m_cursor++].get();
    }
    // The tail (null for an empty list); the cursor moves to the record before it.
    T* GetLast() {
        m_cursor = m_elements.empty() ? kNoCursor : m_elements.size() - 1;
        return GetPrevious();
    }
    // The record at the cursor, the cursor moving backward; null when it is before the start.
    T* GetPrevious() {
        if (m_cursor >= m_elements.size()) {
            m_cursor = kNoCursor;
            return nullptr;
        }
        T* element = m_elements[m_cursor].get();
        m_cursor = m_cursor == 0 ? kNoCursor : m_cursor - 1;
        return element;
    }

    // ---- Searches ----

    // GetFirst, then GetNext until a record matches the kind rule; null when none does.
    T* FindFirstOfKind(int exact, NxTypeMask mask) {
        m_cursor = 0;
        return FindNextOfKind(exact, mask);
    }
    // GetNext from the cursor until a record matches the kind rule.
    T* FindNextOfKind(int exact, NxTypeMask mask) {
        while (T* element = GetNext())
            if (KindMatches(exact, mask, *element))
                return element;
        return nullptr;
    }
    // The first record of the kind (kind rule) whose old (source) id is oldId; null when none.
    virtual T* FindByKindAndOldId(int exact, NxTypeMask mask, int oldId) {
        for (T* element = FindFirstOfKind(exact, mask); element; element = FindNextOfKind(exact, mask))
            if (element->m_SourceId == oldId)
                return element;
        return nullptr;
    }
    // The first record whose kind shares a bit with the mask (pointers with pointers only) and
    // whose source id is sourceId.
    T* FindBySourceId(NxTypeMask mask, int sourceId) { return FindByKindAndOldId(0, mask, sourceId); }
    // The first record whose key id (the owning I/O unit) is unitId; the cursor stays.
    T* FindByOwnerUnit(int unitId) const {
        for (const std::unique_ptr<T>& element : m_elements)
            if (element->m_KeyId == unitId)
                return element.get();
        return nullptr;
    }
    // Unlinks the record and hands it over (not deleted); null, and nothing changed, when the
    // list does not hold it. Clears the cursor.
    std::unique_ptr<T> Remove(const T* element) {
        for (auto at = m_elements.begin(); at != m_elements.end(); ++at)
            if (at->get() == element) {
                std::unique_ptr<T> removed = std::move(*at);
                m_elements.erase(at);
                m_cursor = kNoCursor;
                return removed;
            }
        return nullptr;
    }

private:
    static constexpr size_t kNoCursor = static_cast<size_t>(-1);

    static bool IsPointer(const NxTypeMask& mask) {
        return (mask.GetWord(3) & NxTypeMaskWords::kPointer) != 0;
    }
    static bool KindMatches(int exact, const NxTypeMask& mask, const T& element) {
        return exact ? element.m_TypeMask == mask
                     : element.m_TypeMask.Intersects(mask) && IsPointer(element.m_TypeMask) == IsPointer(mask);
    }

    std::vector<std::unique_ptr<T>> m_elements;
    size_t m_cursor = kNoCursor;
};
