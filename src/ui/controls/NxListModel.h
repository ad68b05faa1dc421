#pragma once
// The rows of the program's report lists: every cell carries its text and a record of how it is
// shown and edited (image, colours, grey, italic, fixed font, edit mode, kind). The lists are
// views over this model; the records travel to their painting and editing through the roles.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// A cell colour: 0x00BBGGRR, or -1 for the default colour.
using NxCellColour = int64_t;
inline constexpr NxCellColour kDefaultColour = -1;
QColor ColourFromRef(NxCellColour colour);

struct NxCellRecord {
    QString text;
    // The caller's value; meaningful in a row's first cell only.
    qintptr userData = 0;
    int image = -1;
    bool italic = false;
    bool grey = false;
    bool fixedFont = false;
    // 0 not editable, 1 editable, 2 shown with the focus frame but not editable.
    int editMode = 0;
    NxCellColour textColour = kDefaultColour;
    NxCellColour backColour = kDefaultColour;
    // The complete and horizontal lists' cell kind (which editor edits it).
    int kind = 0;
    // The row's check mark (first cell, lists with check boxes).
    bool checked = false;
};

enum NxListRole {
    NxKindRole = Qt::UserRole + 1,
    NxGreyRole,
    NxItalicRole,
    NxFixedFontRole,
    NxEditModeRole,
    NxTextColourRole,
    NxBackColourRole,
    NxImageRole,
    NxUserDataRole,
};

class NxListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Row = std::vector<NxCellRecord>;

    explicit NxListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Columns: a heading and its alignment (Qt::AlignLeft/Right/HCenter).
    bool InsertColumn(int index, const QString& heading, Qt::Alignment alignment = Qt::AlignLeft);
    bool RemoveColumn(int index);
    QString GetHeading(int column) const;
    Qt::Alignment GetAlignment(int column) const;

    // A row gets one cell per column (one when there are none); texts beyond them are dropped.
    // Result the new row's index, or -1 for an index outside 0 to the row count.
    int InsertRow(int index, const QStringList& texts);
    bool RemoveRow(int row);
    void RemoveAllRows();

    // The cell's record; null for a cell that does not exist (a column beyond the row's cells).
    NxCellRecord* Cell(int row, int column);
    const NxCellRecord* Cell(int row, int column) const;
    // Tells the views a cell's record changed.
    void CellChanged(int row, int column);
    void RowChanged(int row);

    // Reorders the rows; less decides the order (a stable sort).
    void SortRows(const std::function<bool(const Row&, const Row&)>& less);

    // The fixed-pitch font of the cells that ask for it ("Courier New", 10 points).
    static QFont FixedCellFont();

    // Rows show a check mark in their first cell (off by default).
    void SetCheckBoxes(bool on) { m_bCheckBoxes = on; }
    bool HasCheckBoxes() const { return m_bCheckBoxes; }

    // The pictures a cell's image index refers to (none by default); the list owns them.
    void SetImages(const std::vector<QPixmap>* images);

private:
    const std::vector<QPixmap>* m_images = nullptr;
    bool m_bCheckBoxes = false;
    QStringList m_headings;
    std::vector<Qt::Alignment> m_alignments;
    std::vector<QVariant> m_headerIcons;
    std::vector<Row> m_rows;
};
