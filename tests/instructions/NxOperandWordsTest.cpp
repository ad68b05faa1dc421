// The conversion, fetch and store words of every conversion type, and the classification of
// operand kinds into numeric class and form.

#include "instructions/NxOperandForms.h"

#include "../fakes/NxTestRowName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace {

// Fetched-kind flags as a bit set.
enum : int { kI32 = 1, kF = 2, kI64 = 4, kF64 = 8 };
// Instruction-wide flags as a bit set.
enum : int { kUsesFloat = 1, kUsesInt64 = 2 };

// Null means that the call must return false, while "" means success without any words. The two
// must stay distinct, since many rows expect an empty but successful result.
constexpr const char* kFails = nullptr;

// One conversion step on operand 0: the state before it, the expected text and the expected flags.
// Rows are filled by position and stop early where the defaults fit, so a new field belongs at the
// end.
struct WordRow {
    const char* what;
    int type;
    int form;
    int numericClass;
    int uses;           // before the step
    const char* words;  // kFails: the combination fails
    // Kinds this step itself records; anything in fetchedBefore is added by the test.
    int fetched = 0;    // after the step
    int usesAfter = -1; // -1: unchanged
    int fetchedBefore = 0;
    bool subroutineCall = false;
    int otherClass = NUM_INT32; // class of every other operand (types 100 to 105)
    bool parameterReference = false;
    // Types 100 to 105 name operands 0 to 5 as the source of the target class, so six operands
    // give each of them a partner. The row with 2 operands makes type 105 point past the end,
    // which must fail.
    size_t operands = 6;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's description on
// failure instead of its raw bytes.
void PrintTo(const WordRow& row, std::ostream* os) {
    *os << row.what;
}

// Packs the four flags into one number so that a single comparison also catches a flag that should
// have stayed clear. Int32 and int64 both set give 1 | 4 = 5.
int Fetched(const NxEmitState& state) {
    return (state.fetchedInt32 ? kI32 : 0) | (state.fetchedFloat ? kF : 0) | (state.fetchedInt64 ? kI64 : 0) |
           (state.fetchedFloatAs64 ? kF64 : 0);
}

// Builds the state in which operand 0 is the one under test. The others get a class but keep their
// default form, since they matter here just as targets for types 100 to 105.
NxEmitState StateFor(const WordRow& row) {
    NxEmitState state(row.operands);
    for (size_t i = 1; i < row.operands; ++i)
        state.numericClass[i] = row.otherClass;
    state.form[0] = row.form;
    state.numericClass[0] = row.numericClass;
    // Flags are stored as 0 or 1, not as the masked bits. The sweep multiplies them by the bit
    // values again, so a stored 2 for kUsesInt64 would come back as 4.
    state.usesFloat = (row.uses & kUsesFloat) ? 1 : 0;
    state.usesInt64 = (row.uses & kUsesInt64) ? 1 : 0;
    state.fetchedInt32 = (row.fetchedBefore & kI32) ? 1 : 0;
    state.fetchedFloat = (row.fetchedBefore & kF) ? 1 : 0;
    state.fetchedInt64 = (row.fetchedBefore & kI64) ? 1 : 0;
    state.fetchedFloatAs64 = (row.fetchedBefore & kF64) ? 1 : 0;
    state.parameterReference = row.parameterReference ? 1 : 0;
    // The text shows up in the type 13 rows: plain "X" becomes PTR_X there, while "1 PARAM" is
    // written as it stands.
    state.operandText = row.parameterReference ? "1 PARAM" : "X";
    return state;
}

class ConversionWords : public testing::TestWithParam<WordRow> {};

// Runs a single step and checks its result, its text and its effect on the state. For a failing
// row the text is not compared, but the flags below still are: type 3 on a string table records
// int32 and then fails.
TEST_P(ConversionWords, WritesTheWordsAndRecordsTheFetchedKinds) {
    const WordRow& row = GetParam();
    NxEmitState state = StateFor(row);
    std::string out;
    const bool ok = AppendConversionWords(state, 0, row.type, row.subroutineCall, out);
    // Compares pointers, so this matches just the null marker and not an empty string.
    if (row.words == kFails) {
        EXPECT_FALSE(ok);
    } else {
        ASSERT_TRUE(ok);
        EXPECT_EQ(out, row.words);
    }
    // Earlier flags survive a step, except under type 7. The type 5 row that starts with kI64 must
    // end with 0 | 4 = 4, while the type 7 row that starts with kF must end with 0.
    EXPECT_EQ(Fetched(state), row.fetched | (row.type == 7 ? 0 : row.fetchedBefore));
    const int usesAfter = (state.usesFloat ? kUsesFloat : 0) | (state.usesInt64 ? kUsesInt64 : 0);
    // A negative usesAfter expects the incoming flags unchanged. The type 0 float row starts at 0
    // and names kUsesFloat instead.
    EXPECT_EQ(usesAfter, row.usesAfter < 0 ? row.uses : row.usesAfter);
}

// Text is compared exactly, so the leading blank and, in " TABLE@ D>F ", the trailing one are part
// of the contract. Sample trace: type 101 takes the class of operand 1. With operand 0 an int32
// variable and otherClass NUM_INT64, the step writes " @@ I>D" and records kI64. To reach a late
// field a row must spell out the defaults before it, as in "-1, 0, true" for a subroutine call.
const WordRow kWordRows[] = {
    {"type 0 float operand raises usesFloat", 0, FORM_NUMERIC_VARIABLE, NUM_FLOAT, 0, "", kF, kUsesFloat},
    {"type 0 int64 literal raises usesInt64", 0, FORM_NUMERIC_LITERAL, NUM_INT64, 0, "", kI64, kUsesInt64},
    {"type 0 int32 variable", 0, FORM_NUMERIC_VARIABLE, NUM_INT32, 0, "", kI32},
    {"type 0 float table records nothing", 0, FORM_NUMERIC_TABLE, NUM_FLOAT, 0, "", 0},
    {"type 0 io unit 64 records nothing", 0, FORM_IO_UNIT_64, NUM_INT64, 0, "", 0},
    {"type 1 int32 variable in float instruction", 1, FORM_NUMERIC_VARIABLE, NUM_INT32, kUsesFloat, " @@F",
     kF},
    {"type 1 int64 table in float instruction keeps trailing blank", 1, FORM_NUMERIC_TABLE, NUM_INT64,
     kUsesFloat, " TABLE@ D>F ", kF},
    {"type 1 int32 variable in 64-bit instruction", 1, FORM_NUMERIC_VARIABLE, NUM_INT32, kUsesInt64,
     " @@ I>D", kI64},
    {"type 1 float literal in 64-bit instruction writes nothing", 1, FORM_NUMERIC_LITERAL, NUM_FLOAT,
     kUsesInt64, "", kI64},
    {"type 1 int32 variable in 32-bit instruction", 1, FORM_NUMERIC_VARIABLE, NUM_INT32, 0, " @@", 0},
    {"type 1 int64 variable in 32-bit instruction", 1, FORM_NUMERIC_VARIABLE, NUM_INT64, 0, "", 0},
    {"type 1 subroutine call fetches a variable as float", 1, FORM_NUMERIC_VARIABLE, NUM_INT32, 0, " @@F", kF,
     -1, 0, true},
    {"type 1 subroutine call leaves a table alone", 1, FORM_NUMERIC_TABLE, NUM_INT32, 0, " TABLE@", 0, -1, 0,
     true},
    {"type 1 counter in float instruction", 1, FORM_COUNTER, NUM_INT32, kUsesFloat, " CNTR@I I>F", 0},
    {"type 1 digital point in 64-bit instruction", 1, FORM_DIGITAL_POINT, NUM_INT32, kUsesInt64, " @@ I>D",
     0},
    {"type 1 analog point", 1, FORM_ANALOG_POINT, NUM_FLOAT, 0, " @@", kF},
    {"type 1 timer", 1, FORM_TIMER, NUM_FLOAT, 0, " @@F", kF},
    {"type 1 TPO", 1, FORM_TPO, NUM_FLOAT, 0, " @@", 0},
    {"type 1 string variable fails", 1, FORM_STRING_VARIABLE, NUM_INT32, 0, kFails, 0},
    {"type 2 float variable by class", 2, FORM_NUMERIC_VARIABLE, NUM_FLOAT, 0, " @@", kF},
    {"type 2 string table", 2, FORM_STRING_TABLE, NUM_INT32, 0, " $TABLE@", 0},
    {"type 2 TPO", 2, FORM_TPO, NUM_FLOAT, 0, " DIG@I", 0},
    {"type 2 io unit 64", 2, FORM_IO_UNIT_64, NUM_INT64, 0, " @@", kI64},
    {"type 2 io unit", 2, FORM_IO_UNIT, NUM_INT32, 0, " @@I", 0},
    {"type 2 PID loop fails", 2, FORM_PID_LOOP, NUM_FLOAT, 0, kFails, 0},
    {"type 3 float table", 3, FORM_NUMERIC_TABLE, NUM_FLOAT, 0, " TABLE@I", kI32},
    {"type 3 pulse", 3, FORM_PULSE, NUM_FLOAT, 0, " PULSE@F F>I", kI32},
    {"type 3 io unit 64", 3, FORM_IO_UNIT_64, NUM_INT64, 0, " @@ D>I", kI32},
    {"type 3 string table fails after recording int32", 3, FORM_STRING_TABLE, NUM_INT32, 0, kFails, kI32},
    {"type 4 int64 variable in float instruction", 4, FORM_NUMERIC_VARIABLE, NUM_INT64, kUsesFloat, " F@!",
     0},
    {"type 4 int32 table in 64-bit instruction", 4, FORM_NUMERIC_TABLE, NUM_INT32, kUsesInt64,
     " 2SWAP D>I -ROT TABLE!", 0},
    {"type 4 int64 table in 32-bit instruction", 4, FORM_NUMERIC_TABLE, NUM_INT64, 0,
     " ROT I>D 2SWAP 2TABLE!", 0},
    {"type 4 TPO in float instruction writes one percent", 4, FORM_TPO, NUM_FLOAT, kUsesFloat, " F!TPO%", 0},
    {"type 4 TPO in 32-bit instruction", 4, FORM_TPO, NUM_FLOAT, 0, " SWAP I>F SWAP F!TPO%", 0},
    {"type 4 TPO in 64-bit instruction fails", 4, FORM_TPO, NUM_FLOAT, kUsesInt64, kFails, 0},
    {"type 4 analog point in 64-bit instruction", 4, FORM_ANALOG_POINT, NUM_FLOAT, kUsesInt64,
     " -ROT D>I SWAP I@!", 0},
    {"type 4 numeric literal fails", 4, FORM_NUMERIC_LITERAL, NUM_INT32, 0, kFails, 0},
    {"type 5 float variable after a 64-bit fetch", 5, FORM_NUMERIC_VARIABLE, NUM_FLOAT, 0,
     " -ROT D>F SWAP @!", 0, -1, kI64},
    {"type 5 float variable", 5, FORM_NUMERIC_VARIABLE, NUM_FLOAT, 0, " I@!", 0},
    {"type 5 int64 table in 32-bit instruction writes nothing", 5, FORM_NUMERIC_TABLE, NUM_INT64, 0, "", 0},
    {"type 5 io unit 64 in 64-bit instruction", 5, FORM_IO_UNIT_64, NUM_INT64, kUsesInt64,
     " 16 2OVER DNOT 2SWAP MOMO>BANK", 0},
    {"type 5 io unit", 5, FORM_IO_UNIT, NUM_INT32, 0, " OVER NOT SWAP 8 MOMO>BANK", 0},
    {"type 5 counter fails", 5, FORM_COUNTER, NUM_INT32, 0, kFails, 0},
    {"type 6 int32 variable", 6, FORM_NUMERIC_VARIABLE, NUM_INT32, 0, " F@!", 0},
    {"type 6 TPO", 6, FORM_TPO, NUM_FLOAT, 0, " F!TPO%", 0},
    {"type 6 io unit fails", 6, FORM_IO_UNIT, NUM_INT32, 0, kFails, 0},
    {"type 7 clears fetchedFloat", 7, FORM_NUMERIC_VARIABLE, NUM_FLOAT, 0, " @@", 0, -1, kF},
    {"type 7 int64 table keeps trailing blank", 7, FORM_NUMERIC_TABLE, NUM_INT64, 0, " TABLE@ D>F ", 0},
    {"type 7 frequency", 7, FORM_FREQUENCY, NUM_INT32, 0, " FREQ@I I>F", 0},
    {"type 7 string variable fails", 7, FORM_STRING_VARIABLE, NUM_INT32, 0, kFails, 0},
    {"type 8 float variable in 64-bit instruction", 8, FORM_NUMERIC_VARIABLE, NUM_FLOAT, kUsesInt64,
     " @@ F>D", kF64},
    {"type 8 int64 literal in 64-bit instruction", 8, FORM_NUMERIC_LITERAL, NUM_INT64, kUsesInt64, " ", kI64},
    {"type 8 analog point in 64-bit instruction", 8, FORM_ANALOG_POINT, NUM_FLOAT, kUsesInt64, " @@I I>D",
     kF64},
    {"type 8 io unit in 64-bit instruction", 8, FORM_IO_UNIT, NUM_INT32, kUsesInt64, " @@I I>D", kI64},
    {"type 8 float table in 32-bit instruction", 8, FORM_NUMERIC_TABLE, NUM_FLOAT, 0, " TABLE@I", kI32},
    {"type 8 int64 variable in 32-bit instruction writes nothing", 8, FORM_NUMERIC_VARIABLE, NUM_INT64, 0, "",
     0},
    {"type 8 unlisted form writes nothing", 8, FORM_STRING_TABLE, NUM_INT32, 0, "", 0},
    {"type 8 io unit 64 in 32-bit instruction writes nothing", 8, FORM_IO_UNIT_64, NUM_INT64, 0, "", 0},
    {"type 9 float variable", 9, FORM_NUMERIC_VARIABLE, NUM_FLOAT, 0, " @@", kF},
    {"type 9 float literal in 64-bit instruction", 9, FORM_NUMERIC_LITERAL, NUM_FLOAT, kUsesInt64, " F>D",
     kF64},
    {"type 9 digital point in 64-bit instruction", 9, FORM_DIGITAL_POINT, NUM_INT32, kUsesInt64, " @@ I>D",
     kI64},
    {"type 9 digital point", 9, FORM_DIGITAL_POINT, NUM_INT32, 0, " @@", kI32},
    {"type 9 analog point fails", 9, FORM_ANALOG_POINT, NUM_FLOAT, 0, kFails, 0},
    {"type 10 float variable", 10, FORM_NUMERIC_VARIABLE, NUM_FLOAT, 0, " I@!", 0},
    {"type 10 numeric table", 10, FORM_NUMERIC_TABLE, NUM_INT32, 0, " @!", 0},
    {"type 10 io unit 64 writes nothing", 10, FORM_IO_UNIT_64, NUM_INT64, 0, "", 0},
    {"type 10 numeric literal fails", 10, FORM_NUMERIC_LITERAL, NUM_INT32, 0, kFails, 0},
    {"type 11 timer", 11, FORM_TIMER, NUM_FLOAT, 0, " D>F @!", 0},
    {"type 11 numeric table fails", 11, FORM_NUMERIC_TABLE, NUM_INT64, 0, kFails, 0},
    {"type 11 io unit fails", 11, FORM_IO_UNIT, NUM_INT32, 0, kFails, 0},
    {"type 12 float table", 12, FORM_NUMERIC_TABLE, NUM_FLOAT, 0, " TABLE@F F>D", 0},
    {"type 12 analog point", 12, FORM_ANALOG_POINT, NUM_FLOAT, 0, " @@I I>D", 0},
    {"type 12 counter fails", 12, FORM_COUNTER, NUM_INT32, 0, kFails, 0},
    {"type 13 float variable", 13, FORM_NUMERIC_VARIABLE, NUM_FLOAT, 0, " ['] PTR_X \" ^\" -ROT", 0},
    {"type 13 io unit 64 writes one percent", 13, FORM_IO_UNIT_64, NUM_INT64, 0, " ['] PTR_X \" %\" -ROT", 0},
    {"type 13 event reaction", 13, FORM_EVENT_REACTION, NUM_INT32, 0, " ['] PTR_X \" %~\" -ROT", 0},
    {"type 13 PID loop", 13, FORM_PID_LOOP, NUM_FLOAT, 0, " ['] PTR_X \" |\" -ROT", 0},
    {"type 13 parameter reference", 13, FORM_NUMERIC_TABLE, NUM_INT32, 0, " ['] 1 PARAM \" \" -ROT", 0, -1, 0,
     false, NUM_INT32, true},
    {"type 13 pointer table fails", 13, FORM_POINTER_TABLE, NUM_INT32, 0, kFails, 0},
    {"type 101 int32 variable to int64", 101, FORM_NUMERIC_VARIABLE, NUM_INT32, 0, " @@ I>D", kI64, -1, 0,
     false, NUM_INT64},
    {"type 100 float literal to its own class", 100, FORM_NUMERIC_LITERAL, NUM_FLOAT, 0, " ", kF},
    {"type 102 float literal to int32", 102, FORM_NUMERIC_LITERAL, NUM_FLOAT, 0, " F>I", 0},
    {"type 103 int64 variable to float", 103, FORM_NUMERIC_VARIABLE, NUM_INT64, 0, " @@ D>F", kF, -1, 0,
     false, NUM_FLOAT},
    {"type 105 numeric table fails", 105, FORM_NUMERIC_TABLE, NUM_INT32, 0, kFails, 0},
    {"type 105 naming a missing operand fails", 105, FORM_NUMERIC_VARIABLE, NUM_INT32, 0, kFails, 0, -1, 0,
     false, NUM_INT32, false, 2},
    {"type 14 writes nothing", 14, FORM_STRING_VARIABLE, NUM_INT32, 0, "", 0},
    {"type 106 writes nothing", 106, FORM_NUMERIC_VARIABLE, NUM_FLOAT, 0, "", 0},
};

// Turns each row into a test of its own. GoogleTest requires distinct names within a suite, so the
// names NxTestRowName gives the rows must not collide.
INSTANTIATE_TEST_SUITE_P(Types, ConversionWords, testing::ValuesIn(kWordRows), NxTestRowName());

// The forms each type accepts; every other form fails (types 0, 8 and those without words
// accept every form).
bool Accepts(int type, int form, int uses) {
    // The lists below hold plain form numbers rather than FORM_ names, so renumbering those
    // enumerators means updating the lists too.
    auto in = [form](std::initializer_list<int> forms) { return std::set<int>(forms).count(form) != 0; };
    switch (type) {
    case 1:
    case 7:
        return in({0, 1, 5, 6, 8, 10, 12, 13, 14, 15, 16, 20});
    case 2:
        // The list of type 1 with 4, 9 and 21 added.
        return in({0, 1, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 20, 21});
    case 3:
        // The list of type 2 without 9.
        return in({0, 1, 4, 5, 6, 8, 10, 12, 13, 14, 15, 16, 20, 21});
    case 4:
        // Form 16 is the one case that depends on the width flags. It fails when uses is exactly
        // kUsesInt64 (2) but is accepted with both flags set (3).
        return in({1, 5, 6, 8, 10, 20}) || (form == 16 && uses != kUsesInt64);
    case 5:
    case 10:
        // The unconditional list of type 4 with 4 and 21 added.
        return in({1, 4, 5, 6, 8, 10, 20, 21});
    case 6:
        // The unconditional list of type 4 plus 16, here whatever the width flags are.
        return in({1, 5, 6, 8, 10, 16, 20});
    case 9:
        return in({0, 1, 5, 8});
    case 11:
        return in({1, 5, 6, 10, 21});
    case 12:
        return in({0, 1, 5, 6, 8, 10});
    case 13:
        // Written as exclusions: every form outside these four is accepted.
        return !in({0, 11, 19, 20});
    default:
        // Types 100 to 105 accept forms 0 and 1; of the types the sweep tries, 0, 8, 14 and 106
        // end up here as accepting everything.
        return type >= 100 && type <= 105 ? in({0, 1}) : true;
    }
}

// Covers 15 + 7 = 22 types, each with every form, 3 classes and 4 flag combinations, or 264 calls
// per form. The rows above pin exact words; this pins where a call succeeds, so a form newly
// accepted or refused by a type shows up here until Accepts is changed as well.
TEST(ConversionWordsSweep, EveryTypeFormClassAndWidthFailsExactlyWhereTheTableSays) {
    std::vector<int> types;
    for (int type = 0; type <= 14; ++type)
        types.push_back(type);
    for (int type = 100; type <= 106; ++type)
        types.push_back(type);
    for (int type : types)
        for (int form = 0; form < FORM_COUNT; ++form)
            for (int numericClass = 0; numericClass < 3; ++numericClass)
                for (int uses = 0; uses < 4; ++uses) {
                    // The words field is a filler, because StateFor does not read it and the sweep
                    // checks no exact text.
                    WordRow row{"sweep", type, form, numericClass, uses, ""};
                    // A fresh state for each combination, since a step records fetched kinds that
                    // would otherwise leak into the next one.
                    NxEmitState state = StateFor(row);
                    std::string out;
                    const bool ok = AppendConversionWords(state, 0, type, false, out);
                    // The class is not passed to Accepts: it may change the words but must not
                    // decide whether a step fails.
                    EXPECT_EQ(ok, Accepts(type, form, uses)) << "type " << type << " form " << form
                                                             << " class " << numericClass << " uses " << uses;
                    // Words are appended directly behind earlier text, so non-empty output has to
                    // bring its own separating blank.
                    if (ok && !out.empty()) {
                        EXPECT_EQ(out[0], ' ') << "type " << type << " form " << form;
                    }
                    // Holds for failing steps too, as the check does not depend on ok. Type 0 is
                    // left out because it raises a flag for a float or int64 operand.
                    if (type != 0) {
                        EXPECT_EQ(state.usesFloat * kUsesFloat + state.usesInt64 * kUsesInt64, uses)
                            << "only type 0 changes the uses flags";
                    }
                }
}

// ---- Classification ----

struct ClassRow {
    const char* what;
    // The operand's kind bits, the input to classify.
    NxTypeMask mask;
    int conversion;
    int numericClass; // -1: the classification fails
    // Not compared when numericClass is -1, so failing rows put 0 here.
    int form;
    // Expected width flags after the call, which starts from a fresh state.
    int uses = 0;
    int pointer = 0;
    // Matched exactly, blanks included: " AND" turns an analog point into an integer, while " AND
    // " with a trailing blank leaves it a float.
    const char* wordA = " ADD";
    bool unitAction = false;
};

void PrintTo(const ClassRow& row, std::ostream* os) {
    *os << row.what;
}

// Builds a mask from a single word, counted from 0, so M(3, 0x8) equals NxTypeMask(0, 0, 0, 0x8,
// 0).
NxTypeMask M(int word, uint32_t bits) {
    NxTypeMask mask;
    mask.SetWord(word, bits);
    return mask;
}

// Adds the pointer bit to the fourth word and keeps the rest: M(3, 0x10) ends up with 0x80000010
// there. For a kind held in another word, the fourth word carries the pointer bit alone.
NxTypeMask Pointer(NxTypeMask mask) {
    mask.SetWord(3, mask.GetWord(3) | 0x80000000u);
    return mask;
}

class Classification : public testing::TestWithParam<ClassRow> {};

// Classifies one operand in a fresh state. The context supplies what the mask cannot tell: the
// instruction's word, whether it is a unit action, and the class of an event reaction's item.
TEST_P(Classification, GivesClassFormPointerAndFlags) {
    const ClassRow& row = GetParam();
    NxEmitState state(1);
    NxClassifyContext context;
    context.wordA = row.wordA;
    context.isUnitAction = row.unitAction;
    // Stands in for the lookup of the reaction. Its -1 has to make the whole classification fail,
    // as the 0x40 row without a pointer expects.
    context.eventReactionClass = [](const NxTypeMask& mask) {
        // The fixture's reactions: float on the 0x10 list, missing (class -1) on the 0x40 list.
        return mask.GetWord(1) == 0x40 ? -1 : mask.GetWord(1) == 0x10 ? int(NUM_FLOAT) : int(NUM_INT32);
    };
    const bool ok = ClassifyOperand(state, 0, row.mask, row.conversion, context);
    if (row.numericClass < 0) {
        EXPECT_FALSE(ok);
        // After a failure the state is left unchecked, so the rows make no promise about its
        // contents.
        return;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(state.numericClass[0], row.numericClass);
    EXPECT_EQ(state.form[0], row.form);
    EXPECT_EQ(state.pointer[0], row.pointer);
    EXPECT_EQ(state.usesFloat * kUsesFloat + state.usesInt64 * kUsesInt64, row.uses);
}

// Several rows come in pairs that differ in one input. Under type 4 a float variable, analog point
// or TPO leaves usesFloat clear, yet a pulse raises it even there. Under type 0 an int64 table or
// 64-bit unit keeps its class without raising usesInt64. An event reaction with 0x40 fails when
// the lookup yields -1, but as a pointer it is NUM_INT32, so that path does not rely on the
// lookup. Two kind bits are fine in the first word (0x3) but fail in the fourth (0x18).
const ClassRow kClassRows[] = {
    {"counter", M(0, 0x2), 1, NUM_INT32, FORM_COUNTER},
    {"pulse raises usesFloat even when stored", M(0, 0x20), 4, NUM_FLOAT, FORM_PULSE, kUsesFloat},
    {"frequency", M(0, 0x40), 1, NUM_INT32, FORM_FREQUENCY},
    {"period", M(0, 0x80), 1, NUM_FLOAT, FORM_PERIOD, kUsesFloat},
    {"TPO", M(0, 0x10000), 1, NUM_FLOAT, FORM_TPO, kUsesFloat},
    {"TPO stored", M(0, 0x10000), 4, NUM_FLOAT, FORM_TPO, 0},
    {"digital point with two kind bits", M(0, 0x3), 1, NUM_INT32, FORM_DIGITAL_POINT},
    {"analog point under AND is an integer", M(1, 0x1), 1, NUM_INT32, FORM_ANALOG_POINT, 0, 0, " AND"},
    {"analog point under MOD is an integer", M(1, 0x2), 1, NUM_INT32, FORM_ANALOG_POINT, 0, 0, " MOD"},
    {"analog point under another word is a float", M(1, 0x1), 1, NUM_FLOAT, FORM_ANALOG_POINT, kUsesFloat, 0,
     " AND "},
    {"analog point stored", M(1, 0x2), 4, NUM_FLOAT, FORM_ANALOG_POINT, 0},
    {"PID loop", M(1, 0x200), 1, NUM_FLOAT, FORM_PID_LOOP, kUsesFloat},
    {"event reaction with float reaction", M(1, 0x10), 1, NUM_FLOAT, FORM_EVENT_REACTION, kUsesFloat},
    {"event reaction with integer reaction", M(1, 0x8), 1, NUM_INT32, FORM_EVENT_REACTION},
    {"event reaction whose item is missing fails", M(1, 0x40), 1, -1, 0},
    {"event reaction pointer 0x10 is a float", Pointer(M(1, 0x10)), 13, NUM_FLOAT, FORM_EVENT_REACTION, 0, 1},
    {"event reaction pointer 0x40 is an integer", Pointer(M(1, 0x40)), 13, NUM_INT32, FORM_EVENT_REACTION, 0,
     1},
    {"event reaction group", M(1, 0x80), 1, NUM_INT32, FORM_ER_GROUP},
    {"chart", M(1, 0x100), 1, NUM_INT32, FORM_CHART},
    {"second word with a bit of 0x30000000", M(1, 0x20000400), 4, NUM_FLOAT, FORM_ANALOG_POINT, kUsesFloat},
    {"unknown second word fails", M(1, 0x400), 1, -1, 0},
    {"64-bit unit raises usesInt64", M(2, 0x10), 1, NUM_INT64, FORM_IO_UNIT_64, kUsesInt64},
    {"64-bit unit under type 0", M(2, 0x10), 0, NUM_INT64, FORM_IO_UNIT_64, 0},
    {"unit with 0x10000000 under 531 is 32-bit", M(2, 0x10000000), 2, NUM_INT32, FORM_IO_UNIT, 0, 0, " ",
     true},
    {"unit with 0x10000000 elsewhere is 64-bit", M(2, 0x10000000), 2, NUM_INT64, FORM_IO_UNIT_64, kUsesInt64},
    {"32-bit unit", M(2, 0x1), 1, NUM_INT32, FORM_IO_UNIT},
    {"unit of the fifth word", M(4, 0x4), 1, NUM_INT32, FORM_IO_UNIT},
    {"integer literal", M(3, 0x1), 1, NUM_INT32, FORM_NUMERIC_LITERAL},
    {"float literal", M(3, 0x2), 1, NUM_FLOAT, FORM_NUMERIC_LITERAL, kUsesFloat},
    {"string literal", M(3, 0x4), 2, NUM_INT32, FORM_STRING_LITERAL},
    {"integer variable", M(3, 0x8), 1, NUM_INT32, FORM_NUMERIC_VARIABLE},
    {"float variable stored", M(3, 0x10), 4, NUM_FLOAT, FORM_NUMERIC_VARIABLE, 0},
    {"down timer", M(3, 0x20), 1, NUM_FLOAT, FORM_TIMER, kUsesFloat},
    {"up timer", M(3, 0x2000), 1, NUM_FLOAT, FORM_TIMER, kUsesFloat},
    {"string variable", M(3, 0x40), 2, NUM_INT32, FORM_STRING_VARIABLE},
    {"integer table", M(3, 0x100), 1, NUM_INT32, FORM_NUMERIC_TABLE},
    {"float table", M(3, 0x200), 1, NUM_FLOAT, FORM_NUMERIC_TABLE, kUsesFloat},
    {"string table", M(3, 0x800), 2, NUM_INT32, FORM_STRING_TABLE},
    {"pointer table", M(3, 0x1000), 2, NUM_INT32, FORM_POINTER_TABLE},
    {"int64 variable", M(3, 0x4000), 1, NUM_INT64, FORM_NUMERIC_VARIABLE, kUsesInt64},
    {"int64 literal", M(3, 0x8000), 1, NUM_INT64, FORM_NUMERIC_LITERAL, kUsesInt64},
    {"int64 table under type 0", M(3, 0x10000), 0, NUM_INT64, FORM_NUMERIC_TABLE, 0},
    {"int64 table", M(3, 0x10000), 1, NUM_INT64, FORM_NUMERIC_TABLE, kUsesInt64},
    {"communication handle", M(3, 0x40000), 2, NUM_INT32, FORM_COMM_HANDLE},
    {"pointer to a float variable", Pointer(M(3, 0x10)), 1, NUM_FLOAT, FORM_NUMERIC_VARIABLE, kUsesFloat, 1},
    {"timer table fails", M(3, 0x400), 1, -1, 0},
    {"two fourth-word bits fail", M(3, 0x18), 1, -1, 0},
    {"only the pointer bit fails", M(3, 0x80000000u), 13, -1, 0},
};

INSTANTIATE_TEST_SUITE_P(Kinds, Classification, testing::ValuesIn(kClassRows), NxTestRowName());

// One state is changed step by step, so the order of the checks matters: each builds on the forms,
// text and flags left by those before it.
TEST(OperandFetchText, SigilsPointersParametersAndStringLines) {
    auto fetch = [](NxEmitState& state, size_t i, int conversion) {
        std::string out;
        const bool ok = AppendFetchText(
            state, i, conversion,
            [](std::string& value) {
                value = "text";
                return true;
            },
            out);
        // A visible marker keeps failure apart from success with empty text, which type 13 on a
        // pointer returns below.
        return ok ? out : std::string("<fails>");
    };
    NxEmitState state(3);
    state.operandText = "pid";
    state.form = {FORM_PID_LOOP, FORM_STRING_LITERAL, FORM_EVENT_REACTION};
    EXPECT_EQ(fetch(state, 0, 1), " |pid");
    // A string literal takes its text from the callback, not from operandText, which still holds
    // "pid" here.
    EXPECT_EQ(fetch(state, 1, 2), " \" text\" \n");
    // Operand 1 is still a string literal, and that neighbour is what adds the line break after
    // operand 0.
    state.form[0] = FORM_STRING_VARIABLE;
    EXPECT_EQ(fetch(state, 0, 2), " *pid\n") << "a string variable before a string literal ends its line";
    state.form[2] = FORM_COMM_HANDLE;
    EXPECT_EQ(fetch(state, 2, 2), " *pid") << "no line break after the last operand";
    // A parameter reference is written without a sigil: the "*" seen just above disappears.
    state.parameterReference = 1;
    state.operandText = "0 PARAM";
    EXPECT_EQ(fetch(state, 2, 2), " 0 PARAM");
    // The parameter text wins over the pointer flag as well, so no PTR_ is put in front of it.
    state.pointer[2] = 1;
    EXPECT_EQ(fetch(state, 2, 1), " 0 PARAM");
    state.parameterReference = 0;
    state.operandText = "p";
    EXPECT_EQ(fetch(state, 2, 1), " PTR_p");
    // Success with no text. Were the name written here too, it would appear twice, since the type
    // 13 conversion words already contain it, as in " ['] PTR_X".
    EXPECT_EQ(fetch(state, 2, 13), "") << "type 13 writes the pointer's name itself";
    EXPECT_EQ(state.form[2], FORM_COMM_HANDLE) << "the pointed-to form stays for the conversion";
    // Cleared first because a pointer is written by its PTR_ name rather than by its form, which
    // would hide the unsupported form 23.
    state.pointer[2] = 0;
    state.form[2] = 23;
    EXPECT_EQ(fetch(state, 2, 1), "<fails>");

    std::string out;
    state.form[1] = FORM_STRING_LITERAL;
    // The callback's false must reach the caller as a failed operand.
    EXPECT_FALSE(AppendFetchText(
        state, 1, 2, [](std::string&) { return false; }, out))
        << "a literal that cannot be written fails the operand";
}

TEST(SubroutineArgumentMask, ByValueParametersWidenByReferenceParametersDoNot) {
    // A float literal widens to 0xE03B in the fourth word, which is 0x8000 + 0x4000 + 0x2000 +
    // 0x20 + 0x10 + 0x8 + 0x2 + 0x1: by the rows above, the numeric literals and variables of all
    // three classes and both timers. The 0x3 in the second word adds the two analog point bits.
    EXPECT_EQ(GetSubroutineArgumentMask(M(3, 0x2)), NxTypeMask(0xF0000000, 0x3, 0, 0xE03B, 0));
    // A string literal gains just the string variable bit: 0x4 | 0x40 = 0x44.
    EXPECT_EQ(GetSubroutineArgumentMask(M(3, 0x4)), M(3, 0x44));
    // An integer variable stays as it is, so an argument of another numeric kind does not match
    // it.
    EXPECT_EQ(GetSubroutineArgumentMask(M(3, 0x8)), M(3, 0x8));
}

} // namespace
