// A watch document of 1,000 rows (integer, float, string and table-element rows) polled against
// the fake control engine over loopback, row after row: each poll reads the current row and
// posts its record, the view's handler frees it, moves to the next row and re-arms (the idle
// loop's pauses are left out). Baseline in the same run: a bare request/response loop over a
// plain socket to the same engine, with the same requests and reply sizes framed by hand.
// Prints rows per second of both and their ratio (goal: at least 0.8).

#include "application/NxLumenApp.h"
#include "core/ScriptedMessageService.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxDebugEvent.h"
#include "debugger/engine/NxWatchDocSeam.h"
#include "debugger/link/LinkwireTcp.h"
#include "debugger/link/NxLinkFrame.h"
#include "engine/FakeControlEngine.h"
#include "platform/text/NxFormat.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 1000;
constexpr int kPasses = 5;

struct Row {
    std::unique_ptr<NxWatchRowSeam> row;
    // What the poll sends for it: the frame kind and the command.
    uint8_t kind;
    std::string command;
};

std::vector<Row> MakeRows() {
    std::vector<Row> rows;
    for (int i = 0; i < kRows; ++i) {
        auto row = std::make_unique<NxWatchRowSeam>();
        Row entry{nullptr, NxLinkFrame::kText, {}};
        switch (i % 4) {
        case 0:
            row->m_strName = NxFormat("Count%d", i);
            row->m_TypeMask = NxTypeMask(0, 0, 0, 0x8, 0);
            entry.command = NxFormat("^Count%d @@ .", i);
            break;
        case 1:
            row->m_strName = NxFormat("Level%d", i);
            row->m_TypeMask = NxTypeMask(0, 0, 0, 0x10, 0);
            entry.command = NxFormat("^Level%d @@ F.", i);
            break;
        case 2:
            row->m_strName = NxFormat("Msg%d", i);
            row->m_TypeMask = NxTypeMask(0, 0, 0, 0x40, 0);
            entry.kind = NxLinkFrame::kBinary;
            entry.command = NxFormat("*Msg%d PRINT$", i);
            break;
        default:
            row->m_strName = "Recipe";
            row->m_TypeMask = NxTypeMask(0, 0, 0, 0x100, 0);
            row->m_nTableIndex = i;
            entry.command = NxFormat("%d }Recipe TABLE@ .", i);
            break;
        }
        entry.row = std::move(row);
        rows.push_back(std::move(entry));
    }
    return rows;
}

void AddReplies(FakeControlEngine& engine) {
    using Match = FakeControlEngine::Match;
    engine.AddRule(Match::prefix, "^Count", {{0, "123456"}});
    engine.AddRule(Match::prefix, "^Level", {{0, "42.125"}});
    engine.AddRule(Match::prefix, "*Msg", {{0, "pump 3 running at 40%"}});
    engine.AddRule(Match::pattern, "[0-9]+ \\}Recipe TABLE@ \\.", {{0, "-17"}});
}

// The watch view: its handler frees the record, steps to the next row and re-arms.
class BenchWatchView : public NxWatchViewSeam, public QObject {
public:
    explicit BenchWatchView(std::vector<Row>& rows) : m_rows(rows) { m_pScanRow = m_rows[0].row.get(); }
    QObject* GetWindow() override { return this; }
    void GetNextScanRow() override {
        m_nCurrent = (m_nCurrent + 1) % static_cast<int>(m_rows.size());
        m_pScanRow = m_rows[static_cast<size_t>(m_nCurrent)].row.get();
    }
    bool event(QEvent* event) override {
        auto* debug = dynamic_cast<NxDebugEvent*>(event);
        if (!debug)
            return QObject::event(event);
        debug->TakeRecord();
        ++m_nValues;
        GetNextScanRow();
        SetScanReady(1);
        return true;
    }
    std::vector<Row>& m_rows;
    int m_nCurrent = 0;
    long m_nValues = 0;
};

class BenchWatchDoc : public NxWatchDocSeam {
public:
    explicit BenchWatchDoc(BenchWatchView& view) : m_view(view) {}
    NxWatchViewSeam* GetFirstView() const override { return &m_view; }
    BenchWatchView& m_view;
};

// Rows per second of the watch poll; 0 on a failure.
double PollRows(FakeControlEngine& engine, std::vector<Row>& rows) {
    NxLumenApp app;
    app.SetMessageService(std::make_unique<ScriptedMessageService>());
    NxDebugDude dude;
    const NxVintraController entry("Bench", engine.Address());
    int connected = 0;
    if (!dude.ConnectController(&entry, 0, &connected))
        return 0;
    g_bDebuggerPolling = 1;
    BenchWatchView view(rows);
    BenchWatchDoc document(view);
    dude.RegisterWatchDoc(&document);
    QElapsedTimer timer;
    timer.start();
    const long wanted = static_cast<long>(kRows) * kPasses;
    while (view.m_nValues < wanted) {
        if (!dude.PollWatchDoc(&document, 0))
            return 0;
        QCoreApplication::sendPostedEvents();
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    dude.UnregisterWatchDoc(&document);
    dude.CloseConnections();
    return static_cast<double>(wanted) / seconds;
}

bool ReadFully(int fd, char* data, size_t size) {
    while (size > 0) {
        const ssize_t count = recv(fd, data, size, 0);
        if (count <= 0)
            return false;
        data += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

// Rows per second of the same exchanges over a plain socket; 0 on a failure.
double BareRows(FakeControlEngine& engine, const std::vector<Row>& rows) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(engine.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return 0;
    }
    std::vector<std::string> frames;
    uint32_t sequence = 1;
    for (const Row& row : rows) {
        std::string frame;
        NxLinkFrame::AppendRequest(frame, row.kind, sequence++, row.command);
        frames.push_back(std::move(frame));
    }
    std::vector<char> reply(4096);
    QElapsedTimer timer;
    timer.start();
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const std::string& frame : frames) {
            uint32_t length = 0;
            if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()) ||
                !ReadFully(fd, reinterpret_cast<char*>(&length), 4) || length > reply.size() ||
                !ReadFully(fd, reply.data(), length)) {
                close(fd);
                return 0;
            }
        }
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    close(fd);
    return static_cast<double>(kRows) * kPasses / seconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    FakeControlEngine engine;
    if (!engine.Start()) {
        std::fprintf(stderr, "cannot start the fake engine\n");
        return 1;
    }
    AddReplies(engine);
    std::vector<Row> rows = MakeRows();
    // Both once to warm up, then measured alternately.
    BareRows(engine, rows);
    PollRows(engine, rows);
    double bare = 0;
    double polled = 0;
    for (int round = 0; round < 3; ++round) {
        bare += BareRows(engine, rows);
        polled += PollRows(engine, rows);
    }
    if (bare <= 0 || polled <= 0) {
        std::fprintf(stderr, "an exchange failed\n");
        return 1;
    }
    const double ratio = polled / bare;
    std::printf("watch poll: %.0f rows/s\nbare TCP loop: %.0f rows/s\nratio: %.2f (goal >= 0.80)\n",
                polled / 3, bare / 3, ratio);
    return ratio >= 0.8 ? 0 : 2;
}
