#pragma once
// The I/O windows of the Qt program (IoUiHooks): the I/O unit list, the I/O unit editor and the
// module and point tree, the serial channel editor, the digital and analog point editors and the
// live I/O unit windows. The I/O dialogs that follow add their operations here.

#include "core/uihooks/IoUiHooks.h"

class QWidget;

class QtIoUiHooks : public IoUiHooks {
public:
    bool Provides(IoUiOperation operation) const override {
        using Op = IoUiOperation;
        return IsListed(operation, {Op::RunConfigureIoDialog, Op::RunConfigureModulePointsDialog,
                                    Op::RunEditIoUnitDialog, Op::RunEditSerialChannelDialog,
                                    Op::RunEditDigitalPointDialog, Op::RunEditAnalogPointDialog,
                                    Op::RunConfigurePointsDialog, Op::OpenUnitDisplay, Op::OpenViewUnits,
                                    Op::OpenDigitalPointView, Op::OpenAnalogPointView});
    }

    int RunEditDigitalPointDialog(int addMode, int unitId, int channel, int pointId,
                                  const NxTypeMask& moduleKinds, int option, int& resultId) override;
    int RunEditAnalogPointDialog(int addMode, int unitId, int channel, int pointId,
                                 const NxTypeMask& moduleKinds, int option, int& resultId) override;
    int RunConfigureIoDialog(int initialSelection) override;
    int RunConfigureModulePointsDialog(int unitId, std::unique_ptr<NxIoUnit>& unit) override;
    int RunConfigurePointsDialog(int unitId, int preselectedPointId) override;
    int RunEditIoUnitDialog(int addMode, const NxIoUnit* unit,
                            std::unique_ptr<NxIoUnit>& workingUnit) override;
    int RunEditSerialChannelDialog(int addMode, int unitId, int channel, int channelId,
                                   const NxTypeMask& moduleMask, int moduleDefinitionId, int& resultId,
                                   int& moduleCode) override;
    // The live I/O unit windows of Debug mode (none outside it).
    NxInspectionWindow* OpenUnitDisplay(NxIoUnit& unit, const NxTypeMask& mask, int option) override;
    bool OpenViewUnits() override;
    // The live point views of Debug mode (none outside it); each opening makes a further view.
    NxInspectionWindow* OpenDigitalPointView(NxDigitalPoint& point) override;
    NxInspectionWindow* OpenAnalogPointView(NxAnalogPoint& point) override;
    // The four-button question of the tag database import (NxDlgMessageBox). The hook area has no operation row for it: the import asks
    // it in every case.
    int RunUnitExistsPrompt(const std::string& text, const std::string& caption) override;
};

// The I/O unit list on the main window, with a unit id to select or -1; 1 when it closed.
int RunConfigureIoUnitsDialog(int initialSelection);
