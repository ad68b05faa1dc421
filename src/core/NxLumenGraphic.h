#pragma once
// A graphic of a chart or subroutine flowchart (block, connection, text). The strategy
// database keeps a list of them per chart and subroutine scope; every graphic kind derives
// from this class and copies itself with Clone.

#include "core/NxLumenObject.h"

#include <memory>

class NxLumenGraphic : public NxLumenObject {
    NX_DECLARE_DYNAMIC(NxLumenGraphic)
public:
    NxLumenGraphic() = default;
    NxLumenGraphic(const NxLumenGraphic& other) = default;
    NxLumenGraphic& operator=(const NxLumenGraphic& other) = default;
    ~NxLumenGraphic() override;

    // A new copy of the most derived class, owned by the caller.
    virtual std::unique_ptr<NxLumenGraphic> Clone() const;
};
