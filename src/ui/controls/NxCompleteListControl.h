#pragma once
// A report list whose cells carry an editor kind. Editable cells own a permanent cell editor,
// laid over the cell while the pointer rests on it, so editing needs no click to open; check-box
// cells keep a check box centred in the cell. Read-only cells are grey, a click on an
// activatable cell activates it, Up and Down move the edit, and Control-C copies the row.
// Header items may carry a check box of their own (a column that is set as a whole): a click
// on it is reported, and the owner decides its new state.

#include "ui/controls/NxInPlaceEditors.h"
#include "ui/controls/NxListModel.h"

#include <QPointer>
#include <QTreeView>

#include <memory>
#include <vector>

class NxCompleteListControl : public QTreeView {
    Q_OBJECT
public:
    // Cell kinds: 0 plain, 1 read-only, 2 activatable, 3 text, 4 hexadecimal, 5 binary,
    // 6 address, 7 drop-down with edit, 8 drop-down with hexadecimal edit, 9 drop-down choice,
    // 10 spin, 11 check box.
    struct CellRecord {
        int kind = 0;
        int parameter = -1;
        bool notify = false;
        QPointer<QWidget> control;
        const QStringList* choices = nullptr;
    };
    static constexpr int kFirstEditorId = 19999;

    explicit NxCompleteListControl(QWidget* parent = nullptr);
    ~NxCompleteListControl() override;

    NxListModel* GetModel() const { return m_model; }

    int InsertColumn(int index, const QString& heading, Qt::Alignment format, int width);
    int InsertItem(int row, const QString& text);
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    bool SetCellKind(int row, int column, int kind);
    bool SetCellTextEditor(int row, int column, int kind, int parameter, bool notify);
    bool SetCellCheckBox(int row, int column, int kind, const QString& caption, bool notify);
    bool SetCellEditor(int row, int column, int kind, const QStringList* choices, bool notify);
    int GetCellKind(int row, int column) const;
    bool GetCellCheck(int row, int column, int& state) const;
    bool SetCellCheck(int row, int column, int state);
    void RepositionCheckBoxes();
    void DeleteAllItems();
    void ClearColumn(int column);
    // One line per row: "V ID=<id> <row>,<column> ..." for every cell with a control.
    QString DumpEditors() const;

    // A check box in the header item of the column; such a column keeps its width.
    void SetHeaderCheckBox(int column, bool on);
    bool HasHeaderCheckBox(int column) const;
    void SetHeaderCheck(int column, bool checked);
    bool GetHeaderCheck(int column) const;
    // Where the header item's check box lies, in the header's coordinates (empty: none).
    QRect HeaderCheckRect(int column) const;

    const CellRecord* GetCellRecord(int row, int column) const;
    int GetHotRow() const { return m_nHotRow; }
    int GetHotColumn() const { return m_nHotColumn; }
    bool IsEditing() const { return m_bEditing; }
    // The pointer rests on the cell (row -1: on no row); nothing while an edit is in progress.
    void HotTrack(int row, int column);
    // The edit of a cell begins: its control takes the focus.
    void BeginLabelEdit(int row, int column);
    // An editor's report: a null text changes nothing.
    void CommitCell(const NxLabelEdit& edit);
    // Control-C: the first selected row's texts joined by "  |  " (nothing for an empty text).
    void CopySelectedRow();

signals:
    void ItemActivated(int row, int column);
    // A committed edit of a cell that asked to be told: the text as its editor reported it.
    void CellCommitted(int row, int column, const QString& text);
    // A check-box cell changed its state (by a click or by SetCellCheck).
    void CellCheckChanged(int row, int column);
    // The check box of a header item was clicked; its state is still the old one.
    void HeaderCheckClicked(int column);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString&) override {}
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CellRecord* Record(int row, int column);
    CellRecord* MakeRecord(int row, int column, int kind);
    QRect CellRect(int row, int column) const;
    QRect CentreSquare(const QRect& cell) const;
    int NextEditorId() { return kFirstEditorId - m_nEditorCounter++; }
    void ShowHotControl();
    void PaintHeaderCheck(int column);
    bool OnHeaderPress(const QPoint& at);
    friend class NxHeaderCheckFilter;

    NxListModel* m_model;
    bool m_bEditing = false;
    bool m_bPressIgnored = false;
    int m_nHotColumn = -2;
    int m_nHotRow = -2;
    int m_nEditorCounter = 0;
    std::vector<std::vector<std::unique_ptr<CellRecord>>> m_records;
    // Per column: -1 no header check box, else its state.
    std::vector<int> m_headerChecks;
};
