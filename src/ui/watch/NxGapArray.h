#pragma once
// An array with a gap of free places where the last insertion or removal was: the elements
// are reached by index as in a vector, and an insertion or removal moves only the elements
// between the gap and its place. A watch list is changed row after row down the list (each
// expansion a few rows below the last one), so walking down a list of many rows moves each row
// about once instead of once per change.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

template <class T> class NxGapArray {
public:
    size_t size() const { return m_slots.size() - GapSize(); }
    bool empty() const { return size() == 0; }

    T& operator[](size_t index) { return m_slots[Slot(index)]; }
    const T& operator[](size_t index) const { return m_slots[Slot(index)]; }

    // Moves the values in before the index (at most size()).
    void insert(size_t index, std::vector<T>& values) {
        MoveGapTo(index);
        if (GapSize() < values.size())
            Grow(values.size());
        std::move(values.begin(), values.end(), m_slots.begin() + static_cast<std::ptrdiff_t>(m_gapBegin));
        m_gapBegin += values.size();
    }

    // Removes the elements from first up to (not including) last.
    void erase(size_t first, size_t last) {
        if (first >= last)
            return;
        MoveGapTo(first);
        const auto from = m_slots.begin() + static_cast<std::ptrdiff_t>(m_gapEnd);
        const auto to = from + static_cast<std::ptrdiff_t>(last - first);
        // Slots in the gap hold default values, so what they owned goes now.
        for (auto place = from; place != to; ++place)
            *place = T();
        m_gapEnd += last - first;
    }

    void clear() {
        m_slots.clear();
        m_gapBegin = m_gapEnd = 0;
    }

private:
    size_t GapSize() const { return m_gapEnd - m_gapBegin; }
    size_t Slot(size_t index) const { return index < m_gapBegin ? index : index + GapSize(); }

    void MoveGapTo(size_t index) {
        const auto places = m_slots.begin();
        if (index < m_gapBegin) {
            // The elements from the index up to the gap go to its far end.
            const size_t count = m_gapBegin - index;
            std::move_backward(places + static_cast<std::ptrdiff_t>(index),
                               places + static_cast<std::ptrdiff_t>(m_gapBegin),
                               places + static_cast<std::ptrdiff_t>(m_gapEnd));
            m_gapBegin -= count;
            m_gapEnd -= count;
        } else if (index > m_gapBegin) {
            // The elements after the gap up to the index go to its near end.
            const size_t count = index - m_gapBegin;
            std::move(places + static_cast<std::ptrdiff_t>(m_gapEnd),
                      places + static_cast<std::ptrdiff_t>(m_gapEnd + count),
                      places + static_cast<std::ptrdiff_t>(m_gapBegin));
            m_gapBegin += count;
            m_gapEnd += count;
        }
    }

    // Widens the gap to hold at least wanted elements, keeping the array's order.
    void Grow(size_t wanted) {
        const size_t used = size();
        const size_t capacity = std::max({m_slots.size() * 2, used + wanted, size_t{16}});
        std::vector<T> places(capacity);
        const auto begin = m_slots.begin();
        std::move(begin, begin + static_cast<std::ptrdiff_t>(m_gapBegin), places.begin());
        const size_t after = m_slots.size() - m_gapEnd;
        std::move(begin + static_cast<std::ptrdiff_t>(m_gapEnd), m_slots.end(),
                  places.end() - static_cast<std::ptrdiff_t>(after));
        m_slots = std::move(places);
        m_gapEnd = capacity - after;
    }

    std::vector<T> m_slots;
    size_t m_gapBegin = 0;
    size_t m_gapEnd = 0;
};
