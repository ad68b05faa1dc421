#pragma once
// "Inspect Table" (template 102): the elements of a 32-bit or 64-bit integer, float, string or
// pointer table with their live values. Only the rows in sight are read: the window tells the
// engine the first and last visible index, and the engine reads them in chunks (50 numeric
// values, or one string or pointer element, per turn). A value cell is edited in place: the
// edit pauses the refresh, the typed value stays magenta through later refreshes until Apply
// writes every pending value. A double-click on a pointer element opens the window of the item
// it points to.

#include "ui/inspect/NxInspectEntry.h"
#include "ui/inspect/NxLiveInspectDialog.h"

#include <memory>

class NxLumenTable;
class NxTableInspectModel;
class QTreeView;
namespace Ui {
class NxDlgTableInspect;
}

class NxDlgTableInspect : public NxLiveInspectDialog {
public:
    static constexpr int kTemplateId = 102;
    static constexpr int kNameId = 1001;
    static constexpr int kListId = 1033;
    static constexpr int kApplyId = 1012;
    static constexpr int kWatchId = 1026;
    static constexpr int kModeId = 3931;
    static constexpr int kMoreInfoId = 3925;
    static constexpr int kChartId = 3922;
    static constexpr int kSubroutineId = 3924;

    enum class ElementKind { integer32, integer64, real, timer, string, pointer };

    // Opens the window on a copy of the table and starts scanning; the window owns itself.
    explicit NxDlgTableInspect(const NxLumenTable& table);
    ~NxDlgTableInspect() override;

    ElementKind GetElementKind() const { return m_kind; }
    NxTableInspectModel* Model() const { return m_pModel; }
    QTreeView* List() const;
    // Recomputes the polled range from the rows in sight; pauses and resumes around a change.
    void UpdatePolledRange();
    // Opens the window of the item the element points to (pointer tables).
    void InspectPointerTarget(int row);
    void OnApply();

    int GetHelpTopicId() const override { return 20001; }

protected:
    // How many rows the list shows at once, the last one perhaps in part.
    virtual int RowsInSight() const;
    void OnInitDialog() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    void OnDisplayFormatChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class NxTableCellDelegate;
    void OnEditBegin(int row);
    void OnEditEnd(int row, bool changed);
    // The texts of a record and where they start; false when the record is of another kind.
    struct Decoded;
    bool Decode(NxDebugRecord& record, int64_t lParam, Decoded& decoded) const;
    NxLumenString FormatNumber(uint64_t bits) const;
    void Rebuild(int length, int width);
    NxInspectValueKind EntryKind() const;

    std::unique_ptr<Ui::NxDlgTableInspect> m_ui;
    NxTableInspectModel* m_pModel;
    ElementKind m_kind;
    bool m_bInitialised = false;
    bool m_bEditing = false;
    int m_nEditRow = -1;
    int m_nStringWidth = 0;
    QSize m_sizeMinimum;
};
