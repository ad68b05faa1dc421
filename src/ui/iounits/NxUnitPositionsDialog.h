#pragma once
// The base of the dialogs that list the positions of one I/O unit, one row per position, free
// positions included: the unit combo and the unit's type, the row data and the selection, the
// free rows, the spin control that moves the selected item and undoes a move the strategy
// database refused, and the keys of the list. A dialog on it binds its form's controls after
// setupUi and fills the rows of its own kind of item.

#include "core/NxTypeMask.h"
#include "ui/controls/NxLumenDialog.h"

#include <functional>
#include <vector>

class CStrategyDoc;
class NxIoUnit;
class NxIoUnitChangeNotify;
class NxListViewControl;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QScrollBar;

class NxUnitPositionsDialog : public NxLumenDialog {
public:
    virtual void OnAdd() = 0;
    virtual void OnModify() = 0;
    virtual void OnDelete() = 0;
    virtual void OnUnitChanged() = 0;
    virtual void OnDoubleClick() = 0;
    // One step of the spin control: 0 or less toward row 0, above 0 toward the last row.
    virtual void OnSpin(int delta) = 0;

    int GetCurrentUnitId() const { return m_nUnitId; }
    int GetSelectedRow() const { return m_nSelectedRow; }
    // The row data: the item id of every row, negative for a position without one.
    const std::vector<int>& GetRows() const { return m_Rows; }
    // Row 0 when row is out of range.
    void SelectRow(int row);

protected:
    struct Controls {
        QComboBox* unitCombo;
        QLineEdit* typeEdit;
        NxListViewControl* list;
        QScrollBar* moveSpin;
        QAbstractButton* addButton;
        QAbstractButton* modifyButton;
        QAbstractButton* deleteButton;
    };

    NxUnitPositionsDialog(int templateId, QWidget* parent, int unitId);
    ~NxUnitPositionsDialog() override;

    // Wires the controls to the commands, and Close and Help through the dialog base; called once
    // the form is set up.
    void BindControls(const Controls& controls);
    // Follows the list's selection from now on; called once the first rows are in.
    void FollowSelection();

    virtual void FillList(int selectRow) = 0;
    virtual void UpdateButtons() = 0;
    // Where Tab in the list goes; null leaves the key to the dialog. By default: Add on a free
    // row, the spin control while the item has a free row to move to, else Modify.
    virtual QWidget* NextAfterList() const;

    CStrategyDoc* Document() const;
    NxIoUnitChangeNotify* Notify() const;
    static bool IsOnline();
    void TellUnitList();
    void MarkChanged();

    // Lists the strategy's units that `lists` accepts and shows the dialog's unit. A unit the
    // combo does not list leaves the first entry showing; keepUnlisted keeps it the dialog's unit
    // all the same, else (and always without a unit) the first entry's unit becomes it.
    void FillUnitCombo(const std::function<bool(NxIoUnit&)>& lists, bool keepUnlisted);
    // The type of the dialog's unit; "Type Unknown" without a unit, and, when asked, for a unit
    // whose type is not defined.
    void ShowUnitType(bool unknownWithoutDefinition);

    bool HasSelection() const;
    void SelectRowOf(int id);
    // The next free row from start (upward toward row 0); -1 when none or the unit is gone.
    int FindFreeRow(bool upward, int start) const;
    // The selected row's item of kind goes to target through move. False when the user keeps the
    // target for a deleted item, or when the database refused: then refusedText is said and the
    // rows are shown again as the database has them.
    bool MoveSelectedItem(const NxTypeMask& kind, int target, const std::function<bool()>& move,
                          const char* refusedText);

    bool eventFilter(QObject* watched, QEvent* event) override;

    int m_nUnitId;
    int m_nSelectedRow = -1;
    int m_bInitialised = 0;
    std::vector<int> m_Rows;

private:
    void OnSelectionChanged();
    void OnSpinAction(int action);

    Controls m_Controls{};
};
