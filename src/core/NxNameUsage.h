#pragma once
// The name test that generated names need from the strategy database: whether a name is
// used in the item list that a type mask selects in a scope. The strategy database
// (NxDataDude) implements it; the application object hands it out.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

class NxNameUsage {
public:
    virtual ~NxNameUsage() = default;
    // 1 when the list that the mask selects in the scope holds the name (ignoreCase 1 compares
    // without regard to case, any other value exactly); 0 when not or when there is no such list.
    virtual int IsNameUsedInKind(const NxLumenString& name, NxTypeMask mask, int scopeKind, int scopeId,
                                 int ignoreCase) = 0;
};
