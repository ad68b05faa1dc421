#pragma once
// One serial module type of the older I/O families: a record of "SerialModules.zel.def". One
// line of eight ';'-separated fields:
//   id; second code word (hex); module number (hex); unit kinds (64-bit hex: word 2 low, word 4
//   high); name; channel count; third code word (hex); type description
// The serial channel's controller declaration writes the second code word after "SERCHANL"
// and the module number, both in hexadecimal.

#include "definitions/NxIoModuleDefinition.h"

class NxSerialModuleDefinition : public NxIoModuleDefinition {
    NX_DECLARE_DYNAMIC(NxSerialModuleDefinition)
public:
    NxSerialModuleDefinition() = default;

    int ReadRecord(NxTextFileReader& file) override;
    // Reads the record from one line's text (without its line feed).
    int ParseRecordLine(std::string_view line);

    uint32_t GetSecondCodeWord() const { return m_dwSecondCodeWord; }
    uint32_t GetThirdCodeWord() const { return m_dwThirdCodeWord; }
    // The "Type(s)" column of the add-module list.
    NxLumenString GetTypeDescription() const { return m_strTypeDescription; }

private:
    uint32_t m_dwSecondCodeWord = 0;
    uint32_t m_dwThirdCodeWord = 0;
    NxLumenString m_strTypeDescription;
};
