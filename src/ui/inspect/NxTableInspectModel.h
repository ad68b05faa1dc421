#pragma once
// The rows of the table window: one per element, the index and the value text as last shown,
// the pending mark of a value the user typed and has not applied (painted magenta), and for a
// pointer table the kind of the item each element points to. Column 0 "Index", column 1
// "Value"; values are editable unless the table is a pointer table.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <QAbstractTableModel>
#include <QFont>

#include <vector>

class NxTableInspectModel : public QAbstractTableModel {
public:
    explicit NxTableInspectModel(QObject* parent = nullptr);

    // Rebuilds the rows: the count elements, texts empty, nothing pending.
    void SetLength(int count);
    int Length() const { return static_cast<int>(m_texts.size()); }
    void SetEditable(bool editable) { m_bEditable = editable; }
    void SetValueFont(const QFont& font) { m_valueFont = font; }

    const NxLumenString& Text(int row) const { return m_texts[static_cast<size_t>(row)]; }
    // Rewrites the value when it differs; true when it did.
    bool SetText(int row, const NxLumenString& text);
    bool IsPending(int row) const;
    void SetPending(int row, bool pending);
    // The rows whose values wait for Apply, in index order.
    std::vector<int> PendingRows() const;
    const NxTypeMask& TargetKind(int row) const;
    void SetTargetKind(int row, const NxTypeMask& kind);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A typed value: stored and marked pending.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    std::vector<NxLumenString> m_texts;
    std::vector<bool> m_pending;
    // Pointer tables only (empty otherwise).
    std::vector<NxTypeMask> m_kinds;
    bool m_bEditable = true;
    QFont m_valueFont;
};
