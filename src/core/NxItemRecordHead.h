#pragma once
// The fixed layout that starts every item kind's record in the tag database: packed,
// little-endian, 212 bytes; the item kind's own fields follow at offset 212. Records are
// read and written field by field through NxRecordBytes, never by casting a struct.
//
//   offset  size  content
//        0    51  name, NUL-terminated (at most 50 characters)
//       51     4  id, int32
//       55     4  the item's own reference count, int32 (not the total)
//       59   128  description, NUL-terminated (at most 127 characters)
//      187    20  the five type-mask words, word 0 first
//      207     1  security level
//      208     4  global flag, int32
//
// Longer names and descriptions are cut to 50 and 127 characters when written, so the
// NUL always fits.

#include <array>
#include <cstddef>
#include <cstdint>

namespace NxItemRecordHead {

inline constexpr size_t kSize = 212;

inline constexpr size_t kNameOffset = 0;
inline constexpr size_t kNameFieldSize = 51;
inline constexpr size_t kMaxNameLength = 50;
inline constexpr size_t kIdOffset = 51;
inline constexpr size_t kRefCountOffset = 55;
inline constexpr size_t kDescriptionOffset = 59;
inline constexpr size_t kDescriptionFieldSize = 128;
inline constexpr size_t kMaxDescriptionLength = 127;
inline constexpr size_t kTypeMaskOffset = 187;
inline constexpr size_t kSecurityOffset = 207;
inline constexpr size_t kGlobalOffset = 208;

// A record that holds only the head.
using Bytes = std::array<uint8_t, kSize>;

} // namespace NxItemRecordHead
