// The body of a flowchart file: the flowchart's id, its scope of the strategy database (the
// graphics, then the scope's item lists), the defaults and the next graphic id.

#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxScriptBlock.h"
#include "core/MessageService.h"
#include "core/NxOwnedAs.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"
#include "platform/archive/NxRuntimeClass.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormatMessage.h"

#include <vector>

const NxRuntimeClass& NxFlowchartDocument::ArchiveClass() {
    static const NxRuntimeClass rc("NxFlowchartDocument", 6 | NxVersionableSchema, nullptr, nullptr);
    return rc;
}

namespace {

constexpr int kSizelessBlocksText = 61770;      // "... were stored without a size ..."
constexpr int kLinelessConnectionsText = 61771; // "... had no line ..."

// The size a new block of the graphic's kind gets from the defaults; none for other graphics.
NxSize DefaultBlockSize(const NxLumenDefaults& defaults, const NxLumenGraphic& graphic) {
    if (dynamic_cast<const NxConditionBlock*>(&graphic))
        return defaults.m_szConditionBlock;
    if (dynamic_cast<const NxContinueBlock*>(&graphic))
        return defaults.m_szContinueBlock;
    if (dynamic_cast<const NxScriptBlock*>(&graphic))
        return defaults.m_szScriptBlock;
    if (dynamic_cast<const NxCheckpointBlock*>(&graphic))
        return defaults.m_szCheckpointBlock;
    if (dynamic_cast<const NxInstructionBlock*>(&graphic))
        return defaults.m_szActionBlock;
    return {0, 0};
}

// The ids of the scope's stored graphics that the test picks, read under the database's lock
// (the mending that follows writes, so it walks the ids, not the list).
template <class Picks>
std::vector<int> StoredGraphicIds(NxDataDude& db, int kind, int scopeId, Picks picks) {
    std::vector<int> ids;
    const auto lock = db.Lock();
    const NxDataDude::GraphicList* graphics = db.GetScopeGraphics(kind, scopeId);
    for (size_t i = 0; graphics && i < graphics->GetCount(); ++i)
        if (picks(*graphics->GetAt(i)))
            ids.push_back(graphics->GetAt(i)->GetId());
    return ids;
}

} // namespace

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

int NxFlowchartDocument::GiveSizelessBlocksTheirSize(const NxLumenString& name) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    NxDataDude& db = app->GetDataDude();
    const int kind = GetScopeKind();
    const std::vector<int> sizeless = StoredGraphicIds(db, kind, m_Id, [&](const NxLumenGraphic& graphic) {
        return graphic.GetRectBounding().IsRectEmpty() && DefaultBlockSize(m_Defaults, graphic).cx > 0;
    });
    for (const int id : sizeless) {
        NxDataDude::GraphicCopy block;
        if (!db.FindGraphicById(block, id, kind, m_Id) || !block)
            continue;
        const NxRect at = block->GetRectBounding();
        const NxSize size = DefaultBlockSize(m_Defaults, *block);
        block->SetRect(at.left, at.top, at.left + size.cx, at.top + size.cy);
        db.UpdateGraphic(*block, kind, m_Id);
    }
    if (sizeless.empty())
        return 0;
    SetModifiedFlag(1);
    const std::string args[] = {name, std::to_string(sizeless.size())};
    NxMessageBox(NxFormatMessage(NxStrings::Get(kSizelessBlocksText), args), MB_OK | MB_ICONINFORMATION);
    return static_cast<int>(sizeless.size());
}

int NxFlowchartDocument::GiveConnectionsWithoutVerticesTheirLine(const NxLumenString& name) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    NxDataDude& db = app->GetDataDude();
    const int kind = GetScopeKind();
    const std::vector<int> lineless = StoredGraphicIds(db, kind, m_Id, [](const NxLumenGraphic& graphic) {
        const auto* connection = dynamic_cast<const NxConnection*>(&graphic);
        return connection && connection->GetVertexList().GetCount() == 0;
    });
    const auto findBlock = [&](int id) {
        NxDataDude::GraphicCopy graphic;
        db.FindGraphicById(graphic, id, kind, m_Id);
        return NxOwnedAs<NxInstructionBlock>(std::move(graphic));
    };
    int mended = 0;
    for (const int id : lineless) {
        NxDataDude::GraphicCopy graphic;
        db.FindGraphicById(graphic, id, kind, m_Id);
        auto* connection = dynamic_cast<NxConnection*>(graphic.get());
        const std::unique_ptr<NxInstructionBlock> source =
            connection ? findBlock(connection->GetSourceBlockId()) : nullptr;
        const std::unique_ptr<NxInstructionBlock> destination =
            connection ? findBlock(connection->GetDestinationBlockId()) : nullptr;
        // An end without its block has nowhere to draw from; the compiler reports it.
        if (!source || !destination)
            continue;
        const NxRect to = destination->GetRectBounding();
        const NxPoint start =
            source->GetNearestConnectionPoint((to.left + to.right) / 2, (to.top + to.bottom) / 2);
        const NxPoint end = destination->GetNearestConnectionPoint(start.x, start.y);
        connection->AddVertex(start.x, start.y);
        connection->AddVertex(end.x, end.y);
        db.UpdateGraphic(*connection, kind, m_Id);
        ++mended;
    }
    if (mended == 0)
        return 0;
    SetModifiedFlag(1);
    const std::string args[] = {name, std::to_string(mended)};
    NxMessageBox(NxFormatMessage(NxStrings::Get(kLinelessConnectionsText), args), MB_OK | MB_ICONINFORMATION);
    return mended;
}
