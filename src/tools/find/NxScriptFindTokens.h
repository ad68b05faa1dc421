#pragma once
// The operand and command rules of find and replace in script text: which item kinds each name
// token of the scanner can stand for, and when a token names the wanted item or command.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <string_view>

// The kinds a name token of the scanner can stand for; an empty mask for every other token
// (literals, BAD_NAME, VAR_ERG, commands, keywords, operators).
NxTypeMask ScriptTokenKinds(int token);

// Whether a name token, as written in the script, names the wanted item: its kinds meet the
// target mask and the text is the item's name exactly (case counts) or, for every token but
// VAR_PTR, "*" followed by the name.
bool ScriptTokenNamesItem(int token, std::string_view written, const NxLumenString& itemName,
                          const NxTypeMask& targetMask);

// Whether a token is one of the four command tokens and its text is the command's script name
// (ignoreCase: without regard to letter case; else exactly).
bool ScriptTokenNamesCommand(int token, std::string_view written, const NxLumenString& scriptName,
                             bool ignoreCase);
