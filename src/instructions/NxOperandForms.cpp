/*
 * Turns the operands of a command into controller text in stages that share one NxEmitState.
 * ClassifyOperand gives an operand its numeric class and form and raises the instruction-wide
 * usesFloat and usesInt64 flags, so it has to run for all operands before any text is written.
 * Then, operand by operand, BuildOperandText prepares the name, AppendFetchText writes it and
 * AppendConversionWords adds the words that fetch, convert or store, recording what was fetched.
 * GetSubroutineArgumentMask stands apart and widens the kinds a subroutine argument may have.
 */
#include "instructions/NxOperandForms.h"

#include "core/NxAppCore.h"
#include "core/NxHexText.h"
#include "core/NxLumenItem.h"
#include "core/NxSubroutineParameters.h"
#include "core/NxTypeMaskWords.h"

namespace words = NxTypeMaskWords;

namespace {

// Operands of this type receive the result. Most float and 64-bit kinds skip the uses flags for
// them, so that the destination does not decide the width in which the command works.
constexpr int kStoreInInstructionType = 4;
// For this type the name is written by PointerTarget, not by AppendFetchText.
constexpr int kPointerTarget = 13;

// The word of the operand's numeric class.
const char* ByClass(int numericClass, const char* a0, const char* a1, const char* a2) {
    return numericClass == NUM_INT32 ? a0 : numericClass == NUM_INT64 ? a1 : a2;
}

// Leaves the uses flags to the caller, because whether they are raised depends on the conversion
// type as well. Index i must lie within the operand count the state was made for.
void Classify(NxEmitState& state, size_t i, int numericClass, int form) {
    state.numericClass[i] = numericClass;
    state.form[i] = form;
}

// Digital points (w0).
void ClassifyDigital(NxEmitState& state, size_t i, uint32_t w0, bool noStore) {
    // Compares the whole word, not single bits: a mask that carries a counter bit together with
    // another bit matches no case and becomes a plain digital point.
    switch (w0) {
    case words::kCounter:
    case words::kQuadratureCounter:
        return Classify(state, i, NUM_INT32, FORM_COUNTER);
    case words::kOnPulseMeasurement:
    case words::kOffPulseMeasurement:
        // Pulse and period measurements raise usesFloat whatever the conversion type, unlike the
        // time-proportional output below, which does so when it is not a destination.
        Classify(state, i, NUM_FLOAT, FORM_PULSE);
        state.usesFloat = 1;
        return;
    case words::kFrequencyMeasurement:
        return Classify(state, i, NUM_INT32, FORM_FREQUENCY);
    case words::kPeriodMeasurement:
        Classify(state, i, NUM_FLOAT, FORM_PERIOD);
        state.usesFloat = 1;
        return;
    case words::kTimeProportionalOutput:
        Classify(state, i, NUM_FLOAT, FORM_TPO);
        state.usesFloat |= noStore;
        return;
    default:
        return Classify(state, i, NUM_INT32, FORM_DIGITAL_POINT);
    }
}

// The words are compared with their leading blank: " AND" matches, "AND" does not.
bool IsLogicWord(std::string_view word) {
    return word == " NOT" || word == " AND" || word == " OR" || word == " XOR" || word == " MOD";
}

// Analog points, PID loops, event/reactions, groups and charts (w1).
bool ClassifySecondWord(NxEmitState& state, size_t i, uint32_t w1, const NxTypeMask& operandMask,
                        bool noStore, const NxClassifyContext& context) {
    switch (w1) {
    case words::kAnalogInput:
    case words::kAnalogOutput: {
        // Bitwise and modulo commands work on integers, so their analog points are classed as
        // 32-bit and leave usesFloat alone; in other commands an analog point is a float.
        const int numericClass = IsLogicWord(context.wordA) ? NUM_INT32 : NUM_FLOAT;
        Classify(state, i, numericClass, FORM_ANALOG_POINT);
        state.usesFloat |= numericClass == NUM_FLOAT && noStore;
        return true;
    }
    case words::kPidLoop:
    case words::kLegacyPidLoop:
        Classify(state, i, NUM_FLOAT, FORM_PID_LOOP);
        state.usesFloat |= noStore;
        return true;
    case words::kDigitalEventReaction:
    case words::kAnalogEventReaction:
    case words::kMixedEventReaction:
    case words::kSerialEventReaction: {
        // A pointer to an event/reaction needs no look at the item: its kind alone gives the
        // class, float for analog and 32-bit for the others.
        if (state.pointer[i]) {
            Classify(state, i, (w1 & words::kAnalogEventReaction) ? NUM_FLOAT : NUM_INT32,
                     FORM_EVENT_REACTION);
            return true;
        }
        // Without a callback, or when it answers a negative class because the item is not found,
        // classification fails and no code is generated for the instruction.
        const int numericClass = context.eventReactionClass ? context.eventReactionClass(operandMask) : -1;
        if (numericClass < 0)
            return false;
        Classify(state, i, numericClass, FORM_EVENT_REACTION);
        state.usesFloat |= numericClass == NUM_FLOAT && noStore;
        return true;
    }
    case words::kEventReactionGroup:
        Classify(state, i, NUM_INT32, FORM_ER_GROUP);
        return true;
    case words::kChart:
        Classify(state, i, NUM_INT32, FORM_CHART);
        return true;
    default:
        // The extended analog kinds are tested by bit instead of by equality, so they are reached
        // when none of the exact kinds above matched.
        if (!(w1 & words::kExtendedAnalogPoints))
            return false;
        Classify(state, i, NUM_FLOAT, FORM_ANALOG_POINT);
        state.usesFloat = 1;
        return true;
    }
}

// I/O units (w2 low and w4 high word of the unit kinds).
bool ClassifyUnit(NxEmitState& state, size_t i, uint64_t unit, int conversionType,
                  const NxClassifyContext& context) {
    // Tested before the general unit masks, so a unit with 64-bit states gets the 64-bit form even
    // where those masks cover it too.
    if (unit & words::kUnitsWith64BitStates) {
        // Action 531 handles a mixed 32-channel unit as a 32-bit one, which keeps the instruction
        // from becoming 64-bit.
        if (context.isUnitAction && (unit & words::kMixed32ChannelUnit)) {
            Classify(state, i, NUM_INT32, FORM_IO_UNIT);
            return true;
        }
        Classify(state, i, NUM_INT64, FORM_IO_UNIT_64);
        // Under conversion type 0 the unit is just named and no state is fetched, so it does not
        // make the instruction 64-bit.
        state.usesInt64 |= conversionType != 0;
        return true;
    }
    // The caller packed mask word 2 into the low half and word 4 into the high half; the shift
    // brings word 4 back down for its own mask.
    if ((unit & words::kAllUnitsLow) || ((unit >> 32) & words::kAllUnitsHigh)) {
        Classify(state, i, NUM_INT32, FORM_IO_UNIT);
        return true;
    }
    return false;
}

// Variables, tables, literals and handles (w3).
bool ClassifyFourthWord(NxEmitState& state, size_t i, uint32_t w3, int conversionType) {
    // Nonzero for operands that are read. Adding it to a uses flag raises the flag for a source
    // and leaves it as it was for a destination.
    const int noStore = conversionType != kStoreInInstructionType;
    switch (w3) {
    case words::kInteger32Literal:
        Classify(state, i, NUM_INT32, FORM_NUMERIC_LITERAL);
        return true;
    case words::kFloatLiteral:
        Classify(state, i, NUM_FLOAT, FORM_NUMERIC_LITERAL);
        state.usesFloat |= noStore;
        return true;
    // Strings, pointer tables and communication handles have no numeric width; the 32-bit class
    // given to them raises no uses flag.
    case words::kStringLiteral:
        Classify(state, i, NUM_INT32, FORM_STRING_LITERAL);
        return true;
    case words::kInteger32Variable:
        Classify(state, i, NUM_INT32, FORM_NUMERIC_VARIABLE);
        return true;
    case words::kFloatVariable:
        Classify(state, i, NUM_FLOAT, FORM_NUMERIC_VARIABLE);
        state.usesFloat |= noStore;
        return true;
    case words::kDownTimerVariable:
    case words::kUpTimerVariable:
        Classify(state, i, NUM_FLOAT, FORM_TIMER);
        state.usesFloat |= noStore;
        return true;
    case words::kStringVariable:
        Classify(state, i, NUM_INT32, FORM_STRING_VARIABLE);
        return true;
    case words::kInteger32Table:
        Classify(state, i, NUM_INT32, FORM_NUMERIC_TABLE);
        return true;
    case words::kFloatTable:
        Classify(state, i, NUM_FLOAT, FORM_NUMERIC_TABLE);
        state.usesFloat |= noStore;
        return true;
    case words::kStringTable:
        Classify(state, i, NUM_INT32, FORM_STRING_TABLE);
        return true;
    case words::kPointerTable:
        Classify(state, i, NUM_INT32, FORM_POINTER_TABLE);
        return true;
    case words::kInteger64Variable:
        Classify(state, i, NUM_INT64, FORM_NUMERIC_VARIABLE);
        state.usesInt64 |= noStore;
        return true;
    case words::kInteger64Literal:
        Classify(state, i, NUM_INT64, FORM_NUMERIC_LITERAL);
        state.usesInt64 |= noStore;
        return true;
    case words::kInteger64Table:
        Classify(state, i, NUM_INT64, FORM_NUMERIC_TABLE);
        // A 64-bit table under type 0 is only named, not read, so unlike a 64-bit variable it does
        // not raise the flag.
        state.usesInt64 |= noStore && conversionType != 0;
        return true;
    case words::kCommunicationHandle:
        Classify(state, i, NUM_INT32, FORM_COMM_HANDLE);
        return true;
    default:
        return false;
    }
}

} // namespace

bool ClassifyOperand(NxEmitState& state, size_t i, const NxTypeMask& operandMask, int conversionType,
                     const NxClassifyContext& context) {
    // Works on a copy because the pointer bit is stripped below: the rest of the mask then
    // describes the pointer's target and is classified like a direct operand.
    NxTypeMask m = operandMask;
    state.pointer[i] = 0;
    state.numericClass[i] = NUM_INT32;
    if (m.GetWord(3) & words::kPointer) {
        state.pointer[i] = 1;
        m.SetWord(3, m.GetWord(3) & ~words::kPointer);
    }
    const bool noStore = conversionType != kStoreInInstructionType;
    // The first nonzero word decides, in the order 0, 1, then 2 with 4, and last 3. An unknown
    // word 0 still gets a form, while an unknown value in the other words returns false and fails
    // the instruction.
    if (m.GetWord(0) != 0) {
        ClassifyDigital(state, i, m.GetWord(0), noStore);
        return true;
    }
    if (m.GetWord(1) != 0)
        return ClassifySecondWord(state, i, m.GetWord(1), m, noStore, context);
    if (m.GetWord(2) != 0 || m.GetWord(4) != 0)
        return ClassifyUnit(state, i, (uint64_t(m.GetWord(4)) << 32) | m.GetWord(2), conversionType, context);
    // An operand with nothing but the pointer bit has no form.
    return ClassifyFourthWord(state, i, m.GetWord(3), conversionType);
}

bool BuildOperandText(NxEmitState& state, const NxLumenItem& item, int scopeId) {
    const int id = item.GetId();
    const std::string name = item.GetName();
    // Reset for each operand, because the state is shared: a 1 left from the operand before would
    // make AppendFetchText drop the sigil of this one.
    state.parameterReference = 0;
    // Ids below -1 stand for parameters of the subroutine scopeId. Without that subroutine's
    // parameter list the operand cannot be written.
    if (id < -1) {
        const NxAppCore* app = NxGetAppCore();
        const NxSubroutineParameters* parameters = app ? app->FindSubroutineParameters(scopeId) : nullptr;
        if (!parameters)
            return false;
        // Ids run downwards from the end of the list. With three parameters, id -4 gives position
        // -4 + 3 + 1 = 0 and the text "1 PARAM", since 4 - 3 = 1.
        const int position = id + parameters->GetParameterCount() + 1;
        const NxTypeMask byValue(0, 0, 0, words::kNumericLiterals | words::kStringLiteral, 0);
        // Parameters declared as literals are written by name like ordinary items; the others go
        // through PARAM and take no sigil later.
        if (parameters->GetParameterMask(position).Intersects(byValue)) {
            state.operandText = name;
        } else {
            state.operandText = std::to_string(-id - 3) + " PARAM";
            state.parameterReference = 1;
        }
        return true;
    }
    const uint32_t w3 = item.GetTypeMask().GetWord(3);
    // Literals are named by their value text. The first two characters of a hexadecimal text are
    // replaced by "$", so 0x1F becomes "$1F"; a 64-bit literal also gets "..", so 12 becomes
    // "12..".
    if (w3 & words::kInteger32Literal)
        state.operandText = IsHex32Text(name) ? "$" + name.substr(2) : name;
    else if (w3 & words::kInteger64Literal)
        state.operandText = IsHex64Text(name) ? "$" + name.substr(2) + ".." : name + "..";
    else
        state.operandText = name;
    return true;
}

bool AppendFetchText(NxEmitState& state, size_t i, int conversionType,
                     const std::function<bool(std::string& value)>& stringLiteralText, std::string& out) {
    // Indexed by form, so an entry has to be added here, in the same place, for a new form.
    static constexpr const char* kSigils[FORM_COUNT] = {"",  "^",  "*", "&",    "%",     "~", "~", "|",
                                                        "}", "{",  "^", "",     "~",     "~", "~", "~",
                                                        "~", "%~", ")", "PTR_", "PTBL_", "%", "*"};
    // A pointer is written as PTR_ and its name, or as the bare PARAM text. For type 13 nothing is
    // written yet, because PointerTarget needs the ['] word in front of the name.
    if (state.pointer[i]) {
        if (conversionType != kPointerTarget)
            out += state.parameterReference ? " " + state.operandText : " PTR_" + state.operandText;
        return true;
    }
    const int form = state.form[i];
    if (form < 0 || form >= FORM_COUNT)
        return false;
    // The text comes from the callback, not from operandText. The value abc gives " abc" between
    // quotes with a blank after the first one, since Forth words end at a blank, and a line break
    // after the closing quote.
    if (form == FORM_STRING_LITERAL) {
        std::string value;
        if (!stringLiteralText || !stringLiteralText(value))
            return false;
        out += " \" " + value + "\" \n";
        return true;
    }
    out += ' ';
    // A PARAM text already yields the item, so a sigil in front of it would name something else.
    if (!state.parameterReference)
        out += kSigils[form];
    out += state.operandText;
    // Puts a string literal that follows a string variable or handle on a line of its own. Looking
    // at the next form works because all operands were classified beforehand.
    if ((form == FORM_STRING_VARIABLE || form == FORM_COMM_HANDLE) && i + 1 < state.form.size() &&
        state.form[i + 1] == FORM_STRING_LITERAL)
        out += '\n';
    return true;
}

namespace {

// A word, or nullptr for a failing combination.
using Word = const char*;
// Not the same as "": an empty word adds nothing and succeeds, while kFail ends the instruction.
constexpr Word kFail = nullptr;

// The flags are only ever added to here, so after several operands they tell all the classes met,
// which the choice of the command word and the type 5 store rely on.
void SetByClass(NxEmitState& state, int numericClass) {
    if (numericClass == NUM_INT32)
        state.fetchedInt32 = 1;
    else if (numericClass == NUM_INT64)
        state.fetchedInt64 = 1;
    else
        state.fetchedFloat = 1;
}

// Type 1: fetched and converted to the instruction's type.
Word FetchInInstructionType(NxEmitState& state, int f, int a, bool subroutineCall) {
    // A subroutine call fetches numeric literals and variables as floats even when no operand is a
    // float: a 32-bit literal 5 is followed by " I>F". Tables are not covered by this and follow
    // usesFloat alone.
    const bool floatType =
        state.usesFloat || (subroutineCall && (f == FORM_NUMERIC_LITERAL || f == FORM_NUMERIC_VARIABLE));
    if (f == FORM_NUMERIC_VARIABLE || f == FORM_NUMERIC_TABLE || f == FORM_NUMERIC_LITERAL) {
        const bool isFloat = f == FORM_NUMERIC_TABLE ? state.usesFloat != 0 : floatType;
        if (isFloat) {
            state.fetchedFloat = 1;
            if (f == FORM_NUMERIC_VARIABLE)
                return ByClass(a, " @@F", " @@ D>F", " @@");
            if (f == FORM_NUMERIC_TABLE)
                return ByClass(a, " TABLE@F", " TABLE@ D>F ", " TABLE@");
            return ByClass(a, " I>F", " D>F", " ");
        }
        // Float is checked first, so a mix of float and 64-bit operands is fetched as float. The
        // empty float words here are not reached, because a float number of type 1 has already
        // raised usesFloat in ClassifyOperand.
        if (state.usesInt64) {
            state.fetchedInt64 = 1;
            if (f == FORM_NUMERIC_VARIABLE)
                return ByClass(a, " @@ I>D", " @@", "");
            if (f == FORM_NUMERIC_TABLE)
                return ByClass(a, " TABLE@ I>D", " TABLE@", "");
            return ByClass(a, " I>D", " ", "");
        }
        // Plain 32-bit fetches record no flag; with nothing recorded and no wide or float use, the
        // command word search starts with the 32-bit word anyway.
        if (f == FORM_NUMERIC_VARIABLE)
            return ByClass(a, " @@", "", "");
        if (f == FORM_NUMERIC_TABLE)
            return ByClass(a, " TABLE@", "", "");
        return ByClass(a, " ", "", "");
    }
    switch (f) {
    case FORM_POINTER_TABLE:
        return " TABLE@";
    case FORM_COUNTER:
        return state.usesFloat ? " CNTR@I I>F" : " CNTR@I";
    case FORM_PULSE:
        return " PULSE@F";
    case FORM_FREQUENCY:
        return state.usesFloat ? " FREQ@I I>F" : " FREQ@I";
    case FORM_PERIOD:
        return " PERIOD@F";
    case FORM_TPO:
        return state.usesFloat ? " @@ I>F" : " @@";
    case FORM_DIGITAL_POINT:
        // A point's state is an integer, so it is brought to the width of the instruction, float
        // before 64-bit.
        return state.usesFloat ? " @@ I>F" : state.usesInt64 ? " @@ I>D" : " @@";
    case FORM_ANALOG_POINT:
        state.fetchedFloat = 1;
        return " @@";
    case FORM_TIMER:
        state.fetchedFloat = 1;
        return " @@F";
    default:
        return kFail;
    }
}

// Type 2: the value as stored.
Word FetchAsStored(NxEmitState& state, int f, int a) {
    switch (f) {
    case FORM_NUMERIC_VARIABLE:
        SetByClass(state, a);
        return " @@";
    case FORM_NUMERIC_TABLE:
        SetByClass(state, a);
        return " TABLE@";
    case FORM_NUMERIC_LITERAL:
        SetByClass(state, a);
        return " ";
    case FORM_POINTER_TABLE:
        return " TABLE@";
    case FORM_STRING_TABLE:
        return " $TABLE@";
    case FORM_COUNTER:
        return " CNTR@I";
    case FORM_PULSE:
        return " PULSE@F";
    case FORM_FREQUENCY:
        return " FREQ@I";
    case FORM_PERIOD:
        return " PERIOD@F";
    case FORM_TPO:
        return " DIG@I";
    case FORM_DIGITAL_POINT:
        return " @@";
    case FORM_ANALOG_POINT:
        state.fetchedFloat = 1;
        return " @@";
    case FORM_TIMER:
        return " @@F";
    case FORM_IO_UNIT_64:
        state.fetchedInt64 = 1;
        return " @@";
    case FORM_IO_UNIT:
        return " @@I";
    default:
        return kFail;
    }
}

// Type 3: as a 32-bit integer.
Word FetchAsInt32(NxEmitState& state, int f, int a) {
    // Set for all forms, since whatever the source, a 32-bit integer ends up on the stack.
    state.fetchedInt32 = 1;
    switch (f) {
    case FORM_NUMERIC_VARIABLE:
        return ByClass(a, " @@", " @@ D>I", " @@I");
    case FORM_NUMERIC_TABLE:
        return ByClass(a, " TABLE@", " TABLE@ D>I", " TABLE@I");
    case FORM_NUMERIC_LITERAL:
        return ByClass(a, " ", " D>I", " F>I");
    case FORM_POINTER_TABLE:
        return " TABLE@";
    case FORM_COUNTER:
        return " CNTR@I";
    case FORM_PULSE:
        return " PULSE@F F>I";
    case FORM_FREQUENCY:
        return " FREQ@I";
    case FORM_PERIOD:
        return " PERIOD@F F>I";
    case FORM_TPO:
    case FORM_DIGITAL_POINT:
        return " @@";
    case FORM_ANALOG_POINT:
    case FORM_TIMER:
    case FORM_IO_UNIT:
        return " @@I";
    case FORM_IO_UNIT_64:
        return " @@ D>I";
    default:
        return kFail;
    }
}

// Type 4: stored in the instruction's type.
Word StoreInInstructionType(const NxEmitState& state, int f, int a) {
    // Float outranks 64-bit, as in the type 1 fetch, so sources and destination agree on the width
    // of the value in between.
    enum { Float, Wide, Narrow } width = state.usesFloat ? Float : state.usesInt64 ? Wide : Narrow;
    switch (f) {
    case FORM_NUMERIC_VARIABLE:
        if (width == Float)
            return ByClass(a, " F@!", " F@!", " @!");
        if (width == Wide)
            return ByClass(a, " -ROT D>I SWAP @!", " @!", " -ROT D>F SWAP @!");
        return ByClass(a, " @!", " I@!", " I@!");
    case FORM_NUMERIC_TABLE:
        if (width == Float)
            return ByClass(a, " FTABLE!", " FTABLE!", " TABLE!");
        if (width == Wide)
            return ByClass(a, " 2SWAP D>I -ROT TABLE!", " 2TABLE!", " 2SWAP D>F -ROT FTABLE!");
        // For a 64-bit table the path runs the other way: ROT lifts the single-cell value above
        // index and table, I>D widens it, and 2SWAP puts the pair back underneath.
        return ByClass(a, " TABLE!", " ROT I>D 2SWAP 2TABLE!", " ITABLE!");
    case FORM_TPO:
        // A time-proportional output takes a float. A 32-bit result is converted beneath the
        // address with SWAP I>F SWAP; a 64-bit one has no form here and fails.
        return width == Float ? " F!TPO%" : width == Wide ? kFail : " SWAP I>F SWAP F!TPO%";
    case FORM_DIGITAL_POINT:
        return width == Float ? " F@!" : width == Wide ? " -ROT D>I SWAP @!" : " @!";
    case FORM_ANALOG_POINT:
        return width == Float ? " @!" : width == Wide ? " -ROT D>I SWAP I@!" : " I@!";
    case FORM_TIMER:
        return width == Float ? " @!" : width == Wide ? " -ROT D>F SWAP @!" : " I@!";
    case FORM_POINTER_TABLE:
        return " TABLE!";
    default:
        return kFail;
    }
}

// Type 5: an integer result stored.
Word StoreInteger(const NxEmitState& state, int f, int a) {
    switch (f) {
    case FORM_NUMERIC_VARIABLE:
        // Looks at what the operands before this one put on the stack, not at usesInt64, so the
        // store has to come after the fetches. Tables and 64-bit units below go by usesInt64
        // instead.
        if (state.fetchedInt64 || state.fetchedFloatAs64)
            return ByClass(a, " -ROT D>I SWAP @!", " @!", " -ROT D>F SWAP @!");
        return ByClass(a, " @!", " I@!", " I@!");
    case FORM_NUMERIC_TABLE:
        if (state.usesInt64)
            return ByClass(a, " 2SWAP D>I -ROT TABLE!", " 2TABLE!", " 2SWAP D>F -ROT FTABLE!");
        return ByClass(a, " TABLE!", "", " ITABLE!");
    case FORM_IO_UNIT_64:
        // From low high unit, 2OVER copies the value above unit and 16, DNOT inverts the copy, and
        // 2SWAP leaves value, inverted value, unit, 16 for the bank word.
        return state.usesInt64 ? " 16 2OVER DNOT 2SWAP MOMO>BANK" : "";
    case FORM_POINTER_TABLE:
        return " TABLE!";
    case FORM_DIGITAL_POINT:
        return " @!";
    case FORM_ANALOG_POINT:
    case FORM_TIMER:
        return " I@!";
    case FORM_IO_UNIT:
        // The same scheme in single cells: value unit becomes value, inverted value, unit, then 8.
        // A value of 5 is passed together with its complement.
        return " OVER NOT SWAP 8 MOMO>BANK";
    default:
        return kFail;
    }
}

// Type 6: a float result stored.
Word StoreFloat(int f, int a) {
    switch (f) {
    case FORM_NUMERIC_VARIABLE:
        return ByClass(a, " F@!", " F@!", " @!");
    case FORM_NUMERIC_TABLE:
        return ByClass(a, " FTABLE!", " FTABLE!", " TABLE!");
    case FORM_POINTER_TABLE:
        return " TABLE!";
    case FORM_TPO:
        return " F!TPO%";
    case FORM_DIGITAL_POINT:
        return " F@!";
    case FORM_ANALOG_POINT:
    case FORM_TIMER:
        return " @!";
    default:
        return kFail;
    }
}

// Type 7: as a float.
Word FetchAsFloat(NxEmitState& state, int f, int a) {
    state.fetchedFloat = 0;
    switch (f) {
    case FORM_NUMERIC_VARIABLE:
        return ByClass(a, " @@F", " @@ D>F", " @@");
    case FORM_NUMERIC_TABLE:
        return ByClass(a, " TABLE@F", " TABLE@ D>F ", " TABLE@");
    case FORM_NUMERIC_LITERAL:
        return ByClass(a, " I>F", " D>F", " ");
    case FORM_POINTER_TABLE:
        return " TABLE@";
    case FORM_COUNTER:
        return " CNTR@I I>F";
    case FORM_PULSE:
        return " PULSE@F";
    case FORM_FREQUENCY:
        return " FREQ@I I>F";
    case FORM_PERIOD:
        return " PERIOD@F";
    case FORM_TPO:
    case FORM_DIGITAL_POINT:
        return " @@ I>F";
    case FORM_ANALOG_POINT:
        return " @@";
    case FORM_TIMER:
        return " @@F";
    default:
        return kFail;
    }
}

// The 64-bit fetches shared by types 8, 9 and 12 for variables, tables and literals; sets
// fetchedInt64 or fetchedFloatAs64 when flags is true.
Word FetchWideNumber(NxEmitState& state, int f, int a, bool flags) {
    // A float turned into a 64-bit integer has a flag of its own, so it is not taken for a float
    // fetch later. ChooseCommandWord and the type 5 store treat both flags as a 64-bit value on
    // the stack.
    if (flags)
        (a == NUM_FLOAT ? state.fetchedFloatAs64 : state.fetchedInt64) = 1;
    if (f == FORM_NUMERIC_VARIABLE)
        return ByClass(a, " @@ I>D", " @@", " @@ F>D");
    if (f == FORM_NUMERIC_TABLE)
        return ByClass(a, " TABLE@ I>D", " TABLE@", " TABLE@F F>D");
    return ByClass(a, " I>D", " ", " F>D");
}

bool IsNumberForm(int f) {
    return f == FORM_NUMERIC_VARIABLE || f == FORM_NUMERIC_TABLE || f == FORM_NUMERIC_LITERAL;
}

// Type 8: an integer of the instruction's width. Unlisted forms write nothing.
Word FetchAsInteger(NxEmitState& state, int f, int a) {
    // With any 64-bit operand in use all numbers are widened to match; analog points and 32-bit
    // units are read as 32-bit integers first and then widened with I>D.
    if (state.usesInt64) {
        if (IsNumberForm(f))
            return FetchWideNumber(state, f, a, true);
        switch (f) {
        case FORM_ANALOG_POINT:
            state.fetchedFloatAs64 = 1;
            return " @@I I>D";
        case FORM_TIMER:
            state.fetchedFloatAs64 = 1;
            return " @@F F>D";
        case FORM_IO_UNIT_64:
            state.fetchedInt64 = 1;
            return " @@";
        case FORM_IO_UNIT:
            state.fetchedInt64 = 1;
            return " @@I I>D";
        default:
            return "";
        }
    }
    if (IsNumberForm(f)) {
        // A 64-bit number of this type has raised usesInt64 during classification and took the
        // branch above.
        if (a == NUM_INT64)
            return "";
        state.fetchedInt32 = 1;
        if (f == FORM_NUMERIC_VARIABLE)
            return a == NUM_INT32 ? " @@" : " @@I";
        if (f == FORM_NUMERIC_TABLE)
            return a == NUM_INT32 ? " TABLE@" : " TABLE@I";
        return a == NUM_INT32 ? " " : " F>I";
    }
    switch (f) {
    case FORM_ANALOG_POINT:
    case FORM_TIMER:
    case FORM_IO_UNIT:
        state.fetchedInt32 = 1;
        return " @@I";
    default:
        return "";
    }
}

// Type 9: the own type, integers widened when the instruction uses 64-bit integers.
Word FetchWidened(NxEmitState& state, int f, int a) {
    // In a 64-bit instruction floats are converted too: a float variable gets " @@ F>D". Otherwise
    // a float stays a float and is recorded as one, which is where this type differs from type 8.
    if (state.usesInt64) {
        if (IsNumberForm(f))
            return FetchWideNumber(state, f, a, true);
        if (f == FORM_DIGITAL_POINT) {
            state.fetchedInt64 = 1;
            return " @@ I>D";
        }
        // Apart from numbers and digital points this type has no fetch, so other forms fail here,
        // where type 8 would write nothing.
        return kFail;
    }
    if (IsNumberForm(f)) {
        if (a == NUM_INT64)
            return "";
        (a == NUM_INT32 ? state.fetchedInt32 : state.fetchedFloat) = 1;
        if (f == FORM_NUMERIC_VARIABLE)
            return " @@";
        if (f == FORM_NUMERIC_TABLE)
            return " TABLE@";
        return " ";
    }
    if (f == FORM_DIGITAL_POINT) {
        state.fetchedInt32 = 1;
        return " @@";
    }
    return kFail;
}

// Type 10: a 32-bit integer result stored.
Word StoreInt32(int f, int a) {
    switch (f) {
    case FORM_NUMERIC_VARIABLE:
        return ByClass(a, " @!", " I@!", " I@!");
    case FORM_DIGITAL_POINT:
    case FORM_NUMERIC_TABLE:
    case FORM_POINTER_TABLE:
        return " @!";
    case FORM_ANALOG_POINT:
    case FORM_TIMER:
        return " I@!";
    case FORM_IO_UNIT_64:
        return "";
    case FORM_IO_UNIT:
        return " OVER NOT SWAP 8 MOMO>BANK";
    default:
        return kFail;
    }
}

// Type 11: a 64-bit integer result stored.
Word StoreInt64(int f, int a) {
    switch (f) {
    case FORM_NUMERIC_VARIABLE:
        return ByClass(a, " -ROT D>I SWAP @!", " @!", " -ROT D>F SWAP @!");
    case FORM_DIGITAL_POINT:
        return " -ROT D>I SWAP @!";
    case FORM_ANALOG_POINT:
        return " -ROT D>I SWAP I@!";
    case FORM_TIMER:
        return " D>F @!";
    case FORM_IO_UNIT_64:
        return " 16 2OVER DNOT 2SWAP MOMO>BANK";
    default:
        return kFail;
    }
}

// Type 12: as a 64-bit integer.
Word FetchAsInt64(NxEmitState& state, int f, int a) {
    // Passing false keeps the fetched flags untouched, so an operand of this type has no say in
    // the choice of the command word.
    if (IsNumberForm(f))
        return FetchWideNumber(state, f, a, false);
    switch (f) {
    case FORM_DIGITAL_POINT:
        return " @@ I>D";
    case FORM_ANALOG_POINT:
        return " @@I I>D";
    case FORM_TIMER:
        return " @@F F>D";
    default:
        return kFail;
    }
}

// Type 13: the pointer's target kind; the pointer's name is written first in any case.
Word PointerTarget(const NxEmitState& state, int f, std::string& out) {
    // For a numeric variable Tank this writes " ['] PTR_Tank" and the returned word adds the
    // target sign "^" in quotes and -ROT. The name stays in out even when the form then fails;
    // GenerateCode drops the whole text in that case.
    out += state.parameterReference ? " ['] " + state.operandText : " ['] PTR_" + state.operandText;
    // A parameter's target is known at run time at the earliest, so a blank stands in place of the
    // target sign.
    if (state.parameterReference)
        return " \" \" -ROT";
    switch (f) {
    case FORM_NUMERIC_VARIABLE:
    case FORM_TIMER:
        return " \" ^\" -ROT";
    case FORM_STRING_VARIABLE:
    case FORM_COMM_HANDLE:
        return " \" *\" -ROT";
    case FORM_CHART:
        return " \" &\" -ROT";
    case FORM_IO_UNIT:
    case FORM_IO_UNIT_64:
        return " \" %\" -ROT";
    case FORM_DIGITAL_POINT:
    case FORM_ANALOG_POINT:
    case FORM_COUNTER:
    case FORM_PULSE:
    case FORM_FREQUENCY:
    case FORM_PERIOD:
    case FORM_TPO:
        return " \" ~\" -ROT";
    case FORM_PID_LOOP:
        return " \" |\" -ROT";
    case FORM_NUMERIC_TABLE:
        return " \" }\" -ROT";
    case FORM_STRING_TABLE:
        return " \" {\" -ROT";
    case FORM_EVENT_REACTION:
        return " \" %~\" -ROT";
    case FORM_ER_GROUP:
        return " \" )\" -ROT";
    default:
        return kFail;
    }
}

// Types 100 to 105: converted to the class of another operand.
Word FetchAsClassOf(NxEmitState& state, int f, int a, int target) {
    // Only plain variables and literals can follow another operand's class; tables, points and
    // timers fail.
    if (f != FORM_NUMERIC_VARIABLE && f != FORM_NUMERIC_LITERAL)
        return kFail;
    const bool variable = f == FORM_NUMERIC_VARIABLE;
    // A float or 64-bit target is recorded so that the command word follows it; a 32-bit target
    // records nothing and leaves the choice to the other operands.
    if (target == NUM_FLOAT) {
        state.fetchedFloat = 1;
        return variable ? ByClass(a, " @@F", " @@ D>F", " @@") : ByClass(a, " I>F", " D>F", " ");
    }
    if (target == NUM_INT64) {
        state.fetchedInt64 = 1;
        return variable ? ByClass(a, " @@ I>D", " @@", " @@ F>D") : ByClass(a, " I>D", " ", " F>D");
    }
    return variable ? ByClass(a, " @@", " @@ D>I", " @@I") : ByClass(a, " ", " D>I", " F>I");
}

} // namespace

bool AppendConversionWords(NxEmitState& state, size_t i, int conversionType, bool subroutineCall,
                           std::string& out) {
    const int f = state.form[i];
    const int a = state.numericClass[i];
    Word word = "";
    switch (conversionType) {
    case 0:
        // No word is written, but the operand still counts for the choice of the command word.
        // Units and tables are left out because naming one fetches no value. The uses flags change
        // during the text pass here, so they affect this operand's successors and not the text
        // already written.
        if (f != FORM_IO_UNIT && f != FORM_NUMERIC_TABLE && f != FORM_STRING_TABLE &&
            f != FORM_POINTER_TABLE && f != FORM_IO_UNIT_64) {
            SetByClass(state, a);
            state.usesFloat |= a == NUM_FLOAT;
            state.usesInt64 |= a == NUM_INT64;
        }
        break;
    case 1:
        word = FetchInInstructionType(state, f, a, subroutineCall);
        break;
    case 2:
        word = FetchAsStored(state, f, a);
        break;
    case 3:
        word = FetchAsInt32(state, f, a);
        break;
    case 4:
        word = StoreInInstructionType(state, f, a);
        break;
    case 5:
        word = StoreInteger(state, f, a);
        break;
    case 6:
        word = StoreFloat(f, a);
        break;
    case 7:
        word = FetchAsFloat(state, f, a);
        break;
    case 8:
        word = FetchAsInteger(state, f, a);
        break;
    case 9:
        word = FetchWidened(state, f, a);
        break;
    case 10:
        word = StoreInt32(f, a);
        break;
    case 11:
        word = StoreInt64(f, a);
        break;
    case 12:
        word = FetchAsInt64(state, f, a);
        break;
    case 13:
        word = PointerTarget(state, f, out);
        break;
    default:
        // The type minus 100 is the index of the operand to follow: 102 converts to the class of
        // the third operand. Classes were all set beforehand, so that operand may also come later.
        // Other unlisted types add nothing and succeed.
        if (conversionType >= 100 && conversionType <= 105) {
            const size_t k = static_cast<size_t>(conversionType - 100);
            if (k >= state.numericClass.size())
                return false; // names an operand the command does not have
            word = FetchAsClassOf(state, f, a, state.numericClass[k]);
        }
        break;
    }
    // Compares pointers, so an empty word passes and only a combination without a form ends the
    // instruction.
    if (word == kFail)
        return false;
    out += word;
    return true;
}

// A parameter declared as a numeric literal is passed by value, so whatever can supply a number is
// let in: points, literals and variables. The numeric test comes first and returns, so a mask with
// numeric and string literals gets the numeric kinds alone. A mask without literals comes back
// unchanged, and the argument must then share a kind with it.
NxTypeMask GetSubroutineArgumentMask(const NxTypeMask& parameterMask) {
    if (parameterMask.Intersects(NxTypeMask(0, 0, 0, words::kNumericLiterals, 0)))
        return parameterMask | NxTypeMask(words::kDigitalInputsOrOutputs, words::kAnalogInputOrOutput, 0,
                                          words::kNumericLiterals | words::kNumericVariables, 0);
    if (parameterMask.Intersects(NxTypeMask(0, 0, 0, words::kStringLiteral, 0)))
        return parameterMask | NxTypeMask(0, 0, 0, words::kStringVariable, 0);
    return parameterMask;
}
