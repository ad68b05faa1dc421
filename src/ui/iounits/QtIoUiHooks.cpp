/*
 * Opens the I/O windows for callers that know only the IoUiHooks interface. The modal functions
 * need the application and an open strategy document, run a local dialog on NxDialogOwner() and
 * answer 1 when done or 2 when not. The editors write their output parameters only after the
 * dialog was accepted, so a caller must not read them after a 2. The live windows are shown
 * without waiting, and their functions return the window or a success flag instead.
 */
#include "ui/iounits/QtIoUiHooks.h"

#include "application/NxLumenApp.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/controls/NxDlgMessageBox.h"
#include "ui/inspect/NxDlgUnitDisplay.h"
#include "ui/inspect/NxDlgViewAnalogPoint.h"
#include "ui/inspect/NxDlgViewDigitalPoint.h"
#include "ui/inspect/NxDlgViewUnits.h"
#include "ui/inspect/NxInspectWindows.h"
#include "ui/iounits/NxDlgConfigureIO.h"
#include "ui/iounits/NxDlgConfigurePoint.h"
#include "ui/iounits/NxDlgConfigurePoint2.h"
#include "ui/iounits/NxDlgEditIOUnit.h"
#include "ui/points/NxDlgEditAnalogPoint.h"
#include "ui/points/NxDlgEditDigitalPoint.h"
#include "ui/points/NxDlgEditSerialChannel.h"

namespace {

// The definition id of the module slot that holds the channel; -1 without one.
int ModuleIdAt(int unitId, int channel) {
    // The item owns the unit for the length of this function, so the unit pointer stays valid
    // while its slot is read. An id that is not found, an item that is not a unit, and an absent
    // or empty slot all end in -1.
    std::unique_ptr<NxLumenItem> item = NxIoAccess::FindStrategyItem(unitId, NxIoUnitKinds::AllUnits());
    const auto* unit = dynamic_cast<const NxIoUnit*>(item.get());
    const NxIoSlot* slot = unit ? unit->GetModuleSlot(unit->GetModuleOfChannel(channel)) : nullptr;
    return slot && !slot->IsEmpty() ? slot->m_nId : -1;
}

} // namespace

int RunConfigureIoUnitsDialog(int initialSelection) {
    if (!NxGetApp() || !NxGetApp()->GetStrategyDoc())
        return 2;
    NxDlgConfigureIO dialog(NxDialogOwner(), initialSelection);
    // The result of exec is not looked at: 1 means that the list was shown and closed, however it
    // was closed.
    dialog.exec();
    return 1;
}

int QtIoUiHooks::RunConfigureIoDialog(int initialSelection) {
    return RunConfigureIoUnitsDialog(initialSelection);
}

int QtIoUiHooks::RunConfigureModulePointsDialog(int unitId, std::unique_ptr<NxIoUnit>& unit) {
    // An empty unit is refused as well, since the dialog takes the unit over. On this path the
    // caller still has whatever it passed.
    if (!NxGetApp() || !NxGetApp()->GetStrategyDoc() || !unit)
        return 2;
    // While the dialog runs, the caller's pointer is empty and the dialog holds the unit.
    NxDlgConfigurePoint2 dialog(NxDialogOwner(), unitId, std::move(unit));
    dialog.exec();
    // Handed back whatever way the dialog closed; skipping this on a cancel would leave the caller
    // without its unit.
    unit = dialog.TakeUnit();
    return 1;
}

int QtIoUiHooks::RunConfigurePointsDialog(int unitId, int preselectedPointId) {
    if (!NxGetApp() || !NxGetApp()->GetStrategyDoc())
        return 2;
    NxDlgConfigurePoint dialog(NxDialogOwner(), unitId, preselectedPointId);
    dialog.exec();
    return 1;
}

int QtIoUiHooks::RunEditIoUnitDialog(int addMode, const NxIoUnit* unit,
                                     std::unique_ptr<NxIoUnit>& workingUnit) {
    if (!NxGetApp() || !NxGetApp()->GetStrategyDoc())
        return 2;
    NxDlgEditIOUnit dialog(NxDialogOwner(), addMode, unit);
    // Acceptance alone is not enough: without a committed unit the answer is also 2, and
    // workingUnit keeps its former content.
    if (dialog.exec() != QDialog::Accepted || !dialog.GetCommittedUnit())
        return 2;
    // The caller gets a copy of its own, independent of the dialog that ends with this function.
    // Clone returns a pointer to a base type, so ownership is released, cast to NxIoUnit and taken
    // up by workingUnit, which deletes any unit it held before.
    workingUnit.reset(static_cast<NxIoUnit*>(dialog.GetCommittedUnit()->Clone().release()));
    return 1;
}

int QtIoUiHooks::RunEditSerialChannelDialog(int addMode, int unitId, int channel, int channelId,
                                            const NxTypeMask& /*moduleMask*/, int moduleDefinitionId,
                                            int& resultId, int& moduleCode) {
    if (!NxGetApp() || !NxGetApp()->GetStrategyDoc())
        return 2;
    NxDlgEditSerialChannel dialog(NxDialogOwner(), addMode, unitId, channel, channelId, moduleDefinitionId);
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    resultId = dialog.GetChannelId();
    // The dialog does not choose the module: this is the definition id the caller passed in,
    // returned unchanged.
    moduleCode = moduleDefinitionId;
    return 1;
}

int QtIoUiHooks::RunEditDigitalPointDialog(int addMode, int unitId, int channel, int pointId,
                                           const NxTypeMask& moduleKinds, int option, int& resultId) {
    if (!NxGetApp() || !NxGetApp()->GetStrategyDoc())
        return 2;
    // The module id is looked up from the strategy's stored unit rather than supplied by the
    // caller. A channel whose slot is empty gives the dialog -1.
    NxDlgEditDigitalPoint dialog(NxDialogOwner(), addMode, unitId, channel, pointId, moduleKinds,
                                 ModuleIdAt(unitId, channel), option);
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    resultId = dialog.GetPointId();
    return 1;
}

int QtIoUiHooks::RunEditAnalogPointDialog(int addMode, int unitId, int channel, int pointId,
                                          const NxTypeMask& moduleKinds, int option, int& resultId) {
    if (!NxGetApp() || !NxGetApp()->GetStrategyDoc())
        return 2;
    // Uses the same module lookup as the digital editor, with -1 for a channel without a module.
    NxDlgEditAnalogPoint dialog(NxDialogOwner(), addMode, unitId, channel, pointId, moduleKinds,
                                ModuleIdAt(unitId, channel), option);
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    resultId = dialog.GetPointId();
    return 1;
}

NxInspectionWindow* QtIoUiHooks::OpenUnitDisplay(NxIoUnit& unit, const NxTypeMask& mask, int /*option*/) {
    if (!NxLiveInspectDialog::IsDebugging())
        return nullptr;
    // Each opening makes a further window, which owns itself.
    auto* window = new NxDlgUnitDisplay(unit, mask);
    // show returns at once, so the caller gets the window while it is still open.
    window->show();
    return window;
}

NxInspectionWindow* QtIoUiHooks::OpenDigitalPointView(NxDigitalPoint& point) {
    return OpenLiveWindow<NxDlgViewDigitalPoint>(point);
}

NxInspectionWindow* QtIoUiHooks::OpenAnalogPointView(NxAnalogPoint& point) {
    return OpenLiveWindow<NxDlgViewAnalogPoint>(point);
}

bool QtIoUiHooks::OpenViewUnits() {
    if (!NxLiveInspectDialog::IsDebugging())
        return false;
    // Created without a parent or owner argument and not returned; the caller learns only that it
    // was opened.
    auto* window = new NxDlgViewUnits();
    window->show();
    return true;
}

int QtIoUiHooks::RunUnitExistsPrompt(const std::string& text, const std::string& caption) {
    NxDlgMessageBox question(text, caption, "Yes to &All", "&No", "&Yes", std::string(), NxDialogOwner());
    // The dialog's own result is passed straight on, so the 1 and 2 of the other functions do not
    // apply here.
    return question.exec();
}
