// The body of a flowchart file: the flowchart's id, its scope of the strategy database (the
// graphics, then the scope's item lists), the defaults and the next graphic id.

#include "charts/NxFlowchartDocument.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"
#include "platform/archive/NxRuntimeClass.h"

const NxRuntimeClass& NxFlowchartDocument::ArchiveClass() {
    static const NxRuntimeClass rc("NxFlowchartDocument", 6 | NxVersionableSchema, nullptr, nullptr);
    return rc;
}

namespace {
// Registered when the program starts, so an archive can name the class before any is made.
[[maybe_unused]] const NxRuntimeClass& kRegisterNxFlowchartDocumentClass =
    NxFlowchartDocument::ArchiveClass();
} // namespace

void NxFlowchartDocument::Serialize(NxArchive& ar) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        throw NxArchiveException(NxArchiveException::generic, "no strategy database to hold the flowchart");
    NxDataDude& db = app->GetDataDude();
    const int kind = GetScopeKind();
    if (ar.IsStoring()) {
        ar.WriteClass(&ArchiveClass());
        ar << m_Id;
        NxXmlDump::OpenObject("<NxFlowchartDocument>");
        NxXmlDump::WriteField(&m_Id, "m_Id");
        db.StoreScopeToArchive(kind, m_Id, ar);
        ar.WriteClass(NX_RUNTIME_CLASS(NxLumenDefaults));
        m_Defaults.Serialize(ar);
        ar << m_NextGraphicId;
        NxXmlDump::WriteField(&m_NextGraphicId, "m_NextGraphicId");
        NxXmlDump::CloseObject("</NxFlowchartDocument>");
        return;
    }
    ar.ReadClass(&ArchiveClass());
    const int schema = static_cast<int>(ar.GetObjectSchema());
    int32_t storedId = 0;
    ar >> storedId;
    // A subroutine body always gets a fresh id: the stored one may be in use by another.
    m_Id = kind == 2 ? app->TakeNextExternalId() : storedId;
    NxLumenString title = GetTitle();
    title.ReplaceChar('*', ' ');
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    try {
        db.LoadScopeFromArchive(title, kind, m_Id, this, ar, schema, m_strFileVersion);
        ar.ReadClass(NX_RUNTIME_CLASS(NxLumenDefaults));
        m_Defaults.Serialize(ar);
        ar >> m_NextGraphicId;
    } catch (...) {
        // A damaged file leaves nothing of the flowchart in the database.
        db.RemoveScope(kind, m_Id);
        throw;
    }
}
