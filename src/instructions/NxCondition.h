#pragma once
// An instruction of a condition block: its command comes from the application's condition
// catalogue. External condition instructions derive from it.

#include "instructions/NxInstruction.h"

class NxCondition : public NxInstruction {
    NX_DECLARE_SERIAL(NxCondition)
public:
    NxCondition() = default;
    NxCondition(const NxCondition& other) = default;
    ~NxCondition() override = default;

    NxCondition& operator=(const NxCondition& other) {
        NxInstruction::operator=(other);
        return *this;
    }

    // Nothing of its own, then the class tag and part of NxInstruction.
    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxInstruction> Clone() const override;
    // The condition definition with the instruction's definition id, or null.
    NxInstructionDefinition* GetDefinition() const override;
    void WriteListing(NxRichTextDocument& report, int ownerKind, int ownerId) const override;

    // The tooltip text of the instruction: the description in brackets (when it has two
    // characters or more), the first operand, the command name, the other operands and an
    // empty line. The owner (kind and id) is the chart or subroutine of the block.
    NxLumenString GetCodePreview(int ownerKind, int ownerId) const;
};
