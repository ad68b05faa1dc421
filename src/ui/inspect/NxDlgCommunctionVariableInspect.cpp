/*
 * Shows a communication handle's state, waiting characters and value as the engine's records
 * arrive, and writes an edited value back. Setup fills the fixed fields, shrinks the window to one
 * line and starts the scan; from then on OnDebugValues compares each handle record with the last
 * one kept and updates the fields. In the full layout, focus in the value stops the scan so that
 * typing is not overwritten. Apply, or focus moving to another control, starts it again through
 * Resume, and the next record then replaces the typed text.
 */
#include "ui/inspect/NxDlgCommunctionVariableInspect.h"

#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "items/NxLumenVariable.h"
#include "items/NxStreamVariable.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/inspect/NxInspectTexts.h"

#include "ui_NxDlgCommunctionVariableInspect.h"

#include <QFontDatabase>
#include <QPushButton>

#include <cstring>

namespace {

constexpr int kNotApplicableText = 2862;
constexpr int kOnRunText = 2682;
constexpr int kOnDownloadText = 2681;

const QColor kEditedColour(255, 0, 255);

// Copies the bytes instead of casting the pointer, because a position in a byte buffer need not be
// aligned for an int32_t.
int32_t Int32At(const uint8_t* bytes) {
    int32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

// The owning document id picks the template: -2 and below give the subroutine form, -1 and above
// the strategy form. InitDialog comes last, when the widgets exist and the signals are connected.
NxDlgCommunctionVariableInspect::NxDlgCommunctionVariableInspect(const NxStreamVariable& handle)
    : NxLiveInspectDialog(handle.GetOwningDocumentId() < -1 ? kSubroutineTemplateId : kStrategyTemplateId,
                          handle, "Communication Handle Inspect"),
      m_ui(std::make_unique<Ui::NxDlgCommunctionVariableInspect>()) {
    m_ui->setupUi(this);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(10);
    m_ui->valueField->setFont(fixed);
    m_ui->helpButton->hide();
    m_ui->shrinkButton->hide();
    const bool local = IsLocal();
    m_ui->chartLabel->setVisible(local);
    m_ui->chartField->setVisible(local);
    m_ui->subroutineLabel->setVisible(local);
    m_ui->subroutineField->setVisible(local);
    m_ui->watchButton->setEnabled(!local);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->applyButton, &QPushButton::clicked, this, &NxDlgCommunctionVariableInspect::OnApply);
    connect(m_ui->watchButton, &QPushButton::clicked, this, &NxDlgCommunctionVariableInspect::OnAddWatch);
    connect(m_ui->shrinkButton, &QPushButton::clicked, this, &NxDlgCommunctionVariableInspect::ToggleShrink);
    connect(m_ui->valueField, &QLineEdit::textChanged, this, &NxDlgCommunctionVariableInspect::OnValueEdited);
    InitDialog();
}

NxDlgCommunctionVariableInspect::~NxDlgCommunctionVariableInspect() = default;

void NxDlgCommunctionVariableInspect::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    m_ui->applyButton->setEnabled(false);
    const auto& handle = static_cast<const NxLumenVariable&>(*m_pItem);
    m_ui->nameField->setText(NxCodePage::ToQString(handle.GetName()));
    // Scope 1 is tested first, so such a handle shows "not applicable" whatever its init kind.
    // Otherwise a non-zero init kind gives the on-run text and zero the on-download text.
    const int initialised = handle.GetScope() == 1      ? kNotApplicableText
                            : handle.GetInitKind() != 0 ? kOnRunText
                                                        : kOnDownloadText;
    m_ui->initialisedField->setText(NxCodePage::ToQString(NxStrings::Get(initialised)));
    m_ui->subroutineField->setText(NxCodePage::ToQString(SubroutineName()));
    adjustSize();
    m_nFullHeight = height();
    // The window opens as one line.
    ToggleShrink();
    SetScanning(true);
}

void NxDlgCommunctionVariableInspect::OnDestroy() {
    // The full layout's place is the one kept.
    if (m_bShrunk)
        ToggleShrink();
    NxLiveInspectDialog::OnDestroy();
}

// The flags do not enter the value text here; the useful effect is m_bRefreshAll, which makes the
// next record rewrite state and waiting even if they are unchanged.
void NxDlgCommunctionVariableInspect::SetDisplayFormat(uint32_t flags) {
    m_nDisplayFormat = flags;
    m_bRefreshAll = true;
}

// ---- Layout ----

void NxDlgCommunctionVariableInspect::ToggleShrink() {
    // The height is taken on leaving the full layout, so a size the user dragged survives the
    // one-line phase. If it was 300 and adjustSize() later gives 220, the resize below brings back
    // 300.
    if (!m_bShrunk)
        m_nFullHeight = height();
    m_bShrunk = !m_bShrunk;
    const bool full = !m_bShrunk;
    for (QWidget* field : {static_cast<QWidget*>(m_ui->nameLabel), static_cast<QWidget*>(m_ui->nameField),
                           static_cast<QWidget*>(m_ui->typeLabel), static_cast<QWidget*>(m_ui->typeText)})
        field->setVisible(full);
    m_ui->initialisedLabel->setVisible(full && !IsLocal());
    m_ui->initialisedField->setVisible(full && !IsLocal());
    for (QWidget* field :
         {static_cast<QWidget*>(m_ui->stateLabel), static_cast<QWidget*>(m_ui->stateField),
          static_cast<QWidget*>(m_ui->waitingLabel), static_cast<QWidget*>(m_ui->waitingField),
          static_cast<QWidget*>(m_ui->closeButton), static_cast<QWidget*>(m_ui->applyButton),
          static_cast<QWidget*>(m_ui->watchButton)})
        field->setVisible(full);
    m_ui->chartLabel->setVisible(full && IsLocal());
    m_ui->chartField->setVisible(full && IsLocal());
    m_ui->subroutineLabel->setVisible(full && IsLocal());
    m_ui->subroutineField->setVisible(full && IsLocal());
    m_ui->valueField->setReadOnly(m_bShrunk);
    // Shrunk, the value takes focus by a click but is skipped by Tab; in the full layout both
    // reach it.
    m_ui->valueField->setFocusPolicy(m_bShrunk ? Qt::ClickFocus : Qt::StrongFocus);
    if (full)
        m_ui->closeButton->setFocus();
    setWindowFlag(Qt::WindowMaximizeButtonHint, m_bShrunk);
    setWindowFlag(Qt::WindowMinimizeButtonHint, full);
    adjustSize();
    if (full && m_nFullHeight > height())
        resize(width(), m_nFullHeight);
    // Setting the same flags again is how the new layout asks for a full refresh.
    SetDisplayFormat(m_nDisplayFormat);
}

void NxDlgCommunctionVariableInspect::changeEvent(QEvent* event) {
    // The minimise box shrinks the window to one line, the maximise box shows every field.
    if (event->type() == QEvent::WindowStateChange && (isMinimized() || isMaximized())) {
        // Read before the state bits are cleared below, since isMinimized() is false afterwards.
        const bool shrink = isMinimized();
        // Clearing both bits raises another state change event, but that one fails the test above,
        // so the layout does not toggle twice.
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        if (shrink != m_bShrunk)
            ToggleShrink();
    }
    NxLiveInspectDialog::changeEvent(event);
}

// ---- Values ----

void NxDlgCommunctionVariableInspect::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) {
    // A record of another type is finished without being shown; both ways out of this method call
    // FinishRecord.
    auto* polled = dynamic_cast<NxHandlePollRecord*>(record.get());
    if (!polled) {
        FinishRecord();
        return;
    }
    const NxHandleRecord& block = polled->m_value;
    if (lParam != m_nLastReplyLength)
        m_bRefreshAll = true;
    int16_t length = 0;
    // The reply holds the state in bytes 0 to 3, the waiting count in 4 to 7, the text length in 8
    // and 9, and the text from byte 10 on.
    std::memcpy(&length, block.reply + 8, sizeof length);
    NxLumenString value = HandleValueText(block.reply + 10, length, kHandleBlockSize - 10);
    bool showState = true;
    // A subroutine's handle has a value only in the context of a chart. Without one, the three
    // fields show the not-available text, and m_bHasContext keeps focus in the value from stopping
    // the scan.
    if (!block.isStrategyItem) {
        m_bHasContext = ShowChartContext(m_ui->chartField, block.chartId, 0);
        m_ui->valueField->setEnabled(m_bHasContext);
        if (!m_bHasContext) {
            m_ui->stateField->setText(QString::fromLatin1(kNotAvailable));
            m_ui->waitingField->setText(QString::fromLatin1(kNotAvailable));
            value = kNotAvailable;
            showState = false;
        }
    }
    // textChanged also fires for text set by code; the flag makes OnValueEdited ignore it even
    // when the scan is stopped.
    m_bSettingText = true;
    SetControlText(m_ui->valueField, value);
    m_bSettingText = false;
    const int32_t state = Int32At(block.reply);
    const int32_t waiting = Int32At(block.reply + 4);
    if (showState && (m_bRefreshAll || state != Int32At(m_LastBlock.reply)))
        m_ui->stateField->setText(QString::fromLatin1(HandleStateText(state)));
    if (showState && (m_bRefreshAll || waiting != Int32At(m_LastBlock.reply + 4)))
        m_ui->waitingField->setText(NxCodePage::ToQString(NxFormat("%d", waiting)));
    m_nLastReplyLength = static_cast<int>(lParam);
    // Takes away the edited colour that OnValueEdited may have left.
    SetValueBackground(palette().color(QPalette::Base));
    // Kept after the comparisons above, which need the previous block.
    m_LastBlock = block;
    m_bRefreshAll = false;
    FinishRecord();
}

void NxDlgCommunctionVariableInspect::SetValueBackground(const QColor& colour) {
    QPalette palette = m_ui->valueField->palette();
    palette.setColor(QPalette::Base, colour);
    m_ui->valueField->setPalette(palette);
}

// ---- Editing ----

void NxDlgCommunctionVariableInspect::OnFocusControlChanged(int id) {
    if (id == kValueId) {
        // Shrunk, the field is read-only, so there is no typing to protect and the scan goes on.
        if (!m_bShrunk && IsScanning() && m_bHasContext)
            SetScanning(false);
        return;
    }
    // Focus on Apply leaves the scan stopped; resuming here would let a record replace the typed
    // text before OnApply reads it.
    if (!IsScanning() && id != kApplyId)
        Resume();
}

void NxDlgCommunctionVariableInspect::OnValueEdited() {
    if (m_bSettingText || IsScanning())
        return;
    SetValueBackground(kEditedColour);
    m_ui->applyButton->setEnabled(true);
}

void NxDlgCommunctionVariableInspect::Resume() {
    m_ui->applyButton->setEnabled(false);
    m_bRefreshAll = true;
    SetScanning(true);
}

void NxDlgCommunctionVariableInspect::OnApply() {
    // The engine takes at most 1024 characters: a longer text is cut, never overrun.
    NxLumenString text;
    // If the text cannot be read, nothing is written and the scan stays stopped, so the entry
    // remains for correction.
    if (!ReadControlText(m_ui->valueField, text))
        return;
    if (text.size() > static_cast<size_t>(kValueLimit))
        text.resize(kValueLimit);
    if (NxDebugDude* engine = Engine())
        engine->WriteStringVariable(GetInspectName(), text.data(), static_cast<int>(text.size()),
                                    m_bInspectIsParam, m_nInspectParamIndex, m_nInspectScope,
                                    m_InspectSubroutinePath, 0);
    // Focus leaves Apply before Resume disables it. Qt moves the focus on from a control that gets
    // disabled, and it could land in the value and stop the scan again.
    m_ui->closeButton->setFocus();
    Resume();
}
