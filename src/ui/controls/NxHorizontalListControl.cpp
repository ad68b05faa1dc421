/*
 * Implements a settings table whose last column is edited through temporary widgets laid over the
 * cell. A row record kept beside the model holds the editor kind; the delegate reads it to choose
 * the drawing, and the mouse and key handlers read it to decide whether EditCell may open an
 * editor. EditCell connects the editor's EndLabelEdit signal to CommitCell, which restores
 * prefixes, writes the model and tells listeners when the row asked for it. Records and model rows
 * share their index, so rows have to be added through InsertItem for both to stay in step.
 */
#include "ui/controls/NxHorizontalListControl.h"

#include "ui/controls/NxFlatListSetup.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Grey read-only values; choice values drawn with their drop-down arrow.
class HorizontalListDelegate : public QStyledItemDelegate {
public:
    explicit HorizontalListDelegate(NxHorizontalListControl* list)
        : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const NxHorizontalListControl::RowRecord* record = m_list->GetRowRecord(index.row());
        const bool value = index.column() == m_list->GetModel()->columnCount() - 1;
        if (!value || !record) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        if (record->kind == 0) {
            QStyleOptionViewItem grey = option;
            grey.palette.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
            QStyledItemDelegate::paint(painter, grey, index);
            return;
        }
        // Kinds 1 to 4 open a plain field, so they get no arrow; 5 to 7 are drawn by hand below.
        if (record->kind < 5) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect rect = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(rect.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data().toString());
        const int arrowWidth = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
        QStyleOption arrow;
        arrow.initFrom(m_list);
        // QRect::right() is the last pixel inside, hence the + 1: with right() at 99 and a 17
        // pixel arrow the button starts at 83 and ends at 99.
        arrow.rect = QRect(rect.right() - arrowWidth + 1, rect.top(), arrowWidth, rect.height() - 1);
        painter->fillRect(arrow.rect, option.palette.color(QPalette::Button));
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawRect(arrow.rect.adjusted(0, 0, -1, -1));
        arrow.palette.setColor(QPalette::ButtonText,
                               option.palette.color(QPalette::Active, QPalette::ButtonText));
        m_list->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, m_list);
        painter->restore();
    }

private:
    NxHorizontalListControl* m_list;
};

} // namespace

NxHorizontalListControl::NxHorizontalListControl(QWidget* parent)
    : QTreeView(parent), m_model(new NxListModel(this)) {
    setModel(m_model);
    setItemDelegate(new HorizontalListDelegate(this));
    NxSetUpFlatList(*this);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(1);
    NxFocusViewOnScrollBarPress(*this);
}

NxHorizontalListControl::~NxHorizontalListControl() = default;

int NxHorizontalListControl::InsertColumn(int index, const QString& heading, Qt::Alignment format,
                                          int width) {
    // An index out of range appends; the caller gets the index really used.
    if (index < 0 || index > m_model->columnCount())
        index = m_model->columnCount();
    m_model->InsertColumn(index, heading, format & Qt::AlignHorizontal_Mask);
    header()->resizeSection(index, width);
    return index;
}

int NxHorizontalListControl::InsertItem(int row, const QString& text) {
    if (row < 0)
        return -1;
    row = std::min(row, m_model->rowCount());
    // The new record is read-only (kind 0) until SetRowKind. Its position is clamped on its own,
    // since the model is reachable through GetModel and may hold more rows than there are records.
    m_records.insert(m_records.begin() + std::min<size_t>(row, m_records.size()), RowRecord{});
    return m_model->InsertRow(row, {text});
}

bool NxHorizontalListControl::SetItemText(int row, int column, const QString& text) {
    NxCellRecord* cell = m_model->Cell(row, column);
    if (!cell)
        return false;
    cell->text = text;
    m_model->CellChanged(row, column);
    return true;
}

QString NxHorizontalListControl::GetItemText(int row, int column) const {
    const NxCellRecord* cell = m_model->Cell(row, column);
    return cell ? cell->text : QString();
}

void NxHorizontalListControl::SetRowKind(int row, int kind, int parameter) {
    if (row < 0 || row >= m_model->rowCount() || row >= static_cast<int>(m_records.size()) || kind < 0 ||
        kind > 7)
        return;
    m_records[row].kind = kind;
    m_records[row].parameter = parameter;
    m_model->RowChanged(row);
}

// Keeps the pointer, not a copy: the list of strings must outlive its use by the row. EditCell
// reads it each time an editor opens, so later changes to the list show up there.
void NxHorizontalListControl::SetRowChoices(int row, const QStringList* choices) {
    if (row >= 0 && row < m_model->rowCount() && row < static_cast<int>(m_records.size()) && choices)
        m_records[row].choices = choices;
}

void NxHorizontalListControl::SetRowNotify(int row) {
    if (row >= 0 && row < m_model->rowCount() && row < static_cast<int>(m_records.size()))
        m_records[row].notify = true;
}

const NxHorizontalListControl::RowRecord* NxHorizontalListControl::GetRowRecord(int row) const {
    return row >= 0 && row < static_cast<int>(m_records.size()) ? &m_records[row] : nullptr;
}

// A press that hits no cell is dropped before the base class sees it, so the selection stays. On a
// row ItemActivated goes out first, whichever button was pressed, and before the base class moves
// the selection.
void NxHorizontalListControl::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    emit ItemActivated(index.row());
    QTreeView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const RowRecord* record = GetRowRecord(index.row());
    if (!record || record->kind == 0)
        return;
    if (index.column() == LastColumn())
        EditCell(index.row(), record->kind, -1);
    else
        setCurrentIndex(index);
}

// A printable character opens the editor of the selected row; other keys, and those with Control
// held, go to the tree view. The character is accepted even when no row is selected or the row is
// read-only, so it does not travel on to the parent.
void NxHorizontalListControl::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        const QModelIndexList selected = selectionModel()->selectedRows();
        if (selected.isEmpty())
            return;
        const int row = selected.front().row();
        const RowRecord* record = GetRowRecord(row);
        if (record && record->kind != 0)
            EditCell(row, record->kind, typed[0].unicode());
        return;
    }
    QTreeView::keyPressEvent(event);
}

void NxHorizontalListControl::EditCell(int row, int kind, int character) {
    const int last = LastColumn();
    if (row < 0 || row >= m_model->rowCount() || last < 0)
        return;
    const QModelIndex value = m_model->index(row, last);
    scrollTo(value, QAbstractItemView::EnsureVisible);
    QRect rect = visualRect(value);
    if (!rect.isValid())
        return;
    const QRect client = viewport()->rect();
    // A value cell outside the window scrolls into it first.
    if (rect.left() < 0 || rect.left() > client.right()) {
        // rect.left() is relative to the viewport, so adding it to the scroll position brings the
        // cell's left edge to 0, as far as the bar's range allows: at position 50 with the edge at
        // -30 the bar goes to 20.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + rect.left());
        rect = visualRect(value);
    }
    rect.setLeft(rect.left() + 4);
    rect.setRight(std::min(rect.right(), client.right()));
    const RowRecord* record = GetRowRecord(row);
    const int parameter = record ? record->parameter : -1;
    const QStringList choices = record && record->choices ? *record->choices : QStringList();
    const Qt::Alignment alignment = m_model->GetAlignment(last) | Qt::AlignVCenter;
    QString text = GetItemText(row, last);
    // Cuts the three characters of "0x ", so "0x 1F" is edited as "1F"; CommitCell puts the prefix
    // back.
    if ((kind == 2 || kind == 6) && text.startsWith(QStringLiteral("0x"))) {
        // The "0x " prefix stays visible left of the editor.
        text = text.mid(3);
        rect.setLeft(rect.left() + 15);
    }
    if (kind == 5 || kind == 6 || kind == 7)
        rect.translate(0, -2);
    // Called before Create, which shows the editor, so that no report can be missed. It is generic
    // because the signal belongs to the editor's own class.
    auto track = [this](auto* editor) {
        connect(editor, &std::remove_pointer_t<decltype(editor)>::EndLabelEdit, this,
                &NxHorizontalListControl::CommitCell);
        m_openEditor = editor;
    };
    switch (kind) {
    case 1: {
        if (character >= 0) {
            text = QString(QChar(character));
        } else if (const qsizetype at = text.indexOf(QStringLiteral(">>")); at >= 0) {
            // Keeps what stands before the arrows and drops the blank between: "12 >> 34" has them
            // at 3, so "12" remains.
            text = text.left(std::max<qsizetype>(0, at - 1));
            while (text.endsWith(u' '))
                text.chop(1);
        }
        auto* editor = new CInPlaceEdit(row, last, text, parameter, true, false);
        track(editor);
        editor->setAlignment(alignment);
        editor->Create(this, rect, kTextEditorId);
        break;
    }
    case 2:
    case 3: {
        NxFixedDigitEdit* editor =
            kind == 2 ? static_cast<NxFixedDigitEdit*>(new CInPlaceHexEdit(row, last, text, parameter))
                      : new CInPlaceBinaryEdit(row, last, text, parameter);
        track(editor);
        editor->setAlignment(alignment);
        editor->Create(this, rect, kind == 2 ? kHexEditorId : kBinaryEditorId);
        break;
    }
    case 4: {
        auto* editor = new CInPlaceIP(row, last, text);
        track(editor);
        // On false the editor has already scheduled its own deletion; until that runs m_openEditor
        // would still point to it.
        if (!editor->Create(this, rect, kAddressEditorId))
            m_openEditor = nullptr;
        break;
    }
    case 5:
    case 6: {
        auto* editor = new CInPlaceDropdown(row, last, choices, text, true);
        track(editor);
        editor->Create(this, rect, kTextEditorId, true);
        // Create selects a choice that begins with the text; this puts the cell's exact text back,
        // also when no choice matches.
        editor->setEditText(text);
        editor->setFocus(Qt::OtherFocusReason);
        if (kind == 5)
            editor->showPopup();
        break;
    }
    case 7: {
        // An empty text starts at the first choice. A text that is not among the choices gives
        // choices.size(), which CInPlaceList::Create turns into no selection.
        const qsizetype equal = text.isEmpty() ? 0 : choices.indexOf(text);
        auto* editor =
            new CInPlaceList(row, last, choices, static_cast<int>(equal < 0 ? choices.size() : equal));
        track(editor);
        editor->Create(this, rect, kTextEditorId);
        editor->showPopup();
        break;
    }
    default:
        break;
    }
}

void NxHorizontalListControl::CommitCell(const NxLabelEdit& edit) {
    if (!edit.text)
        return;
    const RowRecord* record = GetRowRecord(edit.row);
    const QString current = GetItemText(edit.row, edit.column);
    QString text = *edit.text;
    if (m_model->HasCheckBoxes() && text != current)
        if (NxCellRecord* first = m_model->Cell(edit.row, 0)) {
            first->checked = true;
            m_model->CellChanged(edit.row, 0);
        }
    if (record && (record->kind == 2 || record->kind == 6)) {
        if (current.startsWith(QStringLiteral("0x")))
            text = QStringLiteral("0x ") + text;
        // A picked choice may carry a description after a dash: "0x 1F - name" has the dash at 6,
        // so the first five characters, "0x 1F", are stored.
        if (const qsizetype dash = text.indexOf(u'-'); dash >= 0)
            text = text.left(std::max<qsizetype>(0, dash - 1));
    }
    SetItemText(edit.row, edit.column, text);
    // Listeners get the editor's own text, without the prefix added or the description cut above.
    if (record && record->notify)
        emit CellCommitted(edit.row, edit.column, *edit.text);
}
