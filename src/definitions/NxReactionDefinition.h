#pragma once
// One reaction type of the event/reactions of the older I/O units: a record of
// "reactions.zel.def". One line of thirteen ','-separated fields, fourteen for the analog unit
// kinds (unit kinds meeting kAnalogUnits):
//   code, id, unit kinds (hex, type-mask word 2), name, float flag, operand word index (0 to 3),
//   operand kinds (hex, in that word), operand prompt, read-and-hold flag, value type, value
//   prompt, second value type, second value prompt[, has value type]
// Value types as for events: -1 and 0 nothing, 1 unsigned, 2 signed, 3 float, 4 must-on and
// must-off masks. With the value-type flag the first value is a value-type selection.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "definitions/NxDefinition.h"

#include <cstdint>
#include <string_view>

class NxReactionDefinition : public NxDefinition {
    NX_DECLARE_DYNAMIC(NxReactionDefinition)
public:
    NxReactionDefinition() = default;

    int ReadRecord(NxTextFileReader& file) override;
    // Reads the record from one line's text (without its line feed).
    int ParseRecordLine(std::string_view line);

    // The reaction number of the controller code.
    int32_t GetCode() const { return m_nCode; }
    NxTypeMask GetUnitTypeMask() const { return m_UnitTypeMask; }
    // Non-zero when the reaction works on a float value.
    int32_t IsFloat() const { return m_bIsFloat; }
    NxTypeMask GetOperandTypeMask() const { return m_OperandTypeMask; }
    NxLumenString GetOperandPrompt() const { return m_strOperandPrompt; }
    // Non-zero when the reaction reads and holds a value of its target point.
    int32_t ReadsAndHolds() const { return m_bReadsAndHolds; }
    int32_t GetValueType() const { return m_nValueType; }
    NxLumenString GetValuePrompt() const { return m_strValuePrompt; }
    int32_t GetValue2Type() const { return m_nValue2Type; }
    NxLumenString GetValue2Prompt() const { return m_strValue2Prompt; }
    int32_t HasValueType() const { return m_bHasValueType; }

private:
    int32_t m_nCode = 0;
    NxTypeMask m_UnitTypeMask;
    int32_t m_bIsFloat = 0;
    NxTypeMask m_OperandTypeMask;
    NxLumenString m_strOperandPrompt;
    int32_t m_bReadsAndHolds = 0;
    int32_t m_nValueType = 0;
    NxLumenString m_strValuePrompt;
    int32_t m_nValue2Type = 0;
    NxLumenString m_strValue2Prompt;
    int32_t m_bHasValueType = 0;
};
