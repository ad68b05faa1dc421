// Memory-map replies: any bytes, cut into four sections (each a 16-bit length, little-endian,
// then its bytes; the last takes the rest) for a serial line, TCP, UDP and the tunnel through a
// controller, each section cut into replies (a 16-bit length, then that many bytes) that answer
// the requests of the memory-map client in turn while it runs its block and typed operations
// over that transport. Every operation ends with one of the client's result codes and leaves
// the caller's values untouched unless it succeeded.

#include "FuzzSupport.h"

#include "../fakes/NxManualClock.h"
#include "../fakes/iounit/NxTestSerialLine.h"

#include "io/discovery/NxMemMapClient.h"
#include "platform/system/NxClock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using fuzz::Require;

// The replies of the unit, in order.
class ReplyTape {
public:
    void Load(std::string_view bytes) {
        std::lock_guard lock(m_mutex);
        m_reader = fuzz::Reader(bytes);
    }
    // The next reply; false when the input is used up.
    bool Next(std::vector<uint8_t>& reply) {
        std::lock_guard lock(m_mutex);
        if (m_reader.Left() < 2)
            return false;
        const std::string_view bytes = m_reader.Take(m_reader.Word());
        reply.assign(bytes.begin(), bytes.end());
        return true;
    }

private:
    std::mutex m_mutex;
    fuzz::Reader m_reader;
};

enum Transport { serialLine, tcp, udp, tunnel, transportCount };
ReplyTape g_tapes[transportCount];
// The tape of the TCP connection being served: the TCP phase's, then the tunnel's.
std::atomic<ReplyTape*> g_streamTape{&g_tapes[tcp]};

void LoadTapes(std::string_view bytes) {
    fuzz::Reader input(bytes);
    for (int t = 0; t < transportCount; ++t)
        g_tapes[t].Load(t + 1 < transportCount ? input.Take(input.Word()) : input.Take(input.Left()));
}

// The serial unit answers each whole frame with the next reply of its tape.
std::vector<uint8_t> AnswerFrames(std::vector<uint8_t>& written) {
    std::vector<uint8_t> replies;
    while (written.size() >= 6) {
        const size_t frame = 6 + (static_cast<size_t>(written[4]) << 8 | written[5]);
        if (written.size() < frame)
            break;
        written.erase(written.begin(), written.begin() + static_cast<long>(frame));
        std::vector<uint8_t> reply;
        if (g_tapes[serialLine].Next(reply))
            replies.insert(replies.end(), reply.begin(), reply.end());
    }
    return replies;
}

int BoundSocket(int type, int& port) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    Require(fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0,
            "a local socket is bound");
    port = ntohs(address.sin_port);
    return fd;
}

// The unit on TCP and UDP: each request is answered with the next reply. A reply shorter than
// the request's whole reply ends the TCP connection after it, as does the end of the input, so
// the client never waits for bytes that will not come; over UDP the end of the input is an
// empty datagram.
class NetworkUnit {
public:
    NetworkUnit() {
        m_listener = BoundSocket(SOCK_STREAM, m_tcpPort);
        ::listen(m_listener, 4);
        m_udp = BoundSocket(SOCK_DGRAM, m_udpPort);
        m_thread = std::thread([this] { Run(); });
    }
    int TcpPort() const { return m_tcpPort; }
    int UdpPort() const { return m_udpPort; }

private:
    static size_t RequestSize(const std::vector<uint8_t>& bytes) {
        const bool write = (bytes[3] >> 4) == 1;
        return NxMemMapClient::kHeaderSize + (write ? (static_cast<size_t>(bytes[12]) << 8 | bytes[13]) : 0);
    }
    static size_t WholeReplySize(const std::vector<uint8_t>& request) {
        const bool write = (request[3] >> 4) == 1;
        return write ? NxMemMapClient::kWriteResponseSize
                     : NxMemMapClient::kHeaderSize + (static_cast<size_t>(request[12]) << 8 | request[13]);
    }
    void CloseClient() {
        ::close(m_client);
        m_client = -1;
        m_stream.clear();
    }
    void ServeStream() {
        uint8_t buffer[4096];
        const ssize_t count = ::recv(m_client, buffer, sizeof buffer, 0);
        if (count <= 0) {
            CloseClient();
            return;
        }
        m_stream.insert(m_stream.end(), buffer, buffer + count);
        while (m_stream.size() >= NxMemMapClient::kHeaderSize && m_stream.size() >= RequestSize(m_stream)) {
            const std::vector<uint8_t> request(m_stream.begin(), m_stream.begin() + 16);
            m_stream.erase(m_stream.begin(), m_stream.begin() + static_cast<long>(RequestSize(m_stream)));
            std::vector<uint8_t> reply;
            if (!g_streamTape.load()->Next(reply)) {
                CloseClient();
                return;
            }
            ::send(m_client, reply.data(), reply.size(), MSG_NOSIGNAL);
            if (reply.size() < WholeReplySize(request)) {
                CloseClient();
                return;
            }
        }
    }
    void ServeDatagram() {
        uint8_t buffer[2048];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        if (::recvfrom(m_udp, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size) < 0)
            return;
        std::vector<uint8_t> reply;
        g_tapes[udp].Next(reply);
        ::sendto(m_udp, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), size);
    }
    void Run() {
        for (;;) {
            std::vector<pollfd> entries = {{m_listener, POLLIN, 0}, {m_udp, POLLIN, 0}};
            if (m_client >= 0)
                entries.push_back({m_client, POLLIN, 0});
            if (::poll(entries.data(), entries.size(), -1) <= 0)
                continue;
            if (entries[0].revents & POLLIN) {
                if (m_client >= 0)
                    CloseClient();
                m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            }
            if (entries[1].revents & POLLIN)
                ServeDatagram();
            if (entries.size() > 2 && (entries[2].revents & (POLLIN | POLLHUP | POLLERR)) && m_client >= 0)
                ServeStream();
        }
    }

    int m_listener = -1;
    int m_udp = -1;
    int m_tcpPort = 0;
    int m_udpPort = 0;
    int m_client = -1;
    std::vector<uint8_t> m_stream;
    std::thread m_thread;
};

bool IsResultCode(int result) {
    static const int codes[] = {1,   -1,  -2,  -3,  -4,  -7,  -8,  -9,  -11, -12,
                                -14, -15, -16, -17, -18, -19, -20, -22, -24, -25};
    if (std::find(std::begin(codes), std::end(codes), result) != std::end(codes))
        return true;
    if (result > NxMemMapResult::ResponseCodeBase && result <= NxMemMapResult::ResponseCodeBase + 15)
        return true;
    return result > 0 && result < 4096; // a system error number
}

// A read into a buffer that holds a sentinel: a failed read leaves it as it was.
void CheckRead(const char* what, const std::function<int(uint8_t*)>& read, size_t size) {
    std::vector<uint8_t> buffer(size, 0xA5);
    const int result = read(buffer.data());
    Require(IsResultCode(result), what);
    if (result != NxMemMapResult::Success)
        Require(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0xA5; }),
                "a failed read leaves the values untouched");
}

// The block and typed operations the module detection and the unit dialogs use.
void RunOperations(NxMemMapClient& client, bool serial) {
    const uint16_t large = serial ? NxMemMapClient::kMaxSerialRead : 2500;
    CheckRead(
        "read a quadlet", [&](uint8_t* out) { return client.ReadBlock(0xF0300020u, 4, out); }, 4);
    CheckRead(
        "read a large block", [&](uint8_t* out) { return client.ReadBlock(0xF0D00000u, large, out); }, large);
    const uint8_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Require(IsResultCode(client.WriteBlock(0xF0D80000u, 8, source)), "write a block");
    CheckRead(
        "read quadlets",
        [&](uint8_t* out) { return client.ReadQuadlets(0xF0100000u, 3, reinterpret_cast<uint32_t*>(out)); },
        3 * sizeof(uint32_t));
    CheckRead(
        "read floats",
        [&](uint8_t* out) { return client.ReadFloats(0xF0D00000u, 2, reinterpret_cast<float*>(out)); },
        2 * sizeof(float));
    CheckRead(
        "read paired words",
        [&](uint8_t* out) { return client.ReadPairedWords(1020, 4, reinterpret_cast<uint32_t*>(out)); },
        8 * sizeof(uint32_t));
    CheckRead(
        "read scratch-pad integers",
        [&](uint8_t* out) { return client.ReadScratchPadIntegers(1020, 8, reinterpret_cast<int32_t*>(out)); },
        8 * sizeof(int32_t));
    std::vector<std::string> texts;
    Require(IsResultCode(client.ReadScratchPadTexts(6, 4, texts)), "read scratch-pad texts");
    std::vector<NxMemMapRecord20> records(55);
    Require(IsResultCode(client.ReadRecords20(0, 55, records.data())), "read 20-byte records");
}

NetworkUnit& Unit() {
    static NetworkUnit* unit = new NetworkUnit;
    return *unit;
}

// Polls the open until it is decided (the clear step reads the unit's first reply).
int Opened(NxMemMapClient& client, int result) {
    while (result == NxMemMapResult::Success && (result = client.CheckOpen()) == NxMemMapResult::Connecting) {
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::App();
    LoadTapes(fuzz::Bytes(data, size));
    g_streamTape = &g_tapes[tcp];
    constexpr uint32_t kAnsweredMs = 5000;

    NxManualClock clock;
    NxMemMapClient::SetSerialOpener([&clock](int, int, int&) -> std::unique_ptr<NxSerialPort> {
        return std::make_unique<NxTestSerialLine>(clock, AnswerFrames);
    });
    {
        NxMemMapClient client;
        client.SetClock(clock);
        if (client.OpenSerial(1, 5, 115200, 100, 0) == NxMemMapResult::Success) {
            client.SetTimeout(100);
            RunOperations(client, /*serial=*/true);
        }
    }
    NxMemMapClient::SetSerialOpener(nullptr);

    // The pauses of the network clients (the tunnel's open polls every 100 ms until its open
    // time-out) pass on the clock too; their waits for a reply are real, and the unit answers.
    for (int socketType : {1, 2}) {
        NxMemMapClient client;
        client.SetClock(clock);
        const int port = socketType == 1 ? Unit().TcpPort() : Unit().UdpPort();
        if (Opened(client, client.OpenNetwork("127.0.0.1", port, kAnsweredMs, 1, socketType)) ==
            NxMemMapResult::Success) {
            client.SetTimeout(kAnsweredMs);
            RunOperations(client, /*serial=*/false);
        }
    }
    g_streamTape = &g_tapes[tunnel];
    NxMemMapClient controller;
    controller.SetClock(clock);
    if (controller.OpenThroughController("127.0.0.1", Unit().TcpPort(), 1, 5, 9600, 0, kAnsweredMs, 0, 1) ==
        NxMemMapResult::Success)
        RunOperations(controller, /*serial=*/false);
    return 0;
}
