// OK of the move and copy dialog: the module move, the point or channel move with its checks and
// questions, and the copy into free channels. Every check and question comes first; then the
// point is taken out, changed and added back with the units written (CommitPointMoves), which
// puts everything back when the database refuses a step.

#include "core/NxTypeMaskSubsets.h"
#include "ui/points/NxDlgMovePoint.h"

#include "application/NxBatchIoMoves.h"
#include "application/NxIoPointRelocation.h"
#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/uihooks/IoUiHooks.h"
#include "database/NxDataDude.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxDigitalModuleDefinition.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "definitions/NxTLMModuleDefinition.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "platform/system/NxFaultSim.h"
#include "strategy/CStrategyDoc.h"
#include "ui_NxDlgMovePoint.h"

#include <QListWidget>

#include <algorithm>

namespace words = NxTypeMaskWords;

namespace {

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

CStrategyDoc* Document() {
    return NxGetApp() ? NxGetApp()->GetStrategyDoc() : nullptr;
}

void MarkChanged() {
    if (CStrategyDoc* document = Document()) {
        document->SetModifiedFlag(1);
        document->SetNeedsCompile(1);
    }
}

std::unique_ptr<NxIoPoint> FindPoint(int id, const NxTypeMask& kind) {
    std::unique_ptr<NxLumenItem> item = NxIoAccess::FindStrategyItem(id, kind);
    auto* point = dynamic_cast<NxIoPoint*>(item.get());
    if (!point)
        return nullptr;
    item.release();
    return std::unique_ptr<NxIoPoint>(point);
}

int ModuleIdAt(const NxIoUnit& unit, int channel) {
    const NxIoSlot* slot = unit.GetModuleSlot(unit.GetModuleOfChannel(channel));
    return slot ? slot->m_nId : -1;
}

bool SlotHoldsPoint(const NxIoUnit& unit, int channel) {
    const NxIoSlot* slot = unit.GetChannelSlot(channel);
    return slot && slot->m_nId != -1;
}

NxAnalogModuleDefinitionList* AnalogList(const NxTypeMask& kind) {
    if (!Lists())
        return nullptr;
    return (kind.GetWord(1) & words::kAnalogInput) ? &Lists()->m_AnalogInputs : &Lists()->m_AnalogOutputs;
}

NxDigitalModuleDefinitionList* DigitalList(const NxTypeMask& kind) {
    if (!Lists())
        return nullptr;
    return (kind.GetWord(0) & words::kDigitalInputs) ? &Lists()->m_DigitalInputs : &Lists()->m_DigitalOutputs;
}

bool IsAnalog(const NxTypeMask& kind) {
    return (kind.GetWord(1) & words::kAnalogInputOrOutput) != 0;
}

bool IsDigital(const NxTypeMask& kind) {
    return (kind.GetWord(0) & words::kDigitalInputsOrOutputs) != 0;
}

} // namespace

bool NxDlgMovePoint::AskYes(const char* text) const {
    return NxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void NxDlgMovePoint::NotifyUnits(int targetUnitId) {
    QWidget* opener = parentWidget();
    auto* list = opener ? dynamic_cast<NxIoUnitChangeNotify*>(opener->parentWidget()) : nullptr;
    if (!list)
        return;
    list->OnIoUnitChanged(m_Item.sourceUnitId);
    if (targetUnitId != m_Item.sourceUnitId)
        list->OnIoUnitChanged(targetUnitId);
}

// ---- Module ----

int NxDlgMovePoint::CommitModuleMove() {
    QListWidgetItem* row = PositionList().currentItem();
    if (!row)
        return 1;
    const int target = row->data(Qt::UserRole).toInt();
    if (NxBatchIoMoves::MoveModule(m_Item.sourceUnitId, m_Item.slotIndex, m_nTargetUnitId, target) != 1) {
        NxMessageBox(kRefusedText, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (auto* tree = dynamic_cast<NxModuleMovedNotify*>(parentWidget()))
        tree->OnModuleMovedAway(m_Item.slotIndex);
    NotifyUnits(m_nTargetUnitId);
    return 1;
}

// ---- Point or channel ----

int NxDlgMovePoint::CommitPointMove() {
    if (m_Item.copy) {
        QListWidget& list = PositionList();
        std::vector<int> rows;
        for (const QModelIndex& index : list.selectionModel()->selectedIndexes())
            rows.push_back(index.row());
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
    if (row->data(Qt::UserRole + 1).toBool())
        return 0;
    m_nTargetChannel = row->data(Qt::UserRole).toInt();
    const int targetChannel = m_nTargetChannel;
    const int targetUnitId = m_nTargetUnitId;

    std::unique_ptr<NxIoUnit> source = NxIoAccess::FindUnit(m_Item.sourceUnitId);
    std::unique_ptr<NxIoUnit> other =
        targetUnitId == m_Item.sourceUnitId ? nullptr : NxIoAccess::FindUnit(targetUnitId);
    NxIoUnit* target = targetUnitId == m_Item.sourceUnitId ? source.get() : other.get();
    std::unique_ptr<NxIoPoint> point = FindPoint(m_Item.itemId, m_Item.kind);
    if (!source || !target || !point)
        return 0;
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
    int newDefinition = -1;
    bool defaultScaling = false;
    float range[2] = {0, 0};
    std::string units;
    if (IsAnalog(kind) && targetModuleId != -1 && targetModuleId != sourceModuleId &&
        !ChooseAnalogType(*point, *source, *target, sourceModuleId, targetModuleId, newDefinition,
                          defaultScaling, range, units))
        return 0;
    bool dropFeatures = false;
    if (IsDigital(kind)) {
        if (channelBased) {
            if ((kind.GetWord(0) & words::kDigitalFeatures) &&
                (static_cast<uint32_t>(targetModuleId) & 0x04000000u)) {
                if (!AskYes(kFeatureQuestion))
                    return 0;
                dropFeatures = true;
            }
        } else if ((kind.GetWord(0) & words::kDigitalInputs) &&
                   (point->GetDefinitionId() == 605 || point->GetDefinitionId() == 5) &&
                   ((targetChannel & 1) || SlotHoldsPoint(*target, targetChannel) ||
                    SlotHoldsPoint(*target, targetChannel + 1) || targetChannel + 1 >= target->GetNumPts())) {
            NxMessageBox(kTwoChannelsId, MB_OK);
            return 0;
        }
    }
    if (CStrategyDoc* document = Document())
        if (document->ConfirmReuseOfDeletedLocation(kind, targetUnitId, targetChannel))
            return 0;

    // The moved point and the slots.
    const NxIoUnit sourceBefore(*source);
    std::vector<NxMovedPoint> moves(1);
    moves.front().original = std::move(point);
    moves.front().moved.reset(static_cast<NxIoPoint*>(moves.front().original->Clone().release()));
    NxIoPoint& moved = *moves.front().moved;
    source->DetachPoint(kind, moved.GetChannel(), moved.GetDefinitionId());
    moved.SetChannel(targetChannel);
    moved.SetOwningUnitId(targetUnitId);
    const NxTypeMask targetKind = target->GetTypeMask();
    if (IsAnalog(kind)) {
        if (newDefinition != -1)
            moved.SetDefinitionId(newDefinition);
        if (defaultScaling)
            if (auto* analog = dynamic_cast<NxAnalogPoint*>(&moved)) {
                analog->SetScaled(0);
                analog->SetReadings(range[0], range[0], range[1], range[1]);
                analog->SetUnits(units);
            }
        NxAnalogModuleDefinitionList* list = AnalogList(kind);
        const NxAnalogModuleDefinition* present =
            !channelBased && list ? list->FindById(moved.GetDefinitionId()) : nullptr;
        if (present && !(targetKind & present->GetCompatibleUnitMask()).IsNonEmpty())
            for (size_t i = 0; i < list->GetCount(); ++i)
                if (list->GetAt(i)->GetCodeWord() == present->GetCodeWord() &&
                    (list->GetAt(i)->GetCompatibleUnitMask() & targetKind).IsNonEmpty())
                    moved.SetDefinitionId(list->GetAt(i)->GetId());
    } else if (IsDigital(kind)) {
        if (dropFeatures)
            moved.SetTypeMask(NxTypeMask(kind.GetWord(0) & ~words::kDigitalFeatures, 0, 0, 0, 0));
        if (!channelBased) {
            const NxIoModuleDefinition* shared = (targetKind.GetWord(2) & words::kUnitsWithChannelDefinitions)
                                                     ? target->GetChannelDefinition(targetChannel)
                                                     : nullptr;
            NxDigitalModuleDefinitionList* list = DigitalList(kind);
            const NxDigitalModuleDefinition* present =
                list ? list->FindById(moved.GetDefinitionId()) : nullptr;
            const uint32_t features = kind.GetWord(0) & words::kDigitalFeatures;
            if (shared) {
                moved.SetDefinitionId(shared->GetId());
            } else if (present && !(targetKind & present->GetTypeMask()).IsNonEmpty()) {
                for (size_t i = 0; i < list->GetCount(); ++i) {
                    const NxDigitalModuleDefinition* candidate = list->GetAt(i);
                    if ((candidate->GetTypeMask() & targetKind).IsNonEmpty() &&
                        (!features || (candidate->GetPointKinds().GetWord(0) & features)))
                        moved.SetDefinitionId(candidate->GetId());
                }
            }
        }
    }
    target->AttachPoint(moved.GetTypeMask(), moved.GetId(), targetChannel, sourceModuleId);
    if (!CommitPointMoves(moves, *source, other.get(), sourceBefore, Document())) {
        NxMessageBox(kRefusedText, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    MarkChanged();
    NotifyUnits(targetUnitId);
    return 1;
}

bool NxDlgMovePoint::ChooseAnalogType(NxIoPoint& point, const NxIoUnit& source, const NxIoUnit& target,
                                      int sourceModuleId, int targetModuleId, int& definitionId,
                                      bool& defaultScaling, float range[2], std::string& units) {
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
        const int place = target.GetChannelInModule(targetChannel);
        const NxTLMChannelTypeList* types = to->GetChannelSlots().GetChannelTypes(place);
        const NxTLMChannelDefinition* chosen = nullptr;
        for (size_t i = 0; types && i < types->size(); ++i) {
            const NxTLMChannelDefinition* entry = (*types)[i].get();
            if (!entry || entry->GetTypeId() != point.GetDefinitionId())
                continue;
            if (current->IsTemperature()) {
                chosen = entry;
                defaultScaling = true;
            } else if (entry->GetRangeLow() == current->GetRangeLow() &&
                       entry->GetRangeHigh() == current->GetRangeHigh()) {
                chosen = entry;
            }
        }
        if (!chosen) {
            if (!AskYes(kChannelTypeQuestion))
                return false;
            chosen = lists->m_TLMChannels.FindByTypeId(to->GetChannelSlots().GetDefaultChannelTypeId(place));
            defaultScaling = true;
            if (!chosen)
                return false;
        }
        definitionId = chosen->GetTypeId();
        range[0] = chosen->GetRangeLow();
        range[1] = chosen->GetRangeHigh();
        units = chosen->GetUnits();
        return true;
    }
    const auto* module =
        dynamic_cast<const NxAnalogModuleDefinition*>(target.GetChannelDefinition(targetChannel));
    NxAnalogModuleDefinitionList* list = AnalogList(point.GetTypeMask());
    const NxAnalogModuleDefinition* present = list ? list->FindById(point.GetDefinitionId()) : nullptr;
    if (!module || !present)
        return false;
    const auto* analog = dynamic_cast<const NxAnalogPoint*>(&point);
    const bool scaled = analog && analog->IsScaled();
    const NxAnalogModuleDefinition* chosen = nullptr;
    for (size_t i = 0; i < list->GetCount() && !chosen; ++i) {
        const NxAnalogModuleDefinition* candidate = list->GetAt(i);
        if (candidate->GetModuleNumber() != module->GetModuleNumber() ||
            candidate->GetCodeWord() != present->GetCodeWord())
            continue;
        if (!scaled) {
            chosen = candidate;
            defaultScaling = true;
        } else if (candidate->GetRangeLow() == present->GetRangeLow() &&
                   candidate->GetRangeHigh() == present->GetRangeHigh()) {
            chosen = candidate;
        }
    }
    if (!chosen) {
        if (!AskYes(kPointTypeQuestion))
            return false;
        chosen = module;
        defaultScaling = true;
    }
    definitionId = chosen->GetId();
    range[0] = module->GetRangeLow();
    range[1] = module->GetRangeHigh();
    units = module->GetUnits();
    return true;
}

// ---- Copy ----

int NxDlgMovePoint::CopyPointTo(int targetUnitId, int channel) {
    std::unique_ptr<NxIoPoint> point = FindPoint(m_Item.itemId, m_Item.kind);
    std::unique_ptr<NxIoUnit> target = NxIoAccess::FindUnit(targetUnitId);
    std::unique_ptr<NxIoUnit> source = NxIoAccess::FindUnit(m_Item.sourceUnitId);
    NxDataDude* database = NxIoAccess::Database();
    NxDefinitionLists* lists = Lists();
    if (!point || !target || !source || !database || !lists)
        return 0;
    const NxTypeMask kind = point->GetTypeMask();
    const int sourcePosition = source->GetModuleOfChannel(point->GetChannel());
    const NxIoUnitAddressDefinition* unitType = lists->m_IoUnits.FindByCode(target->GetDefinitionId());
    const int position = target->GetModuleOfChannel(channel);
    const NxIoSlot* module = target->GetModuleSlot(position);
    const bool moduleEmpty = !module || module->IsEmpty();
    const int moduleId = module ? module->m_nId : -1;
    if (!moduleEmpty && !(kind & module->m_Mask).IsNonEmpty())
        return 0;
    const int chosen = moduleEmpty || (targetUnitId == m_Item.sourceUnitId && position == sourcePosition)
                           ? point->GetDefinitionId()
                           : moduleId;
    if (CStrategyDoc* document = Document())
        if (document->ConfirmReuseOfDeletedLocation(kind, targetUnitId, channel))
            return 0;

    const NxTypeMask targetKind = target->GetTypeMask();
    const uint32_t positionBit = 1u << (position & 31);
    int limit = m_Item.sourcePointCount;
    if (IsChannelBased(targetKind)) {
        if (const NxTLMModuleDefinition* newer = lists->m_TLMModules.FindByModuleId(moduleId))
            limit = newer->GetNumberOfChannels();
    } else if (!unitType) {
        return 0;
    } else if (IsAnalog(kind)) {
        const NxAnalogModuleDefinition* type = AnalogList(kind)->FindById(chosen);
        const uint32_t positions = (kind.GetWord(1) & words::kAnalogInput)
                                       ? unitType->GetInputPositionMask()
                                       : unitType->GetOutputPositionMask();
        if (!type || !(positions & positionBit) || !(targetKind & type->GetCompatibleUnitMask()).IsNonEmpty())
            return 0;
        limit = type->GetChannelCount();
    } else {
        const uint32_t features = kind.GetWord(0) & words::kDigitalFeatures;
        if (features && !(unitType->GetDigitalPointKinds() & features))
            return 0;
        NxDigitalModuleDefinitionList* list = DigitalList(kind);
        const NxDigitalModuleDefinition* type = nullptr;
        const NxDigitalModuleDefinition* own = nullptr;
        if (targetKind.GetWord(2) & (words::kDigitalFourAddressUnit | words::kDigitalRemoteSimplePairedUnit))
            type = dynamic_cast<const NxDigitalModuleDefinition*>(target->GetChannelDefinition(channel));
        if (type) {
            own = type;
        } else {
            type = list->FindById(chosen);
            const uint32_t positions = (kind.GetWord(0) & words::kDigitalInputs)
                                           ? unitType->GetInputPositionMask()
                                           : unitType->GetOutputPositionMask();
            if (!type || !(positions & positionBit))
                return 0;
            own = list->FindById(point->GetDefinitionId());
        }
        if (type->GetModuleClass() == 1 && !(unitType->GetFourChannelPositionMask() & positionBit))
            return 0;
        if (!(targetKind & type->GetTypeMask()).IsNonEmpty())
            return 0;
        limit = type->GetChannelCount();
        if (limit == 2 && ((channel & 1) || SlotHoldsPoint(*target, channel + 1)))
            return 0;
        if (!own || own->GetChannelCount() != limit)
            return 0;
    }
    if (channel % std::max(target->GetChannelsPerModule(), 1) >= limit)
        return 0;

    std::unique_ptr<NxIoPoint> copy(static_cast<NxIoPoint*>(point->Clone().release()));
    copy->SetName(NxMovePositions::CopyName(point->GetName(), *target, channel));
    copy->SetChannel(channel);
    copy->SetOwningUnitId(targetUnitId);
    copy->SetDefinitionId(chosen);
    copy->ResetReferences();
    int id = -1;
    if (!database->AllocateItemId(id, kind, NxScopeStrategy, -1))
        return 0;
    copy->SetId(id);
    if (NxFaultSim(NxFault::itemAdd, QString::fromStdString(copy->GetName())) ||
        !database->AddItem(*copy, Document(), /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0)) {
        NxMessageBox(kRefusedText, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    target->AttachPoint(kind, id, channel, moduleId);
    if (!database->UpdateItem(*target, Document(), /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                              /*forceFlag=*/0)) {
        std::unique_ptr<NxLumenItem> gone;
        database->RemoveItem(gone, id, kind, Document(), /*treeFlag=*/1, NxScopeStrategy, -1);
        NxMessageBox(kRefusedText, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    MarkChanged();
    return 1;
}
