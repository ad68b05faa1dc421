// Command transactions on loopback against the fake control engine, answered from its model of
// a downloaded chart (no rules). Baseline in the same run: a bare request/response loop over a
// plain socket to the same engine, sending the same frame and reading its reply by hand with one
// recv(), as the link does. The transaction adds the record selection, the reply buffer, the log
// test, the per-handle lock and the reply parsing. Goal (exit code 1 when missed): a transaction
// at most 1.5x the bare exchange in processor time.

#include "application/NxLumenApp.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/link/LinkwireTcp.h"
#include "engine/FakeControlEngine.h"
#include "fakes/ScriptedMessageService.h"

#include "BareExchange.h"
#include "BenchGoals.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kCommand = "&Main ?BITSTAT .";
constexpr double kGoal = 1.5;

struct Engine {
    Engine() {
        engine.Start();
        engine.LoadProgram("0 TASK &Main\n");
    }
    FakeControlEngine engine;
};

void BM_Transact(benchmark::State& state) {
    Engine fake;
    NxLumenApp app;
    app.SetMessageService(std::make_unique<ScriptedMessageService>());
    NxDebugDude dude;
    const NxVintraController entry("Bench", fake.engine.Address());
    int connected = 0;
    if (!dude.ConnectController(&entry, 0, &connected)) {
        state.SkipWithError("cannot connect");
        return;
    }
    NxLumenString reply;
    for (auto _ : state) {
        if (dude.Transact(kCommand, reply, 1025, 0) != 0) {
            state.SkipWithError("transaction failed");
            break;
        }
        benchmark::DoNotOptimize(reply.data());
    }
    dude.CloseConnections();
    state.SetItemsProcessed(state.iterations());
}

void BM_BareSocket(benchmark::State& state) {
    Engine fake;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(fake.engine.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        state.SkipWithError("cannot connect");
        return;
    }
    // The same frames the library sends and receives: length, kind, sequence (and status).
    std::string request(9, '\0');
    const uint32_t length = static_cast<uint32_t>(5 + kCommand.size());
    std::memcpy(request.data(), &length, 4);
    request[4] = 2;
    request += kCommand;
    std::vector<char> reply(4096);
    for (auto _ : state) {
        if (!BareExchange(fd, request, reply)) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply.data());
    }
    close(fd);
    state.SetItemsProcessed(state.iterations());
}

// The fake engine answers on its own thread: both sides are timed in the processor time of the
// whole process.
BENCHMARK(BM_BareSocket)->MeasureProcessCPUTime()->MinTime(2.0);
BENCHMARK(BM_Transact)->MeasureProcessCPUTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithGoals(
        argc, argv,
        {{"BM_Transact", "BM_BareSocket", "a bare request/response loop over a plain socket", kGoal}});
}
