#include "tools/find/NxScriptFindTokens.h"

#include "compiler/script/ScriptTokens.h"
#include "platform/text/NxNoCase.h"

NxTypeMask ScriptTokenKinds(int token) {
    switch (token) {
    case VAR_NUM:
        return NxTypeMask(0xF0000000, 0x00000003, 0, 0x00006038, 0);
    case TABLE_NUM:
        return NxTypeMask(0, 0, 0, 0x00010700, 0);
    case TABLE_STR:
        return NxTypeMask(0, 0, 0, 0x00000800, 0);
    case TABLE_PTR:
        return NxTypeMask(0, 0, 0, 0x00001000, 0);
    case VAR_STR:
        return NxTypeMask(0, 0, 0, 0x00000040, 0);
    case VAR_COM:
        return NxTypeMask(0, 0, 0, 0x00040000, 0);
    case VAR_PID:
        return NxTypeMask(0, 0x00000204, 0, 0, 0);
    case VAR_ER:
        return NxTypeMask(0, 0x00000078, 0, 0, 0);
    case VAR_CHART:
        return NxTypeMask(0, 0x00000100, 0, 0, 0);
    case VAR_DIO:
        return NxTypeMask(0, 0, 0x01172007, 0, 0);
    case VAR_AIO:
        return NxTypeMask(0, 0, 0x02005008, 0, 0);
    case VAR_MIO:
        return NxTypeMask(0, 0, 0xFCE80330, 0, 7);
    case VAR_PTR:
        return NxTypeMask(0, 0, 0, 0x80000000, 0);
    default:
        return NxTypeMask();
    }
}

bool ScriptTokenNamesItem(int token, std::string_view written, const NxLumenString& itemName,
                          const NxTypeMask& targetMask) {
    // The text first: it rules out nearly every token at the cost of a length comparison.
    const std::string_view name(itemName);
    const bool plain = written == name;
    if (!plain && (token == VAR_PTR || written.size() != name.size() + 1 || written[0] != '*' ||
                   written.substr(1) != name))
        return false;
    return ScriptTokenKinds(token).Intersects(targetMask);
}

bool ScriptTokenNamesCommand(int token, std::string_view written, const NxLumenString& scriptName,
                             bool ignoreCase) {
    if (!IsScriptCommandToken(token) || scriptName.empty())
        return false;
    return ignoreCase ? NxEqualsNoCase(written, scriptName) : written == std::string_view(scriptName);
}
