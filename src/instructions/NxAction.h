#pragma once
// An instruction of an action block: its command comes from the application's action
// catalogue. Subroutine calls and external action instructions derive from it.

#include "instructions/NxInstruction.h"

class NxAction : public NxInstruction {
    NX_DECLARE_SERIAL(NxAction)
public:
    NxAction() = default;
    NxAction(const NxAction& other) = default;
    ~NxAction() override = default;

    NxAction& operator=(const NxAction& other) {
        NxInstruction::operator=(other);
        return *this;
    }

    // Nothing of its own, then the class tag and part of NxInstruction.
    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxInstruction> Clone() const override;
    // The action definition with the instruction's definition id, or null.
    NxInstructionDefinition* GetDefinition() const override;
    void WriteListing(NxRichTextDocument& report, int ownerKind, int ownerId) const override;

    // The tooltip text of the instruction: the description in brackets (when it has two
    // characters or more), the command name, then one line per operand. The owner (kind and
    // id) is the chart or subroutine of the block.
    NxLumenString GetCodePreview(int ownerKind, int ownerId) const;
};
