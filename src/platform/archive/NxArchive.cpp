/*
 * Writes and reads values, counted strings and object graphs as a byte stream held in one memory
 * block. Values go through Write or Read, which check the mode; Read also checks what remains and
 * moves m_pos. Classes and objects draw their numbers from one shared counter in the order they
 * are met, and a later mention is stored as that number alone, so loading must make the same calls
 * in the same order as storing did. ReadObject finds the class through ReadClassOrObjectTag,
 * creates the object, numbers it and lets its Serialize read the rest.
 */
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveStringExtent.h"

#include "platform/system/NxFaultSim.h"
#include "platform/system/NxSaveFileCommit.h"
#include "platform/text/NxCodePage.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {
// A class name in a class record is at most this long (the framework refuses longer ones).
constexpr uint16_t kMaxClassNameLength = 64;
} // namespace

NxArchive::NxArchive() : m_mode(store) {}

NxArchive::NxArchive(std::vector<uint8_t> bytes) : m_mode(load), m_buffer(std::move(bytes)) {}

NxArchive::NxArchive(const uint8_t* data, size_t size) : m_mode(load), m_buffer(data, data + size) {}

NxArchive NxArchive::FromFile(const QString& path) {
    QFile file(path);
    // Unbuffered and straight into the archive's bytes: a strategy's charts are read by the
    // thousand, and a buffered read would copy every file twice more.
    if (NxFaultSim(NxFault::fileRead, path) || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw NxArchiveException(NxArchiveException::badFile,
                                 "cannot open " + NxCodePage::FromQStringLossy(path) + ": " +
                                     NxCodePage::FromQStringLossy(file.errorString()));
    // A byte more than the size, so that the end shows without growing the room; a file that
    // grew meanwhile is read to its end all the same.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<qint64>(0, file.size())) + 1);
    // A file of 100 bytes gets room for 101: once 100 are filled, the next read still has a byte
    // to ask for, and its 0 marks the end.
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() + 64 * 1024);
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data() + filled),
                                     static_cast<qint64>(bytes.size() - filled));
        if (got < 0 || file.error() != QFileDevice::NoError)
            throw NxArchiveException(NxArchiveException::badFile,
                                     "cannot read " + NxCodePage::FromQStringLossy(path) + ": " +
                                         NxCodePage::FromQStringLossy(file.errorString()));
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    return NxArchive(std::move(bytes));
}

void NxArchive::SaveToFile(const QString& path) const {
    QSaveFile file(path);
    if (NxFaultSim(NxFault::fileCreate, path) || !file.open(QIODevice::WriteOnly))
        Fail(NxArchiveException::badFile, "cannot create " + NxCodePage::FromQStringLossy(path) + ": " +
                                              NxCodePage::FromQStringLossy(file.errorString()));
    const auto size = static_cast<qint64>(m_buffer.size());
    if (NxFaultSim(NxFault::fileWrite, path) ||
        file.write(reinterpret_cast<const char*>(m_buffer.data()), size) != size) {
        // The reason is taken first because cancelWriting sets an error of its own.
        const QString reason = file.errorString();
        file.cancelWriting(); // the old file stays
        Fail(NxArchiveException::badFile, "cannot write " + NxCodePage::FromQStringLossy(path) + ": " +
                                              NxCodePage::FromQStringLossy(reason));
    }
    QString reason;
    if (!NxCommitSaveFile(file, &reason))
        Fail(NxArchiveException::badFile, "cannot write " + NxCodePage::FromQStringLossy(path) + ": " +
                                              NxCodePage::FromQStringLossy(reason));
}

void NxArchive::Fail(NxArchiveException::Cause cause, const std::string& what) const {
    throw NxArchiveException(cause, what + " (at byte " + std::to_string(m_pos) + ")");
}

void NxArchive::CheckStoring() const {
    if (!IsStoring())
        throw NxArchiveException(NxArchiveException::generic, "archive is not open for storing");
}

void NxArchive::CheckLoading() const {
    if (!IsLoading())
        throw NxArchiveException(NxArchiveException::generic, "archive is not open for loading");
}

void NxArchive::Write(const void* data, size_t size) {
    CheckStoring();
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The source must not lie inside m_buffer, whose bytes insert may move.
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
}

void NxArchive::Read(void* data, size_t size) {
    CheckLoading();
    // Checked before anything is copied, so a failed read leaves both data and m_pos as they were.
    if (size > Remaining())
        Fail(NxArchiveException::endOfFile, "unexpected end of archive");
    // An empty read may bring a null pointer, which memcpy does not allow even for size 0.
    if (size)
        std::memcpy(data, m_buffer.data() + m_pos, size);
    m_pos += size;
}

// Takes 64 bits so that a caller can pass a count times an element size that would wrap in 32.
void NxArchive::EnsureAvailable(uint64_t size) const {
    if (size > Remaining())
        Fail(NxArchiveException::badCount, "count or length larger than the rest of the archive");
}

// The bit pattern goes out as an integer, so WriteLE sets the byte order whatever the machine's
// own.
NxArchive& NxArchive::operator<<(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return WriteLE(bits);
}

NxArchive& NxArchive::operator<<(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return WriteLE(bits);
}

// Reads the unsigned value and converts it to signed: the byte 0xFF gives -1.
NxArchive& NxArchive::operator>>(int8_t& v) {
    uint8_t u;
    ReadLE(u);
    v = static_cast<int8_t>(u);
    return *this;
}

NxArchive& NxArchive::operator>>(int16_t& v) {
    uint16_t u;
    ReadLE(u);
    v = static_cast<int16_t>(u);
    return *this;
}

NxArchive& NxArchive::operator>>(int32_t& v) {
    uint32_t u;
    ReadLE(u);
    v = static_cast<int32_t>(u);
    return *this;
}

NxArchive& NxArchive::operator>>(int64_t& v) {
    uint64_t u;
    ReadLE(u);
    v = static_cast<int64_t>(u);
    return *this;
}

NxArchive& NxArchive::operator>>(float& v) {
    uint32_t bits;
    ReadLE(bits);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

NxArchive& NxArchive::operator>>(double& v) {
    uint64_t bits;
    ReadLE(bits);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

// Takes the shortest prefix that fits: 5 characters give 05, 300 give FF 2C 01. A length of 0xFFFE
// already needs the 32-bit form, because those 16 bits would be read as the wide-string marker.
void NxArchive::WriteString(std::string_view s) {
    const size_t len = s.size();
    // 0xFFFFFFFF is excluded too, since ReadStringLength refuses it as the sign of a 64-bit
    // length.
    if (len > 0xFFFFFFFEu)
        throw NxArchiveException(NxArchiveException::badCount, "string too long for an archive");
    if (len < 0xFF) {
        *this << static_cast<uint8_t>(len);
    } else if (len < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(len);
    } else {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(len);
    }
    Write(s.data(), len);
}

// Leaves m_pos at the first character. The caller passes wide as false; it turns true when the
// marker is met.
uint32_t NxArchive::ReadStringLength(bool& wide) {
    uint8_t b;
    *this >> b;
    if (b < 0xFF)
        return b;
    uint16_t w;
    *this >> w;
    if (w == 0xFFFE) {
        // Wide-string marker: the length that follows counts UTF-16 units.
        if (wide)
            Fail(NxArchiveException::generic, "repeated wide-string marker");
        wide = true;
        // The length after the marker starts again at its one-byte form, so FF FE FF 03 announces
        // three units. With wide now set a second marker fails, which keeps the recursion to one
        // level.
        return ReadStringLength(wide);
    }
    if (w < 0xFFFF)
        return w;
    uint32_t d;
    *this >> d;
    if (d == 0xFFFFFFFFu)
        Fail(NxArchiveException::badCount, "64-bit string length");
    return d;
}

std::string NxArchive::ReadString() {
    bool wide = false;
    const uint32_t len = ReadStringLength(wide);
    if (!wide) {
        // Checked before the string is built, so a damaged length cannot cause an allocation of
        // gigabytes.
        EnsureAvailable(len);
        std::string s(reinterpret_cast<const char*>(m_buffer.data() + m_pos), len);
        m_pos += len;
        return s;
    }
    EnsureAvailable(uint64_t(len) * 2);
    std::u16string units(len, u'\0');
    for (uint32_t i = 0; i < len; ++i) {
        uint16_t u;
        *this >> u;
        units[i] = static_cast<char16_t>(u);
    }
    return NxCodePage::FromUtf16(units);
}

// Follows the same steps as ReadStringLength and ReadString, but answers 0 instead of raising. The
// 0 is unambiguous, as even an empty string has an extent of 1, its length byte. For FF FE FF 03
// the prefix takes 4 bytes and the three units 6, so the extent is 10.
size_t NxArchiveStringExtent(const uint8_t* data, size_t available) {
    size_t at = 0;
    const auto take = [&](size_t size, uint32_t& value) {
        // at never passes available, so the subtraction cannot wrap.
        if (size > available - at)
            return false;
        value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= static_cast<uint32_t>(data[at + i]) << (8 * i);
        at += size;
        return true;
    };
    bool wide = false;
    uint32_t length = 0;
    for (;;) {
        if (!take(1, length))
            return 0;
        if (length < 0xFF)
            break;
        if (!take(2, length))
            return 0;
        if (length == 0xFFFE) {
            if (wide)
                return 0;
            wide = true;
            continue;
        }
        if (length < 0xFFFF)
            break;
        if (!take(4, length) || length == 0xFFFFFFFFu)
            return 0;
        break;
    }
    // Widened before doubling, since a wide length above 0x7FFFFFFF would wrap in 32 bits.
    const uint64_t characters = uint64_t{length} * (wide ? 2 : 1);
    return characters > available - at ? 0 : at + static_cast<size_t>(characters);
}

void NxArchive::WriteCount(uint32_t count) {
    // 0xFFFF is the escape and so takes the long form itself: 65534 is stored as FE FF, 65535 as
    // FF FF FF FF 00 00.
    if (count < 0xFFFF) {
        *this << static_cast<uint16_t>(count);
    } else {
        *this << static_cast<uint16_t>(0xFFFF) << count;
    }
}

uint32_t NxArchive::ReadCount(uint32_t minElementSize) {
    uint16_t w;
    *this >> w;
    uint32_t count = w;
    if (w == 0xFFFF)
        *this >> count;
    // A count of 1000 with a minElementSize of 8 needs 8000 bytes left. This lets callers reserve
    // room by the count; a minElementSize of 0 would switch the check off.
    EnsureAvailable(uint64_t(count) * minElementSize);
    return count;
}

// Storing and loading both number through here, and must do so at the same points or every later
// back-reference shifts. The limit also keeps indexes clear of the dwBigClassTag bit.
uint32_t NxArchive::NextMapIndex() {
    if (m_nMapCount >= nMaxMapCount)
        Fail(NxArchiveException::badIndex, "too many classes and objects in one archive");
    return m_nMapCount++;
}

void NxArchive::WriteClass(const NxRuntimeClass* cls) {
    CheckStoring();
    if (!cls || !cls->m_lpszClassName)
        throw NxArchiveException(NxArchiveException::badClass, "class without a run-time class record");
    auto it = m_storeMap.find(cls);
    if (it != m_storeMap.end()) {
        const uint32_t index = it->second;
        // Class 5 is stored as 0x8005. The short form stops at index 0x7FFE, which gives 0xFFFE,
        // so it cannot collide with wNewClassTag; larger indexes follow wBigObjectTag in 32 bits.
        if (index < wBigObjectTag)
            *this << static_cast<uint16_t>(wClassTag | index);
        else
            *this << wBigObjectTag << (dwBigClassTag | index);
        return;
    }
    const std::string_view name = cls->m_lpszClassName;
    *this << wNewClassTag << cls->StoredSchema() << static_cast<uint16_t>(name.size());
    Write(name.data(), name.size());
    m_storeMap.emplace(cls, NextMapIndex());
}

void NxArchive::SerializeClass(const NxRuntimeClass* cls) {
    if (IsStoring())
        WriteClass(cls);
    else
        ReadClass(cls);
}

// The schema can be fetched once per class record, so a Serialize must take it before reading a
// nested object or class, which would replace it.
uint32_t NxArchive::GetObjectSchema() {
    const uint32_t schema = m_nObjectSchema;
    m_nObjectSchema = nNoSchema;
    return schema;
}

const NxRuntimeClass* NxArchive::ReadClassOrObjectTag(const NxRuntimeClass* expected, uint32_t& objectIndex) {
    CheckLoading();
    uint16_t wTag;
    *this >> wTag;
    uint32_t obTag;
    // Short tags are widened to the long layout so that one test serves both: 0x8005 becomes
    // 0x80000005, and 0x0005 stays 5.
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (uint32_t(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    const NxRuntimeClass* cls = nullptr;
    uint32_t schema = 0;
    // Tested before the class bit, which 0xFFFF also carries.
    if (wTag == wNewClassTag) {
        uint16_t storedSchema, nameLength;
        *this >> storedSchema >> nameLength;
        // Names of 1 to 63 characters pass.
        if (nameLength == 0 || nameLength >= kMaxClassNameLength)
            Fail(NxArchiveException::badClass, "bad class name length " + std::to_string(nameLength));
        std::string name(nameLength, '\0');
        Read(name.data(), nameLength);
        cls = NxRuntimeClass::FromName(name);
        if (!cls)
            Fail(NxArchiveException::badClass, "unknown class " + name);
        // A versionable class accepts any stored schema and can learn it from GetObjectSchema;
        // others need an exact match.
        if (cls->StoredSchema() != storedSchema && !cls->IsVersionable())
            Fail(NxArchiveException::badSchema,
                 "class " + name + " stored with schema " + std::to_string(storedSchema));
        schema = storedSchema;
        const uint32_t index = NextMapIndex();
        if (m_loadArray.size() <= index)
            m_loadArray.resize(index + 1);
        m_loadArray[index].cls = cls;
        m_schemaMap[cls] = storedSchema;
    } else if (obTag & dwBigClassTag) {
        const uint32_t index = obTag & ~dwBigClassTag;
        // Slots holding objects have no cls, so an object's index used as a class reference fails
        // here as well.
        if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].cls)
            Fail(NxArchiveException::badIndex,
                 "reference to class " + std::to_string(index) + " not read before");
        cls = m_loadArray[index].cls;
        // A back-reference carries no schema, so the one from the class's first record applies
        // again.
        schema = m_schemaMap[cls];
    } else {
        // Index 0 is the null object; checking the range is left to the caller.
        objectIndex = obTag;
        return nullptr;
    }

    if (expected && !cls->IsDerivedFrom(expected))
        Fail(NxArchiveException::badClass, std::string("class ") + cls->m_lpszClassName + " where " +
                                               expected->m_lpszClassName + " was expected");
    m_nObjectSchema = schema;
    return cls;
}

const NxRuntimeClass* NxArchive::ReadClass(const NxRuntimeClass* expected) {
    uint32_t objectIndex = 0;
    const NxRuntimeClass* cls = ReadClassOrObjectTag(expected, objectIndex);
    if (!cls)
        Fail(NxArchiveException::badClass, "object tag where a class record was expected");
    return cls;
}

void NxArchive::WriteObject(const NxObject* obj) {
    CheckStoring();
    if (!obj) {
        *this << wNullTag;
        return;
    }
    // Objects are known by address, so they must stay alive until storing ends: a new object at a
    // reused address would be written as a back-reference.
    auto it = m_storeMap.find(obj);
    if (it != m_storeMap.end()) {
        const uint32_t index = it->second;
        if (index < wBigObjectTag)
            *this << static_cast<uint16_t>(index);
        else
            *this << wBigObjectTag << index;
        return;
    }
    WriteClass(obj->GetRuntimeClass());
    // Numbered before Serialize, so an object that leads back to itself is stored as a reference
    // instead of recursing without end.
    m_storeMap.emplace(obj, NextMapIndex());
    const_cast<NxObject*>(obj)->Serialize(*this);
}

NxObject* NxArchive::ReadObject(const NxRuntimeClass* expected) {
    uint32_t objectIndex = 0;
    const NxRuntimeClass* cls = ReadClassOrObjectTag(expected, objectIndex);
    if (!cls) {
        if (objectIndex == wNullTag)
            return nullptr;
        // Also refuses an index that belongs to a class, whose slot has no obj.
        if (objectIndex >= m_loadArray.size() || !m_loadArray[objectIndex].obj)
            Fail(NxArchiveException::badIndex,
                 "reference to object " + std::to_string(objectIndex) + " not read before");
        NxObject* earlier = m_loadArray[objectIndex].obj;
        if (expected && !earlier->IsKindOf(expected))
            Fail(NxArchiveException::badClass, std::string("object of class ") +
                                                   earlier->GetRuntimeClass()->m_lpszClassName + " where " +
                                                   expected->m_lpszClassName + " was expected");
        return earlier;
    }

    NxObject* obj = cls->CreateObject();
    if (!obj)
        Fail(NxArchiveException::badClass,
             std::string("class ") + cls->m_lpszClassName + " cannot be created");
    const uint32_t index = NextMapIndex();
    if (m_loadArray.size() <= index)
        m_loadArray.resize(index + 1);
    // Entered before Serialize so that references back to this object resolve; they may see it
    // only partly read.
    m_loadArray[index].obj = obj;
    // The schema stays set for the object's own Serialize, which reads it first.
    try {
        obj->Serialize(*this);
    } catch (...) {
        // The slot is cleared so that it does not keep a pointer to the deleted object.
        m_loadArray[index].obj = nullptr;
        delete obj;
        throw;
    }
    return obj;
}
