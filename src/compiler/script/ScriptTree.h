#pragma once
// Building the trees of script statements, with the checks made while building them. Every
// builder records its node in the compile's node list and returns it, or nothing after a
// reported error; the grammar actions pass nothing on where an error left no node.

#include "compiler/script/TreeNodeStruct.h"

#include <cstdint>
#include <string>
#include <string_view>

// A zero-state node recorded in the node list. When memory runs out it adds "Internal error -
// out of memory" to the error list (not counted) and returns nothing.
TreeNodeStruct* NewTreeNode();
// A statement was written: its nodes may be reused (unless an open for loop keeps its step).
// EndScriptCompile frees them all.
void ReleaseStatementNodes();

// A variable, point, I/O unit, chart, event/reaction, group, PID loop, communication handle or
// pointer by name; a name starting with "*" dereferences a pointer.
TreeNodeStruct* MakeVariableNode(std::string_view name, ScriptNodeLocation location);
// A table (index empty), a table element, a character of a string variable, or an element
// reached through a pointer.
TreeNodeStruct* MakeTableNode(std::string_view name, TreeNodeStruct* index, ScriptNodeLocation location);
TreeNodeStruct* MakeStringLiteralNode(std::string_view text, ScriptNodeLocation location);
TreeNodeStruct* MakeInt32LiteralNode(int32_t value, ScriptNodeLocation location);
TreeNodeStruct* MakeInt64LiteralNode(int64_t value, ScriptNodeLocation location);
TreeNodeStruct* MakeFloatLiteralNode(float value, ScriptNodeLocation location);

// '+', '-', '*', '/' and OP_ADD_ASSIGN (left the value appended, right the string variable).
TreeNodeStruct* MakeBinaryOperatorNode(TreeNodeStruct* left, int op, TreeNodeStruct* right);
// '%', the logical, bitwise and shift operators, OP_NOT and OP_BIT_NOT (right empty).
TreeNodeStruct* MakeOperatorNode(TreeNodeStruct* left, int op, TreeNodeStruct* right);
// A comparison (OP_EQUIV .. OP_GREATER_EQ); one side empty makes a null test of a pointer.
TreeNodeStruct* MakeCompareNode(TreeNodeStruct* left, int op, TreeNodeStruct* right,
                                ScriptNodeLocation location);
// Unary minus: a literal changes sign, any other number is multiplied by -1 of its type.
TreeNodeStruct* NegateScriptExpression(TreeNodeStruct* operand);
// left is the value, right the target; a string on either side makes NODE_STR_ASSIGN.
TreeNodeStruct* MakeAssignNode(TreeNodeStruct* left, int op, TreeNodeStruct* right,
                               ScriptNodeLocation location);
TreeNodeStruct* MakePtrAssignNode(TreeNodeStruct* source, TreeNodeStruct* target,
                                  ScriptNodeLocation location);
// A statement marker (NODE_IF ... NODE_UNTIL, NODE_LOOP_INDEX) of that type.
TreeNodeStruct* MakeMarkerNode(int kind, int op, TreeNodeStruct* left, int type, ScriptNodeLocation location);

// A call of the command with that script name.
TreeNodeStruct* MakeCommandNode(std::string_view scriptName, ScriptNodeLocation location);
// Adds the expression as the next argument of the innermost open command call.
void AddCommandArgument(TreeNodeStruct* expression);
// Checks the argument count and settles the argument and result types; nothing when too few
// arguments were given.
TreeNodeStruct* FinishCommandNode(TreeNodeStruct* command);
// The number of arguments a command takes, or -1 when its operand count and word position
// fix none.
int GetScriptArgumentCount(const NxInstructionDefinition& definition);

// Sets the parent of every node of the tree; the root gets the given parent.
void LinkTreeParents(TreeNodeStruct* node, TreeNodeStruct* parent);
// The name of a node as the user wrote it: its controller name without the kind sign ("%~"
// for an event/reaction, "PTR_" for a pointer, "PTBL_" for a pointer table), or the text of a
// string literal.
std::string GetScriptDisplayName(const TreeNodeStruct& node);
