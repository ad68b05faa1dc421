/*
 * Handles the version, the count and the ownership check of the lists' shared archive form.
 * ReadOwnedObject looks at the next tag before ReadObject consumes it, so a null or repeated
 * object is refused before a list can own it. Loading must follow the stored order: version,
 * count, elements.
 */
#include "core/NxListArchive.h"

#include "core/NxRecordBytes.h"
#include "core/NxXmlDump.h"

#include <span>
#include <string>

namespace {

// What the next object tag of the archive stands for, read without consuming it.
enum class TagKind { null, newObject, earlierObject, unknown };

TagKind PeekTagKind(const NxArchive& ar) {
    const std::span<const uint8_t> bytes(ar.GetBuffer());
    const size_t pos = ar.GetPosition();
    if (ar.Remaining() < 2)
        return TagKind::unknown; // ReadObject reports the end of the data
    const uint16_t wTag = NxRecordBytes::GetUInt16(bytes, pos);
    if (wTag == NxArchive::wNullTag)
        return TagKind::null;
    if (wTag == NxArchive::wNewClassTag)
        return TagKind::newObject;
    // This marker takes 2 bytes and the real tag the next 4, hence the test for 6 remaining bytes.
    if (wTag == NxArchive::wBigObjectTag) {
        if (ar.Remaining() < 6)
            return TagKind::unknown;
        const uint32_t obTag = NxRecordBytes::GetUInt32(bytes, pos + 2);
        return (obTag & NxArchive::dwBigClassTag) ? TagKind::newObject : TagKind::earlierObject;
    }
    // The class bit announces a new object of a class already met; without it the tag is the index
    // of an earlier object.
    return (wTag & NxArchive::wClassTag) ? TagKind::newObject : TagKind::earlierObject;
}

} // namespace

namespace NxListArchive {

std::unique_ptr<NxObject> ReadOwnedObject(NxArchive& ar, const NxRuntimeClass* expected) {
    // The two refused cases have no break: they rely on Fail throwing.
    switch (PeekTagKind(ar)) {
    case TagKind::null:
        ar.Fail(NxArchiveException::badIndex, "null element in a list");
    case TagKind::earlierObject:
        ar.Fail(NxArchiveException::badIndex, "list element refers to an object read before");
    case TagKind::newObject:
    case TagKind::unknown:
        break;
    }
    return std::unique_ptr<NxObject>(ar.ReadObject(expected));
}

void StoreVersion(NxArchive& ar, std::string_view openTag) {
    ar << kVersion;
    NxXmlDump::OpenObject(openTag);
    const uint32_t dumpedVersion = static_cast<uint32_t>(kVersion);
    NxXmlDump::WriteField(&dumpedVersion, "nVersion");
}

void SkipVersion(NxArchive& ar) {
    int32_t version = 0;
    // The value is unused, but reading it moves the archive on to the count.
    ar >> version;
}

uint32_t ReadElementCount(NxArchive& ar) {
    return ar.ReadCount(2);
}

} // namespace NxListArchive
