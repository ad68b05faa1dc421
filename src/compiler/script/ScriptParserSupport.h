#pragma once
// What the generated parser's actions call beyond the tree builders and the code generator:
// the nesting of command calls and if statements, the statement-level actions that are more
// than one call, and the settings of the generated parser (stack sizes, message texts).

#include "compiler/script/ScriptCodeGen.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptScanner.h"
#include "compiler/script/ScriptTokens.h"
#include "compiler/script/ScriptTree.h"

#include <string>
#include <string_view>

// The parser's stacks start with 200 entries and double up to 10000.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
// The parser's own message texts.
#define YY_(message) ScriptParserText(message)

// "parse error" for a syntax error, "parser stack overflow" when the stacks are full; any
// other text of the parser as it stands.
const char* ScriptParserText(const char* message);
// True when the compile's parse trace is on and ZEL_PARSE_TRACE is set in the environment.
bool ScriptParseTraceWanted();
// A copy of a token's text that lives until EndScriptCompile (for the parser's value stack).
const char* KeepScriptTokenText(std::string_view text);

// The scanner as the generated parser calls it (yylex).
int ScriptLex();
// The generated parser: 0 when the text was accepted, 1 when error recovery gave up, 2 after
// "parser stack overflow". It runs ScriptParseTraced when a trace is wanted.
int ScriptParse();
// The same parser with its trace on: it writes its steps to the standard error stream.
int ScriptParseTraced();

// Error recovery resumed at the statement level: a command call left open by the error is
// closed.
void ScriptRecovered();
// Production 19: the line mark, the inline text without its leading blanks and tabs, and a
// line break.
void WriteInlineForth(std::string_view text, int line);
// Opens a command call (a command with arguments); false after the nesting message.
bool OpenCommand(std::string_view scriptName, ScriptNodeLocation location);
// Finishes the innermost open command call and closes it; its node, or nothing.
TreeNodeStruct* CloseCommand(bool finish);
// "Syntax error - procedure \"%s\" does not have a return value."
void NoReturnValue(std::string_view name);
// "Syntax error - cannot use \"%s\" with the \"<operator>\" operator." naming the node.
void OperatorError(const char* op, const TreeNodeStruct* node);
// if: opens a level and compiles its head; false after the nesting message.
bool OpenIf(TreeNodeStruct* condition, ScriptNodeLocation location);
// elseif: one more THEN for the level; compiles ELSE and the new head.
void ElseIf(TreeNodeStruct* condition, ScriptNodeLocation location);
// endif: compiles the THEN words and closes the level.
void CloseIf(ScriptNodeLocation location);
// for: compiles the loop head and the store of the loop index into the loop variable.
void OpenFor(TreeNodeStruct* start, TreeNodeStruct* limit, TreeNodeStruct* step, std::string_view variable,
             ScriptNodeLocation forLocation, ScriptNodeLocation variableLocation);
// next: the loop's step is no longer needed.
void CloseFor();
