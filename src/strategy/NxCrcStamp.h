#pragma once
// The checksum stamp of run and download files: the MD5 of every line but the date, time and
// checksum stamp lines (line ends not hashed), written as 32 upper-case hex digits into the
// first line that starts with ": CRCSTAMP".

#include "core/NxLumenString.h"

#include <cstddef>
#include <string>
#include <string_view>

struct NxCrcStampPlace {
    static constexpr size_t npos = std::string::npos;
    // Where the stamp goes (the start of the first checksum line); npos without one.
    size_t offset = npos;
    // ": CRCSTAMP  .\" " and the digits: written over the line's start.
    std::string text;
};

// The stamp of the bytes (as a file holds them).
NxCrcStampPlace NxFindCrcStamp(std::string_view bytes);
// Writes the stamp into the bytes, as StampCrc does into a file.
void NxStampCrc(std::string& bytes);
// The 32 digits of the first checksum line of the text; empty without one.
NxLumenString NxReadCrcStamp(std::string_view text);
