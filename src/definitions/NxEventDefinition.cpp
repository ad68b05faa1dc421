/*
 * Fills an event definition from one line, taking its fields in file order; a return of 0 can
 * leave members from earlier fields already changed.
 */
#include "definitions/NxEventDefinition.h"

#include "definitions/NxEventReactionFields.h"
#include "definitions/NxRecordFields.h"

NX_IMPLEMENT_DYNAMIC(NxEventDefinition, NxDefinition, 0)

int NxEventDefinition::ReadRecord(NxTextFileReader& file) {
    std::string line;
    return NxRecordFields::ReadLine(file, line) ? ParseRecordLine(line) : 0;
}

int NxEventDefinition::ParseRecordLine(std::string_view line) {
    using namespace NxEventReactionFields;
    NxRecordFields fields(line);
    uint32_t unitKinds = 0;
    std::string text;
    // Kinds fields that hold no hexadecimal number read as 0.
    const UnreadableKinds rule = UnreadableKinds::readAsZero;
    if (!TakeHead(fields, *this, m_nCode, unitKinds, rule) ||
        !TakeOperandMask(fields, m_OperandTypeMask, rule) || !fields.TakeText(kSeparator, text))
        return 0;
    // The list loader picks the digital or analog list by word 2, so the kinds must go there.
    m_UnitTypeMask = NxTypeMask(0, 0, unitKinds, 0, 0);
    m_strOperandPrompt = text;
    if (!fields.TakeDecimal(kSeparator, m_nValueType) || !fields.TakeText(kSeparator, text))
        return 0;
    m_strValuePrompt = text;
    // Without analog unit kinds this reads nothing and m_bHasValueType keeps its earlier value.
    return TakeHasValueType(fields, unitKinds, m_bHasValueType) ? 1 : 0;
}
