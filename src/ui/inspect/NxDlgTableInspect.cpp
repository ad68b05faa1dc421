/*
 * Shows the elements of a table live, polling the rows in sight, and writes edited ones back on
 * Apply. UpdatePolledRange turns scroll position and window size into the row range to read;
 * OnDebugValues brings each record to one common form through Decode and stores its texts in the
 * model. Edits come through the cell delegate: OnEditBegin stops the scan, OnEditEnd marks a
 * changed row as pending and restarts it, and records leave pending rows alone until OnApply has
 * dealt with them. A table passed as a parameter starts empty and takes its length from the engine
 * through Rebuild.
 */
#include "ui/inspect/NxDlgTableInspect.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxPointerTargetText.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "items/NxLumenTable.h"
#include "items/NxStringTable.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxCodePageGuard.h"
#include "ui/inspect/NxInspectTexts.h"
#include "ui/inspect/NxTableInspectModel.h"

#include "ui_NxDlgTableInspect.h"

#include "core/NxHexText.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstring>

namespace {

namespace words = NxTypeMaskWords;

// The first matching bit wins, in the order tested; a mask with none of these bits counts as a
// pointer table.
NxDlgTableInspect::ElementKind ElementKindOf(uint32_t word3) {
    using Kind = NxDlgTableInspect::ElementKind;
    if (word3 & words::kInteger32Table)
        return Kind::integer32;
    if (word3 & words::kInteger64Table)
        return Kind::integer64;
    if (word3 & words::kFloatTable)
        return Kind::real;
    if (word3 & words::kTimerTable)
        return Kind::timer;
    return word3 & words::kStringTable ? Kind::string : Kind::pointer;
}

} // namespace

// Reports the in-place edits of the Value cells to the window: the start, and the end with or
// without a changed text.
class NxTableCellDelegate : public QStyledItemDelegate {
public:
    explicit NxTableCellDelegate(NxDlgTableInspect* window) : QStyledItemDelegate(window), m_pWindow(window) {
        connect(this, &QAbstractItemDelegate::closeEditor, this, &NxTableCellDelegate::OnCloseEditor);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Qt declares this method const, hence the mutable members. The window hears of the edit
        // before the editor exists, so the scan is already told to stop when typing starts.
        m_nRow = index.row();
        m_bChanged = false;
        m_pWindow->OnEditBegin(index.row());
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // The row waits for Apply only when the model took the typed text. A character the code
    // page cannot hold is refused as it is typed; one the editor got around that (set by code)
    // is named in the balloon here, and the row keeps its value.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // An unchanged text leaves m_bChanged false, so closing the editor does not mark the row
        // as pending.
        if (!line || line->text() == index.data(Qt::EditRole).toString())
            return;
        const QString text = line->text();
        if (const qsizetype at = FindOutsideCodePage(text); at >= 0) {
            ShowBalloonUnicodeText(editor->parentWidget(), OutsideCodePageMessage(text, at));
            return;
        }
        m_bChanged = model->setData(index, text, Qt::EditRole);
    }

private:
    // Qt commits the text before it closes the editor, so m_bChanged is settled by now; after
    // Escape there was no commit and it is still false. Resetting the row makes a second close
    // signal for the same edit do nothing.
    void OnCloseEditor() {
        if (m_nRow >= 0)
            m_pWindow->OnEditEnd(m_nRow, m_bChanged);
        m_nRow = -1;
    }
    NxDlgTableInspect* m_pWindow;
    mutable int m_nRow = -1;
    mutable bool m_bChanged = false;
};

// One record in a form common to the element kinds: the rows it covers, their texts, and the
// table's length and width as the engine reports them. kinds is filled for pointer tables and
// stays empty for the others.
struct NxDlgTableInspect::Decoded {
    int start = 0;
    int count = 0;
    int32_t length = 0;
    int32_t width = 0;
    int32_t chartId = -1;
    int32_t isGlobal = 1;
    std::vector<NxLumenString> texts;
    std::vector<NxTypeMask> kinds;
};

NxDlgTableInspect::NxDlgTableInspect(const NxLumenTable& table)
    : NxLiveInspectDialog(kTemplateId, table, "Table Inspect"),
      m_ui(std::make_unique<Ui::NxDlgTableInspect>()), m_pModel(new NxTableInspectModel(this)),
      m_kind(ElementKindOf(table.GetTypeMask().GetWord(3))) {
    m_ui->setupUi(this);
    // No real range starts at -1, so the first UpdatePolledRange sees a change and sets all three.
    m_nTableRangeFirst = -1;
    m_nTableRangeLast = -1;
    m_nTableNextIndex = -1;
    int length = static_cast<int>(table.GetNumberOfElements());
    if (const auto* strings = dynamic_cast<const NxStringTable*>(&table))
        m_nStringWidth = strings->GetMaxStringLength();
    // A table passed to a subroutine learns its length (and width) from the engine.
    if (m_bInspectIsParam) {
        // The window's own item is emptied along with the local values, so both agree until the
        // engine reports a length and Rebuild sets them together.
        length = 0;
        m_nStringWidth = 0;
        auto& clone = static_cast<NxLumenTable&>(*m_pItem);
        clone.SetNumberOfElements(0);
        if (auto* strings = dynamic_cast<NxStringTable*>(&clone))
            strings->SetMaxStringLength(0);
    }
    m_nTableSize = length;
    m_nTableWidth = m_nStringWidth;

    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_pModel->SetValueFont(fixed);
    // Pointer and timer elements can be looked at but not edited.
    m_pModel->SetEditable(m_kind != ElementKind::pointer && m_kind != ElementKind::timer);
    m_pModel->SetLength(length);
    QTreeView* list = m_ui->elementList;
    list->setModel(m_pModel);
    list->setItemDelegateForColumn(1, new NxTableCellDelegate(this));
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->header()->setStretchLastSection(true);
    list->header()->resizeSection(0, 50);
    m_ui->moreInfoLink->SetText(tr("More Info"));
    m_ui->moreInfoLink->SetBitmap(979, 16, 16, NxRGB(0x80, 0x00, 0x80));
    m_ui->moreInfoLink->SetImageIndex(2);

    connect(m_ui->applyButton, &QPushButton::clicked, this, &NxDlgTableInspect::OnApply);
    connect(m_ui->watchButton, &QPushButton::clicked, this, &NxDlgTableInspect::OnAddWatch);
    connect(m_ui->moreInfoLink, &QAbstractButton::clicked, this, [this] { OnMoreInfo(m_ui->moreInfoLink); });
    // Scrolling changes the polled rows. Signals that come before OnInitDialog has finished are
    // ignored there through m_bInitialised.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &NxDlgTableInspect::UpdatePolledRange);
    if (m_kind == ElementKind::pointer)
        connect(list, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { InspectPointerTarget(index.row()); });
    InitDialog();
}

NxDlgTableInspect::~NxDlgTableInspect() = default;

QTreeView* NxDlgTableInspect::List() const {
    return m_ui->elementList;
}

void NxDlgTableInspect::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    m_ui->nameField->setText(NxCodePage::ToQString(m_pItem->GetName()));
    const bool parameter = m_bInspectIsParam;
    m_ui->chartLabel->setVisible(parameter);
    m_ui->chartField->setVisible(parameter);
    m_ui->subroutineLabel->setVisible(parameter);
    m_ui->subroutineField->setVisible(parameter);
    m_ui->applyButton->setVisible(m_kind != ElementKind::pointer);
    m_ui->modeButton->setVisible(m_kind != ElementKind::real);
    if (IsLocal()) {
        m_ui->watchButton->setEnabled(false);
        m_ui->subroutineField->setText(NxCodePage::ToQString(SubroutineName()));
    }
    if (m_kind == ElementKind::integer32 || m_kind == ElementKind::integer64) {
        AttachModeMenu(m_ui->modeButton, /*strings=*/false);
        NxLumenString initial;
        static_cast<const NxLumenTable&>(*m_pItem).GetInitializeValueText(initial);
        // An integer table whose initial value is written in hexadecimal opens in hexadecimal, any
        // other in decimal.
        ChooseDisplayFormat(IsHex32Text(initial) || IsHex64Text(initial) ? NxDisplayFormat::kHexadecimal
                                                                         : NxDisplayFormat::kDecimal);
    } else if (m_kind == ElementKind::string) {
        AttachModeMenu(m_ui->modeButton, /*strings=*/true);
        ChooseDisplayFormat(NxDisplayFormat::kAscii);
    }
    adjustSize();
    m_sizeMinimum = size();
    setMinimumSize(m_sizeMinimum);
    // Must be set before UpdatePolledRange, which returns at once without it. The scan starts
    // last, when the range is known.
    m_bInitialised = true;
    m_bRepaintAll = true;
    UpdatePolledRange();
    SetScanning(true);
}

// ---- The polled range ----

int NxDlgTableInspect::RowsInSight() const {
    const QTreeView* list = m_ui->elementList;
    // An empty table has no row to measure, so the font's height plus 4 stands in.
    const int rowHeight = m_pModel->Length() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height() + 4;
    // Rows partly in sight count: their values show too.
    return std::max((list->viewport()->height() + rowHeight - 1) / std::max(rowHeight, 1), 1);
}

void NxDlgTableInspect::UpdatePolledRange() {
    if (!m_bInitialised)
        return;
    // The item just inside the top left corner is the first row in sight; with no item there, row
    // 0 is taken.
    const QModelIndex topIndex = m_ui->elementList->indexAt(QPoint(1, 1));
    const int top = std::max(topIndex.isValid() ? topIndex.row() : 0, 0);
    // With top 10, six rows in sight and a size of 12, last is 11, not 15. An empty table gives 0
    // to 0, so one row is still asked for and a parameter table can learn its length from the
    // answer.
    const int last = std::max(std::min(top + RowsInSight() - 1, static_cast<int>(m_nTableSize) - 1), 0);
    if (top == m_nTableRangeFirst && last == m_nTableRangeLast)
        return;
    // The range changes while the scan is stopped, so the three values are not polled half
    // updated. A scan that was already stopped, as during an edit, stays stopped.
    const bool scanning = IsScanning();
    if (scanning)
        SetScanning(false);
    m_nTableRangeFirst = top;
    m_nTableRangeLast = last;
    // The engine's next chunk then starts at the first row in sight.
    m_nTableNextIndex = last;
    if (scanning)
        SetScanning(true);
}

void NxDlgTableInspect::resizeEvent(QResizeEvent* event) {
    NxLiveInspectDialog::resizeEvent(event);
    if (!m_bInitialised || event->size().width() <= 0)
        return;
    // Restoring or dragging the window asks for a full repaint; minimising and maximising just
    // update the range.
    if (!isMinimized() && !isMaximized())
        m_bRepaintAll = true;
    UpdatePolledRange();
}

void NxDlgTableInspect::OnDisplayFormatChanged() {
    m_bRepaintAll = true;
}

// ---- Records ----

NxLumenString NxDlgTableInspect::FormatNumber(uint64_t bits) const {
    // The value arrives as raw bits. For a 32-bit integer the low half is read as signed, so
    // 0xFFFFFFFF is -1; for a float the bits are copied, not converted, so 0x3F800000 is 1.
    switch (m_kind) {
    case ElementKind::integer32:
        return FormatIntegerText(NxFormat("%d", static_cast<int32_t>(bits)), false, m_nDisplayFormat);
    case ElementKind::integer64:
        return FormatIntegerText(NxFormat("%I64d", static_cast<int64_t>(bits)), true, m_nDisplayFormat);
    default: {
        float value = 0;
        const auto bits32 = static_cast<uint32_t>(bits);
        std::memcpy(&value, &bits32, sizeof value);
        return TrimRight(NxFormat("%-1.7g", static_cast<double>(value)));
    }
    }
}

// Turns a record into Decoded, or returns false if its type does not suit the table's element
// kind. lParam tells which rows the record covers, packed differently for each kind.
bool NxDlgTableInspect::Decode(NxDebugRecord& record, int64_t lParam, Decoded& decoded) const {
    const auto parameter = static_cast<uint32_t>(lParam);
    auto numeric = [&](const auto& values) {
        // Numeric records carry the first row in the low 24 bits and the count in the top 8:
        // 0x05000010 is five values from row 16. The count is capped at the values one record
        // holds.
        decoded.start = static_cast<int>(parameter & 0xFFFFFF);
        decoded.count = std::min<int>(static_cast<int>(parameter >> 24), kRangeValueCount);
        decoded.length = values.tableSize;
        decoded.chartId = values.chartId;
        decoded.isGlobal = values.isStrategyItem;
        for (int i = 0; i < decoded.count; ++i)
            decoded.texts.push_back(FormatNumber(static_cast<uint64_t>(values.values[i])));
    };
    if (auto* range = dynamic_cast<NxRange4PollRecord*>(&record);
        range && (m_kind == ElementKind::integer32 || m_kind == ElementKind::real)) {
        numeric(range->m_value);
        return true;
    }
    if (auto* range = dynamic_cast<NxRange8PollRecord*>(&record); range && m_kind == ElementKind::integer64) {
        numeric(range->m_value);
        return true;
    }
    if (auto* string = dynamic_cast<NxStringTablePollRecord*>(&record);
        string && m_kind == ElementKind::string) {
        const NxStringTableRecord& value = string->m_value;
        // String records carry the row in the low 21 bits and the byte count in the top 11:
        // 0x00A00003 is row 3 with 5 bytes. The count is held below the size of the text buffer.
        decoded.start = static_cast<int>(parameter & 0x1FFFFF);
        decoded.count = 1;
        const size_t bytes = std::min<size_t>(parameter >> 21, kStringTextSize - 1);
        const std::string_view text(value.text, bytes);
        // The hexadecimal view shows all the bytes, zeros included; the plain view ends at the
        // first zero byte, so the four bytes A, B, 0, C show as "AB".
        decoded.texts.push_back(m_nDisplayFormat & NxDisplayFormat::kHexStrings
                                    ? FormatStringBytes(text, true)
                                    : NxLumenString(text.substr(0, std::min(text.find('\0'), text.size()))));
        decoded.length = value.tableSize;
        decoded.width = value.stringWidth;
        decoded.chartId = value.chartId;
        decoded.isGlobal = value.isStrategyItem;
        return true;
    }
    if (auto* pointer = dynamic_cast<NxPointerTablePollRecord*>(&record);
        pointer && m_kind == ElementKind::pointer) {
        const NxPointerTableRecord& value = pointer->m_value;
        // For a pointer table lParam is the row itself, and a record holds one element.
        decoded.start = static_cast<int>(lParam);
        decoded.count = 1;
        NxLumenString text = value.reply;
        NxTypeMask kind;
        // Splits the reply into the text shown and the kind of the target, which
        // InspectPointerTarget needs later to open the right window.
        DecodePointerTargetText(text, kind);
        decoded.texts.push_back(text);
        decoded.kinds.push_back(kind);
        decoded.length = value.tableSize;
        decoded.chartId = value.chartId;
        decoded.isGlobal = value.isStrategyItem;
        return true;
    }
    return false;
}

// Sets length and width in the polled fields, the window's item and the model together, since each
// of them is read on its own. m_nStringWidth is also what OnApply hands to the entry check for
// strings.
void NxDlgTableInspect::Rebuild(int length, int width) {
    // The engine's length is capped at the longest table a strategy holds before anything is
    // allocated.
    length = std::clamp<int>(length, 0, static_cast<int>(NxLumenTable::kMaxNumberOfElements));
    m_nTableSize = length;
    m_nTableWidth = width;
    m_nStringWidth = width;
    auto& clone = static_cast<NxLumenTable&>(*m_pItem);
    clone.SetNumberOfElements(static_cast<uint32_t>(length));
    // The item keeps its width in 16 bits: 70000 becomes 65535 and a negative width 0, instead of
    // wrapping round.
    if (auto* strings = dynamic_cast<NxStringTable*>(&clone))
        strings->SetMaxStringLength(static_cast<uint16_t>(std::clamp(width, 0, 65535)));
    m_pModel->SetLength(length);
}

void NxDlgTableInspect::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) {
    Decoded decoded;
    if (!Decode(*record, lParam, decoded)) {
        FinishRecord();
        return;
    }
    bool hasContext = true;
    // A table of the strategy has its values without a chart; one of a subroutine needs a chart
    // context, and its list is disabled while there is none.
    if (!decoded.isGlobal) {
        hasContext = ShowChartContext(m_ui->chartField, decoded.chartId, 0);
        m_ui->elementList->setEnabled(hasContext);
        if (hasContext && decoded.length != m_nTableSize) {
            // A table passed to a subroutine reported its length: the rows start again.
            Rebuild(decoded.length, decoded.width);
            m_nTableRangeFirst = 0;
            // The range restarts with at most one record's worth of rows; a length of 0 or 1 gives
            // 0 to 0.
            m_nTableRangeLast = std::max(std::min<int>(m_nTableSize, kRangeValueCount) - 1, 0);
            m_nTableNextIndex = 0;
            decoded.start = 0;
        } else if (!hasContext && m_bInspectIsParam && m_nTableSize != 0) {
            // Without a context the rows of a parameter table mean nothing and are dropped. The
            // size of 0 then differs from the next length reported, which brings them back through
            // the branch above.
            Rebuild(0, 0);
        }
    }
    const int first = m_nTableRangeFirst;
    const int last = m_nTableRangeLast;
    // An answer that starts outside the current range, such as one asked for before the user
    // scrolled, is left out.
    if (hasContext && decoded.start >= first && decoded.start <= last) {
        for (size_t i = 0; i < decoded.texts.size(); ++i) {
            const int row = decoded.start + static_cast<int>(i);
            if (row >= m_pModel->Length())
                break;
            // Rows waiting for Apply, and the one being typed in, keep the user's text.
            if (m_pModel->IsPending(row) || (m_bEditing && row == m_nEditRow))
                continue;
            m_pModel->SetText(row, decoded.texts[i]);
            if (!decoded.kinds.empty())
                m_pModel->SetTargetKind(row, decoded.kinds[i]);
        }
        // The range may take several records, so the repaint request ends with the one that
        // reaches the last row: with last at 20, five values from row 16 do.
        if (decoded.start + decoded.count - 1 >= last)
            m_bRepaintAll = false;
    }
    FinishRecord();
}

// ---- Editing ----

void NxDlgTableInspect::OnEditBegin(int row) {
    // The row is noted before the scan stops, so a record that still comes in does not touch it.
    m_bEditing = true;
    m_nEditRow = row;
    SetScanning(false);
}

void NxDlgTableInspect::OnEditEnd(int row, bool changed) {
    // Marked before the scan restarts; otherwise the next record could replace the typed text with
    // the engine's value.
    if (changed)
        m_pModel->SetPending(row, true);
    if (changed || m_pModel->PendingRows().empty())
        m_bEditing = false;
    m_nEditRow = -1;
    // The scan goes on while rows are pending, and the rest of the table stays live.
    SetScanning(true);
}

NxInspectValueKind NxDlgTableInspect::EntryKind() const {
    switch (m_kind) {
    case ElementKind::integer32:
        return NxInspectValueKind::integer32;
    case ElementKind::integer64:
        return NxInspectValueKind::integer64;
    case ElementKind::string:
        return NxInspectValueKind::string;
    default:
        return NxInspectValueKind::real;
    }
}

void NxDlgTableInspect::OnApply() {
    // Stopped while the pending rows are read and written, and started again at the end.
    SetScanning(false);
    NxDebugDude* engine = Engine();
    const NxLumenString name = GetInspectName();
    QWidget* field = m_ui->elementList->viewport();
    for (int row : m_pModel->PendingRows()) {
        NxLumenString value;
        // A row is written if the engine is there and the typed text passes the check for its kind
        // and display format; value then holds what is sent.
        if (engine && m_kind != ElementKind::timer &&
            ReadInspectEntry(field, EntryKind(), m_nDisplayFormat, m_nStringWidth, m_pModel->Text(row),
                             value)) {
            const int param = m_bInspectIsParam;
            const int index = m_nInspectParamIndex;
            const int scope = m_nInspectScope;
            const NxFileName& path = m_InspectSubroutinePath;
            switch (m_kind) {
            case ElementKind::integer32:
                engine->WriteIntegerTableElement(name, &value, row, param, index, scope, path, 0);
                break;
            case ElementKind::integer64:
                engine->WriteInteger64TableElement(name, &value, row, param, index, scope, path, 0);
                break;
            case ElementKind::string:
                engine->WriteStringTableElement(name, value.data(), static_cast<int>(value.size()), row,
                                                param, index, scope, path, 0);
                break;
            // Float tables end up here: integers and strings have their own cases, timers are kept
            // out above, and pointer cells cannot be edited.
            default:
                engine->WriteFloatTableElement(name, &value, row, param, index, scope, path, 0);
                break;
            }
        }
        // The mark goes even if the row was not written, so the next record for it shows what the
        // engine really holds.
        m_pModel->SetPending(row, false);
    }
    m_bEditing = false;
    m_bRepaintAll = true;
    SetScanning(true);
}

// ---- Pointer tables ----

void NxDlgTableInspect::InspectPointerTarget(int row) {
    // An invalid index has row -1, and a rebuild may have shortened the table, so the row is
    // checked against the model's present length.
    if (m_kind != ElementKind::pointer || row < 0 || row >= m_pModel->Length())
        return;
    // Text and kind are those of the last record stored for the row; the engine is not asked
    // again.
    OpenTargetWindow(m_pModel->Text(row), m_pModel->TargetKind(row));
}
