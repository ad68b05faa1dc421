/*
 * Moves a 64-bit value through an archive as two 32-bit words, which Load must read in the order
 * Store wrote them.
 */
#include "items/NxInt64Halves.h"

#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"

namespace NxInt64Halves {

void Store(NxArchive& ar, int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    const auto high = static_cast<uint32_t>(bits >> 32);
    const auto low = static_cast<uint32_t>(bits);
    ar << high << low;
    NxXmlDump::WriteField(&high, "nInitializeValuePart");
    NxXmlDump::WriteField(&low, "nInitializeValuePart");
}

int64_t Load(NxArchive& ar) {
    uint32_t high = 0;
    uint32_t low = 0;
    ar >> high >> low;
    // Widening high before the shift keeps its bits: 0xFFFFFFFF and 0xFFFFFFFB give -5 again.
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

} // namespace NxInt64Halves
