/*
 * Keeps owned elements as untyped pointers in a vector, with one cursor that both walk directions
 * share. RawFirst and RawLast place the cursor and let RawNext or RawPrevious hand out the
 * element, so starting a second walk replaces the first. Insertion and removal correct the cursor
 * by index, and DeleteElements sends what remains through the stored deleter.
 */
#include "core/NxOwningListBase.h"

#include <stdexcept>
#include <string>

NxOwningListBase::~NxOwningListBase() {
    DeleteElements();
}

void* NxOwningListBase::RawAt(size_t index) const {
    if (index >= m_elements.size())
        throw std::out_of_range("list index " + std::to_string(index) + " outside 0 .. " +
                                std::to_string(m_elements.size()) + "-1");
    return m_elements[index];
}

void* NxOwningListBase::RawFirst() {
    m_cursor = IsEmpty() ? npos : 0;
    return RawNext();
}

void* NxOwningListBase::RawNext() {
    // npos is the largest size_t, so this one test covers both an ended walk and an empty list.
    if (m_cursor >= m_elements.size()) {
        m_cursor = npos;
        return nullptr;
    }
    void* element = m_elements[m_cursor];
    m_cursor = m_cursor + 1 < m_elements.size() ? m_cursor + 1 : npos;
    return element;
}

void* NxOwningListBase::RawLast() {
    m_cursor = IsEmpty() ? npos : m_elements.size() - 1;
    return RawPrevious();
}

void* NxOwningListBase::RawPrevious() {
    if (m_cursor >= m_elements.size()) {
        m_cursor = npos;
        return nullptr;
    }
    void* element = m_elements[m_cursor];
    m_cursor = m_cursor == 0 ? npos : m_cursor - 1;
    return element;
}

size_t NxOwningListBase::FindPointer(const void* element) const {
    // From both ends at once (a list holds an element once): an element near either end, the
    // head or the tail where lists grow, is found in a few steps.
    size_t front = 0;
    size_t back = m_elements.size();
    while (front < back) {
        if (m_elements[front] == element)
            return front;
        // back is one past the last unchecked slot, hence the decrement before the read; three
        // elements are probed as 0, 2, 1, 1.
        if (m_elements[--back] == element)
            return back;
        ++front;
    }
    return npos;
}

void NxOwningListBase::RawInsert(size_t index, void* owned) {
    try {
        if (index > m_elements.size())
            throw std::out_of_range("insertion index outside the list");
        m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(index), owned);
    } catch (...) {
        // The typed callers have already released their unique_ptr, so without this delete a
        // failed insertion would leak the element.
        m_deleter(owned);
        throw;
    }
    ++m_chainVersion;
    // With the cursor at 2, inserting at 2 moves it to 3, while inserting at 3 leaves it alone.
    if (m_cursor != npos && m_cursor >= index)
        ++m_cursor;
}

void* NxOwningListBase::RawTake(size_t index) {
    if (index >= m_elements.size())
        throw std::out_of_range("removal index outside the list");
    void* element = m_elements[index];
    m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(index));
    ++m_chainVersion;
    if (m_cursor == index)
        m_cursor = npos;
    else if (m_cursor != npos && m_cursor > index)
        --m_cursor;
    return element;
}

void NxOwningListBase::DeleteElements() {
    for (void*& slot : m_elements) {
        void* element = slot;
        // The slot is cleared before the deleter runs, so the chain does not hold a pointer to an
        // element being destroyed.
        slot = nullptr;
        if (element)
            m_deleter(element);
    }
    m_elements.clear();
    m_cursor = npos;
    ++m_chainVersion;
}
