#pragma once
// The stamp of a file's content: a text that names exactly these bytes (the SHA-256 of the
// content, 64 hexadecimal digits).
//
// A document file saved together with a database commit is written completely beside its
// target first; the commit records the new file's stamp, and only then does the file replace
// its target. When the program ends between the commit and the replacement, the next open
// finds the written file still beside the target and tells by its stamp whether the database
// was committed with it (finish the replacement) or not (the file is thrown away).

#include <cstdint>
#include <string>

// The stamp of the file's content (the path as the file system's bytes,
// NxFileName::ToFileSystemPath); empty when the file cannot be read, or when expectedSize is not
// negative and the file does not hold that many bytes.
std::string NxFileContentStamp(const std::string& path, int64_t expectedSize = -1);
