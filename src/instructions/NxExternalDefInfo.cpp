/*
 * Keeps a strategy's record of an outside definition file and archives it, the file fields first
 * and then the NxLumenItem part under its own class record. Storing also changes the object, since
 * it refreshes the time member before writing it.
 */
#include "instructions/NxExternalDefInfo.h"

#include "platform/archive/NxArchive.h"

#include <QFileInfo>

NX_IMPLEMENT_SERIAL(NxExternalDefInfo, NxLumenItem, 3 | NxVersionableSchema)

NxExternalDefInfo::NxExternalDefInfo() : NxLumenItem(1) {}

NxExternalDefInfo::NxExternalDefInfo(const NxExternalDefInfo& other) = default;

NxExternalDefInfo::~NxExternalDefInfo() = default;

NxExternalDefInfo& NxExternalDefInfo::operator=(const NxExternalDefInfo& other) {
    if (this == &other)
        return *this;
    NxLumenItem::operator=(other);
    m_bCheckDefinitions = other.m_bCheckDefinitions;
    m_FileName = other.m_FileName;
    m_FileModificationTime = other.m_FileModificationTime;
    return *this;
}

void NxExternalDefInfo::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_FileName << m_bCheckDefinitions;
        // A stored entry carries the time of its file as it is now; a file that cannot be
        // found keeps the time it had.
        const QFileInfo file(m_FileName.ToNativePath());
        if (!m_FileName.empty() && file.exists())
            m_FileModificationTime = file.lastModified().toSecsSinceEpoch();
        ar << m_FileModificationTime;
    } else {
        const uint32_t schema = ar.GetObjectSchema();
        m_FileName = NxFileName(NxLumenString(ar.ReadString()));
        ar >> m_bCheckDefinitions;
        // Schemas up to 2 hold no time; the member then keeps its value, which is 0 in a newly
        // built entry.
        if (schema > 2)
            ar >> m_FileModificationTime;
    }
    // Storing and loading share this tail, so the class record stays between the entry's own
    // fields and the base part in both directions.
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
}

std::unique_ptr<NxLumenItem> NxExternalDefInfo::Clone() const {
    return std::make_unique<NxExternalDefInfo>(*this);
}
