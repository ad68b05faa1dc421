#pragma once
// The common part of the module types of the older I/O families (analog, digital and serial
// modules): the code word the controller knows the module by, the module number of the
// physical product (definitions describing different channels of one module share it), the
// I/O unit kinds that accept the module (type-mask words 2 and 4) and the channel count.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "definitions/NxDefinition.h"

#include <cstdint>
#include <string_view>

class NxRecordFields;

class NxIoModuleDefinition : public NxDefinition {
    NX_DECLARE_DYNAMIC(NxIoModuleDefinition)
public:
    NxIoModuleDefinition() = default;

    uint32_t GetCodeWord() const { return m_dwCodeWord; }
    uint32_t GetModuleNumber() const { return m_dwModuleNumber; }
    // The I/O unit kinds that accept the module (empty for analog modules, which keep their
    // own compatible-unit mask).
    NxTypeMask GetTypeMask() const { return m_TypeMask; }
    // The I/O unit kinds that accept the module, whichever mask of the record holds them.
    virtual NxTypeMask GetUnitKinds() const { return m_TypeMask; }
    uint8_t GetChannelCount() const { return m_byChannelCount; }

    // The name up to its first colon, trailing blanks removed; the whole name without a colon.
    NxLumenString GetShortName() const;

protected:
    // The first five fields of an analog or digital module record: code word, id, module
    // number (hex), flags (hex) and unit kinds (64-bit hex: word 2 low, word 4 high). Sets
    // code word, module number, id and flags and hands the unit kinds over; false when a field
    // is missing or malformed.
    bool TakeRecordHead(NxRecordFields& fields, std::string_view separators, NxTypeMask& unitKinds);

    uint32_t m_dwCodeWord = 0;
    uint32_t m_dwModuleNumber = 0;
    NxTypeMask m_TypeMask;
    uint8_t m_byChannelCount = 0;
};
