/*
 * Parses one serial module record, taking the ';'-separated fields in file order and storing them
 * as it goes. The first missing field or bad hexadecimal number ends the parse with 0, and the
 * members set before it keep their new values.
 */
#include "definitions/NxSerialModuleDefinition.h"

#include "definitions/NxModuleListRows.h"
#include "definitions/NxRecordFields.h"

NX_IMPLEMENT_DYNAMIC(NxSerialModuleDefinition, NxIoModuleDefinition, 0)

int NxSerialModuleDefinition::ReadRecord(NxTextFileReader& file) {
    std::string line;
    return NxRecordFields::ReadLine(file, line) ? ParseRecordLine(line) : 0;
}

int NxSerialModuleDefinition::ParseRecordLine(std::string_view line) {
    constexpr std::string_view sep = ";";
    NxRecordFields fields(line);
    int32_t id = 0;
    uint64_t unitKinds = 0;
    std::string text;
    int32_t channelCount = 0;
    if (!fields.TakeDecimal(sep, id))
        return 0;
    m_Id = id;
    if (!fields.TakeHex(sep, m_dwSecondCodeWord) || !fields.TakeHex(sep, m_dwModuleNumber) ||
        !fields.TakeHex64(sep, unitKinds))
        return 0;
    m_TypeMask = NxUnitTypesMask(unitKinds);
    if (!fields.TakeText(sep, text))
        return 0;
    m_strName = text;
    if (!fields.TakeDecimal(sep, channelCount))
        return 0;
    // The count is stored in eight bits, so only 0 to 255 are kept unchanged.
    m_byChannelCount = static_cast<uint8_t>(channelCount);
    if (!fields.TakeHex(sep, m_dwThirdCodeWord) || !fields.TakeText(sep, text))
        return 0;
    m_strTypeDescription = text;
    return 1;
}
