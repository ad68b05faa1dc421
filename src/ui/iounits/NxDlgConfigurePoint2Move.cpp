// Move To and Copy To of the module and point tree: the questions about PID loops and
// event/reactions, the move and copy dialog, the fill commands, and the tree after a module
// moved away.

#include "core/NxTypeMaskWords.h"
#include "ui/iounits/NxDlgConfigurePoint2.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "ui/iounits/NxModPtTreeModel.h"
#include "ui/points/NxDlgMovePoint.h"
#include "ui/points/NxMovePositions.h"
#include "ui_NxDlgConfigurePoint2.h"

#include <QApplication>

namespace words = NxTypeMaskWords;

namespace {

// 3038 is asked about a single point, 3039 about a whole module. The copy commands always start
// from one point, so they use 3038 only.
constexpr int kPointUsedId = 3038;
constexpr int kModulePointUsedId = 3039;

} // namespace

// The row record holds only a position, so the point is found through the unit: the mask and id in
// the channel's slot name the item to look up. Module rows, empty slots and items that are not
// points give null, which the callers take as nothing to do.
std::unique_ptr<NxIoPoint> NxDlgConfigurePoint2::GetSelectedPoint() const {
    const NxModPtNodeData* record = m_pModel->GetRecord(SelectedIndex());
    if (!record || record->m_bModule || !m_pUnit)
        return nullptr;
    const NxIoSlot* slot = m_pUnit->GetChannelSlot(record->m_nPosition);
    if (!slot || slot->IsEmpty())
        return nullptr;
    std::unique_ptr<NxLumenItem> item = NxModPtTreeModel::FindSlotItem(slot->m_Mask, slot->m_nId);
    auto* point = dynamic_cast<NxIoPoint*>(item.get());
    if (!point)
        return nullptr;
    // Both pointers refer to one object. The first owner has to let go before the second takes
    // over, or the point would be deleted twice.
    item.release();
    return std::unique_ptr<NxIoPoint>(point);
}

void NxDlgConfigurePoint2::OnMoveTo() {
    const NxModPtNodeData* selected = m_pModel->GetRecord(SelectedIndex());
    if (IsOnline() || !selected || !m_pUnit || !m_ui->moveButton->isEnabled())
        return;
    // The position is still needed after the model's rows are refreshed below, so the record is
    // copied instead of being read through the model's pointer.
    const NxModPtNodeData record = *selected;
    int restricted = 0;
    if (m_pUnit->GetMaxNumPIDs() > 0) {
        const int perModule = m_pUnit->GetChannelsPerModule();
        // A module row covers all its channels: with 4 channels per module, position 3 gives
        // channels 12 to 15. A channel row checks only itself.
        const int first = record.m_bModule ? record.m_nPosition * perModule : record.m_nPosition;
        const int count = record.m_bModule ? perModule : 1;
        // One channel used by a PID loop is enough, so the search stops at the first hit.
        for (int c = first; c < first + count && !restricted; ++c) {
            const NxIoSlot* slot = m_pUnit->GetChannelSlot(c);
            restricted =
                slot && slot->m_nId != -1 && NxMovePositions::UsedByPidLoop(slot->m_nId, slot->m_Mask);
        }
        // Answering Yes does not clear the flag; it goes on to the move dialog as its restriction.
        if (restricted && NxMessageBox(record.m_bModule ? kModulePointUsedId : kPointUsedId,
                                       MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    int itemId = -1;
    NxTypeMask kind;
    if (record.m_bModule) {
        const NxIoSlot* module = m_pUnit->GetModuleSlot(record.m_nPosition);
        if (!module || module->IsEmpty())
            return;
        itemId = module->m_nId;
        kind = module->m_Mask;
    } else {
        const NxIoSlot* slot = m_pUnit->GetChannelSlot(record.m_nPosition);
        if (!slot || slot->IsEmpty())
            return;
        itemId = slot->m_nId;
        kind = slot->m_Mask;
    }
    NxDlgMovePoint dialog(this, m_nUnitId, itemId, kind, restricted, /*copy=*/0, record.m_bModule ? 1 : 0,
                          record.m_nPosition);
    // Only a moved point is handled here. When a module moves away, OnModuleMovedAway brings the
    // tree up to date.
    if (dialog.exec() == QDialog::Accepted && !record.m_bModule) {
        ReloadUnit();
        m_pModel->RefreshModuleNode(m_pUnit->GetModuleOfChannel(record.m_nPosition));
        // The target channel is a channel of this tree only when the point stayed in this unit.
        if (dialog.GetTargetUnitId() == m_nUnitId)
            m_pModel->RefreshModuleNode(m_pUnit->GetModuleOfChannel(dialog.GetTargetChannel()));
        m_ui->moduleTree->setFocus();
        SelectChannel(record.m_nPosition);
    }
    UpdateButtons();
    UpdateLayout();
}

// Unlike a move, a copy also counts use by event/reactions, but only on analog units. On other
// units the flag stays 0 and nothing is asked.
bool NxDlgConfigurePoint2::ConfirmRestrictedCopy(const NxIoPoint& point, int& restricted) const {
    restricted = 0;
    if (m_pUnit->GetTypeMask().Intersects(NxTypeMask(0, 0, words::kAnalogUnits, 0, 0)))
        restricted = NxMovePositions::UsedByPidLoop(point.GetId(), point.GetTypeMask()) ||
                     NxMovePositions::UsedByEventReaction(point.GetId());
    return !restricted || NxMessageBox(kPointUsedId, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void NxDlgConfigurePoint2::OnCopyToSpecific() {
    std::unique_ptr<NxIoPoint> point = GetSelectedPoint();
    int restricted = 0;
    // The tests run from left to right, so the point is known to exist before it is dereferenced,
    // and the user is asked only when the copy can go ahead.
    if (IsOnline() || !point || !ConfirmRestrictedCopy(*point, restricted))
        return;
    NxDlgMovePoint dialog(this, m_nUnitId, point->GetId(), point->GetTypeMask(), restricted, /*copy=*/1,
                          /*moduleMode=*/0, point->GetChannel());
    dialog.exec();
    ReloadAndRefreshModules();
}

// Builds the copy dialog without showing it and uses it as the copier for each empty channel of
// the module or of the whole unit.
void NxDlgConfigurePoint2::FillCopies(bool wholeUnit) {
    std::unique_ptr<NxIoPoint> point = GetSelectedPoint();
    int restricted = 0;
    if (IsOnline() || !point || !ConfirmRestrictedCopy(*point, restricted))
        return;
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(point->GetOwningUnitId());
    if (!unit)
        return;
    int first = 0, count = unit->GetNumPts();
    if (!wholeUnit) {
        const int module = unit->GetModuleOfChannel(point->GetChannel());
        // The first channel comes from the regular module size, but the count is asked for the
        // module itself, so the two need not agree.
        first = module * unit->GetChannelsPerModule();
        count = unit->GetModuleChannelCount(module);
    }
    NxDlgMovePoint copier(this, m_nUnitId, point->GetId(), point->GetTypeMask(), restricted, /*copy=*/1,
                          /*moduleMode=*/0, point->GetChannel());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int c = first; c < first + count; ++c) {
        const NxIoSlot* slot = unit->GetChannelSlot(c);
        // A negative id marks a free channel. Channels that already hold something are skipped, so
        // a fill does not replace existing points.
        if (slot && slot->m_nId < 0)
            copier.CopyPointTo(unit->GetId(), c);
    }
    QApplication::restoreOverrideCursor();
    ReloadAndRefreshModules();
}

void NxDlgConfigurePoint2::OnFillInModule() {
    FillCopies(/*wholeUnit=*/false);
}

void NxDlgConfigurePoint2::OnFillInUnit() {
    FillCopies(/*wholeUnit=*/true);
}

void NxDlgConfigurePoint2::OnModuleMovedAway(int position) {
    // The unit is read again before its slot is emptied, so that the write below starts from the
    // stored state and not from an older copy. The second reload then brings the tree in line with
    // what was written.
    ReloadUnit();
    if (!m_pUnit)
        return;
    m_pUnit->SetModuleSlot(position, NxTypeMask(), -1);
    NxIoAccess::UpdateStrategyItem(*m_pUnit);
    ReloadAndRefreshModules();
}
