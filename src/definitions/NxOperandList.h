#pragma once
// The owning list of an instruction's or a command's operands (operand descriptions, operand
// specifiers, subroutine parameter descriptions), in operand order, with a walking cursor.

#include "core/NxListArchive.h"
#include "core/NxOwningList.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"

#include <cstdint>
#include <memory>

template <class T> class NxOperandList : public NxOwningList<T> {
public:
    NxOperandList() = default;
    ~NxOperandList() override { DeleteAll(); }

    void AddTail(std::unique_ptr<T> element) { this->AppendOwned(std::move(element)); }

    // Unlinks the tail and hands it over; null for an empty list.
    std::unique_ptr<T> RemoveTail() {
        return this->IsEmpty() ? nullptr : this->TakeOwned(this->GetCount() - 1);
    }

    // Removes and deletes every element.
    virtual void DeleteAll() { this->DeleteElements(); }

    // A new list holding a copy of each element; elements that make no copy are skipped.
    virtual std::unique_ptr<NxOperandList<T>> Clone() const {
        auto copy = std::make_unique<NxOperandList<T>>();
        copy->CopyFrom(*this);
        return copy;
    }

    // Replaces the elements by a copy of each of the other list's.
    void CopyFrom(const NxOperandList<T>& other) {
        if (this == &other)
            return;
        DeleteAll();
        for (T* element : other.Elements()) {
            if (std::unique_ptr<T> copy = NxCloneElement<T>(*element))
                AddTail(std::move(copy));
        }
    }

    // Backward walk: the tail, then each element before it; null past the head.
    T* GetLast() { return this->WalkLast(); }
    T* GetPrevious() { return this->WalkPrevious(); }

    // The version word, then the element count and each element as an archived object.
    virtual void Serialize(NxArchive& ar) {
        if (ar.IsStoring()) {
            NxListArchive::StoreVersion(ar, "<NxOperandList>");
            NxListArchive::StoreElements(ar, this->Elements());
            NxXmlDump::CloseObject("</NxOperandList>");
            return;
        }
        NxListArchive::SkipVersion(ar);
        DeleteAll();
        NxListArchive::LoadElements<T>(ar,
                                       [this](std::unique_ptr<T> element) { AddTail(std::move(element)); });
    }
};
