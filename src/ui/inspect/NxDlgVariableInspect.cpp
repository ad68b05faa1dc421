/*
 * Shows one variable's live value and lets the user overwrite it. Poll records reach
 * OnDebugValues, which compares each with the last one kept and hands changed ones to ShowString
 * or ShowNumber; these check the chart context and put the formatted text in the field through
 * SetValueText. Scanning is the switch between viewing and editing: while it is off, typed text is
 * marked and enables Apply, and Resume turns it on again. The value kind, fixed at construction,
 * decides which field, display formats, entry parser and engine write call are used.
 */
#include "ui/inspect/NxDlgVariableInspect.h"

#include "core/NxHexText.h"
#include "core/NxTypeMaskWords.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "items/NxLumenVariable.h"
#include "items/NxStringVariable.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/inspect/NxInspectTexts.h"
#include "ui/watch/NxDlgAddWatch.h"

#include "ui_NxDlgVariableInspect.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QTextCursor>

#include <cstring>

namespace {

namespace words = NxTypeMaskWords;

const QColor kEditedColour(255, 0, 255);

// Integers are tested first and strings next; whatever is left counts as a float. Timers have no
// kind of their own: without an integer or string bit they land in kFloatKind and are told apart
// later by IsTimer.
int ValueKindOf(uint32_t word3) {
    if (word3 & (words::kInteger32Variable | words::kInteger64Variable))
        return NxDlgVariableInspect::kIntegerKind;
    return word3 & words::kStringVariable ? NxDlgVariableInspect::kStringKind
                                          : NxDlgVariableInspect::kFloatKind;
}

} // namespace

NxDlgVariableInspect::NxDlgVariableInspect(const NxLumenVariable& variable)
    : NxLiveInspectDialog(kTemplateId, variable, "View Variable"),
      m_ui(std::make_unique<Ui::NxDlgVariableInspect>()),
      m_nValueKind(ValueKindOf(variable.GetTypeMask().GetWord(3))) {
    m_ui->setupUi(this);
    // Only a string variable has a maximum length; for the other kinds the width stays 0 and is
    // passed on as such to ReadInspectEntry.
    if (const auto* string = dynamic_cast<const NxStringVariable*>(&variable))
        m_nStringWidth = string->GetMaxStringLength();
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(10);
    m_ui->valueField->setFont(fixed);
    m_ui->stringField->setFont(fixed);
    m_ui->byteList->setFont(fixed);
    m_ui->moreInfoLink->SetText(tr("More Info"));
    m_ui->securityLabel->hide();
    m_ui->securityField->hide();
    m_ui->securityNote->hide();

    connect(m_ui->layoutButton, &QPushButton::clicked, this, &NxDlgVariableInspect::ToggleLayout);
    connect(m_ui->applyButton, &QPushButton::clicked, this, &NxDlgVariableInspect::OnApply);
    connect(m_ui->watchButton, &QPushButton::clicked, this, &NxDlgVariableInspect::OnAddWatch);
    connect(m_ui->moreInfoLink, &QAbstractButton::clicked, this, [this] { OnMoreInfo(m_ui->moreInfoLink); });
    connect(m_ui->valueField, &QLineEdit::textChanged, this, &NxDlgVariableInspect::OnValueEdited);
    connect(m_ui->stringField, &QPlainTextEdit::textChanged, this, &NxDlgVariableInspect::OnValueEdited);
    connect(m_ui->byteList, &QListWidget::currentRowChanged, this, &NxDlgVariableInspect::OnByteLineSelected);
    InitDialog();
}

NxDlgVariableInspect::~NxDlgVariableInspect() = default;

bool NxDlgVariableInspect::Is64() const {
    return m_InspectMask.GetWord(3) & words::kInteger64Variable;
}

bool NxDlgVariableInspect::IsTimer() const {
    return m_InspectMask.GetWord(3) & (words::kDownTimerVariable | words::kUpTimerVariable);
}

QWidget* NxDlgVariableInspect::ValueField() const {
    return IsString() ? static_cast<QWidget*>(m_ui->stringField) : m_ui->valueField;
}

void NxDlgVariableInspect::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    if (IsString())
        setSizeGripEnabled(true);
    // The hint depends on the font, so it is taken after the constructor has set the fixed one.
    m_sizeValueField = m_ui->valueField->sizeHint();
    m_ui->applyButton->setEnabled(false);
    if (IsLocal())
        m_ui->subroutineField->setText(NxCodePage::ToQString(SubroutineName()));
    m_ui->nameField->setText(NxCodePage::ToQString(m_pItem->GetName()));
    m_ui->moreInfoLink->SetBitmap(979, 16, 16, NxRGB(0x80, 0x00, 0x80));
    m_ui->moreInfoLink->SetImageIndex(2);

    if (m_nValueKind == kIntegerKind) {
        AttachModeMenu(m_ui->modeButton, /*strings=*/false);
        NxLumenString initial;
        static_cast<const NxLumenVariable&>(*m_pItem).GetInitializeValueText(initial);
        // A variable whose initial value is written as a hexadecimal number opens in hexadecimal,
        // other integers in decimal.
        ChooseDisplayFormat(IsHex32Text(initial) || IsHex64Text(initial) ? NxDisplayFormat::kHexadecimal
                                                                         : NxDisplayFormat::kDecimal);
    } else if (IsString()) {
        AttachModeMenu(m_ui->modeButton, /*strings=*/true);
        ChooseDisplayFormat(NxDisplayFormat::kAscii);
    } else {
        LayoutControls();
    }
    m_ui->layoutButton->setFocus();
    SetScanning(true);
}

void NxDlgVariableInspect::OnDestroy() {
    NxLiveInspectDialog::OnDestroy();
}

// A new format has to redraw a value that may not have changed, so Resume sets the repaint flag
// and the next record is formatted afresh. An edit in progress is given up, as its text was typed
// in the old format.
void NxDlgVariableInspect::OnDisplayFormatChanged() {
    m_ui->layoutButton->setFocus();
    LayoutControls();
    Resume();
}

// ---- Layout ----

void NxDlgVariableInspect::ToggleLayout() {
    m_bCompact = !m_bCompact;
    LayoutControls();
    m_ui->layoutButton->setFocus();
}

void NxDlgVariableInspect::LayoutControls() {
    // The next record must be drawn even if it equals the last one, since fields may just have
    // become visible or changed format.
    m_bRepaintAll = true;
    const bool expanded = !m_bCompact;
    const bool string = IsString();
    const bool local = IsLocal();
    m_ui->nameLabel->setVisible(expanded);
    m_ui->nameField->setVisible(expanded);
    m_ui->valueField->setVisible(!string);
    m_ui->stringField->setVisible(string);
    m_ui->applyButton->setVisible(expanded);
    m_ui->watchButton->setVisible(expanded && !local);
    m_ui->modeButton->setVisible(expanded && (string || m_nValueKind == kIntegerKind));
    m_ui->moreInfoLink->setVisible(expanded);
    m_ui->bytesLabel->setVisible(expanded && string);
    m_ui->byteList->setVisible(expanded && string);
    m_ui->chartLabel->setVisible(expanded && local);
    m_ui->chartField->setVisible(expanded && local);
    m_ui->subroutineLabel->setVisible(expanded && local);
    m_ui->subroutineField->setVisible(expanded && local);
    m_ui->widthLabel->setVisible(expanded && string);
    m_ui->widthField->setVisible(expanded && string);
    UpdateValueReadOnly();
    // A 64-bit integer in binary needs twice the room.
    const bool wide = expanded && Is64() && (m_nDisplayFormat & NxDisplayFormat::kBinaryIntegers);
    m_ui->valueField->setMinimumWidth(wide ? 2 * m_sizeValueField.width() * 2 : 200);
    m_ui->layoutButton->setText(m_bCompact ? QStringLiteral(">>") : QStringLiteral("<<"));
    adjustSize();
}

void NxDlgVariableInspect::UpdateValueReadOnly() {
    // An ASCII string in which bytes had to be replaced for display is not editable, because
    // applying it would write the replacements over the real bytes. In hexadecimal that does not
    // arise, so m_bHasControlChars is ignored there.
    const bool readOnly = m_bCompact || (IsString() && !(m_nDisplayFormat & NxDisplayFormat::kHexStrings) &&
                                         m_bHasControlChars);
    m_ui->valueField->setReadOnly(readOnly);
    m_ui->stringField->setReadOnly(readOnly);
    // Only a writable field takes the focus by Tab, and only its focus pauses the window.
    ValueField()->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

void NxDlgVariableInspect::changeEvent(QEvent* event) {
    // The minimise and maximise boxes toggle the layout; the window itself never minimises.
    if (event->type() == QEvent::WindowStateChange && (isMinimized() || isMaximized())) {
        // Clearing both flags causes another state change event, but the window is then neither
        // minimised nor maximised, so the layout toggles only once.
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        ToggleLayout();
    }
    NxLiveInspectDialog::changeEvent(event);
}

// ---- Values ----

void NxDlgVariableInspect::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t) {
    // A record is shown only if its type fits the variable's kind; FinishRecord runs below for
    // every record, shown or not.
    if (auto* string = dynamic_cast<NxStringPollRecord*>(record.get()); string && IsString()) {
        const NxStringValueRecord& value = string->m_value;
        // The whole text buffer is compared, including bytes beyond the length, so a difference
        // there also causes a redraw.
        const bool changed = std::memcmp(value.text, m_LastString.text, kStringTextSize) != 0 ||
                             value.length != m_LastString.length || value.chartId != m_LastString.chartId ||
                             value.isStrategyItem != m_LastString.isStrategyItem;
        if (value.length != m_LastString.length)
            m_bRepaintAll = true;
        if (changed || m_bRepaintAll)
            ShowString(value);
        m_LastString = value;
    } else if (auto* text = dynamic_cast<NxTextPollRecord*>(record.get()); text && !IsString()) {
        const NxTextValueRecord& value = text->m_value;
        const bool changed = value.reply != m_LastValue.reply || value.chartId != m_LastValue.chartId ||
                             value.isStrategyItem != m_LastValue.isStrategyItem;
        if (changed || m_bRepaintAll)
            ShowNumber(value);
        m_LastValue = value;
    }
    m_bRepaintAll = false;
    FinishRecord();
}

bool NxDlgVariableInspect::ShowContext(int32_t chartId, int32_t isGlobal) {
    if (!IsLocal())
        return true;
    m_bHasContext = ShowChartContext(m_ui->chartField, chartId, isGlobal);
    ValueField()->setEnabled(m_bHasContext);
    m_ui->byteList->setEnabled(m_bHasContext);
    // Without a chart the field holds a text that is not a value; the false m_bHasContext keeps
    // OnFocusControlChanged from pausing the refresh on it.
    if (!m_bHasContext) {
        m_ui->byteList->clear();
        SetValueText(kNotAvailable);
    }
    return m_bHasContext;
}

void NxDlgVariableInspect::ShowString(const NxStringValueRecord& value) {
    const int32_t sent = value.length; // a copy: std::clamp's references need alignment
    // The length comes from the record and may lie outside the buffer, so it is held between 0 and
    // kStringTextSize - 1. A length of -5 gives an empty view instead of a huge size_t.
    const int length = std::clamp(sent, 0, kStringTextSize - 1);
    const std::string_view bytes(value.text, static_cast<size_t>(length));
    const bool hex = m_nDisplayFormat & NxDisplayFormat::kHexStrings;
    m_ui->widthField->setText(
        NxCodePage::ToQString(NxFormat("%d max width     %d current width", m_nStringWidth, value.length)));
    bool replaced = false;
    const NxLumenString text = FormatStringBytes(bytes, hex, &replaced);
    // Only the ASCII text says whether characters were replaced. In hexadecimal the flag keeps its
    // old value, and the repaint after a switch back to ASCII sets it anew.
    if (!hex) {
        m_bHasControlChars = replaced;
        UpdateValueReadOnly();
    }
    // The byte lines are replaced in place, so the list keeps its top line.
    const std::vector<NxLumenString> lines = FormatByteLines(bytes, hex);
    QListWidget* list = m_ui->byteList;
    list->setUpdatesEnabled(false);
    // Changing rows can move the current row, and currentRowChanged would run OnByteLineSelected,
    // which takes the focus and so pauses the refresh. The blocker lasts until the method returns,
    // so it covers the clear in ShowContext too.
    const QSignalBlocker quiet(list);
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString line = NxCodePage::ToQString(lines[i]);
        if (static_cast<int>(i) < list->count())
            list->item(static_cast<int>(i))->setText(line);
        else
            list->addItem(line);
    }
    // Rows left over from a longer string go from the end, so the others keep their index.
    // takeItem hands over ownership, hence the delete.
    while (list->count() > static_cast<int>(lines.size()))
        delete list->takeItem(list->count() - 1);
    list->setUpdatesEnabled(true);
    // This comes after the list is filled: without a chart ShowContext empties the list again, and
    // the field keeps the text it set.
    if (!ShowContext(value.chartId, value.isStrategyItem))
        return;
    SetValueText(text);
}

void NxDlgVariableInspect::ShowNumber(const NxTextValueRecord& value) {
    if (!ShowContext(value.chartId, value.isStrategyItem))
        return;
    NxLumenString text = value.reply;
    if (m_nValueKind == kIntegerKind)
        text = FormatIntegerText(text, Is64(), m_nDisplayFormat);
    SetValueText(TrimRight(text));
}

void NxDlgVariableInspect::SetValueText(const NxLumenString& text) {
    // The field reports its text change at once, and this flag lets OnValueEdited tell it from
    // typing even when scanning is off.
    m_bSettingText = true;
    if (IsString())
        SetControlText(m_ui->stringField, text);
    else
        SetControlText(m_ui->valueField, text);
    m_bSettingText = false;
    SetValueBackground(palette().color(QPalette::Base));
}

void NxDlgVariableInspect::SetValueBackground(const QColor& colour) {
    QWidget* field = ValueField();
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

// ---- Editing ----

void NxDlgVariableInspect::OnFocusControlChanged(int id) {
    // The byte list counts as part of the value, because selecting a line in it moves the focus
    // into the string field.
    const bool valueField = id == kValueId || id == kStringValueId || id == kBytesId;
    if (valueField) {
        // Only the expanded layout edits; there the focus in the value pauses the refresh.
        if (!m_bCompact && IsScanning() && m_bHasContext)
            SetScanning(false);
        return;
    }
    // A click on Apply moves the focus there first. Resuming at that moment would let a new record
    // replace the typed text before OnApply reads it.
    if (!IsScanning() && id != kApplyId)
        Resume();
}

void NxDlgVariableInspect::OnValueEdited() {
    if (m_bSettingText || IsScanning())
        return;
    SetValueBackground(kEditedColour);
    m_ui->applyButton->setEnabled(true);
    m_ui->applyButton->setDefault(true);
    m_ui->layoutButton->setDefault(false);
}

void NxDlgVariableInspect::Resume() {
    m_ui->applyButton->setEnabled(false);
    m_ui->applyButton->setDefault(false);
    m_ui->layoutButton->setDefault(true);
    // Without this an unchanged value would equal the last record, and the typed text and its
    // colour would stay in the field.
    m_bRepaintAll = true;
    SetScanning(true);
}

void NxDlgVariableInspect::keyPressEvent(QKeyEvent* event) {
    // While paused Escape ends the edit instead of closing; the close box always closes.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !IsScanning()) {
        m_ui->layoutButton->setFocus();
        Resume();
        event->accept();
        return;
    }
    NxLiveInspectDialog::keyPressEvent(event);
}

// The tests run in the same order as the write calls in OnApply, so the text is read as the type
// it is then written as.
NxInspectValueKind NxDlgVariableInspect::EntryKind() const {
    if (IsString())
        return NxInspectValueKind::string;
    if (m_nValueKind == kIntegerKind)
        return Is64() ? NxInspectValueKind::integer64 : NxInspectValueKind::integer32;
    return IsTimer() ? NxInspectValueKind::timer : NxInspectValueKind::real;
}

void NxDlgVariableInspect::OnAddWatch() {
    if (!NxDlgAddWatch::AddToOnlyWatchWindow(*m_pItem, /*portion=*/1))
        NxLiveInspectDialog::OnAddWatch();
}

void NxDlgVariableInspect::OnApply() {
    NxLumenString value;
    NxDebugDude* engine = Engine();
    if (engine && ReadInspectEntry(ValueField(), EntryKind(), m_nDisplayFormat, m_nStringWidth,
                                   GetControlText(ValueField()), value)) {
        const NxLumenString name = GetInspectName();
        const int scope = m_nInspectScope;
        // A string goes with its length, so a zero byte inside it does not end it here; the
        // numeric calls take a pointer to the entry text.
        if (IsString())
            engine->WriteStringVariable(name, value.data(), static_cast<int>(value.size()), m_bInspectIsParam,
                                        m_nInspectParamIndex, scope, m_InspectSubroutinePath, 0);
        else if (m_nValueKind == kIntegerKind && Is64())
            engine->WriteInteger64Variable(name, &value, m_bInspectIsParam, m_nInspectParamIndex, scope,
                                           m_InspectSubroutinePath, 0);
        else if (m_nValueKind == kIntegerKind)
            engine->WriteIntegerVariable(name, &value, m_bInspectIsParam, m_nInspectParamIndex, scope,
                                         m_InspectSubroutinePath, 0);
        else if (IsTimer())
            engine->WriteTimerVariable(name, &value, m_bInspectIsParam, m_nInspectParamIndex, scope,
                                       m_InspectSubroutinePath, 0);
        else
            engine->WriteFloatVariable(name, &value, m_bInspectIsParam, m_nInspectParamIndex, scope,
                                       m_InspectSubroutinePath, 0);
    }
    m_ui->layoutButton->setFocus();
    Resume();
}

void NxDlgVariableInspect::OnByteLineSelected(int line) {
    if (line < 0 || !IsString())
        return;
    const int width = m_nDisplayFormat & NxDisplayFormat::kHexStrings ? 12 : 4;
    QTextCursor cursor(m_ui->stringField->document());
    cursor.setPosition(std::min(line * width, m_ui->stringField->document()->characterCount() - 1));
    cursor.setPosition(std::min((line + 1) * width, m_ui->stringField->document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    m_ui->stringField->setTextCursor(cursor);
    m_ui->stringField->ensureCursorVisible();
    m_ui->stringField->setFocus();
}
