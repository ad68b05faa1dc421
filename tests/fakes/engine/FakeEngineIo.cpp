// The fake engine's I/O: the units, points, PID loops and event/reactions a download declares,
// the words a strategy's blocks use on them, and the blocks the debugger reads and writes
// ("POINT@P", "POINT!K", "PID@P", "PID!K", "E/R@P", "E/R!K", "BOARD@P", "SECTION@P"...).
//
// No plant is simulated: a value changes when something writes it. An output's external value
// (the channel) follows what is written to it; an input's channel holds what the engine's
// settings give it (--set NAME=VALUE, or a rules line "set NAME VALUE"), which its internal
// value follows. A PID loop reads its input point when it is asked, and drives its output point
// when its output is written.
//
// The blocks, little-endian:
// - point (55 bytes): int16 error (0), int16 length of the rest (51), uint8 status (1 point
//   enabled, 2 unit enabled), uint8 internal and external bits (digital: 1 on-latch, 2 off-latch,
//   4 on), at 7 and 11 the internal and external value (float; int32 for a counting feature), at
//   15 and 19 the second ones (a time-proportional output's percent), 8 bytes unused, int32
//   quality at 31 (0), the units at 35 (20 bytes, zero-terminated).
//   "POINT!K" takes the status bit 1, the internal bits and the internal values of a block.
// - PID loop (387 bytes): int16 status (0), uint8 enabled, the internal part at 3 and the external
//   part at 195 (192 bytes each: +0 input, +4 setpoint, +12 output, +16 gain, +20 integral,
//   +24 derivative, +56 scan rate, floats; +68 mode, int32), and at 279 and 283 the input and
//   setpoint again. "PID!K" takes a change packet: 0, 0, the values' length + 10 (int16), 2, the
//   enable byte, a 64-bit change mask, then one 4-byte value per bit set, lowest bit first (bit
//   0x1 input, 0x2 setpoint, 0x4 feed forward, 0x8 output, 0x10 gain, 0x20 integral, 0x40
//   derivative, 0x80 feed forward gain, 0x100 maximum change, 0x200 minimum change, 0x4000 scan
//   rate, 0x8000 and 0x10000 the outputs for an input out of range, 0x20000 the mode, int32).
//   "IN.!PID" takes the same values as numbers, highest bit first, then the mask.
// - event/reaction (19 bytes): int16 error, flags, then the internal and external bytes of scan,
//   interrupt enable, occurring and occurred, and at 11 and 15 the read-and-hold values. "E/R!K"
//   takes the internal bytes of a block.
// - unit: "BOARD@P" answers 15 bytes (int16 status 0, uint8 enabled, zeros); each section of
//   "SECTION@P" its 9-byte status block (int16 status, int32 firmware 0, uint8 enabled, target
//   bits 1, active target 1). "BOARD.PID@P" answers the unit's loops: int16 status, uint8
//   enabled, int32 firmware, a mask of the loops, then input, setpoint and output of each.

#include "engine/FakeEngineModel.h"
#include "engine/FakeEngineProgram.h"

#include <bit>
#include <cstring>
#include <set>

namespace fake_engine {

namespace {

constexpr size_t kPointBlockSize = 55;
constexpr size_t kPidBlockSize = 387;
constexpr size_t kPidExternalPart = 195;
constexpr size_t kReactionBlockSize = 19;
constexpr size_t kUnitBlockSize = 15;
constexpr int kUnitLoopSlots = 32;

// Offsets in a PID loop's part.
constexpr size_t kLoopInput = 0;
constexpr size_t kLoopSetpoint = 4;
constexpr size_t kLoopOutput = 12;
constexpr size_t kLoopGain = 16;
constexpr size_t kLoopIntegral = 20;
constexpr size_t kLoopDerivative = 24;
constexpr size_t kLoopScan = 56;
constexpr size_t kLoopMode = 68;
// The field each bit of a change mask writes (kNoField: none).
constexpr size_t kNoField = ~size_t{0};
constexpr size_t kLoopFieldOfBit[32] = {
    0,  4,  8,  12, 16, 20, 24, 28, 32, 36, kNoField, kNoField, kNoField, kNoField, 56, 60,
    64, 68, kNoField, kNoField, kNoField, kNoField, kNoField, kNoField,
    kNoField, kNoField, kNoField, kNoField, kNoField, kNoField, kNoField, kNoField};
// The change packet's head: 0, 0, length, 2, enable, mask.
constexpr size_t kPidPacketHead = 14;

constexpr uint8_t kOnLatch = 0x01;
constexpr uint8_t kOffLatch = 0x02;
constexpr uint8_t kOn = 0x04;

// The feature words of digital points, and whether each is an output's.
const std::map<std::string, bool>& FeatureWords() {
    static const std::map<std::string, bool> words = {
        {"DIN", false},          {"COUNTER", false}, {"QUADRATURE", false}, {"HSCOUNTER", false},
        {"HSQUADRATURE", false}, {"ONPULSE", false}, {"OFFPULSE", false},   {"FREQUENCY", false},
        {"PERIOD", false},       {"ONTOTAL", false}, {"OFFTOTAL", false},   {"INPUT", false},
        {"DOUT", true},          {"TPO", true},      {"PULSE", true},       {"ONTOTALOUT", true},
        {"OFFTOTALOUT", true},   {"OUTPUT", true}};
    return words;
}

// Features whose value counts (an int32 in the point block).
bool IsCounting(const std::string& feature) {
    return feature == "COUNTER" || feature == "QUADRATURE" || feature == "HSCOUNTER" ||
           feature == "HSQUADRATURE";
}

// Words that mark a point declaration's kind: analog, or a digital point's older form.
bool IsPointKeyword(const std::string& text) {
    return text == "APOINT" || text == "XPOINT" || text == "SPOINT";
}

void PutBytes(std::string& out, size_t offset, const void* bytes, size_t size) {
    std::memcpy(out.data() + offset, bytes, size);
}

void PutFloat(std::string& out, size_t offset, double value) {
    const auto single = static_cast<float>(value);
    PutBytes(out, offset, &single, sizeof single);
}

void PutInt32(std::string& out, size_t offset, int32_t value) {
    PutBytes(out, offset, &value, sizeof value);
}

float FloatAt(const uint8_t* bytes, size_t offset) {
    float value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

void SetFloat(std::array<uint8_t, 192>& part, size_t offset, double value) {
    const auto single = static_cast<float>(value);
    std::memcpy(part.data() + offset, &single, sizeof single);
}

// The lower-case name an object is known by in the engine's settings: without its sign.
std::string PlainName(const std::string& name) {
    size_t start = 0;
    while (start < name.size() && std::strchr("^*}{~%|&)", name[start]))
        ++start;
    return Lower(name.substr(start));
}

Object& Declare(Run& run, const std::string& name, Object::Kind kind) {
    auto object = std::make_shared<Object>();
    object->kind = kind;
    object->name = name;
    object->io = std::make_unique<Io>();
    Entry entry;
    entry.kind = Entry::declared;
    entry.name = name;
    entry.object = object;
    run.program.Add(std::move(entry));
    return *object;
}

Object& PopKind(Run& run, Object::Kind kind, const char* what) {
    Object& object = run.PopObject();
    if (object.kind != kind || !object.io)
        throw Failure{kWrongType, object.name + " is no " + what};
    return object;
}

Object& PopPoint(Run& run) {
    return PopKind(run, Object::ioPoint, "I/O point");
}

Object& PopLoop(Run& run) {
    return PopKind(run, Object::pidLoop, "PID loop");
}

Object& PopReaction(Run& run) {
    return PopKind(run, Object::eventReaction, "event/reaction");
}

// Any object with a live state: ENABLE and DISABLE take units, points and loops alike.
Object& PopIo(Run& run) {
    Object& object = run.PopObject();
    if (!object.io)
        throw Failure{kWrongType, object.name + " is no I/O object"};
    return object;
}

// The lower-case name of the first object of the kind among the values.
std::string FirstOfKind(Run& run, const std::vector<Value>& values, Object::Kind kind) {
    for (const Value& value : values)
        if (value.kind == Value::object) {
            const Object* object = run.program.FindObject(value.text);
            if (object && object->kind == kind)
                return value.text;
        }
    return {};
}

// The unit an object belongs to, if it is declared.
const Object* UnitOf(Run& run, const Object& object) {
    return object.io->unit.empty() ? nullptr : run.program.FindObject(object.io->unit);
}

// An input's internal value follows its channel; an output's channel follows its internal value.
void Settle(Io& point) {
    if (point.output) {
        point.external = point.internal;
        point.external2 = point.internal2;
        point.externalBits = point.internalBits;
    } else {
        point.internal = point.external;
        point.internal2 = point.external2;
        point.internalBits = point.externalBits;
    }
}

// A digital point's state changes; its latches remember the edges.
void SetState(Io& point, bool on, bool channel) {
    uint8_t& bits = channel ? point.externalBits : point.internalBits;
    const bool was = (bits & kOn) != 0;
    if (on && !was)
        bits |= kOnLatch;
    if (!on && was)
        bits |= kOffLatch;
    bits = static_cast<uint8_t>(on ? bits | kOn : bits & ~kOn);
}

// What the engine's settings give a channel: an analog value, a digital point's state or
// (for a feature) its value.
void ApplyChannelValue(Io& point, double value) {
    if (point.digital && point.feature.empty())
        SetState(point, value != 0, /*channel=*/true);
    else
        point.external = value;
    if (!point.output)
        Settle(point);
}

// ( ... kind words ... channel module unit security -- ) name: every form of a point
// declaration ends with the position words; what comes before says its kind.
void DeclarePoint(Run& run, Source& source) {
    const std::string name = run.ReadName(source);
    std::vector<Value> values = *run.stack;
    run.stack->clear();
    Object& point = Declare(run, name, Object::ioPoint);
    Io& io = *point.io;
    io.unit = FirstOfKind(run, values, Object::ioUnit);
    size_t keyword = values.size();
    for (size_t at = 0; at < values.size(); ++at) {
        if (values[at].kind != Value::string)
            continue;
        const auto feature = FeatureWords().find(values[at].text);
        if (feature != FeatureWords().end()) {
            io.digital = true;
            io.output = feature->second;
            if (values[at].text != "DIN" && values[at].text != "DOUT" && values[at].text != "INPUT" &&
                values[at].text != "OUTPUT")
                io.feature = values[at].text;
        } else if (IsPointKeyword(values[at].text)) {
            keyword = at;
        }
    }
    if (keyword < values.size() && !io.digital) {
        // The option word before the keyword says input or output; without one, the module's
        // code word after it carries 0x80 for an output.
        const Value* options = keyword > 0 ? &values[keyword - 1] : nullptr;
        const Value* code = keyword + 2 < values.size() ? &values[keyword + 2] : nullptr;
        if (options && options->kind == Value::integer && (options->number & 0xC0000000))
            io.output = (options->number & 0x80000000) != 0;
        else if (code && code->kind == Value::integer)
            io.output = (code->number & 0x80) != 0;
    }
    const auto preset = run.engine.GetSettings().pointValues.find(PlainName(name));
    if (preset != run.engine.GetSettings().pointValues.end())
        ApplyChannelValue(io, preset->second);
}

// ( ... -- ) name: a unit declaration; its numbers say how to reach the unit, which the fake
// does not need.
void DeclareUnit(Run& run, Source& source) {
    const std::string name = run.ReadName(source);
    run.stack->clear();
    Declare(run, name, Object::ioUnit);
}

// ( ... setpoint input output flags index unit init [period] -- ) name
void DeclareLoop(Run& run, Source& source, bool timeProportional) {
    const std::string name = run.ReadName(source);
    std::vector<Value> values = *run.stack;
    run.stack->clear();
    Object& loop = Declare(run, name, Object::pidLoop);
    Io& io = *loop.io;
    io.unit = FirstOfKind(run, values, Object::ioUnit);
    // Drop the words after the output: the period, the initialisation word, the unit, the index
    // and the flag word.
    const size_t tail = timeProportional ? 5 : 4;
    values.resize(values.size() > tail ? values.size() - tail : 0);
    auto pointAt = [&](size_t fromTop) -> const Object* {
        if (fromTop >= values.size() || values[values.size() - 1 - fromTop].kind != Value::object)
            return nullptr;
        const Object* object = run.program.FindObject(values[values.size() - 1 - fromTop].text);
        return object && object->kind == Object::ioPoint ? object : nullptr;
    };
    // The setpoint, the input and the output, each a point, a loop or a number; the gain and
    // the two tunings before them.
    if (const Object* output = pointAt(0); output && output->io->output)
        io.outputPoint = Lower(output->name);
    if (const Object* input = pointAt(1))
        io.inputPoint = Lower(input->name);
    auto numberAt = [&](size_t fromTop) {
        if (fromTop >= values.size())
            return 0.0;
        const Value& value = values[values.size() - 1 - fromTop];
        return value.kind == Value::floating  ? value.real
               : value.kind == Value::integer ? static_cast<double>(value.number)
                                              : 0.0;
    };
    if (values.size() >= 6) {
        SetFloat(io.loop, kLoopGain, numberAt(5));
        SetFloat(io.loop, kLoopIntegral, numberAt(4));
        SetFloat(io.loop, kLoopDerivative, numberAt(3));
    }
    // The scan rate, in seconds, comes before the two numbers after the input limits (feed
    // forward gain and feed forward, or the setpoint limits of the older loops).
    if (values.size() >= 9)
        SetFloat(io.loop, kLoopScan, numberAt(8));
    if (values.size() >= 3 && values[values.size() - 3].kind != Value::object)
        SetFloat(io.loop, kLoopSetpoint, numberAt(2));
}

// The block of a point, as "POINT@P" answers it.
std::string PointBlock(Run& run, const Object& point) {
    const Io& io = *point.io;
    std::string block(kPointBlockSize, '\0');
    const int16_t length = static_cast<int16_t>(kPointBlockSize - 4);
    PutBytes(block, 2, &length, sizeof length);
    const Object* unit = UnitOf(run, point);
    block[4] = static_cast<char>((io.enabled ? 1 : 0) | (!unit || unit->io->enabled ? 2 : 0));
    block[5] = static_cast<char>(io.internalBits);
    block[6] = static_cast<char>(io.externalBits);
    if (IsCounting(io.feature)) {
        PutInt32(block, 7, static_cast<int32_t>(io.internal));
        PutInt32(block, 11, static_cast<int32_t>(io.external));
    } else {
        PutFloat(block, 7, io.internal);
        PutFloat(block, 11, io.external);
    }
    PutFloat(block, 15, io.internal2);
    PutFloat(block, 19, io.external2);
    std::memcpy(block.data() + 35, io.units.data(), std::min<size_t>(io.units.size(), 19));
    return block;
}

void WritePointBlock(Object& point, const std::string& block) {
    Io& io = *point.io;
    const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
    io.enabled = (bytes[4] & 1) != 0;
    // The latches as written; a state that changes catches its edge.
    io.internalBits = static_cast<uint8_t>((bytes[5] & (kOnLatch | kOffLatch)) | (io.internalBits & kOn));
    SetState(io, (bytes[5] & kOn) != 0, /*channel=*/false);
    if (IsCounting(io.feature)) {
        int32_t count = 0;
        std::memcpy(&count, bytes + 7, sizeof count);
        io.internal = count;
    } else {
        io.internal = FloatAt(bytes, 7);
    }
    io.internal2 = FloatAt(bytes, 15);
    if (io.output)
        Settle(io);
}

// The loop's input comes from its input point, when it has one.
void ReadLoopInput(Run& run, Io& loop) {
    if (loop.inputPoint.empty())
        return;
    const Object* input = run.program.FindObject(loop.inputPoint);
    if (!input || !input->io)
        return;
    const Value value = FetchPoint(*input);
    SetFloat(loop.loop, kLoopInput,
             value.kind == Value::floating ? value.real : static_cast<double>(value.number));
}

// A written output drives the loop's output point.
void DriveLoopOutput(Run& run, Io& loop) {
    if (loop.outputPoint.empty())
        return;
    if (Object* output = run.program.FindObject(loop.outputPoint); output && output->io)
        StorePoint(*output, Value::Real(FloatAt(loop.loop.data(), kLoopOutput)));
}

std::string LoopBlock(Run& run, Object& object) {
    Io& io = *object.io;
    ReadLoopInput(run, io);
    std::string block(kPidBlockSize, '\0');
    block[2] = static_cast<char>(io.enabled ? 1 : 0);
    PutBytes(block, 3, io.loop.data(), io.loop.size());
    PutBytes(block, kPidExternalPart, io.loop.data(), io.loop.size());
    PutFloat(block, 279, FloatAt(io.loop.data(), kLoopInput));
    PutFloat(block, 283, FloatAt(io.loop.data(), kLoopSetpoint));
    return block;
}

// ( value pid -- ) and ( pid -- value ) of a float field of the loop's part.
template <size_t offset> void StoreLoopField(Run& run, Source&) {
    Object& loop = PopLoop(run);
    SetFloat(loop.io->loop, offset, run.PopReal());
    if (offset == kLoopOutput)
        DriveLoopOutput(run, *loop.io);
}

template <size_t offset> void FetchLoopField(Run& run, Source&) {
    Object& loop = PopLoop(run);
    if (offset == kLoopInput)
        ReadLoopInput(run, *loop.io);
    run.Push(Value::Real(FloatAt(loop.io->loop.data(), offset)));
}

int32_t LoopMode(const Io& io) {
    int32_t mode = 0;
    std::memcpy(&mode, io.loop.data() + kLoopMode, sizeof mode);
    return mode;
}

// ( point -- flag ) of a latch, which stays as it is.
template <uint8_t latch> void ReadLatch(Run& run, Source&) {
    run.Push(Value::Integer(PopPoint(run).io->internalBits & latch ? -1 : 0));
}

template <uint8_t latch> void ClearLatch(Run& run, Source&) {
    Io& io = *PopPoint(run).io;
    io.internalBits = static_cast<uint8_t>(io.internalBits & ~latch);
    io.externalBits = static_cast<uint8_t>(io.externalBits & ~latch);
}

void Switch(Run& run, bool on) {
    Io& io = *PopPoint(run).io;
    SetState(io, on, /*channel=*/false);
    if (io.output)
        Settle(io);
}

// ( er -- ) of an event/reaction's internal byte.
template <size_t offset, uint8_t value> void SetReactionByte(Run& run, Source&) {
    PopReaction(run).io->reaction[offset] = value;
}

void PushText(Run& run, const std::string& word) {
    run.Push(Value::Text(word));
}

const std::unordered_map<std::string, Primitive> kWords = {
    // Declarations: the words before a point's position words say its kind.
    {"APOINT", [](Run& run, Source&) { PushText(run, "APOINT"); }},
    {"XPOINT", [](Run& run, Source&) { PushText(run, "XPOINT"); }},
    {"SPOINT", [](Run& run, Source&) { PushText(run, "SPOINT"); }},
    {"DIN", [](Run& run, Source&) { PushText(run, "DIN"); }},
    {"COUNTER", [](Run& run, Source&) { PushText(run, "COUNTER"); }},
    {"QUADRATURE", [](Run& run, Source&) { PushText(run, "QUADRATURE"); }},
    {"HSCOUNTER", [](Run& run, Source&) { PushText(run, "HSCOUNTER"); }},
    {"HSQUADRATURE", [](Run& run, Source&) { PushText(run, "HSQUADRATURE"); }},
    {"ONPULSE", [](Run& run, Source&) { PushText(run, "ONPULSE"); }},
    {"OFFPULSE", [](Run& run, Source&) { PushText(run, "OFFPULSE"); }},
    {"FREQUENCY", [](Run& run, Source&) { PushText(run, "FREQUENCY"); }},
    {"PERIOD", [](Run& run, Source&) { PushText(run, "PERIOD"); }},
    {"ONTOTAL", [](Run& run, Source&) { PushText(run, "ONTOTAL"); }},
    {"OFFTOTAL", [](Run& run, Source&) { PushText(run, "OFFTOTAL"); }},
    {"INPUT", [](Run& run, Source&) { PushText(run, "INPUT"); }},
    {"DOUT", [](Run& run, Source&) { PushText(run, "DOUT"); }},
    {"TPO", [](Run& run, Source&) { PushText(run, "TPO"); }},
    {"PULSE", [](Run& run, Source&) { PushText(run, "PULSE"); }},
    {"ONTOTALOUT", [](Run& run, Source&) { PushText(run, "ONTOTALOUT"); }},
    {"OFFTOTALOUT", [](Run& run, Source&) { PushText(run, "OFFTOTALOUT"); }},
    {"OUTPUT", [](Run& run, Source&) { PushText(run, "OUTPUT"); }},
    {"POINT.TNG", DeclarePoint},
    {"POINT.TNGX", DeclarePoint},
    {"POINT", DeclarePoint},
    {"BOARD.HMX", DeclareUnit},
    {"BOARD.HMX.T6WB", DeclareUnit},
    {"BOARD.HMX.SER", DeclareUnit},
    {"BOARD.TLM", DeclareUnit},
    {"BOARD.DEX", DeclareUnit},
    {"D64BOARD", DeclareUnit},
    {"SBOARD", DeclareUnit},
    {"MBOARD", DeclareUnit},
    {"M64BOARD", DeclareUnit},
    {"ABOARD", DeclareUnit},
    {"PID", [](Run& run, Source& source) { DeclareLoop(run, source, /*timeProportional=*/false); }},
    {"PID.TPO", [](Run& run, Source& source) { DeclareLoop(run, source, /*timeProportional=*/true); }},
    // ( security -- ) name
    {"E/R",
     [](Run& run, Source& source) {
         const std::string name = run.ReadName(source);
         run.stack->clear();
         Declare(run, name, Object::eventReaction);
     }},
    // ( block unit security -- ) name
    {"E/RGROUP",
     [](Run& run, Source& source) {
         const std::string name = run.ReadName(source);
         std::vector<Value> values = *run.stack;
         run.stack->clear();
         Declare(run, name, Object::eventGroup).io->unit = FirstOfKind(run, values, Object::ioUnit);
     }},
    // ( unit ... group er -- ): an event/reaction's configuration.
    {"EVENTREACTION",
     [](Run& run, Source&) {
         Object& reaction = PopReaction(run);
         std::vector<Value> values = *run.stack;
         run.stack->clear();
         reaction.io->unit = FirstOfKind(run, values, Object::ioUnit);
     }},
    // The lines that follow a declaration: the unit's tries, backup, enabled channels; a
    // point's scale, range, units and coefficients. Kept only where a read shows them.
    {"BRD.TRIES",
     [](Run& run, Source&) {
         run.PopInteger();
         PopKind(run, Object::ioUnit, "I/O unit");
     }},
    {"REDUNDANT.BRD",
     [](Run& run, Source&) {
         run.PopInteger();
         PopKind(run, Object::ioUnit, "I/O unit");
     }},
    {"ENABLES!",
     [](Run& run, Source&) {
         PopKind(run, Object::ioUnit, "I/O unit");
         run.Pop();
     }},
    {"SET.SCALE",
     [](Run& run, Source&) {
         PopPoint(run);
         run.PopReal();
         run.PopReal();
     }},
    {"SET.RANGE",
     [](Run& run, Source&) {
         PopPoint(run);
         run.PopReal();
         run.PopReal();
     }},
    {"SET.PT.PARMS",
     [](Run& run, Source&) {
         PopPoint(run);
         const int64_t count = run.PopInteger();
         for (int64_t index = 0; index < count; ++index)
             run.PopReal();
     }},
    {"SET.UNITS", [](Run& run, Source& source) { PopPoint(run).io->units = source.Delimited('\x16'); }},
    // Points at run time.
    {"IN.F!POINT",
     [](Run& run, Source&) {
         Io& io = *PopPoint(run).io;
         io.external = run.PopReal();
         Settle(io);
     }},
    {"IN.I!POINT",
     [](Run& run, Source&) {
         Io& io = *PopPoint(run).io;
         SetState(io, run.PopInteger() != 0, /*channel=*/true);
         Settle(io);
     }},
    {"TURN.ON", [](Run& run, Source&) { Switch(run, true); }},
    {"TURN.OFF", [](Run& run, Source&) { Switch(run, false); }},
    {"ON?", [](Run& run, Source&) { run.Push(Value::Integer(PopPoint(run).io->internalBits & kOn ? -1 : 0)); }},
    {"OFF?", [](Run& run, Source&) { run.Push(Value::Integer(PopPoint(run).io->internalBits & kOn ? 0 : -1)); }},
    {"+LATCH@", ReadLatch<kOnLatch>},
    {"-LATCH@", ReadLatch<kOffLatch>},
    {"CLR.+LATCH", ClearLatch<kOnLatch>},
    {"CLR.-LATCH", ClearLatch<kOffLatch>},
    {"CNTR@I", [](Run& run, Source&) { run.Push(Value::Integer(static_cast<int64_t>(PopPoint(run).io->internal))); }},
    {"CLR.CNTR",
     [](Run& run, Source&) {
         Io& io = *PopPoint(run).io;
         io.internal = io.external = 0;
     }},
    {"CLR.PULSE@F",
     [](Run& run, Source&) {
         Io& io = *PopPoint(run).io;
         run.Push(Value::Real(io.internal));
         io.internal = io.external = 0;
     }},
    {"F!TPO.",
     [](Run& run, Source&) {
         Io& io = *PopPoint(run).io;
         io.internal = run.PopReal();
         Settle(io);
     }},
    {"F!TPO%",
     [](Run& run, Source&) {
         Io& io = *PopPoint(run).io;
         io.internal2 = run.PopReal();
         Settle(io);
     }},
    // The debugger's point block: ( point -- ) and ( point n -- ) answer it; POINT!K takes one.
    {"POINT@P", [](Run& run, Source&) { run.out += PointBlock(run, PopPoint(run)); }},
    {"XPOINT@P",
     [](Run& run, Source&) {
         run.PopInteger();
         run.out += PointBlock(run, PopPoint(run));
     }},
    {"POINT!K",
     [](Run& run, Source& source) {
         Object& point = PopPoint(run);
         WritePointBlock(point, source.Raw(kPointBlockSize));
     }},
    // PID loops.
    {"PID@P", [](Run& run, Source&) { run.out += LoopBlock(run, PopLoop(run)); }},
    {"PID@", [](Run& run, Source&) { run.out += LoopBlock(run, PopLoop(run)); }},
    {"PID!K",
     [](Run& run, Source& source) {
         Object& loop = PopLoop(run);
         const std::string packet = source.RawRest();
         uint64_t mask = 0;
         int16_t length = 0;
         if (packet.size() >= kPidPacketHead) {
             std::memcpy(&length, packet.data() + 2, sizeof length);
             std::memcpy(&mask, packet.data() + 6, sizeof mask);
         }
         if (packet.size() < kPidPacketHead || packet[4] != 2 || length < 10 ||
             packet.size() != static_cast<size_t>(length) + 4 ||
             static_cast<size_t>(std::popcount(mask)) * 4 != packet.size() - kPidPacketHead)
             throw Failure{kBadValue, "a PID packet of " + std::to_string(packet.size()) + " bytes"};
         loop.io->enabled = packet[5] != 0;
         size_t at = kPidPacketHead;
         for (int bit = 0; bit < 64; ++bit) {
             if (!(mask >> bit & 1))
                 continue;
             if (bit < 32 && kLoopFieldOfBit[bit] != kNoField)
                 std::memcpy(loop.io->loop.data() + kLoopFieldOfBit[bit], packet.data() + at, 4);
             at += 4;
         }
         if (mask & 0x8)
             DriveLoopOutput(run, *loop.io);
     }},
    {"IN.!PID",
     [](Run& run, Source&) {
         Object& loop = PopLoop(run);
         // The older form: the input alone.
         if (run.stack->empty() || run.stack->back().kind != Value::integer) {
             SetFloat(loop.io->loop, kLoopInput, run.PopReal());
             return;
         }
         const auto mask = static_cast<uint64_t>(run.PopInteger());
         for (int bit = 0; bit < 32; ++bit) {
             if (!(mask >> bit & 1))
                 continue;
             if (bit == 17) {
                 const auto mode = static_cast<int32_t>(run.PopInteger());
                 std::memcpy(loop.io->loop.data() + kLoopMode, &mode, sizeof mode);
             } else if (kLoopFieldOfBit[bit] != kNoField) {
                 SetFloat(loop.io->loop, kLoopFieldOfBit[bit], run.PopReal());
             } else {
                 run.Pop();
             }
         }
         if (mask & 0x8)
             DriveLoopOutput(run, *loop.io);
     }},
    {"PID.PV@", FetchLoopField<kLoopInput>},
    {"PID.SP!", StoreLoopField<kLoopSetpoint>},
    {"PID.SP@", FetchLoopField<kLoopSetpoint>},
    {"PID.OUT!", StoreLoopField<kLoopOutput>},
    {"PID.OUT@", FetchLoopField<kLoopOutput>},
    {"PID.GAIN!", StoreLoopField<kLoopGain>},
    {"PID.GAIN@", FetchLoopField<kLoopGain>},
    {"PID.TUNEI!", StoreLoopField<kLoopIntegral>},
    {"PID.TUNEI@", FetchLoopField<kLoopIntegral>},
    {"PID.TUNED!", StoreLoopField<kLoopDerivative>},
    {"PID.TUNED@", FetchLoopField<kLoopDerivative>},
    {"PID.SCAN!", StoreLoopField<kLoopScan>},
    {"PID.SCAN@", FetchLoopField<kLoopScan>},
    {"PID.MODE!",
     [](Run& run, Source&) {
         Object& loop = PopLoop(run);
         const auto mode = static_cast<int32_t>(run.PopInteger());
         std::memcpy(loop.io->loop.data() + kLoopMode, &mode, sizeof mode);
     }},
    {"PID.MODE@", [](Run& run, Source&) { run.Push(Value::Integer(LoopMode(*PopLoop(run).io))); }},
    {"PID.AUTO?", [](Run& run, Source&) { run.Push(Value::Integer(LoopMode(*PopLoop(run).io) == 0 ? -1 : 0)); }},
    // Event/reactions.
    {"E/R@P",
     [](Run& run, Source&) {
         const Io& io = *PopReaction(run).io;
         run.out.append(reinterpret_cast<const char*>(io.reaction.data()), io.reaction.size());
     }},
    {"E/R!K",
     [](Run& run, Source& source) {
         Io& io = *PopReaction(run).io;
         const std::string block = source.Raw(kReactionBlockSize);
         // The internal bytes: scan, interrupt enable, occurring, occurred, the held value.
         for (size_t offset : {3, 5, 7, 9})
             io.reaction[offset] = static_cast<uint8_t>(block[offset]);
         std::memcpy(io.reaction.data() + 11, block.data() + 11, 4);
     }},
    {"E/R.ENABLE", SetReactionByte<3, 1>},
    {"E/R.DISABLE", SetReactionByte<3, 0>},
    {"E/R.CLR", SetReactionByte<9, 0>},
    {"E/R.ENABLED?", [](Run& run, Source&) { run.Push(Value::Integer(PopReaction(run).io->reaction[3] ? -1 : 0)); }},
    {"E/R.OCCURRED?", [](Run& run, Source&) { run.Push(Value::Integer(PopReaction(run).io->reaction[9] ? -1 : 0)); }},
    {"E/R.OCCURRING?", [](Run& run, Source&) { run.Push(Value::Integer(PopReaction(run).io->reaction[7] ? -1 : 0)); }},
    // Units, and anything with a live state that can be switched off.
    {"ENABLE", [](Run& run, Source&) { PopIo(run).io->enabled = true; }},
    {"DISABLE", [](Run& run, Source&) { PopIo(run).io->enabled = false; }},
    {"ENABLE.UNIT", [](Run& run, Source&) { PopKind(run, Object::ioUnit, "I/O unit").io->enabled = true; }},
    {"DISABLE.UNIT", [](Run& run, Source&) { PopKind(run, Object::ioUnit, "I/O unit").io->enabled = false; }},
    {"UNIT.ENABLED?",
     [](Run& run, Source&) {
         run.Push(Value::Integer(PopKind(run, Object::ioUnit, "I/O unit").io->enabled ? -1 : 0));
     }},
    {"SET.TARGET.STATE",
     [](Run& run, Source&) {
         PopKind(run, Object::ioUnit, "I/O unit");
         for (int count = 0; count < 3; ++count)
             run.PopInteger();
     }},
    {"CONFIG_PORTS", [](Run&, Source&) {}},
    {"CLEARIOEE", [](Run& run, Source&) { PopKind(run, Object::ioUnit, "I/O unit"); }},
    {"WRITEEE", [](Run& run, Source&) { PopKind(run, Object::ioUnit, "I/O unit"); }},
    {"BOARD@P",
     [](Run& run, Source&) {
         const Object& unit = PopKind(run, Object::ioUnit, "I/O unit");
         std::string block(kUnitBlockSize, '\0');
         block[2] = static_cast<char>(unit.io->enabled ? 1 : 0);
         run.out += block;
     }},
    {"SECTION@P",
     [](Run& run, Source&) {
         run.PopInteger();
         const Object& unit = PopKind(run, Object::ioUnit, "I/O unit");
         std::string block(9, '\0');
         block[6] = static_cast<char>(unit.io->enabled ? 1 : 0);
         block[7] = 1;
         block[8] = 1;
         run.out += block;
     }},
    {"BOARD.PID@P",
     [](Run& run, Source&) {
         const Object& unit = PopKind(run, Object::ioUnit, "I/O unit");
         const std::string unitName = Lower(unit.name);
         std::string block(11, '\0');
         block[2] = static_cast<char>(unit.io->enabled ? 1 : 0);
         uint32_t present = 0;
         int slot = 0;
         for (const Entry& entry : run.program.dictionary) {
             if (slot >= kUnitLoopSlots || !entry.object || entry.object->kind != Object::pidLoop ||
                 entry.object->io->unit != unitName)
                 continue;
             Io& loop = *entry.object->io;
             ReadLoopInput(run, loop);
             present |= 1u << slot++;
             for (size_t offset : {kLoopInput, kLoopSetpoint, kLoopOutput})
                 block.append(reinterpret_cast<const char*>(loop.loop.data() + offset), 4);
         }
         std::memcpy(block.data() + 7, &present, sizeof present);
         run.out += block;
     }},
};

} // namespace

const std::unordered_map<std::string, Primitive>& IoWords() {
    return kWords;
}

Value FetchPoint(const Object& point) {
    const Io& io = *point.io;
    if (io.digital && io.feature.empty())
        return Value::Integer(io.internalBits & kOn ? -1 : 0);
    if (IsCounting(io.feature))
        return Value::Integer(static_cast<int64_t>(io.internal));
    return Value::Real(io.internal);
}

void StorePoint(Object& point, const Value& value) {
    Io& io = *point.io;
    const double number = value.kind == Value::floating ? value.real : static_cast<double>(value.number);
    if (value.kind != Value::floating && value.kind != Value::integer)
        throw Failure{kWrongType, "a number is expected"};
    if (io.digital && io.feature.empty())
        SetState(io, number != 0, /*channel=*/false);
    else
        io.internal = number;
    if (io.output)
        Settle(io);
}

void SetChannelValue(Object& point, double value) {
    if (point.kind == Object::ioPoint && point.io)
        ApplyChannelValue(*point.io, value);
}

} // namespace fake_engine
