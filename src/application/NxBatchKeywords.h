#pragma once
// The keywords of the batch commands' arguments, shared with the variables import: variable
// types, initialisation kinds and point kinds.

#include <cstdint>
#include <string_view>

// The fourth type-mask word of a variable or table keyword ("INT32_VAR", "STR_TBL_PTR", ...),
// compared ignoring case; pointer kinds carry 0x80000000. 0 for an empty or unknown text.
int32_t ParseVariableTypeKeyword(std::string_view text);
// "ON_DOWNLOAD" 0, "ON_RUN" 1, "PERSISTENT" 4 (trimmed, ignoring case); -1 otherwise.
int32_t ParseInitKindKeyword(std::string_view text);
// "ANA_IN" 1 and "ANA_OUT" 2 (second mask word), "DIG_IN" 0x40000000 and "DIG_OUT" 0x10000000
// (first word), ignoring case; -1 otherwise.
int32_t ParsePointKindKeyword(std::string_view text);
