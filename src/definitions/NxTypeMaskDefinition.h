#pragma once
// The display name of one kind bit, read from the type-mask definition file. The mask's
// naming operations walk the application's list of these in load order.

#include "core/NxTypeMask.h"
#include "definitions/NxDefinition.h"

#include <memory>

class NxTypeMaskDefinition : public NxDefinition {
    NX_DECLARE_DYNAMIC(NxTypeMaskDefinition)
public:
    NxTypeMaskDefinition() = default;
    NxTypeMaskDefinition(NxLumenString name, uint32_t flags, const NxTypeMask& mask);
    NxTypeMaskDefinition(const NxTypeMaskDefinition& other) = default;
    NxTypeMaskDefinition& operator=(const NxTypeMaskDefinition& other) = default;
    ~NxTypeMaskDefinition() override = default;

    // One line: the bit in hex, the word index (0 to 4; any other leaves the mask empty), the
    // filter flags in hex and the display name (the rest of the line, trimmed).
    int ReadRecord(NxTextFileReader& file) override;

    std::unique_ptr<NxTypeMaskDefinition> Clone() const {
        return std::make_unique<NxTypeMaskDefinition>(*this);
    }

    const NxLumenString& GetDescription() const { return m_strDescription; }
    const NxTypeMask& GetTypeMask() const { return m_TypeMask; }

private:
    NxLumenString m_strDescription;
    NxTypeMask m_TypeMask;
};
