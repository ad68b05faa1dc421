/*
 * Splits a line into name and number; Read fetches the line for Parse, which can already have
 * changed the name when the number is refused.
 */
#include "definitions/NxGroupDefinitionRecord.h"

#include "definitions/NxRecordFields.h"

namespace NxGroupDefinitionRecord {

int Parse(std::string_view line, std::string& name, int32_t& number) {
    NxRecordFields fields(line);
    return fields.TakeText(",", name) && fields.TakeDecimal(",", number) ? 1 : 0;
}

int Read(NxTextFileReader& file, std::string& name, int32_t& number) {
    std::string line;
    return NxRecordFields::ReadLine(file, line) ? Parse(line, name, number) : 0;
}

} // namespace NxGroupDefinitionRecord
