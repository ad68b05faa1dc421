/*
 * Plays an I/O unit for tests over TCP, UDP and a serial line, all served by one background
 * thread. Run waits for input and cuts it into packets; Answer takes the next scripted fault, lets
 * Execute read or write a sparse byte memory and log the request, then distorts the reply. Faults
 * that concern the transport are applied later, where the reply is sent. The test's threads set up
 * memory and faults and read the logs meanwhile, so these are shared under m_mutex.
 */
#include "iounit/NxFakeIoUnit.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {

// The shortest packet Execute may be given. Byte 2 holds the label in its upper six bits, byte 3
// the code in its upper four, bytes 8 to 11 the address and 12 to 13 the length, high byte first.
constexpr size_t kHeader = 16;

// Needs four readable bytes. Each is widened before the shift, as a byte promoted to int could
// overflow when shifted by 24.
uint32_t Big32(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

void PutBig16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}

// CRC-16 with the reflected polynomial 0x8005, initial value 0.
uint16_t Crc(const std::vector<uint8_t>& bytes) {
    uint16_t crc = 0;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        // The low bit leaves first, so the polynomial is used with its bits reversed, as 0xA001.
        // The single byte 0x01 gives 0xC0C1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

// Matches only the first address of each area; a write that starts further in is plain memory.
bool IsTunnelDataArea(uint32_t address) {
    switch (address) {
    case 0xF0329100u:
    case 0xF032A100u:
    case 0xF032B100u:
    case 0xF032C100u:
    case 0xF032D100u:
    case 0xF032E100u:
        return true;
    default:
        return false;
    }
}

// Port 0 lets the system choose a free port, which getsockname then reads back, so tests running
// side by side do not collide. The caller owns the descriptor.
int Bound(int type, int& port) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return fd;
}

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished peer into an
// error here; otherwise SIGPIPE could end the test process.
void SendAll(int fd, const uint8_t* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t sent = ::send(fd, bytes + done, size - done, MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        done += static_cast<size_t>(sent);
    }
}

void WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return;
        done += static_cast<size_t>(written);
    }
}

// A TCP reply as the fault shapes it: in pieces with pauses between them (each its own
// segment), or followed by noise.
void SendTcpReply(int fd, std::vector<uint8_t> reply, const NxFakeIoUnit::ScriptedFault& fault) {
    if (fault.fault == NxFakeIoUnit::Fault::trailing)
        reply.insert(reply.end(), static_cast<size_t>(fault.value), 0xEE);
    const size_t pieces =
        fault.fault == NxFakeIoUnit::Fault::split ? std::max<size_t>(1, static_cast<size_t>(fault.value)) : 1;
    // Rounded up, so no byte is left over: 20 bytes in 3 pieces go out as 7, 7 and 6. With more
    // pieces than bytes each piece is one byte.
    const size_t piece = (reply.size() + pieces - 1) / pieces;
    for (size_t at = 0; at < reply.size(); at += piece) {
        if (at > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        SendAll(fd, reply.data() + at, std::min(piece, reply.size() - at));
    }
}

} // namespace

// The sockets are bound before the thread starts, so the thread finds them ready and the ports are
// known once the constructor returns.
NxFakeIoUnit::NxFakeIoUnit() {
    m_tcpListener = Bound(SOCK_STREAM, m_tcpPort);
    ::listen(m_tcpListener, 4);
    m_udpSocket = Bound(SOCK_DGRAM, m_udpPort);
    // poll skips negative descriptors, so without the pipe the unit still works, but notices a
    // stop or a new serial line only when poll times out.
    if (::pipe2(m_wakePipe, O_CLOEXEC) != 0)
        m_wakePipe[0] = m_wakePipe[1] = -1;
    m_thread = std::thread([this] { Run(); });
}

// The flag is set before the wake-up, so the woken thread sees it. The descriptors are closed
// after the join, because the thread polls them until then. The serial descriptor is not closed
// here and stays the caller's.
NxFakeIoUnit::~NxFakeIoUnit() {
    m_stop = true;
    const uint8_t wake = 1;
    if (::write(m_wakePipe[1], &wake, 1) < 0) {
    }
    m_thread.join();
    ::close(m_tcpListener);
    ::close(m_udpSocket);
    ::close(m_wakePipe[0]);
    ::close(m_wakePipe[1]);
}

// The wake-up makes Run build its poll list again with the new descriptor, instead of after the
// timeout of up to a second.
void NxFakeIoUnit::ServeSerial(int masterFd) {
    m_serialFd = masterFd;
    const uint8_t wake = 1;
    if (::write(m_wakePipe[1], &wake, 1) < 0) {
    }
}

// Holds whole frames with their 6 leading bytes, including those too short to be answered.
std::vector<std::vector<uint8_t>> NxFakeIoUnit::SerialFrames() {
    std::lock_guard lock(m_mutex);
    return m_serialFrames;
}

void NxFakeIoUnit::SetQuadlet(uint32_t address, uint32_t value) {
    SetBytes(address, {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                       static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

uint32_t NxFakeIoUnit::GetQuadlet(uint32_t address) {
    const std::vector<uint8_t> bytes = GetBytes(address, 4);
    return Big32(bytes.data());
}

void NxFakeIoUnit::SetBytes(uint32_t address, const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < bytes.size(); ++i)
        m_memory[address + static_cast<uint32_t>(i)] = bytes[i];
}

// A byte that was never written reads as 0, so a read of any address succeeds.
std::vector<uint8_t> NxFakeIoUnit::GetBytes(uint32_t address, size_t count) {
    std::lock_guard lock(m_mutex);
    std::vector<uint8_t> bytes(count, 0);
    for (size_t i = 0; i < count; ++i) {
        auto found = m_memory.find(address + static_cast<uint32_t>(i));
        if (found != m_memory.end())
            bytes[i] = found->second;
    }
    return bytes;
}

// The queue is shared by TCP, UDP and serial: each packet answered takes one entry, whichever way
// it came.
void NxFakeIoUnit::AddFault(Fault fault, int value) {
    std::lock_guard lock(m_mutex);
    m_faults.push_back({fault, value});
}

// Default entries stand for packets answered normally. On an empty queue, 2 passing lets two
// packets through and spoils the third; faults already queued come first.
void NxFakeIoUnit::AddFaultAfter(int passing, Fault fault, int value) {
    std::lock_guard lock(m_mutex);
    m_faults.insert(m_faults.end(), static_cast<size_t>(passing), ScriptedFault{});
    m_faults.push_back({fault, value});
}

std::vector<NxFakeIoUnit::Request> NxFakeIoUnit::Requests() {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// Memory and the faults still queued are kept.
void NxFakeIoUnit::ClearRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
    m_serialFrames.clear();
}

// Needs at least kHeader bytes, which each caller checks. Code 5 is a read; any other code is
// carried out as a write.
std::vector<uint8_t> NxFakeIoUnit::Execute(const std::vector<uint8_t>& packet, const std::string& via) {
    Request request;
    request.via = via;
    request.code = static_cast<uint8_t>(packet[3] >> 4);
    request.label = static_cast<uint8_t>(packet[2] >> 2);
    request.address = Big32(&packet[8]);
    request.length = static_cast<uint16_t>((packet[12] << 8) | packet[13]);
    std::vector<uint8_t> reply(kHeader, 0);
    reply[2] = static_cast<uint8_t>(request.label << 2);
    if (request.code == 5) {
        // A read reply is the 16-byte header with the data behind it: 4 bytes read make a reply of
        // 20.
        reply[3] = 7 << 4;
        PutBig16(&reply[12], request.length);
        const std::vector<uint8_t> data = GetBytes(request.address, request.length);
        reply.insert(reply.end(), data.begin(), data.end());
    } else {
        reply[3] = 2 << 4;
        // A write reply ends after 12 bytes, having neither length nor data.
        reply.resize(12);
        request.data.assign(packet.begin() + kHeader, packet.end());
        // A message written to a tunnel data area is passed on to the unit; its reply is left
        // there, 4 bytes in, for the controller's client to read.
        if (IsTunnelDataArea(request.address) && request.data.size() >= 12 + kHeader &&
            Big32(&request.data[8]) == request.data.size() - 12) {
            // The first 12 bytes wrap the inner message and give its size in their last four: a
            // 16-byte read request arrives as 28 bytes of data.
            const std::vector<uint8_t> inner(request.data.begin() + 12, request.data.end());
            {
                // Logged before the inner request, so Requests shows them in the order of arrival.
                // The lock is let go before the nested Execute, which takes it itself.
                std::lock_guard lock(m_mutex);
                m_requests.push_back(request);
            }
            std::vector<uint8_t> innerReply = Execute(inner, "tunnel");
            innerReply.insert(innerReply.begin(), 4, 0);
            SetBytes(request.address, innerReply);
            return reply;
        }
        SetBytes(request.address, request.data);
    }
    // Logged after the memory has changed, so a test that sees a plain write in Requests also
    // finds its bytes.
    std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    return reply;
}

// An empty result means that nothing is sent. The fault is handed back because split, trailing,
// badCrc and parts of shortReply are left to the code that sends.
std::vector<uint8_t> NxFakeIoUnit::Answer(const std::vector<uint8_t>& packet, const std::string& via,
                                          bool& closeConnection, ScriptedFault& fault) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_faults.empty()) {
            fault = m_faults.front();
            m_faults.pop_front();
        }
    }
    // Runs before the fault is looked at, so a request met with silence or a closed connection has
    // still been logged and carried out.
    std::vector<uint8_t> reply = Execute(packet, via);
    switch (fault.fault) {
    case Fault::wrongLabel:
        // Stays within six bits: label 63 becomes 0.
        reply[2] = static_cast<uint8_t>(((reply[2] >> 2) + 1) % 64 << 2);
        break;
    case Fault::responseCode:
        reply[6] = static_cast<uint8_t>(fault.value << 4);
        break;
    case Fault::shortReply:
        // On the serial line the envelope still announces the whole reply (ServeSerialFrames).
        if (via != "serial")
            reply.resize(static_cast<size_t>(fault.value));
        break;
    case Fault::close:
        closeConnection = true;
        return {};
    case Fault::silence:
        return {};
    case Fault::padded:
        // Only a read reply has a length to raise. With value 3, a 4-byte read announces 7 bytes
        // and ends in three bytes of 0x77.
        if ((reply[3] >> 4) == 7) {
            const size_t length = reply.size() - kHeader + static_cast<size_t>(fault.value);
            PutBig16(&reply[12], static_cast<uint16_t>(length));
            reply.resize(kHeader + length, 0x77);
        }
        break;
    case Fault::wrongKind:
        reply[3] = static_cast<uint8_t>(((reply[3] >> 4) == 7 ? 2 : 7) << 4);
        break;
    default:
        break;
    }
    return reply;
}

// Takes the complete frames off the front of input and leaves a partial one for the next call. A
// request frame has 6 bytes before its packet, with the length in the last two; a reply envelope
// has 5.
std::vector<uint8_t> NxFakeIoUnit::AnswerSerialFrames(std::vector<uint8_t>& input) {
    std::vector<uint8_t> output;
    for (;;) {
        if (input.size() < 6)
            return output;
        const size_t length = static_cast<size_t>((input[4] << 8) | input[5]);
        if (input.size() < 6 + length)
            return output;
        std::vector<uint8_t> frame(input.begin(), input.begin() + 6 + static_cast<long>(length));
        input.erase(input.begin(), input.begin() + 6 + static_cast<long>(length));
        {
            std::lock_guard lock(m_mutex);
            m_serialFrames.push_back(frame);
        }
        if (length < kHeader)
            continue;
        bool closeConnection = false;
        ScriptedFault fault;
        const std::vector<uint8_t> packet(frame.begin() + 6, frame.end());
        const std::vector<uint8_t> reply = Answer(packet, "serial", closeConnection, fault);
        if (reply.empty())
            continue;
        std::vector<uint8_t> envelope(5, 0);
        PutBig16(&envelope[3], static_cast<uint16_t>(reply.size()));
        envelope.insert(envelope.end(), reply.begin(), reply.end());
        // Computed while the CRC field is still zero. Starting from 0, the three leading zero
        // bytes do not alter the result, so it equals the CRC of length and packet alone.
        uint16_t crc = Crc(envelope);
        if (fault.fault == Fault::badCrc)
            crc ^= 0x0101;
        PutBig16(&envelope[1], crc);
        // Cut last, so length and CRC still describe the whole reply: value 3 sends 8 bytes.
        if (fault.fault == Fault::shortReply)
            envelope.resize(5 + static_cast<size_t>(fault.value));
        output.insert(output.end(), envelope.begin(), envelope.end());
    }
}

void NxFakeIoUnit::Run() {
    int client = -1;
    std::vector<uint8_t> stream;
    // Larger than any UDP datagram, so recvfrom never cuts one off.
    std::vector<uint8_t> buffer(70000);
    while (!m_stop) {
        std::vector<pollfd> entries = {
            {m_wakePipe[0], POLLIN, 0}, {m_tcpListener, POLLIN, 0}, {m_udpSocket, POLLIN, 0}};
        if (client >= 0)
            entries.push_back({client, POLLIN, 0});
        // One copy serves the whole pass, since ServeSerial may change the member between the poll
        // and the comparison below.
        const int serialFd = m_serialFd;
        if (serialFd >= 0)
            entries.push_back({serialFd, POLLIN, 0});
        if (::poll(entries.data(), entries.size(), 1000) <= 0)
            continue;
        for (const pollfd& entry : entries) {
            if (!(entry.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            if (entry.fd == m_wakePipe[0]) {
                uint8_t drop[16];
                // Empties the pipe; otherwise poll would return at once on every pass.
                if (::read(m_wakePipe[0], drop, sizeof drop) < 0) {
                }
            } else if (entry.fd == m_tcpListener) {
                // One TCP client at a time: a new connection replaces the old one, and its
                // unfinished bytes are dropped with it.
                if (client >= 0)
                    ::close(client);
                client = ::accept4(m_tcpListener, nullptr, nullptr, SOCK_CLOEXEC);
                const int noDelay = 1;
                ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
                stream.clear();
            } else if (entry.fd == m_udpSocket) {
                sockaddr_in from{};
                socklen_t size = sizeof from;
                const ssize_t count = ::recvfrom(m_udpSocket, buffer.data(), buffer.size(), 0,
                                                 reinterpret_cast<sockaddr*>(&from), &size);
                // Too short for Execute: ignored, without a log entry and without using up a
                // fault.
                if (count < static_cast<ssize_t>(kHeader))
                    continue;
                bool closeConnection = false;
                ScriptedFault fault;
                const std::vector<uint8_t> reply =
                    Answer(std::vector<uint8_t>(buffer.begin(), buffer.begin() + count), "udp",
                           closeConnection, fault);
                if (!reply.empty())
                    ::sendto(m_udpSocket, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from),
                             size);
            } else if (entry.fd == client) {
                const ssize_t count = ::recv(client, buffer.data(), buffer.size(), 0);
                if (count <= 0) {
                    ::close(client);
                    client = -1;
                    continue;
                }
                stream.insert(stream.end(), buffer.begin(), buffer.begin() + count);
                while (stream.size() >= kHeader) {
                    // TCP keeps no packet borders, so the size comes from the header. Only a write
                    // carries data: a 4-byte write takes 20 bytes off the stream, a 4-byte read
                    // 16, as its length names what is asked for.
                    const bool isWrite = (stream[3] >> 4) == 1;
                    const size_t length = isWrite ? static_cast<size_t>((stream[12] << 8) | stream[13]) : 0;
                    if (stream.size() < kHeader + length)
                        break;
                    const std::vector<uint8_t> packet(stream.begin(),
                                                      stream.begin() + static_cast<long>(kHeader + length));
                    stream.erase(stream.begin(), stream.begin() + static_cast<long>(kHeader + length));
                    bool closeConnection = false;
                    ScriptedFault fault;
                    const std::vector<uint8_t> reply = Answer(packet, "tcp", closeConnection, fault);
                    if (!reply.empty())
                        SendTcpReply(client, reply, fault);
                    // After a short reply the connection ends, so the client meets its end instead
                    // of waiting for the rest. Packets still in the stream are dropped.
                    if (closeConnection || fault.fault == Fault::shortReply) {
                        ::close(client);
                        client = -1;
                        stream.clear();
                        break;
                    }
                }
            } else if (entry.fd == serialFd) {
                const ssize_t count = ::read(serialFd, buffer.data(), buffer.size());
                if (count > 0) {
                    // Kept in a member because a frame may arrive over several reads.
                    m_serialInput.insert(m_serialInput.end(), buffer.begin(), buffer.begin() + count);
                    WriteAll(serialFd, AnswerSerialFrames(m_serialInput));
                }
            }
        }
    }
    if (client >= 0)
        ::close(client);
}
