#pragma once
// The typed layer of the owning lists: NxOwningList<T> is the untyped chain of
// NxOwningListBase (or of a richer untyped base such as NxLumenObjectListBase) seen as a list
// of T. Everything here only casts; the work is done once, in the base.

#include "core/NxOwningListBase.h"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

template <class T, class Base = NxOwningListBase> class NxOwningList : public Base {
public:
    using Base::npos;

    // The arguments after the deleter go to the untyped base.
    template <class... BaseArgs>
    explicit NxOwningList(BaseArgs&&... baseArgs) : Base(&DeleteTyped, std::forward<BaseArgs>(baseArgs)...) {}

    // The element at a 0-based index; std::out_of_range outside 0 .. count-1.
    T* GetAt(size_t index) const { return Cast(this->RawAt(index)); }
    T* GetHead() const { return Cast(this->RawHead()); }
    T* GetTail() const { return Cast(this->RawTail()); }

    // Starts a forward walk: returns the head (null for an empty list) and leaves the cursor
    // on the element after it.
    T* GetFirst() { return Cast(this->RawFirst()); }
    // The element at the cursor, moving the cursor one element towards the tail; null when
    // the cursor is npos.
    T* GetNext() { return Cast(this->RawNext()); }

protected:
    static T* Cast(void* element) { return static_cast<T*>(element); }

    // Starts a backward walk: returns the tail and leaves the cursor on the element before it.
    T* WalkLast() { return Cast(this->RawLast()); }
    // The element at the cursor, moving the cursor one element towards the head.
    T* WalkPrevious() { return Cast(this->RawPrevious()); }

    // The elements in list order.
    NxElementRange<T> Elements() const { return NxElementRange<T>(this->RawSlots()); }

    // Inserts before the element at index (index == count appends). The cursor stays on the
    // element it was on.
    void InsertOwned(size_t index, std::unique_ptr<T> element) { this->RawInsert(index, element.release()); }
    void AppendOwned(std::unique_ptr<T> element) { this->RawInsert(this->GetCount(), element.release()); }
    // Unlinks the element at index and hands it over. A cursor on it becomes npos; a cursor on
    // another element stays on that element.
    std::unique_ptr<T> TakeOwned(size_t index) { return std::unique_ptr<T>(Cast(this->RawTake(index))); }

private:
    static void DeleteTyped(void* element) { delete static_cast<T*>(element); }
};

// The element's own copy operation, whatever its form: a raw pointer or a std::unique_ptr to
// the element class or to one of its bases (an item clone returns std::unique_ptr<NxLumenItem>
// for every item class). Null when the element made no copy.
template <class T> std::unique_ptr<T> NxCloneElement(const T& element) {
    auto copy = element.Clone();
    if constexpr (std::is_pointer_v<decltype(copy)>) {
        return std::unique_ptr<T>(copy);
    } else {
        using Copied = typename decltype(copy)::element_type;
        if constexpr (std::is_convertible_v<Copied*, T*>) {
            return std::unique_ptr<T>(copy.release());
        } else {
            // The copy of a T is a T: the clone of the most derived class.
            if (copy && !dynamic_cast<T*>(copy.get()))
                throw std::logic_error("an element's clone is not of the element's class");
            return std::unique_ptr<T>(static_cast<T*>(copy.release()));
        }
    }
}
