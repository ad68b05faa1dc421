/*
 * Reads a digital feature from one comma-separated line, storing each field as soon as it is
 * parsed, so a refused line leaves the earlier fields set.
 */
#include "definitions/NxDigitalFeatureDefinition.h"

#include "definitions/NxRecordFields.h"

NX_IMPLEMENT_DYNAMIC(NxDigitalFeatureDefinition, NxDefinition, 0)

int NxDigitalFeatureDefinition::ReadRecord(NxTextFileReader& file) {
    std::string line;
    return NxRecordFields::ReadLine(file, line) ? ParseRecordLine(line) : 0;
}

int NxDigitalFeatureDefinition::ParseRecordLine(std::string_view line) {
    constexpr std::string_view sep = ",";
    NxRecordFields fields(line);
    uint32_t id = 0;
    uint32_t flags = 0;
    std::string text;
    if (!fields.TakeHex(sep, id))
        return 0;
    m_Id = static_cast<int32_t>(id);
    // The id doubles as the point-kind bits: 0x40 gives a mask whose word 0 is 0x40.
    m_KindMask = NxTypeMask(id, 0, 0, 0, 0);
    if (!fields.TakeHex(sep, flags))
        return 0;
    SetFlags(flags);
    if (!fields.TakeText(sep, text))
        return 0;
    m_strName = text;
    if (!fields.TakeText(sep, text))
        return 0;
    m_strValueLabel = text;
    // From here fields are optional; a missing one keeps its previous text and the record is still
    // accepted.
    if (fields.TakeText(sep, text))
        m_strSecondText = text;
    if (fields.TakeText(sep, text))
        m_strControllerWord = text;
    return 1;
}
