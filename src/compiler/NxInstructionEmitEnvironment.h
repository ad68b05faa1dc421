#pragma once
// The instruction code emitter's view of the open strategy: the strategy document's options
// and subroutine naming scheme, the open chart and subroutine documents, and the string
// literal check. The application installs one for its lifetime.

#include "instructions/NxInstructionEmitSeam.h"

class NxInstructionEmitEnvironment : public NxInstructionEmitSeam {
public:
    int32_t GetFeatureFlags(int scopeKind, int scopeId) const override;
    int UsesSubroutinePointers() const override;
    int IsSubroutineIncluded(const NxLumenString& name) const override;
    std::string GetDocumentTitle(int scopeKind, int scopeId) const override;
    int IsInstructionAnnotationOn() const override { return m_bAnnotate; }
    bool CheckStringLiteral(const NxLumenItem& item) const override;
    int GetReactionDefinitionId(const NxLumenItem& item) const override;

    // The developer compile's instruction annotation lines.
    void SetInstructionAnnotation(int annotate) { m_bAnnotate = annotate; }

private:
    int m_bAnnotate = 0;
};
