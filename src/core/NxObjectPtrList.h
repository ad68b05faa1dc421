#pragma once
// A small owning list of items, strings or file names with its own walking cursor; elements
// are appended at the tail. It is never archived.
//
// The element type has its own Clone (NxLumenItem::Clone, NxLumenString::Clone,
// NxFileName::Clone).

#include "core/NxOwningList.h"

#include <memory>
#include <stdexcept>

template <class T> class NxObjectPtrList : public NxOwningList<T> {
public:
    NxObjectPtrList() = default;
    ~NxObjectPtrList() override { NxObjectPtrList::DeleteAll(); }

    // Deletes every element, head first.
    virtual void DeleteAll() { this->DeleteElements(); }

    // A new list with a copy of every element, in the same order, owned by the caller.
    virtual std::unique_ptr<NxObjectPtrList> Clone() {
        auto copy = std::make_unique<NxObjectPtrList>();
        for (T* element : this->Elements()) {
            if (std::unique_ptr<T> elementCopy = NxCloneElement(*element))
                copy->AddTail(std::move(elementCopy));
        }
        return copy;
    }

    void AddTail(std::unique_ptr<T> element) {
        if (!element)
            throw std::invalid_argument("a list cannot hold a null element");
        this->AppendOwned(std::move(element));
    }
};
