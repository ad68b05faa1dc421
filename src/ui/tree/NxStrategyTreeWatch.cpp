// How a strategy item reaches a watch window from the workspace tree: dragging its node in Debug
// mode (the payload of NxStrategyItemPayload.h) or the Watch command; and the engine popup's
// command that writes a control engine's download file.

#include "ui/tree/NxStrategyTreeControl.h"

#include "core/NxAppCore.h"
#include "core/UiHooks.h"
#include "database/NxDataDude.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "strategy/CStrategyDoc.h"
#include "ui/tree/NxTreeKindMasks.h"
#include "ui/watch/NxStrategyItemPayload.h"

#include <QMimeData>

namespace {

constexpr int kModeDebug = 1;
constexpr int kEngineKind = 2;

bool HasPackage(int kind) {
    switch (kind) {
    case 23:
    case 30:
    case 32:
    case 34:
    case 36:
    case 38:
    case 40:
    case 42:
    case 44:
    case 46:
    case 48:
    case 54:
        return true;
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<NxLumenItem> NxStrategyTreeControl::BuildItemPackage(NxTreeHandle node) {
    NxDataDude* database = Database();
    int unitId = -1;
    const NxTreeItemKind kind = GetItemKind(node, unitId);
    const intptr_t data = GetItemData(node);
    if (!database || !HasPackage(kind) || data < 0)
        return nullptr;
    int id = static_cast<int>(data);
    NxTypeMask mask = NxTreeKindMasks::ItemMask(kind);
    if (kind == 40) {
        std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId);
        if (!unit)
            return nullptr;
        mask = NxTreeKindMasks::PointMask(*unit, id);
        id = NxTreeKindMasks::PointIdAt(*unit, id);
    }
    std::unique_ptr<NxLumenItem> item;
    database->FindItemById(item, id, mask, NxScopeStrategy, -1);
    return item;
}

void NxStrategyTreeControl::OnWatch() {
    NxAppCore* app = NxGetAppCore();
    std::unique_ptr<NxLumenItem> package = BuildItemPackage(GetSelectedItem());
    if (!app || !package)
        return;
    app->GetUiHooks().Debug().RunAddWatchDialog(*package, NxLumenString(), /*insertPosition=*/-1);
}

const NxVintraController* NxStrategyTreeControl::GetSelectedEngine() {
    const NxTreeHandle node = GetSelectedItem();
    int unitId = -1;
    const intptr_t data = GetItemData(node);
    if (GetItemKind(node, unitId) != kEngineKind || data <= 0)
        return nullptr;
    return reinterpret_cast<const NxVintraController*>(data);
}

void NxStrategyTreeControl::OnCompileEngineDownloadFile() {
    const NxVintraController* engine = GetSelectedEngine();
    if (!engine)
        engine = m_Document.GetActiveController();
    if (engine)
        m_Document.CreateDownloadFile(engine, /*force=*/1, /*withClosingCommands=*/1);
}

// ---- Dragging ----

QStringList NxStrategyTreeControl::mimeTypes() const {
    return {QString::fromLatin1(kStrategyItemMimeType)};
}

Qt::ItemFlags NxStrategyTreeControl::flags(const QModelIndex& index) const {
    // Whether a drag starts is decided when it starts (mimeData): by the mode and the node.
    const Qt::ItemFlags base = NxTreeControl::flags(index);
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

QMimeData* NxStrategyTreeControl::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty() || GetMode() != kModeDebug)
        return nullptr;
    // The classification records the node's subroutine scope: the tree's one piece of state.
    auto& tree = const_cast<NxStrategyTreeControl&>(*this);
    std::unique_ptr<NxLumenItem> package = tree.BuildItemPackage(HandleOf(indexes.first()));
    if (!package)
        return nullptr;
    auto* mime = new QMimeData;
    mime->setData(
        QString::fromLatin1(kStrategyItemMimeType),
        NxEncodeStrategyItem(NxRecordOfItem(*package, NxScopeStrategy, -1, m_Document.GetStrategyPath())));
    return mime;
}
