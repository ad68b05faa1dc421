/*
 * Reads a digital module type from one comma-separated line whose fields are all required; members
 * are filled as parsing proceeds, even if a later field is refused.
 */
#include "definitions/NxDigitalModuleDefinition.h"

#include "definitions/NxRecordFields.h"

NX_IMPLEMENT_DYNAMIC(NxDigitalModuleDefinition, NxIoModuleDefinition, 0)

int NxDigitalModuleDefinition::ReadRecord(NxTextFileReader& file) {
    std::string line;
    return NxRecordFields::ReadLine(file, line) ? ParseRecordLine(line) : 0;
}

int NxDigitalModuleDefinition::ParseRecordLine(std::string_view line) {
    constexpr std::string_view sep = ",";
    NxRecordFields fields(line);
    std::string name;
    int32_t channelCount = 0;
    uint32_t pointKinds = 0;
    int32_t moduleClass = 0;
    if (!TakeRecordHead(fields, sep, m_TypeMask) || !fields.TakeText(sep, name))
        return 0;
    m_strName = name;
    if (!fields.TakeDecimal(sep, channelCount))
        return 0;
    // Kept in eight bits, so the count must be 0 to 255.
    m_byChannelCount = static_cast<uint8_t>(channelCount);
    if (!fields.TakeHex(sep, pointKinds))
        return 0;
    m_PointKinds = NxTypeMask(pointKinds, 0, 0, 0, 0);
    // Any class but 1 or 2 refuses the record, which also ends the list's ReadFile.
    if (!fields.TakeDecimal(sep, moduleClass) || (moduleClass != 1 && moduleClass != 2))
        return 0;
    m_nModuleClass = moduleClass;
    return 1;
}
