#pragma once
// The chain of elements and the walking cursor that the owning list templates share.
//
// The list owns every element it holds: emptying or destroying it deletes them, taking one out
// hands it to the caller. Positions are 0-based indexes. The cursor is the index of the
// element that the next step of a walk hands out, or npos when no walk is under way or the
// walk has run off an end; it always refers to an element of the list or is npos, so a stale
// cursor can never be stepped.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

template <class T> class NxOwningList {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    NxOwningList() = default;
    NxOwningList(const NxOwningList&) = delete;
    NxOwningList& operator=(const NxOwningList&) = delete;
    virtual ~NxOwningList() = default;

    size_t GetCount() const { return m_elements.size(); }
    bool IsEmpty() const { return m_elements.empty(); }
    // The element at a 0-based index; std::out_of_range outside 0 .. count-1.
    T* GetAt(size_t index) const {
        if (index >= m_elements.size())
            throw std::out_of_range("list index " + std::to_string(index) + " outside 0 .. " +
                                    std::to_string(m_elements.size()) + "-1");
        return m_elements[index].get();
    }
    T* GetHead() const { return IsEmpty() ? nullptr : m_elements.front().get(); }
    T* GetTail() const { return IsEmpty() ? nullptr : m_elements.back().get(); }

    // Starts a forward walk: returns the head (null for an empty list) and leaves the cursor
    // on the element after it.
    T* GetFirst() {
        m_cursor = IsEmpty() ? npos : 0;
        return GetNext();
    }
    // The element at the cursor, moving the cursor one element towards the tail; null when
    // the cursor is npos.
    T* GetNext() {
        if (m_cursor >= m_elements.size()) {
            m_cursor = npos;
            return nullptr;
        }
        T* element = m_elements[m_cursor].get();
        m_cursor = m_cursor + 1 < m_elements.size() ? m_cursor + 1 : npos;
        return element;
    }

protected:
    // Starts a backward walk: returns the tail and leaves the cursor on the element before it.
    T* WalkLast() {
        m_cursor = IsEmpty() ? npos : m_elements.size() - 1;
        return WalkPrevious();
    }
    // The element at the cursor, moving the cursor one element towards the head.
    T* WalkPrevious() {
        if (m_cursor >= m_elements.size()) {
            m_cursor = npos;
            return nullptr;
        }
        T* element = m_elements[m_cursor].get();
        m_cursor = m_cursor == 0 ? npos : m_cursor - 1;
        return element;
    }

    size_t GetCursor() const { return m_cursor; }
    void SetCursor(size_t index) { m_cursor = index < m_elements.size() ? index : npos; }
    void ClearCursor() { m_cursor = npos; }

    // The index of the first slot holding exactly that pointer, or npos. Compares pointers
    // only, so any pointer may be passed.
    size_t FindPointer(const T* element) const {
        auto it = std::find_if(m_elements.begin(), m_elements.end(),
                               [element](const std::unique_ptr<T>& slot) { return slot.get() == element; });
        return it == m_elements.end() ? npos : static_cast<size_t>(it - m_elements.begin());
    }

    const std::vector<std::unique_ptr<T>>& Slots() const { return m_elements; }

    // Inserts before the element at index (index == count appends). The cursor stays on the
    // element it was on.
    void InsertOwned(size_t index, std::unique_ptr<T> element) {
        if (index > m_elements.size())
            throw std::out_of_range("insertion index outside the list");
        m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
        if (m_cursor != npos && m_cursor >= index)
            ++m_cursor;
    }
    void AppendOwned(std::unique_ptr<T> element) { m_elements.push_back(std::move(element)); }

    // Unlinks the element at index and hands it over. A cursor on it becomes npos; a cursor on
    // another element stays on that element.
    std::unique_ptr<T> TakeOwned(size_t index) {
        if (index >= m_elements.size())
            throw std::out_of_range("removal index outside the list");
        std::unique_ptr<T> element = std::move(m_elements[index]);
        m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(index));
        if (m_cursor == index)
            m_cursor = npos;
        else if (m_cursor != npos && m_cursor > index)
            --m_cursor;
        return element;
    }

    // Deletes every element, head first, and clears the cursor.
    void DeleteElements() {
        for (std::unique_ptr<T>& slot : m_elements)
            slot.reset();
        m_elements.clear();
        m_cursor = npos;
    }

private:
    std::vector<std::unique_ptr<T>> m_elements;
    size_t m_cursor = npos;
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
