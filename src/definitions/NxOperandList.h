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

    // Removes and deletes every element.
    virtual void DeleteAll() { this->DeleteElements(); }

    // A new list holding a copy of each element; elements that make no copy are skipped.
    virtual std::unique_ptr<NxOperandList<T>> Clone() const {
        auto copy = std::make_unique<NxOperandList<T>>();
        for (const auto& slot : this->Slots()) {
            if (std::unique_ptr<T> element = NxCloneElement<T>(*slot))
                copy->AddTail(std::move(element));
        }
        return copy;
    }

    // Replaces the elements by a copy of each of the other list's.
    void CopyFrom(const NxOperandList<T>& other) {
        if (this == &other)
            return;
        DeleteAll();
        for (const auto& slot : other.Slots()) {
            if (std::unique_ptr<T> element = NxCloneElement<T>(*slot))
                AddTail(std::move(element));
        }
    }

    // Backward walk: the tail, then each element before it; null past the head.
    T* GetLast() { return this->WalkLast(); }
    T* GetPrevious() { return this->WalkPrevious(); }

    // The version word, then the element count and each element as an archived object.
    virtual void Serialize(NxArchive& ar) {
        if (ar.IsStoring()) {
            uint32_t nVersion = NxListArchive::kVersion;
            NxXmlDump::OpenObject("<NxOperandList>");
            ar << static_cast<int32_t>(nVersion);
            NxXmlDump::WriteField(&nVersion, "nVersion");
            ar.WriteCount(static_cast<uint32_t>(this->GetCount()));
            for (const auto& slot : this->Slots())
                ar.WriteObject(slot.get());
            NxXmlDump::CloseObject("</NxOperandList>");
            return;
        }
        int32_t nVersion = 0;
        ar >> nVersion; // every version has the same layout
        DeleteAll();
        const uint32_t count = NxListArchive::ReadElementCount(ar);
        for (uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<NxObject> object = NxListArchive::ReadOwnedObject(ar, NX_RUNTIME_CLASS(T));
            AddTail(std::unique_ptr<T>(static_cast<T*>(object.release())));
        }
    }
};
