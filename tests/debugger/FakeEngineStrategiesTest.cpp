// Every strategy of the test data, downloaded to the built zel-fake-engine (no rules file) and
// debugged through the debugger engine's own commands: the stamps, Run and Stop, each chart
// started, stepped, suspended and stopped, a breakpoint that stops a chart at its block, every
// kind of value written and read back, and Clear RAM. The engine's time moves only with the
// debugger's clock: each pause the debugger asks for sends the engine ticks.

#include "DebugDudeTestSupport.h"
#include "NxTestPaths.h"
#include "engine/FakeEngineProcess.h"
#include "fakes/NxTestRowName.h"
#include "fakes/ScriptedDownloadProgress.h"

#include "debugger/link/NxDownloadProgressEvent.h"
#include "fakes/DebuggerProcessState.h"

#include <QProcess>

#include <atomic>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

namespace {

// What a strategy's text declares: its stamps, its charts with their blocks in table order, and
// the first item of each kind.
struct Declared {
    std::string fileName;
    std::string crcStamp;
    std::map<std::string, std::vector<std::string>> charts; // without "&" -> block words
    std::map<std::string, std::string> firstOfKind;         // declaring word -> name with its sign
};

// Walks the text once, line by line. A non-empty table name means the walk is inside a block
// table, and that case is tested first so that a table's content is never taken for a stamp, a
// chart or a declaration.
Declared ReadDeclarations(const std::string& text) {
    Declared declared;
    std::map<std::string, std::vector<std::string>> tables;
    std::istringstream lines(text);
    std::string table;
    // The blank before the closing quote stays outside the captured text, so a stamp written as ."
    // ABC " is kept as "ABC".
    const std::regex stamp(R"(^: (FILENAME|CRCSTAMP) +\." (.*) " ;)");
    const std::regex settask(R"(^&(\S+) ' (\S+) +(SETTASK|TRANSTASK))");
    // One to three whole numbers may lead the declaring word. With two of them, as in "8 0
    // ITABLE", the second group stays unmatched and the groups hold "8 " and "0".
    const std::regex declaration(
        R"(^(-?\d+ )?(-?\d+ )?(-?\d+) (IVAR|2IVAR|FVAR|TVAR|\$VAR|ITABLE|FTABLE|2ITABLE|\$TABLE|PTABLE) (\S+))");
    for (std::string line; std::getline(lines, line);) {
        // The test reads the file in binary, so a CRLF ending leaves its '\r' here. With it, "T;"
        // would not compare equal and the table would never close.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::smatch match;
        if (!table.empty()) {
            if (line == "T;")
                table.clear();
            else if (!line.empty() && line != "DUMMY")
                tables[table].push_back(line);
        } else if (line.rfind("T: ", 0) == 0) {
            table = line.substr(3);
            tables[table];
        } else if (std::regex_search(line, match, stamp)) {
            (match[1] == "FILENAME" ? declared.fileName : declared.crcStamp) = match[2];
        } else if (std::regex_search(line, match, settask)) {
            // Charts whose name starts with '_' are left out. The block list is copied at this
            // moment, so a table has to stand above the line that names it; otherwise the chart
            // gets an empty list and the test passes over it.
            if (match[1].str()[0] != '_')
                declared.charts[match[1]] = tables[match[2]];
        } else if (std::regex_search(line, match, declaration)) {
            // A table of no elements has nothing to read.
            const bool table = match[4].str().find("TABLE") != std::string::npos;
            // The first number on the line counts, whichever group caught it: "8 0 ITABLE" gives
            // 8, "8 ITABLE" gives 8 from the third group. The blank kept in the first group does
            // not disturb stoll.
            const std::string count = match[1].matched ? match[1].str() : match[3].str();
            // Index 1 is the character after the sign, so names with '_' there are skipped.
            // emplace leaves an existing entry alone, which is what keeps the first item of a kind
            // and ignores later ones.
            if ((!table || std::stoll(count) > 0) && match[5].str()[1] != '_')
                declared.firstOfKind.emplace(match[4], match[5]);
        }
    }
    return declared;
}

struct Strategy {
    const char* what;
    const char* file; // under tests/data
};

class FakeEngineStrategiesTest : public ::testing::TestWithParam<Strategy> {
protected:
    // Builds two connections to the same engine over one link: a handle for the clock, then the
    // debugger's own. The link must be set before either, and the handle open before the clock is
    // made from it.
    void SetUp() override {
        EnsureCoreApplication();
        ResetDebuggerProcessState();
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_FALSE(m_engine.Address().empty()) << "the built fake engine did not start";
        m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        m_link = &m_app.SetLinkwire(std::make_unique<LinkwireTcp>());
        m_link->SetControllerNamesFolder(m_folder.path());
        m_link->SetDefaultReplyTimeout(30000);
        char definition[kLwDefinitionSize];
        ASSERT_EQ(m_link->LwMakeDefinition(definition, m_engine.Address().c_str(), "Clock"), 0);
        ASSERT_EQ(m_link->LwOpen(&m_clockHandle, definition, 0), 0);
        m_clock = std::make_unique<FakeEngineClock>(*m_link, m_clockHandle);
        // Set before connecting, so that a pause asked for while the connection is made already
        // goes through this clock.
        m_dude.SetClock(*m_clock);
        const NxVintraController engine("Plant", m_engine.Address());
        int connected = 0;
        ASSERT_EQ(m_dude.ConnectController(&engine, 0, &connected), 1);
        g_bDebuggerPolling = 1;
    }
    // The debugger closes first: a pause during its closing would still send ticks through the
    // clock's handle, so that handle goes after it.
    void TearDown() override {
        m_dude.CloseConnections();
        m_link->LwClose(&m_clockHandle);
        ResetDebuggerProcessState();
    }

    // Sends a command as it stands and returns the reply. A non-zero status is recorded as a
    // failure naming the command, but the test goes on.
    std::string Send(const std::string& command) {
        NxLumenString reply;
        EXPECT_EQ(static_cast<int16_t>(m_dude.Transact(command, reply, 1025, 0)), 0) << command;
        return reply;
    }
    // Returns the status bits and, if asked, the position text. A failed read is recorded and
    // yields whatever the bits then hold, starting from 0, which is also the status of a stopped
    // chart.
    uint32_t Status(const std::string& chart, NxLumenString* position = nullptr) {
        uint32_t status = 0;
        NxLumenString shown;
        EXPECT_TRUE(m_dude.ReadChartStatus(chart, &status, shown, 0)) << chart;
        if (position)
            *position = shown;
        return status;
    }

    // Members are destroyed in reverse order: the debugger before the clock it was given, the
    // clock before the application that received the link, and the engine process last.
    FakeEngineProcess m_engine;
    QTemporaryDir m_folder;
    LinkTestApp m_app;
    // Not owned here: the object was handed to m_app, and this pointer is for calls only.
    LinkwireTcp* m_link = nullptr;
    LwHandle m_clockHandle = 0;
    std::unique_ptr<FakeEngineClock> m_clock;
    TestDebugDude m_dude;
};

// Bits of one status word, combined with |. A chart waiting in step mode reads 0x01 + 0x04 + 0x10
// = 0x15.
constexpr uint32_t kRunning = 0x01;
constexpr uint32_t kSuspended = 0x02;
constexpr uint32_t kStepMode = 0x04;
constexpr uint32_t kBreakpointsOn = 0x08;
constexpr uint32_t kPaused = 0x10;

// The stages share one engine and one downloaded strategy, so their order matters: the download
// comes first, each stage stops what it started, and Clear RAM comes last.
TEST_P(FakeEngineStrategiesTest, DownloadsRunsStepsAndKeepsItsValues) {
    const std::string path = NxTestDataDir() + "/" + GetParam().file;
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also ends up as empty text, so this catches a wrong path too.
    ASSERT_FALSE(text.empty()) << path;
    const Declared declared = ReadDeclarations(text);

    // Download, then the stamps Debug mode compares.
    ScriptedDownloadProgress dialog;
    bool downloaded = false;
    RunUnderWindow(dialog, [&] { downloaded = m_dude.DownloadRunFiles(path, 0, 0, 0, &dialog); });
    ASSERT_TRUE(downloaded);
    NxLumenString stamp;
    ASSERT_TRUE(m_dude.QueryFileName(stamp, 0));
    // The engine's reply carries the blank that ReadDeclarations left out of the captured stamp,
    // hence the one added here.
    EXPECT_EQ(stamp, declared.fileName + " ");
    ASSERT_TRUE(m_dude.QueryCrcStamp(stamp, 0));
    EXPECT_EQ(stamp, declared.crcStamp + " ");
    EXPECT_TRUE(m_dude.MakeCheck(0));

    // Run sets up I/O and variables (the engine's time moves while the debugger waits), Stop
    // stops every task.
    ASSERT_TRUE(m_dude.RunStrategy(0, 0));
    EXPECT_EQ(Status("_INIT_IO") & kRunning, 0u) << "the set-up task ended";
    EXPECT_TRUE(m_dude.StopStrategy(0));
    // Starts at a value the check below rejects, so a call that leaves it unwritten cannot pass
    // for "no tasks".
    int running = -1;
    ASSERT_TRUE(m_dude.HasRunningTasks(&running, 0));
    EXPECT_EQ(running, 0);

    // Each chart with blocks: started at its first block, stepped, suspended, stopped.
    for (const auto& [chart, blocks] : declared.charts) {
        SCOPED_TRACE(chart);
        // Without this, blocks[0] below would read past an empty list.
        if (blocks.empty())
            continue;
        ASSERT_TRUE(m_dude.StartChart(chart, 0));
        Send("&" + chart + " STEPON");
        NxLumenString position;
        // Compared whole, not masked: any further bit fails the check.
        EXPECT_EQ(Status(chart, &position), kRunning | kStepMode | kPaused);
        EXPECT_EQ(position, blocks[0] + " 0");
        Send("&" + chart + " STEP.OVER");
        const uint32_t stepped = Status(chart, &position);
        // One step may end the chart, and then there is no position to check. Otherwise the part
        // before the first blank, "12_4" of "12_4 0", must be one of the chart's blocks.
        EXPECT_TRUE(!(stepped & kRunning) ||
                    std::find(blocks.begin(), blocks.end(), position.substr(0, position.find(' '))) !=
                        blocks.end())
            << position;
        ASSERT_TRUE(m_dude.SuspendChart(chart, 0));
        if (stepped & kRunning) {
            EXPECT_EQ(Status(chart) & (kRunning | kSuspended), kRunning | kSuspended);
        }
        ASSERT_TRUE(m_dude.ContinueChart(chart, 0));
        ASSERT_TRUE(m_dude.StopChart(chart, 0));
        Send("&" + chart + " STEPOFF");
        // No bit may be left, which is why step mode is switched off as well as the chart stopped.
        EXPECT_EQ(Status(chart), 0u);
    }

    // A breakpoint on the last block of the chart with the most blocks stops it there.
    auto longest =
        std::max_element(declared.charts.begin(), declared.charts.end(),
                         [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
    // With a single block the breakpoint would sit on the starting block and show nothing about
    // running up to it.
    if (longest != declared.charts.end() && longest->second.size() > 1) {
        const std::string& chart = longest->first;
        const std::string& block = longest->second.back();
        int chartId = -1;
        int blockId = -1;
        // A block word holds both numbers: "12_4" gives chart 12 and block 4.
        ASSERT_EQ(std::sscanf(block.c_str(), "%d_%d", &chartId, &blockId), 2) << block;
        // The breakpoint goes into slot 5, which is read back below while its neighbour, slot 4,
        // must stay empty.
        ASSERT_TRUE(m_dude.SetBlockBreakpoint(1, chartId, blockId, -1, 5, 0));
        Send("&" + chart + " BREAKON");
        ASSERT_TRUE(m_dude.StartChart(chart, 0));
        NxLumenString position;
        uint32_t status = 0;
        // Ends at the first paused status. The limit keeps a chart that never reaches the block
        // from looping forever: three blocks allow 13 ticks, after which the status check fails.
        for (size_t tick = 0; tick <= 4 * longest->second.size() && !(status & kPaused); ++tick) {
            m_clock->Tick(1);
            status = Status(chart, &position);
        }
        EXPECT_EQ(status, kRunning | kBreakpointsOn | kPaused);
        EXPECT_EQ(position, block + " 0");
        NxBreakpointRecord records[kBreakpointSlots];
        ASSERT_TRUE(m_dude.ReadBreakpoints(records, 0));
        EXPECT_EQ(records[5].kind, 1);
        EXPECT_EQ(records[5].flowchartId, chartId);
        EXPECT_EQ(records[5].blockId, blockId);
        EXPECT_EQ(records[4].kind, 0);
        EXPECT_TRUE(m_dude.ClearAllBreakpoints(0));
        EXPECT_TRUE(m_dude.StopStrategy(0));
    }

    // Every kind of value the strategy declares, written and read back.
    const NxFileName none;
    for (const auto& [kind, signed_name] : declared.firstOfKind) {
        SCOPED_TRACE(kind + " " + signed_name);
        const NxLumenString name = signed_name.substr(1); // without its sign
        NxTextValueRecord record{};
        NxLumenString value;
        if (kind == "IVAR") {
            value = "-1234";
            ASSERT_TRUE(m_dude.WriteIntegerVariable(name, &value, 0, -1, -1, none, 0));
            ASSERT_TRUE(m_dude.ReadIntegerVariable(name, &record, 0, -1, -1, none, 0));
            EXPECT_EQ(record.reply, "-1234 ");
        } else if (kind == "2IVAR") {
            // Too large for 32 bits, so a value cut to its lower half would not read back the
            // same.
            value = "123456789012";
            ASSERT_TRUE(m_dude.WriteInteger64Variable(name, &value, 0, -1, -1, none, 0));
            ASSERT_TRUE(m_dude.ReadInteger64Variable(name, &record, 0, -1, -1, none, 0));
            EXPECT_EQ(record.reply, "123456789012 ");
        } else if (kind == "FVAR" || kind == "TVAR") {
            // Both kinds are read by the same call and differ only in the write. 2.5 has an exact
            // binary form, so no rounding shows in the text, and a timer must not have moved
            // between the two calls.
            value = "2.5";
            ASSERT_TRUE(kind == "FVAR" ? m_dude.WriteFloatVariable(name, &value, 0, -1, -1, none, 0)
                                       : m_dude.WriteTimerVariable(name, &value, 0, -1, -1, none, 0));
            ASSERT_TRUE(m_dude.ReadFloatVariable(name, &record, 0, -1, -1, none, 0));
            EXPECT_EQ(record.reply, "2.5 ");
        } else if (kind == "$VAR") {
            ASSERT_TRUE(m_dude.WriteStringVariable(name, "pump on", 7, 0, -1, -1, none, 0));
            NxStringValueRecord text{};
            uint32_t length = 0;
            ASSERT_TRUE(m_dude.ReadStringVariable(name, &text, &length, 0, -1, -1, none, 0));
            // Built from the returned length, so a wrong length fails even if the characters are
            // right.
            EXPECT_EQ(std::string(text.text, length), "pump on");
        } else if (kind == "ITABLE") {
            // Element 0 exists, because ReadDeclarations skips tables without elements.
            value = "77";
            ASSERT_TRUE(m_dude.WriteIntegerTableElement(name, &value, 0, 0, -1, -1, none, 0));
            NxLumenString reply;
            ASSERT_TRUE(m_dude.ReadIntegerTableElement(name, &reply, 0, 0));
            EXPECT_EQ(reply, "77 ");
        } else if (kind == "FTABLE") {
            value = "0.25";
            ASSERT_TRUE(m_dude.WriteFloatTableElement(name, &value, 0, 0, -1, -1, none, 0));
            NxLumenString reply;
            ASSERT_TRUE(m_dude.ReadFloatTableElement(name, &reply, 0, 0));
            EXPECT_EQ(reply, "0.25 ");
        } else if (kind == "$TABLE") {
            ASSERT_TRUE(m_dude.WriteStringTableElement(name, "tank", 4, 0, 0, -1, -1, none, 0));
            NxStringTableRecord text{};
            uint32_t length = 0;
            int32_t index = 0;
            ASSERT_TRUE(m_dude.ReadStringTableElement(name, &text, &length, &index, 0, -1, -1, none, 0));
            EXPECT_EQ(std::string(text.text, length), "tank");
        }
    }

    // Clear RAM: the engine holds no strategy any more.
    EXPECT_TRUE(m_dude.ClearEngineMemory(0));
    EXPECT_FALSE(m_dude.QueryFileName(stamp, 0));
    // Reads the status left by the query just above, so no other command may come between them.
    EXPECT_EQ(m_dude.GetLastStatus(0), -1);
}

// Each row gets a fixture of its own, and with it a fresh engine process. A new file needs both
// stamps in the form ReadDeclarations looks for.
const Strategy kStrategies[] = {
    {"catalogueDownloadFile", "app/my-plant.cdf"},
    {"builtRunFile", "strategy/build/my-plant.crn"},
};

INSTANTIATE_TEST_SUITE_P(TestData, FakeEngineStrategiesTest, ::testing::ValuesIn(kStrategies),
                         NxTestRowName());

} // namespace
