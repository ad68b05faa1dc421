#pragma once
// The frames of the link between the communication library and a control engine over TCP.
//
// Request:  length (uint32 LE) | kind (uint8) | sequence (uint32 LE) | payload
// Reply:    length (uint32 LE) | kind | 0x80 (uint8) | sequence (uint32 LE) | status (int16 LE) | payload
//
// The length counts the bytes after the length field. A reply echoes the kind and the sequence
// number of its request; the library drops a reply whose sequence is not the one it waits for
// (the late reply of a request that timed out). Numbers inside payloads are little-endian.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace NxLinkFrame {

enum Kind : uint8_t {
    kOpen = 1,            // uint32 open flags, then the engine name
    kText = 2,            // the command text, without a terminating zero
    kBinary = 3,          // the command bytes
    kReadMore = 4,        // uint32 capacity: the next block of a streamed reply
    kEndExchange = 5,     // uint32 code
    kPowerupClear = 6,    // nothing
    kSetOption = 7,       // uint32 option, uint32 on
    kExchangeSetting = 8, // int32 value, int32 kind
    kFileChunk = 9,       // FileChunkHeader, prefix, file name, then the chunk's bytes
    kRedundancy = 10,     // nothing: read the redundancy block; uint32 request: send request 1 to 6
};

inline constexpr uint8_t kReplyBit = 0x80;
inline constexpr size_t kLengthSize = 4;
inline constexpr size_t kRequestHeadSize = 5; // kind and sequence
inline constexpr size_t kReplyHeadSize = 7;   // kind, sequence and status
// The largest length the library sends or accepts; a longer one is a broken stream.
inline constexpr uint32_t kMaxFrameLength = 1u << 20;

// The fixed part of a file chunk's payload: the file's total size, the chunk's offset in it,
// the file's value, the download flags (bit 0x100 marks a run-file download), the lengths of
// the prefix and of the file name that follow.
struct FileChunkHeader {
    uint32_t totalSize = 0;
    uint32_t offset = 0;
    uint32_t value = 0;
    uint32_t flags = 0;
    uint16_t prefixLength = 0;
    uint16_t nameLength = 0;
};
inline constexpr size_t kFileChunkHeaderSize = 20;
inline constexpr uint32_t kRunFileDownload = 0x100;

void AppendUInt16(std::string& out, uint16_t value);
void AppendUInt32(std::string& out, uint32_t value);
uint32_t ReadUInt32(const uint8_t* bytes);
uint16_t ReadUInt16(const uint8_t* bytes);

// Appends a whole request frame.
void AppendRequest(std::string& out, uint8_t kind, uint32_t sequence, std::string_view payload);
void AppendFileChunkHeader(std::string& out, const FileChunkHeader& header);

struct Reply {
    uint8_t kind = 0; // with kReplyBit
    uint32_t sequence = 0;
    int16_t status = 0;
    std::span<const uint8_t> payload;
};

enum class Parse {
    incomplete, // more bytes are needed
    complete,   // a reply was read; consumed says how many bytes it took
    broken      // the bytes cannot be a reply: the stream is lost
};

// Reads the first reply of the bytes. The payload points into bytes.
Parse ParseReply(std::span<const uint8_t> bytes, Reply* reply, size_t* consumed);

} // namespace NxLinkFrame
