#pragma once

#include <memory>
#include <utility>

// Hands an owned object on as the derived kind T; when it is of another kind, gives null and
// leaves the object with its owner, which frees it. A lookup by id can find an object of a
// kind the caller did not expect, and a plain dynamic_cast of release() would leak it.
template <typename T, typename Base>
std::unique_ptr<T> NxOwnedAs(std::unique_ptr<Base>&& owned) {
    T* derived = dynamic_cast<T*>(owned.get());
    if (!derived)
        return nullptr;
    owned.release();
    return std::unique_ptr<T>(derived);
}
