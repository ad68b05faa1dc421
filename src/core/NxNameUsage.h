#pragma once
// The name test that generated names need from the strategy database: whether any item of a
// scope, of whatever kind, has a name. The strategy database (NxDataDude) implements it; the
// application object hands it out.

#include "core/NxLumenString.h"

class NxNameUsage {
public:
    virtual ~NxNameUsage() = default;
    // 1 when an item of any list of the scope has the name, compared without regard to case; 0
    // when none has or when there is no such scope.
    virtual int IsNameUsedInScope(const NxLumenString& name, int scopeKind, int scopeId) = 0;
};
