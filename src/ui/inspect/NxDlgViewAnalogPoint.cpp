/*
 * Shows an analog point's status, IVAL and XVAL as they are polled and writes edited values back.
 * OnDebugValues keeps each point record in m_lastValues and redraws the fields whose part of the
 * record changed, or all of them when forced. A field's colour lives in a member, which SetColour
 * stores and Repaint applies through FieldColour; the colour of XVAL also tells OnApply whether it
 * was edited. ApplyLayout and the incoming records decide which values are writable, and focus in
 * a writable field stops scanning until the edit is applied or abandoned.
 */
#include "ui/inspect/NxDlgViewAnalogPoint.h"

#include "application/NxLumenApp.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxValueHelpers.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "definitions/NxTLMChannelDefinitionList.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoUnit.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui/controls/NxSysColors.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui/inspect/NxPointValueBlock.h"
#include "ui/watch/NxDlgAddWatch.h"

#include "ui_NxDlgViewAnalogPoint.h"

#include <cmath>

namespace words = NxTypeMaskWords;

namespace PB = NxPointValueBlock;

namespace {

constexpr int kEnabledText = 289;
constexpr int kDisabledText = 290;
// Shown as XVAL while the unit reports an error.
constexpr const char* kUnavailable = "-------------------";
constexpr float kLargestFloat = 3.402823e38f;

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kOrange(255, 128, 0);
// More than a colour: OnApply sends a typed XVAL only if m_crXval has this value.
const QColor kEdited(255, 0, 255);

QString Text(int id) {
    return NxCodePage::ToQString(NxStrings::Get(id));
}

} // namespace

const char* const NxDlgViewAnalogPoint::kOutOfRangeTip =
    "An orange background indicates that this value is outside of the valid range for this point. This "
    "usually happens when the point is not wired correctly or when the connector is loose. A value of "
    "-1.#QNAN "
    "indicates that the current value is not a valid floating-point number, and is usually caused by the "
    "module "
    "being unplugged.";

// ---- Valid range ----

bool NxAnalogValidRange::Contains(float value) const {
    if (std::isnan(value))
        return false;
    // Scaling may run backwards, so low can be the larger limit: for a range of 20 to 4 a value of
    // 10 is inside. Both ends belong to the range.
    if (high > low)
        return low <= value && value <= high;
    return high <= value && value <= low;
}

// Stretches the scaled limits in proportion to how far the outer readings lie beyond the nominal
// range. With readings 0, 4, 20, 22 and a scale of 0 to 100, span is 16 and d is 100, so the
// result runs from 0 - 4/16 * 100 = -25 to 100 + 2/16 * 100 = 112.5. A scale of 100 to 0 gives 125
// to -12.5, which is why Contains accepts swapped limits.
NxAnalogValidRange NxAnalogValidRange::FromReadings(float lowest, float rangeLow, float rangeHigh,
                                                    float highest, bool scaled, float scaledLow,
                                                    float scaledHigh) {
    if (!scaled)
        return {lowest, highest};
    const float span = rangeHigh - rangeLow;
    // Equal range ends, among them the zeros used when there is no definition, would divide by
    // zero; the scaled limits are then taken as they are.
    if (span == 0.0f)
        return {scaledLow, scaledHigh};
    const float d = scaledHigh - scaledLow;
    return {scaledLow - (rangeLow - lowest) / span * d, scaledHigh + (highest - rangeHigh) / span * d};
}

// ---- Opening and closing ----

NxDlgViewAnalogPoint::NxDlgViewAnalogPoint(const NxAnalogPoint& point)
    : NxLivePointView(kTemplateId, point, "View Analog Point"),
      m_ui(std::make_unique<Ui::NxDlgViewAnalogPoint>()) {
    // The engine reads every analog point view alike.
    m_InspectMask = NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0);
    // The direction is read from the point itself, since m_InspectMask has just been replaced by
    // one that covers input and output alike.
    m_bIsInput = point.GetTypeMask().GetWord(1) & words::kAnalogInput;
    // A parameter gets no definition, and ComputeValidRange does without one. Otherwise the unit's
    // family decides which of the two definition pointers is looked up.
    if (!IsParameter()) {
        if (IsNewerFamilyUnit()) {
            if (NxLumenApp* app = NxGetApp())
                m_pChannelDefinition =
                    app->GetDefinitionLists().m_TLMChannels.FindByTypeId(point.GetDefinitionId());
        } else {
            m_pModuleDefinition = point.GetModuleDefinition();
        }
    }
    m_ui->setupUi(this);
    m_crUnitStatus = SysColor(palette(), NxSysColor::ButtonFace);
    m_crPointStatus = m_crIval = m_crXval = SysColor(palette(), NxSysColor::Window);

    // Position 1 means disabled and 2 enabled, here and in OnSpin, OnDebugValues and OnApply.
    m_ui->pointSpin->SetRange(1, 2);
    connect(m_ui->pointSpin, &NxUpDownControl::PositionChanged, this, &NxDlgViewAnalogPoint::OnSpin);
    for (QLineEdit* field : {m_ui->ivalField, m_ui->xvalField, m_ui->pointStatusField})
        connect(field, &QLineEdit::textChanged, this, [this, field] { OnEdited(field); });
    // OnDebugValues stores the record before it sets the text, so the colour is worked out from
    // the new value. While paused this is skipped, to keep the edited colour.
    connect(m_ui->xvalField, &QLineEdit::textChanged, this, [this] {
        if (IsScanning())
            UpdateXvalColour();
    });
    BindControls(
        {m_ui->expandButton, m_ui->applyButton, m_ui->watchButton, m_ui->moreInfoLink, m_ui->openParentLink});
    connect(m_ui->moreInfoLink, &QAbstractButton::clicked, this, [this] {
        NxLumenString info;
        static_cast<const NxAnalogPoint&>(*m_pItem).FormatInfoText(info);
        ShowBalloonMessage(m_ui->moreInfoLink, info, m_pItem->GetName(), NxBalloonIcon::information);
    });
    InitDialog();
}

NxDlgViewAnalogPoint::~NxDlgViewAnalogPoint() = default;

void NxDlgViewAnalogPoint::ComputeValidRange() {
    if (IsParameter()) {
        m_Range = {-kLargestFloat, kLargestFloat};
        return;
    }
    const auto& point = static_cast<const NxAnalogPoint&>(*m_pItem);
    // Ordered from outer low through range low and range high to outer high, as FromReadings
    // expects. They stay 0 if no definition was found.
    float readings[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (m_pChannelDefinition) {
        readings[0] = m_pChannelDefinition->GetFirstRangeValue();
        readings[1] = m_pChannelDefinition->GetRangeLow();
        readings[2] = m_pChannelDefinition->GetRangeHigh();
        readings[3] = m_pChannelDefinition->GetFourthRangeValue();
    } else if (m_pModuleDefinition) {
        readings[0] = m_pModuleDefinition->GetLowerLimit();
        readings[1] = m_pModuleDefinition->GetRangeLow();
        readings[2] = m_pModuleDefinition->GetRangeHigh();
        readings[3] = m_pModuleDefinition->GetUpperLimit();
    }
    m_Range =
        NxAnalogValidRange::FromReadings(readings[0], readings[1], readings[2], readings[3], point.IsScaled(),
                                         point.GetZeroScaleValue(), point.GetFullScaleValue());
}

void NxDlgViewAnalogPoint::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    m_ui->nameField->setText(NxCodePage::ToQString(m_pItem->GetName()));
    m_ui->typeField->setText(m_bIsInput ? tr("Analog Input") : tr("Analog Output"));
    // The range has to be known before the first record, because UpdateXvalColour tests XVAL
    // against it.
    ComputeValidRange();
    m_bRepaintAll = true;
    m_ui->applyButton->setEnabled(false);
    if (IsLocal())
        m_ui->subroutineField->setText(NxCodePage::ToQString(SubroutineName()));
    ShowLinks();
    m_ui->moreInfoLink->SetMargin(1);
    m_ui->openParentLink->SetMargin(1);
    SetWritable(m_ui->pointStatusField, true);
    SetWritable(m_ui->xvalField, false);
    // The expanded height is known before the first collapse: a view closed collapsed keeps
    // the expanded place.
    m_ui->unitsLabel->setVisible(!IsParameter() && IsNewerFamilyUnit());
    // isVisibleTo is used because isVisible would be false as long as the dialog itself is not
    // shown.
    m_ui->unitsField->setVisible(m_ui->unitsLabel->isVisibleTo(this));
    ApplyLayout(0);
    // The height must be read between the two calls, while the expanded controls determine the
    // size hint.
    m_nExpandedHeight = sizeHint().height();
    ApplyLayout(1);
    m_ui->expandButton->setFocus();
    SetScanning(true);
}

// ---- Layout ----

void NxDlgViewAnalogPoint::ApplyLayout(int mode) {
    const bool expanded = mode == 0;
    Ui::NxDlgViewAnalogPoint& ui = *m_ui;
    for (QWidget* widget :
         {static_cast<QWidget*>(ui.nameLabel), static_cast<QWidget*>(ui.nameField),
          static_cast<QWidget*>(ui.typeLabel), static_cast<QWidget*>(ui.typeField),
          static_cast<QWidget*>(ui.unitLabel), static_cast<QWidget*>(ui.unitStatusField),
          static_cast<QWidget*>(ui.pointLabel), static_cast<QWidget*>(ui.pointStatusField),
          static_cast<QWidget*>(ui.pointSpin), static_cast<QWidget*>(ui.applyButton),
          static_cast<QWidget*>(ui.watchButton), static_cast<QWidget*>(ui.communicationHeading),
          static_cast<QWidget*>(ui.communicationLine), static_cast<QWidget*>(ui.valuesLine)})
        widget->setVisible(expanded);
    for (QWidget* widget :
         {static_cast<QWidget*>(ui.chartLabel), static_cast<QWidget*>(ui.chartField),
          static_cast<QWidget*>(ui.subroutineLabel), static_cast<QWidget*>(ui.subroutineField)})
        widget->setVisible(expanded && IsParameter());
    ui.moreInfoLink->setVisible(expanded && !IsParameter());
    ui.openParentLink->setVisible(expanded && !IsParameter());
    const bool quality = expanded && !IsParameter() && IsNewerFamilyUnit();
    ui.qualityLabel->setVisible(quality);
    ui.qualityField->setVisible(quality);
    // Collapsing leaves the units as they are, so they stay beside the values in the small layout.
    if (expanded) {
        ui.unitsLabel->setVisible(!IsParameter() && IsNewerFamilyUnit());
        ui.unitsField->setVisible(!IsParameter() && IsNewerFamilyUnit());
    }
    SetWritable(ui.ivalField, expanded);
    // Unlike IVAL, XVAL can be edited only for an output whose last record had no error; for an
    // input it stays read-only as OnInitDialog left it.
    if (!expanded)
        SetWritable(ui.xvalField, false);
    else if (!m_bIsInput && PB::Error(m_lastValues) == 0)
        SetWritable(ui.xvalField, true);
    ui.expandButton->SetMode(expanded ? 1 : 0);
    ui.expandButton->update();
    // FieldColour depends on the collapsed state, so these two need a new palette even though
    // their stored colours have not changed.
    Repaint(ui.ivalField);
    Repaint(ui.xvalField);
    adjustSize();
}

// ---- Colours ----

QColor NxDlgViewAnalogPoint::FieldColour(int id) const {
    switch (id) {
    case kUnitStatusId:
        return m_crUnitStatus;
    case kPointStatusId:
        return m_crPointStatus;
    case kIvalId:
        // The collapsed view shows the button face instead of the stored colour but does not
        // change it, so it is back on expanding.
        return m_bCollapsed ? SysColor(palette(), NxSysColor::ButtonFace) : m_crIval;
    case kXvalId:
        return m_bCollapsed ? SysColor(palette(), NxSysColor::ButtonFace) : m_crXval;
    default:
        return {};
    }
}

void NxDlgViewAnalogPoint::Repaint(QLineEdit* field) {
    const QColor shown = FieldColour(ControlIdOf(field));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, shown);
    palette.setColor(QPalette::Text, shown == kRed || shown == QColor(0, 0, 0)
                                         ? QColor(Qt::white)
                                         : SysColor(this->palette(), NxSysColor::WindowText));
    field->setPalette(palette);
}

void NxDlgViewAnalogPoint::SetColour(QLineEdit* field, QColor& member, const QColor& colour) {
    // Stored first, because Repaint reads the colour back through FieldColour; member must
    // therefore be the one FieldColour returns for this field.
    member = colour;
    Repaint(field);
}

bool NxDlgViewAnalogPoint::IsEditable(int id) const {
    const QWidget* field = FindControl(this, id);
    // The focus policy set by SetWritable serves as the flag. The read-only state would not do, as
    // SetWritable leaves that of the point status alone.
    return field && field->focusPolicy() == Qt::StrongFocus;
}

void NxDlgViewAnalogPoint::SetWritable(QLineEdit* field, bool writable) {
    // The point status changes by its spin only; its tab stop says it is editable.
    if (field != m_ui->pointStatusField)
        field->setReadOnly(!writable);
    field->setFocusPolicy(writable ? Qt::StrongFocus : Qt::ClickFocus);
}

void NxDlgViewAnalogPoint::UpdateXvalColour() {
    QColor colour;
    // A chart id of -1 on a record that is not a strategy item means there is no context.
    const bool context = m_lastValues.isStrategyItem || m_lastValues.chartId != -1;
    if (!context) {
        colour = SysColor(palette(), NxSysColor::ButtonFace);
    } else if (!m_Range.Contains(PB::Float(m_lastValues, PB::kXval)) && PB::Error(m_lastValues) == 0 &&
               !IsParameter()) {
        // Orange needs a reading that can be judged: with an error, or for a parameter, the range
        // says nothing.
        colour = kOrange;
    } else {
        colour = SysColor(palette(), m_bIsInput ? NxSysColor::ButtonFace : NxSysColor::Window);
    }
    // This runs for record after record, so an unchanged colour returns before the palette and the
    // tip are touched.
    if (colour == m_crXval)
        return;
    SetColour(m_ui->xvalField, m_crXval, colour);
    m_ui->xvalField->setToolTip(colour == kOrange ? QString::fromLatin1(kOutOfRangeTip) : QString());
}

// ---- Records ----

void NxDlgViewAnalogPoint::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t) {
    auto* point = dynamic_cast<NxPointPollRecord*>(record.get());
    if (!point) {
        FinishRecord();
        return;
    }
    const NxPointRecord values = point->m_value;
    const NxPointRecord previous = m_lastValues;
    m_lastValues = values;
    Ui::NxDlgViewAnalogPoint& ui = *m_ui;
    const bool contextChanged = m_bRepaintAll || values.chartId != previous.chartId ||
                                values.isStrategyItem != previous.isStrategyItem;
    if (contextChanged && !values.isStrategyItem && !ShowContext(values)) {
        m_bRepaintAll = false;
        FinishRecord();
        return;
    }
    // Catches later records without a context: the check above reacts only to a change or a full
    // repaint.
    if (values.chartId == -1 && !values.isStrategyItem) {
        m_bRepaintAll = false;
        FinishRecord();
        return;
    }
    const int16_t error = PB::Error(values);
    // A change of error alters the unit status, the XVAL text and whether XVAL is writable, so it
    // redraws the values like a full repaint.
    const bool forced = m_bRepaintAll || error != PB::Error(previous);
    if (forced || PB::Status(values) != PB::Status(previous)) {
        const uint8_t status = PB::Status(values);
        // An error outranks the enabled bit of the unit: the status shows red even if the bit is
        // set.
        if (error) {
            ui.unitStatusField->setText(tr("Disabled by error"));
            SetColour(ui.unitStatusField, m_crUnitStatus, kRed);
        } else if (status & PB::kUnitEnabled) {
            ui.unitStatusField->setText(Text(kEnabledText));
            SetColour(ui.unitStatusField, m_crUnitStatus, kGreen);
        } else {
            ui.unitStatusField->setText(Text(kDisabledText));
            SetColour(ui.unitStatusField, m_crUnitStatus, kYellow);
        }
        const bool enabled = status & PB::kPointEnabled;
        ui.pointStatusField->setText(Text(enabled ? kEnabledText : kDisabledText));
        SetColour(ui.pointStatusField, m_crPointStatus, enabled ? kGreen : kRed);
        // The spin follows the live status, so OnApply can read the state from it even if the user
        // never touched it.
        ui.pointSpin->SetPosition(enabled ? 2 : 1);
    }
    if (forced || PB::Differs(values, previous, PB::kIval, 4)) {
        // Seven significant digits, about what a float holds: 12.3456789 shows as 12.34568.
        ui.ivalField->setText(NxCodePage::ToQString(NxFormat("%-1.7g", PB::Float(values, PB::kIval))));
        SetColour(ui.ivalField, m_crIval, SysColor(palette(), NxSysColor::Window));
    }
    if (forced || PB::Differs(values, previous, PB::kXval, 4)) {
        ui.xvalField->setText(error
                                  ? tr(kUnavailable)
                                  : NxCodePage::ToQString(NxFormat("%-1.7g", PB::Float(values, PB::kXval))));
        // An output with an error cannot be overwritten; the first record without one unlocks the
        // field again.
        if (!m_bIsInput && !m_bCollapsed)
            SetWritable(ui.xvalField, error == 0);
    }
    // Needed besides the textChanged connection: the context or the error can change while the
    // text stays the same and no signal comes.
    UpdateXvalColour();
    if (!IsParameter() && IsNewerFamilyUnit() && (forced || PB::Quality(values) != PB::Quality(previous))) {
        ui.qualityField->setText(NxCodePage::ToQString(NxIoPoint::GetStatusText(PB::Quality(values))));
        ui.unitsField->setText(NxCodePage::ToQString(PB::Units(values)));
    }
    m_bRepaintAll = false;
    FinishRecord();
}

bool NxDlgViewAnalogPoint::ShowContext(const NxPointRecord& values) {
    const bool present = ShowChartContext(m_ui->chartField, values.chartId, values.isStrategyItem);
    m_ui->subroutineField->setEnabled(true);
    Ui::NxDlgViewAnalogPoint& ui = *m_ui;
    for (QWidget* widget :
         {static_cast<QWidget*>(ui.watchButton), static_cast<QWidget*>(ui.pointSpin),
          static_cast<QWidget*>(ui.ivalField), static_cast<QWidget*>(ui.unitStatusField),
          static_cast<QWidget*>(ui.pointStatusField), static_cast<QWidget*>(ui.moreInfoLink),
          static_cast<QWidget*>(ui.openParentLink), static_cast<QWidget*>(ui.xvalField)})
        widget->setEnabled(present);
    if (!present) {
        const QColor face = SysColor(palette(), NxSysColor::ButtonFace);
        SetColour(ui.unitStatusField, m_crUnitStatus, face);
        SetColour(ui.pointStatusField, m_crPointStatus, face);
        SetColour(ui.ivalField, m_crIval, face);
        SetColour(ui.xvalField, m_crXval, face);
        for (QLineEdit* field : {ui.unitStatusField, ui.pointStatusField, ui.ivalField, ui.xvalField})
            field->clear();
    }
    return present;
}

// ---- Editing ----

void NxDlgViewAnalogPoint::OnFocusControlChanged(int id) {
    const bool valueField = id == kIvalId || id == kXvalId || id == kPointStatusId;
    // A value field that is not editable, such as the XVAL of an input, is treated like the other
    // controls and ends a pause.
    if (valueField && IsEditable(id)) {
        if (!m_bCollapsed && IsScanning())
            SetScanning(false);
        return;
    }
    if (!IsScanning() && id != kApplyId)
        Resume();
}

void NxDlgViewAnalogPoint::OnSpin(int position) {
    m_ui->pointStatusField->setFocus();
    // The pause has to come before the text is set, or OnEdited would take the change for a live
    // update and not mark it.
    if (IsScanning() && !m_bCollapsed)
        SetScanning(false);
    m_ui->pointStatusField->setText(Text(position == 2 ? kEnabledText : kDisabledText));
}

void NxDlgViewAnalogPoint::OnEdited(QLineEdit* field) {
    if (IsScanning())
        return;
    QColor& member = field == m_ui->ivalField   ? m_crIval
                     : field == m_ui->xvalField ? m_crXval
                                                : m_crPointStatus;
    SetColour(field, member, kEdited);
    m_ui->applyButton->setEnabled(true);
    m_ui->applyButton->setDefault(true);
}

void NxDlgViewAnalogPoint::OnApply() {
    // Parts of the record that are not overwritten below go back as last received.
    NxPointRecord copy = m_lastValues;
    PB::Write<int16_t>(copy, PB::kError, 0);
    // The spin gives a whole status byte: all bits clear for disabled, all set for enabled.
    PB::Write<uint8_t>(copy, PB::kStatus, m_ui->pointSpin->Position() == 1 ? 0x00 : 0xFF);
    NxAnalogValidRange range = m_Range;
    // A temperature channel of a unit set to Fahrenheit reports in degrees Fahrenheit.
    if (m_pChannelDefinition && m_pChannelDefinition->IsTemperature() && m_pIoUnit &&
        m_pIoUnit->GetExtraFlag() == 1) {
        // Only this local copy is converted, 0 to 32 and 100 to 212, for checking the entries;
        // m_Range keeps its values.
        range.low = CelsiusToFahrenheit(range.low);
        range.high = CelsiusToFahrenheit(range.high);
    }
    float value = 0.0f;
    // IVAL is checked and sent even if it was not edited. On a failed entry the method returns
    // without resuming, so the typed text stays to be corrected.
    if (!ValidateFloatEntry(&value, m_ui->ivalField, "IVAL", range.low, range.high, /*alwaysCheck=*/true))
        return;
    PB::Write(copy, PB::kIval, value);
    // XVAL is read from the field only if the user typed it; otherwise the copy keeps the last
    // value received.
    if (!m_bIsInput && PB::Error(m_lastValues) == 0 && m_crXval == kEdited) {
        if (!ValidateFloatEntry(&value, m_ui->xvalField, "XVAL", range.low, range.high, /*alwaysCheck=*/true))
            return;
        PB::Write(copy, PB::kXval, value);
    }
    // Both values go out in one record, so a bad XVAL also keeps a good IVAL from being written.
    WritePointAndResume(copy);
}

void NxDlgViewAnalogPoint::OnAddWatch() {
    // The point's one portion is its value.
    if (!NxDlgAddWatch::AddToOnlyWatchWindow(*m_pItem, /*portion=*/1))
        NxLiveInspectDialog::OnAddWatch();
}
