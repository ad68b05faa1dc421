#pragma once
// Why a command may not be used under a strategy's (or subroutine's) options: the text of the
// first requirement bit that fails, in the order QA Asserts (0x1), Legacy Ethernet I/O (0x2),
// Legacy HDD (0x4), Legacy Vintra (0x8), controller redundancy (0x10000).

#include "core/NxLumenString.h"

#include <cstdint>
#include <string_view>

// Writes the text of the first of those bits set in requirementBits, formatted with the
// command's name, into output; with none of them set leaves output unchanged.
void FormatOptionRequirement(uint32_t requirementBits, std::string_view commandName, NxLumenString& output);
