#pragma once
// One analog input or analog output module type of the older I/O families: a record of
// "ains.zel.def" or "aouts.zel.def". One line of twenty ';'-separated fields:
//   code word; id; module number (hex); flags (hex); unit kinds (64-bit hex: word 2 low, word 4
//   high); option word (hex); name; units; lower limit; range low; range high; upper limit;
//   channel count; channel mask (hex); no-range word; four built-in coefficients; last text
// The last field ends at ';' or at the line end. A module whose channels are of different
// types has one definition per channel type, all with one module number; the channel mask
// says which channels of the module each one describes.

#include "definitions/NxIoModuleDefinition.h"

class NxAnalogModuleDefinition : public NxIoModuleDefinition {
    NX_DECLARE_DYNAMIC(NxAnalogModuleDefinition)
public:
    // The option word values that make a point declare itself with the extended point word
    // (an input with 42, an output with 171).
    static constexpr uint32_t ExtendedInputPointCode = 42;
    static constexpr uint32_t ExtendedOutputPointCode = 171;

    NxAnalogModuleDefinition() = default;

    int ReadRecord(NxTextFileReader& file) override;
    // Reads the record from one line's text (without its line feed).
    int ParseRecordLine(std::string_view line);

    // The I/O unit kinds the module fits: word 2 and word 4 of the record's 64-bit value.
    NxTypeMask GetCompatibleUnitMask() const { return m_CompatibleUnitMask; }
    NxTypeMask GetUnitKinds() const override { return m_CompatibleUnitMask; }
    uint32_t GetOptionWord() const { return m_dwOptionWord; }
    // The code a point declaration writes before the extended point word: the option word.
    uint32_t GetExtendedPointCode() const { return m_dwOptionWord; }
    NxLumenString GetUnits() const { return m_strUnits; }
    NxLumenString GetLastText() const { return m_strLastText; }
    // The "Type(s)" column of the add-module list: the record's last text.
    NxLumenString GetTypeDescription() const { return m_strLastText; }
    float GetLowerLimit() const { return m_fLowerLimit; }
    float GetRangeLow() const { return m_fRangeLow; }
    float GetRangeHigh() const { return m_fRangeHigh; }
    float GetUpperLimit() const { return m_fUpperLimit; }
    uint32_t GetChannelMask() const { return m_dwChannelMask; }
    // 0: the module's range is shown for its points; non-zero: it is not.
    int32_t GetNoRange() const { return m_nNoRange; }
    // Coefficient 0 to 3 (0.0 outside).
    float GetCoefficient(int index) const { return index >= 0 && index < 4 ? m_fCoefficients[index] : 0.0f; }

private:
    NxTypeMask m_CompatibleUnitMask;
    uint32_t m_dwOptionWord = 0;
    NxLumenString m_strUnits;
    NxLumenString m_strLastText;
    float m_fLowerLimit = 0.0f;
    float m_fRangeLow = 0.0f;
    float m_fRangeHigh = 0.0f;
    float m_fUpperLimit = 0.0f;
    uint32_t m_dwChannelMask = 0;
    int32_t m_nNoRange = 0;
    float m_fCoefficients[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
