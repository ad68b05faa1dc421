/*
 * Parses one reaction record by taking its fields strictly from left to right, each call moving
 * the shared cursor on. Members are stored as their fields are read, so a record refused with 0
 * may leave the object partly filled.
 */
#include "definitions/NxReactionDefinition.h"

#include "definitions/NxEventReactionFields.h"
#include "definitions/NxRecordFields.h"

NX_IMPLEMENT_DYNAMIC(NxReactionDefinition, NxDefinition, 0)

int NxReactionDefinition::ReadRecord(NxTextFileReader& file) {
    std::string line;
    return NxRecordFields::ReadLine(file, line) ? ParseRecordLine(line) : 0;
}

int NxReactionDefinition::ParseRecordLine(std::string_view line) {
    using namespace NxEventReactionFields;
    NxRecordFields fields(line);
    uint32_t unitKinds = 0;
    std::string text;
    // The || chain stops at the first field that fails, and its order is the field order of the
    // file.
    if (!TakeHead(fields, *this, m_nCode, unitKinds, UnreadableKinds::refuse) ||
        !fields.TakeDecimal(kSeparator, m_bIsFloat) ||
        !TakeOperandMask(fields, m_OperandTypeMask, UnreadableKinds::refuse) ||
        !fields.TakeText(kSeparator, text))
        return 0;
    m_UnitTypeMask = NxTypeMask(0, 0, unitKinds, 0, 0);
    m_strOperandPrompt = text;
    if (!fields.TakeDecimal(kSeparator, m_bReadsAndHolds) || !fields.TakeDecimal(kSeparator, m_nValueType) ||
        !fields.TakeText(kSeparator, text))
        return 0;
    m_strValuePrompt = text;
    if (!fields.TakeDecimal(kSeparator, m_nValue2Type) || !fields.TakeText(kSeparator, text))
        return 0;
    m_strValue2Prompt = text;
    // The unit kinds read at the head are passed on because the last field exists for analog units
    // only.
    return TakeHasValueType(fields, unitKinds, m_bHasValueType) ? 1 : 0;
}
