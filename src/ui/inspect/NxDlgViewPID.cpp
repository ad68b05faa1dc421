/*
 * Shows a PID loop's record as two columns, the engine's values and the unit's, and writes changed
 * fields back. Opening works out the ranges from the loop and its points; after that OnDebugValues
 * copies a record into m_stored, and both the fields and the plot are fed from that copy. Its
 * status decides which columns are filled and whether OnApply looks at the unit's fields. The same
 * ranges serve twice: ShowColumn colours fields by them, and OnApply passes them as limits. So
 * ComputeRanges has to run before the first record is shown or applied.
 */
#include "ui/inspect/NxDlgViewPID.h"

#include "core/NxNumberText.h"
#include "core/NxTypeMaskWords.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "items/NxItemAccess.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxAscii.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui/inspect/NxDlgViewPidPlot.h"

#include "ui_NxDlgViewPID.h"

#include <QPushButton>

namespace words = NxTypeMaskWords;

using namespace NxPidView;

namespace {

constexpr int kHostText = 2417;
constexpr int kAutomaticText = 2418;
constexpr int kRangeText = 2420;

// The first and last ids of the value fields (IVAL 3708-3716, XVAL 3717-3725).
constexpr int kFirstValueId = 3707;
constexpr int kLastValueId = 3725;

// Limits a lookup to analog points: an id that belongs to another kind of item counts as not
// found, and the loop's own limits then stay in use.
NxTypeMask PointKinds() {
    return NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0);
}

NxTypeMask UnitKinds() {
    return NxTypeMask(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh);
}

} // namespace

NxDlgViewPID* NxDlgViewPID::Open(const NxPidLoop& loop) {
    return OpenShown<NxDlgViewPID>(loop);
}

// setupUi has to come first because the wiring uses its widgets, and InitDialog last so that the
// signals are connected before the fields are first filled.
NxDlgViewPID::NxDlgViewPID(const NxPidLoop& loop)
    : NxPidViewDialog(kTemplateId, loop, kAutomaticText), m_ui(std::make_unique<Ui::NxDlgViewPID>()) {
    m_ui->setupUi(this);
    m_ui->modeIvalSpin->SetBuddy(m_ui->modeIval);
    m_ui->modeXvalSpin->SetBuddy(m_ui->modeXval);
    WireCommonControls({m_ui->nameField, m_ui->errorField, m_ui->commField, m_ui->commSpin, m_ui->applyButton,
                        m_ui->watchButton, m_ui->closeButton});
    // Each mode spin passes the force flag of its own column, so the two modes are forced
    // independently of each other.
    connect(m_ui->modeIvalSpin, &NxUpDownControl::PositionChanged, this,
            [this](int position) { OnModeSpin(m_ui->modeIval, &m_bForceModeIval, position); });
    connect(m_ui->modeXvalSpin, &NxUpDownControl::PositionChanged, this,
            [this](int position) { OnModeSpin(m_ui->modeXval, &m_bForceModeXval, position); });
    // The two mode fields are left out, 3716 by the test and 3725 by the end of the loop, because
    // modes change through their spins. textEdited fires for typing only, so the setText calls of
    // a refresh do not count as edits. The other ids in the span must all be line edits of the
    // form.
    for (int id = 3708; id <= 3724; ++id) {
        if (id == 3716)
            continue;
        auto* field = qobject_cast<QLineEdit*>(FindControl(this, id));
        connect(field, &QLineEdit::textEdited, this, [this, field] { OnEdited(field); });
    }
    InitDialog();
}

NxDlgViewPID::~NxDlgViewPID() = default;

// The order matters: ComputeRanges fills the members the plot takes as its ranges, and scanning
// starts last because OnDebugValues needs m_pPlot.
void NxDlgViewPID::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    // A spin has two states. OnApply reads position 1 of the communication spin as enabled, and
    // position 2 of a mode spin as a nonzero mode.
    for (NxUpDownControl* spin : {m_ui->commSpin, m_ui->modeIvalSpin, m_ui->modeXvalSpin})
        spin->SetRange(1, 2);
    ShowCommonControls();
    ComputeRanges();
    m_ui->securityField->setText(QString::number(Loop().GetSecurity()));
    ShowClamps();
    m_ui->notSupportedLabel->hide();

    m_pPlot = new NxDlgViewPidPlot(Loop(), m_ui->plotPlace, NxDlgViewPidPlot::ButtonPlace::right);
    m_pPlot->SetRanges(m_fInputScaledLow, m_fInputScaledHigh, m_fOutputLow, m_fOutputHigh);
    m_ui->plotPlaceLayout->addWidget(m_pPlot);
    m_pPlot->show();
    ScanFromClose();
}

// Fills the ranges in two passes: first from the loop's limits, then from the points found. A host
// source or a missing point simply keeps the first values, so the ranges are usable in each case.
void NxDlgViewPID::ComputeRanges() {
    const NxPidLoop& loop = Loop();
    // Until a point says otherwise, the loop's own limits.
    m_fValidInputLow = m_fInputScaledLow = loop.m_fInputLowerLimit;
    m_fValidInputHigh = m_fInputScaledHigh = loop.m_fInputUpperLimit;
    m_fValidSetpointLow = m_fSetpointScaledLow = loop.m_fSetpointLowerLimit;
    m_fValidSetpointHigh = m_fSetpointScaledHigh = loop.m_fSetpointUpperLimit;
    m_fOutputLow = loop.m_fOutputLowerLimit;
    m_fOutputHigh = loop.m_fOutputUpperLimit;
    // The largest change is the whole output span and the smallest a hundredth of it: limits of 0
    // and 50 give 50 and 0.5.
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
    // The rows hold pointers to the members, so one loop fills the input's and the setpoint's
    // ranges alike.
    const Source sources[] = {
        {loop.GetInputSource(), loop.GetInputId(), m_ui->inputName, &m_fValidInputLow, &m_fValidInputHigh,
         &m_fInputScaledLow, &m_fInputScaledHigh},
        {loop.GetSetpointSource(), loop.GetSetpointId(), m_ui->setpointName, &m_fValidSetpointLow,
         &m_fValidSetpointHigh, &m_fSetpointScaledLow, &m_fSetpointScaledHigh},
    };
    for (const Source& source : sources) {
        // A host value has no point behind it, so the loop's limits stay as its valid and scaled
        // range.
        if (source.kind == PidSourceKind::Host) {
            source.nameField->setText(Text(kHostText));
            continue;
        }
        const std::unique_ptr<NxLumenItem> point = NxItemAccess::FindStrategyItem(source.id, PointKinds());
        if (!point)
            continue;
        source.nameField->setText(NxCodePage::ToQString(point->GetName()));
        // The two ranges have different uses: the scaled input range goes to the plot and the
        // scaled setpoint range colours the engine's setpoint, while the valid ranges colour the
        // other input and setpoint fields and limit what Apply accepts.
        ScaledRangeOf(*point, source.scaledLow, source.scaledHigh);
        ValidRangeOf(*point, unit.get(), source.validLow, source.validHigh);
    }

    const std::unique_ptr<NxLumenItem> output =
        NxItemAccess::FindStrategyItem(loop.GetOutputPointId(), PointKinds());
    // The change limits were derived from the loop's output limits above and must be derived again
    // once the point replaces these. A point scaled 4 to 20 has a span of 16 and allows changes
    // from 0.16 to 16.
    if (output && ScaledRangeOf(*output, &m_fOutputLow, &m_fOutputHigh)) {
        const double span = double(m_fOutputHigh) - m_fOutputLow;
        m_fMaxChangeHigh = static_cast<float>(span);
        m_fMaxChangeLow = static_cast<float>(span / 100.0);
        m_ui->maxChangeRange->setText(
            NxCodePage::ToQString(NxFormat(NxStrings::Get(kRangeText).c_str(), span / 100.0, span)));
        m_ui->outputName->setText(NxCodePage::ToQString(output->GetName()));
    }
}

// Clamps are shown just for host sources. ShowValues calls this at each refresh, which puts the
// configured limits back before a good record replaces some of the texts.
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

// ---- Records ----

void NxDlgViewPID::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t) {
    // A record of another type, or none at all, gives null here and goes straight to FinishRecord,
    // as does a block that is too short.
    const auto* block = dynamic_cast<const NxByteBlockPollRecord*>(record.get());
    if (block && block->m_bytes.size() >= kRecordSize) {
        const bool differs = std::memcmp(block->m_bytes.data(), m_stored.data(), kRecordSize) != 0;
        // The copy is replaced only when a refresh is due. Until then the status test and the plot
        // below go on using the record that is on display.
        if (RefreshDue(differs)) {
            std::memcpy(m_stored.data(), block->m_bytes.data(), kRecordSize);
            ShowStored();
        }
        if (Status(m_stored) == 0) {
            // The plot draws the unit's input and setpoint; the next record is compared
            // against the record as changed here.
            std::memcpy(m_stored.data() + kPlotInput, m_stored.data() + kXval + input, 4);
            std::memcpy(m_stored.data() + kPlotSetpoint, m_stored.data() + kXval + setpoint, 4);
            m_pPlot->AddValues(m_stored);
        } else {
            // With a bad status there is nothing to draw, so the plot gets a break instead of a
            // line across the gap.
            m_pPlot->AddBreak();
        }
    }
    // Runs for ignored records too, so that no path leaves a record unfinished.
    FinishRecord();
}

// Rewrites the text only when it differs or a refresh is forced, but decides the colour each time,
// since the range test can change the colour of an unchanged text.
void NxDlgViewPID::ShowValue(QLineEdit* field, float value, bool inRange) {
    const QString text = ValueText(value);
    if (text != field->text() || m_bForceRefresh)
        field->setText(text);
    const bool valid = IsValidNumberText(NxAscii::FromQString(text), NxFloatText) && inRange;
    SetFieldColour(field, valid ? WindowColour() : kOrange);
}

void NxDlgViewPID::ShowColumn(const Column& column, size_t offset, bool positiveScanRate, float setpointLow,
                              float setpointHigh) {
    // Both columns use the same field offsets; the column's start within m_stored is the sole
    // difference.
    auto f = [this, offset](Field field) { return FloatAt(m_stored, offset + field); };
    // Both ends belong to the range. A NaN fails both comparisons and so turns orange.
    auto within = [](float value, float low, float high) { return low <= value && value <= high; };
    // A scan rate of 0 is orange in the engine's column but accepted in the unit's, where
    // positiveScanRate is false.
    ShowValue(column.scanRate, f(scanTime), !positiveScanRate || f(scanTime) > 0);
    ShowValue(column.input, f(input), within(f(input), m_fValidInputLow, m_fValidInputHigh));
    ShowValue(column.output, f(output), within(f(output), m_fOutputLow, m_fOutputHigh));
    ShowValue(column.setpoint, f(setpoint), within(f(setpoint), setpointLow, setpointHigh));
    ShowValue(column.gain, f(gain), within(f(gain), -32768, 32767));
    ShowValue(column.integral, f(tuneI), within(f(tuneI), 0, 32767));
    ShowValue(column.derivative, f(tuneD), within(f(tuneD), 0, 32767));
    ShowValue(column.maxChange, f(maxChange), within(f(maxChange), m_fMaxChangeLow, m_fMaxChangeHigh));
}

void NxDlgViewPID::ShowValues() {
    Ui::NxDlgViewPID& ui = *m_ui;
    QLineEdit* const valueFields[] = {ui.scanRateIval, ui.inputIval,    ui.outputIval,     ui.setpointIval,
                                      ui.gainIval,     ui.integralIval, ui.derivativeIval, ui.maxChangeIval,
                                      ui.scanRateXval, ui.inputXval,    ui.outputXval,     ui.setpointXval,
                                      ui.gainXval,     ui.integralXval, ui.derivativeXval, ui.maxChangeXval};
    // Colours are reset up front because the columns below may be skipped by the status; a skipped
    // column would otherwise keep its old orange.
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
    QLineEdit* const xvalColumn[] = {ui.scanRateXval,   ui.inputXval,     ui.outputXval,
                                     ui.setpointXval,   ui.gainXval,      ui.integralXval,
                                     ui.derivativeXval, ui.maxChangeXval, ui.modeXval};
    // Some statuses leave the engine's values readable while the unit's are not. The unit's fields
    // are enabled here and disabled again below unless the status is 0.
    if (IvalIsGood(status)) {
        for (QLineEdit* field : xvalColumn)
            field->setEnabled(true);
        ShowColumn({ui.scanRateIval, ui.inputIval, ui.outputIval, ui.setpointIval, ui.gainIval,
                    ui.integralIval, ui.derivativeIval, ui.maxChangeIval},
                   kIval, /*positiveScanRate=*/true, m_fSetpointScaledLow, m_fSetpointScaledHigh);
        // A nonzero mode passes true, which matches Apply writing -1 for spin position 2 and 0 for
        // position 1.
        ShowMode(ui.modeIval, ui.modeIvalSpin, m_bForceModeIval, IntAt(m_stored, kIval + mode) != 0);
    }
    if (status == 0) {
        ShowColumn({ui.scanRateXval, ui.inputXval, ui.outputXval, ui.setpointXval, ui.gainXval,
                    ui.integralXval, ui.derivativeXval, ui.maxChangeXval},
                   kXval, /*positiveScanRate=*/false, m_fValidSetpointLow, m_fValidSetpointHigh);
        // The clamps come from the engine's record, text only.
        auto i = [this](Field field) { return ValueText(FloatAt(m_stored, kIval + field)); };
        // These texts replace the configured limits that ShowClamps wrote a few lines earlier.
        ui.outputLowerClamp->setText(i(lowerClamp));
        ui.outputUpperClamp->setText(i(upperClamp));
        ui.setpointLowerClamp->setText(i(clampLowOrUnder));
        ui.setpointUpperClamp->setText(i(clampHighOrOver));
        ShowMode(ui.modeXval, ui.modeXvalSpin, m_bForceModeXval, IntAt(m_stored, kXval + mode) != 0);
    } else {
        // The dashes keep old unit values from passing as live ones. They differ from number
        // texts, so the next good record is written over them.
        for (QLineEdit* field : xvalColumn) {
            field->setEnabled(false);
            field->setText(QString::fromLatin1(kDashes));
        }
    }
}

// ---- Pausing and editing ----

bool NxDlgViewPID::IsValueField(int id) const {
    // The ids form two separate spans, the fields and their spins. The control is looked up only
    // for an id inside them, so each id there needs a control in the form.
    const bool valueField =
        (id >= kFirstValueId && id <= kLastValueId) || (id >= kCommSpinId && id <= kModeXvalSpinId);
    // Only a field the user can tab into pauses.
    return valueField && FindControl(this, id)->focusPolicy() & Qt::TabFocus;
}

std::vector<int> NxDlgViewPID::EditableFieldIds() const {
    std::vector<int> ids;
    for (int id = kFirstValueId; id <= kLastValueId; ++id)
        ids.push_back(id);
    return ids;
}

void NxDlgViewPID::ForgetShownRecord() {
    // Zeroing the start of the copy makes the next record compare as different, provided it holds
    // something nonzero there; the bytes after it stay as they were.
    std::memset(m_stored.data(), 0, 68);
}

// ---- Apply ----

void NxDlgViewPID::OnApply() {
    // Gathers the changes in a local object and sends them at the end. A field that fails its
    // check returns early, so nothing is sent, not even the fields already accepted, and scanning
    // is not restarted here.
    Ui::NxDlgViewPID& ui = *m_ui;
    Changes changes;

    // With another status the unit's fields hold dashes, which must not be checked as numbers.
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
            if (!ApplyField(x.field, nullptr, x.low, x.high, x.bit, /*xval=*/true, changes))
                return;
        // Modes travel as integers, not floats, just as ShowValues reads them back with IntAt.
        if (Changed(ui.modeXval))
            changes.AddXval(kModeBit, int32_t{ui.modeXvalSpin->Position() == 2 ? -1 : 0});
    }
    // Communication is handled whatever the status, so that it can be switched on again while the
    // unit's values are missing.
    changes.commChanged = Changed(ui.commField);
    changes.enable = ui.commSpin->Position() == 1;
    if (Changed(ui.modeIval))
        changes.AddIval(kModeBit, int32_t{ui.modeIvalSpin->Position() == 2 ? -1 : 0});
    // The bits are those of the unit's table; the xval argument tells ApplyField which of the two
    // sets a change belongs to.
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
        if (!ApplyField(x.field, nullptr, x.low, x.high, x.bit, /*xval=*/false, changes))
            return;
    SendChanges(changes);
    ScanFromClose();
}
