// The script parser once more, with its trace compiled in and its names changed, so that it
// lives beside the parser every compile runs: ScriptParse runs this one only when a trace is
// asked for. The parser's source is generated from ScriptGrammar.y into the build folder.
#define SCRIPT_PARSER_TRACED 1
#define VSDEBUG 1
#define vsparse ScriptParseTracedSteps
#define vsdebug g_ScriptParseTraceSteps
#include "compiler/script/ScriptGrammar.cpp"
