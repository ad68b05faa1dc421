#pragma once
// The I/O unit, module and point windows the model opens: unit and point editors, module
// and channel dialogs, detection, and the inspection windows of units and points.
// See UiHooks. Each operation is added by the work that first needs it, as a virtual function
// with a do-nothing default (answering "cancelled" where it returns a choice) and an enumerator
// of its own; an implementation lists the operations it provides (NxHookArea).

#include "core/uihooks/NxHookArea.h"
#include "core/uihooks/NxInspectionWindow.h"
#include <memory>
#include <string>

class NxAnalogPoint;
class NxDigitalPoint;
class NxIoUnit;
class NxTypeMask;

// A window told that the items of an I/O unit changed (the framework's message 2035, wParam 0,
// lParam the unit id): the configure dialogs refresh that unit on it.
class NxIoUnitChangeNotify {
public:
    virtual ~NxIoUnitChangeNotify() = default;
    virtual void OnIoUnitChanged(int unitId) = 0;
};

// The operations of IoUiHooks, in the order of the class (see NxHookArea).
enum class IoUiOperation {
    RunEditDigitalPointDialog,
    RunEditAnalogPointDialog,
    RunConfigureIoDialog,
    RunConfigureModulePointsDialog,
    RunConfigurePointsDialog,
    RunEditIoUnitDialog,
    RunEditSerialChannelDialog,
    OpenUnitDisplay,
    OpenAnalogPointView,
    OpenDigitalPointView,
    OpenViewUnits,
    Count
};

class IoUiHooks : public NxHookArea<IoUiOperation> {
public:
    virtual ~IoUiHooks() = default;

    // The point editors NxDlgEditDigitalPoint and NxDlgEditAnalogPoint, modal: addMode 1 makes
    // a new point on the unit's channel, 0 edits the point with pointId. moduleKinds is the type
    // mask of the channel's module slot on the module-based units (empty otherwise); option is
    // the digital editor's flag (the unit has no module slots). On OK (1) the editor has stored
    // the point and resultId holds its id. The defaults answer Cancel (2).
    virtual int RunEditDigitalPointDialog(int /*addMode*/, int /*unitId*/, int /*channel*/, int /*pointId*/,
                                          const NxTypeMask& /*moduleKinds*/, int /*option*/,
                                          int& /*resultId*/) {
        return 2;
    }
    virtual int RunEditAnalogPointDialog(int /*addMode*/, int /*unitId*/, int /*channel*/, int /*pointId*/,
                                         const NxTypeMask& /*moduleKinds*/, int /*option*/,
                                         int& /*resultId*/) {
        return 2;
    }
    // "Configure I/O Units" (NxDlgConfigureIO), modal, with a unit id to select or -1.
    virtual int RunConfigureIoDialog(int /*initialSelection*/) { return 2; }
    // The module and point tree of a module-based unit (NxDlgConfigurePoint2), modal. It works on
    // the unit copy, which it may replace; the caller deletes what the pointer holds afterwards.
    virtual int RunConfigureModulePointsDialog(int /*unitId*/, std::unique_ptr<NxIoUnit>& /*unit*/) {
        return 2;
    }
    // "Configure I/O Points" of an older unit (NxDlgConfigurePoint), modal, with a point id to
    // select or -1.
    virtual int RunConfigurePointsDialog(int /*unitId*/, int /*preselectedPointId*/) { return 2; }
    // The I/O unit editor (NxDlgEditIOUnit), modal. addMode 1: a new unit (unit is null) that the
    // editor adds to the strategy database on OK; addMode 0: the editor works on its own copy of
    // unit and writes it back on OK. On OK (1) workingUnit holds a copy of the editor's working
    // unit. The default answers Cancel (2).
    virtual int RunEditIoUnitDialog(int /*addMode*/, const NxIoUnit* /*unit*/,
                                    std::unique_ptr<NxIoUnit>& /*workingUnit*/) {
        return 2;
    }

    // The serial channel editor (NxDlgEditSerialChannel), modal. addMode 1 makes a new channel on
    // the unit's channel position (channelId -1), 0 edits the channel with channelId; the module
    // slot's mask and definition id preselect the module. On OK (1) the editor has stored the
    // channel, resultId holds its id and moduleCode the module definition chosen. The default
    // answers Cancel (2).
    virtual int RunEditSerialChannelDialog(int /*addMode*/, int /*unitId*/, int /*channel*/,
                                           int /*channelId*/, const NxTypeMask& /*moduleMask*/,
                                           int /*moduleDefinitionId*/, int& /*resultId*/,
                                           int& /*moduleCode*/) {
        return 2;
    }

    // The question of the tag database import about a unit that already exists (the message
    // box 5701 with the buttons "&Yes", "Yes to &All", "&No" and "Cancel"), modal, with its
    // text and caption. The answers are UnitExistsAnswer; the default answers Cancel.
    enum UnitExistsAnswer : int {
        unitExistsYes = 1,
        unitExistsCancel = 2,
        unitExistsYesToAll = 6601,
        unitExistsNo = 6602
    };
    virtual int RunUnitExistsPrompt(const std::string& /*text*/, const std::string& /*caption*/) {
        return unitExistsCancel;
    }

    // The modeless inspection windows; each owns itself. Null when none was opened.
    // The I/O unit window (NxDlgUnitDisplay) with a type mask and an option word.
    virtual NxInspectionWindow* OpenUnitDisplay(NxIoUnit& /*unit*/, const NxTypeMask& /*mask*/,
                                                int /*option*/) {
        return nullptr;
    }
    // The analog point view (NxDlgViewAnalogPoint) and the digital point view
    // (NxDlgViewDigitalPoint); they show the point's FormatInfoText.
    virtual NxInspectionWindow* OpenAnalogPointView(NxAnalogPoint& /*point*/) { return nullptr; }
    virtual NxInspectionWindow* OpenDigitalPointView(NxDigitalPoint& /*point*/) { return nullptr; }
    // The modeless list of the strategy's I/O units with their states (NxDlgViewUnits), owned by
    // the main window; true when one was opened.
    virtual bool OpenViewUnits() { return false; }
};
