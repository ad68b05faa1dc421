/*
 * Carries out the parser actions that take more than one call. Commands and ifs nest in fixed
 * arrays of the compile context, where the depth is the index of the innermost open level and -1
 * means none, so each opener needs its closer. Statement trees go straight to
 * CompileStatementTree, which makes the order of these calls matter.
 */
#include "compiler/script/ScriptParserSupport.h"

#include "compiler/script/ScriptOutput.h"
#include "compiler/script/ScriptParser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

const char* ScriptParserText(const char* message) {
    if (std::strcmp(message, "syntax error") == 0)
        return "parse error";
    if (std::strcmp(message, "memory exhausted") == 0)
        return "parser stack overflow";
    return message;
}

int yyparse() {
    if (!GetScriptCompileContext().open)
        return 0;
    const int result = ScriptParse();
    // Flushed whatever the result, so text written before a failed parse reaches the file too.
    FlushScriptOutput();
    return result;
}

int ScriptLex() {
    return yylex();
}

bool ScriptParseTraceWanted() {
    const char* wanted = std::getenv("ZEL_PARSE_TRACE");
    return GetScriptCompileContext().parseTrace && wanted && *wanted;
}

const char* KeepScriptTokenText(std::string_view text) {
    constexpr size_t kBlockSize = 64 * 1024;
    ScriptCompileContext& c = GetScriptCompileContext();
    // Earlier blocks are left alone, so pointers already given out stay valid. With 65,500 bytes
    // used, a text of 100 passes 65,536 and opens a new block; a text above 64 KB gets a block of
    // its own size. The copy has no terminating zero, so its reader needs the length as well.
    if (c.textBlocks.empty() || c.textBlockUsed + text.size() > c.textBlockSize) {
        c.textBlockSize = std::max(kBlockSize, text.size());
        c.textBlocks.push_back(std::make_unique_for_overwrite<char[]>(c.textBlockSize));
        c.textBlockUsed = 0;
    }
    char* kept = c.textBlocks.back().get() + c.textBlockUsed;
    std::copy(text.begin(), text.end(), kept);
    c.textBlockUsed += text.size();
    return kept;
}

void ScriptRecovered() {
    // Command calls never span statements.
    GetScriptCompileContext().commandDepth = -1;
}

void WriteInlineForth(std::string_view text, int line) {
    PrintLineNumber(line);
    const size_t start = text.find_first_not_of(" \t");
    if (start != std::string_view::npos)
        WriteForthTextUnchanged(text.substr(start));
    // The unchanged text left the column alone; this line break sets it back to 0.
    WriteForthText("\n");
}

bool OpenCommand(std::string_view scriptName, ScriptNodeLocation location) {
    ScriptCompileContext& c = GetScriptCompileContext();
    // Passing the limit drops all open calls at once; a CloseCommand that follows finds depth -1
    // and returns null.
    if (c.commandDepth >= ScriptCompileContext::kMaxNesting - 1) {
        c.commandDepth = -1;
        ReportScriptErrorArg("Too many nested commands. Only 16 levels allowed", "");
        return false;
    }
    if (c.commandDepth < -1)
        c.commandDepth = -1;
    c.commandStack[++c.commandDepth] = MakeCommandNode(scriptName, location);
    return true;
}

TreeNodeStruct* CloseCommand(bool finish) {
    ScriptCompileContext& c = GetScriptCompileContext();
    if (c.commandDepth < 0)
        return nullptr;
    TreeNodeStruct* command = c.commandStack[c.commandDepth];
    c.commandStack[c.commandDepth--] = nullptr;
    return finish ? FinishCommandNode(command) : command;
}

void NoReturnValue(std::string_view name) {
    ReportScriptErrorArg("Syntax error - procedure \"%s\" does not have a return value.", name);
}

void OperatorError(const char* op, const TreeNodeStruct* node) {
    // The operator becomes part of a format that is filled later, where a lone "%" would not stand
    // for itself.
    const std::string shown = std::strcmp(op, "%") == 0 ? "%%" : op;
    const std::string format = "Syntax error - cannot use \"%s\" with the \"" + shown + "\" operator.";
    ReportScriptNodeErrorArg(format.c_str(), node);
}

bool OpenIf(TreeNodeStruct* condition, ScriptNodeLocation location) {
    ScriptCompileContext& c = GetScriptCompileContext();
    if (c.ifDepth >= ScriptCompileContext::kMaxNesting - 1) {
        c.ifDepth = -1;
        ReportScriptErrorArg("Too many nested 'if' statements. Only 16 levels allowed", "");
        return false;
    }
    if (c.ifDepth < -1)
        c.ifDepth = -1;
    // Counts the heads of this if: with two elseif parts it reaches 3.
    c.ifCounters[++c.ifDepth] = 1;
    CompileStatementTree(
        MakeMarkerNode(NODE_IF, 'i', condition, condition ? condition->type : TYPE_NONE, location));
    return true;
}

void ElseIf(TreeNodeStruct* condition, ScriptNodeLocation location) {
    ScriptCompileContext& c = GetScriptCompileContext();
    // After the nesting error the depth is -1, and this test keeps the access inside the array.
    if (c.ifDepth >= 0 && c.ifDepth < ScriptCompileContext::kMaxNesting)
        ++c.ifCounters[c.ifDepth];
    CompileStatementTree(MakeMarkerNode(NODE_ELSE, 'e', nullptr, TYPE_INT32, location));
    CompileStatementTree(
        MakeMarkerNode(NODE_IF, 'i', condition, condition ? condition->type : TYPE_NONE, location));
}

void CloseIf(ScriptNodeLocation location) {
    ScriptCompileContext& c = GetScriptCompileContext();
    // Compiled while the level and its count are still in place; clearing them first would lose
    // the number of THEN words.
    CompileStatementTree(MakeMarkerNode(NODE_ENDIF, WORD_ENDIF, nullptr, TYPE_INT32, location));
    if (c.ifDepth >= 0) {
        c.ifCounters[c.ifDepth] = 0;
        --c.ifDepth;
    }
}

void CloseFor() {
    ScriptCompileContext& c = GetScriptCompileContext();
    if (c.openForLoops > 0)
        --c.openForLoops;
}

void OpenFor(TreeNodeStruct* start, TreeNodeStruct* limit, TreeNodeStruct* step, std::string_view variable,
             ScriptNodeLocation forLocation, ScriptNodeLocation variableLocation) {
    ++GetScriptCompileContext().openForLoops; // "next" uses the step again
    TreeNodeStruct* head = MakeMarkerNode(NODE_FOR, WORD_FOR, start, TYPE_INT32, forLocation);
    if (head) {
        // The marker was made with the start alone, so the limit and the step are attached here
        // and their heights passed to the head.
        head->right = limit;
        head->third = step;
        head->TakeChildHeight(limit);
        head->TakeChildHeight(step);
    }
    CompileStatementTree(head);
    TreeNodeStruct* index = MakeMarkerNode(NODE_LOOP_INDEX, 0, nullptr, TYPE_INT32, forLocation);
    TreeNodeStruct* store =
        MakeAssignNode(index, '=', MakeVariableNode(variable, variableLocation), forLocation);
    if (store)
        store->type = TYPE_INT32;
    CompileStatementTree(store);
}
