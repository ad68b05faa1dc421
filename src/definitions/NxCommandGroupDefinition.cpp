/*
 * Reads a group's line into locals and sets the members only once both fields are there.
 * "Pumps,12" gives the name Pumps and 12 as both group number and id.
 */
#include "definitions/NxCommandGroupDefinition.h"

#include "definitions/NxRecordFields.h"

#include <string>

int NxCommandGroupDefinition::ReadRecord(NxTextFileReader& file) {
    std::string line;
    return NxRecordFields::ReadLine(file, line) ? ParseRecordLine(line) : 0;
}

int NxCommandGroupDefinition::ParseRecordLine(std::string_view line) {
    NxRecordFields fields(line);
    std::string name;
    int32_t number = 0;
    if (!fields.TakeText(",", name) || !fields.TakeDecimal(",", number))
        return 0;
    m_strName = name;
    m_nGroupNumber = number;
    m_Id = number;
    return 1;
}
