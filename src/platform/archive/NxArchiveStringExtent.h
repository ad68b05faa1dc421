#pragma once
// The extent of an archive string (NxArchive::ReadString) read without an archive: for callers
// that try many places of one archive and must not pay for a copy or an exception at each.

#include <cstddef>
#include <cstdint>

// The bytes (length prefix and characters) of the string that starts at data; 0 where
// NxArchive::ReadString would fail there, taking available as the end of the archive.
size_t NxArchiveStringExtent(const uint8_t* data, size_t available);
