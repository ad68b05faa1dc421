#pragma once
// Hexadecimal number texts as the entry checks and the code emitter recognise them: "0x" or
// "0X", then at least one hexadecimal digit and nothing else, no longer than the widest value
// of the type ("0x00000000" or "0x0000000000000000").

#include <string_view>

bool IsHex32Text(std::string_view text);
bool IsHex64Text(std::string_view text);
