#include "definitions/NxReactionDefinition.h"

#include "definitions/NxRecordFields.h"

NX_IMPLEMENT_DYNAMIC(NxReactionDefinition, NxDefinition, 0)

int NxReactionDefinition::ReadRecord(NxTextFileReader& file) {
    std::string line;
    return NxRecordFields::ReadLine(file, line) ? ParseRecordLine(line) : 0;
}

int NxReactionDefinition::ParseRecordLine(std::string_view line) {
    constexpr std::string_view sep = ",";
    NxRecordFields fields(line);
    int32_t id = 0;
    uint32_t unitKinds = 0;
    std::string text;
    int32_t wordIndex = 0;
    uint32_t operandKinds = 0;
    if (!fields.TakeDecimal(sep, m_nCode) || !fields.TakeDecimal(sep, id))
        return 0;
    m_Id = id;
    if (!fields.TakeHex(sep, unitKinds))
        return 0;
    m_UnitTypeMask = NxTypeMask(0, 0, unitKinds, 0, 0);
    if (!fields.TakeText(sep, text))
        return 0;
    m_strName = text;
    if (!fields.TakeDecimal(sep, m_bIsFloat) || !fields.TakeDecimal(sep, wordIndex) || wordIndex < 0 ||
        wordIndex > 3 || !fields.TakeHex(sep, operandKinds))
        return 0;
    uint32_t words[4] = {0, 0, 0, 0};
    words[wordIndex] = operandKinds;
    m_OperandTypeMask = NxTypeMask(words[0], words[1], words[2], words[3], 0);
    if (!fields.TakeText(sep, text))
        return 0;
    m_strOperandPrompt = text;
    if (!fields.TakeDecimal(sep, m_bReadsAndHolds) || !fields.TakeDecimal(sep, m_nValueType) ||
        !fields.TakeText(sep, text))
        return 0;
    m_strValuePrompt = text;
    if (!fields.TakeDecimal(sep, m_nValue2Type) || !fields.TakeText(sep, text))
        return 0;
    m_strValue2Prompt = text;
    if (unitKinds & AnalogUnitKinds)
        return fields.TakeDecimal(sep, m_bHasValueType) ? 1 : 0;
    return 1;
}
