#pragma once
// One node of a script statement tree. The parser builds a small tree per statement (and one
// marker node per keyword of a control structure); the code generator fills each node's text
// with the controller words that node contributes and writes the tree out. Nodes belong to the
// compile's node list and live until EndScriptCompile; links between nodes never own.

#include "core/NxTypeMask.h"

#include <cstdint>
#include <string>
#include <vector>

class NxInstructionDefinition;

// Value types of the language.
enum ScriptValueType : int32_t {
    TYPE_NONE = 0, // statement markers, objects passed by name, pointer assignments
    TYPE_INT32 = 1,
    TYPE_INT64 = 2,
    TYPE_FLOAT = 3,
    TYPE_STRING = 4,
    TYPE_IO_UNIT_A = 7, // I/O units whose third mask word meets kDigitalUnits
    TYPE_IO_UNIT_B = 8, // third word meets kAnalogUnits
    TYPE_IO_UNIT_C = 9, // third word meets kMixedUnits, or fifth word kAllUnitsHigh
    TYPE_CHART = 10,
    TYPE_ER = 11,
    TYPE_ER_GROUP = 12,
    TYPE_PID = 13,
    TYPE_POINTER = 14,
    TYPE_COMM_HANDLE = 15,
};

// Node kinds; 8, 15, 17, 18 and 22 do not exist.
enum ScriptNodeKind : int32_t {
    NODE_OPERATOR = 0,
    NODE_COMPARE = 1,
    NODE_ASSIGN = 2,
    NODE_STR_ASSIGN = 3,
    NODE_PTR_ASSIGN = 4,
    NODE_COMMAND = 5,
    NODE_ARGUMENT = 6,
    NODE_IF = 7,
    NODE_ELSE = 9,
    NODE_ENDIF = 10,
    NODE_SWITCH = 11,
    NODE_ENDSWITCH = 12,
    NODE_CASE = 13,
    NODE_BREAK = 14,
    NODE_FOR = 16,
    NODE_NEXT = 19,
    NODE_LOOP_INDEX = 20,
    NODE_WHILE = 21,
    NODE_WEND = 23,
    NODE_REPEAT = 24,
    NODE_UNTIL = 25,
    NODE_LIT_INT32 = 26,
    NODE_VAR_INT32 = 27,
    NODE_TABLE_INT32 = 28,
    NODE_LIT_INT64 = 29,
    NODE_VAR_INT64 = 30,
    NODE_TABLE_INT64 = 31,
    NODE_LIT_FLOAT = 32,
    NODE_VAR_FLOAT = 33,
    NODE_TABLE_FLOAT = 34,
    NODE_VAR_TIMER = 35,
    NODE_LIT_STRING = 36,
    NODE_VAR_STRING = 37,
    NODE_TABLE_STRING = 38,
    NODE_STRING_CHAR = 39,
    NODE_COMM_HANDLE = 40,
    NODE_ANALOG_POINT = 41,
    NODE_DIGITAL_POINT = 42,
    NODE_IO_UNIT_A = 43,
    NODE_IO_UNIT_B = 44,
    NODE_IO_UNIT_C = 45,
    NODE_CHART = 46,
    NODE_ER = 47,
    NODE_ER_GROUP = 48,
    NODE_PID = 49,
    NODE_PTR_VAR = 50,
    NODE_TABLE_PTR = 51,
};

// Where a construct stood: its line (what "LINE.NUM" and the messages use) and column.
struct ScriptNodeLocation {
    int line = 0;
    int column = 0;
};

struct TreeNodeStruct {
    int32_t kind = NODE_OPERATOR;
    int32_t type = TYPE_NONE;
    // The controller text the code generator makes for this node alone.
    std::string text;
    ScriptNodeLocation location;
    // The node that consumes this node's value; for the second and later parts of a string
    // concatenation, the previous part.
    TreeNodeStruct* parent = nullptr;
    // The next part of a string concatenation.
    TreeNodeStruct* next = nullptr;
    // The first part of a concatenation: its last part, so that a long one is built in linear
    // time (null until a part is appended).
    TreeNodeStruct* last = nullptr;
    // What the node denotes: the named object's kinds, the literal bit of a literal or table
    // element, widened for command arguments.
    NxTypeMask mask;

    // Operators, comparisons, assignments, markers: the children and the operator's or
    // keyword's token code. Table elements and string characters keep their index expression
    // in left (empty when the whole table is named); arguments their expression.
    TreeNodeStruct* left = nullptr;
    TreeNodeStruct* right = nullptr;
    int32_t op = 0;
    TreeNodeStruct* third = nullptr; // NODE_FOR: the step
    // Levels from this node down (1 for a leaf), the parts of a concatenation that starts here
    // counted as one level. The builders keep it as they join nodes (the parser builds a tree
    // from its leaves up), so the code generator refuses a statement too deep for its recursive
    // walks without walking it first.
    int32_t height = 1;

    // Literals.
    int32_t int32Value = 0;
    int64_t int64Value = 0;
    float floatValue = 0;
    // Named objects: the controller-language name; string literals: the text.
    std::string name;

    // Commands: the argument nodes taken so far, the command's definition and its catalogue.
    std::vector<TreeNodeStruct*> args;
    int32_t argCount = 0;
    const NxInstructionDefinition* definition = nullptr;
    bool isCondition = false;
    // Arguments: the conversion type of the operand at their position (-1 when there is none).
    int32_t conversionType = -1;

    TreeNodeStruct* index() const { return left; }

    // Counts a child (or an argument) that was just linked below this node in its height.
    void TakeChildHeight(const TreeNodeStruct* child) {
        if (child && child->height >= height)
            height = child->height + 1;
    }

    // Back to the state of a new node (keeping the storage of its texts for reuse).
    void Reset() {
        kind = NODE_OPERATOR;
        type = TYPE_NONE;
        text.clear();
        location = ScriptNodeLocation();
        parent = next = last = left = right = third = nullptr;
        height = 1;
        mask = NxTypeMask();
        op = 0;
        int32Value = 0;
        int64Value = 0;
        floatValue = 0;
        name.clear();
        args.clear();
        argCount = 0;
        definition = nullptr;
        isCondition = false;
        conversionType = -1;
    }
};
