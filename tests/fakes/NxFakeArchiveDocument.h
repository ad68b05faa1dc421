#pragma once
// A document an archive can be read for, standing in for chart and subroutine documents:
// item load rules depend only on its kind and flowchart id.

#include "platform/archive/NxArchiveDocument.h"

class NxFakeArchiveDocument : public NxArchiveDocument {
public:
    NxFakeArchiveDocument(Kind kind, int flowchartId) : m_kind(kind), m_flowchartId(flowchartId) {}
    Kind GetArchiveDocumentKind() const override { return m_kind; }
    int GetFlowchartId() const override { return m_flowchartId; }

private:
    Kind m_kind;
    int m_flowchartId;
};
