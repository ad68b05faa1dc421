#pragma once
// The archive form of a 64-bit initial value, shared by the 64-bit variable and the 64-bit
// table: two DWORDs, the high half first.

#include <cstdint>

class NxArchive;

namespace NxInt64Halves {

// Writes the two halves and dumps each under the member name "nInitializeValuePart".
void Store(NxArchive& ar, int64_t value);
// Reads the two halves back; the low half is taken unsigned (its top bit is not a sign).
int64_t Load(NxArchive& ar);

} // namespace NxInt64Halves
