// The memory-map client's typed values, arrays and scratch-pad areas, each a fixed combination
// of block reads and writes.

#include "io/discovery/NxMemMapClient.h"

#include <algorithm>
#include <bit>
#include <new>

namespace {

// The largest count gives 4 x 16383 = 65532 bytes, while 16384 would give 65536, which the cast to
// uint16_t turns into 0.
constexpr int kMaxQuadlets = 16383; // 4 x count fits a transaction's 16-bit length
constexpr uint32_t kIntegerBank1 = 0xF0D81000u;
constexpr uint32_t kIntegerBank2 = 0xF0DA0000u;
constexpr uint32_t kFloatBank1 = 0xF0D82000u;
constexpr uint32_t kFloatBank2 = 0xF0DC0000u;
constexpr uint32_t kTextRecords = 0xF0D83000u;
constexpr uint32_t kPairedWords = 0xF0DE0000u;
constexpr uint32_t kRecords20 = 0xF3020000u;
constexpr int kPairedWordStride = 64;
constexpr int kRecord20Size = 20;

// Assembles the word most significant byte first, whatever the host's byte order: 12 34 56 78 hex
// becomes 0x12345678. The first three bytes are widened to uint32_t before shifting, so a top byte
// of 0x80 or more does not shift into the sign bit of an int.
uint32_t GetBig32(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

// The inverse of GetBig32: the cast keeps the low eight bits of each shifted value, so the highest
// byte lands at at[0].
void PutBig32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

// A checked 4 x count byte buffer (empty when memory runs out).
std::vector<uint8_t> QuadletBuffer(int count) {
    try {
        return std::vector<uint8_t>(4 * static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        // Callers have already rejected counts below 1, so an empty buffer can stand for failed
        // allocation without being confused with a request for nothing.
        return {};
    }
}

} // namespace

// On failure value keeps what the caller had in it, so the result must be checked before value is
// used.
int NxMemMapClient::ReadQuadlet(uint32_t address, uint32_t& value) {
    uint8_t bytes[4];
    const int result = ReadBlock(address, 4, bytes);
    if (result == NxMemMapResult::Success)
        value = GetBig32(bytes);
    return result;
}

int NxMemMapClient::WriteQuadlet(uint32_t address, uint32_t value) {
    uint8_t bytes[4];
    PutBig32(bytes, value);
    return WriteBlock(address, 4, bytes);
}

// The word's bits are reinterpreted, not converted numerically: 0x3F800000 reads as 1.0f. As in
// ReadQuadlet, a failed read leaves value alone.
int NxMemMapClient::ReadFloat(uint32_t address, float& value) {
    uint32_t word = 0;
    const int result = ReadQuadlet(address, word);
    if (result == NxMemMapResult::Success)
        value = std::bit_cast<float>(word);
    return result;
}

int NxMemMapClient::WriteFloat(uint32_t address, float value) {
    return WriteQuadlet(address, std::bit_cast<uint32_t>(value));
}

// Fetches the whole array in one block read, then decodes it word by word. The words go through a
// byte buffer, so values is written after the read has succeeded and stays untouched on any error.
int NxMemMapClient::ReadQuadlets(uint32_t address, int count, uint32_t* values) {
    // Must come before the buffer is made: a negative count would become a huge size_t, and one
    // above the limit would be cut short by the 16-bit length below.
    if (count < 1 || count > kMaxQuadlets)
        return NxMemMapResult::BadCount;
    std::vector<uint8_t> bytes = QuadletBuffer(count);
    if (bytes.empty())
        return NxMemMapResult::OutOfMemory;
    const int result = ReadBlock(address, static_cast<uint16_t>(bytes.size()), bytes.data());
    if (result == NxMemMapResult::Success)
        for (int i = 0; i < count; ++i)
            values[i] = GetBig32(&bytes[4 * static_cast<size_t>(i)]);
    return result;
}

int NxMemMapClient::WriteQuadlets(uint32_t address, int count, const uint32_t* values) {
    if (count < 1 || count > kMaxQuadlets)
        return NxMemMapResult::BadCount;
    std::vector<uint8_t> bytes = QuadletBuffer(count);
    if (bytes.empty())
        return NxMemMapResult::OutOfMemory;
    // All words are encoded before the single WriteBlock call, so a bad count or a failed
    // allocation sends nothing.
    for (int i = 0; i < count; ++i)
        PutBig32(&bytes[4 * static_cast<size_t>(i)], values[i]);
    return WriteBlock(address, static_cast<uint16_t>(bytes.size()), bytes.data());
}

int NxMemMapClient::ReadFloats(uint32_t address, int count, float* values) {
    // The same range test as in ReadQuadlets, repeated here because the vector below is sized from
    // count before that method gets to check it.
    if (count < 1 || count > kMaxQuadlets)
        return NxMemMapResult::BadCount;
    // The words are read into their own vector since a float array may not be accessed through a
    // uint32_t pointer; each is then bit-cast into values, and on failure none is.
    std::vector<uint32_t> words(static_cast<size_t>(count));
    const int result = ReadQuadlets(address, count, words.data());
    if (result == NxMemMapResult::Success)
        std::transform(words.begin(), words.end(), values,
                       [](uint32_t w) { return std::bit_cast<float>(w); });
    return result;
}

int NxMemMapClient::WriteFloats(uint32_t address, int count, const float* values) {
    if (count < 1 || count > kMaxQuadlets)
        return NxMemMapResult::BadCount;
    std::vector<uint32_t> words(static_cast<size_t>(count));
    std::transform(values, values + count, words.begin(), [](float f) { return std::bit_cast<uint32_t>(f); });
    return WriteQuadlets(address, count, words.data());
}

int NxMemMapClient::ReadTwoQuadlets(uint32_t address, uint32_t values[2]) {
    return ReadQuadlets(address, 2, values);
}

int NxMemMapClient::WriteTwoQuadlets(uint32_t address, const uint32_t values[2]) {
    return WriteQuadlets(address, 2, values);
}

int NxMemMapClient::Read64Quadlets(uint32_t address, uint32_t values[64]) {
    return ReadQuadlets(address, 64, values);
}

int NxMemMapClient::Write64Quadlets(uint32_t address, const uint32_t values[64]) {
    return WriteQuadlets(address, 64, values);
}

// ---- Scratch pad ----

int NxMemMapClient::ReadBanks(uint32_t firstBank, uint32_t secondBank, int index, int count,
                              uint32_t* values) {
    // Checks index first, so that kScratchPadSize - index below is at least 1. Comparing count
    // with that difference also avoids the overflow index + count could have for a large count.
    if (index < 0 || index >= kScratchPadSize)
        return NxMemMapResult::BadIndex;
    if (count < 1 || count > kScratchPadSize - index)
        return NxMemMapResult::BadCount;
    // Gathers both banks' words here first, so a failure in the second bank does not leave values
    // half filled.
    std::vector<uint32_t> words(static_cast<size_t>(count));
    int done = 0;
    if (index < kScratchPadFirstBank) {
        // Takes the part that lies in the first bank. If that bank holds F elements, index F - 2
        // with count 5 gives done = 2, and the remaining 3 come from the second bank.
        done = std::min(count, kScratchPadFirstBank - index);
        const int result = ReadQuadlets(firstBank + 4 * static_cast<uint32_t>(index), done, words.data());
        if (result != NxMemMapResult::Success)
            return result;
    }
    if (done < count) {
        // Elements in the second bank are numbered from its own start. A range that began in the
        // first bank gives a negative difference, raised to 0; one that starts at F + 7 gives 7.
        const int start = std::max(index - kScratchPadFirstBank, 0);
        const int result =
            ReadQuadlets(secondBank + 4 * static_cast<uint32_t>(start), count - done, words.data() + done);
        if (result != NxMemMapResult::Success)
            return result;
    }
    std::copy(words.begin(), words.end(), values);
    return NxMemMapResult::Success;
}

// Splits the range over the two banks as ReadBanks does, but values is indexed by element number:
// element index is taken from values[index], not values[0]. The caller's array must therefore
// reach to index + count. ReadBanks, in contrast, fills its output from values[0].
int NxMemMapClient::WriteBanks(uint32_t firstBank, uint32_t secondBank, int index, int count,
                               const uint32_t* values) {
    if (index < 0 || index >= kScratchPadSize)
        return NxMemMapResult::BadIndex;
    if (count < 1 || count > kScratchPadSize - index)
        return NxMemMapResult::BadCount;
    int done = 0;
    if (index < kScratchPadFirstBank) {
        done = std::min(count, kScratchPadFirstBank - index);
        const int result = WriteQuadlets(firstBank + 4 * static_cast<uint32_t>(index), done, values + index);
        if (result != NxMemMapResult::Success)
            return result;
    }
    // The first bank has already been written at this point, so an error returned from here can
    // mean that part of the range was changed.
    if (done < count) {
        const int start = std::max(index - kScratchPadFirstBank, 0);
        return WriteQuadlets(secondBank + 4 * static_cast<uint32_t>(start), count - done,
                             values + index + done);
    }
    return NxMemMapResult::Success;
}

int NxMemMapClient::ReadScratchPadIntegers(int index, int count, int32_t* values) {
    // The cast is allowed because int32_t and uint32_t are the signed and unsigned forms of one
    // type; the bits pass through unchanged.
    return ReadBanks(kIntegerBank1, kIntegerBank2, index, count, reinterpret_cast<uint32_t*>(values));
}

int NxMemMapClient::WriteScratchPadIntegers(int index, int count, const int32_t* values) {
    return WriteBanks(kIntegerBank1, kIntegerBank2, index, count, reinterpret_cast<const uint32_t*>(values));
}

int NxMemMapClient::ReadScratchPadFloats(int index, int count, float* values) {
    // Checked here as well as in ReadBanks, because count sizes the vector before ReadBanks is
    // called.
    if (index < 0 || index >= kScratchPadSize)
        return NxMemMapResult::BadIndex;
    if (count < 1 || count > kScratchPadSize - index)
        return NxMemMapResult::BadCount;
    std::vector<uint32_t> words(static_cast<size_t>(count));
    const int result = ReadBanks(kFloatBank1, kFloatBank2, index, count, words.data());
    if (result == NxMemMapResult::Success)
        std::transform(words.begin(), words.end(), values,
                       [](uint32_t w) { return std::bit_cast<float>(w); });
    return result;
}

int NxMemMapClient::WriteScratchPadFloats(int index, int count, const float* values) {
    if (index < 0 || index >= kScratchPadSize)
        return NxMemMapResult::BadIndex;
    if (count < 1 || count > kScratchPadSize - index)
        return NxMemMapResult::BadCount;
    // WriteBanks takes its words from the element's own position, so the vector spans index +
    // count entries and the converted floats start at words[index]. With index 10 and count 3,
    // entries 10 to 12 are filled and sent; the ten zeros before them are not.
    std::vector<uint32_t> words(static_cast<size_t>(index + count));
    std::transform(values + index, values + index + count, words.begin() + index,
                   [](float f) { return std::bit_cast<uint32_t>(f); });
    return WriteBanks(kFloatBank1, kFloatBank2, index, count, words.data());
}

int NxMemMapClient::ReadScratchPadTexts(int index, int count, std::vector<std::string>& texts) {
    if (index < 0)
        return NxMemMapResult::BadIndex;
    if (count < 1)
        return NxMemMapResult::BadCount;
    // A larger request is cut down, not refused, so the caller must go by texts.size() and not by
    // the count it asked for.
    count = std::min(count, kMaxTextRecords);
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * kTextRecordSize);
    uint32_t address = 0;
    // The index has no fixed upper limit here; one whose records would run past the end of the
    // 32-bit map is rejected as BadIndex.
    if (!NxMemMapElementAddress(kTextRecords, kTextRecordSize, index, bytes.size(), address))
        return NxMemMapResult::BadIndex;
    const int result = ReadBlock(address, static_cast<uint16_t>(bytes.size()), bytes.data());
    if (result != NxMemMapResult::Success)
        return result;
    // Cleared once the read has succeeded, so an earlier list survives an error.
    texts.clear();
    for (int i = 0; i < count; ++i) {
        const uint8_t* record = &bytes[static_cast<size_t>(i) * kTextRecordSize];
        // A record begins with a big-endian 16-bit length, followed by the text: 00 05 means five
        // characters. A length larger than the record can hold is capped at the record size less
        // these two bytes, so the string cannot run into the next record or past the buffer. Zero
        // bytes within the length are kept.
        const size_t length = std::min<size_t>((size_t{record[0]} << 8) | record[1], kTextRecordSize - 2);
        texts.emplace_back(reinterpret_cast<const char*>(record + 2), length);
    }
    return NxMemMapResult::Success;
}

int NxMemMapClient::ReadPairedWords(int index, int count, uint32_t* values) {
    if (index < 0 || index >= kPairedWordCount)
        return NxMemMapResult::BadIndex;
    if (count < 1 || count > kPairedWordCount - index)
        return NxMemMapResult::BadCount;
    std::vector<uint32_t> words(2 * static_cast<size_t>(count));
    const int result = ReadQuadlets(kPairedWords + kPairedWordStride * static_cast<uint32_t>(index),
                                    2 * count, words.data());
    if (result != NxMemMapResult::Success)
        return result;
    // Swaps the words of each pair on the way out: words read as A, B are stored as B, A.
    for (int i = 0; i < count; ++i) {
        values[2 * i] = words[2 * static_cast<size_t>(i) + 1];
        values[2 * i + 1] = words[2 * static_cast<size_t>(i)];
    }
    return result;
}

int NxMemMapClient::WritePairedWords(int index, int count, const uint32_t* values) {
    if (index < 0 || index >= kPairedWordCount)
        return NxMemMapResult::BadIndex;
    if (count < 1 || count > kPairedWordCount - index)
        return NxMemMapResult::BadCount;
    // Pairs are taken from the caller's array by element number, so index 3 starts at values[6].
    // The words go out in the order they have there, without the swap ReadPairedWords makes.
    return WriteQuadlets(kPairedWords + kPairedWordStride * static_cast<uint32_t>(index), 2 * count,
                         values + 2 * index);
}

int NxMemMapClient::ReadRecords20(int index, int count, NxMemMapRecord20* records) {
    if (index < 0)
        return NxMemMapResult::BadIndex;
    if (count < 1)
        return NxMemMapResult::BadCount;
    // Checks the whole range up front in 64-bit arithmetic, so the address of each later piece
    // cannot wrap around.
    uint32_t first = 0;
    if (!NxMemMapElementAddress(kRecords20, kRecord20Size, index, uint64_t{kRecord20Size} * uint64_t(count),
                                first))
        return NxMemMapResult::BadIndex;
    // One buffer, sized for the largest piece, serves all the reads; the last piece may use just
    // its beginning.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min(count, kRecord20PerPiece)) * kRecord20Size);
    // Decoded records collect here and are copied out after the last piece, so a failure midway
    // leaves the caller's records unchanged.
    std::vector<NxMemMapRecord20> read(static_cast<size_t>(count));
    for (int done = 0; done < count;) {
        const int piece = std::min(count - done, kRecord20PerPiece);
        const int result = ReadBlock(first + kRecord20Size * static_cast<uint32_t>(done),
                                     static_cast<uint16_t>(piece * kRecord20Size), bytes.data());
        if (result != NxMemMapResult::Success)
            return result;
        for (int i = 0; i < piece; ++i) {
            const uint8_t* at = &bytes[static_cast<size_t>(i) * kRecord20Size];
            NxMemMapRecord20& record = read[static_cast<size_t>(done + i)];
            // The first two bytes are decoded as a big-endian value and also kept raw, as the
            // start of the eight head bytes. The three words follow at offsets 8, 12 and 16, which
            // completes the 20 bytes.
            record.value = static_cast<uint16_t>((at[0] << 8) | at[1]);
            std::copy(at, at + 8, record.head);
            for (int w = 0; w < 3; ++w)
                record.words[w] = GetBig32(at + 8 + 4 * w);
        }
        done += piece;
    }
    std::copy(read.begin(), read.end(), records);
    return NxMemMapResult::Success;
}
