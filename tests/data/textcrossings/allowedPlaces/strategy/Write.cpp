/*
 * Opens the file through ToFileSystemPath in binary mode, emptying existing content.
 */
#include "core/NxFileName.h"
#include <fstream>

void Write(const NxFileName& path) {
    std::ofstream out(path.ToFileSystemPath(), std::ios::binary);
}
