// The debugger against the built zel-fake-engine started with options: live values of I/O
// points (a digital output written and read back, an analog input given by --set), a breakpoint
// in a subroutine a chart calls (with short subroutine names and without), and each fault on
// purpose on a value read, a download chunk and a status query, which ends in the program's
// message for it while the next command works. The engine's time moves only with the
// debugger's clock; a fault that holds or drops a reply is waited out by a reply time-out that
// can only fire, never by a time the test measures.

#include "DebugDudeTestSupport.h"
#include "NxTestPaths.h"
#include "engine/FakeEngineProcess.h"
#include "fakes/NxTestRowName.h"
#include "fakes/ScriptedDownloadProgress.h"

#include "application/NxDownloadSequences.h"
#include "charts/CSubroutineDoc.h"
#include "core/Faultbook.h"
#include "database/NxControllerList.h"
#include "fakes/DebuggerProcessState.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

#include <QFile>
#include <QTimer>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr int kLongReplyTimeout = 60000;
// The reply time-out of an exchange whose reply is held or dropped: it fires whatever the
// machine's speed, so it only says how long the test waits.
constexpr int kFaultReplyTimeout = 1500;

// A strategy the engine holds from its start (--load): a table, a variable, I/O points.
constexpr const char* kHeldStrategy = R"(: FILENAME ." Tank " ;
3 1073741824 ITABLE }Recipe
7 1 }Recipe TABLE!
1073741824 IVAR ^Count
$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000000 0 BOARD.HMX.T6WB %Rack
 4 $40000001 APOINT  -10.0000 $60  0  1 %Rack 0 POINT.TNG ~Temp
 4 $80000001 SPOINT 0.0      DOUT  0  2 %Rack 0 POINT.TNG ~Pump
)";

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string ErrorText(int16_t status) {
    char text[200];
    FbErrorText(static_cast<uint16_t>(status), text, sizeof text, 0);
    return text;
}

// A debugger engine in an open strategy, connected to the built fake engine "Plant" started with
// the options; the engine's time moves with the debugger's clock over a connection of its own.
class FakeEngineDebugger {
public:
    explicit FakeEngineDebugger(const QStringList& options) : m_engine(options) {
        EnsureCoreApplication();
        ResetDebuggerProcessState();
        m_messages = &m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        m_link = &m_app.SetLinkwire(std::make_unique<LinkwireTcp>());
        m_link->SetControllerNamesFolder(m_folder.path());
        m_link->SetDefaultReplyTimeout(kLongReplyTimeout);
        m_app.m_pStrategyDoc = &m_strategy;
    }
    ~FakeEngineDebugger() {
        if (m_pDude)
            m_pDude->CloseConnections();
        m_strategy.SetDebugDude(nullptr);
        m_link->LwClose(&m_clockHandle);
        m_app.m_pStrategyDoc = nullptr;
        m_app.m_subroutines.clear();
        ResetDebuggerProcessState();
    }
    bool Start() {
        if (m_engine.Address().empty())
            return false;
        char definition[kLwDefinitionSize];
        if (m_link->LwMakeDefinition(definition, m_engine.Address().c_str(), "Clock") != 0 ||
            m_link->LwOpen(&m_clockHandle, definition, 0) != 0)
            return false;
        m_clock = std::make_unique<FakeEngineClock>(*m_link, m_clockHandle);
        NxControllerList& engines = *m_strategy.GetControllerList();
        engines.AddTail(std::make_unique<NxVintraController>("Plant", m_engine.Address()));
        m_strategy.SetActiveController(engines.GetAt(0));
        auto dude = std::make_unique<TestDebugDude>();
        m_pDude = dude.get();
        m_pDude->SetClock(*m_clock);
        m_strategy.SetDebugDude(std::move(dude));
        int connected = 0;
        return m_pDude->ConnectController(engines.GetAt(0), 0, &connected) == 1;
    }
    NxDebugDude& Dude() { return *m_pDude; }
    std::pair<int16_t, std::string> Send(const std::string& command) {
        NxLumenString reply;
        const auto status = static_cast<int16_t>(m_pDude->Transact(command, reply, 1025, 0));
        return {status, reply};
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string path = m_folder.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Folder() const { return m_folder.path().toStdString() + "/"; }

    QTemporaryDir m_folder;
    FakeEngineProcess m_engine;
    LinkTestApp m_app;
    ScriptedMessageService* m_messages = nullptr;
    LinkwireTcp* m_link = nullptr;
    LwHandle m_clockHandle = 0;
    std::unique_ptr<FakeEngineClock> m_clock;
    CStrategyDoc m_strategy;
    TestDebugDude* m_pDude = nullptr;
};

// A file the built engine loads at its start, kept while the test runs.
struct HeldFile {
    HeldFile() : path(folder.filePath("held.crn").toStdString()) {
        std::ofstream(path, std::ios::binary) << kHeldStrategy;
    }
    QTemporaryDir folder;
    std::string path;
};

// ---- I/O ----

TEST(FakeEngineDebuggerTest, ADigitalOutputWrittenIsReadBackAndAnAnalogInputHoldsWhatWasSet) {
    HeldFile held;
    FakeEngineDebugger debugger({"--load", QString::fromStdString(held.path), "--set", "Temp=21.5"});
    ASSERT_TRUE(debugger.Start());
    NxDebugDude& dude = debugger.Dude();
    const NxFileName none;

    NxPointRecord temp{};
    ASSERT_TRUE(dude.ReadPoint("Temp", &temp, 0, -1, -1, none, 0));
    float value = 0;
    std::memcpy(&value, temp.block + 7, sizeof value);
    EXPECT_FLOAT_EQ(value, 21.5f) << "the internal value";
    std::memcpy(&value, temp.block + 11, sizeof value);
    EXPECT_FLOAT_EQ(value, 21.5f) << "the channel";

    NxPointRecord pump{};
    ASSERT_TRUE(dude.ReadPoint("Pump", &pump, 0, -1, -1, none, 0));
    EXPECT_EQ(pump.block[5] & 0x04, 0) << "off after the download";
    pump.block[5] |= 0x04;
    ASSERT_TRUE(dude.WritePoint("Pump", pump, 0, -1, -1, none, 0));
    NxPointRecord again{};
    ASSERT_TRUE(dude.ReadPoint("Pump", &again, 0, -1, -1, none, 0));
    EXPECT_EQ(again.block[5] & 0x04, 0x04) << "on as written";
    EXPECT_EQ(again.block[6] & 0x04, 0x04) << "the output's channel follows";
    EXPECT_TRUE(debugger.m_messages->Texts().empty());
}

// ---- A breakpoint in a subroutine ----

struct SubroutineCase {
    const char* what;
    const char* title;    // the subroutine file's title
    const char* code;     // its compiled code under tests/data
    const char* codeName; // the name the code defines
    bool shortNames;
};

class SubroutineBreakpointTest : public ::testing::TestWithParam<SubroutineCase> {};

TEST_P(SubroutineBreakpointTest, StopsTheCallingTaskInTheSubroutine) {
    const SubroutineCase& c = GetParam();
    FakeEngineDebugger debugger({});
    ASSERT_TRUE(debugger.Start());
    NxDebugDude& dude = debugger.Dude();

    // The subroutine's window is open and the subroutine is included in the strategy.
    CSubroutineDoc subroutine(-7);
    subroutine.SetPathName(debugger.Folder() + c.title + ".isb");
    debugger.m_app.m_subroutines = {{-7, &subroutine}};
    auto entry = std::make_unique<NxSubroutineInfo>();
    entry->SetName(c.title);
    entry->SetFileName(subroutine.GetPathName());
    debugger.m_strategy.GetIncludedSubroutines().Add(std::move(entry));
    debugger.m_strategy.SetUseShortSubroutineNames(c.shortNames ? 1 : 0);

    // The chart Main calls the subroutine from its block 5_1.
    const std::string code = ReadText(NxTestDataDir() + "/compiler/build/" + c.code);
    ASSERT_FALSE(code.empty());
    const std::string chart = NxFormat(": 5_1\n1 LINE.NUM\n  &%s CALL.SUB DROP\n0 JUMP ;\n"
                                       "0 TASK &Main\nT: T5\nDUMMY\n5_1\nT;\n&Main ' T5 SETTASK\n",
                                       c.codeName);
    const std::string file = debugger.WriteFile("plant.crf", code + chart);
    ScriptedDownloadProgress dialog;
    bool downloaded = false;
    RunUnderWindow(dialog, [&] { downloaded = dude.DownloadRunFiles(file, 0, 0, 0, &dialog); });
    ASSERT_TRUE(downloaded);

    // Block 2 of the subroutine, as the Breakpoint Tool sets it: no chart's breakpoints are on.
    ASSERT_TRUE(dude.SetBlockBreakpoint(2, -7, 2, -1, 0, 0));
    ASSERT_TRUE(dude.StartChart("Main", 0));
    uint32_t status = 0;
    NxLumenString position;
    for (int tick = 0; tick < 20 && !(status & 0x10); ++tick) {
        debugger.m_clock->Tick(1);
        ASSERT_TRUE(dude.ReadChartStatus("Main", &status, position, 0));
    }
    EXPECT_EQ(status, 0x01u | 0x08u | 0x10u) << "running, paused at a breakpoint: its breakpoints show on";
    int depth = 0;
    ASSERT_TRUE(dude.ReadCallDepth("Main", &depth, 0));
    EXPECT_EQ(depth, 1);
    NxLumenString level;
    ASSERT_TRUE(dude.ReadCurrentBlockAtLevel(1, "Main", level, 0));
    EXPECT_EQ(level, std::string("&") + c.codeName + ".2 0");
    EXPECT_EQ(position, level) << "the poll sees where the task stands: inside the call";
    EXPECT_TRUE(debugger.m_messages->Texts().empty()) << testing::PrintToString(debugger.m_messages->Texts());
}

INSTANTIATE_TEST_SUITE_P(
    Names, SubroutineBreakpointTest,
    ::testing::Values(SubroutineCase{"fileTitle", "My Sub-1", "my-sub-1.isc", "My_Sub_1", false},
                      SubroutineCase{"shortName", "abc", "abc-short.isc", "_s23691", true}),
    NxTestRowName());

// ---- Faults on purpose ----

enum class Target { valueRead, downloadChunk, statusQuery };

struct FaultCase {
    const char* what;
    QStringList options;
    Target target;
    // The status the exchange ends with, whose text the program shows; 0: no transaction box.
    int16_t status;
    // A message of the program's own instead (empty: none).
    std::string message = {};
    bool holdsTheReply = false; // the engine's time must move on before the next command
    bool waitsOut = false;      // the reply never comes: a short reply time-out ends the wait
};

class FakeEngineFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FakeEngineFaultTest, EndsInTheProgramsMessageAndTheNextCommandWorks) {
    const FaultCase& c = GetParam();
    HeldFile held;
    QStringList options = c.options;
    if (c.target != Target::downloadChunk)
        options << "--load" << QString::fromStdString(held.path);
    FakeEngineDebugger debugger(options);
    ASSERT_TRUE(debugger.Start());
    NxDebugDude& dude = debugger.Dude();
    ScriptedMessageService& messages = *debugger.m_messages;
    if (c.waitsOut) {
        ASSERT_TRUE(dude.SetReplyTimeout(kFaultReplyTimeout, 0));
    }
    // A transaction's box asks Abort, Retry or Ignore; the download's box is an OK box.
    if (c.target != Target::downloadChunk && c.status != 0)
        messages.QueueAnswer(IDIGNORE);

    switch (c.target) {
    case Target::valueRead: {
        NxRangeRecord4 record{};
        record.values[1] = record.values[2] = 0xAAAAAAAA;
        int32_t first = 0;
        int32_t count = 3;
        EXPECT_EQ(dude.ReadTableRange("Recipe", &record, &first, &count, 0, -1, -1, NxFileName(), 0), 0);
        if (c.status == 0) {
            EXPECT_EQ(record.values[2], 0xAAAAAAAAu) << "a value that did not come is not shown as 0";
        }
        break;
    }
    case Target::statusQuery: {
        uint32_t word = 0;
        EXPECT_FALSE(dude.ReadFeatureWord(&word, 0));
        break;
    }
    case Target::downloadChunk: {
        auto params = std::make_shared<NxDownloadThreadParams>();
        params->m_pDocument = &debugger.m_strategy;
        auto dialog = std::make_shared<ScriptedDownloadProgress>();
        params->m_pDialog = dialog;
        params->m_strDownloadFile =
            debugger.WriteFile("plant.crf", std::string(kHeldStrategy) + std::string(4000, ' '));
        params->m_nTimeoutToRestore = kLongReplyTimeout;
        EXPECT_EQ(NxRunDownloadSequence(DownloadStrategyThread, params), ScriptedDownloadProgress::kEnded);
        break;
    }
    }

    const std::vector<std::string> texts = messages.Texts();
    ASSERT_EQ(texts.size(), c.status == 0 && c.message.empty() ? 0u : 1u) << testing::PrintToString(texts);
    if (!c.message.empty()) {
        EXPECT_EQ(texts.back(), c.message);
    } else if (c.status != 0) {
        EXPECT_EQ(texts.back().rfind(ErrorText(c.status), 0), 0u) << texts.back();
    }

    // The engine's time lets a held reply go (the library drops it); then the next command works.
    if (c.holdsTheReply)
        debugger.m_clock->Tick(20);
    ASSERT_TRUE(dude.SetReplyTimeout(kLongReplyTimeout, 0));
    EXPECT_EQ(debugger.Send("1 2 + ."), std::make_pair(int16_t(0), std::string("3 ")));
}

constexpr const char* kShortFeatureWord =
    "The control engine answered its feature word (the command \"F\") with 2 bytes instead of 4.";

// The cut is once, at the first connection past the bytes: the debugger's connection carries 29
// bytes to open and 28 to agree the exchange setting, so 70 bytes cut inside the reply to the
// range read or to F (the clock's connection carries 29); 3000 bytes cut the 4 KB chunk.
const FaultCase kFaults[] = {
    {"delayOnValueRead",
     {"--delay", "TRange.:2000"},
     Target::valueRead,
     LwStatus::replyTimeout,
     {},
     true,
     true},
    {"delayOnChunk", {"--delay", "FILE:2000"}, Target::downloadChunk, LwStatus::replyTimeout, {}, true, true},
    {"delayOnStatusQuery",
     {"--delay", "F:2000"},
     Target::statusQuery,
     LwStatus::replyTimeout,
     {},
     true,
     true},
    {"dropOnValueRead", {"--drop", "TRange."}, Target::valueRead, LwStatus::replyTimeout, {}, false, true},
    {"dropOnChunk", {"--drop", "FILE"}, Target::downloadChunk, LwStatus::replyTimeout, {}, false, true},
    {"dropOnStatusQuery", {"--drop", "F"}, Target::statusQuery, LwStatus::replyTimeout, {}, false, true},
    {"busyValueRead", {"--busy", "TRange."}, Target::valueRead, FakeControlEngine::kBusy},
    {"busyChunk", {"--busy", "FILE"}, Target::downloadChunk, FakeControlEngine::kBusy},
    {"busyStatusQuery", {"--busy", "F"}, Target::statusQuery, FakeControlEngine::kBusy},
    {"shortValueRead", {"--short-reply", "TRange."}, Target::valueRead, 0},
    {"shortChunk", {"--short-reply", "FILE"}, Target::downloadChunk, LwStatus::badReply},
    {"shortStatusQuery", {"--short-reply", "F"}, Target::statusQuery, 0, kShortFeatureWord},
    {"cutInValueRead", {"--cut-after", "70"}, Target::valueRead, LwStatus::connectionClosed},
    {"cutInChunk", {"--cut-after", "3000"}, Target::downloadChunk, LwStatus::connectionClosed},
    {"cutInStatusQuery", {"--cut-after", "70"}, Target::statusQuery, LwStatus::connectionClosed},
};

INSTANTIATE_TEST_SUITE_P(Options, FakeEngineFaultTest, ::testing::ValuesIn(kFaults), NxTestRowName());

// ---- Cancel ----

TEST(FakeEngineDebuggerTest, CancelEndsTheWaitForAChunkTheEngineDoesNotAnswer) {
    // The reply time-out is far beyond the test: only the Cancel can end the wait.
    FakeEngineDebugger debugger({"--drop", "FILE"});
    ASSERT_TRUE(debugger.Start());
    auto params = std::make_shared<NxDownloadThreadParams>();
    params->m_pDocument = &debugger.m_strategy;
    auto dialog = std::make_shared<ScriptedDownloadProgress>();
    params->m_pDialog = dialog;
    params->m_strDownloadFile = debugger.WriteFile("plant.crf", kHeldStrategy);
    params->m_nTimeoutToRestore = kLongReplyTimeout;
    // The user presses Cancel once the chunk is on its way: its cancel query has been answered.
    QTimer press;
    press.setInterval(10);
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (const ScriptedDownloadProgress::Command& command : dialog->Commands())
            if (command.command == 8) {
                dialog->Cancel();
                press.stop();
                return;
            }
    });
    press.start();
    EXPECT_EQ(NxRunDownloadSequence(DownloadStrategyThread, params), ScriptedDownloadProgress::kCancelled);
    EXPECT_EQ(dialog->GetFinalStatus(), LwStatus::cancelled) << "not the reply time-out";
    EXPECT_TRUE(debugger.m_messages->Texts().empty()) << testing::PrintToString(debugger.m_messages->Texts());
    EXPECT_EQ(debugger.Send("1 2 + ."), std::make_pair(int16_t(0), std::string("3 ")))
        << "the connection goes on";
}

} // namespace
