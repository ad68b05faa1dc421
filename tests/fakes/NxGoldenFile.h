#pragma once

// Golden files of the tests, under tests/data. With ZEL_UPDATE_GOLDEN set in the environment a
// test rewrites its golden file with what it produced; review the diff before committing it.

#include "NxTestPaths.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Whether this run rewrites the golden files instead of comparing with them.
inline bool NxUpdatingGoldens() {
    return std::getenv("ZEL_UPDATE_GOLDEN") != nullptr;
}

// The bytes of tests/data/<relativePath>; when goldens are being updated the file is first
// rewritten with actual, so the comparison that follows passes.
inline std::vector<uint8_t> NxGoldenBytes(const std::string& relativePath,
                                          const std::vector<uint8_t>& actual) {
    const std::string path = NxTestDataDir() + "/" + relativePath;
    if (NxUpdatingGoldens()) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(actual.data()), static_cast<std::streamsize>(actual.size()));
        return actual;
    }
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
