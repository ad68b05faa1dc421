#pragma once
// A fake I/O unit for the memory-map client's tests: it serves a sparse memory map (bytes
// default to 0) over TCP and UDP on 127.0.0.1 (ephemeral ports) and over a pty's master side,
// answers block reads and writes as the unit does, plays a controller for the tunnel (a message
// written to a tunnel data area is answered as the unit and the reply read back from there), logs
// every request and applies scripted faults to the next requests, one fault per request.
//
// The server runs on its own thread, started by the constructor and joined by the destructor.

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class NxFakeIoUnit {
public:
    enum class Fault {
        none,
        wrongLabel,   // the reply carries another label
        responseCode, // the reply carries the response code (value)
        shortReply,   // the reply is cut to value bytes (serial: value bytes of the packet arrive;
                      // TCP: the connection is closed after them)
        close,        // the connection is closed instead of a reply
        silence,      // no reply at all
        badCrc,       // serial: the reply's CRC is wrong
        wrongKind,    // the reply has the other transaction code
        padded,       // a read reply carries value data bytes more than asked, and says so
        split,        // TCP: the reply is sent in value pieces, a few milliseconds apart
        trailing,     // TCP: value bytes of noise follow the reply
    };
    struct ScriptedFault {
        Fault fault = Fault::none;
        int value = 0;
    };
    // One request as the unit saw it.
    struct Request {
        std::string via;  // "tcp", "udp", "serial", "tunnel" (the packet inside a tunnel message)
        uint8_t code = 0; // transaction code: 5 block read, 1 block write
        uint8_t label = 0;
        uint32_t address = 0;
        uint16_t length = 0;
        std::vector<uint8_t> data; // a write's data
    };

    NxFakeIoUnit();
    ~NxFakeIoUnit();
    NxFakeIoUnit(const NxFakeIoUnit&) = delete;
    NxFakeIoUnit& operator=(const NxFakeIoUnit&) = delete;

    int TcpPort() const { return m_tcpPort; }
    int UdpPort() const { return m_udpPort; }
    // Also serves the pty master (the fake does not own it); the client opens the slave.
    void ServeSerial(int masterFd);
    // The raw frames read from the serial line, one per request.
    std::vector<std::vector<uint8_t>> SerialFrames();
    // Serves the complete frames at the front of input (bytes the client wrote to a serial line,
    // taken out of it) and answers what the unit writes back to them.
    std::vector<uint8_t> AnswerSerialFrames(std::vector<uint8_t>& input);

    void SetQuadlet(uint32_t address, uint32_t value);
    uint32_t GetQuadlet(uint32_t address);
    void SetBytes(uint32_t address, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> GetBytes(uint32_t address, size_t count);
    void AddFault(Fault fault, int value = 0);
    // The fault on the request after the next passing ones (each answered as it is).
    void AddFaultAfter(int passing, Fault fault, int value = 0);
    std::vector<Request> Requests();
    void ClearRequests();

private:
    void Run();
    // The reply to one packet (empty for silence; closeConnection set for a close).
    std::vector<uint8_t> Answer(const std::vector<uint8_t>& packet, const std::string& via,
                                bool& closeConnection, ScriptedFault& fault);
    std::vector<uint8_t> Execute(const std::vector<uint8_t>& packet, const std::string& via);

    std::mutex m_mutex;
    std::map<uint32_t, uint8_t> m_memory;
    std::deque<ScriptedFault> m_faults;
    std::vector<Request> m_requests;
    std::vector<std::vector<uint8_t>> m_serialFrames;
    std::vector<uint8_t> m_serialInput;
    int m_tcpListener = -1;
    int m_udpSocket = -1;
    int m_tcpPort = 0;
    int m_udpPort = 0;
    int m_wakePipe[2] = {-1, -1};
    std::atomic<int> m_serialFd{-1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
