// OK of the move and copy dialog: the module move, the point or channel move with its checks and
// questions, and the copy into free channels. Every check and question comes first; then the
// I/O model's point move or copy (NxIoPointMove) writes what the user chose and puts everything
// back when the database refuses a step.

#include "core/NxTypeMaskWords.h"
#include "ui/points/NxDlgMovePoint.h"

#include "application/NxBatchIoMoves.h"
#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/uihooks/IoUiHooks.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "definitions/NxTLMModuleDefinition.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoPointMove.h"
#include "io/NxIoUnit.h"
#include "strategy/CStrategyDoc.h"
#include "ui_NxDlgMovePoint.h"

#include <QListWidget>

#include <algorithm>

namespace words = NxTypeMaskWords;

namespace {

using NxIoPointMove::AnalogList;
using NxIoPointMove::IsAnalogKind;
using NxIoPointMove::IsDigitalKind;
using NxIoPointMove::ModuleIdAt;
using NxIoPointMove::SlotHoldsPoint;
using NxMovePositions::IsChannelBased;

constexpr int kTwoChannelsId = 558;
constexpr int kDatabaseErrorId = 33128;
constexpr const char* kChannelTypeQuestion =
    "The destination module does not allow that channel type.\n\nThe channel may still be moved, but the "
    "default channel\ntype and default scaling of the destination module will\nbe used.\n\nWould you like to "
    "continue?";
constexpr const char* kPointTypeQuestion =
    "The destination module does not allow that point type.\n\nThe point may still be moved, but the default "
    "point type and\ndefault scaling of the destination module will be used.\n\nWould you like to continue?";
constexpr const char* kFeatureQuestion =
    "The destination module does not allow digital features.\n\nThe channel may still be moved, but the "
    "digital feature will be removed.\n\nWould you like to continue?";
// Our own text: the database refused a write and everything was put back.
constexpr const char* kRefusedText =
    "The strategy database refused the change.\n\nNothing was moved or copied.\n";

NxDefinitionLists* Lists() {
    return NxIoAccess::Definitions();
}

// Null without an application object; the caller then skips the question about deleted locations.
CStrategyDoc* Document() {
    return NxGetApp() ? NxGetApp()->GetStrategyDoc() : nullptr;
}

} // namespace

bool NxDlgMovePoint::AskYes(const char* text) const {
    // Any answer other than Yes counts as a refusal, and the callers then stop before anything is
    // written.
    return NxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void NxDlgMovePoint::NotifyUnits(int targetUnitId) {
    // The listener is the parent of the window that opened this dialog, not the opener itself. If
    // there is none, or it does not implement the interface, nothing is sent.
    QWidget* opener = parentWidget();
    auto* list = opener ? dynamic_cast<NxIoUnitChangeNotify*>(opener->parentWidget()) : nullptr;
    if (!list)
        return;
    list->OnIoUnitChanged(m_Item.sourceUnitId);
    // A move within one unit has the same source and target, so that unit is reported once and not
    // twice.
    if (targetUnitId != m_Item.sourceUnitId)
        list->OnIoUnitChanged(targetUnitId);
}

// ---- Module ----

int NxDlgMovePoint::CommitModuleMove() {
    // Moves the whole module to the chosen position and returns 1 on success. With no row chosen
    // it also returns 1, so OK closes the dialog with nothing moved.
    QListWidgetItem* row = PositionList().currentItem();
    if (!row)
        return 1;
    // In module mode the row data is a module position on the target unit, not a channel number.
    const int target = row->data(Qt::UserRole).toInt();
    if (NxBatchIoMoves::MoveModule(m_Item.sourceUnitId, m_Item.slotIndex, m_nTargetUnitId, target) != 1) {
        NxMessageBox(kRefusedText, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Here the opener itself is asked, while NotifyUnits looks one level higher. The position
    // passed is the one the module left, not the one it went to.
    if (auto* tree = dynamic_cast<NxModuleMovedNotify*>(parentWidget()))
        tree->OnModuleMovedAway(m_Item.slotIndex);
    NotifyUnits(m_nTargetUnitId);
    return 1;
}

// ---- Point or channel ----

int NxDlgMovePoint::CommitPointMove() {
    // Copy mode makes one copy for each selected row. With nothing selected the result stays 0 and
    // the dialog remains open, unlike the move below, which returns 1 without a row.
    if (m_Item.copy) {
        QListWidget& list = PositionList();
        std::vector<int> rows;
        for (const QModelIndex& index : list.selectionModel()->selectedIndexes())
            rows.push_back(index.row());
        // Qt returns selected indexes in no guaranteed order. Sorting makes the copies run from
        // the top of the list down, which is ascending channel order.
        std::sort(rows.begin(), rows.end());
        int result = 0;
        for (int row : rows) {
            QListWidgetItem* entry = list.item(row);
            if (entry->data(Qt::UserRole + 1).toBool())
                return 0;
            result = CopyPointTo(m_nTargetUnitId, entry->data(Qt::UserRole).toInt());
        }
        return result;
    }
    QListWidgetItem* row = PositionList().currentItem();
    if (!row)
        return 1;
    // Headings are greyed but can still be selected, and their data is -1. They must be turned
    // away before that value becomes the target channel.
    if (row->data(Qt::UserRole + 1).toBool())
        return 0;
    // Stored in the member as well as in the local because ChooseAnalogType reads
    // m_nTargetChannel.
    m_nTargetChannel = row->data(Qt::UserRole).toInt();
    const int targetChannel = m_nTargetChannel;
    const int targetUnitId = m_nTargetUnitId;

    // For a move within one unit, target points at the source object and other stays null, so both
    // roles see the same slots. Otherwise other owns the second unit and must live as long as
    // target is used.
    std::unique_ptr<NxIoUnit> source = NxIoAccess::FindUnit(m_Item.sourceUnitId);
    std::unique_ptr<NxIoUnit> other =
        targetUnitId == m_Item.sourceUnitId ? nullptr : NxIoAccess::FindUnit(targetUnitId);
    NxIoUnit* target = targetUnitId == m_Item.sourceUnitId ? source.get() : other.get();
    std::unique_ptr<NxIoPoint> point = NxIoAccess::FindPoint(m_Item.itemId, m_Item.kind);
    if (!source || !target || !point)
        return 0;
    // The point and its unit must agree on where the point is. If the point says channel 3 but
    // slot 3 of the unit holds another id, the move stops here with nothing changed.
    const NxIoSlot* own = source->GetChannelSlot(point->GetChannel());
    if (!own || own->m_nId != point->GetId()) {
        NxMessageBox(kDatabaseErrorId, MB_OK);
        return 0;
    }
    const NxTypeMask kind = point->GetTypeMask();
    const bool channelBased = IsChannelBased(source->GetTypeMask());
    const int sourceModuleId = ModuleIdAt(*source, point->GetChannel());
    const int targetModuleId = ModuleIdAt(*target, targetChannel);

    // Every check and question first.
    NxIoPointMove::Choice choice;
    // A new analog type is needed only when the target place already has a module (not -1) and
    // that module differs from the source's. In the other cases choice keeps its initial values.
    if (IsAnalogKind(kind) && targetModuleId != -1 && targetModuleId != sourceModuleId &&
        !ChooseAnalogType(*point, *source, *target, sourceModuleId, targetModuleId, choice))
        return 0;
    if (IsDigitalKind(kind)) {
        if (channelBased) {
            // The question appears when the point has a feature bit and the target module id has
            // bit 0x04000000 set. An id such as 0x5000001A has that bit clear, so features move
            // there without a question.
            if ((kind.GetWord(0) & words::kDigitalFeatures) &&
                (static_cast<uint32_t>(targetModuleId) & 0x04000000u)) {
                if (!AskYes(kFeatureQuestion))
                    return 0;
                // Only recorded here; the features are dropped as part of the move, so a No to a
                // later question still changes nothing.
                choice.dropFeatures = true;
            }
        } else if ((kind.GetWord(0) & words::kDigitalInputs) &&
                   (point->GetDefinitionId() == 605 || point->GetDefinitionId() == 5) &&
                   ((targetChannel & 1) || SlotHoldsPoint(*target, targetChannel) ||
                    SlotHoldsPoint(*target, targetChannel + 1) || targetChannel + 1 >= target->GetNumPts())) {
            // On units that are not channel based, digital inputs with definition 605 or 5 take an
            // even channel and the one after it. Target channel 4 needs channels 4 and 5 without a
            // point and a unit of at least 6 points; target channel 5 is refused because it is
            // odd.
            NxMessageBox(kTwoChannelsId, MB_OK);
            return 0;
        }
    }
    // The last check before writing. A nonzero answer stops the move, and without a document the
    // check is skipped.
    if (CStrategyDoc* document = Document())
        if (document->ConfirmReuseOfDeletedLocation(kind, targetUnitId, targetChannel))
            return 0;

    NxIoPointMove::Move move{m_Item.itemId, m_Item.kind,   m_Item.sourceUnitId,
                             targetUnitId,  targetChannel, choice};
    // The first write to the database in this path. Everything before it just reads or asks, so
    // each earlier return leaves the strategy as it was.
    if (NxIoPointMove::ToChannel(move) != NxIoPointMove::Result::done) {
        NxMessageBox(kRefusedText, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    NotifyUnits(targetUnitId);
    return 1;
}

// Finds a type at the target that matches the point's present one and puts its id, range and units
// into choice. If none matches, the user is asked whether to take the target's default. False
// stops the move, either because a definition is missing or because the user said No.
bool NxDlgMovePoint::ChooseAnalogType(const NxIoPoint& point, const NxIoUnit& source, const NxIoUnit& target,
                                      int sourceModuleId, int targetModuleId, NxIoPointMove::Choice& choice) {
    NxDefinitionLists* lists = Lists();
    if (!lists)
        return false;
    const int targetChannel = m_nTargetChannel;
    if (IsChannelBased(source.GetTypeMask())) {
        const NxTLMModuleDefinition* to = lists->m_TLMModules.FindByModuleId(targetModuleId);
        const NxTLMModuleDefinition* from = lists->m_TLMModules.FindByModuleId(sourceModuleId);
        const NxTLMChannelDefinition* current = lists->m_TLMChannels.FindByTypeId(point.GetDefinitionId());
        if (!to || !from || !current)
            return false;
        // The allowed types are listed per place in the module, so two channels of one module may
        // accept different types.
        const int place = target.GetChannelInModule(targetChannel);
        const NxTLMChannelTypeList* types = to->GetChannelSlots().GetChannelTypes(place);
        const NxTLMChannelDefinition* chosen = nullptr;
        for (size_t i = 0; types && i < types->size(); ++i) {
            const NxTLMChannelDefinition* entry = (*types)[i].get();
            if (!entry || entry->GetTypeId() != point.GetDefinitionId())
                continue;
            // A temperature type with the same id is accepted whatever its range, but with default
            // scaling. Other types must also have the same low and high range, and then the
            // scaling request is left alone. The same id with a high end of 5 in place of 10 would
            // not match, and the question follows.
            if (current->IsTemperature()) {
                chosen = entry;
                choice.defaultScaling = true;
            } else if (entry->GetRangeLow() == current->GetRangeLow() &&
                       entry->GetRangeHigh() == current->GetRangeHigh()) {
                chosen = entry;
            }
        }
        if (!chosen) {
            if (!AskYes(kChannelTypeQuestion))
                return false;
            // The default comes from the target module at this place, so it is valid there even
            // though the point's own type is not.
            chosen = lists->m_TLMChannels.FindByTypeId(to->GetChannelSlots().GetDefaultChannelTypeId(place));
            choice.defaultScaling = true;
            if (!chosen)
                return false;
        }
        choice.definitionId = chosen->GetTypeId();
        choice.rangeLow = chosen->GetRangeLow();
        choice.rangeHigh = chosen->GetRangeHigh();
        choice.units = chosen->GetUnits();
        return true;
    }
    // On other units the target channel yields a module definition directly. A null result means
    // the channel has no analog module definition, and no type can be chosen.
    const auto* module =
        dynamic_cast<const NxAnalogModuleDefinition*>(target.GetChannelDefinition(targetChannel));
    NxAnalogModuleDefinitionList* list = AnalogList(point.GetTypeMask());
    const NxAnalogModuleDefinition* present = list ? list->FindById(point.GetDefinitionId()) : nullptr;
    if (!module || !present)
        return false;
    // A point that is not an NxAnalogPoint is treated as unscaled.
    const auto* analog = dynamic_cast<const NxAnalogPoint*>(&point);
    const bool scaled = analog && analog->IsScaled();
    const NxAnalogModuleDefinition* chosen = nullptr;
    const uint32_t moduleNumber = module->GetModuleNumber();
    // Walks the definitions that share the target's module number and stops at the first match. A
    // candidate must have the present definition's code word; for a scaled point its range must be
    // equal too, while an unscaled point takes the first such candidate with default scaling.
    for (const NxAnalogModuleDefinition* candidate = list->FindByModuleNumber(moduleNumber);
         candidate && !chosen; candidate = list->FindNextByModuleNumber(moduleNumber)) {
        if (candidate->GetCodeWord() != present->GetCodeWord())
            continue;
        if (!scaled) {
            chosen = candidate;
            choice.defaultScaling = true;
        } else if (candidate->GetRangeLow() == present->GetRangeLow() &&
                   candidate->GetRangeHigh() == present->GetRangeHigh()) {
            chosen = candidate;
        }
    }
    if (!chosen) {
        if (!AskYes(kPointTypeQuestion))
            return false;
        // After a Yes, the definition already at the target channel becomes the point's type.
        chosen = module;
        choice.defaultScaling = true;
    }
    choice.definitionId = chosen->GetId();
    choice.rangeLow = module->GetRangeLow();
    choice.rangeHigh = module->GetRangeHigh();
    choice.units = module->GetUnits();
    return true;
}

// ---- Copy ----

int NxDlgMovePoint::CopyPointTo(int targetUnitId, int channel) {
    // Makes a single copy. The item's channel count is passed along with the ids, so Describe must
    // have filled it in beforehand.
    const NxIoPointMove::Copy copy{m_Item.itemId, m_Item.kind, m_Item.sourceUnitId,
                                   targetUnitId,  channel,     m_Item.sourcePointCount};
    const NxIoPointMove::CopyResult result = NxIoPointMove::CopyToChannel(copy);
    // A refusal by the database is the one outcome reported here. Any other result that is not a
    // copy returns 0 without a message.
    if (result == NxIoPointMove::CopyResult::refused)
        NxMessageBox(kRefusedText, MB_OK | MB_ICONEXCLAMATION);
    return result == NxIoPointMove::CopyResult::copied ? 1 : 0;
}
