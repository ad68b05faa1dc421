#pragma once
// "Configure I/O Units": the list of the strategy's I/O units and the entry of all I/O
// configuration. Every row is built from a copy fetched from the strategy database (its item
// data is the unit's id); every command goes through the database. The list refreshes a unit's
// reference count when a dialog it opened says the unit's items changed (NxIoUnitChangeNotify).
// The hidden "Enable All I/O Units" button shows only when a modifier key is held at opening.

#include "core/uihooks/IoUiHooks.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgConfigureIO;
}

class CStrategyDoc;
class NxIoUnit;

class NxDlgConfigureIO : public NxLumenDialog, public NxIoUnitChangeNotify {
public:
    static constexpr int kTemplateId = 601;
    static constexpr int kListId = 1507;
    static constexpr int kAddId = 1501;
    static constexpr int kModifyId = 1502;
    static constexpr int kDeleteId = 1503;
    static constexpr int kModulesId = 1504;
    static constexpr int kPidLoopsId = 1505;
    static constexpr int kEventReactionsId = 1506;
    static constexpr int kEnableAllId = 1509;

    // initialUnitId -1 selects the first row.
    NxDlgConfigureIO(QWidget* parent, int initialUnitId);
    ~NxDlgConfigureIO() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    int GetHelpTopicId() const override { return 4001; }

    // Message 2035: column 6 of the unit's row gets its current reference count.
    void OnIoUnitChanged(int unitId) override;

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnEnableAll();
    void OnModulesAndPoints();
    void OnPidLoops();
    void OnEventReactions();
    void UpdateButtons();
    // The row selected now (-1 none) and the unit id of a row (-1 outside the rows).
    int GetSelectedRow() const { return m_nSelectedRow; }
    int UnitIdOfRow(int row) const;

protected:
    // Whether a modifier key is held (Shift, Ctrl or Alt); asked once, at opening.
    virtual bool IsModifierKeyDown() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CStrategyDoc* Document() const;
    bool IsOnline() const;
    int FillUnitList();
    // Refills the list and selects the unit's row; -1 when it has none.
    int SelectUnit(int unitId);
    void SelectRow(int row);
    void OnSelectionChanged();
    void OnDoubleClick();

    std::unique_ptr<Ui::NxDlgConfigureIO> m_ui;
    int m_nInitialUnitId;
    int m_nSelectedRow = -1;
    int m_nNextEnableState = 1;
};
