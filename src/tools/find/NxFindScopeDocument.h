#pragma once
// The document a find or replace step reads one chart or subroutine through.

class NxFlowchartDocument;

// The open document of the chart (scopeKind 1) or subroutine (scopeKind 2) with the id; a chart
// that is not open is opened hidden and handed back in openedHere as well, for the caller to
// close after its step. Null without an application, for a subroutine not open, or for a chart
// the strategy cannot open.
NxFlowchartDocument* OpenFindScopeDocument(int scopeKind, int scopeId, NxFlowchartDocument*& openedHere);
