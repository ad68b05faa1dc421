/*
 * Builds request frames at the end of a caller's string and takes reply frames apart. Numbers are
 * moved byte by byte, so neither the host's byte order nor its alignment matters. ParseReply keeps
 * no state between calls: after incomplete it has to be given the same bytes again with more
 * behind them.
 */
#include "debugger/link/NxLinkFrame.h"

namespace NxLinkFrame {

void AppendUInt16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void AppendUInt32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

uint32_t ReadUInt32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint16_t ReadUInt16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

void AppendRequest(std::string& out, uint8_t kind, uint32_t sequence, std::string_view payload) {
    // The length leaves out its own four bytes: a 3-byte payload gives 5 + 3 = 8, and the whole
    // frame takes 12 bytes.
    AppendUInt32(out, static_cast<uint32_t>(kRequestHeadSize + payload.size()));
    out.push_back(static_cast<char>(kind));
    AppendUInt32(out, sequence);
    out.append(payload);
}

void AppendFileChunkHeader(std::string& out, const FileChunkHeader& header) {
    AppendUInt32(out, header.totalSize);
    AppendUInt32(out, header.offset);
    AppendUInt32(out, header.value);
    AppendUInt32(out, header.flags);
    AppendUInt16(out, header.prefixLength);
    AppendUInt16(out, header.nameLength);
}

Parse ParseReply(std::span<const uint8_t> bytes, Reply* reply, size_t* consumed) {
    if (bytes.size() < kLengthSize)
        return Parse::incomplete;
    const uint32_t length = ReadUInt32(bytes.data());
    // Tested before the body is waited for, so a corrupt length is reported at once instead of
    // staying incomplete.
    if (length < kReplyHeadSize || length > kMaxFrameLength)
        return Parse::broken;
    // The subtraction cannot wrap, because at least four bytes are present here.
    if (bytes.size() - kLengthSize < length)
        return Parse::incomplete;
    const uint8_t* head = bytes.data() + kLengthSize;
    if (!(head[0] & kReplyBit))
        return Parse::broken;
    // The outputs are written from here on, so an incomplete or broken result leaves reply and
    // consumed untouched.
    reply->kind = head[0];
    reply->sequence = ReadUInt32(head + 1);
    reply->status = static_cast<int16_t>(ReadUInt16(head + 5));
    // A length of 10 leaves 10 - 7 = 3 payload bytes, and consumed becomes 14. The view is valid
    // only as long as the caller's buffer.
    reply->payload = bytes.subspan(kLengthSize + kReplyHeadSize, length - kReplyHeadSize);
    *consumed = kLengthSize + length;
    return Parse::complete;
}

} // namespace NxLinkFrame
