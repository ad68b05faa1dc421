#pragma once
// The record of the command group files ("agroups.zel.def", "cgroups.zel.def"): one line of a
// name and a group number, separated by a comma. The name is trimmed; a number without digits
// reads 0; a line without both fields is refused.

#include <cstdint>
#include <string>
#include <string_view>

class NxTextFileReader;

namespace NxGroupDefinitionRecord {

// 1 with the name and number set, 0 when the line is refused.
int Parse(std::string_view line, std::string& name, int32_t& number);
// Reads the next line and parses it; 0 at the end of the file.
int Read(NxTextFileReader& file, std::string& name, int32_t& number);

} // namespace NxGroupDefinitionRecord
