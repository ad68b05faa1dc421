#pragma once
// An array with a gap of free places where the last insertion or removal was: the elements
// are reached by index as in a vector, and an insertion or removal moves only the elements
// between the gap and its place. A watch window's rows are changed row after row down the list
// (each expansion a few rows below the last one), so walking down a list of many rows moves each
// row about once instead of once per change.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

template <class T> class NxGapArray {
    // Walks the elements by index, stepping over the gap; a reference reaches the element itself,
    // so the standard algorithms (rotate, a range for) work on the array as on a vector.
    template <class Array, class Value> class Walker {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Walker() = default;
        Walker(Array* array, size_t index) : m_array(array), m_index(index) {}

        reference operator*() const { return (*m_array)[m_index]; }
        pointer operator->() const { return &(*m_array)[m_index]; }
        reference operator[](difference_type offset) const { return *(*this + offset); }
        Walker& operator++() {
            ++m_index;
            return *this;
        }
        Walker operator++(int) {
            Walker was = *this;
            ++m_index;
            return was;
        }
        Walker& operator--() {
            --m_index;
            return *this;
        }
        Walker operator--(int) {
            Walker was = *this;
            --m_index;
            return was;
        }
        Walker& operator+=(difference_type offset) {
            m_index = static_cast<size_t>(static_cast<difference_type>(m_index) + offset);
            return *this;
        }
        Walker& operator-=(difference_type offset) { return *this += -offset; }
        friend Walker operator+(Walker at, difference_type offset) { return at += offset; }
        friend Walker operator+(difference_type offset, Walker at) { return at += offset; }
        friend Walker operator-(Walker at, difference_type offset) { return at -= offset; }
        friend difference_type operator-(const Walker& a, const Walker& b) {
            return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
        }
        friend bool operator==(const Walker& a, const Walker& b) { return a.m_index == b.m_index; }
        friend auto operator<=>(const Walker& a, const Walker& b) { return a.m_index <=> b.m_index; }

    private:
        Array* m_array = nullptr;
        size_t m_index = 0;
    };

public:
    using value_type = T;
    using iterator = Walker<NxGapArray, T>;
    using const_iterator = Walker<const NxGapArray, const T>;

    size_t size() const { return m_slots.size() - GapSize(); }
    bool empty() const { return size() == 0; }

    T& operator[](size_t index) { return m_slots[Slot(index)]; }
    const T& operator[](size_t index) const { return m_slots[Slot(index)]; }
    T& back() { return (*this)[size() - 1]; }
    const T& back() const { return (*this)[size() - 1]; }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size()}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Moves the value in before the index (at most size()).
    void insert(size_t index, T value) {
        MoveGapTo(index);
        if (GapSize() == 0)
            Grow(1);
        m_slots[m_gapBegin++] = std::move(value);
    }
    void push_back(T value) { insert(size(), std::move(value)); }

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

    // Drops the elements from the count on, or adds default values up to it.
    void resize(size_t count) {
        if (count < size()) {
            erase(count, size());
            return;
        }
        std::vector<T> added(count - size());
        insert(size(), added);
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
