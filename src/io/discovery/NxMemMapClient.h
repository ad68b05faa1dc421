#pragma once
// The client of the I/O units' memory map: a 32-bit address space of configuration and I/O data
// read and written in blocks by request and response packets laid out as IEEE 1394 asynchronous
// transactions (big-endian on the wire). A unit is reached over the network (a TCP or UDP
// socket), over a local serial port (each packet in an addressed envelope with a CRC-16), or
// through a controller (tunnel commands written into the controller's own memory map over the
// network).
//
// One caller, one thread: every operation runs on the calling thread and each wait is bounded
// by the client's time-outs. Results: 1 success, else one of the codes below, or a positive
// system error number passed through (socket, port).
//
// Over TCP a reply may arrive in several segments: the client reads until the reply is complete
// (a reply cut short by the time-out or by the unit closing the connection is -17), and drops
// whatever the unit sent beyond a reply (trailing bytes, a late reply) before its next request.
// Before a serial request the client drops the line's pending input for at most its time-out: a
// line that never goes quiet ends the operation with -2.

#include "io/discovery/NxMemMapRecord.h"
#include "platform/serial/NxSerialPort.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class NxClock;

namespace NxMemMapResult {
enum : int {
    Success = 1,
    NotWriteResponse = -1,
    TimedOut = -2,
    NoSocketLibrary = -3,
    NotConnected = -4, // host not resolved, socket not created or not made non-blocking
    Connecting = -7,
    OutOfMemory = -8,
    NotOpen = -9,
    BadCount = -11,
    BadIndex = -12,
    NotSentWhole = -14,
    UnexpectedWait = -15,
    ConnectionClosed = -16,
    WrongLength = -17,
    UnexpectedReceive = -18,
    NotReadResponse = -19,
    WrongLabel = -20,
    BadPortNumber = -22,
    CrcMismatch = -24,
    SerialIncomplete = -25,
    ResponseCodeBase = 0xE000, // + the unit's non-zero response code
};
}

// One record of the 20-byte record area (0xF3020000).
struct NxMemMapRecord20 {
    uint16_t value = 0;     // bytes 0-1
    uint8_t head[8] = {};   // bytes 0-7 as they are
    uint32_t words[3] = {}; // bytes 8, 12, 16
};

class NxMemMapClient {
public:
    // ---- Packet layout ----
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kWriteResponseSize = 12;
    static constexpr uint8_t kBlockReadRequest = 5;
    static constexpr uint8_t kBlockWriteRequest = 1;
    static constexpr uint8_t kBlockReadResponse = 7;
    static constexpr uint8_t kWriteResponse = 2;
    static constexpr uint16_t kNetworkChunk = 1024;
    static constexpr uint16_t kTunnelPiece = 996;
    // The reply of a serial read is gathered in this many bytes: 5 envelope, 16 header, data.
    static constexpr size_t kSerialReplyBuffer = 1048;
    static constexpr uint16_t kMaxSerialRead = kSerialReplyBuffer - 5 - kHeaderSize; // 1027

    // ---- Addresses the client itself uses ----
    static constexpr uint32_t kClearCheckAddress = 0xF0300004u;
    static constexpr uint32_t kClearAddress = 0xF0380000u;

    enum Transport : int32_t { network = 0, serial = 1, throughController = 2 };

    NxMemMapClient();
    ~NxMemMapClient();
    NxMemMapClient(const NxMemMapClient&) = delete;
    NxMemMapClient& operator=(const NxMemMapClient&) = delete;

    // ---- Opening and closing ----

    // Starts a connection (socket type 1 TCP, 2 UDP); 1 means only that it is under way: poll
    // CheckOpen. With clearOnOpen the clear step runs once the connection is ready.
    int OpenNetwork(const std::string& host, int port, uint32_t openTimeoutMs, int clearOnOpen,
                    int socketType);
    int OpenNetworkStream(const std::string& host, int port, uint32_t openTimeoutMs, int clearOnOpen);
    // Port numbers 0 to 255 ("COMn", the device named by the settings); the unit's address on
    // its serial line.
    int OpenSerial(int portNumber, uint8_t unitAddress, int baudRate, uint32_t openTimeoutMs,
                   int clearOnOpen);
    // Connects to the controller (waiting for it, the clear step included), then talks to the
    // unit on the controller's serial port through the tunnel.
    int OpenThroughController(const std::string& host, int port, int controllerPort, uint8_t unitAddress,
                              int baudRate, uint8_t tunnelOption, uint32_t openTimeoutMs, int clearOnOpen,
                              int socketType);
    // 1 ready, -7 still connecting, -2 the open time-out passed (the socket is closed).
    int CheckOpen();
    int Close();
    int SetTimeout(uint32_t ms);
    // The clock of the time-outs and pauses (the system's by default); tests pass their own.
    void SetClock(NxClock& clock) { m_pClock = &clock; }

    // ---- Blocks ----

    int ReadBlock(uint32_t address, uint16_t length, uint8_t* destination);
    int WriteBlock(uint32_t address, uint16_t length, const uint8_t* source);

    // ---- Typed values (big-endian in the map) ----

    int ReadQuadlet(uint32_t address, uint32_t& value);
    int WriteQuadlet(uint32_t address, uint32_t value);
    int ReadFloat(uint32_t address, float& value);
    int WriteFloat(uint32_t address, float value);
    // count 1 to 16383 (-11 otherwise); a read fills the values only on success.
    int ReadQuadlets(uint32_t address, int count, uint32_t* values);
    int WriteQuadlets(uint32_t address, int count, const uint32_t* values);
    int ReadFloats(uint32_t address, int count, float* values);
    int WriteFloats(uint32_t address, int count, const float* values);
    int ReadTwoQuadlets(uint32_t address, uint32_t values[2]);
    int WriteTwoQuadlets(uint32_t address, const uint32_t values[2]);
    int Read64Quadlets(uint32_t address, uint32_t values[64]);
    int Write64Quadlets(uint32_t address, const uint32_t values[64]);

    // ---- Scratch pad ----

    static constexpr int kScratchPadSize = 10240;
    static constexpr int kScratchPadFirstBank = 1024;
    static constexpr int kTextRecordSize = 130;
    static constexpr int kMaxTextRecords = 8;
    static constexpr int kPairedWordCount = 1024;
    static constexpr int kRecord20PerPiece = 50;

    // count values from index (0 to 10239, else -12; count 1 to 10240 - index, else -11): a read
    // delivers them compactly, a write takes values[index] onward.
    int ReadScratchPadIntegers(int index, int count, int32_t* values);
    int WriteScratchPadIntegers(int index, int count, const int32_t* values);
    int ReadScratchPadFloats(int index, int count, float* values);
    int WriteScratchPadFloats(int index, int count, const float* values);
    // Text records (16-bit length, 128 bytes of text): at most 8 per call, a larger count is cut.
    int ReadScratchPadTexts(int index, int count, std::vector<std::string>& texts);
    // Pairs of words (index 0 to 1023, count 1 to 1024 - index): a read delivers each pair with
    // its words exchanged, a write sends values[2 x index] onward as they are.
    int ReadPairedWords(int index, int count, uint32_t* values);
    int WritePairedWords(int index, int count, const uint32_t* values);
    // The 20-byte records from index, read in pieces of at most 50.
    int ReadRecords20(int index, int count, NxMemMapRecord20* records);

    // ---- Memory-map records (NxMemMapRecord.h) ----

    // One record form: index for element records, index and subIndex (module and channel, or
    // element and bit) for the module and channel records; both ignored by fixed records. A
    // negative index, a subIndex outside 0 to 63, or an index whose block would pass the top of
    // the map (0xFFFFFFFF) is -12; values of another number or type than the record's fields, or
    // a text longer than its field, are -11 (and a record read through the other direction's
    // form). Nothing is delivered from a failed read; the steps of a record stop at the first
    // that fails.
    int ReadRecord(NxMemMapRecord record, std::vector<NxMemMapValue>& values, int index = 0,
                   int subIndex = 0);
    int WriteRecord(NxMemMapRecord record, const std::vector<NxMemMapValue>& values, int index = 0,
                    int subIndex = 0);
    // The word at 0xF03FFFDC + 4i from dotted IPv4 text, the first number in the high byte (-11
    // for any other text).
    int WriteF03FFFDCText(int index, const std::string& dottedAddress);
    // The four words at 0xF0500000 from the mask pairs (a, b) and (c, d): a AND c, b AND d,
    // c AND NOT a, d AND NOT b.
    int WriteF0500000MaskPairs(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // The word 1 at 0xF0900000 + 64i (0xF0900008 + 64i), 4 further when flag is 0.
    int WriteF0900000One(int index, int flag);
    int WriteF0900008One(int index, int flag);
    // Bit b (0 to 63) of the 64-bit mask at 0xF1808000 + 64i (0xF1808008, 0xF1808010): bits 0
    // to 31 in the word at +4, 32 to 63 in the word at +0. The two later forms then clear the bit
    // by writing 1 << (b mod 32) at 0xF180A000 + 32i (0xF180A008 + 32i), +4 for bits 0 to 31.
    int ReadF1808000Bit(int index, int bit, bool& set);
    int ReadF1808008BitAndClear(int index, int bit, bool& set);
    int ReadF1808010BitAndClear(int index, int bit, bool& set);
    // Writes 1 << (b mod 32) at 0xF180C000 + 64i when flagSet, else at 0xF180C008 + 64i; +4 for
    // bits 0 to 31.
    int WriteF180C000Bit(int index, int bit, bool flagSet);

    // ---- Packets (exposed for the protocol's tests) ----

    // Labels run 1, 2, ..., 63, 0, 1, ...
    uint8_t NextTransactionLabel();
    uint8_t GetTransactionLabel() const { return m_byTransactionLabel; }
    static std::vector<uint8_t> BuildReadRequest(uint8_t label, uint32_t address, uint16_t length);
    static std::vector<uint8_t> BuildWriteRequest(uint8_t label, uint32_t address, uint16_t length,
                                                  const uint8_t* data);
    // CRC-16 (reflected polynomial 0x8005, initial 0, no final XOR).
    static uint16_t Crc16(std::span<const uint8_t> bytes);
    // The serial envelope of a request around the packet, CRC included.
    static std::vector<uint8_t> BuildSerialFrame(uint8_t unitAddress, std::span<const uint8_t> packet);
    // The address of the tunnel command block and data area of a controller serial port.
    static uint32_t TunnelCommandAddress(int controllerPort);
    static uint32_t TunnelDataAddress(int controllerPort);
    // The pause after the address byte at the baud rate, milliseconds.
    static int AddressDelayMs(int baudRate);

    // Opens the serial device of a port; tests replace it to watch the port. The default maps
    // "COMn" to the device the settings name (key "Serial Ports", value "COMn"), or /dev/ttyS<n-1>.
    using SerialOpener =
        std::function<std::unique_ptr<NxSerialPort>(int portNumber, int baudRate, int& error)>;
    static void SetSerialOpener(SerialOpener opener);
    static std::string SerialDevicePath(int portNumber);

    Transport GetTransport() const { return static_cast<Transport>(m_nTransport); }

private:
    int Connect(const std::string& host, int port, uint32_t openTimeoutMs);
    void CloseSocket();
    int NetworkRead(uint32_t address, uint16_t length, uint8_t* destination);
    int NetworkWrite(uint32_t address, uint16_t length, const uint8_t* source);
    int SerialRead(uint32_t address, uint16_t length, uint8_t* destination);
    int SerialWrite(uint32_t address, uint16_t length, const uint8_t* source);
    int SendSerialFrame(std::span<const uint8_t> packet);
    // Drops the line's pending input: 1 once the line is quiet, -2 when it is still sending
    // after the time-out.
    int DiscardSerialInput();
    // Gathers a serial reply of at most buffer.size() bytes; the count in received. A reply
    // whose envelope announces more than the buffer holds is -17 once the buffer is full.
    int ReceiveSerialReply(std::vector<uint8_t>& buffer, size_t& received);
    int TunnelRead(uint32_t address, uint16_t length, uint8_t* destination);
    int TunnelWrite(uint32_t address, uint16_t length, const uint8_t* source);
    // One request through the controller's tunnel: the opening command block, the request in
    // the tunnel's message, the reply read back from the data area and judged by checkReply, and
    // the closing command block written after every piece, whatever happened.
    int TunnelTransact(const std::vector<uint8_t>& request, size_t replyLength,
                       const std::function<int(const uint8_t* reply)>& checkReply);
    int TunnelReadPiece(uint32_t address, uint16_t length, uint8_t* destination);
    int TunnelWritePiece(uint32_t address, uint16_t length, const uint8_t* source);
    std::vector<uint8_t> TunnelCommandBlock(uint32_t firstWord) const;
    // Waits until the socket is readable within the milliseconds: 1, -2, or an error code.
    int WaitReadable(uint32_t waitMs);
    // The milliseconds left of the budget of an operation that started at start (0 when used up).
    uint32_t RemainingMs(uint32_t start);
    // Drops what the unit sent beyond the replies read so far: 1, or -2 when it keeps sending
    // past the budget of the operation that started at start.
    int DropPendingInput(uint32_t start);
    // Receives one reply of at most size bytes (a write response or a block read response of
    // size - 16 data bytes) into reply within the budget of the operation that started at start.
    // A datagram is one reply, whatever its length (a longer one is seen as longer); on a
    // stream the reply is read to its end.
    int ReceiveReply(size_t size, uint32_t start, std::vector<uint8_t>& reply);
    // Reads size more bytes of a reply from the stream socket into reply.
    int ReceiveStreamBytes(size_t size, uint32_t start, std::vector<uint8_t>& reply);
    int ReadMaskBit(uint32_t maskAddress, uint32_t clearAddress, int index, int bit, bool& set);
    int WriteOneByFlag(uint32_t address, int index, int flag);
    int ReadBanks(uint32_t firstBank, uint32_t secondBank, int index, int count, uint32_t* values);
    int WriteBanks(uint32_t firstBank, uint32_t secondBank, int index, int count, const uint32_t* values);

    int m_socket = -1;
    int32_t m_nSocketType = 1;
    std::unique_ptr<NxSerialPort> m_hSerialPort;
    uint8_t m_byUnitAddress = 0;
    int32_t m_nBaudRate = 0;
    int32_t m_nControllerPort = 0;
    uint8_t m_byTunnelOption = 0;
    int32_t m_nTransport = network;
    uint32_t m_nTimeoutMs = 1000;
    uint32_t m_nOpenTimeoutMs = 0;
    uint32_t m_dwConnectStart = 0;
    int32_t m_nSpare = 0;
    int32_t m_bClearOnOpen = 0;
    uint8_t m_byTransactionLabel = 0;
    NxClock* m_pClock;
};
