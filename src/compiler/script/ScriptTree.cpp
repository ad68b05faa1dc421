/*
 * Builds the expression and statement nodes of a script compile and gives each its kind, value
 * type and type mask as it is made. Nodes come from chunks held by the compile context and are
 * reused after ReleaseStatementNodes, so a node pointer must not outlive its statement, or the
 * outermost open for loop. A command call takes three steps: MakeCommandNode, one
 * AddCommandArgument per argument while the call is on top of the context's command stack, then
 * FinishCommandNode, which settles the types. Most makers answer null when a node or a needed
 * operand is missing, and callers pass that null on. LinkTreeParents fills in the parent pointers
 * by walking down from the root it is given.
 */
#include "compiler/script/ScriptTree.h"

#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptItemLookup.h"
#include "compiler/script/ScriptNameClassifier.h"
#include "compiler/script/ScriptText.h"
#include "core/NxLumenItem.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxInstructionDefinition.h"
#include "definitions/NxTypeMaskNames.h"
#include "io/NxIoPoint.h"
#include "platform/text/NxFormat.h"

#include <algorithm>
#include <new>

namespace words = NxTypeMaskWords;

namespace {

// Nodes are allocated in arrays of this size that do not move, so pointers between nodes stay
// valid while the list of chunks grows.
constexpr size_t kNodesPerChunk = 256;

// The kinds a variable name is looked up in, in order; the first that holds it gives the sign.
const NxTypeMask kVariableKinds[] = {
    NxTypeMask(0, 0, 0, words::kNumericVariables, 0),
    NxTypeMask(0, 0, 0, words::kStringVariable, 0),
    NxTypeMask(words::kDigitalInputsOrOutputs, 0, 0, 0, 0),
    NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0),
    NxTypeMask(0, words::kChart, 0, 0, 0),
    NxTypeMask(0, 0, words::kDigitalUnits, 0, 0),
    NxTypeMask(0, 0, words::kAnalogUnits, 0, 0),
    NxTypeMask(0, 0, words::kMixedUnits, 0, words::kAllUnitsHigh),
    NxTypeMask(0, words::kEventReactions, 0, 0, 0),
    NxTypeMask(0, words::kEventReactionGroup, 0, 0, 0),
    NxTypeMask(0, words::kPidLoops, 0, 0, 0),
    NxTypeMask(0, 0, 0, words::kCommunicationHandle, 0),
    NxTypeMask(0, 0, 0, words::kPointer, 0),
};
// Entry i is the name format for kind i of kVariableKinds, so both arrays must be changed
// together. "%%" stands for one "%": a unit named Rack becomes "%Rack", an event reaction named
// Alarm "%~Alarm". GetScriptDisplayName takes these signs off again and depends on their lengths.
const char* const kVariableSigns[] = {"^%s",  "*%s",   "~%s", "~%s", "&%s", "%%%s",  "%%%s",
                                      "%%%s", "%%~%s", ")%s", "|%s", "*%s", "PTR_%s"};

// The kinds a table name is looked up in.
const NxTypeMask kTableKinds[] = {
    NxTypeMask(0, 0, 0, words::kNumericTables, 0), NxTypeMask(0, 0, 0, words::kPointerTable, 0),
    NxTypeMask(0, 0, 0, words::kStringTable, 0),   NxTypeMask(0, 0, 0, words::kStringVariable, 0),
    NxTypeMask(0, 0, 0, words::kPointer, 0),
};
// Runs parallel to kTableKinds. String variables and pointers are listed too, because a string can
// be indexed for one character and a table can be reached through a pointer.
const char* const kTableSigns[] = {"}%s", "PTBL_%s", "{%s", "*%s", "PTR_%s"};

// Digital and analog points.
const NxTypeMask kPointKinds[] = {NxTypeMask(words::kDigitalInputsOrOutputs, 0, 0, 0, 0),
                                  NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0)};

// Both arrays share the one N, so a kind added without its sign fails to compile instead of
// shifting the formats.
template <size_t N>
void LookUp(std::string_view name, const NxTypeMask (&kinds)[N], const char* const (&signs)[N],
            const NxLumenItem*& item, const char*& format) {
    int found = -1;
    item = FindScriptItem(name, kinds, static_cast<int>(N), &found);
    // The index is read only after a hit; on a miss it may still be -1, and the format becomes
    // null along with the item.
    format = item ? signs[found] : nullptr;
}

void SetKind(TreeNodeStruct& node, int kind, int type) {
    node.kind = kind;
    node.type = type;
}

// Takes both subtree heights along with the pointers. Code that sets a child pointer directly has
// to call TakeChildHeight itself, as the table, marker and argument nodes do.
void SetChildren(TreeNodeStruct& node, TreeNodeStruct* left, TreeNodeStruct* right) {
    node.left = left;
    node.right = right;
    node.TakeChildHeight(left);
    node.TakeChildHeight(right);
}

// Kind and type of a named object by its kinds.
void SetVariableKind(TreeNodeStruct& node, const NxTypeMask& mask, bool pointer) {
    // The first test that fits decides, so the order matters: the pointer test comes first because
    // a pointer's mask can also carry the kinds it points to. The timers are compared with the
    // whole word, not by a bit, so one further bit in word 3 keeps an item from being taken for a
    // timer. If nothing fits, kind and type stay as they were.
    const uint32_t w0 = mask.GetWord(0), w1 = mask.GetWord(1), w2 = mask.GetWord(2), w3 = mask.GetWord(3),
                   w4 = mask.GetWord(4);
    if (pointer)
        SetKind(node, NODE_PTR_VAR, TYPE_POINTER);
    else if (w3 & words::kInteger32Variable)
        SetKind(node, NODE_VAR_INT32, TYPE_INT32);
    else if (w3 & words::kInteger64Variable)
        SetKind(node, NODE_VAR_INT64, TYPE_INT64);
    else if (w3 & words::kFloatVariable)
        SetKind(node, NODE_VAR_FLOAT, TYPE_FLOAT);
    else if (w3 == words::kDownTimerVariable || w3 == words::kUpTimerVariable)
        SetKind(node, NODE_VAR_TIMER, TYPE_FLOAT);
    else if (w3 & words::kStringVariable)
        SetKind(node, NODE_VAR_STRING, TYPE_STRING);
    else if (w0 & words::kDigitalInputsOrOutputs)
        SetKind(node, NODE_DIGITAL_POINT, TYPE_INT32);
    else if (w1 & words::kAnalogInputOrOutput)
        SetKind(node, NODE_ANALOG_POINT, TYPE_FLOAT);
    else if (w1 & words::kChart)
        SetKind(node, NODE_CHART, TYPE_CHART);
    else if (w2 & words::kDigitalUnits)
        SetKind(node, NODE_IO_UNIT_A, TYPE_IO_UNIT_A);
    else if (w2 & words::kAnalogUnits)
        SetKind(node, NODE_IO_UNIT_B, TYPE_IO_UNIT_B);
    else if ((w2 & words::kMixedUnits) || (w4 & words::kAllUnitsHigh))
        SetKind(node, NODE_IO_UNIT_C, TYPE_IO_UNIT_C);
    else if (w1 & words::kEventReactions)
        SetKind(node, NODE_ER, TYPE_ER);
    else if (w1 & words::kEventReactionGroup)
        SetKind(node, NODE_ER_GROUP, TYPE_ER_GROUP);
    else if (w1 & words::kPidLoops)
        SetKind(node, NODE_PID, TYPE_PID);
    else if (w3 & words::kCommunicationHandle)
        SetKind(node, NODE_COMM_HANDLE, TYPE_COMM_HANDLE);
}

// Kind, type and fourth mask word of a table element (or whole table) by its kinds.
void SetTableKind(TreeNodeStruct& node, const NxTypeMask& mask, bool indexed) {
    // An indexed table stands for one element and gets the mask of a value; without an index it
    // stands for the table itself. An int32 table gets kInteger32Literal with an index and
    // kInteger32Table without one, which is what lets a command operand tell the two apart.
    // Pointer tables and strings have the same mask either way.
    const uint32_t w3 = mask.GetWord(3);
    // Replaces the node's mask outright: the other four words become zero, and word 3 holds just
    // the chosen bit or bits.
    auto set = [&](int kind, int type, uint32_t elementBit, uint32_t tableBit) {
        SetKind(node, kind, type);
        node.mask = NxTypeMask(0, 0, 0, indexed ? elementBit : tableBit, 0);
    };
    if (w3 & words::kInteger32Table)
        set(NODE_TABLE_INT32, TYPE_INT32, words::kInteger32Literal, words::kInteger32Table);
    else if (w3 & words::kInteger64Table)
        set(NODE_TABLE_INT64, TYPE_INT64, words::kInteger64Literal, words::kInteger64Table);
    else if (w3 & words::kFloatTable)
        set(NODE_TABLE_FLOAT, TYPE_FLOAT, words::kFloatLiteral, words::kFloatTable);
    else if (w3 & words::kPointerTable)
        set(NODE_TABLE_PTR, TYPE_POINTER, words::kPointerTable, words::kPointerTable);
    else if (w3 & words::kStringTable)
        set(NODE_TABLE_STRING, TYPE_STRING, words::kStringLiteral, words::kStringTable);
    else if (w3 & words::kStringVariable)
        set(NODE_STRING_CHAR, TYPE_INT32, words::kStringVariable, words::kStringVariable);
}

// Works on a copy, leaving the item's mask whole. With the bit gone, a mask of kPointer and
// kInteger32Variable reads as a plain int32 variable, and a pointer to a timer can pass the
// whole-word timer comparison in SetVariableKind.
NxTypeMask WithoutPointerBit(const NxTypeMask& mask) {
    NxTypeMask kinds = mask;
    kinds.SetWord(3, mask.GetWord(3) & ~words::kPointer);
    return kinds;
}

// Sets up everything but the value. Null means no node could be had, so each caller checks before
// it stores its value.
TreeNodeStruct* MakeLiteral(int kind, int type, uint32_t literalBit, ScriptNodeLocation location) {
    TreeNodeStruct* node = NewTreeNode();
    if (!node)
        return nullptr;
    SetKind(*node, kind, type);
    node->mask = NxTypeMask(0, 0, 0, literalBit, 0);
    node->location = location;
    return node;
}

// The literal -1 of a value type (int32 for any type but int64 and float).
TreeNodeStruct* MinusOne(int type, ScriptNodeLocation location) {
    // Matching the operand's type keeps a product with this literal in that type: int64 times an
    // int64 -1 stays TYPE_INT64, and float times -1.0 stays TYPE_FLOAT.
    if (type == TYPE_INT64)
        return MakeInt64LiteralNode(-1, location);
    if (type == TYPE_FLOAT)
        return MakeFloatLiteralNode(-1.0f, location);
    return MakeInt32LiteralNode(-1, location);
}

// A null node counts as not numeric, so callers need no check of their own.
bool IsNumeric(const TreeNodeStruct* node) {
    return node && (node->type == TYPE_INT32 || node->type == TYPE_INT64 || node->type == TYPE_FLOAT);
}

void WarnFloatWithBitwise() {
    ReportScriptWarning("Using floats with a bitwise operator is not recommended.");
}

// The id of the I/O unit a point sits on, -1 when the item is no I/O point.
int OwningUnitOfPoint(const NxLumenItem& item) {
    const auto* point = dynamic_cast<const NxIoPoint*>(&item);
    return point ? point->GetOwningUnitId() : -1;
}

// The warning for a point argument whose unit the command does not support.
void CheckPointUnit(ScriptCompileContext& c, const NxInstructionDefinition& definition,
                    const TreeNodeStruct& point, int position) {
    // The filter packs two mask words into one number: the low 32 bits are compared with word 2 of
    // the unit's mask, the high 32 bits with word 4. Zero means the command names no unit kinds,
    // and the check is skipped.
    const uint64_t unitKinds = definition.GetUnitTypeFilter();
    const bool isPoint = point.mask.Intersects(NxTypeMask(words::kDigitalInputsOrOutputs,
                                                          words::kAnalogInputOrOutput, 0, 0, 0)) &&
                         point.kind != NODE_PTR_VAR;
    // A dereferenced pointer to a point has the kind and mask of a point, so the "PTR_" prefix of
    // its name is what excludes it here. A name shorter than two characters has nothing left after
    // its sign.
    if (unitKinds == 0 || !isPoint || !c.database || point.name.size() < 2 || point.name.starts_with("PTR_"))
        return;
    // The node's name carries a one-character sign, so "~Pump" is looked up as "Pump".
    const NxLumenItem* stored = FindScriptItem(std::string_view(point.name).substr(1), kPointKinds, 2);
    if (!stored || !stored->GetTypeMask().Intersects(
                       NxTypeMask(words::kDigitalInputsOrOutputs, words::kAnalogInputOrOutput, 0, 0, 0)))
        return;
    // Owns the unit the database hands back; it is released on return, so nothing may keep a
    // pointer to it.
    std::unique_ptr<NxLumenItem> unit;
    const int unitId = OwningUnitOfPoint(*stored);
    if (unitId < 0)
        return;
    c.database->FindItemById(unit, unitId, NxTypeMask(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh),
                             c.lookupScopeKind, c.lookupScopeId);
    if (!unit)
        return;
    const NxTypeMask unitMask = unit->GetTypeMask();
    // One shared bit in either half is enough. A filter with just bit 32 set, for example, is met
    // by bit 0 of word 4.
    const bool supported = (unitMask.GetWord(2) & static_cast<uint32_t>(unitKinds)) ||
                           (unitMask.GetWord(4) & static_cast<uint32_t>(unitKinds >> 32));
    if (!supported)
        ReportScriptWarning(NxFormat(
            "The I/O unit type that argument #%d resides on does not support this command.", position));
}

// The value type an argument takes from its operand's conversion type.
int ArgumentType(int conversion, const TreeNodeStruct* expression,
                 const NxInstructionDefinition& definition) {
    // Without an expression the own type is TYPE_NONE, so the unit branch below, which reads the
    // expression's mask, is not reached with a null pointer.
    const int own = expression ? expression->type : TYPE_NONE;
    switch (conversion) {
    case 0:
    case 13:
        return TYPE_NONE;
    case 1:
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
        // Provisional for these conversions: FinishCommandNode may still change the type once the
        // other arguments are known.
        return own;
    case 2:
    case 8:
        if (own == TYPE_IO_UNIT_A || own == TYPE_IO_UNIT_C) {
            // A digital or mixed unit passed here stands for its states, so the type follows their
            // width: int64 for units with 64-bit states, otherwise int32. Command 531 with a unit
            // whose word 2 is exactly kMixed32ChannelUnit gets int32 as well. FinishCommandNode
            // makes a similar exception for results, so keep the two in step.
            const uint32_t w2 = expression->mask.GetWord(2);
            const bool int64 = (w2 & words::kUnitsWith64BitStates) &&
                               !(w2 == words::kMixed32ChannelUnit && definition.GetId() == 531);
            return int64 ? TYPE_INT64 : TYPE_INT32;
        }
        return own;
    case 3:
        return TYPE_INT32;
    case 7:
        return TYPE_FLOAT;
    case 9:
    case 12:
        return TYPE_INT64;
    default:
        return TYPE_INT32;
    }
}

// Answers null past the end. AddCommandArgument then leaves the argument unchecked, and
// FinishCommandNode takes it to mean that the command has no result operand.
const NxOperandDescription* OperandAt(const NxInstructionDefinition& definition, size_t position) {
    const auto& operands = definition.GetOperands();
    return position < operands.GetCount() ? operands.GetAt(position) : nullptr;
}

} // namespace

// Hands out the next node of the current chunk, already reset. The context owns the node; callers
// must not delete it. When memory runs out, the error is listed and null is returned.
TreeNodeStruct* NewTreeNode() {
    ScriptCompileContext& c = GetScriptCompileContext();
    try {
        // A new chunk is needed for the very first node and whenever the current one is full. The
        // index moves on only if a chunk already exists, so the first node lands in chunk 0.
        if (c.nodeChunks.empty() || c.nodesInChunk == kNodesPerChunk) {
            if (!c.nodeChunks.empty())
                ++c.chunkInUse;
            // Chunks left from an earlier, longer statement are used again before a new one is
            // allocated. With one chunk, the 257th node moves the index from 0 to 1, which equals
            // the chunk count, so a second chunk is added.
            if (c.chunkInUse == c.nodeChunks.size())
                c.nodeChunks.push_back(std::make_unique<TreeNodeStruct[]>(kNodesPerChunk));
            c.nodesInChunk = 0;
        }
    } catch (const std::bad_alloc&) {
        AddScriptErrorListLine("Internal error - out of memory");
        return nullptr;
    }
    TreeNodeStruct& node = c.nodeChunks[c.chunkInUse][c.nodesInChunk++];
    node.Reset(); // a reused node starts from nothing
    return &node;
}

// Makes the nodes available again without freeing their chunks: the next NewTreeNode starts over
// at the first node of chunk 0 and overwrites it. Pointers to nodes of the finished statement are
// stale from then on.
void ReleaseStatementNodes() {
    ScriptCompileContext& c = GetScriptCompileContext();
    // Inside a for loop the nodes are kept, since the loop's own nodes may still be needed when it
    // closes. Memory therefore grows with the length of the outermost loop.
    if (c.openForLoops > 0)
        return;
    c.chunkInUse = 0;
    c.nodesInChunk = 0;
    // Command calls never span statements.
    c.commandDepth = -1;
    // The entries point at nodes about to be reused; cleared, they cannot be mistaken for open
    // calls.
    std::fill(std::begin(c.commandStack), std::end(c.commandStack), nullptr);
}

namespace {

// What a named item's node starts from: the item found, the format of its name and whether
// the name was dereferenced (a leading '*').
struct NamedItem {
    // Null when no node could be made or the name was not found; the other fields are then of no
    // use to the caller.
    TreeNodeStruct* node = nullptr;
    const NxLumenItem* item = nullptr;
    // Points into one of the sign tables, so it needs no freeing and stays valid.
    const char* format = nullptr;
    bool dereferenced = false;
};

// A new node at the location and the item the name finds among the kinds; a name not found is
// reported with the format's text (its "%s" the name as written), and no node is answered.
template <size_t N>
NamedItem NewNamedItemNode(std::string_view name, ScriptNodeLocation location, const NxTypeMask (&kinds)[N],
                           const char* const (&signs)[N], std::string_view notFoundFormat) {
    NamedItem named;
    named.node = NewTreeNode();
    if (!named.node)
        return named;
    named.node->location = location;
    // For "*p" the star is noted and "p" is looked up. An error message still shows "*p", as the
    // script has it.
    named.dereferenced = !name.empty() && name[0] == '*';
    LookUp(named.dereferenced ? name.substr(1) : name, kinds, signs, named.item, named.format);
    if (!named.item) {
        ReportScriptError(FillScriptFormat(notFoundFormat, name));
        // The node already taken is not given back; it stays unused in its chunk until the chunks
        // are reused.
        named.node = nullptr;
    }
    return named;
}

} // namespace

// Turns a name into a node for the item it stands for. For a pointer p to an int32 variable, "p"
// gives NODE_PTR_VAR, while "*p" gives NODE_VAR_INT32 with the name "PTR_p". A star before an item
// that is no pointer changes nothing.
TreeNodeStruct* MakeVariableNode(std::string_view name, ScriptNodeLocation location) {
    NamedItem named =
        NewNamedItemNode(name, location, kVariableKinds, kVariableSigns,
                         "Unable to find variable \"%s\". This error should have been caught in the lexer");
    if (!named.node)
        return nullptr;
    TreeNodeStruct* node = named.node;
    const NxTypeMask found = named.item->GetTypeMask();
    const bool pointer = (found.GetWord(3) & words::kPointer) != 0;
    const bool dereferenced = named.dereferenced;
    // The pointer bit is dropped just for choosing the kind of a dereferenced pointer.
    const NxTypeMask kinds = dereferenced && pointer ? WithoutPointerBit(found) : found;
    // A dereferenced pointer is still referred to by the pointer's own name, and CheckPointUnit
    // and GetScriptDisplayName recognise it by this prefix.
    const char* format = dereferenced && pointer ? "PTR_%s" : named.format;
    FormatScriptItemReference(node->name, *named.item, named.item->GetNameRef(), format);
    SetVariableKind(*node, kinds, pointer && !dereferenced);
    // The item's full mask is stored, pointer bit included, unlike the reduced one used for the
    // kind. The argument and pointer assignment checks compare against this mask.
    node->mask = found;
    return node;
}

// A null index means the whole table; otherwise the index becomes the left child. The mask comes
// from SetTableKind and not from the item, so an element can pass where a value is expected. An
// indexed string variable becomes NODE_STRING_CHAR, of type int32.
TreeNodeStruct* MakeTableNode(std::string_view name, TreeNodeStruct* index, ScriptNodeLocation location) {
    NamedItem named =
        NewNamedItemNode(name, location, kTableKinds, kTableSigns,
                         "Unable to find table \"%s\". This error should have been caught in the lexer");
    if (!named.node)
        return nullptr;
    TreeNodeStruct* node = named.node;
    const NxTypeMask found = named.item->GetTypeMask();
    const bool pointer = (found.GetWord(3) & words::kPointer) != 0;
    FormatScriptItemReference(node->name, *named.item, named.item->GetNameRef(), named.format);
    node->left = index;
    node->TakeChildHeight(index);
    SetTableKind(*node, pointer ? WithoutPointerBit(found) : found, index != nullptr);
    return node;
}

TreeNodeStruct* MakeStringLiteralNode(std::string_view text, ScriptNodeLocation location) {
    TreeNodeStruct* node = MakeLiteral(NODE_LIT_STRING, TYPE_STRING, words::kStringLiteral, location);
    // A string literal keeps its text in the name field, without a sign in front;
    // GetScriptDisplayName therefore returns it uncut.
    if (node)
        node->name.assign(text);
    return node;
}

TreeNodeStruct* MakeInt32LiteralNode(int32_t value, ScriptNodeLocation location) {
    TreeNodeStruct* node = MakeLiteral(NODE_LIT_INT32, TYPE_INT32, words::kInteger32Literal, location);
    if (node)
        node->int32Value = value;
    return node;
}

TreeNodeStruct* MakeInt64LiteralNode(int64_t value, ScriptNodeLocation location) {
    TreeNodeStruct* node = MakeLiteral(NODE_LIT_INT64, TYPE_INT64, words::kInteger64Literal, location);
    if (node)
        node->int64Value = value;
    return node;
}

TreeNodeStruct* MakeFloatLiteralNode(float value, ScriptNodeLocation location) {
    TreeNodeStruct* node = MakeLiteral(NODE_LIT_FLOAT, TYPE_FLOAT, words::kFloatLiteral, location);
    if (node)
        node->floatValue = value;
    return node;
}

// Builds an operator whose type follows from both operands: a string wins over everything, then
// float, then int64. An int32 with an int64 gives int64, and an int64 with a float gives float.
// With an operand missing, or a pair outside these types, the type stays as the reset left it.
TreeNodeStruct* MakeBinaryOperatorNode(TreeNodeStruct* left, int op, TreeNodeStruct* right) {
    TreeNodeStruct* node = NewTreeNode();
    if (!node)
        return nullptr;
    node->kind = NODE_OPERATOR;
    SetChildren(*node, left, right);
    node->op = op;
    node->location = left ? left->location : right ? right->location : ScriptNodeLocation();
    if (left && right) {
        const int l = left->type, r = right->type;
        if (l == TYPE_STRING || r == TYPE_STRING)
            node->type = TYPE_STRING;
        else if (l == TYPE_INT32 && r == TYPE_INT32)
            node->type = TYPE_INT32;
        else if (l == TYPE_FLOAT || r == TYPE_FLOAT)
            node->type = TYPE_FLOAT;
        else if (l == TYPE_INT64 || r == TYPE_INT64)
            node->type = TYPE_INT64;
    }
    return node;
}

// Builds the operators that yield integers: logical, bitwise and shift. The result is int64 or
// int32 even for float operands, which at most draw a warning. For "x >> 3" the right child
// becomes the product 3 * -1, while the node keeps OP_RIGHT_SHIFT as its operator.
TreeNodeStruct* MakeOperatorNode(TreeNodeStruct* left, int op, TreeNodeStruct* right) {
    // A right shift is a shift by the negative count.
    if (op == OP_RIGHT_SHIFT && right)
        right = MakeBinaryOperatorNode(right, '*', MinusOne(right->type, right->location));
    TreeNodeStruct* node = NewTreeNode();
    if (!node)
        return nullptr;
    node->kind = NODE_OPERATOR;
    SetChildren(*node, left, right);
    node->op = op;
    node->location = left ? left->location : ScriptNodeLocation();
    const bool leftFloat = left && left->type == TYPE_FLOAT;
    const bool rightFloat = right && right->type == TYPE_FLOAT;
    // The unary operators have their operand on the left, so the right child plays no part in the
    // type.
    if (op == OP_NOT || op == OP_BIT_NOT) {
        node->type = left && left->type == TYPE_INT64 ? TYPE_INT64 : TYPE_INT32;
        if (op == OP_BIT_NOT && leftFloat)
            WarnFloatWithBitwise();
    } else if (op == OP_LEFT_SHIFT || op == OP_RIGHT_SHIFT) {
        // The shift count has no influence on the type: an int32 shifted by an int64 count stays
        // int32.
        node->type = left && left->type == TYPE_INT64 ? TYPE_INT64 : TYPE_INT32;
        if (leftFloat)
            WarnFloatWithBitwise();
    } else {
        const bool int64 = (left && left->type == TYPE_INT64) || (right && right->type == TYPE_INT64);
        node->type = int64 ? TYPE_INT64 : TYPE_INT32;
        if ((op == OP_BIT_AND || op == OP_BIT_OR || op == OP_BIT_XOR) && (leftFloat || rightFloat))
            WarnFloatWithBitwise();
    }
    return node;
}

TreeNodeStruct* MakeCompareNode(TreeNodeStruct* left, int op, TreeNodeStruct* right,
                                ScriptNodeLocation location) {
    TreeNodeStruct* node = NewTreeNode();
    if (!node)
        return nullptr;
    // A comparison yields int32 whatever its operands are; their types are not checked against
    // each other here.
    SetKind(*node, NODE_COMPARE, TYPE_INT32);
    SetChildren(*node, left, right);
    node->op = op;
    node->location = location;
    return node;
}

// Literals are changed in place and returned as the same node, so "-5" costs no operator. Other
// numeric operands become a product with -1 of their own type, and an operand that is not numeric
// comes back as it is.
TreeNodeStruct* NegateScriptExpression(TreeNodeStruct* operand) {
    if (!operand)
        return nullptr;
    switch (operand->kind) {
    case NODE_LIT_INT32:
        // Subtracting as unsigned avoids signed overflow. For 5 it gives 4294967291, which is -5
        // as int32; the smallest int32, -2147483648, comes out as itself.
        operand->int32Value = static_cast<int32_t>(0u - static_cast<uint32_t>(operand->int32Value));
        return operand;
    case NODE_LIT_INT64:
        operand->int64Value = static_cast<int64_t>(0u - static_cast<uint64_t>(operand->int64Value));
        return operand;
    case NODE_LIT_FLOAT:
        operand->floatValue = -operand->floatValue;
        return operand;
    default:
        break;
    }
    if (!IsNumeric(operand))
        return operand;
    return MakeBinaryOperatorNode(operand, '*', MinusOne(operand->type, operand->location));
}

TreeNodeStruct* MakeAssignNode(TreeNodeStruct* left, int op, TreeNodeStruct* right,
                               ScriptNodeLocation location) {
    // Without a value or a target an error was reported already: nothing to assign.
    if (!left || !right)
        return nullptr;
    TreeNodeStruct* node = NewTreeNode();
    if (!node)
        return nullptr;
    node->location = location;
    node->op = op;
    // The value arrives as the left child and the target as the right one.
    const int value = left->type, target = right->type;
    node->kind = NODE_ASSIGN;
    SetChildren(*node, left, right);
    if (value == TYPE_INT32 && target == TYPE_INT32) {
        node->type = TYPE_INT32;
    } else if (value == TYPE_FLOAT || target == TYPE_FLOAT) {
        // Float is tested before int64, so an int64 value assigned to a float target makes a float
        // assignment.
        node->type = TYPE_FLOAT;
    } else if (value == TYPE_INT64 || target == TYPE_INT64) {
        node->type = TYPE_INT64;
    } else if (value == TYPE_STRING || target == TYPE_STRING) {
        SetKind(*node, NODE_STR_ASSIGN, TYPE_STRING);
        // A string assignment has its children the other way round: target on the left, value on
        // the right. Code reading the tree must go by the node's kind to know which is which. The
        // heights were already taken from both children.
        node->left = right;
        node->right = left;
    }
    return node;
}

TreeNodeStruct* MakePtrAssignNode(TreeNodeStruct* source, TreeNodeStruct* target,
                                  ScriptNodeLocation location) {
    if (!source || !target)
        return nullptr;
    TreeNodeStruct* node = NewTreeNode();
    if (!node)
        return nullptr;
    SetKind(*node, NODE_PTR_ASSIGN, TYPE_NONE);
    SetChildren(*node, source, target);
    node->op = '=';
    node->location = location;
    // The kinds are compared just for a plain pointer variable as target. An element of a pointer
    // table has a mask that says nothing of what it points to, so neither side may be one.
    if (source->kind != NODE_TABLE_PTR && target->kind != NODE_TABLE_PTR && target->kind == NODE_PTR_VAR) {
        bool common = false;
        // One bit shared in the same word is enough for the two to match.
        for (int w = 0; w < NxTypeMask::kWordCount; ++w)
            common = common || (source->mask.GetWord(w) & target->mask.GetWord(w)) != 0;
        // The literal 0 can be assigned to a pointer of any kind, though its mask holds no more
        // than a literal bit.
        const bool null = source->kind == NODE_LIT_INT32 && source->int32Value == 0;
        if (!common && !null)
            ReportScriptError(NxFormat("Type mismatch - cannot assign \"%s\" to a pointer of type \"%s\".",
                                       GetTypeName(source->mask, 0).c_str(),
                                       GetTypeName(target->mask, 0).c_str()));
    }
    return node;
}

// Builds a node of the given kind with at most one child, on the left; anything further, such as a
// right child, is for the caller to attach.
TreeNodeStruct* MakeMarkerNode(int kind, int op, TreeNodeStruct* left, int type,
                               ScriptNodeLocation location) {
    TreeNodeStruct* node = NewTreeNode();
    if (!node)
        return nullptr;
    SetKind(*node, kind, type);
    node->op = op;
    node->left = left;
    node->TakeChildHeight(left);
    node->location = location;
    return node;
}

// The script word's position among the operands tells how many arguments come before it. With
// three operands, position 3 means three arguments and no result, and position 2 means two
// arguments with operand 2 (counted from 0) as the result. Another position gives -1, which turns
// off both argument count checks.
int GetScriptArgumentCount(const NxInstructionDefinition& definition) {
    const int position = GetScriptWordPosition(definition);
    const int operands = definition.GetOperandCount();
    return position == operands || position == operands - 1 ? position : -1;
}

// Starts a call without arguments or type. AddCommandArgument finds the call through the command
// stack, so the caller has to put it there before adding arguments. The definition is only pointed
// to and must outlive the node.
TreeNodeStruct* MakeCommandNode(std::string_view scriptName, ScriptNodeLocation location) {
    bool isCondition = false;
    const NxInstructionDefinition* definition = FindScriptCommand(scriptName, isCondition);
    if (!definition) {
        ReportScriptError("Cannot find procedure. This error should have been caught in the lexer");
        return nullptr;
    }
    TreeNodeStruct* node = NewTreeNode();
    if (!node)
        return nullptr;
    node->kind = NODE_COMMAND;
    node->definition = definition;
    node->isCondition = isCondition;
    node->location = location;
    return node;
}

void AddCommandArgument(TreeNodeStruct* expression) {
    ScriptCompileContext& c = GetScriptCompileContext();
    // With no call open, or calls nested deeper than the stack holds, the argument is dropped
    // without a message.
    if (c.commandDepth < 0 || c.commandDepth >= ScriptCompileContext::kMaxNesting)
        return;
    TreeNodeStruct* command = c.commandStack[c.commandDepth];
    if (!command || !command->definition)
        return;
    const NxInstructionDefinition& definition = *command->definition;
    const int taken = GetScriptArgumentCount(definition);
    if (taken >= 0 && command->argCount >= taken) {
        ReportScriptError("Too many arguments.");
        return;
    }
    TreeNodeStruct* argument = NewTreeNode();
    if (!argument)
        return;
    // Int32 is the type that remains when the definition has no operand at this position.
    SetKind(*argument, NODE_ARGUMENT, TYPE_INT32);
    argument->left = expression;
    argument->TakeChildHeight(expression);
    argument->location = expression ? expression->location : command->location;
    // The argument is attached and counted even if its expression is null, so an expression that
    // failed does not also lead to "Not enough arguments."
    command->args.push_back(argument);
    command->TakeChildHeight(argument);
    const int position = command->argCount + 1; // messages count from 1
    // Read before the count goes up: argument #1 in the messages is operand 0.
    const NxOperandDescription* operand = OperandAt(definition, static_cast<size_t>(command->argCount));
    ++command->argCount;
    if (expression) {
        // Any number is accepted where a literal number is, any string where a string is.
        NxTypeMask& mask = expression->mask;
        // The expression's own mask is widened, which must happen before it is compared with the
        // operand. A float variable then passes for an operand that takes just a numeric literal.
        if (expression->type == TYPE_STRING)
            mask.SetWord(3, mask.GetWord(3) | words::kStringLiteral | words::kStringVariable);
        else if (IsNumeric(expression))
            mask.SetWord(3, mask.GetWord(3) | words::kNumericLiterals);
    }
    if (!operand)
        return;
    const int conversion = operand->GetConversionType();
    argument->conversionType = conversion;
    if (expression) {
        const NxTypeMask& kinds = operand->GetTypeMask();
        // An operand whose mask is exactly this bit wants the pointer itself; for other operands a
        // pointer variable has to be dereferenced. The tests form one chain, so an argument gets
        // at most one of these errors.
        const NxTypeMask pointerOnly(0, 0, 0, words::kPointer, 0);
        const bool pointerVariable = expression->kind == NODE_PTR_VAR;
        if (conversion == 13 && !pointerVariable) {
            ReportScriptError(
                NxFormat("Invalid type for argument #%d. Expecting a pointer object.", position));
        } else if (!kinds.Intersects(expression->mask)) {
            ReportScriptError(NxFormat("Invalid type for parameter #%d", position));
        } else if (kinds == pointerOnly && !pointerVariable) {
            ReportScriptError(NxFormat("Invalid type for argument #%d. The pointer may not need to be "
                                       "dereferenced with the * operator.",
                                       position));
        } else if (kinds != pointerOnly && pointerVariable) {
            ReportScriptError(NxFormat(
                "Invalid type for argument #%d. The pointer may need to be dereferenced with the * operator.",
                position));
        }
        CheckPointUnit(c, definition, *expression, position);
    }
    argument->type = ArgumentType(conversion, expression, definition);
}

// Checks the argument count, settles the argument types and then derives the call's own type. The
// order matters, because the result type is read from argument types that the earlier passes may
// have changed. Too few arguments give an error and null.
TreeNodeStruct* FinishCommandNode(TreeNodeStruct* command) {
    if (!command || !command->definition)
        return nullptr;
    const NxInstructionDefinition& definition = *command->definition;
    const int taken = GetScriptArgumentCount(definition);
    if (taken >= 0 && command->argCount < taken) {
        ReportScriptError("Not enough arguments.");
        return nullptr;
    }
    // Arguments of "any number" operands share one type: float before int64.
    bool anyFloat = false, anyInt64 = false;
    for (const TreeNodeStruct* argument : command->args) {
        if (argument->conversionType == 1) {
            anyFloat = anyFloat || argument->type == TYPE_FLOAT;
            anyInt64 = anyInt64 || argument->type == TYPE_INT64;
        }
    }
    for (TreeNodeStruct* argument : command->args) {
        // Types are unified upwards: with int32, int64 and float among these arguments, each
        // becomes float; with int32 and int64, each becomes int64. If none is float or int64, they
        // keep the types they have.
        if (argument->conversionType == 1 && (anyFloat || anyInt64))
            argument->type = anyFloat ? TYPE_FLOAT : TYPE_INT64;
    }
    // "Same type as argument k".
    for (TreeNodeStruct* argument : command->args) {
        // The reference counts from 0: conversion 102 means the third argument. The type is taken
        // from that argument's expression, not from the argument node, so the unifying pass above
        // does not affect it.
        const int k = argument->conversionType - 100;
        if (k >= 0 && k <= 5 && static_cast<size_t>(k) < command->args.size() && command->args[k]->left)
            argument->type = command->args[k]->left->type;
    }
    if (command->isCondition) {
        // A condition yields an int32 truth value, so its operands are not searched for a result.
        command->type = TYPE_INT32;
        return command;
    }
    // The result operand, if there is one, directly follows the arguments, so their count is its
    // index. A command without one keeps the type it was reset to.
    const NxOperandDescription* result = OperandAt(definition, static_cast<size_t>(command->argCount));
    if (!result)
        return command;
    bool argInt64 = false, argFloat = false, unitInt64 = false;
    for (const TreeNodeStruct* argument : command->args) {
        argInt64 = argInt64 || argument->type == TYPE_INT64;
        argFloat = argFloat || argument->type == TYPE_FLOAT;
        if (const TreeNodeStruct* expression = argument->left) {
            const uint32_t w2 = expression->mask.GetWord(2);
            // Here the exception for command 531 also requires word 4 of the mask to be zero, a
            // condition ArgumentType does not have.
            const bool exception = w2 == words::kMixed32ChannelUnit && expression->mask.GetWord(4) == 0 &&
                                   definition.GetId() == 531;
            unitInt64 = unitInt64 || ((w2 & words::kUnitsWith64BitStates) && !exception);
        }
    }
    switch (result->GetConversionType()) {
    case 4:
        // Int64 is tested before float here, the reverse of the order used for the arguments: one
        // int64 and one float argument give an int64 result.
        command->type = argInt64 ? TYPE_INT64 : argFloat ? TYPE_FLOAT : TYPE_INT32;
        break;
    case 11:
        command->type = TYPE_INT64;
        break;
    case 5:
        // A unit with 64-bit states makes the result int64 even if no argument has that type.
        command->type = argInt64 || unitInt64 ? TYPE_INT64 : TYPE_INT32;
        break;
    case 6:
        command->type = TYPE_FLOAT;
        break;
    case 10:
        command->type = TYPE_INT32;
        break;
    default:
        command->type = TYPE_NONE;
        break;
    }
    return command;
}

namespace {

// One node's parent and, below it, its children's.
void LinkNodeParents(TreeNodeStruct* node, TreeNodeStruct* parent) {
    // The kind decides which child pointers are followed. A new kind with children must be added
    // here, or the nodes below it get no parent.
    switch (node->kind) {
    case NODE_OPERATOR:
    case NODE_COMPARE:
    case NODE_ASSIGN:
    case NODE_STR_ASSIGN:
    case NODE_PTR_ASSIGN:
    case NODE_IF:
    case NODE_ELSE:
    case NODE_ENDIF:
    case NODE_SWITCH:
    case NODE_ENDSWITCH:
    case NODE_CASE:
    case NODE_BREAK:
    case NODE_NEXT:
    case NODE_LOOP_INDEX:
    case NODE_WHILE:
    case NODE_WEND:
    case NODE_REPEAT:
    case NODE_UNTIL:
        LinkTreeParents(node->left, node);
        LinkTreeParents(node->right, node);
        break;
    case NODE_ARGUMENT:
    case NODE_TABLE_INT32:
    case NODE_TABLE_INT64:
    case NODE_TABLE_FLOAT:
    case NODE_TABLE_STRING:
    case NODE_STRING_CHAR:
    case NODE_TABLE_PTR:
        LinkTreeParents(node->left, node);
        break;
    case NODE_COMMAND:
        // A call keeps its operands in the argument list, not in left and right; each argument
        // node then leads on to its expression.
        for (TreeNodeStruct* argument : node->args)
            LinkTreeParents(argument, node);
        break;
    case NODE_FOR:
        // A for loop is the one kind here with a third child.
        LinkTreeParents(node->left, node);
        LinkTreeParents(node->right, node);
        LinkTreeParents(node->third, node);
        break;
    // Kinds not listed, such as literals and plain variables, have no children to visit and just
    // get their own parent below.
    default:
        break;
    }
    node->parent = parent;
}

} // namespace

void LinkTreeParents(TreeNodeStruct* node, TreeNodeStruct* parent) {
    // The parts of a string concatenation are a chain of any length: walked in a loop, each
    // part's parent the part before it.
    for (; node; parent = node, node = node->next)
        LinkNodeParents(node, parent);
}

// Gives an item's name as the script writes it, without the sign from the format tables: "^Count"
// and "PTR_Count" both give "Count", "PTBL_List" gives "List". The prefixes are tested before the
// single sign, which would otherwise cost them one letter.
std::string GetScriptDisplayName(const TreeNodeStruct& node) {
    if (node.kind == NODE_LIT_STRING)
        return node.name;
    const std::string& name = node.name;
    if (name.starts_with("PTBL_"))
        return name.substr(5);
    if (name.starts_with("PTR_"))
        return name.substr(4);
    // Event reactions have the two-character sign "%~", so "%~Alarm" gives "Alarm". One reached
    // through a pointer has the "PTR_" prefix instead and was handled above.
    if (node.kind == NODE_ER)
        return name.size() >= 2 ? name.substr(2) : std::string();
    return name.empty() ? name : name.substr(1);
}
