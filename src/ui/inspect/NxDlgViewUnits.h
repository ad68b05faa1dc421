#pragma once
// "View I/O Units" (template 9001): every I/O unit of the strategy in a row with its firmware
// version, whether the control engine talks to it, its last error and its addresses with their
// states. The window reads one unit per record: it shows the engine the current unit as if it
// were that unit's inspection window, writes the cells of that unit's row that changed since
// the unit was last read, marks the row read last and moves on to the next unit. A double-click
// opens the unit's own inspection window. It never pauses and keeps the caption it opened with.

#include "debugger/engine/NxIoUnitRecords.h"
#include "ui/inspect/NxLiveInspectDialog.h"

#include <memory>
#include <vector>

class NxIoUnit;
class NxListViewControl;
namespace Ui {
class NxDlgViewUnits;
}

class NxDlgViewUnits : public NxLiveInspectDialog {
public:
    static constexpr int kTemplateId = 9001;
    static constexpr int kListId = 3761;
    // The row pictures of bitmap 134.
    static constexpr int kRowImage = 9;
    static constexpr int kReadLastImage = 43;

    NxDlgViewUnits();
    ~NxDlgViewUnits() override;

    int GetHelpTopicId() const override { return 20502; }
    // The engine reads the status of each unit only.
    void GetSectionRequest(int32_t* flags) const override;

    NxListViewControl* List() const;
    // The id of the unit the engine reads next (-1: none).
    int CurrentUnitId() const;
    void OnListDblClk();

protected:
    void OnInitDialog() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;

private:
    void AddRow(const NxIoUnit& unit);
    void MakeCurrent(std::unique_ptr<NxLumenItem> unit);
    void MoveToNextUnit();
    void RefreshRow(int row, const NxUnitViewRecord& values);

    std::unique_ptr<Ui::NxDlgViewUnits> m_ui;
    // The values last shown in each row, in row order.
    std::vector<NxUnitViewRecord> m_RowValues;
    std::unique_ptr<NxIoUnit> m_pCurrentUnit;
    int m_nCurrentRow = -1;
};
