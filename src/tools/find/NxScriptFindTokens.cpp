/*
 * Decides whether a token scanned from script text names a wanted item or command. An item match
 * compares the text first and the kinds second; a command match needs the token's class and its
 * text. The functions keep no state, so calls may come in any order.
 */
#include "tools/find/NxScriptFindTokens.h"

#include "compiler/script/ScriptTokens.h"
#include "core/NxTypeMaskWords.h"
#include "platform/text/NxNoCase.h"

namespace words = NxTypeMaskWords;

// One token can cover several kinds: VAR_NUM spans digital and analog points as well as numeric
// variables. Callers must therefore test for overlap, not equality.
NxTypeMask ScriptTokenKinds(int token) {
    switch (token) {
    case VAR_NUM:
        return NxTypeMask(words::kDigitalInputsOrOutputs, words::kAnalogInputOrOutput, 0,
                          words::kNumericVariables, 0);
    case TABLE_NUM:
        return NxTypeMask(0, 0, 0, words::kNumericTables, 0);
    case TABLE_STR:
        return NxTypeMask(0, 0, 0, words::kStringTable, 0);
    case TABLE_PTR:
        return NxTypeMask(0, 0, 0, words::kPointerTable, 0);
    case VAR_STR:
        return NxTypeMask(0, 0, 0, words::kStringVariable, 0);
    case VAR_COM:
        return NxTypeMask(0, 0, 0, words::kCommunicationHandle, 0);
    case VAR_PID:
        return NxTypeMask(0, words::kPidLoops, 0, 0, 0);
    case VAR_ER:
        return NxTypeMask(0, words::kEventReactions, 0, 0, 0);
    case VAR_CHART:
        return NxTypeMask(0, words::kChart, 0, 0, 0);
    case VAR_DIO:
        return NxTypeMask(0, 0, words::kDigitalUnits, 0, 0);
    case VAR_AIO:
        return NxTypeMask(0, 0, words::kAnalogUnits, 0, 0);
    case VAR_MIO:
        return NxTypeMask(0, 0, words::kMixedUnits, 0, words::kAllUnitsHigh);
    case VAR_PTR:
        return NxTypeMask(0, 0, 0, words::kPointer, 0);
    default:
        return NxTypeMask();
    }
}

bool ScriptTokenNamesItem(int token, std::string_view written, const NxLumenString& itemName,
                          const NxTypeMask& targetMask) {
    // The text first: it rules out nearly every token at the cost of a length comparison.
    const std::string_view name(itemName);
    const bool plain = written == name;
    // For the name "Count", "*Count" passes: 6 characters against 5 + 1. The size test comes
    // before written[0], so an empty token is never indexed.
    if (!plain && (token == VAR_PTR || written.size() != name.size() + 1 || written[0] != '*' ||
                   written.substr(1) != name))
        return false;
    return ScriptTokenKinds(token).Intersects(targetMask);
}

bool ScriptTokenNamesCommand(int token, std::string_view written, const NxLumenString& scriptName,
                             bool ignoreCase) {
    // Without the empty test, a command that has no script name would match a token with empty
    // text.
    if (!IsScriptCommandToken(token) || scriptName.empty())
        return false;
    return ignoreCase ? NxEqualsNoCase(written, scriptName) : written == std::string_view(scriptName);
}
