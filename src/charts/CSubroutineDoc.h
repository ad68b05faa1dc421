#pragma once
// The document of one subroutine; its flowchart id is the subroutine's id (below -1).

#include "charts/NxFlowchartDocument.h"

class CSubroutineDoc : public NxFlowchartDocument {
public:
    explicit CSubroutineDoc(int subroutineId) : NxFlowchartDocument(subroutineId) {}
    Kind GetArchiveDocumentKind() const override { return Kind::Subroutine; }
};
