/*
 * Carries one published view of a variable or table between memory, the archive, a 48-byte record
 * and export text. The owner is known only by id and kind mask, and the mask decides how a view
 * value is read: 2 is a single bit for an integer variable but a single element for a table. The
 * archive stores the mask first and the number last, whereas the record begins with the number. A
 * new field has to be added to CopyFrom, IsEqual and both directions of each stored form.
 */
#include "items/NxPublicAccessRepresentation.h"

#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"

// This schema is stored with the objects and read back in Serialize. It must not fall below
// kSchemaWithNumber, or the number would be written but not read again.
NX_IMPLEMENT_SERIAL(NxPublicAccessRepresentation, NxObject, 2 | NxVersionableSchema)

namespace {

// Objects stored before representations were numbered have a lower schema.
constexpr uint32_t kSchemaWithNumber = 2;

// The record constructor and ToRecord share these offsets, which keeps reading and writing in
// step. The mask takes five words of 4 bytes from offset 4, so the owner id follows at 4 + 20 =
// 24.
constexpr size_t kNumberOffset = 0;
constexpr size_t kMaskOffset = 4;
constexpr size_t kOwnerOffset = 24;
constexpr size_t kWriteOffset = 28;
constexpr size_t kViewOffset = 32;
constexpr size_t kBitOffset = 36;
constexpr size_t kStartOffset = 40;
constexpr size_t kEndOffset = 44;

// These kinds, like the table kinds below, are bits of mask word 3 and mean nothing in the other
// words.
constexpr uint32_t kIntegerVariableKinds =
    NxTypeMaskWords::kInteger32Variable | NxTypeMaskWords::kInteger64Variable;
constexpr uint32_t kTableKinds = NxTypeMaskWords::kInteger32Table | NxTypeMaskWords::kInteger64Table |
                                 NxTypeMaskWords::kFloatTable | NxTypeMaskWords::kStringTable;

} // namespace

NxPublicAccessRepresentation::NxPublicAccessRepresentation() = default;

// The members first get their defaults and CopyFrom then replaces them. Assignment uses the same
// function, so both ways of copying cover the same fields.
NxPublicAccessRepresentation::NxPublicAccessRepresentation(const NxPublicAccessRepresentation& other)
    : NxObject(other) {
    CopyFrom(other);
}

// Values are taken as stored, without a range check. A number of 0 or below is kept and counts as
// not yet numbered.
NxPublicAccessRepresentation::NxPublicAccessRepresentation(std::span<const uint8_t> record)
    : m_nRepresentationNumber(NxRecordBytes::GetInt32(record, kNumberOffset)),
      m_OwnerTypeMask(NxRecordBytes::GetUInt32(record, kMaskOffset),
                      NxRecordBytes::GetUInt32(record, kMaskOffset + 4),
                      NxRecordBytes::GetUInt32(record, kMaskOffset + 8),
                      NxRecordBytes::GetUInt32(record, kMaskOffset + 12),
                      NxRecordBytes::GetUInt32(record, kMaskOffset + 16)),
      m_IdOfOwner(NxRecordBytes::GetInt32(record, kOwnerOffset)),
      m_bWriteCapability(NxRecordBytes::GetInt32(record, kWriteOffset)),
      m_dwRepresentAsSetting(NxRecordBytes::GetUInt32(record, kViewOffset)),
      m_dwBitPosition(NxRecordBytes::GetUInt32(record, kBitOffset)),
      m_dwStartIndex(NxRecordBytes::GetUInt32(record, kStartOffset)),
      m_dwEndIndex(NxRecordBytes::GetUInt32(record, kEndOffset)) {}

NxPublicAccessRepresentation::~NxPublicAccessRepresentation() = default;

void NxPublicAccessRepresentation::CopyFrom(const NxPublicAccessRepresentation& other) {
    m_nRepresentationNumber = other.m_nRepresentationNumber;
    m_OwnerTypeMask = other.m_OwnerTypeMask;
    m_IdOfOwner = other.m_IdOfOwner;
    m_bWriteCapability = other.m_bWriteCapability;
    m_dwRepresentAsSetting = other.m_dwRepresentAsSetting;
    m_dwBitPosition = other.m_dwBitPosition;
    m_dwStartIndex = other.m_dwStartIndex;
    m_dwEndIndex = other.m_dwEndIndex;
}

// A derived class has to override this, or its clones are plain representations without the
// derived part.
std::unique_ptr<NxPublicAccessRepresentation> NxPublicAccessRepresentation::Clone() const {
    return std::make_unique<NxPublicAccessRepresentation>(*this);
}

// The number comes last in the stream, so an object of a lower schema has the same layout and
// simply ends earlier.
void NxPublicAccessRepresentation::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxPublicAccessRepresentation>");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
        m_OwnerTypeMask.Serialize(ar);
        ar << m_IdOfOwner << m_bWriteCapability << m_dwRepresentAsSetting << m_dwBitPosition << m_dwStartIndex
           << m_dwEndIndex << m_nRepresentationNumber;
        NxXmlDump::WriteField(&m_IdOfOwner, "m_IdOfOwner");
        NxXmlDump::WriteField(&m_bWriteCapability, "m_bWriteCapability");
        NxXmlDump::WriteField(&m_dwRepresentAsSetting, "m_dwRepresentAsSetting");
        NxXmlDump::WriteField(&m_dwBitPosition, "m_dwBitPosition");
        NxXmlDump::WriteField(&m_dwStartIndex, "m_dwStartIndex");
        NxXmlDump::WriteField(&m_dwEndIndex, "m_dwEndIndex");
        NxXmlDump::CloseObject("</NxPublicAccessRepresentation>");
        return;
    }

    const uint32_t schema = ar.GetObjectSchema();
    ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
    m_OwnerTypeMask.Serialize(ar);
    ar >> m_IdOfOwner >> m_bWriteCapability >> m_dwRepresentAsSetting >> m_dwBitPosition >> m_dwStartIndex >>
        m_dwEndIndex;
    // For a lower schema the number is left alone. In a newly constructed object it is still -1,
    // which IsNumbered reports as unnumbered, so RenumberPublicAccessRepresentations can assign
    // one later.
    if (schema >= kSchemaWithNumber)
        ar >> m_nRepresentationNumber;
}

void NxPublicAccessRepresentation::ToRecord(std::span<uint8_t> record) const {
    NxRecordBytes::PutInt32(record, kNumberOffset, m_nRepresentationNumber);
    // Word 3, for example, goes to 4 + 4 * 3 = 16, the offset from which the record constructor
    // takes its fourth mask word.
    for (int i = 0; i < NxTypeMask::kWordCount; ++i)
        NxRecordBytes::PutUInt32(record, kMaskOffset + 4 * static_cast<size_t>(i),
                                 m_OwnerTypeMask.GetWord(i));
    NxRecordBytes::PutInt32(record, kOwnerOffset, m_IdOfOwner);
    NxRecordBytes::PutInt32(record, kWriteOffset, m_bWriteCapability);
    NxRecordBytes::PutUInt32(record, kViewOffset, m_dwRepresentAsSetting);
    NxRecordBytes::PutUInt32(record, kBitOffset, m_dwBitPosition);
    NxRecordBytes::PutUInt32(record, kStartOffset, m_dwStartIndex);
    NxRecordBytes::PutUInt32(record, kEndOffset, m_dwEndIndex);
}

bool NxPublicAccessRepresentation::IsEqual(const NxPublicAccessRepresentation& other) const {
    return m_nRepresentationNumber == other.m_nRepresentationNumber &&
           m_OwnerTypeMask == other.m_OwnerTypeMask && m_IdOfOwner == other.m_IdOfOwner &&
           m_bWriteCapability == other.m_bWriteCapability &&
           m_dwRepresentAsSetting == other.m_dwRepresentAsSetting &&
           m_dwBitPosition == other.m_dwBitPosition && m_dwStartIndex == other.m_dwStartIndex &&
           m_dwEndIndex == other.m_dwEndIndex;
}

// One matching bit is enough, so 32-bit and 64-bit variables both qualify.
bool NxPublicAccessRepresentation::HasIntegerVariableOwner() const {
    return (m_OwnerTypeMask.GetWord(3) & kIntegerVariableKinds) != 0;
}

bool NxPublicAccessRepresentation::HasTableOwner() const {
    return (m_OwnerTypeMask.GetWord(3) & kTableKinds) != 0;
}

// Extends a line that has already been started, which is why each piece begins with its own comma.
// Three columns are common to all owners; a known view adds two more for an integer variable or
// three for a table. Number 7, writable, showing bit 5 of an integer variable gives ", 7, 1, 1, 2,
// 5".
void NxPublicAccessRepresentation::FormatExportFields(NxLumenString& out) const {
    NxAppendFormat(out, ", %d, 1", m_nRepresentationNumber);
    // Any nonzero write capability is exported as 1.
    out += m_bWriteCapability ? ", 1" : ", 0";
    // The views are printed as signed numbers, as the export reader takes them back.
    const int view = static_cast<int>(m_dwRepresentAsSetting);
    const int start = static_cast<int>(m_dwStartIndex);
    const int end = static_cast<int>(m_dwEndIndex);
    const int bit = static_cast<int>(m_dwBitPosition);
    if (HasIntegerVariableOwner()) {
        // Only the bit view has a position to give; the whole and boolean views fill that column
        // with -1. Another view value adds no columns.
        if (m_dwRepresentAsSetting == viewBit)
            NxAppendFormat(out, ", %d, %d", view, bit);
        else if (m_dwRepresentAsSetting == viewWhole || m_dwRepresentAsSetting == viewBoolean)
            NxAppendFormat(out, ", %d, -1", view);
        return;
    }
    if (HasTableOwner()) {
        switch (m_dwRepresentAsSetting) {
        case viewAllElements:
            NxAppendFormat(out, ", %d, -1, -1", view);
            break;
        case viewRange:
            // Elements 2 to 9 give ", 1, 2, 9".
            NxAppendFormat(out, ", %d, %d, %d", 1, start, end);
            break;
        case viewElement:
            // The start index is printed twice, so a single element reads like a range of length
            // one and the stored end index is not used. Element 4 gives ", 2, 4, 4".
            NxAppendFormat(out, ", %d, %d, %d", 2, start, start);
            break;
        case viewElementBit:
            // The last column holds the bit position here instead of an end index: bit 3 of
            // element 4 gives ", 3, 4, 3".
            NxAppendFormat(out, ", %d, %d, %d", 3, start, bit);
            break;
        default:
            break;
        }
    }
}
