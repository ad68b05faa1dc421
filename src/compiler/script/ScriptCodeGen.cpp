/*
 * Turns one statement tree of a script into the controller's Forth-style text.
 * CompileStatementTree links the parents, then ForthitizeTree fills the text of the nodes, and
 * PrintForthCode writes the texts in postfix order, operands before their word. A node's text
 * depends on the type of its parent, which is the type the value is wanted in, so conversions are
 * added where the value is produced. For the same reason some functions change a node's type
 * briefly while they translate a child. The word tables map a node kind and a wanted type to a
 * format for the node's name.
 */
#include "compiler/script/ScriptCodeGen.h"

#include "charts/NxFlowchartDocument.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptNameClassifier.h"
#include "compiler/script/ScriptOutput.h"
#include "compiler/script/ScriptText.h"
#include "compiler/script/ScriptTokens.h"
#include "compiler/script/ScriptTree.h"
#include "core/NxLumenGraphic.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxInstructionDefinition.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"

#include <charconv>

namespace words = NxTypeMaskWords;

namespace {

// The deepest statement tree the code generator walks (its walks recurse once per level).
constexpr int kMaxTreeDepth = 1000;

// ---- Helpers ----

int Consumer(const TreeNodeStruct& node) {
    // The type the value is wanted in. The root of a statement has no parent and gives TYPE_NONE.
    return node.parent ? node.parent->type : TYPE_NONE;
}

// A target of NODE_ASSIGN or NODE_PTR_ASSIGN (the target of a string assignment is read).
bool IsStoreTarget(const TreeNodeStruct& node) {
    // In these two assignments left is the value and right the target, which matches the printing
    // order: the value goes on the stack before the word that stores it.
    const TreeNodeStruct* parent = node.parent;
    return parent && (parent->kind == NODE_ASSIGN || parent->kind == NODE_PTR_ASSIGN) && parent->op == '=' &&
           parent->right == &node;
}

void InternalError(const char* message) {
    ReportScriptError(message);
}

void SetText(TreeNodeStruct& node, const char* format) {
    // Adds to the text instead of replacing it and puts the node's name in place of %s.
    // ForthitizeTree clears the text beforehand.
    AppendScriptFormat(node.text, format, node.name);
}

bool IsAbsentWord(const std::string& word) {
    // A definition without a word for a type may hold a single blank instead of an empty string.
    return word.empty() || word == " ";
}

const NxOperandDescription* OperandAt(const NxInstructionDefinition& definition, size_t position) {
    const auto& operands = definition.GetOperands();
    return position < operands.GetCount() ? operands.GetAt(position) : nullptr;
}

// The conversion word of a value of one type for a consumer of another (int32, int64, float),
// "F>I " for a float read as a character code; empty when none is needed.
const char* ConversionWord(int from, int to) {
    // A string consumer takes a number as a character code, so it is served like an int32: a float
    // gets "F>I " and an int64 gets "D>I ".
    if (to == TYPE_STRING)
        to = TYPE_INT32;
    if (from == TYPE_FLOAT)
        return to == TYPE_INT32 ? "F>I " : to == TYPE_INT64 ? "F>D " : "";
    if (from == TYPE_INT32)
        return to == TYPE_FLOAT ? "I>F " : to == TYPE_INT64 ? "I>D " : "";
    if (from == TYPE_INT64)
        return to == TYPE_INT32 ? "D>I " : to == TYPE_FLOAT ? "D>F " : "";
    // Types other than the three numeric ones have no conversion here, so the value is passed on
    // as it is.
    return "";
}

// ---- Operators and comparisons ----

struct OperatorWords {
    int op;
    const char* int32;
    const char* int64;
    const char* real; // null: no float form
};

constexpr OperatorWords kOperatorWords[] = {
    {'+', "+ ", "D+ ", "F+ "},
    {'-', "- ", "D- ", "F- "},
    {'*', "* ", "D* ", "F* "},
    {'/', "/ ", "D/ ", "F/ "},
    {'%', "MOD ", "DMOD ", "F>I MOD "},
    {OP_LAND, "LAND ", "DLAND ", nullptr},
    {OP_LOR, "LOR ", "DLOR ", nullptr},
    {OP_LXOR, "LXOR ", "DLXOR ", nullptr},
    {OP_BIT_AND, "AND ", "DAND ", nullptr},
    {OP_BIT_OR, "OR ", "DOR ", nullptr},
    {OP_BIT_XOR, "XOR ", "DXOR ", nullptr},
    {OP_LEFT_SHIFT, "SHIFT ", "2SHIFT ", nullptr},
    {OP_RIGHT_SHIFT, "SHIFT ", "2SHIFT ", nullptr},
    {OP_NOT, "LNOT ", "DLNOT ", nullptr},
    {OP_BIT_NOT, "NOT ", "DNOT ", nullptr},
};

const OperatorWords* FindOperator(int op) {
    for (const OperatorWords& words : kOperatorWords) {
        if (words.op == op)
            return &words;
    }
    // Null leads NumericWord to null as well, and that ends in the internal error of the
    // operator's type.
    return nullptr;
}

// The word of an operator family's row for a numeric type; null without a row or a form.
template <class Words> const char* NumericWord(const Words* words, int type) {
    // Works for the operator words, the comparison words and the error texts alike, because all
    // three structs name their members int32, int64 and real.
    if (!words)
        return nullptr;
    switch (type) {
    case TYPE_INT32:
        return words->int32;
    case TYPE_INT64:
        return words->int64;
    case TYPE_FLOAT:
        return words->real;
    default:
        return nullptr;
    }
}

// The internal errors of an operator family without a word for a numeric type.
struct NumericTypeTexts {
    const char* int32;
    const char* int64;
    const char* real;
};

constexpr NumericTypeTexts kUnknownOperator{"Internal compiler error. Unknown operator for integer type.",
                                            "Internal compiler error. Unknown operator for integer 64 type.",
                                            "Internal compiler error. Unknown operator for float type."};
constexpr NumericTypeTexts kUnknownComparison{
    "Internal compiler error. Unknown comparison operator for integer 32 type.",
    "Internal compiler error. Unknown comparison operator for integer 64 type.",
    "Internal compiler error. Unknown comparison operator for float type."};

// Appends the word to the node's text, or reports the internal error when there is none.
void AppendWordOrReport(TreeNodeStruct& node, const char* word, const char* error) {
    if (word)
        node.text += word;
    else
        InternalError(error);
}

// The operands are translated first, with this node's type as the type they convert to. Then the
// operator's word is added, and after it the conversion this node's own parent needs.
void TranslateOperator(TreeNodeStruct& node) {
    ForthitizeTree(node.left);
    if (node.op == OP_LEFT_SHIFT || node.op == OP_RIGHT_SHIFT) {
        // The shift count is always an int32.
        const int32_t type = node.type;
        // The right operand looks at this node's type to choose its conversion, so the type is
        // int32 just for that call. It has to be put back before the word is chosen below.
        node.type = TYPE_INT32;
        ForthitizeTree(node.right);
        node.type = type;
    } else {
        ForthitizeTree(node.right);
    }
    const OperatorWords* words = FindOperator(node.op);
    switch (node.type) {
    case TYPE_INT32:
    case TYPE_INT64:
    case TYPE_FLOAT:
        AppendWordOrReport(node, NumericWord(words, node.type), NumericWord(&kUnknownOperator, node.type));
        break;
    case TYPE_STRING:
        // Here left is the value being added. A number is appended as one character with $APPEND,
        // a string is joined with $CAT.
        if (node.op != OP_ADD_ASSIGN) {
            InternalError("Internal compiler error. Unknown operator for string type.");
        } else if (node.left && (node.left->type == TYPE_INT32 || node.left->type == TYPE_FLOAT)) {
            node.text += "$APPEND \n";
        } else if (node.left && node.left->type == TYPE_STRING) {
            node.text += "$CAT \n";
        } else {
            InternalError("Internal compiler error. Unknown type for string += operator.");
        }
        // A string += leaves no value for a parent, so no conversion word follows.
        return;
    default:
        return; // an operand was missing: its error was reported
    }
    // An int32 sum inside a float expression becomes "+ I>F ": it is added as int32 and converted
    // afterwards.
    node.text += ConversionWord(node.type, Consumer(node));
}

// Picks the type both sides are compared in. A string on either side wins, then two int32 sides
// stay int32, then float goes before int64, so an int64 compared with a float is compared as
// float.
int ComparisonType(const TreeNodeStruct& node) {
    const TreeNodeStruct* side = node.left ? node.left : node.right;
    // A pointer with the other side missing is the comparison with null; TranslateComparison
    // writes a special word for it.
    if ((!node.left || !node.right) && side && side->type == TYPE_POINTER)
        return TYPE_POINTER;
    if (!node.left || !node.right)
        return TYPE_NONE;
    const int l = node.left->type, r = node.right->type;
    if (l == TYPE_STRING || r == TYPE_STRING)
        return TYPE_STRING;
    if (l == TYPE_INT32 && r == TYPE_INT32)
        return TYPE_INT32;
    if (l == TYPE_FLOAT || r == TYPE_FLOAT)
        return TYPE_FLOAT;
    if (l == TYPE_INT64 || r == TYPE_INT64)
        return TYPE_INT64;
    return TYPE_NONE;
}

struct ComparisonWords {
    int op;
    const char* int32;
    const char* int64;
    const char* real;
    const char* string; // null: strings compare only for equality
};

constexpr ComparisonWords kComparisonWords[] = {
    {OP_EQUIV, "= ", "D= ", "F= ", "$= "},     {OP_NOT_EQUIV, "<> ", "D<> ", "F<> ", nullptr},
    {OP_LESS, "< ", "D< ", "F< ", nullptr},    {OP_LESS_EQ, "<= ", "D<= ", "F<= ", nullptr},
    {OP_GREATER, "> ", "D> ", "F> ", nullptr}, {OP_GREATER_EQ, ">= ", "D>= ", "F>= ", nullptr},
};

void TranslateComparison(TreeNodeStruct& node) {
    // Set before the sides are translated, since they read it to convert themselves to the common
    // type: an int32 literal 5 against a float becomes "5 I>F ".
    node.type = ComparisonType(node);
    ForthitizeTree(node.left);
    ForthitizeTree(node.right);
    const ComparisonWords* words = nullptr;
    for (const ComparisonWords& candidate : kComparisonWords) {
        // No row leaves words null, which is reported in the switch below.
        if (candidate.op == node.op)
            words = &candidate;
    }
    switch (node.type) {
    case TYPE_INT32:
    case TYPE_INT64:
    case TYPE_FLOAT:
        AppendWordOrReport(node, NumericWord(words, node.type), NumericWord(&kUnknownComparison, node.type));
        break;
    case TYPE_STRING:
        AppendWordOrReport(node, words ? words->string : nullptr,
                           "Internal compiler error. Unknown comparison operator for string type.");
        break;
    case TYPE_POINTER: {
        // The null side has no node, so the pointer may stand on either side.
        TreeNodeStruct* pointer = node.left ? node.left : node.right;
        if (node.op != OP_EQUIV)
            InternalError("Internal compiler error. Unknown comparison operator for pointer type.");
        else if (pointer->kind == NODE_PTR_VAR)
            pointer->text = FillScriptFormat("Pointer=Null? %s ", pointer->text);
        else if (pointer->kind == NODE_TABLE_PTR)
            node.text += "TablePointer=Null? \n";
        break;
    }
    default:
        break;
    }
    // The truth value is an int32 whatever was compared, so the conversion starts from int32 and
    // not from node.type.
    const int consumer = Consumer(node);
    if (consumer == TYPE_FLOAT)
        node.text += "I>F ";
    else if (consumer == TYPE_INT64)
        node.text += "I>D ";
    // From here on the node stands for its int32 result. Code that looks at this type later must
    // not see the type of the compared sides.
    node.type = TYPE_INT32;
}

// ---- Literals ----

void AppendDecimal(std::string& out, int64_t value) {
    // The longest int64 has 19 digits and a sign, 20 characters, so the conversion cannot run out
    // of room and its error result needs no test.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// The word that follows a literal's value for its consumer; null: no conversion fits.
const char* LiteralSuffix(int kind, int consumer) {
    switch (kind) {
    case NODE_LIT_INT32:
        // The int32 literal is the one number that may stand under a parent without a type; an
        // int64 or float literal there gives null and is reported as an error.
        if (consumer == TYPE_NONE || consumer == TYPE_INT32 || consumer == TYPE_STRING)
            return " ";
        return consumer == TYPE_INT64 ? " I>D " : consumer == TYPE_FLOAT ? " I>F " : nullptr;
    case NODE_LIT_INT64:
        // The two dots mark a 64-bit number: 5 becomes "5.. " for an int64 consumer and "5.. D>F "
        // for a float one.
        if (consumer == TYPE_STRING || consumer == TYPE_INT64)
            return ".. ";
        return consumer == TYPE_INT32 ? ".. D>I " : consumer == TYPE_FLOAT ? ".. D>F " : nullptr;
    case NODE_LIT_FLOAT:
        if (consumer == TYPE_INT32 || consumer == TYPE_STRING)
            return " F>I ";
        return consumer == TYPE_INT64 ? " F>D " : consumer == TYPE_FLOAT ? " " : nullptr;
    default:
        return nullptr;
    }
}

// The literal's value followed by the conversion its consumer needs, written straight into the
// node's text (the numbers make up much of the generated code).
void TranslateLiteral(TreeNodeStruct& node) {
    const int consumer = Consumer(node);
    if (node.kind == NODE_LIT_STRING) {
        // The opening quote is a Forth word and needs the blank after it; the string abc is
        // written as a quote, a blank, abc and a closing quote.
        if (consumer == TYPE_NONE || consumer == TYPE_INT32 || consumer == TYPE_STRING)
            node.text.append("\" ").append(node.name).append("\" ");
        else
            InternalError("Internal compiler error. Unknown type for string literal.");
        return;
    }
    // The suffix is found before the value is written, so a literal without a fitting conversion
    // leaves its text empty.
    const char* suffix = LiteralSuffix(node.kind, consumer);
    if (!suffix) {
        InternalError(node.kind == NODE_LIT_INT32
                          ? "Internal compiler error. Unknown conversion type for integer 32 literal."
                      : node.kind == NODE_LIT_INT64
                          ? "Internal compiler error. Unknown conversion type for integer 64 literal."
                          : "Internal compiler error. Unknown conversion type for float literal.");
        return;
    }
    if (node.kind == NODE_LIT_INT32)
        AppendDecimal(node.text, node.int32Value);
    else if (node.kind == NODE_LIT_INT64)
        AppendDecimal(node.text, node.int64Value);
    else
        NxAppendExponent(node.text, static_cast<double>(node.floatValue), 8);
    node.text += suffix;
}

// ---- Named objects ----

struct NamedWords {
    int kind;
    // The place in the list is the numeric value of the consumer's type, so the order here depends
    // on the numbering of the TYPE_ constants.
    const char* read[5]; // by consumer type 0 to 4; null: an error
    const char* readError;
    const char* store[4]; // by consumer type 0 to 3; null: an error (4: read as a value when readStore4)
    bool storeReadsAtString;
    const char* storeError;
};

// Variables and points. Objects without a value (handles, charts, event/reactions, groups, PID
// loops) are read by name only and store nothing.
const NamedWords kNamedWords[] = {
    {NODE_VAR_INT32,
     {"%s ", "%s @@ ", "%s @@ I>D ", "%s @@F ", "%s @@ "},
     "Internal compiler error. Unknown fetch type for integer 32 variable.",
     {nullptr, "%s @! ", "%s  -ROT D>I SWAP @!", "%s F@! "},
     true,
     "Internal compiler error. Unknown store type for integer 32 variable."},
    {NODE_VAR_INT64,
     {"%s ", "%s @@ D>I ", "%s @@ ", "%s @@ D>F ", "%s @@ D>I "},
     "Internal compiler error. Unknown fetch type for integer 64 variable.",
     {nullptr, "%s I@! ", "%s @! ", "%s F@! "},
     true,
     "Internal compiler error. Unknown store type for integer 64 variable."},
    {NODE_VAR_FLOAT,
     {"%s ", "%s @@I ", "%s @@ F>D ", "%s @@ ", "%s @@I "},
     "Internal compiler error. Unknown fetch type for float variable.",
     {nullptr, "%s I@! ", "%s  -ROT D>F SWAP @!", "%s @! "},
     true,
     "Internal compiler error. Unknown store type for float variable."},
    {NODE_VAR_TIMER,
     {"%s ", "%s @@I ", "%s @@F F>D ", "%s @@F ", "%s @@I "},
     "Internal compiler error. Unknown fetch type for timer variable.",
     {nullptr, "%s I@! ", "D>F %s @! ", "%s @! "},
     false,
     "Internal compiler error. Unknown store type for timer variable."},
    {NODE_VAR_STRING,
     {"%s ", "%s ", nullptr, nullptr, "%s "},
     "Internal compiler error. Unknown type for string variable.",
     {nullptr, nullptr, nullptr, nullptr},
     true,
     "Internal compiler error. Unknown type for string variable."},
    {NODE_ANALOG_POINT,
     {"%s ", "%s @@I ", "%s @@I I>D ", "%s @@ ", "%s @@I "},
     "Internal compiler error. Unknown fecth type for analog point.",
     {nullptr, "%s I@! ", nullptr, "%s @! "},
     false,
     "Internal compiler error. Unknown store type for analog point."},
    {NODE_DIGITAL_POINT,
     {"%s ", "%s @@I ", "%s @@I I>D ", "%s @@I I>F ", "%s @@I "},
     "Internal compiler error. Unknown fetch type for digital output point.",
     {nullptr, "%s @! ", "D>I %s @! ", "%s F@! "},
     false,
     "Internal compiler error. Unknown store type for digital output point."},
};

struct ObjectWords {
    int kind;
    const char* readError;
};

const ObjectWords kObjectWords[] = {
    {NODE_COMM_HANDLE, "Internal compiler error. Unknown fetch type for communication handle."},
    {NODE_CHART, "Internal compiler error. Unknown fetch type for chart."},
    {NODE_ER, "Internal compiler error. Unknown fetch type for event/reaction."},
    {NODE_ER_GROUP, "Internal compiler error. Unknown fetch type for event/reaction group."},
    {NODE_PID, "Internal compiler error. Unknown fetch type for PID."},
};

void ReadNamed(TreeNodeStruct& node, const NamedWords& words, int consumer) {
    // The range test keeps types numbered above 4, which have no column, from reading past the
    // array; they end in the read error.
    const char* format = consumer >= 0 && consumer <= 4 ? words.read[consumer] : nullptr;
    if (!format) {
        InternalError(words.readError);
        return;
    }
    SetText(node, format);
    // Reading a timer as float or by name gives no warning, as nothing is rounded there.
    if (node.kind == NODE_VAR_TIMER && (consumer == TYPE_INT32 || consumer == TYPE_INT64))
        ReportScriptWarning(
            "The timer has been converted to an integer value, which may result in unexpected "
            "behavior due to rounding.");
}

void TranslateNamed(TreeNodeStruct& node, const NamedWords& words) {
    const int consumer = Consumer(node);
    // The same variable gets a different word on each side of an assignment: for an int32 named X
    // the value side reads "X @@ " and the target side writes "X @! ".
    if (!IsStoreTarget(node)) {
        ReadNamed(node, words, consumer);
        return;
    }
    // The store list has no column for the string type. Kinds with this flag are read there; the
    // others fall to the store error.
    if (consumer == TYPE_STRING && words.storeReadsAtString) {
        ReadNamed(node, words, consumer);
        return;
    }
    const char* format = consumer >= 0 && consumer <= 3 ? words.store[consumer] : nullptr;
    if (format)
        SetText(node, format);
    else
        InternalError(words.storeError);
}

void TranslateIoUnit(TreeNodeStruct& node) {
    if (IsStoreTarget(node))
        return;
    const int consumer = Consumer(node);
    // Without a wanted type the unit is passed by its name.
    if (consumer == TYPE_NONE) {
        SetText(node, "%s ");
        return;
    }
    const bool readable = (node.mask.GetWord(2) & (words::kMixedUnits | words::kDigitalUnits)) ||
                          (node.mask.GetWord(4) & words::kAllUnitsHigh);
    if (readable && consumer == TYPE_INT32)
        SetText(node, "%s @@I ");
    else if (readable && consumer == TYPE_INT64)
        SetText(node, "%s @@ ");
    else if (consumer == TYPE_INT64)
        InternalError("Internal compiler error. Unknown fetch type for 64 I/O unit.");
    else
        InternalError("Internal compiler error. Unknown fetch type for I/O unit.");
}

// The kind string a pointer object passes with its name: which sign its target kinds take.
const char* PointerKindString(const NxTypeMask& mask) {
    // The tests run in a fixed order and the first hit decides, so a mask with several kinds gets
    // the sign of the earliest test that matches.
    const uint32_t w0 = mask.GetWord(0), w1 = mask.GetWord(1), w2 = mask.GetWord(2), w3 = mask.GetWord(3),
                   w4 = mask.GetWord(4);
    if ((w0 & words::kDigitalInputsOrOutputs) || (w1 & words::kAnalogInputOrOutput))
        return "\" ~\" ";
    if (w1 & words::kPidLoops)
        return "\" |\" ";
    if (w1 & words::kEventReactions)
        return "\" %%~\" ";
    if (w1 & words::kEventReactionGroup)
        return "\" )\" ";
    if (w1 & words::kChart)
        return "\" &\" ";
    if ((w2 & words::kAllUnitsLow) || (w4 & words::kAllUnitsHigh))
        return "\" %\" ";
    if (w3 & words::kNumericVariables)
        return "\" ^\" ";
    if (w3 & (words::kStringVariable | words::kCommunicationHandle))
        return "\" *\" ";
    if (w3 & words::kNumericTables)
        return "\" }\" ";
    if (w3 & words::kStringTable)
        return "\" {\" ";
    // Null tells TranslatePointer to report the pointer, as none of the tested kinds is in its
    // mask.
    return nullptr;
}

void TranslatePointer(TreeNodeStruct& node) {
    const int consumer = Consumer(node);
    if (IsStoreTarget(node)) {
        // A pointer target is written by name alone; the word that does the move is on the
        // assignment node.
        if (consumer == TYPE_NONE)
            SetText(node, "%s ");
        else
            InternalError("Internal compiler error. Unknown store type for pointer.");
        return;
    }
    if (consumer == TYPE_POINTER) {
        SetText(node, "%s ");
        return;
    }
    if (consumer != TYPE_NONE) {
        InternalError("Internal compiler error. Unknown fetch type for pointer.");
        return;
    }
    // Arguments of this conversion type need the pointer object itself along with its kind string.
    // In other arguments the plain name is enough.
    const bool pointerObject =
        node.parent && node.parent->kind == NODE_ARGUMENT && node.parent->conversionType == 13;
    if (!pointerObject) {
        SetText(node, "%s ");
        return;
    }
    // The ['] word takes the address of the named word instead of running it. The kind string and
    // -ROT are added after it.
    SetText(node, " ['] %s ");
    const char* kind = PointerKindString(node.mask);
    if (kind)
        node.text += kind;
    node.text += "-ROT ";
    if (!kind)
        InternalError("Internal compiler error. Unknown fetch type for pointer.");
}

// ---- Table elements and string characters ----

struct ElementWords {
    int kind;
    // Indexed by the consumer's type like the lists in NamedWords. The index is already on the
    // stack when the word runs, because it is printed from the left child first.
    const char* read[5];
    const char* readError;
    const char* store[4];
    const char* storeError;
};

const ElementWords kElementWords[] = {
    {NODE_TABLE_INT32,
     {"%s ", "%s TABLE@ ", "%s TABLE@ I>D ", "%s TABLE@F ", "%s TABLE@ "},
     "Internal compiler error. Unknown fetch type for integer 32 table.",
     {nullptr, "%s TABLE! ", "%s 2SWAP D>I -ROT TABLE! ", "%s FTABLE! "},
     "Internal compiler error. Unknown store type for integer 32 table."},
    {NODE_TABLE_INT64,
     {"%s ", "%s TABLE@ D>I ", "%s TABLE@ ", "%s TABLE@ D>F ", "%s TABLE@ D>I "},
     "Internal compiler error. Unknown fetch type for integer 64 table.",
     {nullptr, "%s ROT I>D 2SWAP 2TABLE! ", "%s 2TABLE! ", "%s FTABLE! "},
     "Internal compiler error. Unknown store type for integer 64 table."},
    {NODE_TABLE_FLOAT,
     {"%s ", "%s TABLE@I ", "%s TABLE@ F>D ", "%s TABLE@ ", "%s TABLE@I "},
     "Internal compiler error. Unknown fetch type for float table.",
     {nullptr, "%s ITABLE! ", "%s 2SWAP D>F -ROT FTABLE! ", "%s TABLE! "},
     "Internal compiler error. Unknown store type for float table."},
    {NODE_TABLE_STRING,
     {"%s $TABLE@ ", "%s $TABLE@ ", nullptr, nullptr, "%s $TABLE@ "},
     "Internal compiler error. Unknown type for string table.",
     {nullptr, nullptr, nullptr, nullptr},
     "Internal compiler error. Unknown type for string table."},
    {NODE_STRING_CHAR,
     {nullptr, "%s SWAP $INDEX ", "%s SWAP $INDEX I>D ", "%s SWAP $INDEX I>F ", "%s SWAP $INDEX "},
     "Internal compiler error. Unknown fetch type for string character.",
     {nullptr, "%s SWAP SETCHAR DROP ", "%s 2SWAP D>I -ROT SWAP SETCHAR DROP ",
      "%s ROT F>I -ROT SWAP SETCHAR DROP "},
     "Internal compiler error. Unknown conversion type for string character."},
};

void TranslateElement(TreeNodeStruct& node) {
    // The index is always an int32.
    const int32_t type = node.type;
    // The index reads this node's type to convert itself, so the type is changed for that one
    // call. The other kinds keep theirs; conversion words treat a string consumer like an int32
    // one.
    if (node.kind == NODE_TABLE_INT64 || node.kind == NODE_TABLE_FLOAT || node.kind == NODE_TABLE_PTR)
        node.type = TYPE_INT32;
    ForthitizeTree(node.left);
    node.type = type;
    // Looked up after the type is restored; it is the parent's type and is not affected by the
    // change above.
    const int consumer = Consumer(node);
    if (node.kind == NODE_TABLE_PTR) {
        if (IsStoreTarget(node)) {
            if (consumer == TYPE_NONE)
                SetText(node, "%s TABLE!");
            else
                InternalError("Internal compiler error. Unknown store type for pointer table.");
        } else if (consumer == TYPE_POINTER) {
            SetText(node, "%s TABLE@ ");
        } else if (consumer == TYPE_NONE) {
            SetText(node, "%s ");
        } else {
            InternalError("Internal compiler error. Unknown fetch type for pointer table.");
        }
        // Pointer tables have no row in kElementWords, so this branch must return before the
        // search.
        return;
    }
    for (const ElementWords& words : kElementWords) {
        if (words.kind != node.kind)
            continue;
        if (IsStoreTarget(node)) {
            const char* format = consumer >= 0 && consumer <= 3 ? words.store[consumer] : nullptr;
            if (format)
                SetText(node, format);
            else
                InternalError(words.storeError);
            return;
        }
        // Without a wanted type, a string table with an index keeps its read word and passes the
        // element, while one without an index is passed by name. A string character has no form
        // for this case and is reported.
        const char* format = consumer >= 0 && consumer <= 4 ? words.read[consumer] : nullptr;
        // A whole table is passed by its name.
        if (consumer == TYPE_NONE && (node.kind != NODE_TABLE_STRING || !node.left) &&
            node.kind != NODE_STRING_CHAR)
            format = "%s ";
        if (format)
            SetText(node, format);
        else
            InternalError(words.readError);
        return;
    }
}

// ---- Commands ----

bool IsSubroutineCall(const NxInstructionDefinition& definition) {
    return definition.GetOrigin() == NxInstructionDefinition::FromSubroutineFile;
}

// The format is added after the command's word and takes the chart title, the block id and the
// line, in that order; TranslateCommand fills them, so a new format must keep this order. Null
// means the command is no assertion.
const char* QaAssertFormat(const TreeNodeStruct& node) {
    const int id = node.definition->GetId();
    if (!node.isCondition) {
        switch (id) {
        case 710:
            return " LNOT IF \" QA_ASSERT - chart='%s', block=%d, line=%d\" ^nNUMBER_OF_ERRORS @@ "
                   "{stERROR_LOG "
                   "$TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! THEN";
        case 719:
            return " \" QA_ASSERT - chart='%s', block=%d, line=%d, \" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG "
                   "$TABLE@  "
                   "$MOVE  *_HSV_QA1 ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $CAT   ^nNUMBER_OF_ERRORS "
                   "1+@!";
        case 720:
            return " \" QA_ASSERT - chart='%s', block=%d, line=%d, \" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG "
                   "$TABLE@  "
                   "$MOVE  *_HSV_QA1 *_HSV_QA2 $CAT  *_HSV_QA2  ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  "
                   "$CAT   "
                   "^nNUMBER_OF_ERRORS 1+@!";
        default:
            return nullptr;
        }
    }
    // Conditions and actions are told apart first, and their ids are looked up in separate lists.
    // The condition formats leave a truth value behind: 1 when the test held, 0 after the error
    // was logged.
    switch (id) {
    case 118:
        return " LNOT IF \" QA_ASSERT - chart='%s', block=%d, line=%d\" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG "
               "$TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! 0 ELSE 1 THEN";
    case 119:
        return " LNOT IF \" QA_ASSERT - chart='%s', block=%d, line=%d, \" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG "
               "$TABLE@  $MOVE  SWAP \"  != \" *_HSV_QA2 $CAT *_HSV_QA1 *_HSV_QA2 $CAT  *_HSV_QA2 "
               "^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $CAT   ^nNUMBER_OF_ERRORS 1+@! 0 ELSE  1 THEN";
    case 120:
        return " LNOT IF \" QA_ASSERT - chart='%s', block=%d, line=%d, \" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG "
               "$TABLE@  $MOVE  *_HSV_QA1 ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  $CAT   "
               "^nNUMBER_OF_ERRORS "
               "1+@! 0 ELSE  1 THEN";
    default:
        return nullptr;
    }
}

// Picks among the three words a definition may carry, in the order int32, int64, float. A selector
// operand decides alone when there is one; otherwise the types used by the arguments decide.
std::string CommandWord(const TreeNodeStruct& node, bool usesInt64, bool usesFloat) {
    const NxInstructionDefinition& definition = *node.definition;
    if (node.args.empty())
        return definition.GetForthWord0();
    const int selector = definition.GetSelectorOperand();
    if (selector >= 0) {
        const TreeNodeStruct* argument = static_cast<size_t>(selector) < node.args.size()
                                             ? node.args[static_cast<size_t>(selector)]
                                             : nullptr;
        // Looks at the expression below the argument node, which has its own type, and not at the
        // type the argument is converted to.
        const int type = argument && argument->left ? argument->left->type : TYPE_NONE;
        if (type == TYPE_INT32)
            return definition.GetForthWord0();
        if (type == TYPE_INT64)
            return definition.GetForthWord1();
        if (type == TYPE_FLOAT)
            return definition.GetForthWord2();
        // A selector argument that is missing or has another type gives no word at all.
        return std::string();
    }
    // Float is tried before int64. If both are used and the float word is absent, the int64 word
    // is taken, and the first word is the last resort.
    if (usesFloat && !IsAbsentWord(definition.GetForthWord2()))
        return definition.GetForthWord2();
    if (usesInt64 && !IsAbsentWord(definition.GetForthWord1()))
        return definition.GetForthWord1();
    return definition.GetForthWord0();
}

void TranslateCommand(TreeNodeStruct& node) {
    const ScriptCompileContext& c = GetScriptCompileContext();
    const NxInstructionDefinition& definition = *node.definition;
    const bool subroutine = IsSubroutineCall(definition);
    bool usesInt64 = false, usesFloat = false;
    for (size_t i = 0; i < node.args.size(); ++i) {
        TreeNodeStruct* argument = node.args[i];
        const NxOperandDescription* operand = OperandAt(definition, i);
        if (subroutine) {
            // A parameter that takes literals is passed as a value of its type.
            if (operand) {
                // The first literal kind found sets the argument's type, and the expression below
                // converts to it: the literal 5 for a float parameter becomes "5 I>F ".
                const uint32_t kinds = operand->GetTypeMask().GetWord(3);
                if (kinds & words::kInteger32Literal)
                    argument->type = TYPE_INT32;
                else if (kinds & words::kInteger64Literal)
                    argument->type = TYPE_INT64;
                else if (kinds & words::kFloatLiteral)
                    argument->type = TYPE_FLOAT;
            }
            ForthitizeTree(argument);
            // The type was needed for that translation alone; afterwards the argument counts as
            // untyped.
            argument->type = TYPE_NONE;
            continue;
        }
        if (const TreeNodeStruct* expression = argument->left) {
            const bool unit = expression->type == TYPE_IO_UNIT_A || expression->type == TYPE_IO_UNIT_C;
            // An I/O unit passed to an int64 argument counts as an int64 use, since reading the
            // unit yields an int64.
            if ((expression->type == TYPE_INT64 || unit) && argument->type == TYPE_INT64)
                usesInt64 = true;
            // Both types must be float. An int32 expression that is converted for a float argument
            // does not select the float word.
            if (expression->type == TYPE_FLOAT && argument->type == TYPE_FLOAT)
                usesFloat = true;
            if (unit && argument->type != TYPE_NONE && argument->type != TYPE_INT32 &&
                argument->type != TYPE_INT64)
                InternalError("Internal compiler error. Unknown conversion for board type.");
        }
        ForthitizeTree(argument);
    }
    // The sign in front of the name must match how the subroutine's word is named; short names use
    // a different one.
    if (subroutine)
        node.text = c.strategyDocument && c.strategyDocument->GetUseShortSubroutineNames() ? "_p" : "&";
    node.text += CommandWord(node, usesInt64, usesFloat);
    if (const char* qaAssert = QaAssertFormat(node)) {
        // The assertion text still compiles without a document or block: the title is then empty
        // and the block id 0.
        const std::string title = c.document ? std::string(c.document->GetTitle()) : std::string();
        node.text += NxFormat(qaAssert, title.c_str(), c.block ? c.block->GetId() : 0, node.location.line);
    }
    // For a subroutine the text so far is just its name, and this word makes the call.
    if (subroutine)
        node.text += " CALL.SUB";
    if (!node.parent) {
        // A command used as a statement has nobody to take its value, so the value is dropped to
        // keep the stack level. An int64 occupies two cells and needs 2DROP.
        const bool yieldsValue =
            node.isCondition || definition.GetOperandCount() == GetScriptWordPosition(definition) + 1;
        if (yieldsValue)
            node.text += node.type == TYPE_INT64 ? " 2DROP " : " DROP ";
        return;
    }
    const char* conversion = ConversionWord(node.type, Consumer(node));
    // The command's word has no blank at its end, so one is added before the conversion.
    if (*conversion)
        node.text += std::string(" ") + conversion;
}

// ---- Printing ----

void Write(const std::string& text) {
    // The text goes in as an argument and not as the format, so a percent sign in a name or string
    // is not taken for a placeholder.
    WriteForthText("%s", text);
}

void LineNumber(const TreeNodeStruct& node) {
    PrintLineNumber(node.location.line);
}

void NewLine() {
    WriteForthText("\n");
}

bool IsTextualPart(const TreeNodeStruct& part) {
    // These parts are strings and are moved or joined whole; other parts are numbers that add one
    // character.
    return part.kind == NODE_LIT_STRING || part.kind == NODE_VAR_STRING || part.kind == NODE_TABLE_STRING;
}

// Unlike the other assignments, left is the target here and right starts the list of parts linked
// by next.
void PrintStringAssignment(TreeNodeStruct& node) {
    LineNumber(node);
    TreeNodeStruct* target = node.left;
    TreeNodeStruct* first = node.right;
    if (!first)
        return;
    if (!first->next) {
        if (IsTextualPart(*first)) {
            PrintForthCode(first);
            PrintForthCode(target);
            WriteForthText(" $MOVE \n");
        } else {
            // $APPEND adds to what is there, so the target is emptied first and then given its one
            // character.
            WriteForthText("\" \" ");
            PrintForthCode(target);
            WriteForthText("$MOVE ");
            PrintForthCode(first);
            PrintForthCode(target);
            WriteForthText(" $APPEND \n");
        }
        return;
    }
    // The parts are joined in the shared temporary while its semaphore is held.
    WriteForthText("*_HSV_SEMA Acquire1String ");
    // The first part replaces what the temporary held before; the later ones are added to it.
    // Building aside lets the target be one of the parts: in a = b + a, moving b straight into a
    // would lose the old a.
    if (IsTextualPart(*first)) {
        PrintForthCode(first);
        WriteForthText(" *_HSV_TEMP $MOVE ");
    } else {
        WriteForthText("\" \" *_HSV_TEMP $MOVE ");
        PrintForthCode(first);
        WriteForthText(" *_HSV_TEMP $APPEND ");
    }
    for (TreeNodeStruct* part = first->next; part; part = part->next) {
        PrintForthCode(part);
        WriteForthText(IsTextualPart(*part) ? " *_HSV_TEMP $CAT " : " *_HSV_TEMP $APPEND ");
    }
    // The result is copied to the target before the release, while the temporary still belongs to
    // this statement.
    WriteForthText("*_HSV_TEMP ");
    PrintForthCode(target);
    WriteForthText("$MOVE ");
    WriteForthText("Release1String \n");
}

void PrintCommand(TreeNodeStruct& node) {
    // A command nested in an expression stays on the line of its statement, without a line mark or
    // line end of its own.
    const bool statement = !node.parent;
    if (statement)
        LineNumber(node);
    for (size_t i = 0; i < node.args.size(); ++i) {
        // Arguments beyond the definition's operands have no description and are written without
        // prefix and suffix.
        const NxOperandDescription* operand = OperandAt(*node.definition, i);
        WriteForthText(operand ? std::string_view(operand->GetForthPrefix()) : std::string_view());
        PrintForthCode(node.args[i]);
        WriteForthText(operand ? std::string_view(operand->GetForthSuffix()) : std::string_view());
    }
    WriteForthText("%s ", node.text);
    if (statement)
        NewLine();
}

// The adjustment that makes the inclusive "to" limit exclusive.
void PrintLimitAdjustment(TreeNodeStruct* step) {
    // A Forth loop counting up stops before its limit, so 1 to 10 needs the limit 11. Counting
    // down with +LOOP still runs the limit itself, so a negative literal step adds nothing.
    if (step && step->kind == NODE_LIT_INT32) {
        if (step->int32Value >= 0)
            WriteForthText("1 + ");
        return;
    }
    PrintForthCode(step);
    // Works the same out at run time from the sign of the step: 5 gives 5/5 = 1, then (1+1)/2 = 1
    // is added; -5 gives -1, then (-1+1)/2 = 0.
    WriteForthText("DUP ABS / 1 + 2 / + ");
}

int ThenCount() {
    const ScriptCompileContext& c = GetScriptCompileContext();
    // Outside the tracked nesting range the counters must not be indexed, so one THEN is assumed.
    if (c.ifDepth < 0 || c.ifDepth >= ScriptCompileContext::kMaxNesting)
        return 1;
    return c.ifCounters[c.ifDepth];
}

bool IsKnownKind(int kind) {
    // NODE_TABLE_PTR is the upper bound, so a kind numbered after it counts as unknown until this
    // test is changed. The listed numbers inside the range are refused.
    return kind >= 0 && kind <= NODE_TABLE_PTR && kind != 8 && kind != 15 && kind != 17 && kind != 18 &&
           kind != 22;
}

} // namespace

// Fills the text of a node and of the nodes below it, writing nothing to the output. The parent
// links must be set, since the wanted type is read through them.
void ForthitizeTree(TreeNodeStruct* node) {
    if (!node)
        return;
    TreeNodeStruct& n = *node;
    // The functions below add to the text, so old content would otherwise be doubled when a node
    // is translated again.
    n.text.clear();
    switch (n.kind) {
    case NODE_OPERATOR:
        TranslateOperator(n);
        return;
    case NODE_COMPARE:
        TranslateComparison(n);
        return;
    case NODE_ASSIGN:
        // The assignment's type is what the value converts to and what picks the store word on the
        // target.
        ForthitizeTree(n.left);
        ForthitizeTree(n.right);
        return;
    case NODE_STR_ASSIGN:
        ForthitizeTree(n.left);
        for (TreeNodeStruct* part = n.right; part; part = part->next)
            ForthitizeTree(part);
        return;
    case NODE_PTR_ASSIGN:
        ForthitizeTree(n.left);
        ForthitizeTree(n.right);
        // The word depends on where the pointer comes from, a table element or a variable. When a
        // variable is stored into a pointer table the target's own TABLE! does the store.
        if (n.left && n.left->kind == NODE_TABLE_PTR)
            n.text = "TableMoveToPointer ";
        else if (n.right && n.right->kind == NODE_PTR_VAR)
            n.text = "MoveToPointer ";
        return;
    case NODE_COMMAND:
        TranslateCommand(n);
        return;
    case NODE_ARGUMENT:
        ForthitizeTree(n.left);
        return;
    case NODE_IF:
        ForthitizeTree(n.left);
        // IF takes an int32, so an int64 or float condition is first compared with zero; other
        // types are tested directly.
        n.text = n.type == TYPE_INT64 ? " 0.. D<> IF " : n.type == TYPE_FLOAT ? " 0.0 F<> IF " : "IF ";
        return;
    case NODE_ELSE:
        n.text = "ELSE ";
        return;
    case NODE_ENDIF:
        n.text = "THEN ";
        return;
    case NODE_SWITCH:
        ForthitizeTree(n.left);
        n.text = "CASE ";
        return;
    case NODE_ENDSWITCH:
        n.text = "ENDCASE ";
        return;
    case NODE_CASE:
        ForthitizeTree(n.left);
        n.text = "OF ";
        return;
    case NODE_BREAK:
        n.text = "ENDOF ";
        return;
    case NODE_FOR:
        ForthitizeTree(n.left);
        ForthitizeTree(n.right);
        ForthitizeTree(n.third);
        n.text = "DO? ";
        return;
    case NODE_NEXT:
        ForthitizeTree(n.left);
        n.text = "+LOOP ";
        return;
    case NODE_LOOP_INDEX:
        n.text = "I ";
        return;
    case NODE_WHILE:
        // The text stays empty because BEGIN has to come before the condition and WHILE after it;
        // PrintForthCode writes both.
        ForthitizeTree(n.left);
        return;
    case NODE_WEND:
        n.text = "REPEAT ";
        return;
    case NODE_REPEAT:
        n.text = "BEGIN ";
        return;
    case NODE_UNTIL:
        ForthitizeTree(n.left);
        n.text = "UNTIL ";
        return;
    case NODE_LIT_INT32:
    case NODE_LIT_INT64:
    case NODE_LIT_FLOAT:
    case NODE_LIT_STRING:
        TranslateLiteral(n);
        return;
    case NODE_TABLE_INT32:
    case NODE_TABLE_INT64:
    case NODE_TABLE_FLOAT:
    case NODE_TABLE_STRING:
    case NODE_STRING_CHAR:
    case NODE_TABLE_PTR:
        TranslateElement(n);
        return;
    case NODE_IO_UNIT_A:
    case NODE_IO_UNIT_B:
    case NODE_IO_UNIT_C:
        TranslateIoUnit(n);
        return;
    case NODE_PTR_VAR:
        TranslatePointer(n);
        return;
    default:
        break;
    }
    // The remaining kinds are found in the tables: first those that have a value, then the objects
    // known by name only.
    for (const NamedWords& words : kNamedWords) {
        if (words.kind == n.kind) {
            TranslateNamed(n, words);
            return;
        }
    }
    for (const ObjectWords& words : kObjectWords) {
        if (words.kind != n.kind)
            continue;
        if (IsStoreTarget(n))
            return;
        if (Consumer(n) == TYPE_NONE)
            SetText(n, "%s ");
        else
            InternalError(words.readError);
        return;
    }
    InternalError("Internal compiler error. Unknown node type in ForthitizeTree().");
}

// Writes the finished texts, usually children first and the node's own word after them. It changes
// no text, so everything that depends on types must be settled by then.
void PrintForthCode(TreeNodeStruct* node) {
    if (!node)
        return;
    TreeNodeStruct& n = *node;
    switch (n.kind) {
    case NODE_OPERATOR:
        // This operator is a statement of its own, so it gets a line mark and a line end, unlike
        // an operator within an expression.
        if (n.op == OP_ADD_ASSIGN) {
            if (n.right)
                LineNumber(*n.right);
            PrintForthCode(n.left);
            PrintForthCode(n.right);
            Write(n.text);
            NewLine();
            return;
        }
        PrintForthCode(n.left);
        PrintForthCode(n.right);
        Write(n.text);
        return;
    case NODE_COMPARE:
        PrintForthCode(n.left);
        PrintForthCode(n.right);
        Write(n.text);
        return;
    case NODE_ASSIGN:
    case NODE_NEXT:
        // NODE_FOR writes no line end, and an assignment of the loop index adds no line mark, so
        // such an assignment can continue the line of its loop.
        if (n.left && n.left->kind != NODE_LOOP_INDEX)
            LineNumber(n);
        PrintForthCode(n.left);
        PrintForthCode(n.right);
        Write(n.text);
        NewLine();
        return;
    case NODE_STR_ASSIGN:
        PrintStringAssignment(n);
        return;
    case NODE_PTR_ASSIGN:
        LineNumber(n);
        PrintForthCode(n.left);
        // The source and the move word go on separate lines; the target's name has to follow the
        // move word directly.
        NewLine();
        Write(n.text);
        PrintForthCode(n.right);
        NewLine();
        return;
    case NODE_COMMAND:
        PrintCommand(n);
        return;
    case NODE_ARGUMENT:
        PrintForthCode(n.left);
        return;
    case NODE_IF:
    case NODE_ELSE:
    case NODE_SWITCH:
    case NODE_ENDSWITCH:
    case NODE_CASE:
    case NODE_BREAK:
        LineNumber(n);
        // The parts a kind does not use are null and print nothing, which lets these kinds share
        // one order: operand, word, right child.
        PrintForthCode(n.left);
        Write(n.text);
        PrintForthCode(n.right);
        NewLine();
        return;
    case NODE_ENDIF: {
        LineNumber(n);
        // One ENDIF may have to close several IFs: a counter of 3 writes THEN three times.
        const int count = ThenCount();
        for (int i = 0; i < count; ++i)
            Write(n.text);
        NewLine();
        return;
    }
    case NODE_FOR:
        // DO? expects the limit below the start value, hence right before left. For 1 to 10 step 1
        // the numbers come out as step 1, limit 10 with "1 + ", start 1, then "DO? ".
        PrintForthCode(n.third);
        LineNumber(n);
        PrintForthCode(n.right);
        PrintLimitAdjustment(n.third);
        PrintForthCode(n.left);
        Write(n.text);
        return;
    case NODE_WHILE:
        LineNumber(n);
        // The condition stands between BEGIN and WHILE, so it is worked out again on each pass
        // until REPEAT closes the loop.
        WriteForthText("BEGIN ");
        PrintForthCode(n.left);
        WriteForthText("WHILE ");
        NewLine();
        return;
    case NODE_WEND:
        LineNumber(n);
        WriteForthTextUnchanged(n.text);
        NewLine();
        return;
    case NODE_REPEAT:
        LineNumber(n);
        Write(n.text);
        NewLine();
        return;
    case NODE_UNTIL:
        LineNumber(n);
        PrintForthCode(n.left);
        Write(n.text);
        NewLine();
        return;
    case NODE_TABLE_INT32:
    case NODE_TABLE_INT64:
    case NODE_TABLE_FLOAT:
    case NODE_TABLE_STRING:
    case NODE_STRING_CHAR:
    case NODE_TABLE_PTR:
        // The index must be on the stack before the table's name and its access word.
        PrintForthCode(n.left);
        Write(n.text);
        return;
    default:
        break;
    }
    // What gets here has no printing case of its own. Literals, names and I/O units carry their
    // complete code in the text; unknown kinds are reported instead of printed.
    if (!IsKnownKind(n.kind)) {
        InternalError("Internal compiler error. Unknown node type in PrintForthCode().");
        return;
    }
    Write(n.text);
}

// Entry point for one statement; a null tree writes nothing.
void CompileStatementTree(TreeNodeStruct* tree) {
    if (!tree)
        return;
    // The walks below recurse once per level of the tree. The parser's own stack bounds nesting
    // by brackets and unary operators, but not a left-to-right chain of operators, which grows
    // one level per term: a statement too deep to walk safely is refused at its line.
    if (tree->height > kMaxTreeDepth) {
        // Our own text: a statement whose expression is too deep for the code generator.
        ReportScriptNodeError(NxFormat("The expression is too long or too deeply nested (more than %d "
                                       "levels). Split it into several statements.",
                                       kMaxTreeDepth),
                              tree);
        // Nothing of the refused statement is translated or written; the error carries its
        // location.
        return;
    }
    // Must come first, since translation reads the parents for its types. The null parent given to
    // the root is what marks it as a statement.
    LinkTreeParents(tree, nullptr);
    ForthitizeTree(tree);
    // Printing waits until the whole tree is translated, because a comparison may still rewrite
    // the text of its pointer child. It also runs when the translation has reported an error.
    PrintForthCode(tree);
}
