/*
 * Draws and measures combo box items from a record stored with each item in the model's data. The
 * setters take a copy of the record, change it and write it back, and those that affect the text's
 * size measure the item again. The list's delegate and the closed box's paint event both end in
 * DrawItem, so a row and the edit part share one look. Sizes are kept in the record, so the
 * switches for the second column and the rule count only for items measured after they are set.
 * FitDropWidth works from these sizes and is called once the items are in.
 */
#include "ui/controls/NxComboBoxEx.h"

#include "ui/controls/NxMemDC.h"
#include "ui/controls/NxSysColors.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

// Kept well above Qt::UserRole, so data a caller stores under that role does not collide with the
// record.
constexpr int kRecordRole = Qt::UserRole + 0x100;

// The list's rows are drawn and measured by the combo box.
class NxComboItemDelegate : public QAbstractItemDelegate {
public:
    // The combo box is also the parent, so it outlives the delegate and the plain pointer stays
    // valid.
    explicit NxComboItemDelegate(NxComboBoxEx* combo) : QAbstractItemDelegate(combo), m_pCombo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        m_pCombo->DrawItem(*painter, option.rect, index.row(), option.state, false);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const std::optional<NxComboItemRecord> record = m_pCombo->GetRecord(index.row());
        // An item without a record is measured here in the combo box's own font, which is also how
        // DrawItem draws it.
        const int width = record ? record->whole.width()
                                 : QFontMetrics(m_pCombo->font()).horizontalAdvance(index.data().toString());
        // The 4 leaves room for the 2 pixel indent of the text and the same on the right: a text
        // 100 wide asks for 104.
        return {width + 4, m_pCombo->MeasureItem(index.row())};
    }

private:
    NxComboBoxEx* m_pCombo;
};

} // namespace

NxComboBoxEx::NxComboBoxEx(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new NxComboItemDelegate(this));
}

void NxComboBoxEx::showEvent(QShowEvent* event) {
    // The width the combo box has when it first shows is its least drop-down width.
    if (m_nMinDropWidth < 0) {
        m_nMinDropWidth = width();
        // A width set before the first show is kept; only an unset one (-1) takes the combo box's
        // width.
        if (m_nDroppedWidth < 0)
            m_nDroppedWidth = width();
    }
    QComboBox::showEvent(event);
}

// Hands out a copy, so a change takes effect only after SetRecord. An index out of range and an
// item added without a record both give nothing.
std::optional<NxComboItemRecord> NxComboBoxEx::GetRecord(int index) const {
    if (index < 0 || index >= count())
        return std::nullopt;
    const QVariant data = itemData(index, kRecordRole);
    if (!data.canConvert<NxComboItemRecord>())
        return std::nullopt;
    return data.value<NxComboItemRecord>();
}

void NxComboBoxEx::SetRecord(int index, const NxComboItemRecord& record) {
    setItemData(index, QVariant::fromValue(record), kRecordRole);
}

int NxComboBoxEx::AttachRecord(int index, const QString* secondary) {
    NxComboItemRecord record;
    if (secondary)
        record.secondary = *secondary;
    // The record has to be stored first, because Remeasure reads it back from the item. A null
    // secondary text leaves an empty one, which counts as having none.
    SetRecord(index, record);
    Remeasure(index);
    return index;
}

int NxComboBoxEx::AddItem(const QString& text, int32_t value, const QString* secondary) {
    addItem(text);
    const int index = AttachRecord(count() - 1, secondary);
    // Works only after AttachRecord, since SetItemValue skips items without a record. The value
    // does not affect the size, so no new measuring is needed.
    SetItemValue(index, value);
    return index;
}

// An index outside 0 to count() appends: with three items both -1 and 7 become 3. The item's value
// stays 0 until SetItemValue.
int NxComboBoxEx::InsertItem(int index, const QString& text, const QString* secondary) {
    if (index < 0 || index > count())
        index = count();
    insertItem(index, text);
    return AttachRecord(index, secondary);
}

int NxComboBoxEx::AddHeading(const QString& text) {
    addItem(text);
    const int index = count() - 1;
    NxComboItemRecord record;
    record.heading = 1;
    record.bold = 1;
    // DrawItem does not highlight an item that is not enabled, so a heading keeps its plain look
    // under the pointer.
    record.enabled = 0;
    SetRecord(index, record);
    Remeasure(index);
    return index;
}

void NxComboBoxEx::ResetContent() {
    clear();
    // Before the first show the minimum is still -1, which leaves the width unset, and
    // GetDroppedWidth then answers with the combo box's own width.
    SetDroppedWidth(m_nMinDropWidth);
}

void NxComboBoxEx::SetItemValue(int index, int32_t value) {
    const std::optional<NxComboItemRecord> found = GetRecord(index);
    if (!found)
        return;
    NxComboItemRecord record = *found;
    record.value = value;
    SetRecord(index, record);
}

int32_t NxComboBoxEx::GetItemValue(int index) const {
    const std::optional<NxComboItemRecord> record = GetRecord(index);
    return record ? record->value : -1;
}

// Items without a record are passed over. When nothing matches, the current selection stays as it
// was.
int NxComboBoxEx::SelectByValue(int32_t value) {
    for (int index = 0; index < count(); ++index) {
        const std::optional<NxComboItemRecord> record = GetRecord(index);
        if (record && record->value == value) {
            setCurrentIndex(index);
            return index;
        }
    }
    return -1;
}

void NxComboBoxEx::SetItemEnabled(int index, bool enabled, int mode) {
    const std::optional<NxComboItemRecord> found = GetRecord(index);
    if (!found)
        return;
    NxComboItemRecord record = *found;
    record.enabled = enabled ? 1 : 0;
    // Mode 0 with a disabled item gives bold 0 and grey 1; mode 1 with an enabled item gives bold
    // 1 and grey 0. With another mode only the enabled flag changes and the look stays.
    if (mode == 0) {
        record.bold = 0;
        record.grey = enabled ? 0 : 1;
    } else if (mode == 1) {
        record.bold = enabled ? 1 : 0;
        record.grey = 0;
    }
    SetRecord(index, record);
    // Bold may have changed, and with it the width of the text.
    Remeasure(index);
}

bool NxComboBoxEx::IsItemEnabled(int index) const {
    const std::optional<NxComboItemRecord> record = GetRecord(index);
    return record && record->enabled;
}

void NxComboBoxEx::SetItemBold(int index, bool bold) {
    const std::optional<NxComboItemRecord> found = GetRecord(index);
    if (!found)
        return;
    NxComboItemRecord record = *found;
    record.bold = bold ? 1 : 0;
    SetRecord(index, record);
    Remeasure(index);
}

void NxComboBoxEx::SetItemItalic(int index, bool italic) {
    const std::optional<NxComboItemRecord> found = GetRecord(index);
    if (!found)
        return;
    NxComboItemRecord record = *found;
    record.italic = italic ? 1 : 0;
    SetRecord(index, record);
    Remeasure(index);
}

void NxComboBoxEx::SetItemFixedFont(int index, bool fixed) {
    const std::optional<NxComboItemRecord> found = GetRecord(index);
    if (!found)
        return;
    NxComboItemRecord record = *found;
    record.fixedPitch = fixed ? 1 : 0;
    SetRecord(index, record);
    Remeasure(index);
}

void NxComboBoxEx::SetDisabledTextMode(int mode) {
    m_nDisabledTextMode = mode;
    update();
}

QFont NxComboBoxEx::ItemFont(const NxComboItemRecord& record) const {
    QFont itemFont = font();
    // Set in both cases, so a combo box whose own font is bold still shows its ordinary items in
    // normal weight.
    itemFont.setWeight(record.bold ? QFont::Bold : QFont::Normal);
    itemFont.setItalic(record.italic != 0);
    if (record.fixedPitch)
        itemFont.setFamily(QStringLiteral("Courier New"));
    return itemFont;
}

// Works out the sizes that MeasureItem, the delegate and FitDropWidth rely on. With a main text of
// 80x16 and a secondary text of 50x16 the whole is 135x16 in column mode and 80x39 on two lines;
// the rule adds 2 to the height.
void NxComboBoxEx::Remeasure(int index) {
    const std::optional<NxComboItemRecord> found = GetRecord(index);
    if (!found)
        return;
    NxComboItemRecord record = *found;
    const QFontMetrics mainMetrics(ItemFont(record));
    record.main = QSize(mainMetrics.horizontalAdvance(itemText(index)), mainMetrics.height());
    record.whole = record.main;
    record.second = QSize(0, 0);
    if (!record.secondary.isEmpty()) {
        // The secondary text is measured in the combo box's own font because DrawItem draws it in
        // that font, whatever the item's style.
        const QFontMetrics ownMetrics(font());
        record.second = QSize(ownMetrics.horizontalAdvance(record.secondary), ownMetrics.height());
        if (m_bSecondaryInColumn) {
            record.whole.rwidth() += record.second.width() + 5;
        } else {
            record.whole.rheight() += record.second.height() + 7;
            record.whole.setWidth(std::max(record.main.width(), record.second.width()));
        }
    }
    if (m_bRuleUnderItems)
        record.whole.rheight() += 2;
    setItemData(index, QVariant::fromValue(record), kRecordRole);
}

int NxComboBoxEx::MeasureItem(int index) const {
    const std::optional<NxComboItemRecord> record = GetRecord(index);
    if (index < 0 || !record)
        return QFontMetrics(font()).height();
    return record->whole.height();
}

int NxComboBoxEx::GetDroppedWidth() const {
    return m_nDroppedWidth < 0 ? width() : m_nDroppedWidth;
}

void NxComboBoxEx::SetDroppedWidth(int width) {
    m_nDroppedWidth = width;
    // The view gets no negative minimum, while the member keeps the negative value as the mark for
    // unset.
    view()->setMinimumWidth(std::max(0, width));
}

// Does not follow later changes to the items; call it again after adding or restyling them.
void NxComboBoxEx::FitDropWidth() {
    if (count() == 0) {
        SetDroppedWidth(m_nMinDropWidth);
        return;
    }
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int widest = 0;
    if (m_bSecondaryInColumn) {
        // The second column starts at one place for all rows, so the widest main text must be
        // known before any row's width. Main texts of 80 and 120 with secondary texts of 50 and 30
        // put the column at 140 and make the widest row 190, before the scroll bar and the last 10
        // are added.
        int widestMain = 0;
        for (int index = 0; index < count(); ++index)
            if (const std::optional<NxComboItemRecord> record = GetRecord(index))
                widestMain = std::max(widestMain, record->main.width());
        for (int index = 0; index < count(); ++index)
            if (const std::optional<NxComboItemRecord> record = GetRecord(index))
                widest = std::max(widest, widestMain + record->second.width() + 20);
        m_nSecondColumnLeft = widestMain + 20;
    } else {
        // On this path the list never gets narrower than its minimum; the column path has no such
        // floor.
        widest = m_nMinDropWidth;
        for (int index = 0; index < count(); ++index)
            if (const std::optional<NxComboItemRecord> record = GetRecord(index))
                widest = std::max(widest, record->whole.width());
    }
    SetDroppedWidth(widest + scrollBar + 10);
}

void NxComboBoxEx::DrawItem(QPainter& target, const QRect& rect, int index, QStyle::State state,
                            bool editPart) {
    if (index < 0)
        return;
    const std::optional<NxComboItemRecord> record = GetRecord(index);
    NxMemDC memory(target, rect);
    QPainter& painter = memory.Painter();

    const bool itemFont = record && (!editPart || m_bItemFontsInEdit);
    painter.setFont(itemFont ? ItemFont(*record) : font());

    const bool enabledItem = !record || record->enabled;
    // An item that is not enabled is drawn without the highlight even when the view marks it
    // selected. An item without a record counts as enabled.
    const bool selected = (state & QStyle::State_Selected) && enabledItem;
    QColor textColor;
    QColor fill;
    if (selected) {
        textColor = SysColor(this, NxSysColor::HighlightText);
        fill = SysColor(this, NxSysColor::Highlight);
    } else if (!isEnabled()) {
        textColor = m_nDisabledTextMode == 0   ? SysColor(this, NxSysColor::WindowText)
                    : m_nDisabledTextMode == 2 ? SysColor(this, NxSysColor::ButtonFace)
                                               : SysColor(this, NxSysColor::GrayText);
        fill = SysColor(this, NxSysColor::ButtonFace);
    } else {
        textColor = record && record->grey ? SysColor(this, NxSysColor::GrayText)
                                           : SysColor(this, NxSysColor::WindowText);
        fill = SysColor(this, NxSysColor::Window);
    }
    painter.fillRect(rect, fill);
    painter.setPen(textColor);

    const QString text = itemText(index);
    const QRect textRect = rect.adjusted(2, 0, 0, 0);
    if (record && record->heading) {
        int ruleLeft = rect.left();
        // A heading with no text or a single blank becomes a bare rule over the full width.
        // Otherwise the rule starts 2 pixels behind the text: a text 60 wide puts it 64 from the
        // left edge.
        if (!text.isEmpty() && text != QLatin1String(" ")) {
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            ruleLeft = rect.left() + 2 + painter.fontMetrics().horizontalAdvance(text) + 2;
        }
        const QColor rule =
            MixColors(SysColor(this, NxSysColor::GrayText), 2, SysColor(this, NxSysColor::WindowText), 1);
        const int middle = rect.top() + rect.height() / 2;
        painter.fillRect(QRect(QPoint(ruleLeft, middle), QPoint(rect.right(), middle)), rule);
    } else if (!record || record->secondary.isEmpty() || (editPart && !m_bSecondaryInEdit)) {
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    } else {
        // On two lines the main text sits at the top, leaving the space below it for the secondary
        // text; in one row both are centred.
        const int flags =
            Qt::AlignLeft | Qt::TextSingleLine | (m_bSecondaryInColumn ? Qt::AlignVCenter : Qt::AlignTop);
        painter.drawText(textRect, flags, text);
        QColor secondColor;
        if (selected)
            secondColor = MixColors(SysColor(this, NxSysColor::HighlightText), 2,
                                    SysColor(this, NxSysColor::Highlight), 1);
        else if (!isEnabled())
            secondColor = MixColors(textColor, 2, SysColor(this, NxSysColor::ButtonFace), 1);
        else
            secondColor =
                MixColors(SysColor(this, NxSysColor::WindowText), 5, SysColor(this, NxSysColor::Window), 4);
        painter.setFont(font());
        painter.setPen(secondColor);
        // The column's place comes from FitDropWidth and is 0 until that has run, so column mode
        // needs that call before drawing. On two lines the secondary text starts 2 pixels below
        // the main text's measured height, at 18 for a height of 16.
        const QRect secondRect = m_bSecondaryInColumn ? rect.adjusted(m_nSecondColumnLeft, 0, 0, 0)
                                                      : textRect.adjusted(0, record->main.height() + 2, 0, 0);
        painter.drawText(secondRect, flags, record->secondary);
    }

    // Drawn in the lowest pixel row, within the 2 pixels Remeasure added for it.
    if (m_bRuleUnderItems && !editPart) {
        const QColor rule =
            MixColors(SysColor(this, NxSysColor::Window), 4, SysColor(this, NxSysColor::GrayText), 1);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), rule);
    }
    if ((state & QStyle::State_HasFocus) && enabledItem) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void NxComboBoxEx::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws only the frame and the arrow; text and picture are emptied because DrawItem
    // paints the contents itself.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect edit =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Focus is shown as a selected item. DrawItem gets no focus state from here, so the edit part
    // has no focus frame. Without a current item the box stays empty.
    if (currentIndex() >= 0)
        DrawItem(painter, edit, currentIndex(), hasFocus() ? QStyle::State_Selected : QStyle::State_None,
                 true);
}
