/*
 * Finds the open document for a scope or opens a chart hidden, reporting through openedHere
 * whether the caller has one to close.
 */
#include "tools/find/NxFindScopeDocument.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "strategy/CStrategyDoc.h"

NxFlowchartDocument* OpenFindScopeDocument(int scopeKind, int scopeId, NxFlowchartDocument*& openedHere) {
    openedHere = nullptr;
    NxLumenApp* app = NxGetApp();
    if (!app)
        return nullptr;
    if (scopeKind == 2)
        return app->FindSubroutineDoc(scopeId);
    if (CChartDoc* open = app->FindChartDoc(scopeId))
        return open;
    CStrategyDoc* strategy = app->GetStrategyDoc();
    // The id -1 stands for all charts and has no document of its own.
    if (!strategy || scopeId == -1)
        return nullptr;
    openedHere = strategy->OpenChartById(scopeId, /*visible=*/0);
    return openedHere;
}
