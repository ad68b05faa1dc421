#pragma once
// The instruction of an action block that calls a subroutine: the called subroutine's name
// and the operand count of its definition when the call was made. The calls of commands from
// instruction extension files derive from it (NxExternalDefAction), and the external condition
// instruction is its condition counterpart (NxExternalDefCondition).

#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"

#include <cstdint>

class NxSubroutineAction : public NxAction {
    NX_DECLARE_SERIAL(NxSubroutineAction)
public:
    NxSubroutineAction() = default;
    NxSubroutineAction(const NxSubroutineAction& other) = default;
    ~NxSubroutineAction() override = default;
    // Only the instruction part, as every instruction's assignment.
    NxSubroutineAction& operator=(const NxSubroutineAction& other) {
        NxAction::operator=(other);
        return *this;
    }

    // Name, operand count, then the NxAction part.
    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxInstruction> Clone() const override;
    // The called subroutine's name (a plain action answers its definition's name).
    NxLumenString GetCommandName() const override { return m_strExternalInstructionName; }
    int IsCalledByName() const override { return 1; }
    NxLumenString GetExternalInstructionName() const override { return m_strExternalInstructionName; }
    int IsSubroutineCall() const override { return 1; }

    void SetExternalInstructionName(NxLumenString name) { m_strExternalInstructionName = std::move(name); }
    uint8_t GetNumberOfOperands() const { return m_byNumberOfOperands; }
    void SetNumberOfOperands(uint8_t count) { m_byNumberOfOperands = count; }

protected:
    NxLumenString m_strExternalInstructionName;
    uint8_t m_byNumberOfOperands = 0;
};

// The call of an action of an instruction extension file: a subroutine call that also names
// the file defining the command.
class NxExternalDefAction : public NxSubroutineAction {
    NX_DECLARE_SERIAL(NxExternalDefAction)
public:
    NxExternalDefAction() = default;
    NxExternalDefAction(const NxExternalDefAction& other) = default;
    ~NxExternalDefAction() override = default;
    NxExternalDefAction& operator=(const NxExternalDefAction& other) {
        NxAction::operator=(other);
        return *this;
    }

    // The file's path, then the NxSubroutineAction part.
    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxInstruction> Clone() const override;
    int IsSubroutineCall() const override { return 0; }

    const NxLumenString& GetExternalDefFile() const { return m_strExternalDefFile; }
    void SetExternalDefFile(NxLumenString path) { m_strExternalDefFile = std::move(path); }

private:
    NxLumenString m_strExternalDefFile;
};

// The call of a condition of an instruction extension file: the command name, the operand
// count when the call was made and the defining file.
class NxExternalDefCondition : public NxCondition {
    NX_DECLARE_SERIAL(NxExternalDefCondition)
public:
    NxExternalDefCondition() = default;
    NxExternalDefCondition(const NxExternalDefCondition& other) = default;
    ~NxExternalDefCondition() override = default;
    // Only the instruction part, as every instruction's assignment.
    NxExternalDefCondition& operator=(const NxExternalDefCondition& other) {
        NxCondition::operator=(other);
        return *this;
    }

    // Name, operand count, path, then the NxCondition part.
    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxInstruction> Clone() const override;
    // Its own name, whether or not a definition with its id is loaded.
    NxLumenString GetCommandName() const override { return m_strExternalInstructionName; }
    NxLumenString GetExternalInstructionName() const override { return m_strExternalInstructionName; }

    void SetExternalInstructionName(NxLumenString name) { m_strExternalInstructionName = std::move(name); }
    uint8_t GetNumberOfOperands() const { return m_byNumberOfOperands; }
    void SetNumberOfOperands(uint8_t count) { m_byNumberOfOperands = count; }
    const NxLumenString& GetExternalDefFile() const { return m_strExternalDefFile; }
    void SetExternalDefFile(NxLumenString path) { m_strExternalDefFile = std::move(path); }

private:
    NxLumenString m_strExternalInstructionName;
    uint8_t m_byNumberOfOperands = 0;
    NxLumenString m_strExternalDefFile;
};
