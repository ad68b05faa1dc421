#include "ui/iounits/QtIoUiHooks.h"

#include "application/NxLumenApp.h"
#include "io/NxIoUnit.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/iounits/NxDlgConfigureIO.h"
#include "ui/iounits/NxDlgConfigurePoint2.h"
#include "ui/iounits/NxDlgEditIOUnit.h"
#include "ui/points/NxDlgEditSerialChannel.h"

int RunConfigureIoUnitsDialog(int initialSelection) {
    if (!NxGetApp() || !NxGetApp()->GetStrategyDoc())
        return 2;
    NxDlgConfigureIO dialog(NxDialogOwner(), initialSelection);
    dialog.exec();
    return 1;
}

int QtIoUiHooks::RunConfigureIoDialog(int initialSelection) {
    return RunConfigureIoUnitsDialog(initialSelection);
}

int QtIoUiHooks::RunConfigureModulePointsDialog(int unitId, std::unique_ptr<NxIoUnit>& unit) {
    if (!NxGetApp() || !NxGetApp()->GetStrategyDoc() || !unit)
        return 2;
    NxDlgConfigurePoint2 dialog(NxDialogOwner(), unitId, std::move(unit));
    dialog.exec();
    unit = dialog.TakeUnit();
    return 1;
}

int QtIoUiHooks::RunEditIoUnitDialog(int addMode, const NxIoUnit* unit,
                                     std::unique_ptr<NxIoUnit>& workingUnit) {
    if (!NxGetApp() || !NxGetApp()->GetStrategyDoc())
        return 2;
    NxDlgEditIOUnit dialog(NxDialogOwner(), addMode, unit);
    if (dialog.exec() != QDialog::Accepted || !dialog.GetCommittedUnit())
        return 2;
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
    moduleCode = moduleDefinitionId;
    return 1;
}
