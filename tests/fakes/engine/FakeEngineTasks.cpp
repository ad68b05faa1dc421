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

const Entry* TableOf(const Program& program, const Task& task) {
    const Entry* table = program.Find(task.table);
    return table && table->kind == Entry::table ? table : nullptr;
}

void StopTask(Task& task) {
    task.running = false;
    task.suspended = false;
    task.paused = false;
    task.started = false;
    task.stack.clear();
}

// Moves the task to an entry of its table and lets it arrive there; past either end it ends.
void MoveTo(FakeEngineModel& engine, Program& program, Task& task, int64_t index) {
    const Entry* table = TableOf(program, task);
    for (;;) {
        if (!table || index < 0 || index >= static_cast<int64_t>(table->entries.size())) {
            StopTask(task);
            return;
        }
        task.entry = static_cast<size_t>(index);
        task.started = false;
        task.line = 0;
        if (!IsDummy(table->entries[task.entry]))
            break;
        ++index;
    }
    engine.Arrive(program, task);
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
    {"BLOCK?", OnTask<PrintPosition>},
    {"SUSP.BLOCK?", OnTask<PrintPosition>},
    {"CUR.BLOCK?",
     [](Run& run, Source&) {
         Task& task = run.PopTask();
         if (run.PopInteger() == 0)
             PrintPosition(run, task);
     }},
    {"CALL.DEPTH",
     [](Run& run, Source&) {
         run.PopTask();
         run.Push(Value::Integer(0));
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
    {"STEP.OVER", OnTask<StepBlock>},
    {"STEP.OUT", OnTask<StepBlock>},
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
         if (!run.task || run.depth != 0)
             return;
         run.task->line = static_cast<int>(line);
         if (run.stopAtLine)
             run.lineStop = true;
     }},
    {"JUMP",
     [](Run& run, Source&) {
         const int64_t jump = run.PopInteger();
         if (run.task && run.depth == 0)
             run.task->jump = jump;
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
    // Subroutine frames are not modelled: a local or a parameter is no object here.
    {"PAUSE", [](Run&, Source&) {}},
    {"CONTINUE", [](Run&, Source&) {}},
    {"LOCAL",
     [](Run&, Source&) {
         throw Failure{kNoObject, "LOCAL ?"};
     }},
    {"LOCAL.PARAM",
     [](Run&, Source&) {
         throw Failure{kNoObject, "LOCAL.PARAM ?"};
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
    MoveTo(*this, program, task, 0);
}

void FakeEngineModel::Arrive(Program& program, Task& task) {
    const Entry* table = TableOf(program, task);
    if (!table || task.entry >= table->entries.size())
        return;
    const std::vector<Token>& line = table->entries[task.entry];
    const std::string word = line.empty() ? std::string() : Lower(line[0].text);
    const bool atBreakpoint =
        task.breakpointsOn &&
        std::any_of(std::begin(program.breakpoints), std::end(program.breakpoints),
                    [&](const Breakpoint& slot) { return slot.used && Lower(slot.word) == word; });
    if (atBreakpoint || task.stepMode)
        Pause(*this, task);
}

void FakeEngineModel::Advance(Program& program, Task& task, bool toLine, bool pause) {
    const Entry* table = TableOf(program, task);
    if (!table || task.entry >= table->entries.size()) {
        StopTask(task);
        return;
    }
    if (!task.started) {
        // A block's line holds its word: the task runs the word's code line by line.
        const std::vector<Token>& line = table->entries[task.entry];
        const Entry* word = line.size() == 1 ? program.Find(line[0].text) : nullptr;
        task.code = word && word->kind == Entry::colon ? word->body : line;
        task.pc = 0;
        task.line = 0;
        task.jump = 0;
        task.stack.clear();
        task.started = true;
    }
    task.paused = false;
    Run run{*this, program};
    run.lenient = true;
    run.task = &task;
    run.stack = &task.stack;
    run.stopAtLine = toLine;
    const std::vector<Token> code = task.code;
    Source source(code, task.pc);
    fake_engine::Interpret(run, source);
    task.pc = source.Pc();
    if (!task.running)
        return; // its own code stopped it
    if (!run.lineStop) {
        task.started = false;
        MoveTo(*this, program, task, static_cast<int64_t>(task.entry) + 1 + task.jump);
    }
    if (pause && task.running)
        Pause(*this, task);
}

std::string FakeEngineModel::Position(const Program& program, const Task& task) {
    const Entry* table = TableOf(program, task);
    if (!task.running || !table || task.entry >= table->entries.size() || table->entries[task.entry].empty())
        return {};
    return table->entries[task.entry][0].text + " " + std::to_string(task.line);
}

uint32_t FakeEngineModel::StatusOf(const Program& program, const Task& task) const {
    uint32_t status = 0;
    if (task.running)
        status |= kRunning;
    if (task.running && task.suspended)
        status |= kSuspended;
    if (task.stepMode)
        status |= kStepMode;
    if (task.breakpointsOn)
        status |= kBreakpointsOn;
    if (task.running && task.paused)
        status |= kPaused;
    if (&program == m_pending.get())
        status |= kPending;
    return status;
}
