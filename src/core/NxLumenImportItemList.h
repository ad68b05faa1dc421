#pragma once
// The owning list of import records (NxLumenImportItem) that a chart import or a paste from
// another strategy builds: one record per item that was matched or added, with its kind, its id
// in the source and its id in the target strategy. Records keep insertion order; searches are
// linear from the head and the first match wins.
//
// A paste from another strategy keeps its mapping here: the record's match state is its added
// flag (1 added by the paste, 0 an existing item matched) and its key id the I/O unit of the
// target item (-1 for kinds without a unit).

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

    // The first record whose old (source) id is oldId and whose kind matches the mask: equal to
    // it with exact nonzero; with exact 0, sharing a bit with it and a pointer exactly when the
    // mask is one (a pointer's mask holds the bits of the kind it points to, and ids are given
    // per list, so a pointer and a variable may have one id). Null when none.
    virtual T* FindByKindAndOldId(int exact, NxTypeMask mask, int oldId) {
        const bool pointer = IsPointer(mask);
        for (const std::unique_ptr<T>& element : m_elements) {
            const bool kindMatches =
                exact ? element->m_TypeMask == mask
                      : element->m_TypeMask.Intersects(mask) && IsPointer(element->m_TypeMask) == pointer;
            if (kindMatches && element->m_SourceId == oldId)
                return element.get();
        }
        return nullptr;
    }
    // The first record whose kind shares a bit with the mask (pointers with pointers only) and
    // whose source id is sourceId.
    T* FindBySourceId(NxTypeMask mask, int sourceId) { return FindByKindAndOldId(0, mask, sourceId); }
    // The first record whose key id (the owning I/O unit of a paste record) is unitId.
    T* FindByOwnerUnit(int unitId) const {
        for (const std::unique_ptr<T>& element : m_elements)
            if (element->m_KeyId == unitId)
                return element.get();
        return nullptr;
    }
    // Unlinks the record and hands it over; null when the list does not hold it.
    std::unique_ptr<T> Remove(const T* element) {
        for (auto at = m_elements.begin(); at != m_elements.end(); ++at)
            if (at->get() == element) {
                std::unique_ptr<T> removed = std::move(*at);
                m_elements.erase(at);
                return removed;
            }
        return nullptr;
    }

private:
    static bool IsPointer(const NxTypeMask& mask) {
        return (mask.GetWord(3) & NxTypeMaskWords::kPointer) != 0;
    }

    std::vector<std::unique_ptr<T>> m_elements;
};
