/*
 * Holds the variables list as ready-made rows of texts and sort values, so that painting and
 * sorting never go back to the database. Fill picks the columns for a kind group and scope, then
 * visits the database and turns each listed item into a row through MakeRow; AppendItem and
 * UpdateRow use the same MakeRow, with the feature flags that the last Fill stored. A row has a
 * slot for each column kind, shown or not, and m_columns translates a list column into that slot.
 * Sorting rearranges the rows themselves, so a row number is good only until the next sort, insert
 * or removal, while the item id stays.
 */
#include "ui/variables/NxConfigureVariablesModel.h"

#include "application/NxLumenApp.h"
#include "core/NxLookupScope.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxTypeMaskNames.h"
#include "items/NxLumenTable.h"
#include "items/NxLumenVariable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "platform/text/NxCodePage.h"

#include <algorithm>
#include <limits>
#include <numeric>

using namespace NxTypeMaskWords;

namespace {

constexpr uint32_t kRedundancyOption = 0x40;

// The columns compared by Row::numbers instead of Row::keys. MakeRow has to pass a number for each
// of them, or their rows would all compare equal.
bool IsNumeric(NxConfigureVariablesModel::Column column) {
    using C = NxConfigureVariablesModel;
    return column == C::Width || column == C::Length || column == C::RefCount;
}

// Indexed by the enum value, so the texts have to stay in the order of Column.
const char* HeaderText(NxConfigureVariablesModel::Column column) {
    static const char* const texts[] = {"Name",   "Type",       "Width",         "Init Type", "Init Value",
                                        "Length", "Pointer To", "Public Access", "Ref Count", "Description"};
    return texts[column];
}

QString Text(const NxLumenString& text) {
    return NxCodePage::ToQString(text);
}

} // namespace

NxConfigureVariablesModel::NxConfigureVariablesModel(QObject* parent) : QAbstractTableModel(parent) {}

// The order of the pushes is the order on the screen, not that of the enum: string tables show
// Length before Width. Name comes first, and callers can count on column 0 being the name. A
// string variable in scope 0 gives Name, Width, Init Type, Init Value, Public Access, Ref Count,
// Description.
std::vector<NxConfigureVariablesModel::Column> NxConfigureVariablesModel::ColumnsFor(uint32_t kind,
                                                                                     int scope) {
    std::vector<Column> columns{Name};
    if (kind == kNumericVariables || kind == kNumericTables)
        columns.push_back(Type);
    if (kind == kStringVariable)
        columns.push_back(Width);
    if (scope == 0)
        columns.push_back(InitType);
    if (kind == kCommunicationHandle || kind == kNumericVariables || kind == kStringVariable ||
        kind == kPointer)
        columns.push_back(InitValue);
    if (kind == kStringTable || kind == kPointerTable || kind == kNumericTables)
        columns.push_back(Length);
    if (kind == kStringTable)
        columns.push_back(Width);
    if (kind == kPointer)
        columns.push_back(PointerTo);
    if (!(kind & (kPointer | kCommunicationHandle | kPointerTable)))
        columns.push_back(PublicAccess);
    columns.push_back(RefCount);
    columns.push_back(Description);
    return columns;
}

// Fills the slots whether or not the current columns show them. An item that is no variable gets
// only its id, name, description and reference count.
NxConfigureVariablesModel::Row NxConfigureVariablesModel::MakeRow(const NxLumenItem& item) const {
    Row row;
    row.id = item.GetId();
    const auto* variable = dynamic_cast<const NxLumenVariable*>(&item);
    const bool parameter = variable && variable->IsSubroutineParameter();
    // Sets the shown text and both sort values together; the key is case-folded, so "Pump" and
    // "pump" sort as equals. Columns that need another key overwrite it after this call.
    const auto set = [&row](Column column, const QString& text, int64_t number = 0) {
        row.cells[column] = text;
        row.keys[column] = text.toCaseFolded();
        row.numbers[column] = number;
    };
    set(Name, Text(item.GetName()));
    set(Description, Text(item.GetDescription()));
    set(RefCount, QString::number(item.GetReferenceCount()), item.GetReferenceCount());
    if (!variable)
        return row;
    set(Type, Text(variable->GetTypeText()));

    // Stays 0 for anything but string variables and string tables. A subroutine parameter shows
    // "n/a" and sorts as -1, below the widths from 0 up.
    int64_t width = 0;
    if (const auto* string = dynamic_cast<const NxStringVariable*>(variable))
        width = string->GetMaxStringLength();
    else if (const auto* table = dynamic_cast<const NxStringTable*>(variable))
        width = table->GetMaxStringLength();
    set(Width, parameter ? "n/a" : QString::number(width), parameter ? -1 : width);

    const uint32_t kind = item.GetTypeMask().GetWord(3);
    // The option alone is not enough: the kind must also be a timer, a pointer or a pointer table
    // for the other wording to be asked for.
    const bool redundant = (m_dwFeatureFlags & kRedundancyOption) &&
                           (kind & (kDownTimerVariable | kUpTimerVariable | kPointer | kPointerTable));
    NxLumenString initKind;
    variable->GetInitKindText(initKind, redundant ? 1 : 0);
    set(InitType, initKind.empty() ? " " : Text(initKind));
    // The sort key comes from the plain wording, so the order of this column does not depend on
    // the redundancy option.
    NxLumenString plainInitKind;
    variable->GetInitKindText(plainInitKind, 0);
    row.keys[InitType] = Text(plainInitKind).toCaseFolded();

    NxLumenString value;
    variable->GetInitializeValueText(value);
    set(InitValue, value.empty() ? " " : Text(value));

    const auto* table = dynamic_cast<const NxLumenTable*>(variable);
    // Parameters have no length of their own and take the smallest 32-bit value, which puts them
    // before the tables in ascending order.
    const int64_t length = parameter ? std::numeric_limits<int32_t>::min()
                           : table   ? table->GetNumberOfElements()
                                     : 0;
    set(Length, parameter ? "n/a" : QString::number(table ? table->GetNumberOfElements() : 0), length);

    if (const auto* pointer = dynamic_cast<const NxPointerVariable*>(variable))
        set(PointerTo, Text(GetTypeName(pointer->GetTargetTypeMask(), 0)));

    const bool readable = variable->IsPublicAccessRead() == 1;
    set(PublicAccess, readable ? "Enabled" : "");
    // The cell shows only "Enabled" or nothing, while the key also tells write access apart.
    // Ascending order is no access, then "read/write", then "readable", since '/' comes before
    // 'a'.
    row.keys[PublicAccess] = !readable                              ? ""
                             : variable->IsPublicAccessWrite() == 1 ? "read/write"
                                                                    : "readable";
    return row;
}

void NxConfigureVariablesModel::Fill(uint32_t kind, int scope, int ownerId, uint32_t featureFlags) {
    beginResetModel();
    // MakeRow reads the flags, so they have to be set before the first row is made.
    m_dwFeatureFlags = featureFlags;
    m_columns = ColumnsFor(kind, scope);
    m_rows.clear();
    if (NxLumenApp* app = NxGetApp()) {
        const int lookup = scope == NxVariableScope::Subroutine ? NxScopeSubroutine : NxScopeStrategy;
        const NxTypeMask mask(0, 0, 0, kind, 0);
        // Rows are large: made in place once, never moved by a growing vector.
        int count = 0;
        // The count only sizes the reservation. It may exceed the rows kept, since the scope test
        // below can drop items.
        app->GetDataDude().CountItems(count, mask, lookup, ownerId, /*typeTest=*/0, /*scopeOnly=*/1);
        m_rows.reserve(static_cast<size_t>(std::max(count, 0)));
        app->GetDataDude().VisitItems(mask, lookup, ownerId, [&](NxLumenItem& item) {
            const auto* variable = dynamic_cast<const NxLumenVariable*>(&item);
            const int itemScope = variable ? variable->GetScope() : -1;
            // The global list shows persistent variables beside the plain ones; the subroutine
            // list takes its own scope only. An item that is no variable has scope -1 here and is
            // left out.
            const bool listed =
                scope == NxVariableScope::Subroutine
                    ? itemScope == NxVariableScope::Subroutine
                    : itemScope == NxVariableScope::Global || itemScope == NxVariableScope::GlobalPersistent;
            if (listed)
                m_rows.push_back(MakeRow(item));
            return true;
        });
    }
    endResetModel();
}

// The row goes to the end whatever the current sort; the place is right again after the next sort.
int NxConfigureVariablesModel::AppendItem(const NxLumenItem& item) {
    const int row = static_cast<int>(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.push_back(MakeRow(item));
    endInsertRows();
    return row;
}

// Replaces the texts and sort values but leaves the row where it is. A caller that wants the order
// kept has to sort afterwards.
void NxConfigureVariablesModel::UpdateRow(int row, const NxLumenItem& item) {
    if (row < 0 || row >= rowCount())
        return;
    m_rows[row] = MakeRow(item);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void NxConfigureVariablesModel::RemoveRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

// A linear search, since sorting moves the rows and no index by id is kept. The answer is -1 when
// the id is not listed.
int NxConfigureVariablesModel::RowOfId(int id) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return static_cast<int>(i);
    return -1;
}

int NxConfigureVariablesModel::IdOfRow(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[row].id : -1;
}

int NxConfigureVariablesModel::ColumnOf(Column kind) const {
    const auto found = std::find(m_columns.begin(), m_columns.end(), kind);
    return found == m_columns.end() ? -1 : static_cast<int>(found - m_columns.begin());
}

// Takes a column kind, not a list column, so it also reads cells that the list does not show.
QString NxConfigureVariablesModel::CellText(int row, Column kind) const {
    return row >= 0 && row < rowCount() ? m_rows[row].cells[kind] : QString();
}

int NxConfigureVariablesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int NxConfigureVariablesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant NxConfigureVariablesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Row& row = m_rows[index.row()];
    if (role == Qt::DisplayRole)
        return row.cells[m_columns[index.column()]];
    if (role == kItemIdRole)
        return row.id;
    return {};
}

QVariant NxConfigureVariablesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return QString::fromLatin1(HeaderText(m_columns[section]));
}

void NxConfigureVariablesModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount())
        return;
    const Column kind = m_columns[column];
    const bool numeric = IsNumeric(kind);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The row numbers are sorted, not the rows: a row is several hundred bytes of texts, and a
    // stable sort of whole rows moves each of them many times.
    std::vector<int> byKey(m_rows.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    // Reads m_rows by the old row numbers, so the rows must stay in place until both sorts are
    // done.
    const auto less = [this, kind, numeric](int a, int b) {
        const Row& first = m_rows[static_cast<size_t>(a)];
        const Row& second = m_rows[static_cast<size_t>(b)];
        return numeric ? first.numbers[kind] < second.numbers[kind] : first.keys[kind] < second.keys[kind];
    };
    // Descending order swaps the arguments instead of negating the result: equal rows keep their
    // order, and the comparison stays strict, as std::stable_sort requires.
    if (order == Qt::AscendingOrder)
        std::stable_sort(byKey.begin(), byKey.end(), less);
    else
        std::stable_sort(byKey.begin(), byKey.end(), [&less](int a, int b) { return less(b, a); });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    for (size_t i = 0; i < byKey.size(); ++i) {
        sorted.push_back(std::move(m_rows[static_cast<size_t>(byKey[i])]));
        // The inverse of byKey: with byKey {2, 0, 1}, old row 2 becomes row 0, old row 0 row 1 and
        // old row 1 row 2.
        newRowOf[static_cast<size_t>(byKey[i])] = static_cast<int>(i);
    }
    m_rows = std::move(sorted);
    // The persistent indexes still carry the old row numbers here. Moving them is what keeps a
    // view's selection on the same item instead of the same row.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& old : before)
        after.push_back(index(newRowOf[static_cast<size_t>(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
