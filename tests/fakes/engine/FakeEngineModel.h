#pragma once
// The controller inside the fake control engine: what a download leaves in it and what the
// debugger's commands do to that.
//
// Commands and downloaded files are texts of the engine language, read word by word by a small
// interpreter: numbers and texts go on a stack, a word acts on it. A download declares the
// strategy's words: variables, tables, strings and pointers get storage (their initial values
// come from the download's own store lines), charts become tasks whose table of blocks
// (T: ... T;) says the order of their blocks, and ": NAME ... ;" defines a word (the stamp
// words FILENAME, DATESTAMP, TIMESTAMP and CRCSTAMP, each block's code). A command is strict: its
// first word that fails ends it with the status (-1 and "<word> ?" for a word the engine does
// not know). A downloaded file is lenient: a word that fails (commands this model does not carry
// out) is skipped and counted, and the download goes on. I/O units, points, PID loops and
// event/reactions keep a live state that the debugger's block reads answer and its writes change
// (FakeEngineIo.cpp).
//
// Time moves only by Tick: each tick runs one entry of the table of every task that runs and is
// neither suspended nor paused. A task pauses when it reaches a block that holds a breakpoint
// (while its breakpoints are on) and at every block while it is in step mode; the step commands
// move it one line (STEP.IN, stopping after the block's next LINE.NUM) or one block. A
// subroutine's code is kept (its block words and its CODE ... ENDCODE table); a task's call
// (CALL.SUB) goes into that table, one entry a tick, and comes back with status 0. A block of a
// subroutine that holds a breakpoint pauses every task that reaches it, whatever its chart's
// breakpoints; CALL.DEPTH and CUR.BLOCK? answer the calls under way.
//
// Two programs: the active one, and the pending one that a connection opened for a background
// download fills until DICT.SWAP makes it the active one.
//
// Not thread-safe: the server calls it under its own lock.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fake_engine {
struct Program;
struct Object;
struct Task;
} // namespace fake_engine

class FakeEngineModel {
public:
    struct Settings {
        int64_t memoryBytes = 16 * 1024 * 1024; // what AVAIL counts down from
        std::string firmware = "R10.5a";        // the answer to "Rev"
        uint32_t features = 0;                  // the answer to "F"
        int tickMs = 100;                       // the engine time one tick takes
        // What the channels of I/O points hold (--set NAME=VALUE), by the point's lower-case
        // name without its sign: an analog value, a digital point's state (nonzero on) or a
        // digital feature's value. A point declared later starts with its value.
        std::map<std::string, double> pointValues;
    };
    // Who sends: the connection number, and whether its connection was opened for a
    // background download (its words go to the pending program).
    struct Session {
        int connection = 0;
        bool pending = false;
    };
    struct Answer {
        int16_t status = 0;
        std::string bytes;
    };
    // A task's status word, as ?BITSTAT answers it.
    static constexpr uint32_t kRunning = 0x01;
    static constexpr uint32_t kSuspended = 0x02;
    static constexpr uint32_t kStepMode = 0x04;
    static constexpr uint32_t kBreakpointsOn = 0x08;
    static constexpr uint32_t kPaused = 0x10;
    static constexpr uint32_t kPending = 0x20;

    FakeEngineModel();
    explicit FakeEngineModel(Settings settings);
    FakeEngineModel(const FakeEngineModel&) = delete;
    FakeEngineModel& operator=(const FakeEngineModel&) = delete;
    ~FakeEngineModel();

    // A command: its text, and binary data after its first carriage return where a word reads
    // some.
    Answer Execute(const Session& session, std::string_view payload);
    // A downloaded file.
    void Load(const Session& session, std::string_view text);
    // Runs the tasks count ticks.
    void Tick(int count = 1);
    // A connection ended: a lock it held is free again.
    void EndSession(int connection);
    // Sets what a point's channel holds (a name with or without its sign), now and for every
    // later declaration of the point.
    void SetPointValue(const std::string& name, double value);

    Settings& GetSettings() { return m_settings; }
    const Settings& GetSettings() const { return m_settings; }

    // ---- What tests look at (the active program) ----

    // The text a word's definition prints (the stamp words); false when no such word is defined.
    bool PrintedText(const std::string& word, std::string* text) const;
    bool IsDefined(const std::string& word) const;
    // An integer table by its name without the "}".
    std::vector<int32_t> Table(const std::string& name) const;
    // A task by its name without the "&": ?BITSTAT's word and BLOCK?'s position ("" when none).
    uint32_t TaskStatus(const std::string& name) const;
    std::string TaskPosition(const std::string& name) const;
    // Words of downloaded files and task entries that failed and were skipped, the first 100.
    std::vector<std::string> SkippedWords() const { return m_skipped; }
    bool HasPendingProgram() const { return m_pending != nullptr; }
    // The connection that holds the engine's lock; 0 when it is free.
    int LockHolder() const { return m_nLockHolder; }
    int64_t NowMs() const { return m_nowMs; }

    // ---- For the engine's words (FakeEngineWords.cpp, FakeEngineTasks.cpp) ----

    fake_engine::Program& Active() { return *m_active; }
    fake_engine::Program* Pending() { return m_pending.get(); }
    fake_engine::Program& PendingOrNew();
    // Makes the pending program the active one; false when none is pending.
    bool SwapPending();
    // Forgets everything downloaded.
    void Empty();
    int& LockHolderRef() { return m_nLockHolder; }
    void Skipped(const std::string& word);
    // A task arrives at its entry: breakpoints and step mode pause it there.
    void Arrive(fake_engine::Program& program, fake_engine::Task& task);
    // Runs a task's entry from where it stands: to its end (moving on to the next entry), or
    // with toLine to the next LINE.NUM. Pauses it afterwards when pause is set.
    void Advance(fake_engine::Program& program, fake_engine::Task& task, bool toLine, bool pause);
    void StartTask(fake_engine::Program& program, fake_engine::Task& task);
    // "1_3 0": the block word a task stands at and its line; "" when it stands nowhere. Level 0
    // is the chart's own table, level n the nth call under way ("&name.2 1").
    static std::string Position(const fake_engine::Program& program, const fake_engine::Task& task,
                                size_t level = 0);
    uint32_t StatusOf(const fake_engine::Program& program, const fake_engine::Task& task) const;

private:
    Answer Interpret(const Session& session, std::string_view text, bool lenient);
    const fake_engine::Object* FindTaskObject(const std::string& name) const;

    Settings m_settings;
    std::unique_ptr<fake_engine::Program> m_active;
    std::unique_ptr<fake_engine::Program> m_pending;
    // Programs a swap replaced, kept until the run that swapped is over.
    std::vector<std::unique_ptr<fake_engine::Program>> m_retired;
    int m_nLockHolder = 0;
    int64_t m_nowMs = 0;
    std::vector<std::string> m_skipped;
};
