/*
 * Shows a flat table whose cells can hold live controls, with the texts in the model and each
 * cell's kind and control in m_records, row for row beside it. Mouse moves go to HotTrack, which
 * hides the control of the cell left behind and lets ShowHotControl place and fill the one under
 * the pointer. Once an edit begins, m_bEditing holds the hot cell still until a commit, a click or
 * Up or Down releases it. Check boxes stay visible and are moved along with the columns. Header
 * check boxes are only pictures, whose presses are reported and whose state the owner sets.
 */
#include "ui/controls/NxCompleteListControl.h"

#include "ui/controls/NxFlatListSetup.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>

namespace {

// Read-only cells grey; the activatable cell under the pointer framed.
class CompleteListDelegate : public QStyledItemDelegate {
public:
    explicit CompleteListDelegate(NxCompleteListControl* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const NxCompleteListControl::CellRecord* record = m_list->GetCellRecord(index.row(), index.column());
        QStyleOptionViewItem cell = option;
        // Both text colours are set, so a read-only cell stays grey in a selected row too.
        if (record && record->kind == 1) {
            cell.palette.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
            cell.palette.setColor(QPalette::HighlightedText, QColor(0x80, 0x80, 0x80));
        }
        QStyledItemDelegate::paint(painter, cell, index);
        // The frame comes after the base painting, which would otherwise cover it.
        if (record && record->kind == 2 && index.row() == m_list->GetHotRow() &&
            index.column() == m_list->GetHotColumn()) {
            painter->save();
            painter->setPen(Qt::black);
            painter->setBrush(Qt::NoBrush);
            // An outline drawn with this pen reaches one pixel past its rectangle to the right and
            // below. A 100x20 cell is shrunk to 98x18, so the frame fills columns 1 to 99 and rows
            // 0 to 18 and stays inside the cell.
            painter->drawRect(option.rect.adjusted(1, 0, -1, -2));
            painter->restore();
        }
    }

private:
    NxCompleteListControl* m_list;
};

// The header's margin left of its item's picture, as the style lays the picture out.
int HeaderMargin(const QHeaderView& header) {
    return header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
}

// The kinds whose control ShowHotControl puts on the cell. Kind 11 is among them, but HotTrack
// does not hide it again when the pointer leaves.
bool IsShownWhileHot(int kind) {
    return kind == 3 || kind == 7 || kind == 9 || kind == 10 || kind == 11;
}

} // namespace

// Presses on the header: a press on a header check box is the list's to report.
class NxHeaderCheckFilter : public QObject {
public:
    explicit NxHeaderCheckFilter(NxCompleteListControl& list) : QObject(&list), m_list(list) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* press = static_cast<QMouseEvent*>(event);
        // True keeps the press from the header, which then starts no click or resize of its own.
        // Other buttons and presses beside a box go on to the header.
        return press->button() == Qt::LeftButton && m_list.OnHeaderPress(press->position().toPoint());
    }

private:
    NxCompleteListControl& m_list;
};

NxCompleteListControl::NxCompleteListControl(QWidget* parent)
    : QTreeView(parent), m_model(new NxListModel(this)) {
    setModel(m_model);
    setItemDelegate(new CompleteListDelegate(this));
    NxSetUpFlatList(*this);
    // Without tracking, moves arrive only while a button is down and the hot cell would not follow
    // the pointer.
    setMouseTracking(true);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(1);
    // The cell check boxes are real widgets and do not move with the cells, so a changed column
    // width has to place them again.
    connect(header(), &QHeaderView::sectionResized, this, &NxCompleteListControl::RepositionCheckBoxes);
    // The filter sits on the viewport because that is the widget that gets the header's mouse
    // events.
    header()->viewport()->installEventFilter(new NxHeaderCheckFilter(*this));
    NxFocusViewOnScrollBarPress(*this);
}

NxCompleteListControl::~NxCompleteListControl() = default;

int NxCompleteListControl::InsertColumn(int index, const QString& heading, Qt::Alignment format, int width) {
    if (index < 0 || index > m_model->columnCount())
        index = m_model->columnCount();
    // Only the horizontal part of the alignment is kept; the text editor adds the vertical
    // centring itself.
    m_model->InsertColumn(index, heading, format & Qt::AlignHorizontal_Mask);
    header()->resizeSection(index, width);
    // In m_headerChecks -1 means no box, 0 unchecked and 1 checked. Inserting at the column's
    // place moves the states of later columns along with them.
    m_headerChecks.insert(m_headerChecks.begin() + std::min<size_t>(index, m_headerChecks.size()), -1);
    return index;
}

void NxCompleteListControl::SetHeaderCheckBox(int column, bool on) {
    if (column < 0 || column >= static_cast<int>(m_headerChecks.size()))
        return;
    // Switching a box on starts it unchecked, even when the column already had a checked one.
    m_headerChecks[column] = on ? 0 : -1;
    // A column with a box cannot be dragged to another width; without one it can again.
    header()->setSectionResizeMode(column, on ? QHeaderView::Fixed : QHeaderView::Interactive);
    PaintHeaderCheck(column);
}

bool NxCompleteListControl::HasHeaderCheckBox(int column) const {
    return column >= 0 && column < static_cast<int>(m_headerChecks.size()) && m_headerChecks[column] >= 0;
}

// Changes nothing for a column without a box or when the state is already right, and emits no
// signal.
void NxCompleteListControl::SetHeaderCheck(int column, bool checked) {
    if (!HasHeaderCheckBox(column) || m_headerChecks[column] == (checked ? 1 : 0))
        return;
    m_headerChecks[column] = checked ? 1 : 0;
    PaintHeaderCheck(column);
}

bool NxCompleteListControl::GetHeaderCheck(int column) const {
    return HasHeaderCheckBox(column) && m_headerChecks[column] == 1;
}

void NxCompleteListControl::PaintHeaderCheck(int column) {
    // The box is the header item's picture, so the style keeps the heading beside it.
    QVariant picture;
    if (HasHeaderCheckBox(column)) {
        // The same metric gives the size in HeaderCheckRect, so the area that takes the press
        // matches the picture.
        const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
        QPixmap box(side, side);
        box.fill(Qt::transparent);
        QPainter painter(&box);
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = box.rect();
        option.state = QStyle::State_Enabled | (m_headerChecks[column] == 1 ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
        // The pixmap must not be under a painter any more when it is copied into the picture.
        painter.end();
        picture = box;
    }
    // For a column without a box the picture is still an empty value, which removes an earlier
    // one.
    m_model->setHeaderData(column, Qt::Horizontal, picture, Qt::DecorationRole);
    header()->viewport()->update();
}

QRect NxCompleteListControl::HeaderCheckRect(int column) const {
    if (!HasHeaderCheckBox(column))
        return {};
    const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int left = header()->sectionViewportPosition(column) + HeaderMargin(*header());
    // In the header viewport's coordinates and centred in its height: a header 24 high with a box
    // of 14 puts the top at 5.
    return QRect(left, (header()->height() - side) / 2, side, side);
}

bool NxCompleteListControl::OnHeaderPress(const QPoint& at) {
    const int column = header()->logicalIndexAt(at);
    // A little room around the box, so a click just beside it counts.
    if (!HasHeaderCheckBox(column) || !HeaderCheckRect(column).adjusted(-3, -3, 3, 3).contains(at))
        return false;
    // The state is not flipped here; the receiver calls SetHeaderCheck when it accepts the click.
    emit HeaderCheckClicked(column);
    return true;
}

// A negative row is refused, while one past the end appends: with four rows, 9 becomes 4.
int NxCompleteListControl::InsertItem(int row, const QString& text) {
    if (row < 0)
        return -1;
    row = m_model->InsertRow(std::min(row, m_model->rowCount()), {text});
    if (row < 0)
        return -1;
    // The row's entry must exist before MakeRecord, which indexes m_records by row. The first cell
    // starts as read-only kind 1; the others have no record and so read as kind 0.
    m_records.insert(m_records.begin() + row, std::vector<std::unique_ptr<CellRecord>>());
    MakeRecord(row, 0, 1);
    return row;
}

bool NxCompleteListControl::SetItemText(int row, int column, const QString& text) {
    NxCellRecord* cell = m_model->Cell(row, column);
    if (!cell)
        return false;
    cell->text = text;
    m_model->CellChanged(row, column);
    return true;
}

QString NxCompleteListControl::GetItemText(int row, int column) const {
    const NxCellRecord* cell = m_model->Cell(row, column);
    return cell ? cell->text : QString();
}

NxCompleteListControl::CellRecord* NxCompleteListControl::Record(int row, int column) {
    return const_cast<CellRecord*>(GetCellRecord(row, column));
}

// A row's vector reaches only as far as its last column with a record, so a null answer is normal
// and means a plain cell.
const NxCompleteListControl::CellRecord* NxCompleteListControl::GetCellRecord(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(m_records.size()) || column < 0 ||
        column >= static_cast<int>(m_records[row].size()))
        return nullptr;
    return m_records[row][column].get();
}

// Starts the cell afresh: an earlier record is dropped with its parameter, choices and notify
// flag, so callers fill these in afterwards. Null means a kind outside 0 to 11 or a cell position
// that is refused.
NxCompleteListControl::CellRecord* NxCompleteListControl::MakeRecord(int row, int column, int kind) {
    if (kind < 0 || kind > 11 || row < 0 || row >= m_model->rowCount() || column < 0)
        return nullptr;
    auto& cells = m_records[row];
    if (column >= static_cast<int>(cells.size()))
        cells.resize(column + 1);
    if (cells[column] && cells[column]->control)
        delete cells[column]->control.data();
    cells[column] = std::make_unique<CellRecord>();
    cells[column]->kind = kind;
    m_model->CellChanged(row, column);
    return cells[column].get();
}

bool NxCompleteListControl::SetCellKind(int row, int column, int kind) {
    return MakeRecord(row, column, kind) != nullptr;
}

QRect NxCompleteListControl::CellRect(int row, int column) const {
    return visualRect(m_model->index(row, column));
}

QRect NxCompleteListControl::CentreSquare(const QRect& cell) const {
    // The square is never narrower than the style's check mark, so the box is never cut off.
    const int side =
        std::max(cell.height() - 2, style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 2);
    // A cell 100 wide and 20 high with a check mark of 14 has a side of 18 and an inset of 41,
    // leaving a strip 18 wide at the full height. A cell only 10 wide gets an inset of -4, and the
    // box reaches over both edges.
    const int inset = cell.width() / 2 - side / 2;
    return cell.adjusted(inset, 0, -inset, 0);
}

bool NxCompleteListControl::SetCellTextEditor(int row, int column, int kind, int parameter, bool notify) {
    CellRecord* record = MakeRecord(row, column, kind);
    if (!record)
        return false;
    record->parameter = parameter;
    record->notify = notify;
    // Only these two kinds get a widget here; for the rest the record alone is enough.
    if (kind != 3 && kind != 10)
        return true;
    // Creating the editor can move the focus, so the list takes it back if it had it before.
    const bool hadFocus = hasFocus();
    // The editor carries the row and column given here, and CommitCell writes to that cell. Its
    // text is read now; ShowHotControl refreshes it for kind 3 only, so a kind 10 cell needs its
    // text before this call.
    auto* editor = new CInPlaceEdit(row, column, GetItemText(row, column), parameter, false, kind == 3);
    editor->setAlignment(m_model->GetAlignment(column) | Qt::AlignVCenter);
    editor->setReadOnly(kind == 10);
    editor->Create(this, CellRect(row, column), NextEditorId());
    // Stays hidden until the pointer makes this the hot cell.
    editor->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    connect(editor, &CInPlaceEdit::BeginLabelEdit, this,
            [this](const NxLabelEdit& edit) { BeginLabelEdit(edit.row, edit.column); });
    connect(editor, &CInPlaceEdit::EndLabelEdit, this, &NxCompleteListControl::CommitCell);
    record->control = editor;
    return true;
}

bool NxCompleteListControl::SetCellCheckBox(int row, int column, int kind, const QString& caption,
                                            bool notify) {
    CellRecord* record = MakeRecord(row, column, kind);
    if (!record)
        return false;
    record->notify = notify;
    if (kind != 11)
        return true;
    auto* box = new CInPlaceButton(row, column, caption, false, false);
    box->Create(this, CentreSquare(CellRect(row, column)), NextEditorId());
    // Sent for a change by SetCellCheck as well as for a click, and whatever the notify flag says.
    connect(box, &QCheckBox::toggled, this, [this, row, column] { emit CellCheckChanged(row, column); });
    record->control = box;
    return true;
}

bool NxCompleteListControl::SetCellEditor(int row, int column, int kind, const QStringList* choices,
                                          bool notify) {
    CellRecord* record = MakeRecord(row, column, kind);
    if (!record)
        return false;
    // The record keeps the caller's pointer and not a copy, so the list of choices has to live as
    // long as the record uses it.
    record->choices = choices;
    record->notify = notify;
    if (kind != 9)
        return true;
    // Without choices the drop-down is made with an empty list.
    auto* drop = new CInPlaceDropdown(row, column, choices ? *choices : QStringList(),
                                      GetItemText(row, column), false);
    drop->Create(this, CellRect(row, column), NextEditorId(), false);
    drop->hide();
    connect(drop, &CInPlaceDropdown::EndLabelEdit, this, &NxCompleteListControl::CommitCell);
    record->control = drop;
    return true;
}

int NxCompleteListControl::GetCellKind(int row, int column) const {
    const CellRecord* record = GetCellRecord(row, column);
    return record ? record->kind : 0;
}

// False for a cell that has no check box; the state is then left untouched.
bool NxCompleteListControl::GetCellCheck(int row, int column, int& state) const {
    const CellRecord* record = GetCellRecord(row, column);
    auto* box = record && record->kind == 11 ? qobject_cast<QCheckBox*>(record->control.data()) : nullptr;
    if (!box)
        return false;
    state = box->isChecked() ? 1 : 0;
    return true;
}

bool NxCompleteListControl::SetCellCheck(int row, int column, int state) {
    CellRecord* record = Record(row, column);
    auto* box = record && record->kind == 11 ? qobject_cast<QCheckBox*>(record->control.data()) : nullptr;
    if (!box)
        return false;
    box->setChecked(state != 0);
    return true;
}

// Handles kind 11 alone, because the other controls get their place anew each time ShowHotControl
// shows them.
void NxCompleteListControl::RepositionCheckBoxes() {
    for (int row = 0; row < static_cast<int>(m_records.size()); ++row)
        for (int column = 0; column < static_cast<int>(m_records[row].size()); ++column) {
            CellRecord* record = m_records[row][column].get();
            if (record && record->kind == 11 && record->control) {
                record->control->setGeometry(CentreSquare(CellRect(row, column)));
                record->control->show();
            }
        }
}

void NxCompleteListControl::DeleteAllItems() {
    for (auto& cells : m_records)
        for (auto& record : cells)
            if (record && record->control)
                delete record->control.data();
    m_records.clear();
    // -2 stands for no hot cell; Record finds nothing there. It is reset together with the editing
    // state before the rows go, so neither refers to a row that is gone.
    m_nHotRow = m_nHotColumn = -2;
    m_bEditing = false;
    m_model->RemoveAllRows();
}

// Empties the texts only; the cells keep their kinds and controls.
void NxCompleteListControl::ClearColumn(int column) {
    for (int row = 0; row < m_model->rowCount(); ++row)
        SetItemText(row, column, QString());
}

// Gives one line per row with a tab after each control, and an empty line at the end. Asking for
// winId() makes Qt create a native window for a control that has none.
QString NxCompleteListControl::DumpEditors() const {
    QString dump;
    for (int row = 0; row < static_cast<int>(m_records.size()); ++row) {
        for (int column = 0; column < static_cast<int>(m_records[row].size()); ++column) {
            const CellRecord* record = m_records[row][column].get();
            if (record && record->control)
                dump += QStringLiteral("V ID=%1 %2,%3 p=%4 h=%5\t")
                            .arg(record->control->property("controlId").toInt())
                            .arg(row)
                            .arg(column)
                            .arg(reinterpret_cast<quintptr>(record->control.data()))
                            .arg(static_cast<quintptr>(record->control->winId()));
        }
        dump += u'\n';
    }
    return dump + u'\n';
}

void NxCompleteListControl::HotTrack(int row, int column) {
    // During an edit the pointer may wander over other cells without taking the editor away.
    if (m_bEditing || (row == m_nHotRow && column == m_nHotColumn))
        return;
    if (m_model->rowCount() > 0) {
        if (CellRecord* hot = Record(m_nHotRow, m_nHotColumn); hot && hot->kind != 0 && hot->kind != 1) {
            if ((hot->kind == 3 || hot->kind == 7 || hot->kind == 9 || hot->kind == 10) && hot->control)
                hot->control->hide();
            // The repaint is only queued, so by the time it runs the hot cell has been reset below
            // and the frame is no longer drawn.
            if (hot->kind == 2)
                viewport()->update(CellRect(m_nHotRow, m_nHotColumn));
        }
    }
    // Cleared before the row is checked, so a pointer outside the cells leaves no hot cell.
    m_nHotRow = m_nHotColumn = -2;
    if (row < 0)
        return;
    m_nHotRow = row;
    m_nHotColumn = column;
    ShowHotControl();
}

void NxCompleteListControl::ShowHotControl() {
    CellRecord* record = Record(m_nHotRow, m_nHotColumn);
    if (!record)
        return;
    const QRect cell = CellRect(m_nHotRow, m_nHotColumn);
    if (record->kind == 2) {
        viewport()->update(cell);
        return;
    }
    if (!IsShownWhileHot(record->kind) || !record->control)
        return;
    QWidget* control = record->control;
    if (record->kind == 11)
        control->setGeometry(CentreSquare(cell));
    else if (record->kind == 10)
        control->setGeometry(cell.left() + 1, cell.top(),
                             cell.width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this),
                             cell.height());
    else
        control->setGeometry(cell.translated(1, 0));
    control->show();
    control->raise();
    // Read again from the model at each showing, because SetItemText may have changed the cell
    // since the control was made.
    const QString text = GetItemText(m_nHotRow, m_nHotColumn);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A text that is not among the choices gives -1, which leaves the combo box with no
        // current item.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
        if (record->kind == 7 && combo->lineEdit())
            combo->lineEdit()->deselect();
    } else if (record->kind == 3) {
        // The cast relies on kind 3 controls being made only by SetCellTextEditor.
        auto* edit = static_cast<CInPlaceEdit*>(control);
        edit->setText(text);
        edit->selectAll();
    }
}

void NxCompleteListControl::BeginLabelEdit(int row, int column) {
    CellRecord* record = Record(row, column);
    if (!record || !record->control)
        return;
    record->control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(record->control.data()))
        edit->selectAll();
    // From here HotTrack does nothing until the flag is cleared. A cell without a control returns
    // above and leaves the flag alone.
    m_bEditing = true;
}

void NxCompleteListControl::CommitCell(const NxLabelEdit& edit) {
    // A cancelled edit keeps the editing state until the next click, Up or Down.
    if (!edit.text)
        return;
    const CellRecord* record = GetCellRecord(edit.row, edit.column);
    QString text = *edit.text;
    if (record && (record->kind == 4 || record->kind == 8)) {
        // A cell that showed a 0x value keeps that form: typing 1F over "0x 10" gives "0x 1F".
        if (GetItemText(edit.row, edit.column).startsWith(QStringLiteral("0x")))
            text = QStringLiteral("0x ") + text;
        // Keeps what stands before the first dash and drops the character in front of it too: "0x
        // 1F - Fan" has its dash at 6 and is cut to 5 characters, "0x 1F". A dash at the start
        // leaves an empty text.
        if (const qsizetype dash = text.indexOf(u'-'); dash >= 0)
            text = text.left(std::max<qsizetype>(0, dash - 1));
    }
    SetItemText(edit.row, edit.column, text);
    // The receiver gets the text as it was entered, not the shortened one, and can already read
    // the new cell text from the list.
    if (record && record->notify)
        emit CellCommitted(edit.row, edit.column, *edit.text);
    m_bEditing = false;
}

void NxCompleteListControl::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Outside the cells both numbers are -1, which ends the hot state.
    HotTrack(index.isValid() ? index.row() : -1, index.column());
    QTreeView::mouseMoveEvent(event);
}

void NxCompleteListControl::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    if (m_bEditing) {
        // Cleared first, since HotTrack returns at once while an edit is on. The cell under the
        // pointer then becomes hot without waiting for a move.
        m_bEditing = false;
        HotTrack(index.isValid() ? index.row() : -1, index.column());
    }
    // Set ahead of the checks so that each early return leaves it on for mouseReleaseEvent; only a
    // press handed to the tree view clears it.
    m_bPressIgnored = true;
    if (!index.isValid())
        return;
    const int kind = GetCellKind(index.row(), index.column());
    if (kind == 2) {
        emit ItemActivated(index.row(), index.column());
        return;
    }
    // Read-only cells take no part in selecting, so a click on them leaves the selected row as it
    // is.
    if (kind == 1 || kind == 10)
        return;
    m_bPressIgnored = false;
    QTreeView::mousePressEvent(event);
}

void NxCompleteListControl::mouseReleaseEvent(QMouseEvent* event) {
    // A press the list ignored does not select or check on its release either.
    if (m_bPressIgnored && event->button() == Qt::LeftButton) {
        m_bPressIgnored = false;
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void NxCompleteListControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Taken and dropped, so the tree view starts no activation or editing of its own.
    event->accept();
}

void NxCompleteListControl::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        CopySelectedRow();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        event->accept();
        const CellRecord* hot = GetCellRecord(m_nHotRow, m_nHotColumn);
        // Up and Down walk only through hot cells of kinds 3 to 5; elsewhere the key is swallowed
        // and the selection does not move.
        if (!hot || hot->kind < 3 || hot->kind > 5)
            return;
        const int row = m_nHotRow, column = m_nHotColumn;
        if (key == Qt::Key_Down && row + 1 < m_model->rowCount()) {
            // HotTrack would refuse to move while the editing flag is set.
            m_bEditing = false;
            HotTrack(row + 1, column);
        } else if (key == Qt::Key_Up && row > 0) {
            m_bEditing = false;
            HotTrack(row - 1, column);
        }
        // Uses the hot cell as it is after the move. At the first or last row nothing has moved,
        // and the edit begins again in the same cell: with five rows, Down in row 4 stays in row
        // 4.
        BeginLabelEdit(m_nHotRow, m_nHotColumn);
        return;
    }
    const QString typed = event->text();
    // Printable keys, the blank included, are kept from the tree view, whose search by typed
    // letters would move the current row.
    if (typed.size() == 1 && typed[0].isPrint()) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void NxCompleteListControl::CopySelectedRow() {
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // With several rows selected only the topmost is copied; the selection's order is not by row,
    // so the least number is looked for.
    int row = selected.front().row();
    for (const QModelIndex& index : selected)
        row = std::min(row, index.row());
    QStringList texts;
    for (int column = 0; column < m_model->columnCount(); ++column)
        texts.append(GetItemText(row, column));
    // Two cells "a" and "b" become "a  |  b". An empty result leaves the clipboard as it was.
    const QString text = texts.join(QStringLiteral("  |  "));
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void NxCompleteListControl::resizeEvent(QResizeEvent* event) {
    // The tree view lays itself out first, so the cell rectangles used for the check boxes are the
    // new ones.
    QTreeView::resizeEvent(event);
    RepositionCheckBoxes();
}

void NxCompleteListControl::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    // Selected rows can look different with and without the focus, so the whole viewport is
    // repainted.
    viewport()->update();
}

void NxCompleteListControl::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}
