#pragma once
// The owning list of the instructions of a block, in execution order, with its own walking
// cursor. Unsorted; elements are appended at the tail or inserted at an index.
//
// The element type is the instruction class: a serializable class (run-time class record)
// with its own Clone.

#include "core/NxListArchive.h"
#include "core/NxOwningList.h"
#include "core/NxXmlDump.h"

#include <cstdint>
#include <memory>
#include <stdexcept>

template <class T> class NxInstructionObjectList : public NxOwningList<T> {
public:
    using NxOwningList<T>::npos;

    NxInstructionObjectList() = default;
    ~NxInstructionObjectList() override { NxInstructionObjectList::DeleteAll(); }

    // nVersion (2), the element count, then each instruction as an archived object. A load
    // appends in stored order; on an archive error the instructions read so far stay.
    virtual void Serialize(NxArchive& ar) {
        if (ar.IsStoring()) {
            NxListArchive::StoreVersion(ar, "<NxInstructionObjectList>");
            NxListArchive::StoreElements(ar, this->Elements());
            NxXmlDump::CloseObject("</NxInstructionObjectList>");
            return;
        }
        NxListArchive::SkipVersion(ar);
        NxListArchive::LoadElements<T>(
            ar, [this](std::unique_ptr<T> instruction) { this->AppendOwned(std::move(instruction)); });
    }

    // Deletes every instruction, head first.
    virtual void DeleteAll() { this->DeleteElements(); }

    // A new list with a copy of every instruction, in the same order, owned by the caller.
    virtual std::unique_ptr<NxInstructionObjectList> Clone() {
        auto copy = std::make_unique<NxInstructionObjectList>();
        for (T* instruction : this->Elements()) {
            if (std::unique_ptr<T> instructionCopy = NxCloneElement(*instruction))
                copy->AddTail(std::move(instructionCopy));
        }
        return copy;
    }

    // Places the cursor on the instruction at the 0-based index and returns the index; -1
    // (and no cursor) when the index is outside the list.
    int SetCursorIndex(int index) {
        if (index < 0 || static_cast<size_t>(index) >= this->GetCount()) {
            this->ClearCursor();
            return -1;
        }
        this->SetCursor(static_cast<size_t>(index));
        return index;
    }

    void AddTail(std::unique_ptr<T> instruction) { InsertAt(this->GetCount(), std::move(instruction)); }
    // Inserts before the instruction at index (count appends); the cursor stays on its element.
    void InsertAt(size_t index, std::unique_ptr<T> instruction) {
        if (!instruction)
            throw std::invalid_argument("a list cannot hold a null instruction");
        this->InsertOwned(index, std::move(instruction));
    }
    // Unlinks the instruction at index and hands it over; std::out_of_range outside the list.
    std::unique_ptr<T> RemoveAt(size_t index) { return this->TakeOwned(index); }
};
