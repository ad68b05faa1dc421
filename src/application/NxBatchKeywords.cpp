#include "application/NxBatchKeywords.h"

#include "platform/text/NxNoCase.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, uint32_t>, 19> kVariableTypes{{
    {"INT32_VAR", 0x8},
    {"INT64_VAR", 0x4000},
    {"FLOAT_VAR", 0x10},
    {"STR_VAR", 0x40},
    {"DNTMR_VAR", 0x20},
    {"UPTMR_VAR", 0x2000},
    {"CMHDL_VAR", 0x40000},
    {"INT32_TBL", 0x100},
    {"INT64_TBL", 0x10000},
    {"FLOAT_TBL", 0x200},
    {"STR_TBL", 0x800},
    {"INT32_VAR_PTR", 0x80000008u},
    {"INT64_VAR_PTR", 0x80004000u},
    {"FLOAT_VAR_PTR", 0x80000010u},
    {"STR_VAR_PTR", 0x80000040u},
    {"INT32_TBL_PTR", 0x80000100u},
    {"INT64_TBL_PTR", 0x80010000u},
    {"FLOAT_TBL_PTR", 0x80000200u},
    {"STR_TBL_PTR", 0x80000800u},
}};

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && NxIsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && NxIsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

int32_t ParseVariableTypeKeyword(std::string_view text) {
    for (const auto& [keyword, value] : kVariableTypes)
        if (NxEqualsNoCase(text, keyword))
            return static_cast<int32_t>(value);
    return 0;
}

int32_t ParseInitKindKeyword(std::string_view text) {
    text = TrimSpace(text);
    if (NxEqualsNoCase(text, "ON_DOWNLOAD"))
        return 0;
    if (NxEqualsNoCase(text, "ON_RUN"))
        return 1;
    if (NxEqualsNoCase(text, "PERSISTENT"))
        return 4;
    return -1;
}

int32_t ParsePointKindKeyword(std::string_view text) {
    if (NxEqualsNoCase(text, "ANA_IN"))
        return 1;
    if (NxEqualsNoCase(text, "ANA_OUT"))
        return 2;
    if (NxEqualsNoCase(text, "DIG_IN"))
        return 0x40000000;
    if (NxEqualsNoCase(text, "DIG_OUT"))
        return 0x10000000;
    return -1;
}
