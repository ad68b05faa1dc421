// The fake engine's words for values: the stack, arithmetic, printing, the declarations a
// download makes, and the reads and writes of variables, tables, strings and pointers in the
// forms the debugger sends.

#include "engine/FakeEngineModel.h"
#include "engine/FakeEngineProgram.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <type_traits>

namespace fake_engine {

namespace {

// Supplies the table of words that work on values: an action typically pops operands from the
// run's stack, then pushes a result, appends to run.out or changes an object in the program's
// dictionary. Declaring words go through Declare, which allocates the cells an object's kind calls
// for; later reads and writes choose cells by that same kind in Fetch, Store and TextOf. Operands
// come off in reverse, so the object or the right operand is popped first. Some words also take a
// name, a line or raw bytes from the source. Bad operands throw Failure, and no word here puts
// popped operands back.
constexpr int64_t kMaxElements = 1 << 24;

// Widens a whole number to double and passes a float through. Other kinds throw, so callers may
// hand over whatever they popped without testing it first.
double ToReal(const Value& value) {
    if (value.kind == Value::integer)
        return static_cast<double>(value.number);
    if (value.kind == Value::floating)
        return value.real;
    throw Failure{kWrongType, "a number is expected"};
}

int64_t ToInteger(const Value& value) {
    if (value.kind == Value::integer)
        return value.number;
    // The cast drops the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (value.kind == Value::floating)
        return static_cast<int64_t>(value.real);
    throw Failure{kWrongType, "a number is expected"};
}

// The name an object is shown by: without its sign.
std::string ShownName(const std::string& name) {
    // These longer prefixes must be tried before the single signs below: "%~" starts with a sign
    // that is also in that list, and "%~abc" would otherwise be shown as "~abc". One prefix is
    // removed at most.
    for (const char* prefix : {"PTR_", "PTBL_", "%~"})
        if (name.rfind(prefix, 0) == 0)
            return name.substr(std::strlen(prefix));
    // The empty test matters because strchr also matches the terminating zero, and substr(1) on an
    // empty string would throw. "*count" is shown as "count".
    if (!name.empty() && std::strchr("^*}{~%|&)", name[0]))
        return name.substr(1);
    // A name that starts with none of the signs, such as a chart's plain name, is shown as it
    // stands.
    return name;
}

// The common bounds check for cells: with 10 elements, 0 to 9 pass and 10 or -1 fail. The negative
// test comes first so that the cast to unsigned sees only values it can keep.
void CheckIndex(const Object& object, int64_t index) {
    if (index < 0 || static_cast<uint64_t>(index) >= object.Size())
        throw Failure{kBadIndex, object.name + " has no element " + std::to_string(index)};
}

// The lower-case name of a pointer's target: an object, or 0 for none.
std::string TargetOf(Run& run, const Value& value) {
    // Whole number 0 stands for the null pointer and becomes an empty name. Another number, or a
    // float 0.0, falls through to the failure below.
    if (value.kind == Value::integer && value.number == 0)
        return {};
    // Returns the name carried by the value, which later lookups use as their key, and not the
    // object's own spelling. An object whose name is empty counts as no target.
    if (value.kind == Value::object)
        return run.ObjectOf(value).name.empty() ? std::string() : value.text;
    throw Failure{kWrongType, "an object is expected"};
}

// The reverse of TargetOf: an empty name turns back into whole number 0, and another name into an
// object value. It does not look the object up, so a missing target shows when the value is used.
Value TargetValue(const std::string& target) {
    return target.empty() ? Value::Integer(0) : Value{Value::object, 0, 0, target};
}

// Writes one cell and converts the value to the type of its holder, so callers need not match
// types. Strings, string tables, tasks and other kinds without a numeric or pointer cell end in
// the default case.
void Store(Run& run, Object& object, int64_t index, const Value& value) {
    CheckIndex(object, index);
    const auto at = static_cast<size_t>(index);
    switch (object.kind) {
    case Object::floating:
    case Object::downTimer:
    case Object::upTimer:
    case Object::realTable:
        // Rounding to float here gives the cell single precision even when the value was computed
        // in double, so 0.1 reads back as about 0.100000001.
        object.reals[at] = static_cast<float>(ToReal(value));
        return;
    case Object::integer:
    case Object::integerTable:
        // The cells are wider than 32 bits, so the cast is what keeps a 32-bit variable to its
        // range: 4294967301 is stored as 5.
        object.integers[at] = static_cast<int32_t>(ToInteger(value));
        return;
    case Object::integer64:
    case Object::integer64Table:
        object.integers[at] = ToInteger(value);
        return;
    case Object::pointer:
    case Object::pointerTable:
        // A pointer cell holds the target's name rather than an address, so forgetting the target
        // cannot leave a dangling reference in it.
        object.texts[at] = TargetOf(run, value);
        return;
    default:
        throw Failure{kWrongType, object.name + " holds no number"};
    }
}

// Reads one cell as a value whose kind follows the object's: object or 0 for pointers, floating
// for reals, integer for the whole-number kinds. Text has its own path through TextOf.
Value Fetch(const Object& object, int64_t index) {
    CheckIndex(object, index);
    const auto at = static_cast<size_t>(index);
    if (object.kind == Object::pointer || object.kind == Object::pointerTable)
        return TargetValue(object.texts[at]);
    // Declare uses the same IsReal test to decide that reals is allocated, so the two must stay in
    // step.
    if (object.IsReal())
        return Value::Real(object.reals[at]);
    if (object.kind == Object::integer || object.kind == Object::integer64 ||
        object.kind == Object::integerTable || object.kind == Object::integer64Table)
        return Value::Integer(object.integers[at]);
    throw Failure{kWrongType, object.name + " holds no number"};
}

// The text a string value names: a string variable, or an element of a string table.
std::string& TextOf(Run& run, const Value& value, size_t* width) {
    Object& object = run.ObjectOf(value);
    if (object.kind != Object::string && object.kind != Object::handle && object.kind != Object::textTable)
        throw Failure{kWrongType, object.name + " holds no text"};
    // An element value carries its index in number. A string variable has a single text, so its
    // index is 0; a string table given without an index also means its first element.
    const int64_t index = value.kind == Value::element ? value.number : 0;
    CheckIndex(object, index);
    *width = object.width;
    // The result refers to the slot inside the object, which lets StoreText write through it and
    // PRINT$ read from it. It must not be kept past a change to the dictionary.
    return object.texts[static_cast<size_t>(index)];
}

void StoreText(Run& run, const Value& target, const std::string& text) {
    size_t width = 0;
    std::string& slot = TextOf(run, target, &width);
    // Text beyond the declared width is cut without an error: with a width of 5, "HELLO WORLD" is
    // stored as "HELLO".
    slot = text.substr(0, width);
}

// The shared end of the declaring words: checks the count, reads the new name from the source,
// allocates zeroed or empty cells and adds the entry. Callers must have popped their operands
// already, since nothing is taken from the stack here.
void Declare(Run& run, Source& source, Object::Kind kind, int64_t count, size_t width, int64_t flags) {
    // Checked before the name is read and before memory is taken. The range is 0 to 16777216
    // elements, and a negative count would turn into a huge size in the cast below.
    if (count < 0 || count > kMaxElements)
        throw Failure{kBadValue, "a table of " + std::to_string(count) + " elements"};
    auto object = std::make_shared<Object>();
    object->kind = kind;
    object->name = run.ReadName(source);
    object->flags = flags;
    object->width = width;
    const auto size = static_cast<size_t>(count);
    // One of the three cell arrays is filled, according to kind. Pointers use texts because they
    // hold names, and an empty text is their null. The kind has to be set before this point, as
    // IsReal depends on it.
    if (kind == Object::string || kind == Object::handle || kind == Object::textTable ||
        kind == Object::pointer || kind == Object::pointerTable)
        object->texts.assign(size, std::string());
    else if (object->IsReal())
        object->reals.assign(size, 0.0);
    else if (kind != Object::chartTask && kind != Object::subroutine)
        object->integers.assign(size, 0);
    // A chart's object has no cells; its state lives in the Task owned by the object. A subroutine
    // gets neither.
    if (kind == Object::chartTask)
        object->task = std::make_unique<Task>();
    Entry entry;
    entry.kind = Entry::declared;
    // The name is copied before the object is moved into the entry, because the local pointer is
    // empty after the move.
    entry.name = object->name;
    entry.object = std::move(object);
    run.program.Add(std::move(entry));
}

// ( flags -- ) name
template <Object::Kind kind> void DeclareVariable(Run& run, Source& source) {
    const int64_t flags = run.PopInteger();
    // Tasks and subroutines have a count of 0 and so no cell; the other kinds declared this way
    // get one cell, at index 0, where Fetch and Store look for a variable's value.
    Declare(run, source, kind, kind == Object::chartTask || kind == Object::subroutine ? 0 : 1, 0, flags);
}

// ( width flags -- ) name
template <Object::Kind kind> void DeclareString(Run& run, Source& source) {
    const int64_t flags = run.PopInteger();
    const int64_t width = run.PopInteger();
    // Keeps the width from 0 to 65535, the same upper limit $#IN sets for the length of an
    // incoming text.
    if (width < 0 || width > 65535)
        throw Failure{kBadValue, "a text of " + std::to_string(width) + " characters"};
    Declare(run, source, kind, 1, static_cast<size_t>(width), flags);
}

// ( count flags -- ) name
template <Object::Kind kind> void DeclareTable(Run& run, Source& source) {
    // The flags are popped in a statement of their own: C++ does not fix the order in which call
    // arguments are evaluated, so two pops inside the call below could change places.
    const int64_t flags = run.PopInteger();
    Declare(run, source, kind, run.PopInteger(), 0, flags);
}

// ( count width flags -- ) name
void DeclareTextTable(Run& run, Source& source) {
    const int64_t flags = run.PopInteger();
    const int64_t width = run.PopInteger();
    const int64_t count = run.PopInteger();
    // The width has to be checked here, because Declare checks only the count and the cast below
    // would turn a negative width into a huge one.
    if (width < 0 || width > 65535)
        throw Failure{kBadValue, "a text of " + std::to_string(width) + " characters"};
    Declare(run, source, Object::textTable, count, static_cast<size_t>(width), flags);
}

// ( null flags -- ) name
void DeclarePointer(Run& run, Source& source) {
    const int64_t flags = run.PopInteger();
    // The initial value is dropped whatever it is. The new pointer starts as null because Declare
    // gives it an empty text.
    run.Pop();
    Declare(run, source, Object::pointer, 1, 0, flags);
}

// Adds a dictionary entry that has a name but no object, so it can be found and forgotten but
// holds no value. CREATE and NEW use it.
void Marker(Run& run, const std::string& name) {
    Entry entry;
    entry.kind = Entry::marker;
    entry.name = name;
    run.program.Add(std::move(entry));
}

// ( variable -- ): adds the step to a numeric variable.
void AddToVariable(Run& run, int step) {
    Object& variable = run.PopObject();
    if (!variable.IsNumericVariable())
        throw Failure{kWrongType, variable.name + " is no numeric variable"};
    // The step is added in the variable's own family of types, and Store then narrows the sum: a
    // 32-bit variable at 2147483647 goes to -2147483648 on a step of 1, while a 64-bit one goes to
    // 2147483648.
    const Value value = Fetch(variable, 0);
    Store(run, variable, 0,
          value.kind == Value::floating ? Value::Real(value.real + step)
                                        : Value::Integer(value.number + step));
}

// Lets the operands choose the type. The operation is a generic callable, instantiated once for
// double and once for int64_t.
template <class Operation> void Arithmetic(Run& run, Operation operation) {
    const Value right = run.Pop();
    const Value left = run.Pop();
    // One float is enough to turn the whole operation into floats: 2 and 0.5 add up to 2.5. The
    // right operand was on top, so 7 2 - gives 5.
    if (left.kind == Value::floating || right.kind == Value::floating) {
        run.Push(Value::Real(operation(ToReal(left), ToReal(right))));
        return;
    }
    // Whole results stay in 64 bits, and narrowing to 32 bits waits until the value is stored in a
    // 32-bit cell or passes through D>I.
    run.Push(Value::Integer(operation(ToInteger(left), ToInteger(right))));
}

// Leaves -1 for true and 0 for false. With all bits set, a true flag also works with the bitwise
// words: NOT turns -1 into 0, which it would not do with 1.
template <class Comparison> void Compare(Run& run, Comparison comparison) {
    const Value right = run.Pop();
    const Value left = run.Pop();
    // Two whole numbers are compared as int64_t, because large ones lose their low digits in
    // double and different values could then appear equal.
    const bool result = left.kind == Value::floating || right.kind == Value::floating
                            ? comparison(ToReal(left), ToReal(right))
                            : comparison(ToInteger(left), ToInteger(right));
    run.Push(Value::Integer(result ? -1 : 0));
}

// The truth test of the logical words. It reads the field that belongs to the kind and does not
// throw on values that are no numbers.
bool Flag(const Value& value) {
    return value.kind == Value::floating ? value.real != 0 : value.number != 0;
}

void Divide(Run& run, bool remainder) {
    const Value right = run.Pop();
    const Value left = run.Pop();
    // The remainder is taken in whole numbers even for floats, so 7.5 2 MOD works on 7 and 2 and
    // gives 1. Float division has no zero test and follows the floating-point rules.
    if (!remainder && (left.kind == Value::floating || right.kind == Value::floating)) {
        run.Push(Value::Real(ToReal(left) / ToReal(right)));
        return;
    }
    // The test is made on the converted divisor, since a float such as 0.5 becomes 0 in MOD and
    // would make the whole-number operation undefined.
    const int64_t divisor = ToInteger(right);
    if (divisor == 0)
        throw Failure{kBadValue, "division by zero"};
    // C++ rounds the quotient toward zero and gives the remainder the dividend's sign: -7 by 2
    // gives -3 and -1.
    run.Push(Value::Integer(remainder ? ToInteger(left) % divisor : ToInteger(left) / divisor));
}

// The typed arithmetic a script's code uses: the float words (F+ F< ...) work in floats, the
// 64-bit words (D+ D< ...) in whole numbers, whatever the values on the stack hold.
template <class Operation> void RealArithmetic(Run& run, Operation operation) {
    const double right = run.PopReal();
    const double left = run.PopReal();
    // The result is a float even when both operands were whole: 5 2 F/ gives 2.5, where 5 2 /
    // gives 2.
    run.Push(Value::Real(operation(left, right)));
}

// Converts both operands before the operation, so a float loses its fraction first. The bit words
// of both widths use it too, as bit operations have no meaning on a double.
template <class Operation> void WholeArithmetic(Run& run, Operation operation) {
    const int64_t right = run.PopInteger();
    const int64_t left = run.PopInteger();
    run.Push(Value::Integer(operation(left, right)));
}

// Compares in double but pushes a whole-number flag, the same -1 or 0 that Compare gives.
template <class Comparison> void RealCompare(Run& run, Comparison comparison) {
    const double right = run.PopReal();
    const double left = run.PopReal();
    run.Push(Value::Integer(comparison(left, right) ? -1 : 0));
}

// Fractions are gone before the comparison, so 2.9 and 2.1 count as equal under D=, while F= tells
// them apart.
template <class Comparison> void WholeCompare(Run& run, Comparison comparison) {
    const int64_t right = run.PopInteger();
    const int64_t left = run.PopInteger();
    run.Push(Value::Integer(comparison(left, right) ? -1 : 0));
}

// Differs from Divide in that it converts to whole numbers before dividing: 7.5 2 D/ gives 3,
// where / gives 3.75.
void WholeDivide(Run& run, bool remainder) {
    const int64_t divisor = run.PopInteger();
    const int64_t dividend = run.PopInteger();
    if (divisor == 0)
        throw Failure{kBadValue, "division by zero"};
    run.Push(Value::Integer(remainder ? dividend % divisor : dividend / divisor));
}

// Reduces both operands to true or false first. That is why not_equal_to serves as exclusive or: 5
// and 3 are both true, so the result is 0 although the numbers differ.
template <class Operation> void Logical(Run& run, Operation operation) {
    const bool b = Flag(run.Pop());
    const bool a = Flag(run.Pop());
    run.Push(Value::Integer(operation(a, b) ? -1 : 0));
}

// ( value count -- ): a positive count shifts left, a negative one right, in 32 or 64 bits.
template <class Cell> void Shift(Run& run) {
    const int64_t count = run.PopInteger();
    // The inner cast drops bits above the cell's width, and the unsigned type makes a right shift
    // fill with zeros instead of the sign: in 32 bits, -1 shifted by -28 gives 15.
    const auto value = static_cast<std::make_unsigned_t<Cell>>(static_cast<Cell>(run.PopInteger()));
    constexpr int64_t bits = sizeof(Cell) * 8;
    // A shift by the full width or more is undefined in C++, so those counts give 0 explicitly.
    // Testing them first also keeps -count small enough to be valid.
    const auto shifted = count >= bits || count <= -bits ? 0 : count >= 0 ? value << count : value >> -count;
    // Going back through the signed cell restores the sign of its top bit: 1 shifted by 31 gives
    // -2147483648 in 32 bits and 2147483648 in 64.
    run.Push(Value::Integer(static_cast<Cell>(shifted)));
}

// ( variable -- value ): a variable or point read as a float or a whole number.
template <bool real> void FetchConverted(Run& run, Source&) {
    const Object& variable = run.PopObject();
    Value value;
    // A point is read through FetchPoint, not from a cell, so its kind is tested before the
    // variable path.
    if (variable.kind == Object::ioPoint)
        value = FetchPoint(variable);
    else if (variable.IsNumericVariable())
        value = Fetch(variable, 0);
    else
        throw Failure{kWrongType, variable.name + " is no numeric variable"};
    // The value arrives in the holder's type and is converted last: a float variable at 2.9 reads
    // as 2 through @@I.
    run.Push(real ? Value::Real(ToReal(value)) : Value::Integer(ToInteger(value)));
}

// ( value variable -- ): a float or whole number stored in a variable or point of any numeric
// type; the value takes the type of what holds it.
void StoreConverted(Run& run, Source&) {
    Object& variable = run.PopObject();
    if (variable.kind == Object::ioPoint) {
        // The value lies under the variable, so it can be popped only after PopObject has run.
        StorePoint(variable, run.Pop());
        return;
    }
    if (!variable.IsNumericVariable())
        throw Failure{kWrongType, variable.name + " is no numeric variable"};
    // Both typed stores, F@! and I@!, end here. A float sent to an integer variable loses its
    // fraction in Store.
    Store(run, variable, 0, run.Pop());
}

// ( index table -- value ), TABLE@F and TABLE@I: an element read as a float or a whole number.
template <bool real> void FetchElementConverted(Run& run, Source&) {
    const Object& table = run.PopObject();
    // The table was popped in the statement before, so this pop yields the index. Fetch checks it
    // against the table's size.
    const Value value = Fetch(table, run.PopInteger());
    run.Push(real ? Value::Real(ToReal(value)) : Value::Integer(ToInteger(value)));
}

// ( value index table -- ), in every numeric form (TABLE!, 2TABLE!, FTABLE!, ITABLE!): the
// element keeps the value in the table's own type.
void StoreElement(Run& run, Source&) {
    Object& table = run.PopObject();
    const int64_t index = run.PopInteger();
    // The value is the deepest of the three operands and comes off last. Store refuses a bad index
    // before it changes the table.
    Store(run, table, index, run.Pop());
}

// ( index table -- value ), TABLE@ and 2TABLE@.
void FetchElement(Run& run, Source&) {
    const Object& table = run.PopObject();
    // Unlike the converting reads, this pushes the element in the table's own type, and for a
    // pointer table an object or 0.
    run.Push(Fetch(table, run.PopInteger()));
}

// ( last first table -- ): the elements first to last that the table holds, as bytes.
void ReadRange(Run& run, Source&) {
    Object& table = run.PopObject();
    const int64_t first = run.PopInteger();
    int64_t last = run.PopInteger();
    if (!table.IsTable() || table.kind == Object::textTable)
        throw Failure{kWrongType, table.name + " is no numeric table"};
    // A negative first is an error, while a last beyond the table is cut below. The caller may
    // therefore ask for more than the table has.
    if (first < 0)
        throw Failure{kBadIndex, table.name + " has no element " + std::to_string(first)};
    // With 10 elements, a request for 8 to 20 returns elements 8 and 9. If first lies past the
    // end, or the table is empty, the loop does not run and nothing is printed.
    last = std::min<int64_t>(last, static_cast<int64_t>(table.Size()) - 1);
    for (int64_t index = first; index <= last; ++index) {
        const auto at = static_cast<size_t>(index);
        if (table.kind == Object::realTable) {
            // Elements go out in the machine's own byte order with no separators, 4 bytes for a
            // float. The copy fixes that size whatever type the cell has.
            const float value = static_cast<float>(table.reals[at]);
            run.out.append(reinterpret_cast<const char*>(&value), sizeof value);
        } else if (table.kind == Object::integer64Table) {
            const int64_t value = table.integers[at];
            run.out.append(reinterpret_cast<const char*>(&value), sizeof value);
        } else {
            // The cell is narrowed first so that 4 bytes are sent and not the cell's full width.
            // WriteRange expects the same sizes.
            const auto value = static_cast<int32_t>(table.integers[at]);
            run.out.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
    }
}

// ( end start table -- ) then the bytes of the elements start to end - 1.
void WriteRange(Run& run, Source& source) {
    Object& table = run.PopObject();
    const int64_t start = run.PopInteger();
    const int64_t end = run.PopInteger();
    if (!table.IsTable() || table.kind == Object::textTable)
        throw Failure{kWrongType, table.name + " is no numeric table"};
    // Here the range must fit completely, because its length decides how many bytes are taken from
    // the source. start equal to end is allowed and writes nothing.
    if (start < 0 || end < start || end > static_cast<int64_t>(table.Size()))
        throw Failure{kBadIndex, table.name + " has no elements " + std::to_string(start) + " to " +
                                     std::to_string(end - 1)};
    const size_t size = table.kind == Object::integer64Table ? 8 : 4;
    // All the bytes are read before the first element changes. Elements 2 to 4 of a 64-bit table,
    // sent as start 2 and end 5, take 3 * 8 = 24 bytes.
    const std::string bytes = source.Raw(static_cast<size_t>(end - start) * size);
    for (int64_t index = start; index < end; ++index) {
        // The offset counts from start, not from the table's beginning, since the bytes hold just
        // the requested elements.
        const char* at = bytes.data() + static_cast<size_t>(index - start) * size;
        const auto slot = static_cast<size_t>(index);
        if (table.kind == Object::realTable) {
            float value = 0;
            // memcpy is used because the bytes in a string need not be aligned for a float, and
            // reading them through a cast pointer would be undefined.
            std::memcpy(&value, at, sizeof value);
            table.reals[slot] = value;
        } else if (table.kind == Object::integer64Table) {
            int64_t value = 0;
            std::memcpy(&value, at, sizeof value);
            table.integers[slot] = value;
        } else {
            // Reading into an int32_t first extends the sign when the value goes to the wider
            // cell, so the bytes of -1 stay -1.
            int32_t value = 0;
            std::memcpy(&value, at, sizeof value);
            table.integers[slot] = value;
        }
    }
}

// Maps the spelling of a word to its action. The lambdas capture nothing: whatever they change is
// reached through the Run and Source they receive. Two entries with the same spelling would not be
// reported; one would simply be dropped.
const std::unordered_map<std::string, Primitive> kWords = {
    // The stack.
    {"DUP", [](Run& run, Source&) { Value v = run.Pop(); run.Push(v); run.Push(std::move(v)); }},
    {"DROP", [](Run& run, Source&) { run.Pop(); }},
    // A 64-bit value is one value here, as every value is.
    {"2DROP", [](Run& run, Source&) { run.Pop(); }},
    {"SWAP",
     [](Run& run, Source&) {
         Value b = run.Pop();
         Value a = run.Pop();
         // b goes back first, so a ends on top: 1 2 becomes 2 1.
         run.Push(std::move(b));
         run.Push(std::move(a));
     }},
    {"OVER",
     [](Run& run, Source&) {
         Value b = run.Pop();
         Value a = run.Pop();
         // a is needed twice, so it is copied here and moved only at its last use: 1 2 becomes 1 2
         // 1.
         run.Push(a);
         run.Push(std::move(b));
         run.Push(std::move(a));
     }},
    {"ROT",
     [](Run& run, Source&) {
         Value c = run.Pop();
         Value b = run.Pop();
         Value a = run.Pop();
         // Brings the third value to the top: 1 2 3 becomes 2 3 1.
         run.Push(std::move(b));
         run.Push(std::move(c));
         run.Push(std::move(a));
     }},
    {"-ROT",
     [](Run& run, Source&) {
         Value c = run.Pop();
         Value b = run.Pop();
         Value a = run.Pop();
         // The reverse of ROT, putting the top value under the other two: 1 2 3 becomes 3 1 2.
         run.Push(std::move(c));
         run.Push(std::move(a));
         run.Push(std::move(b));
     }},
    {"NIP",
     [](Run& run, Source&) {
         Value b = run.Pop();
         // The second value is dropped and the top one kept: 1 2 becomes 2.
         run.Pop();
         run.Push(std::move(b));
     }},
    {"DUMMY", [](Run&, Source&) {}},
    // Numbers.
    {"+", [](Run& run, Source&) { Arithmetic(run, [](auto a, auto b) { return a + b; }); }},
    {"-", [](Run& run, Source&) { Arithmetic(run, [](auto a, auto b) { return a - b; }); }},
    {"*", [](Run& run, Source&) { Arithmetic(run, [](auto a, auto b) { return a * b; }); }},
    {"/", [](Run& run, Source&) { Divide(run, false); }},
    {"MOD", [](Run& run, Source&) { Divide(run, true); }},
    {"1+", [](Run& run, Source&) { run.Push(Value::Integer(run.PopInteger() + 1)); }},
    {"1-", [](Run& run, Source&) { run.Push(Value::Integer(run.PopInteger() - 1)); }},
    {"NEGATE",
     [](Run& run, Source&) {
         const Value v = run.Pop();
         // A float stays a float. The other kinds go through ToInteger, which throws on anything
         // that is not a number.
         run.Push(v.kind == Value::floating ? Value::Real(-v.real) : Value::Integer(-ToInteger(v)));
     }},
    {"I>F", [](Run& run, Source&) { run.Push(Value::Real(run.PopReal())); }},
    {"D>F", [](Run& run, Source&) { run.Push(Value::Real(run.PopReal())); }},
    {"F>I", [](Run& run, Source&) { run.Push(Value::Integer(run.PopInteger())); }},
    {"F>D", [](Run& run, Source&) { run.Push(Value::Integer(run.PopInteger())); }},
    {"I>D", [](Run& run, Source&) { run.Push(Value::Integer(run.PopInteger())); }},
    {"D>I", [](Run& run, Source&) { run.Push(Value::Integer(static_cast<int32_t>(run.PopInteger()))); }},
    {"F+", [](Run& run, Source&) { RealArithmetic(run, std::plus<>()); }},
    {"F-", [](Run& run, Source&) { RealArithmetic(run, std::minus<>()); }},
    {"F*", [](Run& run, Source&) { RealArithmetic(run, std::multiplies<>()); }},
    {"F/", [](Run& run, Source&) { RealArithmetic(run, std::divides<>()); }},
    {"D+", [](Run& run, Source&) { WholeArithmetic(run, std::plus<>()); }},
    {"D-", [](Run& run, Source&) { WholeArithmetic(run, std::minus<>()); }},
    {"D*", [](Run& run, Source&) { WholeArithmetic(run, std::multiplies<>()); }},
    {"D/", [](Run& run, Source&) { WholeDivide(run, false); }},
    {"DMOD", [](Run& run, Source&) { WholeDivide(run, true); }},
    {"ABS",
     [](Run& run, Source&) {
         const Value v = run.Pop();
         // As with NEGATE, the kind is kept: -2.5 gives 2.5 and -3 gives whole number 3.
         run.Push(v.kind == Value::floating ? Value::Real(std::fabs(v.real))
                                            : Value::Integer(std::llabs(ToInteger(v))));
     }},
    // Bits, in 32 and in 64 bits.
    {"AND", [](Run& run, Source&) { WholeArithmetic(run, [](int64_t a, int64_t b) { return a & b; }); }},
    {"OR", [](Run& run, Source&) { WholeArithmetic(run, [](int64_t a, int64_t b) { return a | b; }); }},
    {"XOR", [](Run& run, Source&) { WholeArithmetic(run, [](int64_t a, int64_t b) { return a ^ b; }); }},
    {"DAND", [](Run& run, Source&) { WholeArithmetic(run, [](int64_t a, int64_t b) { return a & b; }); }},
    {"DOR", [](Run& run, Source&) { WholeArithmetic(run, [](int64_t a, int64_t b) { return a | b; }); }},
    {"DXOR", [](Run& run, Source&) { WholeArithmetic(run, [](int64_t a, int64_t b) { return a ^ b; }); }},
    {"NOT", [](Run& run, Source&) { run.Push(Value::Integer(static_cast<int32_t>(~run.PopInteger()))); }},
    {"DNOT", [](Run& run, Source&) { run.Push(Value::Integer(~run.PopInteger())); }},
    {"SHIFT", [](Run& run, Source&) { Shift<int32_t>(run); }},
    {"2SHIFT", [](Run& run, Source&) { Shift<int64_t>(run); }},
    {"=", [](Run& run, Source&) { Compare(run, [](auto a, auto b) { return a == b; }); }},
    {"<>", [](Run& run, Source&) { Compare(run, [](auto a, auto b) { return a != b; }); }},
    {"<", [](Run& run, Source&) { Compare(run, [](auto a, auto b) { return a < b; }); }},
    {">", [](Run& run, Source&) { Compare(run, [](auto a, auto b) { return a > b; }); }},
    {"<=", [](Run& run, Source&) { Compare(run, [](auto a, auto b) { return a <= b; }); }},
    {">=", [](Run& run, Source&) { Compare(run, [](auto a, auto b) { return a >= b; }); }},
    {"F=", [](Run& run, Source&) { RealCompare(run, std::equal_to<>()); }},
    {"F<>", [](Run& run, Source&) { RealCompare(run, std::not_equal_to<>()); }},
    {"F<", [](Run& run, Source&) { RealCompare(run, std::less<>()); }},
    {"F>", [](Run& run, Source&) { RealCompare(run, std::greater<>()); }},
    {"F<=", [](Run& run, Source&) { RealCompare(run, std::less_equal<>()); }},
    {"F>=", [](Run& run, Source&) { RealCompare(run, std::greater_equal<>()); }},
    {"D=", [](Run& run, Source&) { WholeCompare(run, std::equal_to<>()); }},
    {"D<>", [](Run& run, Source&) { WholeCompare(run, std::not_equal_to<>()); }},
    {"D<", [](Run& run, Source&) { WholeCompare(run, std::less<>()); }},
    {"D>", [](Run& run, Source&) { WholeCompare(run, std::greater<>()); }},
    {"D<=", [](Run& run, Source&) { WholeCompare(run, std::less_equal<>()); }},
    {"D>=", [](Run& run, Source&) { WholeCompare(run, std::greater_equal<>()); }},
    {"0=", [](Run& run, Source&) { run.Push(Value::Integer(Flag(run.Pop()) ? 0 : -1)); }},
    {"TRUE", [](Run& run, Source&) { run.Push(Value::Integer(-1)); }},
    {"FALSE", [](Run& run, Source&) { run.Push(Value::Integer(0)); }},
    {"LNOT", [](Run& run, Source&) { run.Push(Value::Integer(Flag(run.Pop()) ? 0 : -1)); }},
    {"LAND",
     [](Run& run, Source&) {
         // Both flags are popped before && is applied. With the pops inside the expression, a
         // false first operand would skip the second pop and leave a value on the stack.
         const bool b = Flag(run.Pop());
         const bool a = Flag(run.Pop());
         run.Push(Value::Integer(a && b ? -1 : 0));
     }},
    {"LOR",
     [](Run& run, Source&) {
         // Popped ahead of || for the same reason: a true operand would otherwise keep the other
         // from leaving the stack.
         const bool b = Flag(run.Pop());
         const bool a = Flag(run.Pop());
         run.Push(Value::Integer(a || b ? -1 : 0));
     }},
    {"LXOR", [](Run& run, Source&) { Logical(run, std::not_equal_to<>()); }},
    {"DLAND", [](Run& run, Source&) { Logical(run, std::logical_and<>()); }},
    {"DLOR", [](Run& run, Source&) { Logical(run, std::logical_or<>()); }},
    {"DLXOR", [](Run& run, Source&) { Logical(run, std::not_equal_to<>()); }},
    {"DLNOT", [](Run& run, Source&) { run.Push(Value::Integer(Flag(run.Pop()) ? 0 : -1)); }},
    // Printing.
    // On an empty stack they print nothing: the marker word ONLINE? prints its own answer and
    // the debugger asks for it with "ONLINE? . ".
    {".", [](Run& run, Source&) { run.out += run.stack->empty() ? "" : FormatInteger(run.PopInteger()); }},
    {"D.", [](Run& run, Source&) { run.out += run.stack->empty() ? "" : FormatInteger(run.PopInteger()); }},
    {"F.", [](Run& run, Source&) { run.out += run.stack->empty() ? "" : FormatReal(run.PopReal()); }},
    {"SPACE", [](Run& run, Source&) { run.out += ' '; }},
    {"CR", [](Run& run, Source&) { run.out += "\r\n"; }},
    {">NAME", [](Run& run, Source&) { run.Push(run.Pop()); }},
    {"OBJ>NAME",
     [](Run& run, Source&) {
         const Value v = run.Pop();
         // A value that is no object, such as the 0 of a null pointer, gives an empty text instead
         // of a failure.
         run.Push(Value::Text(v.kind == Value::object ? ShownName(run.ObjectOf(v).name) : std::string()));
     }},
    {".NAME",
     [](Run& run, Source&) {
         const Value v = run.Pop();
         // Words and texts print as they are, objects lose their sign, and numbers print as whole
         // digits, so a null pointer shows as 0. Remaining kinds throw in ToInteger.
         if (v.kind == Value::word || v.kind == Value::string)
             run.out += v.text;
         else if (v.kind == Value::object)
             run.out += ShownName(run.ObjectOf(v).name);
         else
             run.out += std::to_string(ToInteger(v));
     }},
    // Declarations and the dictionary.
    {"IVAR", DeclareVariable<Object::integer>},
    {"2IVAR", DeclareVariable<Object::integer64>},
    {"FVAR", DeclareVariable<Object::floating>},
    {"TVAR", DeclareVariable<Object::downTimer>},
    {"UTVAR", DeclareVariable<Object::upTimer>},
    {"$VAR", DeclareString<Object::string>},
    {"COMVAR", DeclareString<Object::handle>},
    {"ITABLE", DeclareTable<Object::integerTable>},
    {"2ITABLE", DeclareTable<Object::integer64Table>},
    {"FTABLE", DeclareTable<Object::realTable>},
    {"PTABLE", DeclareTable<Object::pointerTable>},
    {"$TABLE", DeclareTextTable},
    {"POINTER", DeclarePointer},
    {"TASK", DeclareVariable<Object::chartTask>},
    {"SUBR",
     [](Run& run, Source& source) {
         DeclareVariable<Object::subroutine>(run, source);
         // Takes the name from the newest dictionary entry, so this has to follow the declaration
         // directly, before another entry is added.
         run.program.lastSubroutine = run.program.dictionary.back().name;
     }},
    {"CREATE", [](Run& run, Source& source) { Marker(run, run.ReadName(source)); }},
    {",", [](Run& run, Source&) { run.Pop(); }},
    {"NEW",
     [](Run& run, Source& source) {
         const std::string name = run.ReadName(source);
         // The result is ignored on purpose: the name need not exist yet. Forgetting comes before
         // the new marker, which would otherwise be the entry found.
         run.program.Forget(name);
         Marker(run, name);
     }},
    {"FORGET",
     [](Run& run, Source& source) {
         const std::string name = run.ReadName(source);
         // Unlike NEW, an unknown name is an error here.
         if (!run.program.Forget(name))
             throw Failure{kUnknownWord, name + " ?"};
     }},
    {"REVEAL", [](Run&, Source&) {}},
    {"EMPTY", [](Run& run, Source&) { run.engine.Empty(); }},
    {"'",
     [](Run& run, Source& source) {
         const std::string name = run.ReadName(source);
         const Entry* entry = run.program.Find(name);
         if (!entry)
             throw Failure{kUnknownWord, name + " ?"};
         // Pushes the name as the dictionary entry spells it, which may differ from what the
         // source sent.
         run.Push(Value{Value::word, 0, 0, entry->name});
     }},
    {"?EXISTS",
     [](Run& run, Source& source) {
         const std::string name = run.ReadName(source);
         const Entry* entry = run.program.Find(name);
         // Two values are pushed in both cases, so the code that follows can rely on the depth:
         // the word and -1 when found, 0 and 0 when not. The flag is on top.
         run.Push(entry ? Value{Value::word, 0, 0, entry->name} : Value::Integer(0));
         run.Push(Value::Integer(entry ? -1 : 0));
     }},
    // Variables.
    {"@@",
     [](Run& run, Source&) {
         // The cell PARAM gives for an argument passed by value holds the value itself.
         if (!run.stack->empty() &&
             (run.stack->back().kind == Value::integer || run.stack->back().kind == Value::floating))
             return;
         // A plain number has already returned above and stays on the stack untouched; from here
         // on the top must name an object.
         const Object& variable = run.PopObject();
         if (variable.kind == Object::ioPoint) {
             run.Push(FetchPoint(variable));
             return;
         }
         if (!variable.IsNumericVariable())
             throw Failure{kWrongType, variable.name + " is no numeric variable"};
         run.Push(Fetch(variable, 0));
     }},
    {"@!",
     [](Run& run, Source&) {
         Object& variable = run.PopObject();
         if (variable.kind == Object::ioPoint) {
             // StorePoint receives the value as it was popped; no conversion is made here.
             StorePoint(variable, run.Pop());
             return;
         }
         if (!variable.IsNumericVariable())
             throw Failure{kWrongType, variable.name + " is no numeric variable"};
         Store(run, variable, 0, run.Pop());
     }},
    // The typed reads and stores of a script's code.
    {"@@F", FetchConverted<true>},
    {"@@I", FetchConverted<false>},
    {"F@!", StoreConverted},
    {"I@!", StoreConverted},
    // Increment and Decrement Variable, in their integer, 64-bit and float forms.
    {"1+@!", [](Run& run, Source&) { AddToVariable(run, 1); }},
    {"1-@!", [](Run& run, Source&) { AddToVariable(run, -1); }},
    {"D1+@!", [](Run& run, Source&) { AddToVariable(run, 1); }},
    {"D1-@!", [](Run& run, Source&) { AddToVariable(run, -1); }},
    {"F1+@!", [](Run& run, Source&) { AddToVariable(run, 1); }},
    {"F1-@!", [](Run& run, Source&) { AddToVariable(run, -1); }},
    {"SETTIMER",
     [](Run& run, Source&) {
         Object& timer = run.PopObject();
         // A timer keeps its value as a float in cell 0, so a whole number is accepted and
         // converted by Store.
         Store(run, timer, 0, run.Pop());
     }},
    // Tables.
    {"TABLE@", FetchElement},
    {"2TABLE@", FetchElement},
    {"TABLE@F", FetchElementConverted<true>},
    {"TABLE@I", FetchElementConverted<false>},
    {"TABLE!", StoreElement},
    {"2TABLE!", StoreElement},
    {"FTABLE!", StoreElement},
    {"ITABLE!", StoreElement},
    {"TRANGE.", ReadRange},
    {"TRANGE!", WriteRange},
    {"TABLESIZE@", [](Run& run, Source&) { run.Push(Value::Integer(static_cast<int64_t>(run.PopObject().Size()))); }},
    {"TABLEWIDTH@", [](Run& run, Source&) { run.Push(Value::Integer(static_cast<int64_t>(run.PopObject().width))); }},
    // Strings.
    {"$TABLE@",
     [](Run& run, Source&) {
         const Value table = run.Pop();
         const int64_t index = run.PopInteger();
         const Object& object = run.ObjectOf(table);
         if (object.kind != Object::textTable)
             throw Failure{kWrongType, object.name + " is no string table"};
         // Checked now so that a bad index fails at this word, not later at the word that uses the
         // element.
         CheckIndex(object, index);
         // Pushes a reference to the element, not its text: the index and the table's lookup name.
         // PRINT$ can then read the slot, and $MOVE, $INN or $#IN can write it.
         run.Push(Value{Value::element, index, 0, table.text});
     }},
    {"PRINT$",
     [](Run& run, Source&) {
         // TextOf requires a place for the width, but printing has no use for it.
         size_t width = 0;
         run.out += TextOf(run, run.Pop(), &width);
     }},
    {"$MOVE",
     [](Run& run, Source&) {
         const Value target = run.Pop();
         const Value text = run.Pop();
         // The source must be a text value itself. A string variable or table element in that
         // position is refused, not read.
         if (text.kind != Value::string)
             throw Failure{kWrongType, "a text is expected"};
         StoreText(run, target, text.text);
     }},
    {"$INN",
     [](Run& run, Source& source) {
         const Value target = run.Pop();
         // The text comes from the source, not the stack, so the target is the single operand.
         // StoreText still cuts it to the target's width.
         StoreText(run, target, source.NextLine());
     }},
    {"$#IN",
     [](Run& run, Source& source) {
         const Value target = run.Pop();
         // The length is 4 raw bytes in the machine's own order; on a little-endian machine 05 00
         // 00 00 means 5 characters.
         const std::string length = source.Raw(4);
         uint32_t count = 0;
         std::memcpy(&count, length.data(), sizeof count);
         // Tested before the text is taken, so a wrong length cannot claim a large part of the
         // source.
         if (count > 65535)
             throw Failure{kBadValue, "a text of " + std::to_string(count) + " characters"};
         // The text follows its length directly.
         StoreText(run, target, source.Take(count));
     }},
    // ( value first last table -- ): elements first to last (-1: to the end) take the value.
    {"INITTABLE",
     [](Run& run, Source&) {
         Object& table = run.PopObject();
         const int64_t last = run.PopInteger();
         const int64_t first = run.PopInteger();
         const Value value = run.Pop();
         if (!table.IsTable() || table.kind == Object::textTable)
             throw Failure{kWrongType, table.name + " is no numeric table"};
         // A negative last means the final element: in a table of 10, first 0 and last -1 fill 0
         // to 9. A first beyond the end then writes nothing.
         const int64_t end = last < 0 ? static_cast<int64_t>(table.Size()) - 1 : last;
         for (int64_t index = first; index <= end; ++index)
             Store(run, table, index, value);
     }},
    {"INIT$TABLE",
     [](Run& run, Source&) {
         Object& table = run.PopObject();
         const int64_t last = run.PopInteger();
         const int64_t first = run.PopInteger();
         const Value text = run.Pop();
         // Both the table and the value are checked before the first write, so a wrong kind leaves
         // the table unchanged.
         if (table.kind != Object::textTable || text.kind != Value::string)
             throw Failure{kWrongType, table.name + " is no string table"};
         const int64_t end = last < 0 ? static_cast<int64_t>(table.Size()) - 1 : last;
         for (int64_t index = first; index <= end; ++index) {
             // The elements are written directly, without Store or StoreText, so the bounds check
             // has to be made here. An explicit last past the end fails when the loop reaches it,
             // with the earlier elements already set.
             CheckIndex(table, index);
             // Cuts the text to the table's width, the same rule StoreText applies to a single
             // element.
             table.texts[static_cast<size_t>(index)] = text.text.substr(0, table.width);
         }
     }},
    // Pointers.
    {"MOVETOPOINTER",
     [](Run& run, Source& source) {
         const Value target = run.Pop();
         Object* pointer = run.program.FindObject(run.ReadName(source));
         if (!pointer || pointer->kind != Object::pointer)
             throw Failure{kWrongType, "a pointer is expected"};
         // TargetOf accepts an object or whole number 0, so moving 0 to a pointer clears it.
         pointer->texts[0] = TargetOf(run, target);
     }},
    {"WHATSTHEPOINT",
     [](Run& run, Source& source) {
         const std::string name = run.ReadName(source);
         Object* pointer = run.program.FindObject(name);
         // A missing pointer is an error, while a pointer without a target is a normal answer and
         // prints nothing.
         if (!pointer || pointer->kind != Object::pointer)
             throw Failure{kNoObject, name + " ?"};
         // The stored name is looked up anew, so a target that has since been forgotten is treated
         // like null.
         const Object* target = pointer->texts[0].empty() ? nullptr : run.program.FindObject(pointer->texts[0]);
         run.out += target ? ShownName(target->name) : std::string();
     }},
};

} // namespace

// Hands out the table by reference, without a copy. It is built during static initialization, so
// an initializer of a static object in another source file must not rely on it being ready.
const std::unordered_map<std::string, Primitive>& ValueWords() {
    return kWords;
}

} // namespace fake_engine
