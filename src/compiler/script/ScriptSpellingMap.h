#pragma once
// What a compile found for each spelling of a name, looked up once for every name the script
// uses. Open addressing in a power-of-two table with a short inline hash: a standard map spent
// most of such a lookup calling its hash and dividing by its bucket count.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class T> class ScriptSpellingMap {
public:
    // What was kept for the spelling (compared exactly), or null.
    const T* Find(std::string_view spelling) const {
        if (m_slots.empty())
            return nullptr;
        const uint64_t hash = Hash(spelling);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask; m_slots[i].used; i = (i + 1) & mask) {
            if (m_slots[i].hash == hash && m_slots[i].spelling == spelling)
                return &m_slots[i].value;
        }
        return nullptr;
    }

    // Keeps the value for the spelling; a spelling already kept keeps its first value.
    void Insert(std::string_view spelling, T value) {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        const uint64_t hash = Hash(spelling);
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        for (; m_slots[i].used; i = (i + 1) & mask) {
            if (m_slots[i].hash == hash && m_slots[i].spelling == spelling)
                return;
        }
        m_slots[i] = Slot{std::string(spelling), hash, true, std::move(value)};
        ++m_count;
    }

private:
    struct Slot {
        std::string spelling;
        uint64_t hash = 0;
        bool used = false;
        T value{};
    };

    // FNV-1a, its high half folded into the low bits the table uses.
    static uint64_t Hash(std::string_view spelling) {
        uint64_t hash = 14695981039346656037ull;
        for (const char c : spelling) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
        return hash ^ (hash >> 32);
    }

    void Grow() {
        std::vector<Slot> old =
            std::exchange(m_slots, std::vector<Slot>(m_slots.empty() ? 16 : m_slots.size() * 2));
        const size_t mask = m_slots.size() - 1;
        for (Slot& slot : old) {
            if (!slot.used)
                continue;
            size_t i = slot.hash & mask;
            while (m_slots[i].used)
                i = (i + 1) & mask;
            m_slots[i] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};
