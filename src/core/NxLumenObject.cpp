/*
 * Holds the name, id and reference count shared by strategy objects and moves them between memory,
 * the archive and fixed-layout records. Derived classes call Serialize and ToRecord for their base
 * part, so the field order and offsets here are part of their formats too. The tree handle is
 * copied between objects but goes into neither form.
 */
#include "core/NxLumenObject.h"

#include "core/NxItemRecordHead.h"
#include "core/NxRecordBytes.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"

NX_IMPLEMENT_SERIAL(NxLumenObject, NxObject, 2 | NxVersionableSchema)

NxLumenObject::NxLumenObject() = default;

NxLumenObject::NxLumenObject(const NxLumenObject& other)
    : NxObject(other), m_strName(other.m_strName), m_Id(other.m_Id), m_nRefCount(other.m_nRefCount),
      m_hTreeItem(other.m_hTreeItem) {}

NxLumenObject::NxLumenObject(std::span<const uint8_t> record)
    : m_strName(
          NxRecordBytes::GetText(record, NxItemRecordHead::kNameOffset, NxItemRecordHead::kMaxNameLength)),
      m_Id(NxRecordBytes::GetInt32(record, NxItemRecordHead::kIdOffset)),
      m_nRefCount(NxRecordBytes::GetInt32(record, NxItemRecordHead::kRefCountOffset)) {}

NxLumenObject::~NxLumenObject() = default;

// Needs no self-assignment test, since each member is simply assigned to itself.
NxLumenObject& NxLumenObject::operator=(const NxLumenObject& other) {
    m_strName = other.m_strName;
    m_Id = other.m_Id;
    m_nRefCount = other.m_nRefCount;
    m_hTreeItem = other.m_hTreeItem;
    return *this;
}

// Name, id and count must be read in the order they are stored; the XML dump accompanies storing
// only.
void NxLumenObject::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << m_Id << m_nRefCount;
        NxXmlDump::OpenObject("<NxLumenObject>");
        NxXmlDump::WriteText(&m_strName, "m_strName");
        NxXmlDump::WriteField(&m_Id, "m_Id");
        NxXmlDump::WriteField(&m_nRefCount, "m_nRefCount");
        NxXmlDump::CloseObject("</NxLumenObject>");
        return;
    }
    // Every schema holds the same three fields.
    ar.GetObjectSchema();
    std::string name;
    ar >> name >> m_Id >> m_nRefCount;
    m_strName = std::move(name);
}

// The count may fall below zero; NxLumenItem relies on this when it removes a reference from a
// document entry that starts at 0.
int NxLumenObject::DecrementRefCount() {
    return --m_nRefCount;
}

std::unique_ptr<NxLumenObject> NxLumenObject::Clone() const {
    // The qualified copy constructor: a plain object even when this is a derived one.
    return std::make_unique<NxLumenObject>(static_cast<const NxLumenObject&>(*this));
}

int NxLumenObject::GetRefCount() const {
    return m_nRefCount;
}

int NxLumenObject::IncrementRefCount() {
    return ++m_nRefCount;
}

void NxLumenObject::SetRefCount(int count) {
    m_nRefCount = count;
}

// Uses the same offsets as the record constructor, so both must change together.
void NxLumenObject::ToRecord(std::span<uint8_t> record) const {
    NxRecordBytes::PutText(record, NxItemRecordHead::kNameOffset, NxItemRecordHead::kNameFieldSize,
                           m_strName);
    NxRecordBytes::PutInt32(record, NxItemRecordHead::kIdOffset, m_Id);
    NxRecordBytes::PutInt32(record, NxItemRecordHead::kRefCountOffset, m_nRefCount);
}
