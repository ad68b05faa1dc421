#pragma once
// Kinds one by one: a kind is one bit of one of the five type-mask words.

#include "core/NxTypeMask.h"

#include <cstdint>
#include <vector>

inline NxTypeMask KindMask(int word, uint32_t bit) {
    uint32_t words[5] = {};
    words[word] = bit;
    return NxTypeMask(words[0], words[1], words[2], words[3], words[4]);
}

// Every kind a mask allows, variables, tables and literals (fourth word) first, then the other
// words in order, each from its lowest bit.
inline std::vector<NxTypeMask> KindsOf(const NxTypeMask& allowed) {
    std::vector<NxTypeMask> kinds;
    for (int word : {3, 0, 1, 2, 4}) {
        for (int n = 0; n < 32; ++n) {
            if (allowed.GetWord(word) & (1u << n))
                kinds.push_back(KindMask(word, 1u << n));
        }
    }
    return kinds;
}
