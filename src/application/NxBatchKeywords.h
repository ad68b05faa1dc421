#pragma once
// The keywords of the batch commands' arguments, shared with the variables import: variable
// types, initialisation kinds and point kinds.

#include <cstdint>
#include <string_view>

// The fourth type-mask word of a variable or table keyword ("INT32_VAR", "STR_TBL_PTR", ...),
// compared ignoring case; pointer kinds carry the pointer bit. 0 for an empty or unknown text.
int32_t ParseVariableTypeKeyword(std::string_view text);
// "ON_DOWNLOAD" 0, "ON_RUN" 1, "PERSISTENT" 4 (trimmed, ignoring case); -1 otherwise.
int32_t ParseInitKindKeyword(std::string_view text);
// "ANA_IN" and "ANA_OUT" (the second mask word's analog input and output), "DIG_IN" and "DIG_OUT"
// (the first word's plain digital input and output), ignoring case; -1 otherwise.
int32_t ParsePointKindKeyword(std::string_view text);
