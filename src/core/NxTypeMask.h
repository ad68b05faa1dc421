#pragma once
// The kind of every strategy item and of every operand: five 32-bit words in which each set
// bit names one kind of object. A mask with several bits stands for a set of kinds. Kinds are
// tested by mask operations (intersection, equality, containment), never by an object's class.
//
// w0 digital point kinds; w1 analog points, PID loops, event/reactions and their groups,
// charts and serial channels; w2 and w4 the I/O unit kinds (a 64-bit unit type, w2 the low
// word, w4 three high bits); w3 variables, tables, literals, communication handles and the
// pointer bit 0x80000000.

#include "core/NxLumenString.h"
#include "platform/archive/NxObject.h"

#include <cstdint>
#include <vector>

class NxTypeMask : public NxObject {
    NX_DECLARE_SERIAL(NxTypeMask)
public:
    static constexpr int kWordCount = 5;

    NxTypeMask() = default;
    NxTypeMask(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4);
    NxTypeMask(const NxTypeMask& other) = default;
    NxTypeMask& operator=(const NxTypeMask& other) = default;
    ~NxTypeMask() override = default;

    bool operator==(const NxTypeMask& other) const;
    bool operator!=(const NxTypeMask& other) const { return !(*this == other); }
    // True when any word is nonzero.
    bool IsNonEmpty() const;

    NxTypeMask operator&(const NxTypeMask& other) const;
    NxTypeMask operator|(const NxTypeMask& other) const;
    NxTypeMask operator^(const NxTypeMask& other) const;
    NxTypeMask& operator&=(const NxTypeMask& other);
    NxTypeMask& operator|=(const NxTypeMask& other);
    // Replaces every word by its complement; there is deliberately no complement that returns
    // a new mask: copy, invert the copy and AND.
    NxTypeMask& Invert();

    // The two tests every caller spells out: (a & b) != empty, and (a & b) == b. Word loops
    // in the header: they run for every operand and list lookup, and need no temporary mask.
    bool Intersects(const NxTypeMask& other) const {
        uint32_t common = 0;
        for (int i = 0; i < kWordCount; ++i)
            common |= m_w[i] & other.m_w[i];
        return common != 0;
    }
    bool Contains(const NxTypeMask& other) const {
        uint32_t missing = 0;
        for (int i = 0; i < kWordCount; ++i)
            missing |= other.m_w[i] & ~m_w[i];
        return missing == 0;
    }

    // The word at index 0 to 4; 0 for any other index.
    uint32_t GetWord(int index) const { return index >= 0 && index < kWordCount ? m_w[index] : 0; }
    // Stores the value and returns 1 when it has no bit outside the word's valid set (for w4:
    // 0 to 7); otherwise, or for an index outside 0 to 4, changes nothing and returns 0.
    int SetWord(int index, uint32_t value);

    // True when every bit of the low half is set in w2 and every bit of the high half in w4.
    bool ContainsUnitTypes(uint32_t unitTypeLow, uint32_t unitTypeHigh) const;

    // The keyword of the variable or table kind in w3 ("INT32_VAR", ...), "_PTR" appended for a
    // pointer; empty when w3 holds no variable or table kind.
    NxLumenString GetTypeKeyword() const;

    void Serialize(NxArchive& ar) override;

private:
    uint32_t m_w[kWordCount] = {0, 0, 0, 0, 0};
};
