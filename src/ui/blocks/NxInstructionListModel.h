#pragma once
// The lines of the block instructions dialog's list: one row per instruction with its markup
// (NxInstructionLines) and kind, then the blank line (one blank, kind 2) that stands for the
// place after the last instruction. Each row keeps its segment count, so that the delegate sizes
// rows without reading their text again, and the model keeps the widest extent any line has
// needed: it grows while lines are added and only a refill for another block resets it.

#include <QAbstractListModel>

#include <string>
#include <vector>

class NxInstructionListModel : public QAbstractListModel {
public:
    enum Role { KindRole = Qt::UserRole + 1, SegmentsRole };
    static constexpr const char* kBlankLine = " ";

    explicit NxInstructionListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display: the markup (code page text); KindRole: the line kind; SegmentsRole: the segments.
    QVariant data(const QModelIndex& index, int role) const override;

    // Empties the list (not even the blank line stays).
    void Clear();
    // Inserts the line at the row (the count appends).
    void InsertLine(int row, const std::string& text, int kind);
    void RemoveLine(int row);
    void SetKind(int row, int kind);
    const std::string& LineText(int row) const { return m_Rows.at(static_cast<size_t>(row)).text; }
    int LineKind(int row) const { return m_Rows.at(static_cast<size_t>(row)).kind; }
    // The last row, when it is the blank line.
    bool IsBlankLine(int row) const;

    // The width every row asks for: the widest extent needed so far.
    int GetHorizontalExtent() const { return m_nHorizontalExtent; }
    void GrowHorizontalExtent(int extent);
    void ResetHorizontalExtent();

private:
    struct Row {
        std::string text;
        int kind = 2;
        int segments = 0;
    };
    std::vector<Row> m_Rows;
    int m_nHorizontalExtent = 0;
};
