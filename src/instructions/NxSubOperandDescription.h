#pragma once
// One parameter of a subroutine: the operand description of the call, the subroutine's local
// variable that receives a by-value parameter, the status-result flag and four words the
// parameter dialogs keep while the parameter is edited (copied, never stored). Also the kind
// rules of subroutine parameters.

#include "definitions/NxOperandDescription.h"

#include <array>
#include <cstdint>
#include <memory>

class NxRichTextDocument;

class NxSubOperandDescription : public NxOperandDescription {
    NX_DECLARE_SERIAL(NxSubOperandDescription)
public:
    NxSubOperandDescription() = default;
    NxSubOperandDescription(const NxSubOperandDescription& other) = default;
    NxSubOperandDescription& operator=(const NxSubOperandDescription& other) = default;
    ~NxSubOperandDescription() override = default;

    // Pseudo name, the status-result flag (from schema 3; older ones are no result), then the
    // NxOperandDescription part.
    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxOperandDescription> Clone() const override;

    // The parameter's entry in the subroutine database report: name, prompt, kind and the
    // reference count of its local variable in the subroutine (id), "Unknown" without one.
    void PrintDatabaseEntry(NxRichTextDocument& report, int subroutineId) const;

    const NxLumenString& GetOperandPseudoName() const { return m_strOperandPseudoName; }
    void SetOperandPseudoName(NxLumenString name) { m_strOperandPseudoName = std::move(name); }
    int32_t GetSubResult() const { return m_bSubResult; }
    void SetSubResult(int32_t result) { m_bSubResult = result; }
    std::array<int32_t, 4>& GetWorkingWords() { return m_WorkingWords; }

private:
    NxLumenString m_strOperandPseudoName;
    std::array<int32_t, 4> m_WorkingWords{0, -1, 0, -1};
    int32_t m_bSubResult = 0;
};

// (The kinds a call may pass for a parameter: GetSubroutineArgumentMask, NxOperandForms.h.)
// The kind of the local variable that receives a by-value parameter of the kind (the kind
// itself for other kinds).
NxTypeMask GetParameterVariableMask(const NxTypeMask& parameterKind);
