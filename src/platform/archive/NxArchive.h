#pragma once
// A binary archive in the framework's format: little-endian values, counted strings, class
// records with schema numbers and back-references to classes and objects written before.
//
// Storing writes into a memory block that can then be saved to a file atomically; loading
// reads from a memory block (or a whole file read into one). Every read is bounded by what
// remains, and bad data raise NxArchiveException, never undefined behaviour.

#include "platform/archive/NxArchiveDocument.h"
#include "platform/archive/NxArchiveException.h"
#include "platform/archive/NxObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QString;

class NxArchive {
public:
    enum Mode { store, load };

    // Tags of the object stream.
    static constexpr uint16_t wNullTag = 0;
    static constexpr uint16_t wNewClassTag = 0xFFFF;
    static constexpr uint16_t wClassTag = 0x8000;
    static constexpr uint16_t wBigObjectTag = 0x7FFF;
    static constexpr uint32_t dwBigClassTag = 0x80000000u;
    static constexpr uint32_t nNoSchema = 0xFFFFFFFFu;
    // More distinct classes and objects than this in one archive is refused as damage.
    static constexpr uint32_t nMaxMapCount = 0x3FFFFFFEu;

    // An archive for storing into memory.
    NxArchive();
    // An archive for loading from a copy of the given bytes.
    explicit NxArchive(std::vector<uint8_t> bytes);
    NxArchive(const uint8_t* data, size_t size);

    // Reads a whole file for loading; raises badFile when it cannot be read.
    static NxArchive FromFile(const QString& path);

    NxArchive(NxArchive&&) = default;
    NxArchive& operator=(NxArchive&&) = default;
    NxArchive(const NxArchive&) = delete;
    NxArchive& operator=(const NxArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }

    // The document the archive is read or written for (null when none).
    NxArchiveDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(NxArchiveDocument* doc) { m_pDocument = doc; }

    // The bytes written so far (storing).
    const std::vector<uint8_t>& GetBuffer() const { return m_buffer; }
    std::vector<uint8_t> TakeBuffer() { return std::move(m_buffer); }
    // Writes the stored bytes to a file through a temporary file that replaces it only when complete.
    void SaveToFile(const QString& path) const;

    // Reading position and what remains (loading).
    size_t GetPosition() const { return m_pos; }
    size_t Remaining() const { return m_buffer.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_buffer.size(); }

    // Raw bytes.
    void Write(const void* data, size_t size);
    void Read(void* data, size_t size);
    // Raises badCount unless size bytes remain (for callers that allocate before reading).
    void EnsureAvailable(uint64_t size) const;

    // Values, little-endian.
    NxArchive& operator<<(uint8_t v) { return WriteLE(v); }
    NxArchive& operator<<(int8_t v) { return WriteLE(static_cast<uint8_t>(v)); }
    NxArchive& operator<<(uint16_t v) { return WriteLE(v); }
    NxArchive& operator<<(int16_t v) { return WriteLE(static_cast<uint16_t>(v)); }
    NxArchive& operator<<(uint32_t v) { return WriteLE(v); }
    NxArchive& operator<<(int32_t v) { return WriteLE(static_cast<uint32_t>(v)); }
    NxArchive& operator<<(uint64_t v) { return WriteLE(v); }
    NxArchive& operator<<(int64_t v) { return WriteLE(static_cast<uint64_t>(v)); }
    NxArchive& operator<<(float v);
    NxArchive& operator<<(double v);
    NxArchive& operator<<(std::string_view s) {
        WriteString(s);
        return *this;
    }
    NxArchive& operator<<(const std::string& s) {
        WriteString(s);
        return *this;
    }
    NxArchive& operator<<(const char* s) {
        WriteString(s);
        return *this;
    }

    NxArchive& operator>>(uint8_t& v) { return ReadLE(v); }
    NxArchive& operator>>(int8_t& v);
    NxArchive& operator>>(uint16_t& v) { return ReadLE(v); }
    NxArchive& operator>>(int16_t& v);
    NxArchive& operator>>(uint32_t& v) { return ReadLE(v); }
    NxArchive& operator>>(int32_t& v);
    NxArchive& operator>>(uint64_t& v) { return ReadLE(v); }
    NxArchive& operator>>(int64_t& v);
    NxArchive& operator>>(float& v);
    NxArchive& operator>>(double& v);
    NxArchive& operator>>(std::string& s) {
        s = ReadString();
        return *this;
    }

    // Strings: a length prefix (1 byte below 0xFF; else 0xFF and 16 bits below 0xFFFE; else
    // 0xFF 0xFFFF and 32 bits) and the bytes. The wide form (0xFF 0xFFFE, then a length in
    // UTF-16 units) is read too and converted to the single-byte code page.
    void WriteString(std::string_view s);
    std::string ReadString();

    // Element counts: 16 bits, or 0xFFFF and 32 bits.
    void WriteCount(uint32_t count);
    // Each counted element takes at least minElementSize bytes: larger counts raise badCount.
    uint32_t ReadCount(uint32_t minElementSize = 1);

    // Class records. WriteClass writes a new class record or a back-reference.
    void WriteClass(const NxRuntimeClass* cls);
    // Reads a class record (not an object tag) and checks that the class derives from
    // expected (when given); remembers its stored schema for GetObjectSchema.
    const NxRuntimeClass* ReadClass(const NxRuntimeClass* expected = nullptr);
    // Writes or reads the class record of a base or embedded class part: registers the class only.
    void SerializeClass(const NxRuntimeClass* cls);
    // The schema stored with the class record read last; reading it resets it to nNoSchema.
    uint32_t GetObjectSchema();

    // Objects: null tag, back-reference, or class record followed by the object's Serialize.
    void WriteObject(const NxObject* obj);
    // Reads an object. A new object belongs to the caller; a back-reference returns the object
    // read earlier (owned by whoever took it then). Raises badClass when the object is not of
    // the expected class (when given).
    NxObject* ReadObject(const NxRuntimeClass* expected = nullptr);

    template <class T> T* ReadObjectAs() { return static_cast<T*>(ReadObject(NX_RUNTIME_CLASS(T))); }

    [[noreturn]] void Fail(NxArchiveException::Cause cause, const std::string& what) const;

private:
    template <class T> NxArchive& WriteLE(T v) {
        uint8_t bytes[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
        Write(bytes, sizeof(T));
        return *this;
    }
    template <class T> NxArchive& ReadLE(T& v) {
        uint8_t bytes[sizeof(T)];
        Read(bytes, sizeof(T));
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
        v = static_cast<T>(value);
        return *this;
    }
    void CheckStoring() const;
    void CheckLoading() const;
    uint32_t ReadStringLength(bool& wide);
    // Reads a tag: returns the class for a class record, or null with objectIndex set.
    const NxRuntimeClass* ReadClassOrObjectTag(const NxRuntimeClass* expected, uint32_t& objectIndex);
    uint32_t NextMapIndex();

    Mode m_mode;
    std::vector<uint8_t> m_buffer;
    size_t m_pos = 0;
    NxArchiveDocument* m_pDocument = nullptr;
    uint32_t m_nObjectSchema = nNoSchema;
    uint32_t m_nMapCount = 1; // index 0 stands for the null object

    // Storing: the index of each class and object written.
    std::unordered_map<const void*, uint32_t> m_storeMap;
    // Loading: what each index stands for, and the stored schema of each class read.
    struct LoadEntry {
        const NxRuntimeClass* cls = nullptr;
        NxObject* obj = nullptr;
    };
    std::vector<LoadEntry> m_loadArray;
    std::unordered_map<const NxRuntimeClass*, uint32_t> m_schemaMap;
};
