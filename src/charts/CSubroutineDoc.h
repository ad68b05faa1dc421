#pragma once
// The document of one subroutine; its flowchart id is the subroutine's id (below -1) and its
// graphics are the subroutine scope (kind 2) of the strategy database.

#include "charts/NxFlowchartDocument.h"

class CSubroutineDoc : public NxFlowchartDocument {
public:
    CSubroutineDoc() = default;
    explicit CSubroutineDoc(int subroutineId) : NxFlowchartDocument(subroutineId) {}
    Kind GetArchiveDocumentKind() const override { return Kind::Subroutine; }
    int GetScopeKind() const override { return 2; }
};
