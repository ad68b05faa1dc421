/*
 * Shows one chart's run state from polled records and sends the user's changes to the engine.
 * While scanning, OnDebugValues compares each record with the flags of the one before and rewrites
 * the fields that differ. Focus in an editable field stops scanning; spin moves then only mark
 * fields and enable Apply. OnApply compares the spins with the last record's flags, sends the
 * differences and resumes, and the next record rewrites everything. The same Show methods serve
 * records and user, so SetField tells the two apart by whether the window is scanning.
 */
#include "ui/inspect/NxDlgChartInspect.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/NxChart.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui/inspect/NxChartStateTexts.h"

#include "ui_NxDlgChartInspect.h"

#include <QPushButton>

namespace {

constexpr int kViewChartText = 184;
constexpr int kUiConnection = 0;
const QColor kEditedColour(255, 0, 255);

NxTypeMask ChartKind() {
    return NxTypeMask(0, NxTypeMaskWords::kChart, 0, 0, 0);
}

void SetBackground(QLineEdit* field, const QColor& colour) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

} // namespace

NxDlgChartInspect* NxDlgChartInspect::Open(const NxLumenString& chartName) {
    NxLumenApp* app = NxGetApp();
    if (!app || !IsDebugging() || chartName.empty())
        return nullptr;
    std::unique_ptr<NxLumenItem> item;
    app->GetDataDude().FindItemByName(item, chartName, ChartKind(), NxScopeStrategy, -1);
    const auto* chart = dynamic_cast<const NxChart*>(item.get());
    if (!chart)
        return nullptr;
    // The found item is destroyed when this function returns, so the window keeps its own id and
    // name of the chart for later lookups and requests.
    auto* window = new NxDlgChartInspect(*chart);
    window->show();
    return window;
}

NxDlgChartInspect::NxDlgChartInspect(const NxChart& chart)
    : NxLiveInspectDialog(kTemplateId, chart, kPlaceName),
      m_ui(std::make_unique<Ui::NxDlgChartInspect>()), m_idChart(chart.GetId()), m_strChartName(chart.GetName()) {
    m_ui->setupUi(this);
    // The engine reads a chart by the chart kind alone, by its plain name.
    m_InspectMask = ChartKind();
    m_bInspectIsParam = 0;
    SetInspectName(m_strChartName);
    m_strCaptionBase =
        NxCodePage::ToQString("\"" + m_strChartName + "\" - " + NxStrings::Get(kViewChartText));
    m_ui->statusSpin->SetBuddy(m_ui->statusField);
    m_ui->modeSpin->SetBuddy(m_ui->modeField);
    m_ui->breakpointsSpin->SetBuddy(m_ui->breakpointsField);
    WireStandardButtons();
    connect(m_ui->applyButton, &QPushButton::clicked, this, &NxDlgChartInspect::OnApply);
    connect(m_ui->watchButton, &QPushButton::clicked, this, &NxDlgChartInspect::OnAddWatch);
    connect(m_ui->statusSpin, &NxUpDownControl::PositionChanged, this, &NxDlgChartInspect::OnStatusSpin);
    connect(m_ui->modeSpin, &NxUpDownControl::PositionChanged, this, &NxDlgChartInspect::OnModeSpin);
    connect(m_ui->breakpointsSpin, &NxUpDownControl::PositionChanged, this,
            &NxDlgChartInspect::OnBreakpointsSpin);
    // Comes last because OnInitDialog uses the controls, the name and the mask set up above.
    InitDialog();
}

NxDlgChartInspect::~NxDlgChartInspect() = default;

void NxDlgChartInspect::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    m_ui->statusSpin->SetRange(NxChartState::stopped, NxChartState::running);
    m_ui->statusSpin->SetPosition(NxChartState::stopped);
    m_ui->modeSpin->SetRange(NxChartState::stepOff, NxChartState::stepAuto);
    m_ui->modeSpin->SetPosition(NxChartState::stepOff);
    m_ui->breakpointsSpin->SetRange(NxChartState::breakOff, NxChartState::breakOn);
    m_ui->breakpointsSpin->SetPosition(NxChartState::breakOff);
    // The single space matches the initial m_strLastPausedAt, so a first record without a location
    // leaves the paused-at field alone.
    for (QLineEdit* field : {m_ui->statusField, m_ui->modeField, m_ui->breakpointsField, m_ui->pausedAtField})
        field->setText(QStringLiteral(" "));
    m_nLastMode = NxChartState::stepOff;
    m_ui->nameField->setText(NxCodePage::ToQString(m_strChartName));
    m_ui->nameField->setFocusPolicy(Qt::ClickFocus);
    m_ui->pausedAtField->setFocusPolicy(Qt::ClickFocus);
    m_ui->closeButton->setFocus();
    m_bRefreshAll = true;
    SetScanning(true);
}

void NxDlgChartInspect::SetScanning(bool on) {
    // Scanning discards unsent edits, since the next record overwrites them, so there is nothing
    // left to apply. Turning scanning off does not enable the button; SetField does that on the
    // first real change.
    NxLiveInspectDialog::SetScanning(on);
    if (on)
        m_ui->applyButton->setEnabled(false);
}

bool NxDlgChartInspect::IsChartWindowOpen() const {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return false;
    std::unique_ptr<NxLumenItem> item;
    // Looked up on each call because the chart's window can be opened or closed while this dialog
    // is up. A chart that is no longer found counts as closed.
    app->GetDataDude().FindItemById(item, m_idChart, ChartKind(), NxScopeStrategy, -1);
    const auto* chart = dynamic_cast<const NxChart*>(item.get());
    return chart && chart->m_bOpen;
}

// ---- Showing ----

void NxDlgChartInspect::SetField(QLineEdit* field, int textId) {
    // Runs before the text comparison so that an edited field loses its mark even when the record
    // brings back the very text the user had chosen.
    if (IsScanning())
        SetBackground(field, palette().color(QPalette::Base));
    const QString text = NxCodePage::ToQString(NxStrings::Get(textId));
    // Unchanged text returns before the marking below, so a spin move that ends on the same text
    // neither colours the field nor enables Apply.
    if (field->text() == text)
        return;
    field->setText(text);
    // A change the user makes (the window paused) waits for Apply.
    if (!IsScanning()) {
        SetBackground(field, kEditedColour);
        m_ui->applyButton->setEnabled(true);
    }
}

void NxDlgChartInspect::ShowStatus(int position) {
    m_ui->statusSpin->SetPosition(position);
    SetField(m_ui->statusField, NxChartState::StatusTextId(position));
}

void NxDlgChartInspect::ShowMode(int position) {
    // Step Auto is offered only with the chart's window open; otherwise it is skipped in the
    // direction of travel.
    if (position == NxChartState::stepAuto && !IsChartWindowOpen())
        position = m_nLastMode == NxChartState::stepOn ? NxChartState::stepOff : NxChartState::stepOn;
    m_ui->modeSpin->SetPosition(position);
    SetField(m_ui->modeField, NxChartState::ModeTextId(position));
    // Stores the position really shown, after any skip, so that the next move is judged from
    // there.
    m_nLastMode = position;
}

void NxDlgChartInspect::ShowBreakpoints(int position) {
    m_ui->breakpointsSpin->SetPosition(position);
    SetField(m_ui->breakpointsField, NxChartState::BreakpointTextId(position));
}

void NxDlgChartInspect::OnStatusSpin(int position) {
    ShowStatus(position);
}

void NxDlgChartInspect::OnModeSpin(int position) {
    ShowMode(position);
}

void NxDlgChartInspect::OnBreakpointsSpin(int position) {
    ShowBreakpoints(position);
}

void NxDlgChartInspect::SetPendingLayout(bool pending) {
    // m_bPending still describes the previous record here; OnDebugValues updates it after this
    // call. Setting it earlier would make this test swallow the change of layout.
    if (pending == m_bPending)
        return;
    // Pending is position 1 and running 4, so the range is 1 to 2 while pending and 2 to 4
    // otherwise. That keeps Pending from being chosen for a chart that is not pending.
    if (pending)
        m_ui->statusSpin->SetRange(NxChartState::pending, NxChartState::stopped);
    else
        m_ui->statusSpin->SetRange(NxChartState::stopped, NxChartState::running);
    for (QWidget* control : {static_cast<QWidget*>(m_ui->modeSpin), static_cast<QWidget*>(m_ui->breakpointsSpin)})
        control->setEnabled(!pending);
    // Without focus these fields cannot pause the window, in line with IsEditable, which refuses
    // them while pending.
    for (QLineEdit* field : {m_ui->modeField, m_ui->breakpointsField})
        field->setFocusPolicy(pending ? Qt::NoFocus : Qt::StrongFocus);
}

bool NxDlgChartInspect::IsEditable(int id) const {
    if (id == kStatusId)
        return true;
    if (id == kModeId || id == kBreakpointsId)
        return !m_bPending;
    return false;
}

void NxDlgChartInspect::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t) {
    const auto* polled = dynamic_cast<const NxChartStatusPollRecord*>(record.get());
    if (polled) {
        using namespace NxChartState;
        const uint32_t status = polled->m_nStatus;
        const bool pendingNow = status & kPending;
        // Precedes ShowStatus, so the spin's range already includes the position about to be set.
        SetPendingLayout(pendingNow);
        // At most one of the four states is true. Status 0x23 has the running, suspended and
        // pending bits and counts as pending only; 0x03 counts as suspended only; 0x0C has none of
        // the three and counts as stopped.
        const bool suspendedNow = !pendingNow && (status & kSuspended);
        const bool runningNow = !pendingNow && !suspendedNow && (status & kRunning);
        const bool stoppedNow = !(status & (kRunning | kSuspended | kPending));
        const StatusPosition shown = StatusOf(status);
        // Asks whether the previous record showed the same state, so the flags must not be updated
        // before this point.
        const bool wasShown = shown == pending     ? m_bPending
                              : shown == suspended ? m_bSuspended
                              : shown == running   ? m_bRunning
                                                   : m_bStopped;
        // The flags know nothing of user edits. If the user turned Suspended into Running without
        // applying, the next suspended record would match m_bSuspended and leave the edit
        // standing; m_bRefreshAll forces the write.
        if (m_bRefreshAll || !wasShown)
            ShowStatus(shown);

        const bool stepping = status & kStepping;
        bool autoStepping = false;
        if (stepping) {
            NxLumenApp* app = NxGetApp();
            // The status word has only one stepping bit, so whether it is Step Auto or Step On is
            // asked of the chart's open window. Without a window it is Step On.
            const CChartDoc* window = app ? app->FindChartDoc(m_idChart) : nullptr;
            autoStepping = window && window->GetAutoStep();
            const int position = autoStepping ? stepAuto : stepOn;
            if (m_bRefreshAll || m_ui->modeSpin->Position() != position)
                ShowMode(position);
        } else if (m_bRefreshAll || m_ui->modeSpin->Position() != stepOff) {
            ShowMode(stepOff);
        }

        const int breakpoints = BreakpointsOf(status);
        if (m_bRefreshAll || m_ui->breakpointsSpin->Position() != breakpoints)
            ShowBreakpoints(breakpoints);

        QString pausedAt = QStringLiteral(" ");
        // A location is shown only for a stepping or suspended chart whose record carries text;
        // otherwise the field goes back to a single space.
        if ((stepping || (status & kSuspended)) && polled->m_pBlockText) {
            NxLumenString location = *polled->m_pBlockText;
            polled->m_pBlockText->FormatCodeLocation(location);
            if (!location.empty())
                pausedAt = NxCodePage::ToQString(location);
        }
        if (pausedAt != m_strLastPausedAt) {
            m_ui->pausedAtField->setText(pausedAt);
            m_strLastPausedAt = pausedAt;
        }

        // The flags are what the next record and OnApply compare against, so they are stored only
        // after all fields have been handled.
        m_bRunning = runningNow;
        m_bSuspended = suspendedNow;
        m_bStopped = stoppedNow;
        m_bPending = pendingNow;
        m_bStepping = stepping;
        m_bNotStepping = !stepping;
        m_bAutoStepping = autoStepping;
        m_bBreakpointsOn = status & kBreakpointsOn;
        m_bRefreshAll = false;
    }
    // Done for records of other kinds too: the engine empties the name with each one, and polling
    // needs it again.
    SetInspectName(m_strChartName);
    FinishRecord();
}

// ---- Editing ----

void NxDlgChartInspect::OnFocusControlChanged(int id) {
    if (IsEditable(id)) {
        if (IsScanning())
            SetScanning(false);
        return;
    }
    if (IsScanning())
        return;
    m_bRefreshAll = true;
    // Apply is left out because resuming would let a record overwrite the spins before OnApply
    // reads them. OnApply resumes by itself.
    if (id != kApplyId)
        Resume();
}

void NxDlgChartInspect::Resume() {
    SetInspectName(m_strChartName);
    m_bRefreshAll = true;
    SetScanning(true);
}

void NxDlgChartInspect::OnApply() {
    using namespace NxChartState;
    NxDebugDude* engine = Engine();
    NxLumenApp* app = NxGetApp();
    CChartDoc* window = app ? app->FindChartDoc(m_idChart) : nullptr;
    if (engine) {
        const int breakpoints = m_ui->breakpointsSpin->Position();
        // Only a difference from the last record is sent, so pressing Apply with breakpoints
        // untouched makes no request.
        if (breakpoints == breakOff && m_bBreakpointsOn)
            engine->SetChartBreakpointsEnabled(m_idChart, 0, kUiConnection);
        else if (breakpoints == breakOn && !m_bBreakpointsOn)
            engine->SetChartBreakpointsEnabled(m_idChart, 1, kUiConnection);

        const int mode = m_ui->modeSpin->Position();
        // Two flags instead of one: both are false before the first record, so neither Step Off
        // nor Step On is sent while the chart's mode is unknown.
        if ((mode == stepOff && m_bStepping) || (mode == stepOn && m_bNotStepping)) {
            // An open chart window takes the request itself; the engine is addressed directly only
            // when there is none.
            if (window)
                window->OnDebugPause();
            else
                engine->SetChartStepping(m_idChart, mode == stepOn ? 1 : 0, kUiConnection);
        } else if (mode == stepAuto && !m_bAutoStepping && window) {
            window->OnDebugAutoStep();
        }

        const int status = m_ui->statusSpin->Position();
        if (status == stopped && !m_bStopped) {
            engine->StopChart(m_strChartName, kUiConnection);
            if (m_bPending) {
                m_ui->statusSpin->SetRange(stopped, running);
                m_ui->statusSpin->SetPosition(stopped);
            }
        } else if (status == suspended && !m_bSuspended) {
            // Running means two different requests: a stopped chart is started, a suspended one
            // continued. A chart already running gets neither, and position Pending sends nothing.
            engine->SuspendChart(m_strChartName, kUiConnection);
        } else if (status == running) {
            if (m_bStopped)
                engine->StartChart(m_strChartName, kUiConnection);
            else if (m_bSuspended)
                engine->ContinueChart(m_strChartName, kUiConnection);
        }
    }
    // Resume disables Apply, so the focus first moves to a control that does not pause the window.
    m_ui->closeButton->setFocus();
    Resume();
}
