#pragma once
// The scanner of the script language. It reads the text that BeginScriptCompile installed and
// returns one token per call, 0 at the end of the text (and on every call after it). Keywords,
// special names, hex digits, "0x", "i64" and the inline-code delimiters match in any case.
// Every name goes through the name classifier, which decides its token by what it names in
// the strategy; every matched text, blanks and comments included, moves the position tracker
// (token location, last and previous tokens, characters scanned).

#include "compiler/script/ScriptTokens.h"
#include "core/NxLumenString.h"

int yylex();
// The value and the location of the token yylex returned last.
const ScriptTokenValue& GetScriptTokenValue();
const ScriptTokenLocation& GetScriptTokenLocation();
// For an item name token (262 to 276) the item's name without a leading "*"; else empty.
NxLumenString GetScriptTokenItemName(int token);
