// The memory-map client: packets, the three transports, opening and closing.

#include "io/discovery/NxMemMapClient.h"

#include "core/NxAppCore.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxClock.h"
#include "platform/text/NxFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A failed lookup is repeated up to 7 times with a 100 ms pause after each failure. An unknown
// host therefore blocks Connect for 700 ms plus the time the resolver itself takes.
constexpr int kResolveAttempts = 7;
constexpr int kResolvePauseMs = 100;
// Limits two waits in SendSerialFrame separately: draining the address byte and writing the rest
// of the frame. SetTimeout does not change it.
constexpr uint32_t kSerialWriteTimeoutMs = 1000;
// Bytes in front of the packet in a tunnel reply; kTunnelMessageHead is the longer head in front
// of a request.
constexpr size_t kTunnelReplyHead = 4;
constexpr size_t kTunnelMessageHead = 12;

// One opener shared by all clients in the process. While it is empty, OpenSerial opens the system
// device instead.
NxMemMapClient::SerialOpener& Opener() {
    static NxMemMapClient::SerialOpener opener;
    return opener;
}

// Writes the high byte first whatever the host's byte order: 0xF032A000 becomes F0 32 A0 00.
void PutBig32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

void PutBig16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}

uint16_t GetBig16(const uint8_t* at) {
    return static_cast<uint16_t>((at[0] << 8) | at[1]);
}

// The parts of a response header the client checks.
struct ResponseHead {
    uint8_t code; // transaction code
    uint8_t label;
    uint8_t response; // response code
    uint16_t length;
};

// A read response carries its data length in bytes 12-13; a write response ends before them.
ResponseHead ParseHead(const uint8_t* packet, size_t size) {
    // Needs at least 7 bytes, since the response code is the high half of byte 6. The label is the
    // upper six bits of byte 2, so a byte of 0x14 gives label 5. A packet shorter than kHeaderSize
    // gets length 0 instead of a read past its end.
    return ResponseHead{static_cast<uint8_t>(packet[3] >> 4), static_cast<uint8_t>(packet[2] >> 2),
                        static_cast<uint8_t>(packet[6] >> 4),
                        size >= NxMemMapClient::kHeaderSize ? GetBig16(packet + 12) : uint16_t{0}};
}

// Label and response code of a response whose kind was accepted: 1, -20 or 0xE000 + r.
int CheckLabelAndCode(const ResponseHead& head, uint8_t label) {
    // The label comes first: a reply to some other request says nothing about this one, so its
    // response code must not be reported. A matching label with response code 7 gives 0xE007.
    if (head.label != label)
        return NxMemMapResult::WrongLabel;
    if (head.response != 0)
        return NxMemMapResult::ResponseCodeBase + head.response;
    return NxMemMapResult::Success;
}

// A network reply to a block read of chunk bytes: 1, or the code of what is wrong with it.
int JudgeReadReply(const std::vector<uint8_t>& reply, uint8_t label, uint16_t chunk) {
    // The size is tested before parsing because ParseHead reads fixed offsets without checking
    // them all.
    if (reply.size() < NxMemMapClient::kHeaderSize)
        return NxMemMapResult::WrongLength;
    const ResponseHead head = ParseHead(reply.data(), reply.size());
    if (head.code != NxMemMapClient::kBlockReadResponse)
        return NxMemMapResult::NotReadResponse;
    const int checked = CheckLabelAndCode(head, label);
    if (checked != NxMemMapResult::Success)
        return checked;
    // Tested after the response code, so a refusal that carries no data is reported with its own
    // code and not as a wrong length. Both the bytes received and the length announced must equal
    // the chunk.
    if (reply.size() != chunk + NxMemMapClient::kHeaderSize || head.length != chunk)
        return NxMemMapResult::WrongLength;
    return NxMemMapResult::Success;
}

// A network reply to a block write: 1, or the code of what is wrong with it.
int JudgeWriteReply(const std::vector<uint8_t>& reply, uint8_t label) {
    if (reply.size() < NxMemMapClient::kWriteResponseSize)
        return NxMemMapResult::WrongLength;
    // Only the fixed part is parsed, which keeps any extra bytes from being taken for a length
    // field. The exact size is checked at the end, after the label and response code.
    const ResponseHead head = ParseHead(reply.data(), NxMemMapClient::kWriteResponseSize);
    if (head.code != NxMemMapClient::kWriteResponse)
        return NxMemMapResult::NotWriteResponse;
    const int checked = CheckLabelAndCode(head, label);
    if (checked != NxMemMapResult::Success)
        return checked;
    return reply.size() == NxMemMapClient::kWriteResponseSize ? NxMemMapResult::Success
                                                              : NxMemMapResult::WrongLength;
}

// The data of a complete block read response: at most what was asked and what arrived.
void CopyResponseData(const uint8_t* packet, size_t packetSize, const ResponseHead& head, uint16_t asked,
                      uint8_t* destination) {
    // The smallest of three counts is copied, so neither the source nor the destination is
    // overrun. With 8 bytes asked, 12 announced and 8 present, 8 are copied; a bare header copies
    // nothing.
    const size_t available =
        packetSize > NxMemMapClient::kHeaderSize ? packetSize - NxMemMapClient::kHeaderSize : 0;
    const size_t count = std::min<size_t>({head.length, asked, available});
    std::memcpy(destination, packet + NxMemMapClient::kHeaderSize, count);
}

} // namespace

NxMemMapClient::NxMemMapClient() : m_pClock(&NxClock::System()) {}

NxMemMapClient::~NxMemMapClient() {
    // Close releases only what the current transport uses. The extra CloseSocket covers a socket
    // that Connect opened while the transport still named the serial port, as can happen in
    // OpenThroughController.
    Close();
    CloseSocket();
}

// ---- Packets ----

uint8_t NxMemMapClient::NextTransactionLabel() {
    // Labels run from 0 to 63 and wrap: 62 is followed by 63, then 0. They must fit six bits
    // because the packet stores them shifted left by two, and 63 << 2 = 252 still fits the byte.
    m_byTransactionLabel = m_byTransactionLabel > 62 ? 0 : static_cast<uint8_t>(m_byTransactionLabel + 1);
    return m_byTransactionLabel;
}

std::vector<uint8_t> NxMemMapClient::BuildReadRequest(uint8_t label, uint32_t address, uint16_t length) {
    // Bytes that are not set below stay 0. A read request is this header alone.
    std::vector<uint8_t> packet(kHeaderSize, 0);
    packet[2] = static_cast<uint8_t>(label << 2);
    packet[3] = static_cast<uint8_t>(kBlockReadRequest << 4);
    // Bytes 6 to 11 form one big-endian 48-bit value: these two bytes of ones, then the 32-bit
    // address.
    packet[6] = 0xFF;
    packet[7] = 0xFF;
    PutBig32(&packet[8], address);
    PutBig16(&packet[12], length);
    return packet;
}

std::vector<uint8_t> NxMemMapClient::BuildWriteRequest(uint8_t label, uint32_t address, uint16_t length,
                                                       const uint8_t* data) {
    // The header is the same as a read request's except for the transaction code in byte 3, which
    // is replaced. The data follow without padding, and exactly length bytes are read from the
    // source.
    std::vector<uint8_t> packet = BuildReadRequest(label, address, length);
    packet[3] = static_cast<uint8_t>(kBlockWriteRequest << 4);
    packet.insert(packet.end(), data, data + length);
    return packet;
}

uint16_t NxMemMapClient::Crc16(std::span<const uint8_t> bytes) {
    // The bitwise reflected CRC-16 with polynomial 0xA001, starting from 0. The single byte 0x01
    // gives 0xC0C1 and an empty span gives 0. The serial reply check relies on the same start
    // value.
    uint16_t crc = 0;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

std::vector<uint8_t> NxMemMapClient::BuildSerialFrame(uint8_t unitAddress, std::span<const uint8_t> packet) {
    // The envelope is six bytes: unit address, the constant 2, the CRC in bytes 2-3 and the packet
    // size in bytes 4-5. The packet starts at byte 6. Replies use a five-byte envelope, so the
    // offsets differ there.
    std::vector<uint8_t> frame(6 + packet.size(), 0);
    frame[0] = unitAddress;
    frame[1] = 2;
    PutBig16(&frame[4], static_cast<uint16_t>(packet.size()));
    std::copy(packet.begin(), packet.end(), frame.begin() + 6);
    // Must come last: the CRC covers the whole frame, with its own two bytes still 0 while it is
    // computed.
    PutBig16(&frame[2], Crc16(frame));
    return frame;
}

// Each controller port has its own window, 0x1000 apart. Any number outside 1 to 5 gets the window
// just below that of port 1.
uint32_t NxMemMapClient::TunnelCommandAddress(int controllerPort) {
    switch (controllerPort) {
    case 1:
        return 0xF032A000u;
    case 2:
        return 0xF032B000u;
    case 3:
        return 0xF032C000u;
    case 4:
        return 0xF032D000u;
    case 5:
        return 0xF032E000u;
    default:
        return 0xF0329000u;
    }
}

uint32_t NxMemMapClient::TunnelDataAddress(int controllerPort) {
    // The data area lies 0x100 above the command block of the same port: port 2 has commands at
    // 0xF032B000 and data at 0xF032B100.
    return TunnelCommandAddress(controllerPort) + 0x100;
}

// Milliseconds to wait after the address byte, longer for slower lines. The limits are exclusive:
// 19200 baud gives 1, 9600 gives 10, 1200 gives 20 and 600 gives 40.
int NxMemMapClient::AddressDelayMs(int baudRate) {
    if (baudRate > 9600)
        return 1;
    if (baudRate > 1200)
        return 10;
    if (baudRate > 600)
        return 20;
    return 40;
}

// ---- Opening and closing ----

void NxMemMapClient::SetSerialOpener(SerialOpener opener) {
    // Replaces the opener for every client in the process. It takes effect at the next OpenSerial;
    // ports already open are not touched.
    Opener() = std::move(opener);
}

// Port 3 is looked up as "COM3" with /dev/ttyS2 as the default, because ttyS numbering starts at
// 0. Port 0 has an empty default, and OpenSerial treats an empty path as nothing to open.
std::string NxMemMapClient::SerialDevicePath(int portNumber) {
    const std::string name = NxFormat("COM%d", portNumber);
    const std::string fallback = portNumber >= 1 ? NxFormat("/dev/ttyS%d", portNumber - 1) : std::string();
    if (NxAppCore* app = NxGetAppCore())
        return app->GetSettings().GetString("Serial Ports", name, fallback);
    return fallback;
}

int NxMemMapClient::Connect(const std::string& host, int port, uint32_t openTimeoutMs) {
    CloseSocket();
    // Set after CloseSocket, which resets this field to 0. m_nSocketType, in contrast, must
    // already be set by the caller, as it selects datagram or stream below.
    m_nOpenTimeoutMs = openTimeoutMs;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = m_nSocketType == 2 ? SOCK_DGRAM : SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = NxFormat("%d", port);
    int resolved = -1;
    for (int attempt = 0; attempt < kResolveAttempts; ++attempt) {
        resolved = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
        if (resolved == 0)
            break;
        m_pClock->Sleep(kResolvePauseMs);
    }
    if (resolved != 0)
        return NxMemMapResult::NotConnected;
    // The first IPv4 or IPv6 address in the resolver's order is used; the later ones are not tried
    // if it fails.
    const addrinfo* address = found;
    while (address && address->ai_family != AF_INET6 && address->ai_family != AF_INET)
        address = address->ai_next;
    if (!address) {
        ::freeaddrinfo(found);
        return NxMemMapResult::NotConnected;
    }
    m_socket = ::socket(address->ai_family, hints.ai_socktype | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        ::freeaddrinfo(found);
        return NxMemMapResult::NotConnected;
    }
    // Non-blocking mode lets connect return at once with EINPROGRESS. CheckOpen then finds out how
    // the attempt ended.
    const int flags = ::fcntl(m_socket, F_GETFL);
    if (flags < 0 || ::fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) != 0) {
        ::freeaddrinfo(found);
        CloseSocket();
        return NxMemMapResult::NotConnected;
    }
    int result = NxMemMapResult::Success;
    // EINPROGRESS counts as success here: the connection is under way, not yet usable. Another
    // error is saved before freeaddrinfo can change errno, and the socket stays in m_socket until
    // the next close.
    if (::connect(m_socket, address->ai_addr, address->ai_addrlen) != 0 && errno != EINPROGRESS)
        result = errno;
    ::freeaddrinfo(found);
    // The open time-out counts from here, so time spent on name lookup is not part of it.
    m_dwConnectStart = m_pClock->GetTickCount();
    return result;
}

int NxMemMapClient::OpenNetwork(const std::string& host, int port, uint32_t openTimeoutMs, int clearOnOpen,
                                int socketType) {
    // Close must run before m_nTransport changes, since it uses the old transport to decide
    // between releasing the serial port and the socket.
    Close();
    m_nTransport = network;
    m_bClearOnOpen = clearOnOpen;
    m_nSocketType = socketType;
    return Connect(host, port, openTimeoutMs);
}

int NxMemMapClient::OpenNetworkStream(const std::string& host, int port, uint32_t openTimeoutMs,
                                      int clearOnOpen) {
    return OpenNetwork(host, port, openTimeoutMs, clearOnOpen, 1);
}

// Meant to be polled after an open call until it stops returning Connecting. For a network client
// it first settles the connection, then does the optional clear. The serial and tunnel transports
// go straight to the clear.
int NxMemMapClient::CheckOpen() {
    if (m_nTransport == network) {
        if (m_socket < 0)
            return NxMemMapResult::NotOpen;
        const uint32_t now = m_pClock->GetTickCount();
        if (now < m_dwConnectStart)
            m_dwConnectStart = 0;
        // The deadline is tested before the socket state, so a call made after the open time-out
        // closes the socket and gives TimedOut even if the connection has completed by then.
        if (now - m_dwConnectStart > m_nOpenTimeoutMs) {
            CloseSocket();
            return NxMemMapResult::TimedOut;
        }
        pollfd entry{m_socket, POLLOUT, 0};
        // A short wait: the caller polls again.
        const timespec wait{0, 100000};
        const int ready = ::ppoll(&entry, 1, &wait, nullptr);
        if (ready == 0)
            return NxMemMapResult::Connecting;
        if (ready < 0)
            return errno;
        // A socket also becomes writable when its connection attempt fails. SO_ERROR tells the two
        // apart: 0 means connected, anything else is the reason for the failure.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            return errno;
        if (error != 0)
            return error;
        if (!(entry.revents & POLLOUT))
            return NxMemMapResult::UnexpectedWait;
    }
    if (!m_bClearOnOpen)
        return NxMemMapResult::Success;
    // The open time-out also governs the block calls made here. It stays in force afterwards, so a
    // caller wanting another value must call SetTimeout once the open has finished.
    SetTimeout(m_nOpenTimeoutMs);
    uint32_t value = 0;
    const int read = ReadQuadlet(kClearCheckAddress, value);
    if (read != NxMemMapResult::Success)
        return read;
    // Zero means there is nothing to clear and the write is skipped. Otherwise 1 is written to the
    // clear address, and the result of that write becomes the result of the open.
    if (value == 0)
        return NxMemMapResult::Success;
    return WriteQuadlet(kClearAddress, 1);
}

int NxMemMapClient::OpenSerial(int portNumber, uint8_t unitAddress, int baudRate, uint32_t openTimeoutMs,
                               int clearOnOpen) {
    if (portNumber < 0 || portNumber > 255)
        return NxMemMapResult::BadPortNumber;
    // Comes before the assignments below: it needs the old transport, and closing a socket resets
    // m_nOpenTimeoutMs.
    Close();
    m_nTransport = serial;
    m_byUnitAddress = unitAddress;
    m_nBaudRate = baudRate;
    m_bClearOnOpen = clearOnOpen;
    m_nOpenTimeoutMs = openTimeoutMs;
    int error = 0;
    if (Opener()) {
        m_hSerialPort = Opener()(portNumber, baudRate, error);
    } else {
        const std::string device = SerialDevicePath(portNumber);
        if (!device.empty())
            m_hSerialPort = NxOpenSerialDevice(device, baudRate, error);
    }
    return m_hSerialPort ? NxMemMapResult::Success : NxMemMapResult::NotOpen;
}

int NxMemMapClient::OpenThroughController(const std::string& host, int port, int controllerPort,
                                          uint8_t unitAddress, int baudRate, uint8_t tunnelOption,
                                          uint32_t openTimeoutMs, int clearOnOpen, int socketType) {
    // Opening happens in two stages: the controller is reached as a plain network client, and only
    // then does the client switch to the tunnel. Unlike the other open calls, this one blocks
    // until the first stage has ended.
    Close();
    m_nSocketType = socketType;
    int result = Connect(host, port, openTimeoutMs);
    if (result != NxMemMapResult::Success)
        return result;
    m_nTransport = network;
    // Forces CheckOpen to read from the controller, so ready means that it answered and not merely
    // that the socket is writable. The caller's own choice is stored after the loop.
    m_bClearOnOpen = 1;
    // Any answer but ready is waited out: CheckOpen gives up with -2 once the open time-out has
    // passed (and closes the socket), so the wait ends.
    for (;;) {
        result = CheckOpen();
        if (result == NxMemMapResult::Success)
            break;
        if (result == NxMemMapResult::TimedOut)
            return result;
        m_pClock->Sleep(100);
    }
    // From here on, ReadBlock and WriteBlock reach the unit behind the controller port. A later
    // CheckOpen with clearOnOpen set therefore clears through the tunnel.
    m_nTransport = throughController;
    m_byUnitAddress = unitAddress;
    m_nBaudRate = baudRate;
    m_nControllerPort = controllerPort;
    m_byTunnelOption = tunnelOption;
    m_bClearOnOpen = clearOnOpen;
    return NxMemMapResult::Success;
}

// Can be called repeatedly or with no socket open. It also resets the open time-out and start
// time, so code that opens a connection has to set them afterwards.
void NxMemMapClient::CloseSocket() {
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    m_nOpenTimeoutMs = 0;
    m_dwConnectStart = 0;
    m_nSpare = 0;
}

int NxMemMapClient::Close() {
    if (m_nTransport == serial)
        m_hSerialPort.reset();
    else
        CloseSocket();
    return NxMemMapResult::Success;
}

// For the network transport this is the budget of one whole read or write call, not of each chunk.
// TunnelCommandBlock also sends it to the controller.
int NxMemMapClient::SetTimeout(uint32_t ms) {
    m_nTimeoutMs = ms;
    return NxMemMapResult::Success;
}

// ---- Blocks ----

int NxMemMapClient::ReadBlock(uint32_t address, uint16_t length, uint8_t* destination) {
    switch (m_nTransport) {
    case network:
        return NetworkRead(address, length, destination);
    case serial:
        return SerialRead(address, length, destination);
    case throughController:
        return TunnelRead(address, length, destination);
    default:
        return NxMemMapResult::NotOpen;
    }
}

int NxMemMapClient::WriteBlock(uint32_t address, uint16_t length, const uint8_t* source) {
    switch (m_nTransport) {
    case network:
        return NetworkWrite(address, length, source);
    case serial:
        return SerialWrite(address, length, source);
    case throughController:
        return TunnelWrite(address, length, source);
    default:
        return NxMemMapResult::NotOpen;
    }
}

// ---- Network ----

int NxMemMapClient::WaitReadable(uint32_t waitMs) {
    pollfd entry{m_socket, POLLIN, 0};
    // The cap matters because poll takes a signed int and waits without limit on a negative value.
    const int ready = ::poll(&entry, 1, static_cast<int>(std::min<uint32_t>(waitMs, 0x7FFFFFFF)));
    if (ready == 0)
        return NxMemMapResult::TimedOut;
    if (ready < 0)
        return errno;
    // A hang-up or socket error counts as readable, so that the recv that follows reports the
    // closure or the actual error.
    if (entry.revents & (POLLIN | POLLHUP | POLLERR))
        return NxMemMapResult::Success;
    return NxMemMapResult::UnexpectedWait;
}

uint32_t NxMemMapClient::RemainingMs(uint32_t start) {
    // Unsigned subtraction stays right when the tick counter wraps: start 0xFFFFFFF0 and now 0x10
    // give 32 ms spent, leaving 68 of a 100 ms time-out.
    const uint32_t spent = m_pClock->GetTickCount() - start;
    return spent >= m_nTimeoutMs ? 0 : m_nTimeoutMs - spent;
}

// Removes late replies to earlier requests, which would otherwise be taken for the answer to the
// next one. The loop also ends on a closed or failed socket; the send or receive that follows has
// to report that. The time check keeps a steady flow of input from holding the call.
int NxMemMapClient::DropPendingInput(uint32_t start) {
    uint8_t piece[kNetworkChunk + kHeaderSize];
    while (::recv(m_socket, piece, sizeof piece, MSG_DONTWAIT) > 0) {
        if (RemainingMs(start) == 0)
            return NxMemMapResult::TimedOut;
    }
    return NxMemMapResult::Success;
}

// Appends size bytes to what reply already holds. A time-out or closure with nothing received has
// its own code; once any byte is there, even from an earlier call, the result is WrongLength.
int NxMemMapClient::ReceiveStreamBytes(size_t size, uint32_t start, std::vector<uint8_t>& reply) {
    const size_t wanted = reply.size() + size;
    while (reply.size() < wanted) {
        const uint32_t remaining = RemainingMs(start);
        const int wait = remaining > 0 ? WaitReadable(remaining) : NxMemMapResult::TimedOut;
        if (wait == NxMemMapResult::TimedOut)
            return reply.empty() ? NxMemMapResult::TimedOut : NxMemMapResult::WrongLength;
        if (wait != NxMemMapResult::Success)
            return wait;
        const size_t before = reply.size();
        // The vector is grown to give recv room, then cut back to the bytes that really arrived,
        // so its size stays the true count. A failed recv adds nothing.
        reply.resize(wanted);
        const ssize_t count = ::recv(m_socket, reply.data() + before, wanted - before, 0);
        reply.resize(before + static_cast<size_t>(std::max<ssize_t>(count, 0)));
        if (count < 0) {
            // The data can be gone by the time recv runs, or a signal can interrupt it. Both cases
            // go back to waiting, within the same deadline.
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return errno;
        }
        if (count == 0)
            return reply.empty() ? NxMemMapResult::ConnectionClosed : NxMemMapResult::WrongLength;
    }
    return NxMemMapResult::Success;
}

int NxMemMapClient::ReceiveReply(size_t size, uint32_t start, std::vector<uint8_t>& reply) {
    reply.clear();
    if (m_nSocketType == 2) {
        const int wait = WaitReadable(RemainingMs(start));
        if (wait != NxMemMapResult::Success)
            return wait;
        // One byte more than the reply: a longer datagram shows as one.
        reply.resize(size + 1);
        const ssize_t count = ::recv(m_socket, reply.data(), reply.size(), 0);
        if (count < 0)
            return errno;
        if (count == 0)
            return NxMemMapResult::ConnectionClosed;
        // Returned at whatever size arrived, short or long. The Judge functions decide whether
        // that size is right.
        reply.resize(static_cast<size_t>(count));
        return NxMemMapResult::Success;
    }
    // The head first: the data follow only a block read response that announces them.
    const int head = ReceiveStreamBytes(std::min(size, kHeaderSize), start, reply);
    if (head != NxMemMapResult::Success || reply.size() == size)
        return head;
    const ResponseHead parsed = ParseHead(reply.data(), reply.size());
    // A refusal or a mismatched header returns as Success with the header alone, so that
    // JudgeReadReply can name the error. Waiting for the announced-elsewhere data would end in a
    // time-out instead.
    if (parsed.code != kBlockReadResponse || parsed.length != size - kHeaderSize)
        return NxMemMapResult::Success;
    return ReceiveStreamBytes(size - kHeaderSize, start, reply);
}

int NxMemMapClient::NetworkRead(uint32_t address, uint16_t length, uint8_t* destination) {
    if (m_socket < 0)
        return NxMemMapResult::NotOpen;
    std::vector<uint8_t> reply;
    // Chunks are collected here and copied out at the end, so a failure midway leaves the
    // destination untouched.
    std::vector<uint8_t> data(length);
    // Taken once for the whole block: all chunks share one time-out. A length of 0 skips the loop
    // and succeeds without sending anything.
    const uint32_t start = m_pClock->GetTickCount();
    size_t done = 0;
    while (done < length) {
        const uint16_t chunk = static_cast<uint16_t>(std::min<size_t>(kNetworkChunk, length - done));
        if (RemainingMs(start) == 0)
            return NxMemMapResult::TimedOut;
        if (const int dropped = DropPendingInput(start); dropped != NxMemMapResult::Success)
            return dropped;
        // A fresh label for each chunk lets the check below reject a late answer to an earlier
        // chunk.
        const uint8_t label = NextTransactionLabel();
        const std::vector<uint8_t> request =
            BuildReadRequest(label, address + static_cast<uint32_t>(done), chunk);
        const ssize_t sent = ::send(m_socket, request.data(), request.size(), MSG_NOSIGNAL);
        if (sent < 0)
            return errno;
        if (static_cast<size_t>(sent) < kHeaderSize)
            return NxMemMapResult::NotSentWhole;
        if (const int received = ReceiveReply(chunk + kHeaderSize, start, reply);
            received != NxMemMapResult::Success)
            return received;
        if (const int judged = JudgeReadReply(reply, label, chunk); judged != NxMemMapResult::Success)
            return judged;
        CopyResponseData(reply.data(), reply.size(), ParseHead(reply.data(), reply.size()), chunk,
                         data.data() + done);
        done += chunk;
    }
    std::copy(data.begin(), data.end(), destination);
    return NxMemMapResult::Success;
}

// Each chunk must be acknowledged before the next is sent. A failure midway leaves the earlier
// chunks written on the other side, and the return value does not say how many.
int NxMemMapClient::NetworkWrite(uint32_t address, uint16_t length, const uint8_t* source) {
    if (m_socket < 0)
        return NxMemMapResult::NotOpen;
    std::vector<uint8_t> reply;
    const uint32_t start = m_pClock->GetTickCount();
    size_t done = 0;
    while (done < length) {
        const uint16_t chunk = static_cast<uint16_t>(std::min<size_t>(kNetworkChunk, length - done));
        if (RemainingMs(start) == 0)
            return NxMemMapResult::TimedOut;
        if (const int dropped = DropPendingInput(start); dropped != NxMemMapResult::Success)
            return dropped;
        const uint8_t label = NextTransactionLabel();
        const std::vector<uint8_t> request =
            BuildWriteRequest(label, address + static_cast<uint32_t>(done), chunk, source + done);
        const ssize_t sent = ::send(m_socket, request.data(), request.size(), MSG_NOSIGNAL);
        if (sent < 0)
            return errno;
        // A partly sent request is not resumed; the call ends here.
        if (static_cast<size_t>(sent) < request.size())
            return NxMemMapResult::NotSentWhole;
        if (const int received = ReceiveReply(kWriteResponseSize, start, reply);
            received != NxMemMapResult::Success)
            return received;
        if (const int judged = JudgeWriteReply(reply, label); judged != NxMemMapResult::Success)
            return judged;
        done += chunk;
    }
    return NxMemMapResult::Success;
}

// ---- Serial ----

int NxMemMapClient::DiscardSerialInput() {
    uint8_t piece[100];
    const uint32_t start = m_pClock->GetTickCount();
    // Empties the port so that leftover bytes are not read as the start of the next reply. A read
    // error also ends the loop and is left for the send to meet.
    while (m_hSerialPort->Read(piece, sizeof piece, 0) > 0) {
        if (m_pClock->GetTickCount() - start > m_nTimeoutMs)
            return NxMemMapResult::TimedOut;
    }
    return NxMemMapResult::Success;
}

int NxMemMapClient::SendSerialFrame(std::span<const uint8_t> packet) {
    const std::vector<uint8_t> frame = BuildSerialFrame(m_byUnitAddress, packet);
    // The address byte goes alone under mark parity (the ninth bit set marks an address).
    if (const int error = m_hSerialPort->SetParity(NxParity::Mark))
        return error;
    const int first = m_hSerialPort->Write(frame.data(), 1);
    if (first < 0)
        return -first;
    if (first != 1)
        return NxMemMapResult::NotSentWhole;
    // The address byte must have left the transmitter before the parity changes, or it could go
    // out with the wrong ninth bit. This pause allows for the line speed, and the loop below then
    // waits until the transmitter reports empty.
    m_pClock->Sleep(AddressDelayMs(m_nBaudRate));
    const uint32_t start = m_pClock->GetTickCount();
    while (!m_hSerialPort->IsTransmitterEmpty()) {
        if (m_pClock->GetTickCount() - start > kSerialWriteTimeoutMs)
            return NxMemMapResult::TimedOut;
        m_pClock->Sleep(1);
    }
    // Space parity keeps the ninth bit clear, marking the remaining bytes as data. The port stays
    // in this mode while the reply is read.
    if (const int error = m_hSerialPort->SetParity(NxParity::Space))
        return error;
    // Starts at 1 because the address byte has already gone. A write that accepts only part of the
    // rest, or nothing, is continued after 1 ms until the write time-out.
    size_t done = 1;
    const uint32_t writeStart = m_pClock->GetTickCount();
    while (done < frame.size()) {
        const int count = m_hSerialPort->Write(frame.data() + done, frame.size() - done);
        if (count < 0)
            return -count;
        done += static_cast<size_t>(count);
        if (done < frame.size()) {
            if (m_pClock->GetTickCount() - writeStart > kSerialWriteTimeoutMs)
                return NxMemMapResult::TimedOut;
            m_pClock->Sleep(1);
        }
    }
    return NxMemMapResult::Success;
}

// The buffer's size sets the longest reply accepted. On Success, received is at least 5 plus the
// announced packet size, which the callers rely on when they index the packet.
int NxMemMapClient::ReceiveSerialReply(std::vector<uint8_t>& buffer, size_t& received) {
    const uint32_t start = m_pClock->GetTickCount();
    received = 0;
    for (;;) {
        const int count = m_hSerialPort->Read(buffer.data() + received, buffer.size() - received, 1);
        if (count < 0)
            return -count;
        received += static_cast<size_t>(count);
        // Bytes 3-4 announce the packet size, and the packet follows the five envelope bytes. An
        // announced 12 is complete at 17 bytes received. This test precedes the full-buffer test
        // because a reply that fits exactly meets both.
        if (received > 5 && GetBig16(&buffer[3]) <= received - 5)
            return NxMemMapResult::Success;
        // A reply that announces more than the buffer holds cannot be completed.
        if (received == buffer.size())
            return NxMemMapResult::WrongLength;
        if (m_pClock->GetTickCount() - start > m_nTimeoutMs)
            return NxMemMapResult::SerialIncomplete;
    }
}

namespace {

// The CRC of a serial reply: over the 5 envelope bytes and the packet, bytes 1-2 as 0.
bool SerialReplyCrcMatches(std::vector<uint8_t> reply, size_t packetSize) {
    // Works on its own copy, since the stored CRC has to be zeroed before computing. packetSize
    // must not exceed the bytes after the envelope; ReceiveSerialReply has made sure of that.
    const uint16_t stored = GetBig16(&reply[1]);
    reply[1] = 0;
    reply[2] = 0;
    return NxMemMapClient::Crc16(std::span<const uint8_t>(reply.data(), 5 + packetSize)) == stored;
}

} // namespace

int NxMemMapClient::SerialRead(uint32_t address, uint16_t length, uint8_t* destination) {
    if (!m_hSerialPort)
        return NxMemMapResult::NotOpen;
    // The reply would not fit the reply buffer.
    if (length > kMaxSerialRead)
        return NxMemMapResult::BadCount;
    if (const int discarded = DiscardSerialInput(); discarded != NxMemMapResult::Success)
        return discarded;
    const uint8_t label = NextTransactionLabel();
    const int sent = SendSerialFrame(BuildReadRequest(label, address, length));
    if (sent != NxMemMapResult::Success)
        return sent;
    // Room for the five envelope bytes, the header and the data asked for, limited to
    // kSerialReplyBuffer. A longer reply fails as WrongLength while it is being gathered.
    std::vector<uint8_t> reply(std::min(kSerialReplyBuffer, 5 + kHeaderSize + length));
    size_t received = 0;
    const int gathered = ReceiveSerialReply(reply, received);
    if (gathered != NxMemMapResult::Success)
        return gathered;
    const size_t packetSize = GetBig16(&reply[3]);
    if (!SerialReplyCrcMatches(reply, packetSize))
        return NxMemMapResult::CrcMismatch;
    if (packetSize < kHeaderSize)
        return NxMemMapResult::WrongLength;
    const ResponseHead head = ParseHead(&reply[5], packetSize);
    const int checked = CheckLabelAndCode(head, label);
    if (checked != NxMemMapResult::Success)
        return checked;
    // Rejects bytes that arrived beyond the announced packet, before anything is copied to the
    // destination.
    if (received != packetSize + 5)
        return NxMemMapResult::WrongLength;
    CopyResponseData(&reply[5], packetSize, head, length, destination);
    return NxMemMapResult::Success;
}

// The whole block goes out in one frame, with no splitting into chunks as on the network.
int NxMemMapClient::SerialWrite(uint32_t address, uint16_t length, const uint8_t* source) {
    if (!m_hSerialPort)
        return NxMemMapResult::NotOpen;
    if (const int discarded = DiscardSerialInput(); discarded != NxMemMapResult::Success)
        return discarded;
    const uint8_t label = NextTransactionLabel();
    const int sent = SendSerialFrame(BuildWriteRequest(label, address, length, source));
    if (sent != NxMemMapResult::Success)
        return sent;
    std::vector<uint8_t> reply(5 + kWriteResponseSize);
    size_t received = 0;
    const int gathered = ReceiveSerialReply(reply, received);
    if (gathered != NxMemMapResult::Success)
        return gathered;
    const size_t packetSize = GetBig16(&reply[3]);
    if (!SerialReplyCrcMatches(reply, packetSize))
        return NxMemMapResult::CrcMismatch;
    if (received < 5 + kWriteResponseSize || packetSize < kWriteResponseSize)
        return NxMemMapResult::WrongLength;
    // The packet size was checked just above, so the fixed offsets read here lie inside the reply.
    const ResponseHead head = ParseHead(&reply[5], kWriteResponseSize);
    if (head.code != kWriteResponse)
        return NxMemMapResult::NotWriteResponse;
    return CheckLabelAndCode(head, label);
}

// ---- Through a controller ----

std::vector<uint8_t> NxMemMapClient::TunnelCommandBlock(uint32_t firstWord) const {
    // Seven big-endian words, 28 bytes in all. The first word is 1 to start a transaction and 0 to
    // end it. The line speed, the tunnel option and the current time-out come from this client's
    // settings.
    const uint32_t words[7] = {firstWord, static_cast<uint32_t>(m_nBaudRate), 8,           0x4D44,
                               1,         m_byTunnelOption ? 72u : 70u,       m_nTimeoutMs};
    std::vector<uint8_t> block(sizeof words);
    for (size_t i = 0; i < 7; ++i)
        PutBig32(&block[4 * i], words[i]);
    return block;
}

int NxMemMapClient::TunnelRead(uint32_t address, uint16_t length, uint8_t* destination) {
    // A length of 0 still makes one exchange, unlike NetworkRead. Each piece is copied out as it
    // arrives, so a failure midway leaves the earlier pieces in the destination.
    for (size_t done = 0; done < length || (length == 0 && done == 0);) {
        const uint16_t piece = static_cast<uint16_t>(std::min<size_t>(kTunnelPiece, length - done));
        const int result = TunnelReadPiece(address + static_cast<uint32_t>(done), piece, destination + done);
        if (result != NxMemMapResult::Success)
            return result;
        done += piece;
        // With a length of 0, done never moves and the loop condition stays true, so the loop has
        // to be left here.
        if (length == 0)
            break;
    }
    return NxMemMapResult::Success;
}

int NxMemMapClient::TunnelWrite(uint32_t address, uint16_t length, const uint8_t* source) {
    // Like TunnelRead, a length of 0 sends one empty write. Pieces written before a failure stay
    // written.
    for (size_t done = 0; done < length || (length == 0 && done == 0);) {
        const uint16_t piece = static_cast<uint16_t>(std::min<size_t>(kTunnelPiece, length - done));
        const int result = TunnelWritePiece(address + static_cast<uint32_t>(done), piece, source + done);
        if (result != NxMemMapResult::Success)
            return result;
        done += piece;
        if (length == 0)
            break;
    }
    return NxMemMapResult::Success;
}

int NxMemMapClient::TunnelTransact(const std::vector<uint8_t>& request, size_t replyLength,
                                   const std::function<int(const uint8_t* reply)>& checkReply) {
    // The order is fixed: command block, then request, then the reply read from the same data
    // address the request was written to. Each network call has its own full time-out, so one
    // piece can take up to four of them.
    const std::vector<uint8_t> command = TunnelCommandBlock(1);
    std::vector<uint8_t> message(kTunnelMessageHead);
    // The message head is three big-endian words: unit address, the constant 2 and the size of the
    // request that follows.
    PutBig32(&message[0], m_byUnitAddress);
    PutBig32(&message[4], 2);
    PutBig32(&message[8], static_cast<uint32_t>(request.size()));
    message.insert(message.end(), request.begin(), request.end());

    const uint32_t commandAddress = TunnelCommandAddress(m_nControllerPort);
    const uint32_t dataAddress = TunnelDataAddress(m_nControllerPort);
    int result = NetworkWrite(commandAddress, static_cast<uint16_t>(command.size()), command.data());
    if (result == NxMemMapResult::Success)
        result = NetworkWrite(dataAddress, static_cast<uint16_t>(message.size()), message.data());
    if (result == NxMemMapResult::Success) {
        std::vector<uint8_t> reply(replyLength);
        result = NetworkRead(dataAddress, static_cast<uint16_t>(reply.size()), reply.data());
        if (result == NxMemMapResult::Success)
            result = checkReply(reply.data());
    }
    // The tunnel is closed after every piece, whatever happened.
    const std::vector<uint8_t> closing = TunnelCommandBlock(0);
    // The result of closing is ignored so that the caller gets the outcome of the exchange itself.
    NetworkWrite(commandAddress, static_cast<uint16_t>(closing.size()), closing.data());
    return result;
}

int NxMemMapClient::TunnelReadPiece(uint32_t address, uint16_t length, uint8_t* destination) {
    // Kept in a local because the network calls inside TunnelTransact take labels from the same
    // counter. If this one is 5, they use 6 onwards, while the unit's reply must still carry 5.
    const uint8_t label = NextTransactionLabel();
    // The lambda captures by reference, which works because TunnelTransact calls it before
    // returning. It runs only after the whole reply has been read.
    return TunnelTransact(BuildReadRequest(label, address, length), kTunnelReplyHead + kHeaderSize + length,
                          [&](const uint8_t* reply) {
                              const uint8_t* packet = reply + kTunnelReplyHead;
                              const ResponseHead head = ParseHead(packet, kHeaderSize + length);
                              const int result = CheckLabelAndCode(head, label);
                              if (result == NxMemMapResult::Success)
                                  CopyResponseData(packet, kHeaderSize + length, head, length, destination);
                              return result;
                          });
}

int NxMemMapClient::TunnelWritePiece(uint32_t address, uint16_t length, const uint8_t* source) {
    const uint8_t label = NextTransactionLabel();
    return TunnelTransact(
        BuildWriteRequest(label, address, length, source), kHeaderSize + length, [&](const uint8_t* reply) {
            // The unit's packet starts after the tunnel's own reply head. Its transaction code is
            // checked before the label, as in JudgeWriteReply.
            const ResponseHead head = ParseHead(reply + kTunnelReplyHead, kWriteResponseSize);
            return head.code != kWriteResponse ? NxMemMapResult::NotWriteResponse
                                               : CheckLabelAndCode(head, label);
        });
}
