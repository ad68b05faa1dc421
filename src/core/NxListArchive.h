#pragma once
// The archive form that the owning lists share: the version word they write and the element
// part (the element count, then each element as an archived object).

#include "platform/archive/NxArchive.h"

#include <cstdint>
#include <memory>

namespace NxListArchive {

// Every list writes this version; a load reads it and ignores it.
inline constexpr int32_t kVersion = 2;

// Reads one element of an element part: a new object of the expected class, owned by the
// caller. A list owns its elements, so an element can be neither null nor an object read
// before (a back-reference would give one object two owners): both raise NxArchiveException.
std::unique_ptr<NxObject> ReadOwnedObject(NxArchive& ar, const NxRuntimeClass* expected);

// Reads the element count of an element part, checked against what remains (each element
// takes at least its 2-byte tag).
uint32_t ReadElementCount(NxArchive& ar);

} // namespace NxListArchive
