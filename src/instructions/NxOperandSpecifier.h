#pragma once
// The object one operand of an instruction names: its kind, its id and whether it belongs to
// the strategy scope (1) or to the chart or subroutine of the instruction's block (0).

#include "core/NxTypeMask.h"
#include "platform/archive/NxObject.h"

#include <cstdint>
#include <memory>

class NxOperandSpecifier : public NxObject {
    NX_DECLARE_SERIAL(NxOperandSpecifier)
public:
    // An empty mask, no object (-1) and not global: the creator sets what the operand names.
    NxOperandSpecifier() = default;
    NxOperandSpecifier(const NxTypeMask& mask, int32_t operandId, int32_t isGlobal)
        : m_TypeMask(mask), m_OperandId(operandId), m_bIsGlobal(isGlobal) {}
    NxOperandSpecifier(const NxOperandSpecifier& other) = default;
    ~NxOperandSpecifier() override = default;

    void Serialize(NxArchive& ar) override;
    virtual NxOperandSpecifier& operator=(const NxOperandSpecifier& other);
    virtual std::unique_ptr<NxOperandSpecifier> Clone() const;

    // The same object: equal masks and ids; the global flag is not compared.
    bool operator==(const NxOperandSpecifier& other) const {
        return m_TypeMask == other.m_TypeMask && m_OperandId == other.m_OperandId;
    }
    bool operator!=(const NxOperandSpecifier& other) const { return !(*this == other); }

    const NxTypeMask& GetTypeMask() const { return m_TypeMask; }
    void SetTypeMask(const NxTypeMask& mask) { m_TypeMask = mask; }
    int32_t GetOperandId() const { return m_OperandId; }
    void SetOperandId(int32_t id) { m_OperandId = id; }
    int32_t IsGlobal() const { return m_bIsGlobal; }
    void SetGlobal(int32_t isGlobal) { m_bIsGlobal = isGlobal; }

protected:
    NxTypeMask m_TypeMask;
    int32_t m_OperandId = -1;
    int32_t m_bIsGlobal = 0;
};
