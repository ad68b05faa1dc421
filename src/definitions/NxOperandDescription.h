#pragma once
// What one operand of a command accepts: the object kinds, the conversion the code emitter
// applies, the prompt of the instruction editor and the controller text around the operand.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "platform/archive/NxObject.h"

#include <cstdint>
#include <memory>

class NxOperandDescription : public NxObject {
    NX_DECLARE_SERIAL(NxOperandDescription)
public:
    NxOperandDescription() = default;
    NxOperandDescription(const NxOperandDescription& other) = default;
    NxOperandDescription& operator=(const NxOperandDescription& other) = default;
    ~NxOperandDescription() override = default;

    // Schema 1 and 2 archives hold neither prefix nor suffix.
    void Serialize(NxArchive& ar) override;
    virtual std::unique_ptr<NxOperandDescription> Clone() const;

    bool operator==(const NxOperandDescription& other) const;

    const NxTypeMask& GetTypeMask() const { return m_TypeMask; }
    NxTypeMask& GetTypeMask() { return m_TypeMask; }
    void SetTypeMask(const NxTypeMask& mask) { m_TypeMask = mask; }
    int32_t GetConversionType() const { return m_byForthConversiontype; }
    void SetConversionType(int32_t type) { m_byForthConversiontype = type; }
    const NxLumenString& GetPrompt() const { return m_strPrompt; }
    void SetPrompt(NxLumenString prompt) { m_strPrompt = std::move(prompt); }
    const NxLumenString& GetForthPrefix() const { return m_strForthPrefix; }
    void SetForthPrefix(NxLumenString prefix) { m_strForthPrefix = std::move(prefix); }
    const NxLumenString& GetForthSuffix() const { return m_strForthSuffix; }
    void SetForthSuffix(NxLumenString suffix) { m_strForthSuffix = std::move(suffix); }

protected:
    NxTypeMask m_TypeMask;
    int32_t m_byForthConversiontype = 0;
    NxLumenString m_strPrompt;
    NxLumenString m_strForthPrefix;
    NxLumenString m_strForthSuffix;
};
