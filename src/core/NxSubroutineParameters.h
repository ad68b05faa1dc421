#pragma once
// What the model core reads of an open subroutine document's parameter list: how many
// parameters it has and the name and kind of each. The subroutine document implements it; the
// application finds it by the document's flowchart id.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

class NxSubroutineParameters {
public:
    virtual ~NxSubroutineParameters() = default;
    virtual int GetParameterCount() const = 0;
    // The mask of the parameter at a 0-based index; empty when the index has no parameter.
    virtual NxTypeMask GetParameterMask(int index) const = 0;
    // The name of the parameter at a 0-based index; empty when the index has no parameter.
    virtual NxLumenString GetParameterName(int /*index*/) const { return {}; }
};
