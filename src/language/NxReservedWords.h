#pragma once
// The names a new item may not take because the script language gives them a meaning: the
// reserved words of the language and the script names of the commands.

#include <array>
#include <string_view>

// The reserved words of the script language, in their order.
// clang-format off
inline constexpr std::array<std::string_view, 37> kReservedScriptWords = {
    "__LINE_NUM__", "__LINE_STR__", "__CHART_NUM__", "__CHART_STR__", "__BLOCK_NUM__", "__BLOCK_STR__",
    "Chr", "if", "then", "else", "elseif", "endif", "for", "to", "step", "next", "while", "do", "wend",
    "repeat", "until", "switch", "endswitch", "case", "break", "default", "null", "not", "or", "and", "xor",
    "bitor", "bitand", "bitxor", "bitnot", "__velkforth__", "__endvelkforth__"};
// clang-format on

// True when the name equals, without regard to case, a reserved word of the script language.
bool IsReservedScriptWord(std::string_view name);

// True when the name equals, without regard to case, a reserved word, the non-empty script
// name of an action definition (one that calls a subroutine only when includeSubroutines is
// nonzero) or the non-empty script name of a condition definition of the application.
bool IsReservedScriptName(std::string_view name, int includeSubroutines);
