#pragma once
// The strategy-database scope kind (NxScopeKind: 0 strategy, 1 chart, 2 subroutine) in which an
// item of a variable scope is kept, and back.

// Variable scope 2 (a chart's variable) is kept in the chart scope, 3 (a subroutine's) in the
// subroutine scope; every other value in the strategy scope.
inline int ToLookupScope(int variableScope) {
    switch (variableScope) {
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

// The variable scope of an item kept in a database scope: the chart scope gives 2, the
// subroutine scope 3, every other value 0 (global).
inline int FromLookupScope(int lookupScope) {
    switch (lookupScope) {
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return 0;
    }
}
