#pragma once
// The strategy-level windows the model opens: the workspace pane, option sheets, PID loop and
// event/reaction dialogs, reports and the strategy's own dialogs.
// See UiHooks. Each operation is added by the work that first needs it, as a virtual function
// with a do-nothing default (answering "cancelled" where it returns a choice).

class StrategyUiHooks {
public:
    virtual ~StrategyUiHooks() = default;

    // ---- PID loops ----

    // The PID loop editors, modal: NxDlgEditPID (IDD 902) for the loops of the older units,
    // NxDlgEditPID2 (IDD 903) for those of the newer units. addMode 1 makes a new loop on the
    // unit with the PID index (loopId -1), 0 edits the loop with loopId. On OK (1) the editor
    // has stored the loop (with its kind, unit and index) and resultId holds its id. The
    // defaults answer Cancel (2).
    virtual int RunEditPidDialog(int /*addMode*/, int /*unitId*/, int /*pidIndex*/, int /*loopId*/,
                                 int& /*resultId*/) {
        return 2;
    }
    virtual int RunEditPid2Dialog(int /*addMode*/, int /*unitId*/, int /*pidIndex*/, int /*loopId*/,
                                  int& /*resultId*/) {
        return 2;
    }
    // "Configure PID Loops" of a unit (NxDlgConfigurePID), modal, with a loop id to select or -1.
    virtual int RunConfigurePidDialog(int /*unitId*/, int /*loopId*/) { return 2; }

    // ---- Event/reactions ----

    // The event/reaction editor (NxDlgEditEventReaction), modal: mode 1 adds an event/reaction
    // at the unit's position, mode 0 edits the one with itemId. On OK (1) the editor has stored
    // the item and resultId holds its id. The default answers Cancel (2).
    virtual int RunEditEventReactionDialog(int /*mode*/, int /*unitId*/, int /*position*/, int /*itemId*/,
                                           int& /*resultId*/) {
        return 2;
    }
    // "Configure Event/Reactions" of a unit (NxDlgConfigureER), modal.
    virtual int RunConfigureEventReactionsDialog(int /*unitId*/) { return 2; }
};
