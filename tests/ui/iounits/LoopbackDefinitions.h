#pragma once
// The controller definitions of the detection tests: every engine's record names the loopback
// address, where the fake I/O unit listens.

#include "io/discovery/NxControllerDefinitionSeam.h"

#include <cstring>
#include <vector>

namespace iounits_test {

class LoopbackDefinitions : public NxControllerDefinitionSeam {
public:
    int ReadCDef(const NxLumenString&, std::vector<uint8_t>& record) override {
        record.assign(512, 0);
        std::memcpy(record.data() + kAddressOffset, "127.0.0.1", 9);
        return 0;
    }
};

} // namespace iounits_test
