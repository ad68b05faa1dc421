#include "ui/inspect/NxDlgViewPID.h"

#include "core/NxNumberText.h"
#include "core/NxTypeMaskSubsets.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "items/NxItemAccess.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui/inspect/NxDlgViewPidPlot.h"

#include "ui_NxDlgViewPID.h"

#include <QPushButton>

namespace words = NxTypeMaskWords;

using namespace NxPidView;

namespace {

constexpr int kCaptionText = 2400;
constexpr int kHostText = 2417;
constexpr int kAutomaticText = 2418;
constexpr int kManualText = 2419;
constexpr int kRangeText = 2420;
constexpr int kYesText = 2203;
constexpr int kNoText = 2204;

// The first and last ids of the value fields (IVAL 3708-3716, XVAL 3717-3725).
constexpr int kFirstValueId = 3707;
constexpr int kLastValueId = 3725;

NxTypeMask PointKinds() {
    return NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0);
}

NxTypeMask UnitKinds() {
    return NxTypeMask(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh);
}

QString Text(int id) {
    return QString::fromStdString(NxStrings::Get(id));
}

} // namespace

NxDlgViewPID* NxDlgViewPID::Open(const NxPidLoop& loop) {
    if (!IsDebugging())
        return nullptr;
    auto* window = new NxDlgViewPID(loop);
    window->show();
    return window;
}

NxDlgViewPID::NxDlgViewPID(const NxPidLoop& loop)
    : NxLiveInspectDialog(kTemplateId, loop, kPlaceName), m_ui(std::make_unique<Ui::NxDlgViewPID>()) {
    m_ui->setupUi(this);
    m_strCaptionBase = QString::fromStdString("\"" + loop.GetName() + NxStrings::Get(kCaptionText));
    m_ui->commSpin->SetBuddy(m_ui->commField);
    m_ui->modeIvalSpin->SetBuddy(m_ui->modeIval);
    m_ui->modeXvalSpin->SetBuddy(m_ui->modeXval);
    SetFieldColour(m_ui->errorField, ButtonFaceColour());
    WireStandardButtons();
    connect(m_ui->applyButton, &QPushButton::clicked, this, &NxDlgViewPID::OnApply);
    connect(m_ui->watchButton, &QPushButton::clicked, this, &NxDlgViewPID::OnAddWatch);
    connect(m_ui->commSpin, &NxUpDownControl::PositionChanged, this,
            [this](int position) { OnSpin(kCommSpinId, position); });
    connect(m_ui->modeIvalSpin, &NxUpDownControl::PositionChanged, this,
            [this](int position) { OnSpin(kModeIvalSpinId, position); });
    connect(m_ui->modeXvalSpin, &NxUpDownControl::PositionChanged, this,
            [this](int position) { OnSpin(kModeXvalSpinId, position); });
    for (int id = 3708; id <= 3724; ++id) {
        if (id == 3716)
            continue;
        auto* field = qobject_cast<QLineEdit*>(FindControl(this, id));
        connect(field, &QLineEdit::textEdited, this, [this, field] { OnEditUpdate(field); });
    }
    InitDialog();
}

NxDlgViewPID::~NxDlgViewPID() = default;

const NxPidLoop& NxDlgViewPID::Loop() const {
    return static_cast<const NxPidLoop&>(Item());
}

void NxDlgViewPID::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    for (NxUpDownControl* spin : {m_ui->commSpin, m_ui->modeIvalSpin, m_ui->modeXvalSpin})
        spin->SetRange(1, 2);
    m_ui->nameField->setText(QString::fromStdString(Loop().GetName()));
    m_ui->nameField->setFocusPolicy(Qt::ClickFocus);
    m_ui->errorField->setFocusPolicy(Qt::ClickFocus);
    ComputeRanges();
    m_ui->securityField->setText(QString::number(Loop().GetSecurity()));
    ShowClamps();
    m_ui->notSupportedLabel->hide();
    m_ui->applyButton->setEnabled(false);

    m_pPlot = new NxDlgViewPidPlot(Loop(), m_ui->plotPlace, NxDlgViewPidPlot::ButtonPlace::right);
    m_pPlot->SetRanges(m_fInputScaledLow, m_fInputScaledHigh, m_fOutputLow, m_fOutputHigh);
    m_ui->plotPlaceLayout->addWidget(m_pPlot);
    m_pPlot->show();

    m_ui->closeButton->setFocus();
    m_bForceRefresh = true;
    SetScanning(true);
}

void NxDlgViewPID::ComputeRanges() {
    const NxPidLoop& loop = Loop();
    // Until a point says otherwise, the loop's own limits.
    m_fValidInputLow = m_fInputScaledLow = loop.m_fInputLowerLimit;
    m_fValidInputHigh = m_fInputScaledHigh = loop.m_fInputUpperLimit;
    m_fValidSetpointLow = m_fSetpointScaledLow = loop.m_fSetpointLowerLimit;
    m_fValidSetpointHigh = m_fSetpointScaledHigh = loop.m_fSetpointUpperLimit;
    m_fOutputLow = loop.m_fOutputLowerLimit;
    m_fOutputHigh = loop.m_fOutputUpperLimit;
    m_fMaxChangeHigh = m_fOutputHigh - m_fOutputLow;
    m_fMaxChangeLow = static_cast<float>(double(m_fMaxChangeHigh) / 100.0);

    const std::unique_ptr<NxLumenItem> unit = NxItemAccess::FindStrategyItem(loop.GetUnitId(), UnitKinds());
    struct Source {
        int kind;
        int id;
        QLineEdit* nameField;
        float* validLow;
        float* validHigh;
        float* scaledLow;
        float* scaledHigh;
    };
    const Source sources[] = {
        {loop.GetInputSource(), loop.GetInputId(), m_ui->inputName, &m_fValidInputLow, &m_fValidInputHigh,
         &m_fInputScaledLow, &m_fInputScaledHigh},
        {loop.GetSetpointSource(), loop.GetSetpointId(), m_ui->setpointName, &m_fValidSetpointLow,
         &m_fValidSetpointHigh, &m_fSetpointScaledLow, &m_fSetpointScaledHigh},
    };
    for (const Source& source : sources) {
        if (source.kind == PidSourceKind::Host) {
            source.nameField->setText(Text(kHostText));
            continue;
        }
        const std::unique_ptr<NxLumenItem> point = NxItemAccess::FindStrategyItem(source.id, PointKinds());
        if (!point)
            continue;
        source.nameField->setText(QString::fromStdString(point->GetName()));
        ScaledRangeOf(*point, source.scaledLow, source.scaledHigh);
        ValidRangeOf(*point, unit.get(), source.validLow, source.validHigh);
    }

    const std::unique_ptr<NxLumenItem> output =
        NxItemAccess::FindStrategyItem(loop.GetOutputPointId(), PointKinds());
    if (output && ScaledRangeOf(*output, &m_fOutputLow, &m_fOutputHigh)) {
        const double span = double(m_fOutputHigh) - m_fOutputLow;
        m_fMaxChangeHigh = static_cast<float>(span);
        m_fMaxChangeLow = static_cast<float>(span / 100.0);
        m_ui->maxChangeRange->setText(
            QString::fromStdString(NxFormat(NxStrings::Get(kRangeText).c_str(), span / 100.0, span)));
        m_ui->outputName->setText(QString::fromStdString(output->GetName()));
    }
}

void NxDlgViewPID::ShowClamps() {
    const NxPidLoop& loop = Loop();
    const bool inputHost = loop.GetInputSource() == PidSourceKind::Host;
    m_ui->inputUpperClamp->setVisible(inputHost);
    m_ui->inputLowerClamp->setVisible(inputHost);
    if (inputHost) {
        m_ui->inputUpperClamp->setText(ValueText(loop.m_fInputUpperLimit));
        m_ui->inputLowerClamp->setText(ValueText(loop.m_fInputLowerLimit));
    }
    const bool setpointHost = loop.GetSetpointSource() == PidSourceKind::Host;
    m_ui->setpointUpperClamp->setVisible(setpointHost);
    m_ui->setpointLowerClamp->setVisible(setpointHost);
    if (setpointHost) {
        m_ui->setpointUpperClamp->setText(ValueText(loop.m_fSetpointUpperLimit));
        m_ui->setpointLowerClamp->setText(ValueText(loop.m_fSetpointLowerLimit));
    }
}

void NxDlgViewPID::SetScanning(bool on) {
    NxLiveInspectDialog::SetScanning(on);
    if (on)
        m_ui->applyButton->setEnabled(false);
}

// ---- Records ----

void NxDlgViewPID::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t) {
    const auto* block = dynamic_cast<const NxByteBlockPollRecord*>(record.get());
    if (block && block->m_bytes.size() >= kRecordSize) {
        const bool differs = std::memcmp(block->m_bytes.data(), m_stored.data(), kRecordSize) != 0;
        if ((differs || m_bForceRefresh) && IsScanning()) {
            std::memcpy(m_stored.data(), block->m_bytes.data(), kRecordSize);
            ShowError();
            if (IvalIsGood(Status(m_stored)))
                ShowCommEnable();
            ShowValues();
            m_bForceRefresh = false;
        }
        if (Status(m_stored) == 0) {
            // The plot draws the unit's input and setpoint; the next record is compared
            // against the record as changed here.
            std::memcpy(m_stored.data() + kPlotInput, m_stored.data() + kXval + input, 4);
            std::memcpy(m_stored.data() + kPlotSetpoint, m_stored.data() + kXval + setpoint, 4);
            m_pPlot->AddValues(m_stored);
        } else {
            m_pPlot->AddBreak();
        }
    }
    FinishRecord();
}

void NxDlgViewPID::ShowError() {
    const int16_t status = Status(m_stored);
    SetFieldColour(m_ui->errorField, status != 0 ? kRed : ButtonFaceColour());
    QString text;
    if (StatusText(status, &text) && text != m_ui->errorField->text())
        m_ui->errorField->setText(text);
}

void NxDlgViewPID::ShowCommEnable() {
    const bool enabled = m_stored[2] & 0x1;
    const int position = enabled ? 1 : 2;
    if (m_ui->commSpin->Position() == position && !m_bForceComm)
        return;
    SetFieldColour(m_ui->commField, enabled ? kGreen : kRed);
    m_ui->commField->setText(Text(enabled ? kYesText : kNoText));
    m_ui->commSpin->SetPosition(position);
    m_bForceComm = false;
}

void NxDlgViewPID::ShowValue(QLineEdit* field, float value, bool inRange) {
    const QString text = ValueText(value);
    if (text != field->text() || m_bForceRefresh)
        field->setText(text);
    const bool valid = IsValidNumberText(text.toStdString(), NxFloatText) && inRange;
    SetFieldColour(field, valid ? WindowColour() : kOrange);
}

void NxDlgViewPID::ShowMode(QLineEdit* field, NxUpDownControl* spin, bool& force, bool automatic) {
    const int position = automatic ? 2 : 1;
    if (spin->Position() == position && !force && !m_bForceRefresh)
        return;
    SetFieldColour(field, automatic ? kGreen : kYellow);
    field->setText(Text(automatic ? kAutomaticText : kManualText));
    spin->SetPosition(position);
    force = false;
}

void NxDlgViewPID::ShowValues() {
    Ui::NxDlgViewPID& ui = *m_ui;
    QLineEdit* const valueFields[] = {ui.scanRateIval, ui.inputIval,    ui.outputIval,     ui.setpointIval,
                                      ui.gainIval,     ui.integralIval, ui.derivativeIval, ui.maxChangeIval,
                                      ui.scanRateXval, ui.inputXval,    ui.outputXval,     ui.setpointXval,
                                      ui.gainXval,     ui.integralXval, ui.derivativeXval, ui.maxChangeXval};
    for (QLineEdit* field : valueFields)
        SetFieldColour(field, WindowColour());
    ui.maxChangeXval->show();
    ui.maxChangeIval->show();
    ShowClamps();
    ui.outputUpperClamp->show();
    ui.outputLowerClamp->show();
    ui.maxChangeRange->show();
    ui.notSupportedLabel->hide();

    const int16_t status = Status(m_stored);
    auto within = [](float value, float low, float high) { return low <= value && value <= high; };
    QLineEdit* const xvalColumn[] = {ui.scanRateXval,   ui.inputXval,     ui.outputXval,
                                     ui.setpointXval,   ui.gainXval,      ui.integralXval,
                                     ui.derivativeXval, ui.maxChangeXval, ui.modeXval};
    if (IvalIsGood(status)) {
        for (QLineEdit* field : xvalColumn)
            field->setEnabled(true);
        auto f = [this](Field field) { return FloatAt(m_stored, kIval + field); };
        ShowValue(ui.scanRateIval, f(scanTime), f(scanTime) > 0);
        ShowValue(ui.inputIval, f(input), within(f(input), m_fValidInputLow, m_fValidInputHigh));
        ShowValue(ui.outputIval, f(output), within(f(output), m_fOutputLow, m_fOutputHigh));
        ShowValue(ui.setpointIval, f(setpoint),
                  within(f(setpoint), m_fSetpointScaledLow, m_fSetpointScaledHigh));
        ShowValue(ui.gainIval, f(gain), within(f(gain), -32768, 32767));
        ShowValue(ui.integralIval, f(tuneI), within(f(tuneI), 0, 32767));
        ShowValue(ui.derivativeIval, f(tuneD), within(f(tuneD), 0, 32767));
        ShowValue(ui.maxChangeIval, f(maxChange), within(f(maxChange), m_fMaxChangeLow, m_fMaxChangeHigh));
        ShowMode(ui.modeIval, ui.modeIvalSpin, m_bForceModeIval, IntAt(m_stored, kIval + mode) != 0);
    }
    if (status == 0) {
        auto f = [this](Field field) { return FloatAt(m_stored, kXval + field); };
        ShowValue(ui.scanRateXval, f(scanTime), true);
        ShowValue(ui.inputXval, f(input), within(f(input), m_fValidInputLow, m_fValidInputHigh));
        ShowValue(ui.outputXval, f(output), within(f(output), m_fOutputLow, m_fOutputHigh));
        ShowValue(ui.setpointXval, f(setpoint),
                  within(f(setpoint), m_fValidSetpointLow, m_fValidSetpointHigh));
        ShowValue(ui.gainXval, f(gain), within(f(gain), -32768, 32767));
        ShowValue(ui.integralXval, f(tuneI), within(f(tuneI), 0, 32767));
        ShowValue(ui.derivativeXval, f(tuneD), within(f(tuneD), 0, 32767));
        ShowValue(ui.maxChangeXval, f(maxChange), within(f(maxChange), m_fMaxChangeLow, m_fMaxChangeHigh));
        // The clamps come from the engine's record, text only.
        auto i = [this](Field field) { return ValueText(FloatAt(m_stored, kIval + field)); };
        ui.outputLowerClamp->setText(i(lowerClamp));
        ui.outputUpperClamp->setText(i(upperClamp));
        ui.setpointLowerClamp->setText(i(clampLowOrUnder));
        ui.setpointUpperClamp->setText(i(clampHighOrOver));
        ShowMode(ui.modeXval, ui.modeXvalSpin, m_bForceModeXval, IntAt(m_stored, kXval + mode) != 0);
    } else {
        for (QLineEdit* field : xvalColumn) {
            field->setEnabled(false);
            field->setText(QString::fromLatin1(kDashes));
        }
    }
}

// ---- Pausing and editing ----

bool NxDlgViewPID::IsValueField(int id) const {
    return (id >= kFirstValueId && id <= kLastValueId) || (id >= kCommSpinId && id <= kModeXvalSpinId);
}

void NxDlgViewPID::RecordEditStartTexts() {
    m_editStartTexts.clear();
    for (int id = kFirstValueId; id <= kLastValueId; ++id)
        if (auto* field = qobject_cast<QLineEdit*>(FindControl(this, id)))
            m_editStartTexts[id] = Trimmed(field);
}

bool NxDlgViewPID::Changed(const QLineEdit* field) const {
    const auto found = m_editStartTexts.find(ControlIdOf(field));
    // Without a text from the pause, the field counts as unchanged.
    return found != m_editStartTexts.end() && found->second != Trimmed(field);
}

void NxDlgViewPID::Pause() {
    if (!IsScanning())
        return;
    RecordEditStartTexts();
    SetScanning(false);
}

void NxDlgViewPID::Resume() {
    // The next record is shown whatever it holds.
    std::memset(m_stored.data(), 0, 68);
    m_bForceRefresh = true;
    SetScanning(true);
    m_pPlot->AddBreak();
}

void NxDlgViewPID::OnFocusControlChanged(int id) {
    if (IsValueField(id) && FindControl(this, id)->focusPolicy() & Qt::TabFocus) {
        if (IsScanning()) {
            Pause();
            m_pPlot->AddBreak();
        }
        return;
    }
    if (IsScanning())
        return;
    m_bForceRefresh = true;
    if (id != kApplyId)
        Resume();
}

void NxDlgViewPID::OnSpin(int spinId, int position) {
    Pause();
    const bool first = position == 1;
    QLineEdit* field = nullptr;
    if (spinId == kCommSpinId) {
        m_bForceComm = true;
        field = m_ui->commField;
        field->setText(Text(first ? kYesText : kNoText));
    } else {
        field = spinId == kModeIvalSpinId ? m_ui->modeIval : m_ui->modeXval;
        (spinId == kModeIvalSpinId ? m_bForceModeIval : m_bForceModeXval) = true;
        field->setText(Text(first ? kManualText : kAutomaticText));
    }
    SetFieldColour(field, kMagenta);
    m_ui->applyButton->setEnabled(true);
}

void NxDlgViewPID::OnEditUpdate(QLineEdit* field) {
    if (IsScanning())
        return;
    SetFieldColour(field, kMagenta);
    m_ui->applyButton->setEnabled(true);
}

// ---- Apply ----

bool NxDlgViewPID::ApplyField(QLineEdit* field, float low, float high, uint64_t bit, bool xval,
                              Changes& changes) {
    if (!Changed(field))
        return true;
    // A changed XVAL is sent only while the unit's record is good.
    if (xval && Status(m_stored) != 0)
        return true;
    float value = 0;
    if (!ValidateFloatEntry(&value, field, nullptr, low, high, /*alwaysCheck=*/true))
        return false;
    if (xval)
        changes.AddXval(bit, value);
    else
        changes.AddIval(bit, value);
    return true;
}

void NxDlgViewPID::OnApply() {
    Ui::NxDlgViewPID& ui = *m_ui;
    Changes changes;

    if (Status(m_stored) == 0) {
        const struct {
            QLineEdit* field;
            uint64_t bit;
            float low, high;
        } xvals[] = {
            {ui.inputXval, 0x1, m_fValidInputLow, m_fValidInputHigh},
            {ui.setpointXval, 0x2, m_fValidSetpointLow, m_fValidSetpointHigh},
            {ui.outputXval, 0x8, m_fOutputLow, m_fOutputHigh},
            {ui.gainXval, 0x10, -32768, 32767},
            {ui.integralXval, 0x20, 0, 32767},
            {ui.derivativeXval, 0x40, 0, 32767},
            {ui.maxChangeXval, 0x100, m_fMaxChangeLow, m_fMaxChangeHigh},
            {ui.scanRateXval, 0x4000, 0.1f, 6553.5f},
        };
        for (const auto& x : xvals)
            if (!ApplyField(x.field, x.low, x.high, x.bit, /*xval=*/true, changes))
                return;
        if (Changed(ui.modeXval))
            changes.AddXval(kModeBit, int32_t{ui.modeXvalSpin->Position() == 2 ? -1 : 0});
    }
    changes.commChanged = Changed(ui.commField);
    changes.enable = ui.commSpin->Position() == 1;
    if (Changed(ui.modeIval))
        changes.AddIval(kModeBit, int32_t{ui.modeIvalSpin->Position() == 2 ? -1 : 0});
    const struct {
        QLineEdit* field;
        uint64_t bit;
        float low, high;
    } ivals[] = {
        {ui.scanRateIval, 0x4000, 0.1f, 6553.5f},
        {ui.maxChangeIval, 0x100, m_fMaxChangeLow, m_fMaxChangeHigh},
        {ui.derivativeIval, 0x40, 0, 32767},
        {ui.integralIval, 0x20, 0, 32767},
        {ui.gainIval, 0x10, -32768, 32767},
        {ui.outputIval, 0x8, m_fOutputLow, m_fOutputHigh},
        {ui.setpointIval, 0x2, m_fValidSetpointLow, m_fValidSetpointHigh},
        {ui.inputIval, 0x1, m_fValidInputLow, m_fValidInputHigh},
    };
    for (const auto& x : ivals)
        if (!ApplyField(x.field, x.low, x.high, x.bit, /*xval=*/false, changes))
            return;

    if (NxDebugDude* engine = Engine())
        WriteChanges(*engine, GetInspectName(), m_bInspectIsParam, changes);
    m_ui->closeButton->setFocus();
    m_bForceRefresh = true;
    SetScanning(true);
}
