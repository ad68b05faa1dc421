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
    int32_t id = 0;
    uint32_t flags = 0;
    uint64_t unitKinds = 0;
    std::string name;
    int32_t channelCount = 0;
    uint32_t pointKinds = 0;
    int32_t moduleClass = 0;
    if (!fields.TakeCodeWord(sep, m_dwCodeWord) || !fields.TakeDecimal(sep, id) ||
        !fields.TakeHex(sep, m_dwModuleNumber) || !fields.TakeHex(sep, flags) ||
        !fields.TakeHex64(sep, unitKinds))
        return 0;
    m_Id = id;
    SetFlags(flags);
    m_TypeMask =
        NxTypeMask(0, 0, static_cast<uint32_t>(unitKinds), 0, static_cast<uint32_t>(unitKinds >> 32));
    if (!fields.TakeText(sep, name))
        return 0;
    m_strName = name;
    if (!fields.TakeDecimal(sep, channelCount))
        return 0;
    m_byChannelCount = static_cast<uint8_t>(channelCount);
    if (!fields.TakeHex(sep, pointKinds))
        return 0;
    m_PointKinds = NxTypeMask(pointKinds, 0, 0, 0, 0);
    if (!fields.TakeDecimal(sep, moduleClass) || (moduleClass != 1 && moduleClass != 2))
        return 0;
    m_nModuleClass = moduleClass;
    return 1;
}
