#pragma once
// One digital input or digital output module type of the older I/O families: a record of
// "dins.zel.def" or "douts.zel.def". One line of nine ','-separated fields:
//   code word, id, module number (hex), flags (hex), unit kinds (64-bit hex: word 2 low, word 4
//   high), name, channel count, point kinds (hex, type-mask word 0), module class (1 or 2)
// The module class (the form word) decides where the module may sit: a class 1 module only at
// the unit type's four-channel positions, a class 2 module at its other module positions.

#include "definitions/NxIoModuleDefinition.h"

class NxDigitalModuleDefinition : public NxIoModuleDefinition {
    NX_DECLARE_DYNAMIC(NxDigitalModuleDefinition)
public:
    NxDigitalModuleDefinition() = default;

    int ReadRecord(NxTextFileReader& file) override;
    // Reads the record from one line's text (without its line feed).
    int ParseRecordLine(std::string_view line);

    // The digital point kinds the module's points carry (word 0 only).
    NxTypeMask GetPointKinds() const { return m_PointKinds; }
    // 1 or 2.
    int32_t GetModuleClass() const { return m_nModuleClass; }

private:
    NxTypeMask m_PointKinds;
    int32_t m_nModuleClass = 1;
};
