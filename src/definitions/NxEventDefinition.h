#pragma once
// One event type of the event/reactions of the older I/O units: a record of "events.zel.def".
// One line of nine ','-separated fields, ten for the analog unit kinds (unit kinds meeting kAnalogUnits):
//   code, id, unit kinds (hex, type-mask word 2), name, operand word index (0 to 3), operand
//   kinds (hex, in that word), operand prompt, value type, value prompt[, has value type]
// Value types: -1 and 0 nothing, 1 unsigned, 2 signed, 3 float, 4 must-on/must-off masks.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "definitions/NxDefinition.h"

#include <cstdint>
#include <string_view>

class NxEventDefinition : public NxDefinition {
    NX_DECLARE_DYNAMIC(NxEventDefinition)
public:
    NxEventDefinition() = default;

    int ReadRecord(NxTextFileReader& file) override;
    // Reads the record from one line's text (without its line feed).
    int ParseRecordLine(std::string_view line);

    // The event number of the controller code.
    int32_t GetCode() const { return m_nCode; }
    // Word 2 only.
    NxTypeMask GetUnitTypeMask() const { return m_UnitTypeMask; }
    // Empty when the event takes no operand.
    NxTypeMask GetOperandTypeMask() const { return m_OperandTypeMask; }
    NxLumenString GetOperandPrompt() const { return m_strOperandPrompt; }
    int32_t GetValueType() const { return m_nValueType; }
    NxLumenString GetValuePrompt() const { return m_strValuePrompt; }
    int32_t HasValueType() const { return m_bHasValueType; }

private:
    int32_t m_nCode = 0;
    NxTypeMask m_UnitTypeMask;
    NxTypeMask m_OperandTypeMask;
    NxLumenString m_strOperandPrompt;
    int32_t m_nValueType = 0;
    NxLumenString m_strValuePrompt;
    int32_t m_bHasValueType = 0;
};
