// The fake engine's tasks: how a chart's task runs through its table of blocks, pauses at
// breakpoints and in step mode and steps; and the words of the strategy, its tasks, stepping,
// breakpoints, the lock, the pending area and the engine's identity.

#include "engine/FakeEngineModel.h"
#include "engine/FakeEngineProgram.h"

#include <algorithm>

using namespace fake_engine;

namespace {

// A table line that holds only DUMMY: the place before the first block, passed through.
bool IsDummy(const std::vector<Token>& line) {
    return line.size() == 1 && Lower(line[0].text) == "dummy";
}

const Entry* TableOf(const Program& program, const std::string& name) {
    const Entry* table = program.Find(name);
    return table && table->kind == Entry::table ? table : nullptr;
}

constexpr size_t kMaxCallDepth = 16;

void StopTask(Task& task) {
    task.running = false;
    task.suspended = false;
    task.paused = false;
    task.frames.clear();
}

// Moves the running frame to an entry of its table and lets the task arrive there. Past either
// end a call returns to its caller, which finds the call's status (0) on its stack and goes on
// from its word after the call; past the end of the chart's table the task ends.
void MoveTo(FakeEngineModel& engine, Program& program, Task& task, int64_t index) {
    for (;;) {
        if (task.frames.empty()) {
            StopTask(task);
            return;
        }
        Frame& frame = task.Top();
        const Entry* table = TableOf(program, frame.table);
        if (!table || index < 0 || index >= static_cast<int64_t>(table->entries.size())) {
            if (task.frames.size() == 1) {
                StopTask(task);
                return;
            }
            task.frames.pop_back();
            task.Top().stack.push_back(Value::Integer(0));
            return;
        }
        frame.entry = static_cast<size_t>(index);
        frame.started = false;
        frame.line = 0;
        if (!IsDummy(table->entries[frame.entry]))
            break;
        ++index;
    }
    engine.Arrive(program, task);
}

// A call's code table begins with the lines that copy its arguments, up to its DUMMY line: they
// run at once when the call begins. Answers the DUMMY line's entry (the table's end without one).
int64_t RunCallSetUp(FakeEngineModel& engine, Program& program, Task& task) {
    const Entry* table = TableOf(program, task.Top().table);
    if (!table)
        return 0;
    int64_t line = 0;
    for (; line < static_cast<int64_t>(table->entries.size()); ++line) {
        const std::vector<Token>& tokens = table->entries[static_cast<size_t>(line)];
        if (IsDummy(tokens))
            break;
        std::vector<Value> stack;
        Run run{engine, program};
        run.lenient = true;
        run.task = &task;
        run.stack = &stack;
        Source source(tokens, 0);
        Interpret(run, source);
    }
    return line;
}

Program& ProgramOf(Run& run) {
    return run.program;
}

void Pause(FakeEngineModel& engine, Task& task) {
    task.paused = true;
    task.pausedAtMs = engine.NowMs();
}

template <class Action> void ForEachTask(Run& run, Action action) {
    for (const std::shared_ptr<Object>& object : run.program.Tasks())
        action(*object->task);
}

int CountRunning(Run& run) {
    int running = 0;
    ForEachTask(run, [&](Task& task) { running += task.running ? 1 : 0; });
    return running;
}

// ( task -- ): the task's word is done with.
template <void (*action)(Run&, Task&)> void OnTask(Run& run, Source&) {
    Task& task = run.PopTask();
    action(run, task);
}

void StepLine(Run& run, Task& task) {
    if (task.running && task.paused && !task.suspended)
        run.engine.Advance(ProgramOf(run), task, /*toLine=*/true, /*pause=*/true);
}

void StepBlock(Run& run, Task& task) {
    if (task.running && task.paused && !task.suspended)
        run.engine.Advance(ProgramOf(run), task, /*toLine=*/false, /*pause=*/true);
}

// How many blocks a step over or out runs at most before it pauses anyway (a call that never
// comes back).
constexpr int kMaxStepBlocks = 100000;

// Runs the paused task's blocks, the blocks of the calls they make included, while the task
// is deeper than the level or (at the level, whole) is still inside a block; then pauses it.
// Step mode stops it only at the level; a breakpoint anywhere stops it where it is.
void RunThrough(Run& run, Task& task, size_t level, bool wholeBlock) {
    if (!task.running || !task.paused || task.suspended)
        return;
    Program& program = ProgramOf(run);
    task.stepLevel = level;
    const auto goesOn = [&] {
        if (!task.running || task.paused || task.frames.empty())
            return false;
        return task.frames.size() > level || (wholeBlock && task.frames.size() == level && task.Top().started);
    };
    int blocks = 0;
    do
        run.engine.Advance(program, task, /*toLine=*/false, /*pause=*/false);
    while (goesOn() && ++blocks < kMaxStepBlocks);
    task.stepLevel = 0;
    if (task.running)
        Pause(run.engine, task);
}

// Step over: the rest of the block the task stands in, a call it makes run through.
void StepOver(Run& run, Task& task) {
    RunThrough(run, task, task.frames.size(), /*wholeBlock=*/true);
}

// Step out: the call under way runs to its end; the task stops in the caller, after the call.
// Outside a call, a step over.
void StepOut(Run& run, Task& task) {
    if (task.frames.size() <= 1)
        StepOver(run, task);
    else
        RunThrough(run, task, task.frames.size() - 1, /*wholeBlock=*/false);
}

// Lets a paused task go on: in step mode one block, else on its way.
void Release(Run& run, Task& task) {
    if (!task.paused)
        return;
    if (task.stepMode)
        StepBlock(run, task);
    else
        task.paused = false;
}

void StepOn(Run& run, Task& task) {
    task.stepMode = true;
    if (task.running && !task.paused)
        Pause(run.engine, task);
}

void SetBreakpoint(Run& run, Source&) {
    const Value third = run.Pop();
    const Value second = run.Pop();
    const Value first = run.Pop();
    auto slotOf = [](const Value& value) {
        if (value.kind != Value::integer || value.number < 0 || value.number >= kBreakpointSlots)
            throw Failure{kBadIndex, "no breakpoint slot " + std::to_string(value.number)};
        return static_cast<size_t>(value.number);
    };
    // "slot ' 1_3 extra BP!" sets; "0 0 slot BP!" frees.
    if (second.kind == Value::word) {
        Breakpoint& slot = run.program.breakpoints[slotOf(first)];
        slot.used = true;
        slot.word = second.text;
        slot.extra = third.kind == Value::integer ? third.number : 0;
        return;
    }
    if (second.kind == Value::integer && second.number == 0)
        run.program.breakpoints[slotOf(third)] = Breakpoint();
    else
        throw Failure{kWrongType, "a block word is expected"};
}

void ReadBreakpoint(Run& run, Source&) {
    const int64_t slot = run.PopInteger();
    if (slot < 0 || slot >= kBreakpointSlots)
        throw Failure{kBadIndex, "no breakpoint slot " + std::to_string(slot)};
    const Breakpoint& breakpoint = run.program.breakpoints[slot];
    run.Push(Value::Integer(breakpoint.used ? breakpoint.extra : 0));
    run.Push(breakpoint.used ? Value{Value::word, 0, 0, breakpoint.word} : Value::Integer(0));
}

// ( task table -- ): the task runs the table's entries (SETTASK, TRANSTASK).
void BindTable(Run& run, Source&) {
    const Value table = run.Pop();
    Task& task = run.PopTask();
    if (table.kind != Value::word)
        throw Failure{kWrongType, "a task table is expected"};
    task.table = table.text;
}

void PrintPosition(Run& run, Task& task) {
    run.out += FakeEngineModel::Position(run.program, task);
}

// Where the task stands in fact: inside the innermost call under way ("&Sub.2 0"), else in
// its chart. The debugger's poll shows it, and opens the call's subroutine when it names one.
void PrintInnermostPosition(Run& run, Task& task) {
    run.out += FakeEngineModel::Position(run.program, task, task.frames.empty() ? 0 : task.frames.size() - 1);
}

const std::unordered_map<std::string, Primitive> kWords = {
    // A task's table and its state.
    {"SETTASK", BindTable},
    {"TRANSTASK", BindTable},
    {"START.T",
     [](Run& run, Source&) {
         Task& task = run.PopTask();
         run.engine.StartTask(run.program, task);
         run.Push(Value::Integer(0));
     }},
    {"STOP.T", OnTask<[](Run&, Task& task) { StopTask(task); }>},
    {"SUSP.T",
     [](Run& run, Source&) {
         Task& task = run.PopTask();
         if (task.running)
             task.suspended = true;
         run.Push(Value::Integer(0));
     }},
    {"CONT.T",
     [](Run& run, Source&) {
         run.PopTask().suspended = false;
         run.Push(Value::Integer(0));
     }},
    {"?BITSTAT",
     [](Run& run, Source&) {
         const Task& task = run.PopTask();
         run.Push(Value::Integer(run.engine.StatusOf(run.program, task)));
     }},
    {"BLOCK?", OnTask<PrintInnermostPosition>},
    {"SUSP.BLOCK?", OnTask<PrintPosition>},
    {"CUR.BLOCK?",
     [](Run& run, Source&) {
         Task& task = run.PopTask();
         const int64_t level = run.PopInteger();
         if (level >= 0)
             run.out += FakeEngineModel::Position(run.program, task, static_cast<size_t>(level));
     }},
    {"CALL.DEPTH",
     [](Run& run, Source&) {
         const Task& task = run.PopTask();
         run.Push(Value::Integer(task.frames.empty() ? 0 : static_cast<int64_t>(task.frames.size() - 1)));
     }},
    {"SUBNUMB.",
     [](Run& run, Source&) {
         run.PopTask();
         run.out += FormatInteger(-1);
     }},
    {"SINCE",
     [](Run& run, Source&) {
         const Task& task = run.PopTask();
         const int64_t since = task.paused ? run.engine.NowMs() - task.pausedAtMs : 0;
         run.Push(Value::Real(static_cast<double>(since) / 1000.0));
     }},
    // Stepping and breakpoints of one task.
    {"STEPON", OnTask<StepOn>},
    {"STEPOFF", OnTask<[](Run&, Task& task) { task.stepMode = false; }>},
    {"STEP", OnTask<Release>},
    {"STEP.IN", OnTask<StepLine>},
    {"STEP.OVER", OnTask<StepOver>},
    {"STEP.OUT", OnTask<StepOut>},
    {"LSTEPON", OnTask<[](Run&, Task& task) { task.autoStep = true; }>},
    {"LSTEPOFF", OnTask<[](Run&, Task& task) { task.autoStep = false; }>},
    {"LSTEP", OnTask<[](Run&, Task&) {}>},
    {"BLITZ", OnTask<[](Run&, Task&) {}>},
    {"BREAKON", OnTask<[](Run&, Task& task) { task.breakpointsOn = true; }>},
    {"BREAKOFF", OnTask<[](Run&, Task& task) { task.breakpointsOn = false; }>},
    {"COPYLOCALPTR", OnTask<[](Run&, Task&) {}>},
    // Every task.
    {"STEPOFF.ALL", [](Run& run, Source&) { ForEachTask(run, [](Task& task) { task.stepMode = false; }); }},
    {"LSTEPOFF.ALL", [](Run& run, Source&) { ForEachTask(run, [](Task& task) { task.autoStep = false; }); }},
    {"STEP.ALL", [](Run& run, Source&) { ForEachTask(run, [&](Task& task) { Release(run, task); }); }},
    {"LSTEP.ALL", [](Run&, Source&) {}},
    {"ANY.TASKS?", [](Run& run, Source&) { run.out += FormatInteger(CountRunning(run)); }},
    {"?STRATSTAT", [](Run& run, Source&) { run.Push(Value::Integer(CountRunning(run) > 0 ? 1 : 0)); }},
    {"_END", [](Run& run, Source&) { ForEachTask(run, StopTask); }},
    // The code of a block, as a task runs it.
    {"LINE.NUM",
     [](Run& run, Source&) {
         const int64_t line = run.PopInteger();
         if (!run.task || run.task->frames.empty() || run.depth != 0)
             return;
         run.task->Top().line = static_cast<int>(line);
         if (run.stopAtLine)
             run.lineStop = true;
     }},
    {"JUMP",
     [](Run& run, Source&) {
         const int64_t jump = run.PopInteger();
         if (run.task && !run.task->frames.empty() && run.depth == 0)
             run.task->Top().jump = jump;
     }},
    // ( arguments... subroutine -- status ): in a task's entry the task goes into the
    // subroutine's code table and comes back with the status; elsewhere it is not carried out.
    {"CALL.SUB",
     [](Run& run, Source&) {
         const Object& subroutine = run.PopObject();
         if (subroutine.kind != Object::subroutine)
             throw Failure{kWrongType, subroutine.name + " is no subroutine"};
         const Entry* code = run.program.Find(subroutine.name + ".CODE");
         if (!run.task || run.task->frames.empty() || run.depth != 0 || !code || code->kind != Entry::table) {
             run.stack->clear();
             run.Push(Value::Integer(0));
             return;
         }
         if (run.task->frames.size() > kMaxCallDepth)
             throw Failure{kBadValue, "calls nest too deep"};
         Frame frame;
         frame.table = code->name;
         frame.arguments = std::move(*run.stack);
         run.stack->clear();
         run.call = std::move(frame);
     }},
    // ( n -- argument ): argument n of the call under way, 0 the last one pushed.
    {"PARAM",
     [](Run& run, Source&) {
         const int64_t number = run.PopInteger();
         if (!run.task || run.task->frames.size() < 2)
             throw Failure{kNoObject, "PARAM ?"};
         const std::vector<Value>& arguments = run.task->Top().arguments;
         if (number < 0 || number >= static_cast<int64_t>(arguments.size()))
             throw Failure{kBadIndex, "no argument " + std::to_string(number)};
         run.Push(arguments[arguments.size() - 1 - static_cast<size_t>(number)]);
     }},
    {"DELAY", [](Run& run, Source&) { run.PopInteger(); }},
    // The breakpoint slots.
    {"BP!", SetBreakpoint},
    {"BP@", ReadBreakpoint},
    {"CLEAR.BREAKS",
     [](Run& run, Source&) {
         for (Breakpoint& slot : run.program.breakpoints)
             slot = Breakpoint();
     }},
    {"L.LOOKUP",
     [](Run& run, Source& source) {
         run.PopObject();
         const std::string name = run.ReadName(source);
         const Entry* entry = run.program.Find(name);
         if (!entry)
             throw Failure{kUnknownWord, name + " ?"};
         run.Push(Value{Value::word, 0, 0, entry->name});
     }},
    // A call's values as the debugger reads them. The calls of a subroutine share its locals
    // here (its declarations are dictionary objects): LOCAL ( task -- ) only checks that the task
    // stands inside a call; LOCAL.PARAM ( number level task -- argument ) gives what the call
    // under way received for the parameter (-3 the argument pushed last, as PARAM 0; the level
    // is not modelled).
    {"PAUSE", [](Run&, Source&) {}},
    {"CONTINUE", [](Run&, Source&) {}},
    {"LOCAL",
     [](Run& run, Source&) {
         const Task& task = run.PopTask();
         if (!task.running || task.frames.size() < 2)
             throw Failure{kNoObject, "LOCAL ?"};
     }},
    {"LOCAL.PARAM",
     [](Run& run, Source&) {
         const Task& task = run.PopTask();
         run.PopInteger();
         const int64_t slot = -run.PopInteger() - 3;
         if (!task.running || task.frames.size() < 2)
             throw Failure{kNoObject, "LOCAL.PARAM ?"};
         const std::vector<Value>& arguments = task.frames.back().arguments;
         if (slot < 0 || slot >= static_cast<int64_t>(arguments.size()))
             throw Failure{kBadIndex, "no parameter " + std::to_string(-slot - 3)};
         run.Push(arguments[arguments.size() - 1 - static_cast<size_t>(slot)]);
     }},
    // The strategy and the engine.
    {"_RUN", [](Run&, Source&) {}},
    {"CLEARERRORS", [](Run&, Source&) {}},
    {"SETTODEFAULTS", [](Run&, Source&) {}},
    {"CLEARLOCALPTR", [](Run&, Source&) {}},
    {"ERRORCOUNT@", [](Run& run, Source&) { run.Push(Value::Integer(0)); }},
    {"SYNC.DATA",
     [](Run& run, Source&) {
         run.PopInteger();
         run.Push(Value::Integer(0));
     }},
    {"MAINT", [](Run& run, Source&) { run.PopInteger(); }},
    {"UNLOCK", [](Run&, Source&) {}},
    {"RELOCK", [](Run&, Source&) {}},
    {"AVAIL",
     [](Run& run, Source&) {
         const int64_t used =
             run.engine.Active().Bytes() + (run.engine.Pending() ? run.engine.Pending()->Bytes() : 0);
         run.Push(Value::Integer(std::max<int64_t>(0, run.engine.GetSettings().memoryBytes - used)));
     }},
    {"MAKECHECK",
     [](Run& run, Source&) {
         const Entry* stamp = run.program.Find("CRCSTAMP");
         if (!stamp || stamp->kind != Entry::colon)
             throw Failure{kNoObject, "CRCSTAMP ?"};
         run.program.checked = true;
     }},
    {"I!AUTORUN", [](Run& run, Source&) { run.program.autorun = run.PopInteger() != 0; }},
    {"BURNIT", [](Run& run, Source&) { run.Push(Value::Integer(0)); }},
    {"DICT.SWAP",
     [](Run& run, Source&) {
         const bool start = run.PopInteger() != 0;
         if (!run.engine.SwapPending()) {
             run.Push(Value::Integer(1));
             return;
         }
         if (start) {
             std::vector<Value> stack;
             Run starter{run.engine, run.engine.Active()};
             starter.connection = run.connection;
             starter.stack = &stack;
             Source word("_RUN");
             Interpret(starter, word);
         }
         run.Push(Value::Integer(0));
     }},
    {"ACQUIRELC",
     [](Run& run, Source&) {
         run.PopReal();
         int& holder = run.engine.LockHolderRef();
         const bool granted = holder == 0 || holder == run.connection;
         if (granted)
             holder = run.connection;
         run.Push(Value::Integer(granted ? 1 : 0));
     }},
    {"RELEASELC",
     [](Run& run, Source&) {
         int& holder = run.engine.LockHolderRef();
         if (holder == run.connection)
             holder = 0;
     }},
    {"REV", [](Run& run, Source&) { run.out += run.engine.GetSettings().firmware; }},
    {"F",
     [](Run& run, Source&) {
         const uint32_t word = run.engine.GetSettings().features;
         for (int shift = 0; shift < 32; shift += 8)
             run.out.push_back(static_cast<char>((word >> shift) & 0xFF));
     }},
    // The fake's own word: the test's clock moves the engine's time.
    {"FAKE.TICK",
     [](Run& run, Source&) {
         const int64_t count = run.PopInteger();
         if (count < 0 || count > 100000)
             throw Failure{kBadValue, "FAKE.TICK takes 0 to 100000 ticks"};
         run.engine.Tick(static_cast<int>(count));
     }},
};

} // namespace

namespace fake_engine {

const std::unordered_map<std::string, Primitive>& TaskWords() {
    return kWords;
}

} // namespace fake_engine

// ---- Running tasks ----

void FakeEngineModel::Tick(int count) {
    for (int tick = 0; tick < count; ++tick) {
        m_nowMs += m_settings.tickMs > 0 ? m_settings.tickMs : 100;
        Program& program = *m_active;
        for (const std::shared_ptr<Object>& object : program.Tasks()) {
            Task& task = *object->task;
            if (task.running && !task.suspended && !task.paused)
                Advance(program, task, /*toLine=*/false, /*pause=*/false);
        }
    }
}

void FakeEngineModel::StartTask(Program& program, Task& task) {
    StopTask(task);
    task.running = true;
    ++task.starts;
    Frame chart;
    chart.table = task.table;
    task.frames.push_back(std::move(chart));
    MoveTo(*this, program, task, 0);
}

void FakeEngineModel::Arrive(Program& program, Task& task) {
    const Frame& frame = task.Top();
    const Entry* table = TableOf(program, frame.table);
    if (!table || frame.entry >= table->entries.size())
        return;
    const std::vector<Token>& line = table->entries[frame.entry];
    const std::string word = line.empty() ? std::string() : Lower(line[0].text);
    // A chart's breakpoints count while they are on; a subroutine's, in any task that calls it.
    const bool breakpointsCount = task.breakpointsOn || task.frames.size() > 1;
    const bool atBreakpoint =
        breakpointsCount &&
        std::any_of(std::begin(program.breakpoints), std::end(program.breakpoints),
                    [&](const Breakpoint& slot) { return slot.used && Lower(slot.word) == word; });
    const bool stepHere = task.stepMode && (task.stepLevel == 0 || task.frames.size() <= task.stepLevel);
    task.atBreakpoint = atBreakpoint;
    if (atBreakpoint || stepHere)
        Pause(*this, task);
}

void FakeEngineModel::Advance(Program& program, Task& task, bool toLine, bool pause) {
    if (task.frames.empty()) {
        StopTask(task);
        return;
    }
    const size_t level = task.frames.size() - 1;
    const uint32_t starts = task.starts;
    {
        Frame& frame = task.Top();
        const Entry* table = TableOf(program, frame.table);
        if (!table || frame.entry >= table->entries.size()) {
            MoveTo(*this, program, task, -1);
            return;
        }
        if (!frame.started) {
            // A block's line holds its word: the task runs the word's code line by line.
            const std::vector<Token>& line = table->entries[frame.entry];
            const Entry* word = line.size() == 1 ? program.Find(line[0].text) : nullptr;
            frame.code = word && word->kind == Entry::colon ? word->body : line;
            frame.pc = 0;
            frame.line = 0;
            frame.jump = 0;
            frame.stack.clear();
            frame.started = true;
        }
    }
    task.paused = false;
    // The run works on copies: the code may stop or start its own task.
    std::vector<Value> stack = task.Top().stack;
    const std::vector<Token> code = task.Top().code;
    Run run{*this, program};
    run.lenient = true;
    run.task = &task;
    run.stack = &stack;
    run.stopAtLine = toLine;
    Source source(code, task.Top().pc);
    fake_engine::Interpret(run, source);
    if (!task.running || task.starts != starts || task.frames.size() != level + 1)
        return; // its own code stopped or restarted it
    Frame& frame = task.Top();
    frame.pc = source.Pc();
    frame.stack = std::move(stack);
    if (run.call) {
        task.frames.push_back(std::move(*run.call));
        MoveTo(*this, program, task, RunCallSetUp(*this, program, task));
    } else if (!run.lineStop) {
        frame.started = false;
        MoveTo(*this, program, task, static_cast<int64_t>(frame.entry) + 1 + frame.jump);
    }
    if (pause && task.running)
        Pause(*this, task);
}

std::string FakeEngineModel::Position(const Program& program, const Task& task, size_t level) {
    if (!task.running || level >= task.frames.size())
        return {};
    const Frame& frame = task.frames[level];
    const Entry* table = TableOf(program, frame.table);
    if (!table || frame.entry >= table->entries.size() || table->entries[frame.entry].empty())
        return {};
    return table->entries[frame.entry][0].text + " " + std::to_string(frame.line);
}

uint32_t FakeEngineModel::StatusOf(const Program& program, const Task& task) const {
    uint32_t status = 0;
    if (task.running)
        status |= kRunning;
    if (task.running && task.suspended)
        status |= kSuspended;
    if (task.stepMode)
        status |= kStepMode;
    // A task paused at a breakpoint of a subroutine it calls reports its breakpoints on, as a
    // chart's own breakpoints do (those count only while on).
    const bool atSubroutineBreakpoint =
        task.running && task.paused && task.atBreakpoint && task.frames.size() > 1;
    if (task.breakpointsOn || atSubroutineBreakpoint)
        status |= kBreakpointsOn;
    if (task.running && task.paused)
        status |= kPaused;
    if (&program == m_pending.get())
        status |= kPending;
    return status;
}
