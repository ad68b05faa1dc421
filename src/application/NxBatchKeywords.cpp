/*
 * Turns the argument words of batch commands into the numbers used for type masks and
 * initialisation kinds. Variable types are looked up in a constant table, while the two shorter
 * sets are compared one by one. The parsers keep no state and report an unknown word only through
 * the return value.
 */
#include "application/NxBatchKeywords.h"

#include "core/NxTypeMaskWords.h"
#include "platform/text/NxNoCase.h"

#include <array>
#include <utility>

namespace {

namespace words = NxTypeMaskWords;

// The array size is written out, so a twentieth row does not compile until 19 is raised. Pointer
// rows combine the pointer bit with the word of the kind pointed to.
constexpr std::array<std::pair<std::string_view, uint32_t>, 19> kVariableTypes{{
    {"INT32_VAR", words::kInteger32Variable},
    {"INT64_VAR", words::kInteger64Variable},
    {"FLOAT_VAR", words::kFloatVariable},
    {"STR_VAR", words::kStringVariable},
    {"DNTMR_VAR", words::kDownTimerVariable},
    {"UPTMR_VAR", words::kUpTimerVariable},
    {"CMHDL_VAR", words::kCommunicationHandle},
    {"INT32_TBL", words::kInteger32Table},
    {"INT64_TBL", words::kInteger64Table},
    {"FLOAT_TBL", words::kFloatTable},
    {"STR_TBL", words::kStringTable},
    {"INT32_VAR_PTR", words::kPointer | words::kInteger32Variable},
    {"INT64_VAR_PTR", words::kPointer | words::kInteger64Variable},
    {"FLOAT_VAR_PTR", words::kPointer | words::kFloatVariable},
    {"STR_VAR_PTR", words::kPointer | words::kStringVariable},
    {"INT32_TBL_PTR", words::kPointer | words::kInteger32Table},
    {"INT64_TBL_PTR", words::kPointer | words::kInteger64Table},
    {"FLOAT_TBL_PTR", words::kPointer | words::kFloatTable},
    {"STR_TBL_PTR", words::kPointer | words::kStringTable},
}};

// The result is a view into the caller's text, not a copy. The empty checks come first because
// front() and back() are undefined on an empty view, which a text of spaces only becomes.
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
    // Only this parser trims first: " on_run " gives 1.
    text = TrimSpace(text);
    if (NxEqualsNoCase(text, "ON_DOWNLOAD"))
        return 0;
    if (NxEqualsNoCase(text, "ON_RUN"))
        return 1;
    if (NxEqualsNoCase(text, "PERSISTENT"))
        return 4;
    // 0 already means ON_DOWNLOAD, so failure needs a negative value.
    return -1;
}

int32_t ParsePointKindKeyword(std::string_view text) {
    if (NxEqualsNoCase(text, "ANA_IN"))
        return words::kAnalogInput;
    if (NxEqualsNoCase(text, "ANA_OUT"))
        return words::kAnalogOutput;
    if (NxEqualsNoCase(text, "DIG_IN"))
        return words::kPlainDigitalInput;
    if (NxEqualsNoCase(text, "DIG_OUT"))
        return words::kPlainDigitalOutput;
    return -1;
}
