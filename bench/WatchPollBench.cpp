// A watch document of 1,000 rows (integer, float, string and table-element rows) polled against
// the fake control engine over loopback, row after row: each poll reads the current row and
// posts its record, the view's handler frees it, moves to the next row and re-arms (the idle
// loop's pauses are left out). The engine answers from its model of the downloaded items, no
// rules. Baseline in the same run: a bare request/response loop over a plain socket to the same
// engine, with the same requests framed by hand, each reply read with one recv() as the link
// reads it. Both are timed in the processor time of the process (the fake engine's thread
// answers both alike).
// Passes of 1,000 rows of each alternate (the bare loop first in one pair, the poll in the next);
// prints the median pass of each in rows per processor second and the median of the paired
// ratios against the bare loop (goal: at least 0.9); exits with 2 when it is below the goal.

#include "BareExchange.h"
#include "BenchFigures.h"
#include "BenchVerdict.h"
#include "application/NxLumenApp.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxDebugEvent.h"
#include "debugger/engine/NxWatchDocSeam.h"
#include "debugger/link/LinkwireTcp.h"
#include "debugger/link/NxLinkFrame.h"
#include "engine/FakeControlEngine.h"
#include "fakes/ScriptedMessageService.h"
#include "platform/text/NxFormat.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 1000;
constexpr int kPasses = 21;
constexpr double kGoal = 0.9;

struct Row {
    NxWatchScanRequest request;
    // What the poll sends for it: the frame kind and the command.
    uint8_t kind;
    std::string command;
};

std::vector<Row> MakeRows() {
    std::vector<Row> rows;
    for (int i = 0; i < kRows; ++i) {
        Row entry{{}, NxLinkFrame::kText, {}};
        NxWatchScanRequest& request = entry.request;
        switch (i % 4) {
        case 0:
            request = {NxFormat("Count%d", i), NxWatchReadKind::kInteger32Variable};
            entry.command = NxFormat("^Count%d @@ .", i);
            break;
        case 1:
            request = {NxFormat("Level%d", i), NxWatchReadKind::kFloatVariable};
            entry.command = NxFormat("^Level%d @@ F.", i);
            break;
        case 2:
            request = {NxFormat("Msg%d", i), NxWatchReadKind::kStringVariable};
            entry.kind = NxLinkFrame::kBinary;
            entry.command = NxFormat("*Msg%d PRINT$", i);
            break;
        default:
            request = {"Recipe", NxWatchReadKind::kInteger32TableElement, i};
            entry.command = NxFormat("%d }Recipe TABLE@ .", i);
            break;
        }
        rows.push_back(std::move(entry));
    }
    return rows;
}

// The items the rows show, downloaded into the fake engine's model with their values.
void DownloadItems(FakeControlEngine& engine) {
    std::string text = NxFormat("%d 1073741824 ITABLE }Recipe\n", kRows);
    for (int i = 0; i < kRows; ++i) {
        switch (i % 4) {
        case 0:
            text += NxFormat("1073741824 IVAR ^Count%d\n123456 ^Count%d @!\n", i, i);
            break;
        case 1:
            text += NxFormat("1073741824 FVAR ^Level%d\n42.125 ^Level%d @!\n", i, i);
            break;
        case 2:
            text += NxFormat("64 1073741824 $VAR *Msg%d\n\" pump 3 running at 40%%\" *Msg%d $MOVE\n", i, i);
            break;
        default:
            text += NxFormat("-17 %d }Recipe TABLE!\n", i);
            break;
        }
    }
    engine.LoadProgram(text);
}

// The watch view: its handler frees the record, steps to the next row and re-arms.
class BenchWatchView : public QObject {
public:
    BenchWatchView(std::vector<Row>& rows, NxWatchDocSeam& document) : m_rows(rows), m_document(document) {
        m_document.PublishScanRequest(m_rows[0].request);
        m_document.SetAnswerWindow(this);
    }
    void GetNextScanRow() {
        m_nCurrent = (m_nCurrent + 1) % static_cast<int>(m_rows.size());
        m_document.PublishScanRequest(m_rows[static_cast<size_t>(m_nCurrent)].request);
    }
    bool event(QEvent* event) override {
        auto* debug = dynamic_cast<NxDebugEvent*>(event);
        if (!debug)
            return QObject::event(event);
        debug->TakeRecord();
        ++m_nValues;
        GetNextScanRow();
        m_document.SetScanReady(true);
        return true;
    }
    std::vector<Row>& m_rows;
    NxWatchDocSeam& m_document;
    int m_nCurrent = 0;
    long m_nValues = 0;
};

// The watch document registered with a debugger engine connected to the fake engine.
class WatchPoller {
public:
    WatchPoller(FakeControlEngine& engine, std::vector<Row>& rows) : m_view(rows, m_document) {
        m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        const NxVintraController entry("Bench", engine.Address());
        int connected = 0;
        m_bConnected = m_dude.ConnectController(&entry, 0, &connected) != 0;
        g_bDebuggerPolling = 1;
        m_dude.RegisterWatchDoc(&m_document);
    }
    ~WatchPoller() {
        m_dude.UnregisterWatchDoc(&m_document);
        m_dude.CloseConnections();
    }
    // Rows per second over one pass of every row; 0 on a failure.
    double Pass() {
        if (!m_bConnected)
            return 0;
        const double start = ProcessSeconds();
        const long wanted = m_view.m_nValues + kRows;
        while (m_view.m_nValues < wanted) {
            if (!m_dude.PollWatchDoc(&m_document, 0))
                return 0;
            QCoreApplication::sendPostedEvents();
        }
        return kRows / (ProcessSeconds() - start);
    }

private:
    NxLumenApp m_app;
    NxDebugDude m_dude;
    NxWatchDocSeam m_document;
    BenchWatchView m_view;
    bool m_bConnected = false;
};

// The same exchanges over a plain socket, framed by hand.
class BareLoop {
public:
    BareLoop(FakeControlEngine& engine, const std::vector<Row>& rows) : m_reply(4096) {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(engine.Port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int on = 1;
        setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        m_bConnected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        uint32_t sequence = 1;
        for (const Row& row : rows) {
            std::string frame;
            NxLinkFrame::AppendRequest(frame, row.kind, sequence++, row.command);
            m_frames.push_back(std::move(frame));
        }
    }
    ~BareLoop() { close(m_fd); }
    // Rows per second over one pass of every row; 0 on a failure.
    double Pass() {
        if (!m_bConnected)
            return 0;
        const double start = ProcessSeconds();
        for (const std::string& frame : m_frames)
            if (!BareExchange(m_fd, frame, m_reply))
                return 0;
        return kRows / (ProcessSeconds() - start);
    }

private:
    int m_fd = -1;
    bool m_bConnected = false;
    std::vector<std::string> m_frames;
    std::vector<char> m_reply;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    FakeControlEngine engine;
    if (!engine.Start()) {
        std::fprintf(stderr, "cannot start the fake engine\n");
        return 1;
    }
    DownloadItems(engine);
    std::vector<Row> rows = MakeRows();
    WatchPoller poller(engine, rows);
    BareLoop bare(engine, rows);
    // Passes of both alternate, so that a busy machine slows both alike; which goes first in a
    // pair alternates too, so that neither always runs in the other's wake.
    PairedRuns passes; // rows per processor second
    for (int pass = 0; pass <= kPasses; ++pass) {
        double b = 0, p = 0;
        if (pass % 2 == 0) {
            b = bare.Pass();
            p = poller.Pass();
        } else {
            p = poller.Pass();
            b = bare.Pass();
        }
        if (b <= 0 || p <= 0) {
            std::fprintf(stderr, "an exchange failed\n");
            return 1;
        }
        if (pass == 0)
            continue; // warming up
        passes.Add(p, b);
    }
    std::printf("watch poll: %.0f rows per processor second\nbare TCP loop: %.0f rows per processor second "
                "(medians of %zu passes)\n",
                passes.Ours(), passes.Baseline(), passes.Count());
    BenchVerdict verdict;
    verdict.AtLeast("rows per second / the bare TCP loop's (median of the paired ratios)", passes.Ratio(),
                    kGoal);
    return verdict.ExitCode(2);
}
