// The entry points that open the point editors and the points dialogs of a unit (through the
// application's UiHooks), and put the stored point on its unit afterwards.

#include "io/NxIoPoint.h"

#include "core/NxAppCore.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxDeletedItemsDocumentSeam.h"

using namespace NxIoUnitKinds;
using namespace NxTypeMaskWords;

namespace {

constexpr int kOk = 1;

enum class PointEditor { None, Digital, Analog };

IoUiHooks* Hooks() {
    NxAppCore* app = NxGetAppCore();
    return app ? &app->GetUiHooks().Io() : nullptr;
}

// 0 when the strategy lets a point of the kind take the unit's channel.
int ConfirmLocation(const NxTypeMask& kind, int unitId, int channel) {
    NxDeletedItemsDocumentSeam* document = NxGetDeletedItemsDocument();
    return document ? document->ConfirmReuseOfDeletedLocation(kind, unitId, channel) : 0;
}

// The type mask of the channel's module slot on the module-based units; empty otherwise.
NxTypeMask ModuleKindsOf(const NxIoUnit& unit, int channel) {
    if (!IsModuleBased(unit.GetTypeMask()))
        return NxTypeMask();
    const NxIoSlot* module = unit.GetModuleSlot(unit.GetModuleOfChannel(channel));
    return module ? module->m_Mask : NxTypeMask();
}

NxTypeMask KindsOf(PointEditor editor) {
    return editor == PointEditor::Digital ? NxIoPoint::DigitalPoints() : NxIoPoint::AnalogPoints();
}

// Runs the editor; the point's id after OK, -1 when cancelled.
int RunEditor(PointEditor editor, int addMode, int unitId, int channel, int pointId,
              const NxTypeMask& moduleKinds, int option) {
    IoUiHooks* hooks = Hooks();
    if (!hooks || editor == PointEditor::None)
        return -1;
    int resultId = -1;
    const int answer = editor == PointEditor::Digital
                           ? hooks->RunEditDigitalPointDialog(addMode, unitId, channel, pointId, moduleKinds,
                                                              option, resultId)
                           : hooks->RunEditAnalogPointDialog(addMode, unitId, channel, pointId, moduleKinds,
                                                             option, resultId);
    return answer == kOk ? resultId : -1;
}

// Puts the stored point on its unit (read again: the editor may have changed it) and stores
// the unit. The point's id, or -1 when the point or the unit cannot be found.
//
// An edited point already holds its one reference on the unit: the attach, which takes one,
// gives it back (takesReference false), as the serial channel's edit does.
int AttachStoredPoint(int pointId, const NxTypeMask& kinds, int unitId, bool takesReference) {
    std::unique_ptr<NxLumenItem> item = NxIoAccess::FindStrategyItem(pointId, kinds);
    const auto* point = dynamic_cast<const NxIoPoint*>(item.get());
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId);
    if (!point || !unit)
        return -1;
    unit->AttachPoint(point->GetTypeMask(), point->GetId(), point->GetChannel(), point->GetDefinitionId());
    if (!takesReference)
        unit->RemoveReference(-1);
    NxIoAccess::UpdateStrategyItem(*unit);
    return point->GetId();
}

bool ChannelInRange(const NxIoUnit& unit, int channel) {
    return channel >= 0 && channel < unit.GetNumPts();
}

} // namespace

int NxIoPoint::AddPointAtChannel(int unitId, int channel, NxIoUnitChangeNotify* notify) {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId);
    if (!unit || !ChannelInRange(*unit, channel))
        return -1;
    const NxTypeMask unitKind = unit->GetTypeMask();
    NxTypeMask kind;
    if (IsLegacyDigital(unitKind))
        kind = DigitalPoints();
    else if (IsLegacyAnalog(unitKind))
        kind = AnalogPoints();
    else if (IsMixed(unitKind))
        return -1;
    if (ConfirmLocation(kind, unitId, channel))
        return -1;

    // The unit type names the editor.
    const auto unitType = static_cast<uint32_t>(unit->GetDefinitionId());
    PointEditor editor = PointEditor::None;
    if (unitType & kDigitalUnits)
        editor = PointEditor::Digital;
    else if (unitType & kAnalogUnits)
        editor = PointEditor::Analog;
    const int pointId = RunEditor(editor, 1, unitId, channel, 0, ModuleKindsOf(*unit, channel), 0);
    if (pointId == -1)
        return -1;
    const int result = AttachStoredPoint(pointId, KindsOf(editor), unitId, /*takesReference=*/true);
    if (result != -1 && notify)
        notify->OnIoUnitChanged(unitId);
    return result;
}

int NxIoPoint::AddPointOfKindAtChannel(NxTypeMask kindMask, int editorOption, int unitId, int channel) {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId);
    if (!unit || !ChannelInRange(*unit, channel))
        return -1;
    PointEditor editor = PointEditor::None;
    if (kindMask.GetWord(0) < kPlainDigitalOutput && (kindMask.GetWord(1) & (kAnalogInput | kAnalogOutput)))
        editor = PointEditor::Analog;
    else if (kindMask.GetWord(0) >= kPlainDigitalOutput)
        editor = PointEditor::Digital;
    if (editor == PointEditor::None)
        return -1;
    if (ConfirmLocation(KindsOf(editor), unitId, channel))
        return -1;
    const int option =
        editor == PointEditor::Digital ? (IsModuleBased(unit->GetTypeMask()) ? 0 : 1) : editorOption;
    const int pointId = RunEditor(editor, 1, unitId, channel, 0, ModuleKindsOf(*unit, channel), option);
    if (pointId == -1)
        return -1;
    return AttachStoredPoint(pointId, KindsOf(editor), unitId, /*takesReference=*/true);
}

int NxIoPoint::EditPointAtChannel(int unitId, int channel) {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId);
    if (!unit)
        return 0;
    if (!ChannelInRange(*unit, channel))
        return -1;
    const NxIoSlot* slot = unit->GetChannelSlot(channel);
    PointEditor editor = PointEditor::None;
    if (slot && (slot->m_Mask.GetWord(0) & (kDigitalInputs | kDigitalOutputs)))
        editor = PointEditor::Digital;
    else if (slot && (slot->m_Mask.GetWord(1) & (kAnalogInput | kAnalogOutput)))
        editor = PointEditor::Analog;
    const int pointId = RunEditor(editor, 0, unitId, channel, m_Id, ModuleKindsOf(*unit, channel), 0);
    if (pointId == -1)
        return -1;
    return AttachStoredPoint(pointId, KindsOf(editor), unitId, /*takesReference=*/false);
}

void NxIoUnit::OpenConfigurePointsDialog(int unitId) {
    IoUiHooks* hooks = Hooks();
    if (!hooks)
        return;
    if (unitId == -1) {
        hooks->RunConfigureIoDialog(0);
        return;
    }
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId);
    if (!unit)
        return;
    if (IsModuleBased(unit->GetTypeMask()))
        hooks->RunConfigureModulePointsDialog(unitId, unit);
    else
        hooks->RunConfigurePointsDialog(unitId, -1);
}
