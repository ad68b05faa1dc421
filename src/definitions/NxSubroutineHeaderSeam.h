#pragma once
// What the instruction catalogue asks of a subroutine file, whose document lives above the
// definitions: the instruction group and the operands of the subroutine's call, read from the
// file's head. The chart folder installs the one implementation when the program loads.

#include "core/NxFileName.h"
#include "definitions/NxOperandDescription.h"
#include "definitions/NxOperandList.h"

#include <cstdint>

class NxSubroutineHeaderSeam {
public:
    virtual ~NxSubroutineHeaderSeam() = default;

    // The group and operands (each when given) of the subroutine file's call; 0 when its head
    // cannot be read.
    virtual int ReadHeader(const NxFileName& path, uint16_t* group,
                           NxOperandList<NxOperandDescription>* operands) const = 0;

    // The installed implementation; null when none is.
    static const NxSubroutineHeaderSeam* Get();
    static void Install(const NxSubroutineHeaderSeam* seam);
};
