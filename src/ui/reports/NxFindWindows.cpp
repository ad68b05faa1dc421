/*
 * Creates the search window for a scope: the kind replace gives the replacing dialog, any other
 * kind the plain one, both without a parent.
 */
#include "ui/reports/NxFindWindows.h"

#include "ui/reports/NxDlgFind.h"
#include "ui/reports/NxDlgReplace.h"

NxFindWindowSeam* MakeFindWindow(NxFindWindowSeam::Kind kind, int scopeKind, int scopeId, int) {
    if (kind == NxFindWindowSeam::replace)
        return new NxDlgReplace(nullptr, scopeKind, scopeId);
    return new NxDlgFind(nullptr, scopeKind, scopeId);
}
