#pragma once
// What an archive knows of the document it loads for: some load rules depend on whether that
// is a chart or a subroutine document and on its flowchart id.

class NxArchiveDocument {
public:
    enum class Kind { Other, Chart, Subroutine };

    virtual ~NxArchiveDocument() = default;
    virtual Kind GetArchiveDocumentKind() const = 0;
    virtual int GetFlowchartId() const = 0;
};
