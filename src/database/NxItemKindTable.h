#pragma once
// The strategy's item kinds as the tag database stores them: 15 tables of fixed-size records,
// always read and written in this order. Each kind is named by its type mask.

#include "core/NxTypeMask.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct NxItemKind {
    const char* name;
    NxTypeMask mask;
    size_t recordSize;
};

namespace NxItemKindTable {

inline constexpr int kCount = 15;
// The place of the I/O units in the table.
inline constexpr int kIoUnits = 1;
// The place of serial channels in the table; the conversion of old units runs after it.
inline constexpr int kSerialChannels = 4;

// The kinds in table order.
const std::array<NxItemKind, kCount>& Kinds();
// The index of the kind whose mask equals the mask; -1 for none.
int IndexOf(const NxTypeMask& mask);

} // namespace NxItemKindTable
