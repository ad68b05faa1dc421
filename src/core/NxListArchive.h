#pragma once
// The archive form that the owning lists share: the version word they write and the element
// part (the element count, then each element as an archived object).

#include "platform/archive/NxArchive.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace NxListArchive {

// Every list writes this version; a load reads it and ignores it.
inline constexpr int32_t kVersion = 2;

// Writes the version word and opens the list's XML element with the version as its field
// "nVersion"; the caller closes the element.
void StoreVersion(NxArchive& ar, std::string_view openTag);
// Reads the version word; every version has the same layout.
void SkipVersion(NxArchive& ar);

// Reads one element of an element part: a new object of the expected class, owned by the
// caller. A list owns its elements, so an element can be neither null nor an object read
// before (a back-reference would give one object two owners): both raise NxArchiveException.
std::unique_ptr<NxObject> ReadOwnedObject(NxArchive& ar, const NxRuntimeClass* expected);

// Reads the element count of an element part, checked against what remains (each element
// takes at least its 2-byte tag).
uint32_t ReadElementCount(NxArchive& ar);

// Writes the element part of a list's elements (a range of pointers to them): the element
// count, then each element as an archived object.
template <class Elements> void StoreElements(NxArchive& ar, const Elements& elements) {
    ar.WriteCount(static_cast<uint32_t>(elements.size()));
    for (const auto* element : elements)
        ar.WriteObject(element);
}

// Reads an element part and hands each element, a new object of class T, to add in stored
// order. On an archive error the elements handed over so far stay where add put them.
template <class T, class Add> void LoadElements(NxArchive& ar, Add add) {
    const uint32_t count = ReadElementCount(ar);
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<NxObject> object = ReadOwnedObject(ar, NX_RUNTIME_CLASS(T));
        add(std::unique_ptr<T>(static_cast<T*>(object.release())));
    }
}

} // namespace NxListArchive
