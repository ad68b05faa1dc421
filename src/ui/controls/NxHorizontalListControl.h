#pragma once
// A table of settings, one per row: the columns before the last describe the setting, the last
// holds its value. Each row has an editor kind; a click on the value or a typed character opens
// a temporary cell editor on the value, and the list commits what it reports.

#include "ui/controls/NxInPlaceEditors.h"
#include "ui/controls/NxListModel.h"

#include <QTreeView>

#include <vector>

class NxHorizontalListControl : public QTreeView {
    Q_OBJECT
public:
    // Row kinds: 0 read-only, 1 text, 2 hexadecimal, 3 binary, 4 address, 5 editable drop-down,
    // 6 drop-down with hexadecimal edit, 7 choice list.
    struct RowRecord {
        int kind = 0;
        int parameter = -1;
        bool notify = false;
        const QStringList* choices = nullptr;
    };
    static constexpr int kTextEditorId = 9876;
    static constexpr int kHexEditorId = 9877;
    static constexpr int kAddressEditorId = 9878;
    static constexpr int kBinaryEditorId = 9879;

    explicit NxHorizontalListControl(QWidget* parent = nullptr);
    ~NxHorizontalListControl() override;

    NxListModel* GetModel() const { return m_model; }

    int InsertColumn(int index, const QString& heading, Qt::Alignment format, int width);
    int InsertItem(int row, const QString& text);
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    void SetRowKind(int row, int kind, int parameter);
    void SetRowChoices(int row, const QStringList* choices);
    void SetRowNotify(int row);
    const RowRecord* GetRowRecord(int row) const;
    // Opens the row's editor on its value; character -1 when none was typed.
    void EditCell(int row, int kind, int character);
    // The editor last opened (null when it has gone).
    QWidget* GetOpenEditor() const { return m_openEditor; }
    // What an editor reports: a null text changes nothing.
    void CommitCell(const NxLabelEdit& edit);

signals:
    void ItemActivated(int row);
    // A committed edit of a row that asked to be told: the text as the editor reported it.
    void CellCommitted(int row, int column, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString&) override {}

private:
    int LastColumn() const { return m_model->columnCount() - 1; }

    NxListModel* m_model;
    std::vector<RowRecord> m_records;
    QPointer<QWidget> m_openEditor;
};
