#pragma once
// "Breakpoints" (template 3302): the strategy's breakpoints for review and removal, one row a
// breakpoint (the chart or subroutine, the block's id, name and kind). The dialog works on its
// own copy of the 16 slots; Run hands the copy the user left to ApplyBreakpointList, which
// brings the strategy's slots, the blocks' marks and the control engine in line.
// A chart or subroutine whose window is closed is opened for the dialog and closed again when
// the dialog ends; a breakpoint whose chart has gone is dropped.

#include "strategy/NxBreakpointRecord.h"
#include "ui/controls/NxLumenDialog.h"

#include <array>
#include <memory>

class QTreeWidgetItem;
namespace Ui {
class NxDlgBreakpoint;
}

class NxDlgBreakpoint : public NxLumenDialog {
public:
    using Slots = std::array<NxBreakpointRecord, kBreakpointSlots>;
    static constexpr int kTemplateId = 3302;
    static constexpr int kHelpTopic = 35501;
    static constexpr int kListId = 4201;
    static constexpr int kAddId = 4202;
    static constexpr int kRemoveId = 4203;
    static constexpr int kRemoveAllId = 4204;
    static constexpr const char* kPlaceName = "Window Position for Breakpoints Dialog";
    static constexpr const char* kColumnsName = "Breakpoints List Box Position";

    // The dialog over the open strategy's slots, then, after OK, the strategy applies what the
    // user left. 1 OK, 2 Cancel (also without a strategy).
    static int Run(QWidget* parent);

    NxDlgBreakpoint(const Slots& records, QWidget* parent);
    ~NxDlgBreakpoint() override;

    int GetHelpTopicId() const override { return kHelpTopic; }
    const Slots& WorkingSlots() const { return m_arrBreakpoints; }

    void FillList();
    void UpdateButtons();
    void OnRemove();
    void OnRemoveAll();
    // Add Breakpoint; the chosen block's breakpoint in the first free slot, at the top.
    void OnAdd();
    // Whether one of the working slots equals the record.
    bool ContainsRecord(const NxBreakpointRecord& record) const;
    // The sort order of two rows (their slots) by the column: negative, 0 or positive; 1 when
    // a chart or block is not found.
    int CompareRows(int slotA, int slotB, int column) const;

    // The row to select after the list is refilled, shared by every Breakpoints dialog.
    static int s_nBreakpointSelection;

protected:
    void OnInitDialog() override;
    void OnDestroy() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* AddRow(int slot, int at);
    // Closes the window the dialog opened for the slot's chart or subroutine; unless
    // evenIfShared, another working slot that still refers to it takes the window over instead.
    void CloseOpenedFor(int slot, bool evenIfShared);
    void SelectRow(int row);
    int SelectedRow() const;

    std::unique_ptr<Ui::NxDlgBreakpoint> m_ui;
    Slots m_arrBreakpoints;
    std::array<bool, kBreakpointSlots> m_arrOpenedByDialog{};
};
