#pragma once
// The untyped part of the owning list templates: the chain of elements and the walking
// cursor, compiled once for every element type. The typed templates (NxOwningList and the
// lists built on it) only cast.
//
// The list owns every element it holds: emptying or destroying it deletes them, taking one out
// hands it to the caller. Positions are 0-based indexes. The cursor is the index of the
// element that the next step of a walk hands out, or npos when no walk is under way or the
// walk has run off an end; it always refers to an element of the list or is npos, so a stale
// cursor can never be stepped.
//
// Elements are held as void*; the typed layer stores only pointers to its element type, so
// every pointer cast back is the pointer that was stored. Deleting goes through the deleter
// that the typed layer hands over, the typed delete of its element type.

#include <cstddef>
#include <cstdint>
#include <vector>

class NxOwningListBase {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    NxOwningListBase(const NxOwningListBase&) = delete;
    NxOwningListBase& operator=(const NxOwningListBase&) = delete;
    // Deletes every element, head first.
    virtual ~NxOwningListBase();

    size_t GetCount() const { return m_elements.size(); }
    bool IsEmpty() const { return m_elements.empty(); }
    // A number that changes whenever an element is inserted into the chain or taken out of it
    // (and never otherwise): equal numbers mean the same elements in the same order.
    uint64_t GetChainVersion() const { return m_chainVersion; }

protected:
    using Deleter = void (*)(void* element);
    explicit NxOwningListBase(Deleter deleter) : m_deleter(deleter) {}

    // The element at a 0-based index; std::out_of_range outside 0 .. count-1.
    void* RawAt(size_t index) const;
    void* RawHead() const { return IsEmpty() ? nullptr : m_elements.front(); }
    void* RawTail() const { return IsEmpty() ? nullptr : m_elements.back(); }
    const std::vector<void*>& RawSlots() const { return m_elements; }

    // Starts a forward walk: returns the head (null for an empty list) and leaves the cursor
    // on the element after it.
    void* RawFirst();
    // The element at the cursor, moving the cursor one element towards the tail; null when
    // the cursor is npos.
    void* RawNext();
    // Starts a backward walk: returns the tail and leaves the cursor on the element before it.
    void* RawLast();
    // The element at the cursor, moving the cursor one element towards the head.
    void* RawPrevious();

    size_t GetCursor() const { return m_cursor; }
    void SetCursor(size_t index) { m_cursor = index < m_elements.size() ? index : npos; }
    void ClearCursor() { m_cursor = npos; }

    // The index of the first slot holding exactly that pointer, or npos. Compares pointers
    // only, so any pointer may be passed.
    size_t FindPointer(const void* element) const;

    // Takes the element over and inserts it before the element at index (index == count
    // appends). The cursor stays on the element it was on. When the insertion fails
    // (std::out_of_range for an index past the tail, or no memory) the element is deleted.
    void RawInsert(size_t index, void* owned);
    // Unlinks the element at index and hands it over. A cursor on it becomes npos; a cursor on
    // another element stays on that element.
    void* RawTake(size_t index);
    // Deletes every element, head first, and clears the cursor.
    void DeleteElements();
    // Deletes one element that the list owns but no longer holds.
    void DeleteElement(void* element) const { m_deleter(element); }

private:
    Deleter m_deleter;
    std::vector<void*> m_elements;
    size_t m_cursor = npos;
    uint64_t m_chainVersion = 0;
};

// The elements of an owning list in list order as T*, for range-for.
template <class T> class NxElementRange {
public:
    class Iterator {
    public:
        explicit Iterator(void* const* at) : m_at(at) {}
        T* operator*() const { return static_cast<T*>(*m_at); }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const = default;

    private:
        void* const* m_at;
    };

    explicit NxElementRange(const std::vector<void*>& chain) : m_chain(chain) {}
    Iterator begin() const { return Iterator(m_chain.data()); }
    Iterator end() const { return Iterator(m_chain.data() + m_chain.size()); }
    size_t size() const { return m_chain.size(); }

private:
    const std::vector<void*>& m_chain;
};
