// The memory-map client against the fake I/O unit: packets, TCP and UDP, the serial line over a
// pty and inside the test, the tunnel through a controller, and the typed operations.
//
// Nothing here depends on the machine's speed: an operation that expects a reply has a time-out
// far above any scheduling delay (it returns as soon as the reply is in), a time-out that must
// pass passes on a clock of the test's own or where no reply can come at all.

#include "IoTestSupport.h"
#include "MemMapClientFixture.h"
#include "fakes/NxManualClock.h"

#include "io/discovery/NxMemMapClient.h"
#include "iounit/NxFakeIoUnit.h"
#include "iounit/NxTestSerialLine.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxClock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <numeric>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

namespace io_test {
namespace {

using Fault = NxFakeIoUnit::Fault;

// Byte i is i * 7 + 3 cut to eight bits, so neighbouring bytes differ and a shifted copy by a few
// bytes shows up in a comparison. Bytes 4 to 7 are 31, 38, 45 and 52, which a big-endian quadlet
// read returns as 0x1F262D34. The sequence repeats after 256 bytes.
std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// Keeps the order in which the unit recorded the requests, so a test can compare the whole split
// of a transfer at once. An empty via takes every request; "tcp" or "tunnel" picks out the
// requests that reached the unit that way.
std::vector<uint16_t> Lengths(const std::vector<NxFakeIoUnit::Request>& requests,
                              const std::string& via = "") {
    std::vector<uint16_t> lengths;
    for (const auto& request : requests)
        if (via.empty() || request.via == via)
            lengths.push_back(request.length);
    return lengths;
}

TEST(MemMapPacketTest, RequestsEnvelopesAndLabels) {
    // The label sits in the upper six bits of the third byte: label 1 gives 0x04, label 63 below
    // gives 0xFC. The high half of the fourth byte is 5 for a read and 1 for a write. The address
    // fills bytes 8 to 11 and the length bytes 12 and 13, both big-endian.
    EXPECT_EQ(NxMemMapClient::BuildReadRequest(1, 0xF0300020u, 4),
              (std::vector<uint8_t>{0x00, 0x00, 0x04, 0x50, 0x00, 0x00, 0xff, 0xff, 0xf0, 0x30, 0x00, 0x20,
                                    0x00, 0x04, 0x00, 0x00}));
    const uint8_t data[] = {0xAA, 0xBB};
    // The data follows the 16-byte header directly. Two bytes stay two bytes here: the packet is
    // 18 bytes long, with no padding up to a quadlet.
    EXPECT_EQ(NxMemMapClient::BuildWriteRequest(63, 0x01020304u, 2, data),
              (std::vector<uint8_t>{0x00, 0x00, 0xFC, 0x10, 0x00, 0x00, 0xff, 0xff, 0x01, 0x02, 0x03, 0x04,
                                    0x00, 0x02, 0x00, 0x00, 0xAA, 0xBB}));
    // 0xBB3D is the published check value of CRC-16/ARC for the nine digits, so this pins
    // polynomial, bit order and start value together.
    const std::string check = "123456789";
    EXPECT_EQ(NxMemMapClient::Crc16(std::span(reinterpret_cast<const uint8_t*>(check.data()), check.size())),
              0xBB3D);
    // Six bytes go ahead of the 16-byte request: the unit's address 5 comes first and the
    // request's length, 0x0010, last. The whole frame is therefore 22 bytes, which the serial test
    // later sees written as 1 and 21.
    EXPECT_EQ(NxMemMapClient::BuildSerialFrame(5, NxMemMapClient::BuildReadRequest(1, 0xF0300020u, 4)),
              (std::vector<uint8_t>{0x05, 0x02, 0xca, 0xf1, 0x00, 0x10, 0x00, 0x00, 0x04, 0x50, 0x00,
                                    0x00, 0xff, 0xff, 0xf0, 0x30, 0x00, 0x20, 0x00, 0x04, 0x00, 0x00}));

    // A label has six bits, so 65 calls are just enough to see the wrap: a new client starts at 1,
    // reaches 63 on the 63rd call, then gives 0 and 1 again. Label 0 is valid and is not skipped.
    NxMemMapClient client;
    std::vector<int> labels;
    for (int i = 0; i < 65; ++i)
        labels.push_back(client.NextTransactionLabel());
    EXPECT_EQ(labels[0], 1);
    EXPECT_EQ(labels[62], 63);
    EXPECT_EQ(labels[63], 0);
    EXPECT_EQ(labels[64], 1);

    // The command blocks lie 0x1000 apart, starting at index 0. Index 6 is beyond the range and
    // falls back to the block of index 0 instead of running on to 0xF032F000. The data area starts
    // 0x100 after its command block, as index 2 shows.
    const std::vector<uint32_t> commands = {
        NxMemMapClient::TunnelCommandAddress(0), NxMemMapClient::TunnelCommandAddress(1),
        NxMemMapClient::TunnelCommandAddress(5), NxMemMapClient::TunnelCommandAddress(6)};
    EXPECT_EQ(commands, (std::vector<uint32_t>{0xF0329000u, 0xF032A000u, 0xF032E000u, 0xF0329000u}));
    EXPECT_EQ(NxMemMapClient::TunnelDataAddress(2), 0xF032B100u);
    // The rates sit on both sides of each step. A limit belongs to the slower class: 1201 baud
    // still waits 10 ms while 1200 waits 20, and 601 waits 20 while 600 waits 40.
    const std::vector<int> delays = {
        NxMemMapClient::AddressDelayMs(19200), NxMemMapClient::AddressDelayMs(9600),
        NxMemMapClient::AddressDelayMs(1201),  NxMemMapClient::AddressDelayMs(1200),
        NxMemMapClient::AddressDelayMs(601),   NxMemMapClient::AddressDelayMs(600)};
    EXPECT_EQ(delays, (std::vector<int>{1, 10, 10, 20, 20, 40}));
}

// ---- Network ----

class MemMapNetworkTest : public ::testing::TestWithParam<int> {
protected:
    // OpenNetwork returns success while the connection may still be under way, so CheckOpen is
    // polled until it gives something other than Connecting. A failure of either call ends the
    // loop and is returned as it is. The operation time-out is set afterwards, which also undoes a
    // shorter one left by an earlier use of the same client.
    int Open(int clearOnOpen = 0) {
        const int port = GetParam() == 1 ? unit.TcpPort() : unit.UdpPort();
        int result = client.OpenNetwork("127.0.0.1", port, kAnsweredMs, clearOnOpen, GetParam());
        while (result == NxMemMapResult::Success &&
               (result = client.CheckOpen()) == NxMemMapResult::Connecting) {
        }
        client.SetTimeout(kAnsweredMs);
        return result;
    }
    bool IsTcp() const { return GetParam() == 1; }

    NxFakeIoUnit unit;
    NxMemMapClient client;
};

// Both directions must cut at 1024 bytes and put the remainder last: 2500 is 1024 + 1024 + 452 and
// 2100 is 1024 + 1024 + 52. Comparing the data alone would not show where the cuts were made, so
// the recorded requests are checked too.
TEST_P(MemMapNetworkTest, BlocksGoInChunksOfAtMost1024Bytes) {
    ASSERT_EQ(Open(), 1);
    const std::vector<uint8_t> stored = Pattern(2500);
    unit.SetBytes(0xF0D00000u, stored);
    std::vector<uint8_t> read(2500);
    ASSERT_EQ(client.ReadBlock(0xF0D00000u, 2500, read.data()), 1);
    EXPECT_EQ(read, stored);
    std::vector<NxFakeIoUnit::Request> requests = unit.Requests();
    EXPECT_EQ(Lengths(requests), (std::vector<uint16_t>{1024, 1024, 452}));
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].address, 0xF0D00000u + 2048);
    // Each chunk is a transaction with a label of its own. The first has label 1 because opening
    // without the clear step sends no request that would use one up.
    EXPECT_EQ(requests[0].label, 1);
    EXPECT_EQ(requests[2].label, 3);

    unit.ClearRequests();
    const std::vector<uint8_t> written = Pattern(2100);
    ASSERT_EQ(client.WriteBlock(0xF0E00000u, 2100, written.data()), 1);
    EXPECT_EQ(Lengths(unit.Requests()), (std::vector<uint16_t>{1024, 1024, 52}));
    EXPECT_EQ(unit.GetBytes(0xF0E00000u, 2100), written);
}

// Each row plants one fault, runs one four-byte operation and compares the result code. A response
// code from the unit comes back as 0xE000 plus that code, so 7 gives 0xE007; the negative codes
// are the client's own findings about the reply. For a short reply the value is the number of
// bytes sent: 16 is a read reply's header with none of its data.
TEST_P(MemMapNetworkTest, FaultsOfTheUnitGiveTheirCodes) {
    unit.SetQuadlet(0xF0300020u, 0x101);
    struct Row {
        const char* what;
        Fault fault;
        int value;
        bool write;
        int expected;
        bool tcpOnly;
    };
    // Over TCP a short reply is followed by the unit closing the connection: the client cannot
    // tell it from a reply still under way before then.
    const Row rows[] = {
        {"wrong label", Fault::wrongLabel, 0, false, -20, false},
        {"response code 7", Fault::responseCode, 7, false, 0xE007, false},
        {"write response code 3", Fault::responseCode, 3, true, 0xE003, false},
        {"short read reply", Fault::shortReply, 10, false, -17, false},
        {"short write reply", Fault::shortReply, 8, true, -17, false},
        {"read reply without its data", Fault::shortReply, 16, false, -17, false},
        {"read reply longer than asked", Fault::padded, 8, false, -17, false},
        {"read answered as a write", Fault::wrongKind, 0, false, -19, false},
        {"write answered as a read", Fault::wrongKind, 0, true, -1, false},
        {"silence", Fault::silence, 0, false, -2, false},
        {"closed", Fault::close, 0, false, -16, true},
    };
    for (const Row& row : rows) {
        // UDP has no connection that the unit could close, so this row has a meaning for TCP
        // alone.
        if (row.tcpOnly && !IsTcp())
            continue;
        // Opening anew for each row keeps the rows independent: a fault can leave the TCP
        // connection closed, and Open also puts back the long time-out after the silence row has
        // shortened it.
        ASSERT_EQ(Open(), 1) << row.what;
        // No reply comes in silence: any time-out passes, whatever the machine's load.
        if (row.fault == Fault::silence)
            client.SetTimeout(50);
        unit.AddFault(row.fault, row.value);
        // The quadlet at 0xF0300020 is 0x101, stored as 00 00 01 01. If a failed read copied data
        // out, the first byte would change from 0x11 to 0, which the check below would catch.
        uint8_t destination[4] = {0x11, 0x22, 0x33, 0x44};
        const uint8_t source[4] = {1, 2, 3, 4};
        const int result = row.write ? client.WriteBlock(0xF0D80000u, 4, source)
                                     : client.ReadBlock(0xF0300020u, 4, destination);
        EXPECT_EQ(result, row.expected) << row.what;
        if (!row.write) {
            EXPECT_EQ(destination[0], 0x11) << row.what << ": the destination is untouched";
        }
    }
}

// The clear step reads a quadlet at the check address and acts on its value. With 5 there, a
// second request writes 1 to 0xF0380000; with 0 the read is the only request. It runs inside
// CheckOpen, so the polling in Open has to finish before the requests are counted.
TEST_P(MemMapNetworkTest, CheckOpenRunsTheClearStep) {
    unit.SetQuadlet(NxMemMapClient::kClearCheckAddress, 5);
    ASSERT_EQ(Open(/*clearOnOpen=*/1), 1);
    std::vector<NxFakeIoUnit::Request> requests = unit.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].address, 0xF0300004u);
    EXPECT_EQ(requests[0].code, 5);
    EXPECT_EQ(requests[1].address, 0xF0380000u);
    EXPECT_EQ(requests[1].data, (std::vector<uint8_t>{0, 0, 0, 1}));

    unit.ClearRequests();
    unit.SetQuadlet(NxMemMapClient::kClearCheckAddress, 0);
    ASSERT_EQ(Open(/*clearOnOpen=*/1), 1);
    EXPECT_EQ(unit.Requests().size(), 1u);
}

// A TCP unit whose replies come in pieces or with bytes beyond them: each reply is read whole,
// and what follows it is dropped before the next request.
TEST(MemMapStreamTest, RepliesInPiecesAndTrailingBytes) {
    NxFakeIoUnit unit;
    NxMemMapClient client;
    int result = client.OpenNetworkStream("127.0.0.1", unit.TcpPort(), kAnsweredMs, 0);
    while (result == 1 && (result = client.CheckOpen()) == -7) {
    }
    ASSERT_EQ(result, 1);
    client.SetTimeout(kAnsweredMs);
    const std::vector<uint8_t> stored = Pattern(2500);
    unit.SetBytes(0xF0D00000u, stored);
    // The 2500 bytes take three requests and a planted fault is used up by one reply, so three
    // faults are needed to have every chunk's reply arrive in pieces.
    for (int chunk = 0; chunk < 3; ++chunk)
        unit.AddFault(Fault::split, 4);
    std::vector<uint8_t> read(2500);
    ASSERT_EQ(client.ReadBlock(0xF0D00000u, 2500, read.data()), 1);
    EXPECT_EQ(read, stored);
    unit.AddFault(Fault::split, 12);
    const uint8_t source[4] = {1, 2, 3, 4};
    EXPECT_EQ(client.WriteBlock(0xF0D80000u, 4, source), 1) << "a write reply a byte at a time";

    // The second read is the real check: if the 40 surplus bytes were still waiting, it would take
    // them for its own reply. It is tried after both a write and a read, because their replies
    // differ in length. The expected value is bytes 4 to 7 of the pattern.
    for (bool write : {false, true}) {
        unit.AddFault(Fault::trailing, 40);
        uint32_t value = 0;
        EXPECT_EQ(write ? client.WriteQuadlet(0xF0D80000u, 7) : client.ReadQuadlet(0xF0D00000u, value), 1);
        EXPECT_EQ(client.ReadQuadlet(0xF0D00004u, value), 1) << "after trailing bytes, write " << write;
        EXPECT_EQ(value, 0x1F262D34u);
    }
    EXPECT_EQ(unit.GetQuadlet(0xF0D80000u), 7u);
}

// The parameter is the protocol number handed to OpenNetwork, 1 for TCP and 2 for UDP, so each
// MemMapNetworkTest case runs once over either socket type.
INSTANTIATE_TEST_SUITE_P(Sockets, MemMapNetworkTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? "Tcp" : "Udp";
                         });

// A listener whose accept queue is full: a new connection's handshake waits unanswered until the
// queued connection is accepted (the kernel then answers the next retry, about a second later).
class StalledListener {
public:
    // The zero port in the bind makes the kernel choose a free one, and getsockname must then
    // write it back into the address before the filling connection uses it. With a backlog of 0,
    // that one unaccepted connection is enough to fill the queue, so the client's own attempt
    // stays pending.
    StalledListener() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 0);
        socklen_t size = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_queued = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(m_queued, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~StalledListener() {
        ::close(m_queued);
        ::close(m_listener);
        for (int fd : m_accepted)
            ::close(fd);
    }
    int Port() const { return m_port; }
    // Taking the waiting connection makes room in the queue. The accepted socket is kept until the
    // destructor, so the connection that held the place is not closed halfway through a test.
    void AcceptQueued() { m_accepted.push_back(::accept(m_listener, nullptr, nullptr)); }

private:
    int m_listener = -1;
    int m_queued = -1;
    int m_port = 0;
    std::vector<int> m_accepted;
};

// The clock is the test's own and moves only on Sleep, so the 40 ms limit can be tested to the
// millisecond: after 40 the client still reports connecting, at 41 it gives -2. The limit must be
// exceeded, not just reached.
TEST(MemMapOpenTest, CheckOpenWaitsThenConnectsOrTimesOut) {
    NxManualClock clock;
    {
        StalledListener listener;
        NxMemMapClient client;
        client.SetClock(clock);
        ASSERT_EQ(client.OpenNetwork("127.0.0.1", listener.Port(), 40, 0, 1), 1);
        EXPECT_EQ(client.CheckOpen(), -7);
        clock.Sleep(40);
        EXPECT_EQ(client.CheckOpen(), -7) << "not more than the open time-out has passed";
        clock.Sleep(1);
        EXPECT_EQ(client.CheckOpen(), -2);
        uint8_t byte = 0;
        EXPECT_EQ(client.ReadBlock(0, 1, &byte), -9) << "closed after the time-out";
    }
    // The open time-out does not pass on the test's clock: the wait ends when the listener
    // answers.
    StalledListener listener;
    NxMemMapClient client;
    client.SetClock(clock);
    ASSERT_EQ(client.OpenNetwork("127.0.0.1", listener.Port(), 3000, 0, 1), 1);
    EXPECT_EQ(client.CheckOpen(), -7);
    listener.AcceptQueued();
    int result = -7;
    // The pause is in real time, unlike the client's clock, because the kernel's handshake retry
    // does not follow the test's clock. As that clock stands still here, the 3000 ms open time-out
    // cannot end the wait.
    while ((result = client.CheckOpen()) == -7)
        usleep(5000);
    EXPECT_EQ(result, 1);
}

// ---- Serial ----

// The port as the client uses it: parity switches and writes, in order.
class WatchedPort : public NxSerialPort {
public:
    // Owns the real port but only refers to the log, so the log has to outlive the port's last
    // write or parity switch.
    WatchedPort(std::unique_ptr<NxSerialPort> port, std::vector<std::string>& log)
        : m_port(std::move(port)), m_log(log) {}
    int Read(uint8_t* buffer, size_t size, int waitMs) override { return m_port->Read(buffer, size, waitMs); }
    int Write(const uint8_t* data, size_t size) override {
        // The count logged is what the wrapped port accepted, not what was asked for, so a partial
        // write would show in the log as a smaller number.
        const int count = m_port->Write(data, size);
        m_log.push_back("write " + std::to_string(count));
        return count;
    }
    int SetParity(NxParity parity) override {
        m_log.push_back(parity == NxParity::Mark ? "mark" : parity == NxParity::Space ? "space" : "none");
        return m_port->SetParity(parity);
    }
    bool IsTransmitterEmpty() override { return m_port->IsTransmitterEmpty(); }

private:
    std::unique_ptr<NxSerialPort> m_port;
    std::vector<std::string>& m_log;
};

class MemMapSerialTest : public ::testing::Test {
protected:
    // The unit serves the master end of the pty, while the client opens the slave end by its
    // device name. The name goes into the settings as COM3, so opening port 3 runs through the
    // same path lookup as a real device before the port is wrapped for logging.
    MemMapSerialTest() {
        char name[256] = {};
        EXPECT_EQ(::openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        m_device = name;
        app.GetSettings().WriteString("Serial Ports", "COM3", m_device);
        // The opener belongs to the class, not to one client, and this one captures the fixture.
        // It has to be taken out again in the destructor, or a later test would call into a
        // fixture that no longer exists.
        NxMemMapClient::SetSerialOpener(
            [this](int port, int baud, int& error) -> std::unique_ptr<NxSerialPort> {
                openedPort = port;
                std::unique_ptr<NxSerialPort> opened =
                    NxOpenSerialDevice(NxMemMapClient::SerialDevicePath(port), baud, error);
                if (!opened)
                    return nullptr;
                return std::make_unique<WatchedPort>(std::move(opened), portLog);
            });
        unit.ServeSerial(m_master);
    }
    // Closing here, in the destructor's body, happens while portLog still exists. Members are
    // destroyed in reverse order, so the log would be gone before the client's own destructor ran.
    ~MemMapSerialTest() override {
        NxMemMapClient::SetSerialOpener(nullptr);
        client.Close();
    }

    IoTestApp app;
    NxFakeIoUnit unit;
    NxMemMapClient client;
    std::vector<std::string> portLog;
    int openedPort = -1;

private:
    int m_master = -1;
    int m_slave = -1; // kept open so the master never sees the line hang up
    std::string m_device;
};

TEST_F(MemMapSerialTest, ReadSendsTheAddressedFrameUnderMarkThenSpaceParity) {
    // Port 256 is refused before the opener is called, which is why openedPort still holds its
    // initial -1.
    EXPECT_EQ(client.OpenSerial(256, 5, 19200, 1000, 0), -22);
    EXPECT_EQ(openedPort, -1);
    ASSERT_EQ(client.OpenSerial(3, 5, 19200, 1000, 0), 1);
    EXPECT_EQ(openedPort, 3);
    client.SetTimeout(kAnsweredMs);
    unit.SetQuadlet(0xF0300020u, 0x107);
    uint32_t value = 0;
    ASSERT_EQ(client.ReadQuadlet(0xF0300020u, value), 1);
    EXPECT_EQ(value, 0x107u);
    const auto frames = unit.SerialFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0],
              (std::vector<uint8_t>{0x05, 0x02, 0xca, 0xf1, 0x00, 0x10, 0x00, 0x00, 0x04, 0x50, 0x00,
                                    0x00, 0xff, 0xff, 0xf0, 0x30, 0x00, 0x20, 0x00, 0x04, 0x00, 0x00}));
    // Mark parity sends the parity bit as 1 and space parity as 0, so the address is the one byte
    // of the frame that carries a set bit. It has to go out alone between the two switches: 1 byte
    // under mark, the other 21 under space. The log is never cleared, so this check must come
    // before the next operation.
    EXPECT_EQ(portLog, (std::vector<std::string>{"mark", "write 1", "space", "write 21"}));

    const std::vector<uint8_t> data = Pattern(300);
    ASSERT_EQ(client.WriteBlock(0xF0D00000u, 300, data.data()), 1);
    EXPECT_EQ(unit.GetBytes(0xF0D00000u, 300), data);
    std::vector<uint8_t> read(300);
    ASSERT_EQ(client.ReadBlock(0xF0D00000u, 300, read.data()), 1);
    EXPECT_EQ(read, data);

    // A reply above 1027 data bytes would overrun the reply buffer: refused before sending.
    unit.ClearRequests();
    std::vector<uint8_t> large(1028);
    EXPECT_EQ(client.ReadBlock(0, 1028, large.data()), -11);
    EXPECT_TRUE(unit.SerialFrames().empty());
}

// A line that never goes quiet: every read brings noise and takes a millisecond.
class NoisyLine : public NxSerialPort {
public:
    NoisyLine(NxClock& clock, int& reads, int& written)
        : m_clock(clock), m_reads(reads), m_written(written) {}
    // Filling the whole buffer at every call means the client never sees an empty read, its sign
    // of a quiet line. The millisecond is spent on the test's clock, so the time-out is reached by
    // counting reads and not by waiting.
    int Read(uint8_t* buffer, size_t size, int) override {
        ++m_reads;
        m_clock.Sleep(1);
        std::fill_n(buffer, size, uint8_t{0x55});
        return static_cast<int>(size);
    }
    int Write(const uint8_t*, size_t size) override {
        m_written += static_cast<int>(size);
        return static_cast<int>(size);
    }
    int SetParity(NxParity) override { return 0; }
    bool IsTransmitterEmpty() override { return true; }

private:
    NxClock& m_clock;
    int& m_reads;
    int& m_written;
};

// The client on a line of the test's own, opened through the client's port opener.
class MemMapSerialLineTest : public ::testing::Test {
protected:
    using MakeLine = std::function<std::unique_ptr<NxSerialPort>()>;
    // The opener holds its own copy of makeLine because it stays installed after this function has
    // returned. The clock is set before opening, so the client and the line measure the same time
    // from the start.
    void OpenLine(MakeLine makeLine) {
        NxMemMapClient::SetSerialOpener(
            [makeLine](int, int, int&) -> std::unique_ptr<NxSerialPort> { return makeLine(); });
        client.SetClock(clock);
        ASSERT_EQ(client.OpenSerial(3, 5, 115200, 1000, 0), 1);
        client.SetTimeout(100);
    }
    ~MemMapSerialLineTest() override {
        client.Close();
        NxMemMapClient::SetSerialOpener(nullptr);
    }

    // Declared before the client and so destroyed after it, as the client goes on using this clock
    // for as long as it lives.
    NxManualClock clock;
    NxFakeIoUnit unit;
    NxMemMapClient client;
};

TEST_F(MemMapSerialLineTest, FaultsOfTheLine) {
    // The fake unit answers each frame as soon as it is written.
    OpenLine([this] {
        return std::make_unique<NxTestSerialLine>(
            clock, [this](std::vector<uint8_t>& written) { return unit.AnswerSerialFrames(written); });
    });
    struct Row {
        const char* what;
        Fault fault;
        int value;
        bool write;
        int expected;
    };
    // The codes differ from the network ones where the line does: silence and a cut reply both
    // count as incomplete, -25, and a bad checksum gives -24. The port is not reopened between
    // rows, so the last row, without a fault, also shows that the client still works after all the
    // failures before it.
    const Row rows[] = {
        {"CRC mismatch", Fault::badCrc, 0, false, -24},
        {"write CRC mismatch", Fault::badCrc, 0, true, -24},
        {"incomplete reply", Fault::shortReply, 10, false, -25},
        {"wrong label", Fault::wrongLabel, 0, false, -20},
        {"response code 4", Fault::responseCode, 4, false, 0xE004},
        {"write answered as a read", Fault::wrongKind, 0, true, -1},
        {"silence", Fault::silence, 0, true, -25},
        {"reply longer than the reply buffer", Fault::padded, 2000, false, -17},
        {"no fault", Fault::none, 0, false, 1},
    };
    for (const Row& row : rows) {
        unit.AddFault(row.fault, row.value);
        uint8_t bytes[4] = {9, 9, 9, 9};
        const uint32_t before = clock.GetTickCount();
        const int result =
            row.write ? client.WriteBlock(0xF0D80000u, 4, bytes) : client.ReadBlock(0xF0D80000u, 4, bytes);
        EXPECT_EQ(result, row.expected) << row.what;
        // The row without a fault is left out, since a successful read is meant to overwrite the
        // bytes.
        if (!row.write && result != 1) {
            EXPECT_EQ(bytes[0], 9) << row.what << ": the destination is untouched";
        }
        const uint32_t spent = clock.GetTickCount() - before;
        // The bound is 1 ms for the pause after the address byte plus 101 ms, because a time-out
        // of 100 ms counts as passed only once more than 100 ms have gone by.
        EXPECT_LE(spent, 1u + 101u) << row.what << ": the address pause and at most the time-out";
    }
}

TEST_F(MemMapSerialLineTest, LineThatNeverGoesQuietEndsWithinTheTimeout) {
    int reads = 0;
    int written = 0;
    OpenLine([&] { return std::make_unique<NoisyLine>(clock, reads, written); });
    uint8_t bytes[4] = {9, 9, 9, 9};
    const uint32_t before = clock.GetTickCount();
    EXPECT_EQ(client.ReadBlock(0xF0D80000u, 4, bytes), -2);
    EXPECT_EQ(client.WriteBlock(0xF0D80000u, 4, bytes), -2);
    // Each operation first waits for the line to go quiet. At 1 ms a read it gives up after the
    // 101st, the first one past the 100 ms limit, so the two operations take 202 reads and 202 ms.
    // The pause after the address byte adds nothing, as no address is sent.
    EXPECT_EQ(clock.GetTickCount() - before, 2u * 101u) << "each gave up once the time-out had passed";
    EXPECT_EQ(reads, 2 * 101);
    EXPECT_EQ(written, 0) << "no request goes out on a line that is not quiet";
    EXPECT_EQ(bytes[0], 9);
}

// Without a setting, port 1 maps to the first ttyS device, counted from 0. An entry such as COM7
// in the settings supplies the path itself. Port 0 has no device, so its path is empty and opening
// it fails with -9.
TEST(MemMapSerialDeviceTest, PortNumbersMapToDevicesFromTheSettings) {
    IoTestApp app;
    EXPECT_EQ(NxMemMapClient::SerialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(NxMemMapClient::SerialDevicePath(0), "");
    app.GetSettings().WriteString("Serial Ports", "COM7", "/dev/ttyUSB1");
    EXPECT_EQ(NxMemMapClient::SerialDevicePath(7), "/dev/ttyUSB1");
    NxMemMapClient client;
    EXPECT_EQ(client.OpenSerial(0, 1, 9600, 100, 0), -9);
}

// ---- Through a controller ----

TEST(MemMapTunnelTest, PiecesOf996BytesEachClosedByTheCommandBlock) {
    NxFakeIoUnit controller;
    NxMemMapClient client;
    ASSERT_EQ(
        client.OpenThroughController("127.0.0.1", controller.TcpPort(), 1, 5, 9600, 0, kAnsweredMs, 0, 1), 1);
    // A single four-byte request was recorded, so the check goes to the controller directly,
    // without a command block around it. It is cleared so that the counts below cover the write
    // alone.
    EXPECT_EQ(Lengths(controller.Requests()), std::vector<uint16_t>{4}) << "the clear step's check";
    controller.ClearRequests();

    const std::vector<uint8_t> data = Pattern(2000);
    ASSERT_EQ(client.WriteBlock(0xF0D00000u, 2000, data.data()), 1);
    EXPECT_EQ(controller.GetBytes(0xF0D00000u, 2000), data);
    const std::vector<NxFakeIoUnit::Request> requests = controller.Requests();
    // A piece holds 996 bytes because its message adds 12 and 16 bytes in front: 12 + 16 + 996 is
    // exactly the 1024 that one request may carry. 2000 bytes therefore make 996 + 996 + 8, and
    // the three pieces need 3 * 4 = 12 requests over TCP.
    EXPECT_EQ(Lengths(requests, "tunnel"), (std::vector<uint16_t>{996, 996, 8}));
    // Each piece: command block, message, reply, closing block.
    ASSERT_EQ(Lengths(requests, "tcp").size(), 12u);
    // The last word: the time-out, the open time-out the clear step set (10000).
    const uint8_t opening[28] = {0,    0,    0, 1, 0, 0, 0x25, 0x80, 0, 0,  0, 8, 0,    0,
                                 0x4D, 0x44, 0, 0, 0, 1, 0,    0,    0, 70, 0, 0, 0x27, 0x10};
    // The closing block repeats the opening one except for its first word, which goes from 1 to 0.
    // The second word is the rate, 0x2580 for 9600 baud.
    std::vector<uint8_t> closing(opening, opening + 28);
    closing[3] = 0;
    // Five records make up one piece: the four TCP requests and, between the message and the
    // reading of its reply, the request that the unit records as coming through the tunnel.
    const std::vector<NxFakeIoUnit::Request> piece(requests.begin(), requests.begin() + 5);
    EXPECT_EQ(piece[0].address, 0xF032A000u);
    EXPECT_EQ(piece[0].data, std::vector<uint8_t>(opening, opening + 28));
    EXPECT_EQ(piece[1].address, 0xF032A100u);
    EXPECT_EQ(piece[1].length, 12 + 16 + 996);
    EXPECT_EQ(piece[2].via, "tunnel");
    EXPECT_EQ(piece[3].code, 5);
    EXPECT_EQ(piece[3].length, 16 + 996);
    EXPECT_EQ(piece[4].address, 0xF032A000u);
    EXPECT_EQ(piece[4].data, closing);

    // 1000 bytes are four more than one piece holds, so the read has to join two pieces in the
    // right order.
    std::vector<uint8_t> read(1000);
    ASSERT_EQ(client.ReadBlock(0xF0D00000u, 1000, read.data()), 1);
    EXPECT_EQ(read, std::vector<uint8_t>(data.begin(), data.begin() + 1000));

    // A failed message still closes the tunnel.
    controller.ClearRequests();
    // Faults are used in the order they were added, one for each request. The first, none, lets
    // the opening command block through, so that code 3 falls on the message. The result must be
    // the message's error, even though the closing block is sent after it.
    controller.AddFault(Fault::none);
    controller.AddFault(Fault::responseCode, 3);
    EXPECT_EQ(client.WriteBlock(0xF0D00000u, 4, data.data()), 0xE003);
    const std::vector<NxFakeIoUnit::Request> failed = controller.Requests();
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed.back().address, 0xF032A000u);
    EXPECT_EQ(failed.back().data, closing);
}

TEST(MemMapTunnelTest, TunnelOptionSelects72) {
    NxFakeIoUnit controller;
    NxMemMapClient client;
    ASSERT_EQ(
        client.OpenThroughController("127.0.0.1", controller.TcpPort(), 0, 5, 9600, 1, kAnsweredMs, 0, 1), 1);
    controller.ClearRequests();
    uint32_t value = 0;
    ASSERT_EQ(client.ReadQuadlet(0xF0300020u, value), 1);
    const std::vector<NxFakeIoUnit::Request> requests = controller.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].address, 0xF0329000u);
    ASSERT_EQ(requests[0].data.size(), 28u);
    // Byte 23 is the low byte of the sixth word, which holds 70 in the other tunnel test. The
    // controller port is 0 here, so the command block is the one at 0xF0329000.
    EXPECT_EQ(requests[0].data[23], 72);
}

// ---- Typed operations ----

using MemMapTypedTest = ConnectedMemMapTest;

// The largest count is 16383 quadlets, or 65532 bytes; one more would make 65536, which no longer
// fits in 16 bits. Counts of 0 and 16384 give -11, and the empty list from Moved shows that
// nothing was sent. The accepted read is split into chunks, so their lengths are added up.
TEST_F(MemMapTypedTest, ArraysCheckTheirCountsBeforeAnyTransaction) {
    std::vector<uint32_t> words(16384);
    EXPECT_EQ(client.ReadQuadlets(0xF0D00000u, 0, words.data()), -11);
    EXPECT_EQ(client.ReadQuadlets(0xF0D00000u, 16384, words.data()), -11);
    EXPECT_EQ(client.WriteFloats(0xF0D00000u, 16384, reinterpret_cast<float*>(words.data())), -11);
    EXPECT_TRUE(Moved().empty());
    ASSERT_EQ(client.ReadQuadlets(0xF0D00000u, 16383, words.data()), 1);
    size_t moved = 0;
    for (const auto& [address, length] : Moved())
        moved += length;
    EXPECT_EQ(moved, 65532u);

    // 0x3F800000 is 1.0 in IEEE 754 single precision, so the float read must reinterpret the
    // quadlet's bits and not convert its number.
    unit.SetQuadlet(0x100, 0x3F800000u);
    float value = 0;
    ASSERT_EQ(client.ReadFloat(0x100, value), 1);
    EXPECT_EQ(value, 1.0f);
    ASSERT_EQ(client.WriteQuadlet(0x200, 0x01020304u), 1);
    EXPECT_EQ(unit.GetBytes(0x200, 4), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(MemMapTypedTest, ScratchPadBanksSplitAt1024) {
    // Integers 0 to 1023 lie in the first bank and the rest start again at 0xF0DA0000. Reading 100
    // from index 1000 takes 24 from the first bank, 96 bytes, and 76 from the second, 304 bytes.
    // The second bank is filled from 5000 upward, so the join between values[23] and values[24] is
    // easy to see.
    for (int i = 0; i < 100; ++i)
        unit.SetQuadlet(0xF0D81000u + 4 * static_cast<uint32_t>(1000 + i), 1000 + i);
    for (int i = 0; i < 76; ++i)
        unit.SetQuadlet(0xF0DA0000u + 4 * static_cast<uint32_t>(i), 5000 + i);
    std::vector<int32_t> values(1000);
    Moved();
    ASSERT_EQ(client.ReadScratchPadIntegers(1000, 100, values.data()), 1);
    EXPECT_EQ(Moved(), (Transactions{{0xF0D81000u + 4000, 96}, {0xF0DA0000u, 304}}));
    EXPECT_EQ(values[23], 1023);
    EXPECT_EQ(values[24], 5000);
    EXPECT_EQ(values[99], 5075);

    ASSERT_EQ(client.ReadScratchPadIntegers(100, 900, values.data()), 1);
    EXPECT_EQ(Moved(), (Transactions{{0xF0D81000u + 400, 1024},
                                     {0xF0D81000u + 400 + 1024, 1024},
                                     {0xF0D81000u + 400 + 2048, 1024},
                                     {0xF0D81000u + 400 + 3072, 528}}));
    // A start index outside the 10240 entries gives -12. A valid start with a count that runs past
    // the end gives -11: 10000 + 241 is one too many.
    EXPECT_EQ(client.ReadScratchPadFloats(10240, 1, reinterpret_cast<float*>(values.data())), -12);
    EXPECT_EQ(client.ReadScratchPadIntegers(10000, 241, values.data()), -11);
    EXPECT_TRUE(Moved().empty());

    // A write takes the caller's array from the index onward.
    std::vector<int32_t> table(1030, 0);
    // The table is indexed like the scratch pad, so entry 1022 of the array goes to index 1022,
    // whereas a read fills its array from 0. The four values cross the bank limit, and 1025 lands
    // at offset 4 of the second bank.
    table[1022] = 7;
    table[1025] = 9;
    ASSERT_EQ(client.WriteScratchPadIntegers(1022, 4, table.data()), 1);
    EXPECT_EQ(unit.GetQuadlet(0xF0D81000u + 4 * 1022), 7u);
    EXPECT_EQ(unit.GetQuadlet(0xF0DA0000u + 4), 9u);
}

TEST_F(MemMapTypedTest, TextRecordsPairedWordsAndRecords) {
    // A text record takes 130 bytes, with a two-byte length before the characters, so this is
    // record 1. Nine texts are asked for but eight exist: the call succeeds with 8, and 8 * 130 =
    // 1040 bytes are moved.
    unit.SetBytes(0xF0D83000u + 130, {0, 3, 'a', 'b', 'c'});
    std::vector<std::string> texts;
    ASSERT_EQ(client.ReadScratchPadTexts(0, 9, texts), 1);
    EXPECT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[1], "abc");
    size_t moved = 0;
    for (const auto& [address, length] : Moved())
        moved += length;
    EXPECT_EQ(moved, 1040u);

    // Pair 1 starts 64 bytes after pair 0, and its two words come back in swapped order. The
    // limits work as for the scratch pad: a start at 1024 gives -12, and 1000 + 25 passes the end
    // and gives -11.
    unit.SetQuadlet(0xF0DE0000u + 64, 1);
    unit.SetQuadlet(0xF0DE0000u + 68, 2);
    uint32_t pair[2] = {};
    ASSERT_EQ(client.ReadPairedWords(1, 1, pair), 1);
    EXPECT_EQ(pair[0], 2u);
    EXPECT_EQ(pair[1], 1u);
    EXPECT_EQ(client.ReadPairedWords(1024, 1, pair), -12);
    EXPECT_EQ(client.ReadPairedWords(1000, 25, pair), -11);

    // Record 51 falls in the second request: a chunk takes 50 whole records, 1000 bytes, so that
    // no record is split between two replies. The value is the first two bytes, which are also
    // part of the eight-byte head, and the words follow from byte 8.
    unit.SetBytes(0xF3020000u + 20 * 51, {0x12, 0x34, 3, 4, 5, 6, 7, 8, 0, 0, 0, 9});
    std::vector<NxMemMapRecord20> records(60);
    Moved();
    ASSERT_EQ(client.ReadRecords20(0, 60, records.data()), 1);
    EXPECT_EQ(Lengths(unit.Requests()), (std::vector<uint16_t>{1000, 200}));
    EXPECT_EQ(records[51].value, 0x1234);
    EXPECT_EQ(records[51].head[7], 8);
    EXPECT_EQ(records[51].words[0], 9u);

    // Indices whose records would pass the top of the map: nothing moves.
    Moved();
    EXPECT_EQ(client.ReadScratchPadTexts(0x7FFFFFFF, 1, texts), -12);
    EXPECT_EQ(client.ReadRecords20(0x7FFFFFFF, 1, records.data()), -12);
    // This index is chosen so that the first of the two records still fits below the top of the
    // 32-bit map while the second ends four bytes past it. The check has to cover the end of the
    // last record, not just where the first one starts.
    EXPECT_EQ(client.ReadRecords20((0xFFFFFFFFu - 0xF3020000u) / 20 - 1, 2, records.data()), -12);
    EXPECT_TRUE(Moved().empty());
}

} // namespace
} // namespace io_test
