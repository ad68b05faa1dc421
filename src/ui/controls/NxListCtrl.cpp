/*
 * Shows rows of NxCellRecord cells kept in an NxListModel and lets the user sort, select and edit
 * them. Setters write into a cell record and announce the change through the model; the delegate
 * then reads the same record back when it paints, with fonts and pictures taken from the list.
 * With cell editing on, the list keeps its own current cell beside the view's selection. An edit
 * runs from BeginCellEdit through the in-place editor or the dialog to EndEdit, and m_nEditRow is
 * 0 or more for that whole time, which blocks a second edit.
 */
#include "ui/controls/NxListCtrl.h"

#include "ui/controls/NxFlatListSetup.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxListViewControl.h"
#include "ui/controls/NxThemeHelper.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Comparison helpers

int CompareInt32(int32_t a, int32_t b) {
    // Comparing instead of subtracting keeps the sign right at the ends of the range: the smallest
    // int32_t minus 1 would overflow, while this gives -1.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The int result cannot hold a 64-bit difference, so just the sign is returned: 5000000000 against
// 1 gives 1.
int CompareInt64(int64_t a, int64_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Fractions count: 0.5 against 0.2 gives 1, where the difference 0.3 cut to an int would be 0 and
// read as equal.
int CompareFloat(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The size of the result has no meaning, just its sign; "abc" and "ABC" give 0.
int CompareTextNoCase(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------------------------
// Inline editor

NxInlineEdit::NxInlineEdit(QWidget* parent) : QLineEdit(parent) {
    // Sets the id property, so that the open editor can be found among the viewport's children by
    // control id.
    setProperty(kControlIdProperty, NxListCtrl::kInlineEditId);
    setFrame(true);
}

// Turns the ways an edit can end into one signal. The list closes the editor from the slot, so a
// second signal would reach it after the edit is over.
void NxInlineEdit::Notify(bool escape) {
    if (m_bNotified)
        return;
    // Set before the signal goes out: the list's slot moves the focus away from the editor, which
    // comes back here through focusOutEvent while the emit is still running.
    m_bNotified = true;
    if (escape)
        emit EscapePressed();
    else
        emit KillFocus();
}

bool NxInlineEdit::event(QEvent* event) {
    // Qt asks with ShortcutOverride before it looks for a matching shortcut. Accepting it makes
    // Enter and Escape arrive in keyPressEvent as plain keys instead of setting off a shortcut of
    // the window.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void NxInlineEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        // An accepted key stops here. Passed on to the parents, Escape could close a dialog that
        // holds the list and Enter could press its default button.
        event->accept();
        Notify(key == Qt::Key_Escape);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NxInlineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Opening the editor's own context menu takes the focus with PopupFocusReason; the edit has to
    // outlive that, or Paste from the menu would have no editor left to work on.
    if (event->reason() != Qt::PopupFocusReason)
        Notify(false);
}

// ---------------------------------------------------------------------------------------------
// "Edit Value" dialog

NxListCtrlEditDlg::NxListCtrlEditDlg(const QString& text, QWidget* parent)
    : NxLumenDialog(0, parent), m_strText(text), m_pEdit(new QPlainTextEdit(this)),
      m_pOK(new QPushButton(QStringLiteral("OK"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Edit Value"));
    setSizeGripEnabled(true);
    m_pEdit->setProperty(kControlIdProperty, 100);
    m_pOK->setProperty(kControlIdProperty, 1);
    m_pCancel->setProperty(kControlIdProperty, 2);
    QFont courier(QStringLiteral("Courier New"), 10);
    // The style hint makes Qt choose another typewriter face where Courier New is not installed.
    courier.setStyleHint(QFont::TypeWriter);
    m_pEdit->setFont(courier);
    // Lines are not wrapped, so a line break seen in the box is a real one in the cell's text;
    // long lines are reached with the scroll bar.
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pEdit->setMinimumSize(150, 75);
    m_pEdit->setPlainText(text);
    for (QPushButton* button : {m_pOK, m_pCancel})
        button->setFixedSize(50, 20);
    m_pOK->setDefault(true);
    WireStandardButtons();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(5, 5, 5, 5);
    root->addWidget(m_pEdit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->addWidget(m_pOK);
    buttons->addWidget(m_pCancel);
    buttons->addStretch(1);
    root->addLayout(buttons);

    // 450 x 80 dialog units in the dialog's font.
    const QFontMetrics metrics(font());
    // The average letter width, rounded: the 52 letters' width is divided by 26, then 1 is added
    // before halving. A width of 390 gives 15, then 16 / 2 = 8, which is 7.5 rounded up.
    const int baseX =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
             26 +
         1) /
        2;
    const int baseY = metrics.height();
    // A horizontal dialog unit is a quarter of the average letter width and a vertical one an
    // eighth of the font height. With 8 and 16 the dialog becomes 900 x 160 pixels.
    resize(450 * baseX / 4, 80 * baseY / 8);
    m_pEdit->setFocus();
}

// Until OK is pressed GetText answers the text the dialog was opened with, so a cancelled dialog
// leaves it as it was. The copy is made before the base class handles OK, so the new text is ready
// for whoever reads it next.
void NxListCtrlEditDlg::OnOK() {
    m_strText = m_pEdit->toPlainText();
    NxLumenDialog::OnOK();
}

// ---------------------------------------------------------------------------------------------
// Painting

class NxListCtrlDelegate : public QStyledItemDelegate {
public:
    explicit NxListCtrlDelegate(NxListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // This is null for a column the row has no cell for, such as one added after the row; the
        // background is still filled below, but no picture or text is drawn.
        const NxCellRecord* cell = m_list->GetModel()->Cell(index.row(), index.column());
        const QPalette& palette = m_list->palette();
        QColor text = palette.color(QPalette::Active, QPalette::Text);
        QColor back = palette.color(QPalette::Active, QPalette::Base);
        if (cell) {
            // Grey wins over the cell's own colours: the text takes the disabled colour and the
            // background stays the list's base colour.
            if (cell->grey) {
                text = palette.color(QPalette::Disabled, QPalette::Text);
            } else {
                if (cell->textColour >= 0)
                    text = ColourFromRef(cell->textColour);
                if (cell->backColour >= 0)
                    back = ColourFromRef(cell->backColour);
            }
        }
        const bool selected = option.state & QStyle::State_Selected;
        // Selection colours are used just while cell editing is off; with editing on, the frame
        // drawn further down marks the current cell instead. A selected row takes this branch even
        // in a disabled list, so the selection outranks both the disabled look and the cell's
        // colours.
        if (!m_list->IsCellEditEnabled() && selected) {
            if (m_list->hasFocus() || m_list->GetKeepSelectionHighlight()) {
                text = palette.color(QPalette::Active, QPalette::HighlightedText);
                back = palette.color(QPalette::Active, QPalette::Highlight);
            } else {
                // Without the focus a selected row fades to the button colour, unless the list was
                // told to keep the highlight.
                text = palette.color(QPalette::Active, QPalette::WindowText);
                back = palette.color(QPalette::Active, QPalette::Button);
            }
        } else if (!m_list->isEnabled()) {
            text = palette.color(QPalette::Disabled, QPalette::Text);
            back = palette.color(QPalette::Active, QPalette::Button);
        }
        const QRect rect = option.rect;
        if (rect.isEmpty())
            return;
        painter->save();
        // The lowest pixel row of the cell is left unfilled, so neighbouring rows stay apart by
        // one line.
        painter->fillRect(rect.adjusted(0, 0, 0, -1), back);
        int imagePart = 0;
        const std::vector<QPixmap>& images = m_list->GetCellImages();
        // The image number is checked against the pictures at hand, so -1 (no image) or a number
        // beyond the list draws no picture and takes no room from the text.
        if (cell && !images.empty() && cell->image >= 0 && cell->image < static_cast<int>(images.size())) {
            const QPixmap& image = images[cell->image];
            // A picture higher or wider than the cell would otherwise spill into its neighbours.
            painter->setClipRect(rect);
            painter->drawPixmap(rect.left() + m_list->GetImageInset(), rect.center().y() - image.height() / 2,
                                image);
            painter->setClipping(false);
            imagePart = image.width() + 1;
        }
        const QString label = cell ? cell->text : QString();
        if (!label.isEmpty()) {
            const int margin = m_list->GetTextMargin();
            // With the cell's left edge at 100, a picture 16 wide and a margin of 1, the text
            // starts at 100 + 17 + 1 = 118. Both corners are inclusive, hence right() and
            // bottom().
            const QRect textRect(QPoint(rect.left() + imagePart + margin, rect.top()),
                                 QPoint(rect.right() - margin, rect.bottom()));
            const QFont font = m_list->GetCellFont(index.row(), index.column());
            painter->setFont(font);
            painter->setPen(text);
            // The text is shortened with the metrics of the font it is drawn in, since italic and
            // fixed-width cells measure differently from the list's font.
            const QString shown = QFontMetrics(font).elidedText(label, Qt::ElideRight, textRect.width());
            const Qt::Alignment align = m_list->GetModel()->GetAlignment(index.column());
            painter->drawText(textRect, Qt::TextSingleLine | Qt::AlignVCenter | align, shown);
        }
        // Modes 1 and 2 both get the frame of the current cell, though BeginCellEdit opens an edit
        // for mode 1 alone.
        if (m_list->IsCellEditEnabled() && index.row() == m_list->GetCurrentRow() &&
            index.column() == m_list->GetCurrentColumn() && cell &&
            (cell->editMode == 1 || cell->editMode == 2)) {
            painter->setPen(palette.color(QPalette::Active, QPalette::Highlight));
            painter->setBrush(Qt::NoBrush);
            // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's height.
            // In a cell 20 high it covers rows 0 to 18, the same rows as the fill above.
            painter->drawRect(rect.adjusted(1, 0, -1, -2));
        }
        painter->restore();
    }

private:
    // The list is also the delegate's parent object, so it outlives this pointer.
    NxListCtrl* m_list;
};

// ---------------------------------------------------------------------------------------------
// List

NxListCtrl::NxListCtrl(NxListCtrlCompare compare, qintptr sortParam, QWidget* parent)
    : QTreeView(parent), m_model(new NxListModel(this)), m_compare(std::move(compare)),
      m_sortParam(sortParam) {
    // The model has to be set before the list is used: selectionModel() and the header's sections
    // come into being with it.
    setModel(m_model);
    setItemDelegate(new NxListCtrlDelegate(this));
    NxSetUpFlatList(*this);
    header()->setSectionsClickable(true);
    // Lets a column be dragged down to one pixel instead of stopping at the style's minimum.
    header()->setMinimumSectionSize(1);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A divider double-click fits the widest cell (not the view's own size hint).
    disconnect(header(), SIGNAL(sectionHandleDoubleClicked(int)), this, SLOT(resizeColumnToContents(int)));
    connect(header(), &QHeaderView::sectionHandleDoubleClicked, this, &NxListCtrl::OnDividerDoubleClicked);
    connect(header(), &QHeaderView::sectionClicked, this, &NxListCtrl::OnHeadingClicked);
    // A click on a scroll bar first takes the focus, which ends an open in-place edit.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        bar->installEventFilter(this);
}

NxListCtrl::~NxListCtrl() = default;

bool NxListCtrl::eventFilter(QObject* watched, QEvent* event) {
    // The press is not swallowed: the scroll bar still gets it after the focus has moved to the
    // list.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == verticalScrollBar() || watched == horizontalScrollBar()))
        setFocus(Qt::MouseFocusReason);
    return QTreeView::eventFilter(watched, event);
}

// An index past the end appends: 10 in a list of 3 rows gives row 3. A negative one inserts
// nothing and answers -1, so callers have to use the returned row and not the index they passed.
int NxListCtrl::InsertItem(int index, const QString& text, int image) {
    if (index < 0)
        return -1;
    const int row = m_model->InsertRow(std::min(index, GetItemCount()), {text});
    if (row >= 0)
        m_model->Cell(row, 0)->image = image;
    return row;
}

int NxListCtrl::AddItem(const QString& text, int image) {
    return InsertItem(GetItemCount(), text, image);
}

bool NxListCtrl::DeleteItem(int index) {
    return m_model->RemoveRow(index);
}

bool NxListCtrl::DeleteAllItems() {
    m_model->RemoveAllRows();
    return true;
}

int NxListCtrl::GetItemCount() const {
    return m_model->rowCount();
}

// The value belongs to the row and is kept in its cell 0. The answer is 0 for a missing row as
// well, so 0 cannot tell the two apart.
qintptr NxListCtrl::GetItemData(int index) const {
    const NxCellRecord* cell = m_model->Cell(index, 0);
    return cell ? cell->userData : 0;
}

bool NxListCtrl::SetItemData(int index, qintptr value) {
    NxCellRecord* cell = m_model->Cell(index, 0);
    if (!cell)
        return false;
    cell->userData = value;
    return true;
}

QString NxListCtrl::GetItemText(int row, int column) const {
    const NxCellRecord* cell = m_model->Cell(row, column);
    return cell ? cell->text : QString();
}

bool NxListCtrl::SetItemText(int row, int column, const QString& text, bool onlyIfChanged) {
    NxCellRecord* cell = m_model->Cell(row, column);
    if (!cell)
        return false;
    // An equal text counts as success but sends no change signal, which spares a repaint when the
    // same values are written again and again.
    if (onlyIfChanged && cell->text == text)
        return true;
    cell->text = text;
    m_model->CellChanged(row, column);
    return true;
}

bool NxListCtrl::SetItemImage(int row, int column, int image) {
    NxCellRecord* cell = m_model->Cell(row, column);
    if (!cell)
        return false;
    cell->image = image;
    m_model->CellChanged(row, column);
    return true;
}

int NxListCtrl::InsertColumn(int index, const QString& heading, Qt::Alignment format, int width, int) {
    // An index out of range appends the column, so the returned index is the one to use from here
    // on.
    if (index < 0 || index > m_model->columnCount())
        index = m_model->columnCount();
    m_model->InsertColumn(index, heading, format & Qt::AlignHorizontal_Mask);
    // The header has a section for the new column just after the model has announced it, so the
    // width comes second.
    header()->resizeSection(index, width);
    return index;
}

void NxListCtrl::DeleteAllColumns() {
    // Goes from the last column down, so the remaining indexes stay valid and cell 0, which holds
    // the row's value, goes through the loop last.
    for (int column = m_model->columnCount() - 1; column >= 0; --column)
        m_model->RemoveColumn(column);
}

int NxListCtrl::GetColumnCount() const {
    // Answers 1 even without columns, matching the model, which gives a row at least one cell.
    return std::max(1, m_model->columnCount());
}

QString NxListCtrl::GetColumnHeading(int column) const {
    return m_model->GetHeading(column).left(99);
}

// Negative colours stand for the list's own ones. With repaint off the record changes silently, so
// a caller can colour many cells and refresh the view once at the end.
bool NxListCtrl::SetCellColors(int row, int column, NxCellColour text, NxCellColour back, bool repaint) {
    NxCellRecord* cell = m_model->Cell(row, column);
    if (!cell)
        return false;
    cell->textColour = text;
    cell->backColour = back;
    if (repaint)
        m_model->CellChanged(row, column);
    return true;
}

bool NxListCtrl::ResetCellColors(int row, int column, bool repaint) {
    return SetCellColors(row, column, kDefaultColour, kDefaultColour, repaint);
}

namespace {

// Shared by the flag setters: finds the cell, lets the lambda change it and announces the change.
// The column is checked against the headings too, because a row made without columns still has a
// cell 0 that no column shows.
template <typename Set> bool SetCellFlag(NxListModel* model, int row, int column, Set set) {
    NxCellRecord* cell = column < model->columnCount() ? model->Cell(row, column) : nullptr;
    if (!cell)
        return false;
    set(*cell);
    model->CellChanged(row, column);
    return true;
}

} // namespace

bool NxListCtrl::SetCellFixedFont(int row, int column, bool flag) {
    return SetCellFlag(m_model, row, column, [flag](NxCellRecord& cell) { cell.fixedFont = flag; });
}

bool NxListCtrl::SetCellGrayed(int row, int column, bool flag) {
    return SetCellFlag(m_model, row, column, [flag](NxCellRecord& cell) { cell.grey = flag; });
}

bool NxListCtrl::SetCellItalic(int row, int column, bool flag) {
    return SetCellFlag(m_model, row, column, [flag](NxCellRecord& cell) { cell.italic = flag; });
}

bool NxListCtrl::SetCellEditMode(int row, int column, int mode) {
    return SetCellFlag(m_model, row, column, [mode](NxCellRecord& cell) { cell.editMode = mode; });
}

void NxListCtrl::SetAllCellsGrayed(bool flag) {
    // The inner loop ends at the first column without a cell, so rows of different lengths are
    // covered. One repaint of the viewport replaces a change signal per cell.
    for (int row = 0; row < GetItemCount(); ++row)
        for (int column = 0; NxCellRecord* cell = m_model->Cell(row, column); ++column)
            cell->grey = flag;
    viewport()->update();
}

bool NxListCtrl::SetCellImageList(const QPixmap& strip, int imageWidth, int imageHeight, QColor mask) {
    // The old pictures go first, so after a refused strip the list draws no pictures at all.
    m_cellImages.clear();
    if (strip.isNull() || imageWidth < 1 || imageHeight < 1)
        return false;
    QPixmap masked = strip;
    // Pixels in the mask colour become transparent and show the cell's background.
    masked.setMask(strip.createMaskFromColor(mask));
    // Cuts whole pictures from left to right and ignores a narrower rest: a strip 50 wide with
    // pictures of 16 gives three, at 0, 16 and 32.
    for (int x = 0; x + imageWidth <= masked.width(); x += imageWidth)
        m_cellImages.push_back(masked.copy(x, 0, imageWidth, imageHeight));
    viewport()->update();
    return true;
}

QFont NxListCtrl::GetCellFont(int row, int column) const {
    const NxCellRecord* cell = m_model->Cell(row, column);
    // The fixed-width font comes first, so a cell with both flags is not shown in italics.
    if (cell && cell->fixedFont)
        return NxListModel::FixedCellFont();
    QFont cellFont = font();
    if (cell && cell->italic)
        cellFont.setItalic(true);
    return cellFont;
}

int NxListCtrl::GetCellNeededWidth(int row, int column) const {
    const NxCellRecord* cell = m_model->Cell(row, column);
    if (!cell)
        return 0;
    int imagePart = 0;
    if (!m_cellImages.empty() && cell->image >= 0)
        imagePart = m_cellImages.front().width() + 1;
    // A text 40 wide beside a picture 16 wide needs 2 + 17 + 40 + 2 + 4 = 65 with the default
    // inset and margin. BeginCellEdit compares this with the column's width to choose between
    // editor and dialog.
    return m_nImageInset + imagePart + fontMetrics().horizontalAdvance(cell->text) + 2 * m_nTextMargin + 4;
}

int NxListCtrl::GetSelectedItem() const {
    int first = -1;
    // selectedRows() promises no order, so the lowest row is searched for; -1 means that nothing
    // is selected.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

bool NxListCtrl::SelectItem(int index) {
    if (index < 0 || index >= GetItemCount())
        return false;
    const QModelIndex at = m_model->index(index, 0);
    scrollTo(at, QAbstractItemView::EnsureVisible);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

int NxListCtrl::FindItemByText(const QString& text, int start) const {
    // The search begins after start, so passing the last hit finds the next one and -1 begins at
    // row 0. It does not wrap around.
    for (int row = std::max(0, start + 1); row < GetItemCount(); ++row)
        if (QString::compare(m_model->Cell(row, 0)->text, text, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

bool NxListCtrl::IsRowVisible(int row) const {
    const int top = indexAt(QPoint(0, 0)).row();
    const int height = std::max(1, rowHeight(m_model->index(std::max(0, top), 0)));
    // Counts whole rows: a viewport 105 high with rows of 20 holds 5, and a sixth row that is
    // partly in view counts as not visible. In an empty list top is -1 and the answer is false.
    const int perPage = viewport()->height() / height;
    return top >= 0 && row >= top && row < top + perPage;
}

void NxListCtrl::OnHeadingClicked(int column) {
    // A click on another column sorts ascending (1); on the sorted column it swaps 1 and 2. As the
    // list starts with column 0 and direction 1, a first click on column 0 sorts descending.
    m_nSortDirection = (column != m_nSortColumn || m_nSortDirection != 1) ? 1 : 2;
    SortColumn(column);
}

void NxListCtrl::SortColumn(int column) {
    // Without a compare function the list keeps its order and shows no sort mark.
    if (!m_compare)
        return;
    if (NxThemeHelper::IsThemingAvailable()) {
        header()->setSortIndicatorShown(true);
        header()->setSortIndicator(column, m_nSortDirection == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else {
        const QPixmap strip = NxListArrowBitmap(758);
        // The arrow strip holds two pictures of 10 x 10: the right one is for ascending, the left
        // one for descending.
        const QPixmap arrow = strip.copy(m_nSortDirection == 1 ? 10 : 0, 0, 10, 10);
        m_model->setHeaderData(column, Qt::Horizontal, arrow, Qt::DecorationRole);
        // The arrow of the former column is removed here, which is why m_nSortColumn may not be
        // overwritten earlier.
        if (column != m_nSortColumn)
            m_model->setHeaderData(m_nSortColumn, Qt::Horizontal, QVariant(), Qt::DecorationRole);
    }
    m_nSortColumn = column;
    if (GetItemCount() == 0)
        return;
    const bool descending = m_nSortDirection == 2;
    m_model->SortRows([this, descending](const NxListModel::Row& a, const NxListModel::Row& b) {
        // The compare function gets the two rows' values and the sort parameter, not the column or
        // the texts. Rows without a value set compare as 0.
        const int result = m_compare(a.front().userData, b.front().userData, m_sortParam);
        // Negating the result, rather than reversing the sorted rows, leaves equal rows in their
        // present order in both directions.
        return (descending ? -result : result) < 0;
    });
}

// Sorts again by the same column and direction, for use after rows or their values have changed.
void NxListCtrl::Resort() {
    SortColumn(m_nSortColumn);
}

void NxListCtrl::OnDividerDoubleClicked(int column) {
    // Starts at 20, so that an empty column stays wide enough to grab.
    int widest = 20;
    for (int row = 0; row < GetItemCount(); ++row)
        widest = std::max(widest, GetCellNeededWidth(row, column));
    header()->resizeSection(column, widest);
}

QRect NxListCtrl::GetCellRect(int row, int column) const {
    return visualRect(m_model->index(row, column));
}

void NxListCtrl::RepaintCell(int row, int column) {
    if (row >= 0 && column >= 0)
        viewport()->update(GetCellRect(row, column));
}

void NxListCtrl::SetCurrentCell(int row, int column) {
    // The old cell is remembered because both need a repaint: one loses the frame, the other gains
    // it. A cell of -1, -1 means none, and RepaintCell skips it.
    const int oldRow = m_nCurRow, oldColumn = m_nCurCol;
    m_nCurRow = row;
    m_nCurCol = column;
    RepaintCell(oldRow, oldColumn);
    RepaintCell(row, column);
}

void NxListCtrl::MoveCurrentRow(int row) {
    SetCurrentCell(row, m_nCurCol);
    if (row >= 0 && !IsRowVisible(row)) {
        // Holds back the report from scrollContentsBy while scrollTo runs, so a move reports its
        // scroll once, below.
        m_bInScrollReport = true;
        scrollTo(m_model->index(row, 0), QAbstractItemView::EnsureVisible);
        m_bInScrollReport = false;
        emit TopItemChanged();
    }
}

void NxListCtrl::keyPressEvent(QKeyEvent* event) {
    if (!m_bCellEditEnabled) {
        QTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
    const int count = GetItemCount();
    switch (event->key()) {
    case Qt::Key_Down:
        // The rows form a ring: with 5 rows, Down on row 4 goes to row 0 and Up on row 0 goes to
        // row 4. With no current row (-1), Down starts at the first row and Up at the last.
        if (count > 0)
            MoveCurrentRow(m_nCurRow + 1 >= count ? 0 : m_nCurRow + 1);
        break;
    case Qt::Key_Up:
        if (count > 0)
            MoveCurrentRow(m_nCurRow <= 0 ? count - 1 : m_nCurRow - 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The column stays as it is; the call brings a current row that was scrolled away back
        // into view.
        MoveCurrentRow(m_nCurRow);
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BeginCellEdit();
        break;
    default:
        break;
    }
}

void NxListCtrl::mousePressEvent(QMouseEvent* event) {
    if (!m_bCellEditEnabled || event->button() != Qt::LeftButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        // A click beside the cells leaves no current cell, so Enter or F2 has nothing to edit.
        SetCurrentCell(-1, -1);
        QTreeView::mousePressEvent(event);
        return;
    }
    // Has to be worked out before SetCurrentCell, which would make it true for any cell. The first
    // click on a cell makes it current, the next one opens its editor.
    const bool same = index.row() == m_nCurRow && index.column() == m_nCurCol;
    SetCurrentCell(index.row(), index.column());
    if (same) {
        BeginCellEdit();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void NxListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_bCellEditEnabled && event->button() == Qt::LeftButton && m_nCurRow >= 0 && m_nCurCol >= 0)
        BeginCellEdit();
    QTreeView::mouseDoubleClickEvent(event);
}

void NxListCtrl::wheelEvent(QWheelEvent* event) {
    // One turn of the wheel can scroll several times; the flag folds that into the single report
    // after the base class is done.
    m_bInScrollReport = true;
    QTreeView::wheelEvent(event);
    m_bInScrollReport = false;
    emit TopItemChanged();
}

void NxListCtrl::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    if (dy != 0 && !m_bInScrollReport)
        emit TopItemChanged();
}

int NxListCtrl::RunEditDialog(NxListCtrlEditDlg& dialog) {
    return dialog.exec();
}

void NxListCtrl::BeginCellEdit() {
    if (!m_bCellEditEnabled || m_nCurRow < 0 || m_nCurCol < 0 || m_nEditRow >= 0)
        return;
    // A copy of the text is taken below because handlers of EditBegin may change the rows, after
    // which this pointer could no longer be used.
    const NxCellRecord* cell = m_model->Cell(m_nCurRow, m_nCurCol);
    if (!cell || cell->editMode != 1)
        return;
    const int row = m_nCurRow, column = m_nCurCol;
    const QString text = cell->text;
    const QRect rect = GetCellRect(row, column);
    // The editor has exactly the cell's size, so a cell partly outside the viewport or too narrow
    // for its text goes to the dialog: one 80 wide that needs 95 does.
    const bool useDialog = rect.left() < 0 || rect.left() + rect.width() > viewport()->width() ||
                           rect.width() < GetCellNeededWidth(row, column);
    // Set before EditBegin goes out, so that handlers can ask for the edited row and a nested call
    // to BeginCellEdit returns at once.
    m_nEditRow = row;
    m_nEditCol = column;
    if (useDialog) {
        NxListCtrlEditDlg dialog(text);
        emit EditBegin(row, column);
        const bool ok = RunEditDialog(dialog) == QDialog::Accepted;
        if (ok)
            SetItemText(row, column, dialog.GetText(), true);
        EndEdit(ok);
        return;
    }
    // The viewport is the parent because cell rectangles are given in its coordinates.
    auto* editor = new NxInlineEdit(viewport());
    editor->setAlignment(m_model->GetAlignment(column) | Qt::AlignVCenter);
    editor->setGeometry(rect);
    connect(editor, &NxInlineEdit::KillFocus, this, &NxListCtrl::OnInlineKillFocus);
    connect(editor, &NxInlineEdit::EscapePressed, this, &NxListCtrl::OnInlineEscape);
    // Stored before EditBegin, so that handlers can already reach the editor through
    // GetInlineEdit; its text is filled in after they return.
    m_pInlineEdit = editor;
    emit EditBegin(row, column);
    editor->setFont(GetCellFont(row, column));
    SetCurrentCell(row, column);
    editor->setText(text);
    editor->selectAll();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

// Enter and a loss of focus both end here and keep the text. A text equal to the cell's is
// reported as cancelled, so EditEnd from the in-place editor means a real change.
void NxListCtrl::OnInlineKillFocus() {
    if (m_nEditRow < 0)
        return;
    const QString text = m_pInlineEdit ? m_pInlineEdit->text() : QString();
    if (m_pInlineEdit) {
        NxInlineEdit* editor = m_pInlineEdit;
        // Cleared first, so that code run by the focus change below no longer finds an editor that
        // is about to go.
        m_pInlineEdit = nullptr;
        if (editor->hasFocus())
            setFocus(Qt::OtherFocusReason);
        editor->hide();
        // Deletion waits for the event loop, because this slot runs inside one of the editor's own
        // event handlers.
        editor->deleteLater();
    }
    const NxCellRecord* cell = m_model->Cell(m_nEditRow, m_nEditCol);
    const bool changed = cell && cell->text != text;
    if (changed)
        SetItemText(m_nEditRow, m_nEditCol, text, true);
    EndEdit(changed);
}

void NxListCtrl::OnInlineEscape() {
    if (m_nEditRow < 0)
        return;
    if (m_pInlineEdit) {
        NxInlineEdit* editor = m_pInlineEdit;
        m_pInlineEdit = nullptr;
        if (editor->hasFocus())
            setFocus(Qt::OtherFocusReason);
        editor->hide();
        editor->deleteLater();
    }
    EndEdit(false);
}

void NxListCtrl::EndEdit(bool stored) {
    const int row = m_nEditRow, column = m_nEditCol;
    // The edit is over before the signals go out, so a handler may start the next one; the copies
    // keep the cell's place for the signal and the repaint.
    m_nEditRow = m_nEditCol = -1;
    if (stored)
        emit EditEnd(row, column);
    else
        emit EditCancelled(row, column);
    RepaintCell(row, column);
}
