/*
 * Holds the rows a watch list shows: for each the four cell texts, a value state per cell and a
 * pointer to its item, which the model does not own. Rows come in through a source, a callback
 * that fills in the texts for an index and returns the item; InsertRows, RebuildRows and
 * ReorderRows all build on it. Polled values then arrive cell by cell through SetCell, whose
 * states data() turns into colours. The items must outlive their rows here, because colouring
 * reads them. Each change is announced to Qt around or right after it, which keeps attached views
 * in step.
 */
#include "ui/watch/NxWatchListModel.h"

#include "core/NxTypeMaskWords.h"
#include "platform/text/NxCodePage.h"
#include "ui/watch/NxWatchRows.h"

#include <QColor>

#include <algorithm>
#include <string_view>

namespace {

namespace words = NxTypeMaskWords;

// The headers are looked up by column number, so their order must be that of the column constants.
constexpr const char* kHeaders[] = {"Name", "Type", "IVAL", "XVAL"};

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kMagenta(255, 0, 255);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

// A digital point's IVAL and XVAL are green ON and red OFF. A chart's portion rows colour their
// IVAL by the portion: the status, the step mode, the breakpoints (red unless they say more) and
// the block it is paused at. Everything else, and every other column, is drawn plainly (an
// invalid colour).
QColor ValueColour(const NxWatchItem& item, int column, NxWatchValueState state) {
    using State = NxWatchValueState;
    const bool digital = (item.m_TypeMask.GetWord(0) & words::kDigitalPoints) != 0;
    // Both value columns of a digital point are settled here, so below this block only IVAL can
    // still get a colour. A state that is neither on nor off stays plain.
    if (column == NxWatchListModel::xvalColumn || (column == NxWatchListModel::ivalColumn && digital)) {
        if (!digital)
            return {};
        return state == State::kOn ? kGreen : state == State::kOff ? kRed : QColor();
    }
    // A row that stands for the item itself is left plain too; only portion rows go on.
    if (column != NxWatchListModel::ivalColumn || item.m_bIsLumenItem ||
        !(item.m_TypeMask.GetWord(1) & words::kChart))
        return {};
    // The whole mask is compared, so a row watching several portions, such as 3, falls to the
    // default and is drawn plainly.
    switch (item.m_uWatchMask) {
    case 1:
        // Red is the fallback: any state other than these three, an unset one included, shows as
        // red.
        return state == State::kRunning     ? kGreen
               : state == State::kSuspended ? kMagenta
               : state == State::kPending   ? kBlue
                                            : kRed;
    case 2:
        return state == State::kStepOn ? kBlue : state == State::kStepAuto ? kMagenta : kRed;
    case 4:
        return state == State::kBreakOn ? kBlue : kRed;
    case 8:
        return kBlack;
    default:
        return {};
    }
}

// True when the text's code page agrees with Latin-1 on every byte of it (all but 0x80-0x9F).
bool SameInLatin1(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char unit) {
        // Where char is signed, 0x85 would be -123 and slip past the comparison, so the byte is
        // made unsigned first.
        const auto byte = static_cast<unsigned char>(unit);
        return byte >= 0x80 && byte <= 0x9F;
    });
}

// A cell's text. One that reads the same in Latin-1 is taken over directly: a long list's texts
// are then built without a converted copy of each.
QString CellText(std::string_view text) {
    return SameInLatin1(text) ? QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))
                              : NxCodePage::ToQString(text);
}

std::array<QString, NxWatchListModel::kColumnCount> Cells(const NxWatchRowTexts& texts) {
    return {CellText(texts.name), CellText(texts.type), CellText(texts.ival), CellText(texts.xval)};
}

// The cell takes the text; a text the cell holds already leaves it as it is: rows rebuilt with
// their own texts allocate nothing.
void Refill(QString& cell, std::string_view text) {
    // The comparison reads the bytes in place and builds no string. A text with bytes from 0x80 to
    // 0x9F cannot be compared this way and is converted each time.
    if (SameInLatin1(text) && cell == QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())))
        return;
    cell = CellText(text);
}

void Refill(std::array<QString, NxWatchListModel::kColumnCount>& cells, const NxWatchRowTexts& texts) {
    Refill(cells[NxWatchListModel::nameColumn], texts.name);
    Refill(cells[NxWatchListModel::typeColumn], texts.type);
    Refill(cells[NxWatchListModel::ivalColumn], texts.ival);
    Refill(cells[NxWatchListModel::xvalColumn], texts.xval);
}

} // namespace

int NxWatchListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent has no rows, which is how a flat list tells Qt that no row has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int NxWatchListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant NxWatchListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size()))
        return {};
    const Row& row = *m_rows[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return row.cells[static_cast<size_t>(index.column())];
    if (role == ItemRole)
        return QVariant::fromValue(static_cast<void*>(row.item));
    if (role == Qt::ForegroundRole && row.item) {
        const QColor colour =
            ValueColour(*row.item, index.column(), row.states[static_cast<size_t>(index.column())]);
        // An empty answer, unlike an invalid colour, lets the view draw with its usual text
        // colour.
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    return {};
}

QVariant NxWatchListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    return QString::fromLatin1(kHeaders[section]);
}

Qt::ItemFlags NxWatchListModel::flags(const QModelIndex& index) const {
    // Without the drag flag on its rows the list would never begin a drag.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

NxWatchItem* NxWatchListModel::ItemAt(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)]->item : nullptr;
}

int NxWatchListModel::RowOf(const NxWatchItem* item) const {
    // This is a linear search over all rows, so its cost grows with the list.
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row]->item == item)
            return static_cast<int>(row);
    return -1;
}

QString NxWatchListModel::Text(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 || column >= kColumnCount)
        return {};
    return m_rows[static_cast<size_t>(row)]->cells[static_cast<size_t>(column)];
}

void NxWatchListModel::InsertRow(int row, NxWatchItem* item, const NxWatchRowTexts& texts) {
    InsertRows(row, {{item, texts}});
}

void NxWatchListModel::InsertRows(int row, const std::vector<std::pair<NxWatchItem*, NxWatchRowTexts>>& rows) {
    // The rows may be captured by reference because the source is used only until InsertRows
    // returns.
    InsertRows(row, static_cast<int>(rows.size()), [&rows](int index, NxWatchRowTexts& texts) {
        texts = rows[static_cast<size_t>(index)].second;
        return rows[static_cast<size_t>(index)].first;
    });
}

void NxWatchListModel::InsertRows(int row, int count, const RowSource& source) {
    if (count <= 0)
        return;
    // A row out of range is pulled to the nearest end: in a list of ten, -1 inserts at 0 and 99
    // appends at 10.
    row = std::clamp(row, 0, static_cast<int>(m_rows.size()));
    NxWatchRowTexts texts;
    auto build = [&](int index) {
        // The texts are reused from row to row and cleared first, so a field the source leaves
        // alone is empty instead of holding the text of the row before.
        texts = {};
        auto entry = std::make_unique<Row>();
        entry->item = source(index, texts);
        entry->cells = Cells(texts);
        return entry;
    };
    // A row added on its own (a drop, a window filled row by row) goes in without a list of one.
    if (count == 1) {
        auto entry = build(0);
        beginInsertRows({}, row, row);
        m_rows.insert(static_cast<size_t>(row), std::move(entry));
        endInsertRows();
        return;
    }
    // All rows are built before the insertion is announced, so the source runs while the model and
    // its views still agree.
    std::vector<std::unique_ptr<Row>> entries(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index)
        entries[static_cast<size_t>(index)] = build(index);
    // Qt wants the last row inclusive: three rows at 5 are announced as 5 to 7.
    beginInsertRows({}, row, row + count - 1);
    m_rows.insert(static_cast<size_t>(row), entries);
    endInsertRows();
}

void NxWatchListModel::RebuildRows(int count, const RowSource& source) {
    count = std::max(count, 0);
    // A reset makes attached views forget their selection and current row, so whoever needs them
    // must set them again afterwards.
    beginResetModel();
    m_rows.resize(static_cast<size_t>(count));
    NxWatchRowTexts texts;
    for (int index = 0; index < count; ++index) {
        texts = {};
        auto& entry = m_rows[static_cast<size_t>(index)];
        // Rows kept by the resize are used again together with their strings; only places added at
        // the end are still empty.
        if (!entry)
            entry = std::make_unique<Row>();
        entry->item = source(index, texts);
        Refill(entry->cells, texts);
        entry->states = {};
    }
    endResetModel();
}

// Entry now of the order names the former row that moves there, and place is the inverse: the
// order {2, 0, 1} gives the places {1, 2, 0}.
void NxWatchListModel::ReorderRows(const std::vector<int>& order, const RowSource& source) {
    const size_t count = order.size();
    std::vector<int> place(count, -1);
    for (size_t now = 0; now < count; ++now) {
        const int former = order[now];
        // The right length, numbers in range and no number twice together prove a true
        // permutation. This is settled before any row moves, so the fallback starts from an
        // untouched list.
        if (count != m_rows.size() || former < 0 || static_cast<size_t>(former) >= count ||
            place[static_cast<size_t>(former)] >= 0) {
            // Not a new order of the rows held: every row is built as a fresh fill builds it.
            RebuildRows(static_cast<int>(count), source);
            return;
        }
        place[static_cast<size_t>(former)] = static_cast<int>(now);
    }
    beginResetModel();
    std::vector<std::unique_ptr<Row>> reordered(count);
    // Moving leaves empty pointers behind in m_rows, which are cleared before the reordered rows
    // go in.
    for (size_t now = 0; now < count; ++now)
        reordered[now] = std::move(m_rows[static_cast<size_t>(order[now])]);
    m_rows.clear();
    m_rows.insert(0, reordered);
    NxWatchRowTexts texts;
    // The rows are visited in their former order, so the source is asked for new row numbers out
    // of sequence, 1, 2, 0 in the example above, and must not count on rising ones.
    for (const int now : place) {
        texts = {};
        Row& row = *m_rows[static_cast<size_t>(now)];
        row.item = source(now, texts);
        Refill(row.cells, texts);
        row.states = {};
    }
    endResetModel();
}

void NxWatchListModel::RemoveRows(int first, int last) {
    const int size = static_cast<int>(m_rows.size());
    // The last row is exclusive and a negative one means the end: in a list of ten, 3 and -1
    // remove rows 3 to 9. An empty range returns before anything is announced.
    if (last < 0 || last > size)
        last = size;
    first = std::max(first, 0);
    if (first >= last)
        return;
    beginRemoveRows({}, first, last - 1);
    m_rows.erase(static_cast<size_t>(first), static_cast<size_t>(last));
    endRemoveRows();
}

// The value cells and their states stay as they are, as only the name and type change.
void NxWatchListModel::SetRowTexts(int row, const QString& name, const QString& type) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    m_rows[static_cast<size_t>(row)]->cells[nameColumn] = name;
    m_rows[static_cast<size_t>(row)]->cells[typeColumn] = type;
    emit dataChanged(index(row, nameColumn), index(row, typeColumn));
}

void NxWatchListModel::SetRowTexts(int row, const NxWatchRowTexts& texts) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    m_rows[static_cast<size_t>(row)]->cells = Cells(texts);
    // The states belong to the replaced values, so they are dropped and the colours come back with
    // the next SetCell.
    m_rows[static_cast<size_t>(row)]->states = {};
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

bool NxWatchListModel::SetCell(int row, int column, const QString& text, bool trimmed,
                               NxWatchValueState state) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 || column >= kColumnCount)
        return false;
    Row& entry = *m_rows[static_cast<size_t>(row)];
    QString& cell = entry.cells[static_cast<size_t>(column)];
    NxWatchValueState& said = entry.states[static_cast<size_t>(column)];
    const QString shown = trimmed ? text.trimmed() : text;
    // With trimming, the held text is trimmed for the comparison too, so " 5 " and "5" count as
    // equal and cause no repaint. The state is compared as well, because the same text may need
    // another colour.
    if ((trimmed ? cell.trimmed() : cell) == shown && said == state)
        return false;
    cell = shown;
    said = state;
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole, Qt::ForegroundRole});
    return true;
}

void NxWatchListModel::RepaintRow(int row) {
    // No data changes here; the signal makes views draw the row again, for what is painted from
    // the item itself.
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
        emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}
