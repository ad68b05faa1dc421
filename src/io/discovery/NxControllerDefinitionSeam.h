#pragma once
// The controller definitions kept outside the strategy: the definition record of a controller
// read by its name. The strategy lifecycle installs the reader; without one nothing can be read.

#include "core/NxLumenString.h"

#include <cstdint>
#include <vector>

class NxControllerDefinitionSeam {
public:
    // The record's address text: zero-terminated, from this byte.
    static constexpr size_t kAddressOffset = 256;
    // Not defined in the current folder.
    static constexpr int kNotDefined = -102;

    virtual ~NxControllerDefinitionSeam() = default;
    // 0 when the definition of the named controller was read into the record.
    virtual int ReadCDef(const NxLumenString& controllerName, std::vector<uint8_t>& record) = 0;
};

// The installed reader (not owned), or null.
NxControllerDefinitionSeam* NxGetControllerDefinitions();
void NxSetControllerDefinitions(NxControllerDefinitionSeam* reader);
