#pragma once
// The program's report list: a record per cell (image, colours, font, edit flags), every cell
// painted by the list, sorting through the caller's compare function with the header's sort
// indicator, and, with cell editing on, a current cell moved with the mouse and the arrow keys
// and edited in place (NxInlineEdit) or, when the text does not fit, in the "Edit Value" dialog.

#include "ui/controls/NxListModel.h"
#include "ui/controls/NxLumenDialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QTreeView>

#include <functional>
#include <vector>

class QPlainTextEdit;
class QPushButton;

// The editor laid over a cell: it reports once per edit, Enter or the focus loss as KillFocus,
// Escape as EscapePressed.
class NxInlineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NxInlineEdit(QWidget* parent);

signals:
    void KillFocus();
    void EscapePressed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Notify(bool escape);
    bool m_bNotified = false;
};

// The "Edit Value" dialog: a resizable multi-line edit (100) over OK (1) and Cancel (2).
class NxListCtrlEditDlg : public NxLumenDialog {
    Q_OBJECT
public:
    explicit NxListCtrlEditDlg(const QString& text, QWidget* parent = nullptr);

    QString GetText() const { return m_strText; }
    QPlainTextEdit* GetEdit() const { return m_pEdit; }

protected:
    void OnOK() override;

private:
    QString m_strText;
    QPlainTextEdit* m_pEdit;
    QPushButton* m_pOK;
    QPushButton* m_pCancel;
};

// A compare function as the list-view sort calls it: the two rows' values and the parameter.
using NxListCtrlCompare = std::function<int(qintptr data1, qintptr data2, qintptr sortParam)>;

int CompareInt32(int32_t a, int32_t b);
int CompareInt64(int64_t a, int64_t b);
int CompareFloat(double a, double b);
int CompareTextNoCase(const QString& a, const QString& b);

class NxListCtrl : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kInlineEditId = 22;

    explicit NxListCtrl(NxListCtrlCompare compare = {}, qintptr sortParam = 0, QWidget* parent = nullptr);
    ~NxListCtrl() override;

    NxListModel* GetModel() const { return m_model; }

    int InsertItem(int index, const QString& text, int image = -1);
    int AddItem(const QString& text, int image = -1);
    bool DeleteItem(int index);
    bool DeleteAllItems();
    int GetItemCount() const;
    qintptr GetItemData(int index) const;
    bool SetItemData(int index, qintptr value);
    QString GetItemText(int row, int column) const;
    bool SetItemText(int row, int column, const QString& text, bool onlyIfChanged = false);
    bool SetItemImage(int row, int column, int image);

    // format: Qt::AlignLeft, AlignRight or AlignHCenter.
    int InsertColumn(int index, const QString& heading, Qt::Alignment format, int width, int subItem = -1);
    void DeleteAllColumns();
    int GetColumnCount() const;
    QString GetColumnHeading(int column) const;

    bool SetCellColors(int row, int column, NxCellColour text, NxCellColour back, bool repaint = true);
    bool ResetCellColors(int row, int column, bool repaint = true);
    bool SetCellFixedFont(int row, int column, bool flag);
    bool SetCellGrayed(int row, int column, bool flag);
    bool SetCellItalic(int row, int column, bool flag);
    void SetAllCellsGrayed(bool flag);
    bool SetCellEditMode(int row, int column, int mode);
    bool SetCellImageList(const QPixmap& strip, int imageWidth, int imageHeight, QColor mask);
    QFont GetCellFont(int row, int column) const;
    int GetCellNeededWidth(int row, int column) const;

    int GetSelectedItem() const;
    bool SelectItem(int index);
    int FindItemByText(const QString& text, int start = -1) const;
    int GetSortColumn() const { return m_nSortColumn; }
    int GetSortDirection() const { return m_nSortDirection; }
    void SetSortParam(qintptr param) { m_sortParam = param; }
    void SetTextMargin(int margin) { m_nTextMargin = margin; }
    int GetTextMargin() const { return m_nTextMargin; }
    int GetImageInset() const { return m_nImageInset; }
    void SetKeepSelectionHighlight(bool flag) { m_bKeepSelectionHighlight = flag; }
    bool GetKeepSelectionHighlight() const { return m_bKeepSelectionHighlight; }
    void EnableCellEdit(bool flag) { m_bCellEditEnabled = flag; }
    bool IsCellEditEnabled() const { return m_bCellEditEnabled; }
    bool IsRowVisible(int row) const;

    virtual void SortColumn(int column);
    virtual void Resort();

    int GetCurrentRow() const { return m_nCurRow; }
    int GetCurrentColumn() const { return m_nCurCol; }
    void SetCurrentCell(int row, int column);
    int GetEditedRow() const { return m_nEditRow; }
    NxInlineEdit* GetInlineEdit() const { return m_pInlineEdit; }
    // Starts the edit of the current cell (editing on, the cell editable).
    void BeginCellEdit();
    // The cell's painted rectangle (column 0 ends where the next shown column starts).
    QRect GetCellRect(int row, int column) const;
    const std::vector<QPixmap>& GetCellImages() const { return m_cellImages; }

signals:
    void EditBegin(int row, int column);
    void EditEnd(int row, int column);
    void EditCancelled(int row, int column);
    void TopItemChanged();

protected:
    // Runs the "Edit Value" dialog; the result is QDialog::Accepted for OK. Tests replace it.
    virtual int RunEditDialog(NxListCtrlEditDlg& dialog);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void OnHeadingClicked(int column);
    void OnDividerDoubleClicked(int column);
    void OnInlineKillFocus();
    void OnInlineEscape();
    void EndEdit(bool stored);
    void RepaintCell(int row, int column);
    void MoveCurrentRow(int row);

    NxListModel* m_model;
    int m_nSortDirection = 1;
    NxListCtrlCompare m_compare;
    qintptr m_sortParam;
    int m_nSortColumn = 0;
    int m_nImageInset = 2;
    int m_nTextMargin = 1;
    bool m_bKeepSelectionHighlight = false;
    bool m_bCellEditEnabled = false;
    bool m_bArrowImagesMade = false;
    std::vector<QPixmap> m_cellImages;
    QPointer<NxInlineEdit> m_pInlineEdit;
    int m_nEditRow = -1;
    int m_nEditCol = -1;
    int m_nCurRow = -1;
    int m_nCurCol = -1;
    bool m_bInScrollReport = false;

    friend class NxListCtrlDelegate;
};
