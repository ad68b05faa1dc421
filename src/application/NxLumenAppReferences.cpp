// The application's hook for the reference bookkeeping of a chart or subroutine being saved: the
// documents sit below the strategy layer that owns the repairs, so they reach them through here.

#include "application/NxLumenApp.h"

#include "strategy/NxReferenceCounting.h"

void NxLumenApp::RebuildScopeReferences(int scopeKind, int scopeId) {
    RepairDuplicateIds(scopeKind, scopeId);
    RecountBlockReferences(scopeKind, scopeId);
}
