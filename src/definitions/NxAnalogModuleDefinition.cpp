/*
 * Reads one line and takes its twenty fields from left to right. Name, units and channel count
 * wait in locals until the first fifteen fields have been read, while the other values go straight
 * into the members. A refused line can therefore leave part of the object changed.
 */
#include "definitions/NxAnalogModuleDefinition.h"

#include "definitions/NxRecordFields.h"

NX_IMPLEMENT_DYNAMIC(NxAnalogModuleDefinition, NxIoModuleDefinition, 0)

int NxAnalogModuleDefinition::ReadRecord(NxTextFileReader& file) {
    std::string line;
    return NxRecordFields::ReadLine(file, line) ? ParseRecordLine(line) : 0;
}

int NxAnalogModuleDefinition::ParseRecordLine(std::string_view line) {
    constexpr std::string_view sep = ";";
    NxRecordFields fields(line);
    std::string name;
    std::string units;
    std::string lastText;
    int32_t channelCount = 0;
    // The order of the calls is the order of the fields, and the chain stops at the first one that
    // fails; a call moved or left out would shift each later value.
    if (!TakeRecordHead(fields, sep, m_CompatibleUnitMask) || !fields.TakeHex(sep, m_dwOptionWord) ||
        !fields.TakeText(sep, name) || !fields.TakeText(sep, units) || !fields.TakeReal(sep, m_fLowerLimit) ||
        !fields.TakeReal(sep, m_fRangeLow) || !fields.TakeReal(sep, m_fRangeHigh) ||
        !fields.TakeReal(sep, m_fUpperLimit) || !fields.TakeDecimal(sep, channelCount) ||
        !fields.TakeHex(sep, m_dwChannelMask) || !fields.TakeDecimal(sep, m_nNoRange))
        return 0;
    m_strName = name;
    m_strUnits = units;
    m_byChannelCount = static_cast<uint8_t>(channelCount);
    for (float& coefficient : m_fCoefficients) {
        if (!fields.TakeReal(sep, coefficient))
            return 0;
    }
    if (!fields.TakeText(sep, lastText))
        return 0;
    m_strLastText = lastText;
    return 1;
}
