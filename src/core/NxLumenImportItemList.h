#pragma once
// The owning list of import records (NxLumenImportItem) that a chart import or a paste from
// another strategy builds: one record per item that was matched or added, with its kind, its id
// in the source and its id in the target strategy. Records keep insertion order; searches are
// linear from the head and the first match wins.
//
// So far only what pasted instructions need to re-point their operands is here: appending and
// the search by kind and old id. The chart import adds its walks and searches.

#include "core/NxTypeMask.h"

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

    // Appends; the list owns the record from now on.
    void AddTail(std::unique_ptr<T> element) {
        if (!element)
            throw std::invalid_argument("an import list cannot hold a null record");
        m_elements.push_back(std::move(element));
    }

    // The first record whose old (source) id is oldId and whose kind matches the mask: equal to
    // it with exact nonzero, sharing a bit with it with exact 0. Null when none.
    virtual T* FindByKindAndOldId(int exact, NxTypeMask mask, int oldId) {
        for (const std::unique_ptr<T>& element : m_elements) {
            const bool kindMatches =
                exact ? element->m_TypeMask == mask : element->m_TypeMask.Intersects(mask);
            if (kindMatches && element->m_SourceId == oldId)
                return element.get();
        }
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<T>> m_elements;
};
