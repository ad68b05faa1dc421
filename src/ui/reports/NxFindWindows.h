#pragma once
// The application's Find and Find and Replace windows (NxLumenApp::SetFindWindowFactory). They
// are top-level windows of their own: the block editors they open run modal to the main window
// and leave them usable.

#include "application/NxFindWindowSeam.h"

// A new window of the kind for the scope (1: the strategy's charts with the active chart's id or
// -1; 2: the subroutine with the id); the application keeps it until it says it closed.
NxFindWindowSeam* MakeFindWindow(NxFindWindowSeam::Kind kind, int scopeKind, int scopeId, int /*unused*/);
