#pragma once
// Room for the records of one item kind as the tag database hands them over. The bytes are not
// zeroed: the read fills every record it was asked for. One buffer serves every kind of an open,
// so its pages are touched once and not once per kind; Release gives them back when the open has
// made its items.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

class NxRecordBuffer {
public:
    // Room for size bytes (the contents left from earlier use), or null when it cannot be had.
    uint8_t* Reserve(size_t size) {
        if (size > m_size) {
            m_bytes.reset();
            m_size = 0;
            m_bytes.reset(new (std::nothrow) uint8_t[size]);
            if (!m_bytes)
                return nullptr;
            m_size = size;
        }
        return m_bytes.get();
    }
    void Release() {
        m_bytes.reset();
        m_size = 0;
    }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
};
