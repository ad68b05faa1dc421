#include "charts/NxFlowchartDocument.h"

NxFlowchartDocument::~NxFlowchartDocument() = default;

int NxFlowchartDocument::AddBlock(const NxLumenString&, int, int, int) {
    return 0;
}

void NxFlowchartDocument::CenterFirstViewOnFirstBlock() {}

int NxFlowchartDocument::RetypeItemReferences(const NxLumenItem&, NxTypeMask) {
    return 0;
}

void NxFlowchartDocument::SetNeedsCompile(int) {}

void NxFlowchartDocument::SetModifiedFlag(int) {}

int NxFlowchartDocument::OnSaveDocument(const NxFileName&) {
    return 0;
}

void NxFlowchartDocument::OnCloseDocument() {}
