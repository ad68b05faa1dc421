/*
 * Keeps a subroutine's entry complete through copying, storing and loading. The entry owns its
 * operand list and call list through unique pointers, so copies clone both and never share them.
 * Loading checks the schema for each field that was added later and gives older entries fixed
 * values instead.
 */
#include "instructions/NxSubroutineInfo.h"

#include "core/NxAppCore.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"

NX_IMPLEMENT_SERIAL(NxSubroutineInfo, NxExternalDefInfo, 5 | NxVersionableSchema)

NxSubroutineInfo::NxSubroutineInfo()
    : m_pOperands(std::make_unique<OperandList>()),
      m_CallList(std::make_unique<CallList>(NxLumenObjectListBase::sortedByName)) {}

NxSubroutineInfo::NxSubroutineInfo(const NxSubroutineInfo& other)
    : NxExternalDefInfo(other), m_dwLocalSpaceNeeded(other.m_dwLocalSpaceNeeded),
      m_ModificationTimestamp(other.m_ModificationTimestamp),
      m_bOnlineFirstReference(other.m_bOnlineFirstReference), m_bCodeDownloaded(other.m_bCodeDownloaded),
      m_pOperands(other.m_pOperands->Clone()), m_CallList(other.m_CallList->Clone()) {}

NxSubroutineInfo& NxSubroutineInfo::operator=(const NxSubroutineInfo& other) {
    if (this == &other)
        return *this;
    NxExternalDefInfo::operator=(other);
    m_dwLocalSpaceNeeded = other.m_dwLocalSpaceNeeded;
    m_ModificationTimestamp = other.m_ModificationTimestamp;
    m_bOnlineFirstReference = other.m_bOnlineFirstReference;
    m_bCodeDownloaded = other.m_bCodeDownloaded;
    // The clone replaces the list object itself, so a reference taken earlier from GetOperands or
    // GetCallList is invalid after an assignment.
    m_pOperands = other.m_pOperands->Clone();
    m_CallList = other.m_CallList->Clone();
    return *this;
}

NxSubroutineInfo::~NxSubroutineInfo() = default;

void NxSubroutineInfo::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxSubroutineInfo>");
        ar << m_dwLocalSpaceNeeded << m_ModificationTimestamp << m_bOnlineFirstReference << m_bCodeDownloaded;
        const uint64_t timestamp = static_cast<uint64_t>(m_ModificationTimestamp);
        NxXmlDump::WriteField(&m_dwLocalSpaceNeeded, "m_dwLocalSpaceNeeded");
        NxXmlDump::WriteField(&timestamp, "m_ModificationTimestamp");
        NxXmlDump::WriteField(&m_bOnlineFirstReference, "m_bOnlineFirstReference");
        NxXmlDump::WriteField(&m_bCodeDownloaded, "m_bCodeDownloaded");
        m_pOperands->Serialize(ar);
        m_CallList->Serialize(ar);
        ar.SerializeClass(NX_RUNTIME_CLASS(NxExternalDefInfo));
        NxExternalDefInfo::Serialize(ar);
        NxXmlDump::CloseObject("</NxSubroutineInfo>");
        return;
    }
    const uint32_t schema = ar.GetObjectSchema();
    ar >> m_dwLocalSpaceNeeded >> m_ModificationTimestamp;
    // Set before the schema checks so that older entries get defined values. An entry of schema 3
    // reads its online-first flag, keeps 1 for downloaded and ends with an empty call list.
    m_bOnlineFirstReference = 0;
    m_bCodeDownloaded = 1;
    if (schema >= 3)
        ar >> m_bOnlineFirstReference;
    if (schema >= 4)
        ar >> m_bCodeDownloaded;
    m_pOperands->Serialize(ar);
    // Emptied outside the schema check, so that loading an entry older than schema 5 leaves no
    // calls from the object's earlier state.
    m_CallList->DeleteAll();
    if (schema >= 5)
        m_CallList->Serialize(ar);
    ar.SerializeClass(NX_RUNTIME_CLASS(NxExternalDefInfo));
    NxExternalDefInfo::Serialize(ar);
}

std::unique_ptr<NxLumenItem> NxSubroutineInfo::Clone() const {
    return std::make_unique<NxSubroutineInfo>(*this);
}

int NxSubroutineInfo::AddReference(int documentId) {
    const int total = NxExternalDefInfo::AddReference(documentId);
    const NxAppCore* app = NxGetAppCore();
    // The total already includes the new reference, so 1 means there was none before. Later
    // references leave the flag as it is.
    if (total == 1 && app && app->GetMode() == NxAppCore::modeOnline)
        m_bOnlineFirstReference = 1;
    return total;
}

NxLumenString NxSubroutineInfo::GetShortName() const {
    // A hash of 4660 gives "_s4660". The number is not padded, so the name has at most seven
    // characters, as in "_s65535".
    return NxFormat("_s%u", static_cast<unsigned>(m_strName.Hash16()));
}
