#pragma once
// A fake control engine: a real TCP server on 127.0.0.1 that speaks the communication
// library's framing, on threads of its own (one accepting, one per connection). Tests start it
// on port 0 (the system picks a free port); `zel-fake-engine` runs the same server by hand.
//
// It answers from rules first: a rule maps a command (exact text, prefix or pattern) to a
// sequence of replies, one per matching request, the last one repeating. A reply is a status
// with bytes, optionally late, or a fault: the connection closed, a frame cut short, an absurd
// length or a frame too short to be a reply. Without a rule the engine answers what it knows:
//   - while the powerup flag is set every command answers -4 until a powerup clear;
//   - every other command goes to the controller model (FakeEngineModel), which the downloaded
//     files fill: the strategy's words, variables, tables, strings, pointers and charts as tasks,
//     the stamp words, breakpoint slots, the engine's lock, the pending area of a connection
//     opened for a background download, the firmware revision and feature word;
//   - "STREAM.PVARS" starts the stream of persistent values, which read-more requests return
//     block by block and then end with -513;
//   - the redundancy request returns the 789-byte block; requests 1 to 6 set its start value.
// The model's time moves by Tick (or the word FAKE.TICK), or every interval of its clock
// (StartClock) when one runs. Every request is recorded (connection number, kind, payload).
//
// Faults on purpose (SetFaults, the options of zel-fake-engine, the fault lines of a rules text)
// act on every command they match, after the rules: a reply held until the engine's time has
// moved on, a command dropped without a reply, answered "busy" or answered short, and one
// connection cut after a number of bytes. A file chunk counts as the command "FILE name", name
// being its file's name without folders.

#include "engine/FakeEngineModel.h"

#include <condition_variable>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

class FakeControlEngine {
public:
    // Request kinds of the framing.
    enum Kind : uint8_t {
        kOpen = 1,
        kText = 2,
        kBinary = 3,
        kReadMore = 4,
        kEndExchange = 5,
        kPowerupClear = 6,
        kSetOption = 7,
        kExchangeSetting = 8,
        kFileChunk = 9,
        kRedundancy = 10,
    };
    static constexpr int16_t kUnknownWord = -1;
    static constexpr int16_t kPowerupClearExpected = -4;
    static constexpr int16_t kEndOfStream = -513;
    static constexpr size_t kRedundancyBlockSize = 789;

    enum class Fault {
        none,
        close,        // the connection closes instead of replying
        truncate,     // half a reply frame, then the connection closes
        absurdLength, // a frame header claiming 4 GB
        malformed,    // a frame too short to hold a reply
        drop          // no reply at all; the connection goes on
    };
    struct Reply {
        Reply(int16_t status_ = 0, std::string bytes_ = {}, int delayMs_ = 0, Fault fault_ = Fault::none)
            : status(status_), bytes(std::move(bytes_)), delayMs(delayMs_), fault(fault_) {}
        int16_t status;
        std::string bytes;
        int delayMs; // wall time
        Fault fault;
        int64_t holdUntilMs = -1; // engine time the reply waits for (-1: none)
    };
    static constexpr int16_t kBusy = -433;
    // The faults on purpose. A command matches a fault's command text when the text's words
    // stand in it as whole words, in order and together, compared without regard to case.
    struct Faults {
        std::vector<std::pair<std::string, int>> delays; // command, engine milliseconds
        std::vector<std::string> drops;
        std::vector<std::string> busy;   // answered kBusy, not carried out
        std::vector<std::string> shorts; // the reply's bytes halved; a reply without bytes
                                         // becomes a frame too short to be one
        std::optional<int64_t> cutAfter; // the first connection to carry more bytes (requests
                                         // and replies) is cut there, once
        bool Empty() const {
            return delays.empty() && drops.empty() && busy.empty() && shorts.empty() && !cutAfter;
        }
        // Adds the other's faults; its cut, when it has one, replaces this one's.
        void Append(const Faults& more) {
            delays.insert(delays.end(), more.delays.begin(), more.delays.end());
            drops.insert(drops.end(), more.drops.begin(), more.drops.end());
            busy.insert(busy.end(), more.busy.begin(), more.busy.end());
            shorts.insert(shorts.end(), more.shorts.begin(), more.shorts.end());
            if (more.cutAfter)
                cutAfter = more.cutAfter;
        }
    };
    // Reads one fault: the option's name without "--" (delay, drop, busy, short-reply,
    // cut-after) and its value ("COMMAND:MS" for delay, BYTES for cut-after, else COMMAND);
    // false with *error when the value is not understood.
    static bool ParseFault(const std::string& name, const std::string& value, Faults* faults,
                           std::string* error);
    // Reads "NAME=VALUE" of --set: a point's name and a number.
    static bool ParsePointValue(const std::string& text, std::string* name, double* value);
    // Whether a command (or "FILE name") matches a fault's command text.
    static bool FaultMatches(const std::string& fault, const std::string& command);
    enum class Match { exact, prefix, pattern };
    struct Rule {
        Match match = Match::exact;
        std::string command;
        std::vector<Reply> replies;
    };
    struct Request {
        int connection = 0;
        uint8_t kind = 0;
        std::string bytes;
    };

    FakeControlEngine();
    FakeControlEngine(const FakeControlEngine&) = delete;
    FakeControlEngine& operator=(const FakeControlEngine&) = delete;
    ~FakeControlEngine();

    // Listens on 127.0.0.1 at the port (0: any free one); false when it cannot.
    bool Start(uint16_t port = 0);
    void Stop();
    uint16_t Port() const { return m_port; }
    // "127.0.0.1:<port>".
    std::string Address() const;

    // Rules are tried in the order added; a bad pattern is refused (false).
    bool AddRule(const Rule& rule);
    bool AddRule(Match match, const std::string& command, std::vector<Reply> replies);
    void ClearRules();
    // What a rules text holds besides its rules: "powerup" sets the powerup flag; "memory N",
    // "firmware TEXT", "features WORD" and "tick MS" set the model's settings; "set NAME VALUE"
    // a point's channel; the fault lines the faults.
    struct RulesText {
        std::vector<Rule> rules;
        bool powerup = false;
        std::optional<int64_t> memoryBytes;
        std::optional<std::string> firmware;
        std::optional<uint32_t> features;
        std::optional<int> tickMs;
        std::map<std::string, double> pointValues;
        Faults faults;
    };
    // Reads rules and directives from text, one a line (see ParseRules); false with the line
    // named in *error when a line is not understood, and then nothing is added.
    bool LoadRules(std::istream& in, std::string* error);
    // The rules text: '#' starts a comment; a directive of RulesText, a fault line
    //   delay "command" MS | drop "command" | busy "command" | short-reply "command" |
    //   cut-after BYTES
    // or a rule
    //   exact|prefix|pattern "command" -> reply ; reply ...
    // where a reply is any of: a status number, a "quoted" byte text, delay <ms>, close,
    // truncate, absurd, malformed. Quoted texts take C escapes (\n \r \t \\ \" \0 \xHH).
    static bool ParseRules(std::istream& in, RulesText* parsed, std::string* error);
    // Parses the number of a directive or option: decimal, or hexadecimal after "0x".
    static bool ParseSetting(const std::string& text, int64_t min, int64_t max, int64_t* value);

    // State.
    void SetPowerup(bool powerup);
    bool IsPowerup() const;
    // Opens whose flags share a bit with the mask (every open for mask 0) answer the status.
    void RefuseOpens(uint32_t flagsMask, int16_t status);
    // The faults on purpose from now on (replacing the earlier ones; a cut is armed again).
    void SetFaults(const Faults& faults);
    Faults GetFaults() const;
    // What a point's channel holds (see FakeEngineModel::SetPointValue).
    void SetPointValue(const std::string& name, double value);
    // The text a defined word prints (the stamp words); false while the word is not defined.
    bool LearntWord(const std::string& word, std::string* text) const;
    // An integer table of the model by its name without "}".
    std::vector<int32_t> Table(const std::string& name) const;

    // ---- The controller model ----
    FakeEngineModel::Settings GetSettings() const;
    void SetSettings(const FakeEngineModel::Settings& settings);
    // Loads a text as a downloaded file would.
    void LoadProgram(const std::string& text);
    // Moves the model's time on; StartClock moves it one tick every interval (milliseconds,
    // at least 1) until Stop.
    void Tick(int count = 1);
    void StartClock(int intervalMs);
    // A chart's status word and position (name without "&"), and what a download skipped.
    uint32_t TaskStatus(const std::string& name) const;
    std::string TaskPosition(const std::string& name) const;
    bool IsDefined(const std::string& word) const;
    std::vector<std::string> SkippedWords() const;
    int LockHolder() const;
    bool HasPendingProgram() const;

    void SetPersistentValues(const std::string& bytes);
    void SetRedundancyBlock(const std::vector<uint8_t>& block);
    std::vector<uint8_t> RedundancyBlock() const;
    // Sets the two values the debugger reads: the kind at offset 765 and the start at 785.
    void SetRedundancyStart(int32_t kind, int32_t start);
    // The files downloaded so far, by name.
    std::map<std::string, std::string> Files() const;

    // The requests received, in order, and the command texts among them.
    std::vector<Request> Requests() const;
    std::vector<std::string> Commands() const;
    void ClearRequests();
    // Connections accepted so far.
    int ConnectionCount() const;

private:
    struct Client;
    struct CompiledRule {
        Rule rule;
        std::regex pattern;
        size_t next = 0;
    };

    void AcceptLoop();
    void Serve(std::shared_ptr<Client> client);
    // The reply to a request; false when the connection is to be closed without one.
    Reply Answer(Client& client, uint8_t kind, const std::string& payload);
    Reply AnswerCommand(Client& client, const std::string& payload, bool binary);
    Reply AnswerBuiltIn(Client& client, const std::string& command, const std::string& payload, bool binary);
    Reply AnswerChunk(Client& client, const std::string& payload);
    // The faults on purpose for a command: before it is carried out (drop, busy) and on its
    // reply (delay, short). The caller holds the lock.
    bool FaultBefore(const std::string& command, Reply* reply) const;
    void FaultAfter(const std::string& command, Reply* reply) const;
    bool SleepUnlessStopping(int milliseconds);
    // Waits until the engine's time reaches the mark; false when the engine stops first.
    bool WaitForEngineTime(int64_t untilMs);
    // Whether the connection, having carried so many bytes, is to be cut before sending or
    // reading count more; when it is, *allowed is how many of them may still pass.
    bool CutDue(int64_t carried, int64_t count, int64_t* allowed);

    int m_listenFd = -1;
    uint16_t m_port = 0;
    std::thread m_acceptThread;
    std::thread m_clockThread;
    mutable std::mutex m_mutex; // guards everything below
    std::condition_variable m_stopping;
    std::condition_variable m_timeMoved;
    bool m_bStopping = false;
    std::vector<std::shared_ptr<Client>> m_clients;
    int m_nConnections = 0;
    std::vector<CompiledRule> m_rules;
    std::vector<Request> m_requests;
    bool m_bPowerup = false;
    uint32_t m_refusedFlags = 0;
    int16_t m_refusedStatus = 0;
    bool m_bRefuse = false;
    Faults m_faults;
    bool m_bCutDone = false;
    FakeEngineModel m_model;
    std::string m_persistentValues;
    std::vector<uint8_t> m_redundancy;
    std::map<std::string, std::string> m_files;
};
