#pragma once
// The inside of the fake engine's controller (FakeEngineModel): the words a text is made of, the
// values on the stack, the objects a download declares, the program that holds them, and the run
// that interprets a text. Only the model's own files include this.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FakeEngineModel;

namespace fake_engine {

// Statuses of the engine's answers.
inline constexpr int16_t kUnknownWord = -1;
inline constexpr int16_t kBadIndex = -12;
inline constexpr int16_t kNoObject = -28;
inline constexpr int16_t kWrongType = -29;
inline constexpr int16_t kBadValue = -69;

// A word that failed: the status and the text the engine answers with.
struct Failure {
    int16_t status;
    std::string reply;
};

// ASCII lower case: the dictionary finds names without regard to case.
std::string Lower(std::string_view text);

struct Token {
    enum Kind : uint8_t {
        word,
        literal, // " text" : pushes the text
        printing // ." text" : prints the text
    };
    Kind kind = word;
    std::string text;
    int line = 0; // the line of the source, for the entries of a task table
};

struct Value {
    enum Kind : uint8_t {
        integer,
        floating,
        string,
        object,  // an object of the dictionary, by its lower-case name
        element, // an element of a string table or a string variable: the object and number
        word     // a word's execution token (what ' pushes), by its name as defined
    };
    Kind kind = integer;
    int64_t number = 0;
    double real = 0;
    std::string text;

    static Value Integer(int64_t n) { return {integer, n, 0, {}}; }
    static Value Real(double r) { return {floating, 0, r, {}}; }
    static Value Text(std::string t) { return {string, 0, 0, std::move(t)}; }
};

// Where a task stands in one table: its chart's task table, or the code table of a subroutine
// it called ("&name.CODE").
struct Frame {
    std::string table;
    size_t entry = 0; // the entry of the table it stands at
    // The entry under way: its code, the next word, its line, its stack and its jump.
    bool started = false;
    std::vector<Token> code;
    size_t pc = 0;
    int line = 0;
    std::vector<Value> stack;
    int64_t jump = 0;
    std::vector<Value> arguments; // a call's arguments, the last pushed last (PARAM)
};

// A chart's task and where it stands: frames[0] in the chart, a frame more for each call under
// way; the last frame runs.
struct Task {
    std::string table; // the task table word (T: ... T;) SETTASK gave it
    bool running = false;
    bool suspended = false;
    bool stepMode = false;
    bool breakpointsOn = false;
    bool paused = false;
    // It paused where it arrived at a breakpoint (kept until it arrives at the next block).
    bool atBreakpoint = false;
    bool autoStep = false;
    // While a step over or out runs calls through: step mode pauses only at this many frames
    // or fewer (0: at any depth).
    size_t stepLevel = 0;
    std::vector<Frame> frames;
    uint32_t starts = 0; // how often it was started
    int64_t pausedAtMs = 0;

    Frame& Top() { return frames.back(); }
};

// The live state of an I/O unit, a point, a PID loop or an event/reaction: what its reads
// answer and its writes change. Internal values are what the strategy sees, external values
// what the unit's channels hold; an output's external value follows its internal one.
struct Io {
    std::string unit; // the owning unit's lower-case name (points, PID loops, event/reactions)
    bool enabled = true;
    // Points.
    bool output = false;
    bool digital = false;
    std::string feature;                 // a digital point's feature word (COUNTER, TPO...); "" standard
    double internal = 0, external = 0;   // an analog value, or a digital feature's value
    double internal2 = 0, external2 = 0; // a time-proportional output's percent
    uint8_t internalBits = 0, externalBits = 0; // digital: 1 on-latch, 2 off-latch, 4 on
    std::string units;
    // PID loops: the internal part of the loop's block (input, setpoint, output, gain...), and
    // the lower-case names of the points it reads and drives ("" none).
    std::array<uint8_t, 192> loop{};
    std::string inputPoint, outputPoint;
    // Event/reactions: the 19-byte block.
    std::array<uint8_t, 19> reaction{};
};

struct Object {
    enum Kind : uint8_t {
        integer,
        integer64,
        floating,
        downTimer,
        upTimer,
        string,
        handle,
        integerTable,
        integer64Table,
        realTable,
        textTable,
        pointer,
        pointerTable,
        chartTask,
        subroutine,
        // The I/O of FakeEngineIo.cpp: their state is the object's io.
        ioUnit,
        ioPoint,
        pidLoop,
        eventReaction,
        eventGroup
    };
    Kind kind = integer;
    std::string name; // as declared, with its sign
    int64_t flags = 0;
    size_t width = 0;               // strings: the longest text
    std::vector<int64_t> integers;  // the integer kinds
    std::vector<double> reals;      // floats and timers
    std::vector<std::string> texts; // strings; pointers: the lower-case name of the target
    std::unique_ptr<Task> task;
    std::unique_ptr<Io> io;

    bool IsNumericVariable() const { return kind <= upTimer; }
    bool IsTable() const { return kind >= integerTable && kind <= textTable; }
    bool IsReal() const {
        return kind == floating || kind == downTimer || kind == upTimer || kind == realTable;
    }
    size_t Size() const;
    int64_t Bytes() const;
};

struct Entry {
    enum Kind : uint8_t {
        colon,    // : NAME ... ;
        table,    // T: NAME ... T; : one entry per line
        declared, // a declared object; the word pushes it
        marker    // NEW, CREATE: a place to forget back to
    };
    Kind kind = colon;
    std::string name;
    std::vector<Token> body;
    std::vector<std::vector<Token>> entries;
    std::shared_ptr<Object> object;
};

struct Breakpoint {
    bool used = false;
    std::string word; // the block word, as defined
    int64_t extra = 0;
};

inline constexpr int kBreakpointSlots = 16;

// What a download leaves in the engine: its dictionary, and the slots and marks that belong to it.
struct Program {
    std::vector<Entry> dictionary;
    std::unordered_map<std::string, size_t> index; // lower-case name -> the latest entry
    // A definition a text began and has not ended (": _InitPorts2 " and then " ; ").
    std::optional<Entry> building;
    std::string buildingEnd; // the word that ends it: ";", "T;" or "ENDCODE"
    int buildingLine = -1;
    // The subroutine declared last (SUBR): its code table (CODE ... ENDCODE) follows it.
    std::string lastSubroutine;
    Breakpoint breakpoints[kBreakpointSlots];
    bool autorun = false;
    bool checked = false;

    const Entry* Find(std::string_view name) const;
    Entry* Find(std::string_view name);
    Object* FindObject(std::string_view name);
    void Add(Entry entry);
    // Forgets the latest entry of the name and every entry after it; false when none has it.
    bool Forget(std::string_view name);
    int64_t Bytes() const;
    // Every task, in the order declared.
    std::vector<std::shared_ptr<Object>> Tasks();
};

// Where a run reads its words: a text (a command, a downloaded file) or a definition's body.
class Source {
public:
    explicit Source(std::string_view text) : m_text(text), m_bText(true) {}
    Source(const std::vector<Token>& body, size_t pc) : m_body(&body), m_pc(pc) {}

    bool Next(Token& token);
    // The next line of a text, the rest of the current one skipped ($INN).
    std::string NextLine();
    // The count bytes after the next carriage return of a text ($#IN, TRange!, POINT!K).
    std::string Raw(size_t count);
    // The count bytes that follow directly.
    std::string Take(size_t count);
    // Every byte after the next carriage return of a text (PID!K's block).
    std::string RawRest();
    // The text after one blank up to the delimiter, which is passed over (SET.UNITS).
    std::string Delimited(char delimiter);
    size_t Pc() const { return m_pc; }
    bool IsText() const { return m_bText; }

private:
    std::string_view m_text;
    bool m_bText = false;
    size_t m_pos = 0;
    int m_line = 0;
    const std::vector<Token>* m_body = nullptr;
    size_t m_pc = 0;
};

// One interpretation: the program it works on, its stack and what it prints.
struct Run {
    Run(FakeEngineModel& engine_, Program& program_) : engine(engine_), program(program_) {}

    FakeEngineModel& engine;
    Program& program;
    int connection = 0;
    bool lenient = false; // a word that fails is skipped (downloads, tasks)
    Task* task = nullptr; // the task whose entry runs, if any
    std::vector<Value>* stack = nullptr;
    std::string out;
    int depth = 0;
    bool stopAtLine = false; // a step into: stop after the next LINE.NUM
    bool lineStop = false;
    std::optional<Frame> call; // a subroutine call the task's entry made: the run stops there
    int skipped = 0;

    Value Pop();
    int64_t PopInteger();
    double PopReal();
    void Push(Value value) { stack->push_back(std::move(value)); }
    // The object a value names; kind checked by the caller.
    Object& ObjectOf(const Value& value);
    Object& PopObject();
    Task& PopTask();
    // The next word of the source, for the words that read a name.
    std::string ReadName(Source& source);
};

using Primitive = void (*)(Run& run, Source& source);
// The engine's own words, by their upper-case names.
const std::unordered_map<std::string, Primitive>& ValueWords();
const std::unordered_map<std::string, Primitive>& TaskWords();
const std::unordered_map<std::string, Primitive>& IoWords();
// A point's value as @@ fetches it and as @! stores it (FakeEngineIo.cpp): an analog point's
// float, a digital point's -1 (on) or 0.
Value FetchPoint(const Object& point);
void StorePoint(Object& point, const Value& value);
// What the engine's settings give a point's channel (--set): an analog value, a standard digital
// point's state (nonzero on) or a digital feature's value.
void SetChannelValue(Object& point, double value);

// Interprets a source to its end (or to a failure, which a strict run passes on).
void Interpret(Run& run, Source& source);
// Executes one word of a source.
void Dispatch(Run& run, const Token& token, Source& source);
// Numbers as the engine reads them: 5, -5, 5.. (64-bit), $1F and 0x1F (hexadecimal), 1.5, 1e3.
bool ParseNumber(std::string_view text, Value* value);
std::string FormatInteger(int64_t value);
std::string FormatReal(double value);

} // namespace fake_engine
