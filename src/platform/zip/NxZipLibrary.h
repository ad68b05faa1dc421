#pragma once
// The zip library, loaded when the program first writes a zip rather than when it starts: with
// what it loads in turn (a cryptography and a bzip2 library) it cost a tenth of the start-up,
// and most sessions write no zip.

#include <zip.h>

#include <string>

struct NxZipCalls {
    decltype(&zip_open) open = nullptr;
    decltype(&zip_dir_add) dirAdd = nullptr;
    decltype(&zip_source_file) sourceFile = nullptr;
    decltype(&zip_source_free) sourceFree = nullptr;
    decltype(&zip_file_add) fileAdd = nullptr;
    decltype(&zip_set_file_compression) setFileCompression = nullptr;
    decltype(&zip_close) close = nullptr;
    decltype(&zip_discard) discard = nullptr;
};

namespace NxZipLibrary {

// The calls of the library installed with the program, loaded at the first call and kept; null
// when it cannot be loaded, with the reason in *error.
const NxZipCalls* Calls(std::string* error);

// The calls of the library of that file name, loaded now (each call loads it again); false with
// the reason in *error when the library or one of its calls is missing.
bool Load(const char* fileName, NxZipCalls& calls, std::string* error);

} // namespace NxZipLibrary
