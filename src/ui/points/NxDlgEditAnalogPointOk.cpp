// OK of the analog point editor: every entry checked in a fixed order (each refusal a balloon at
// its field), the candidate point built, the change detected, and the point stored or copied into
// the caller's working point.

#include "core/NxTypeMaskWords.h"
#include "ui/points/NxDlgEditAnalogPoint.h"

#include "application/NxLumenApp.h"
#include "core/NxNumberText.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPointEdit.h"
#include "io/NxIoUnit.h"
#include "io/NxPointConfigurations.h"
#include "language/NxReservedWords.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui_NxDlgEditAnalogPoint.h"

#include <cstdlib>
#include <cstring>

namespace words = NxTypeMaskWords;

namespace {

constexpr int kNoNameId = 283;
constexpr int kNameUsedId = 280;
constexpr int kNameReservedId = 2919;
constexpr int kNameInvalidId = 449;
constexpr int kNoUnitsId = 500;
// This text is used as a format string with two doubles, low limit then high limit, so any
// rewording must keep two matching placeholders in that order.
constexpr int kDefaultOutsideId = 346;
constexpr uint32_t kMaxSamples = 32;
constexpr const char* kInvalidFloatTitle = "Invalid Float";
constexpr const char* kNoChannelTypeText = "Please select a channel type.";

// Two steps below the largest float.
float LargestScaledValue() {
    // The bit pattern is copied with memcpy because reading an integer through a float pointer
    // would be undefined behaviour.
    const uint32_t bits = 0x7F7FFFFD;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Text that can't be converted to the code page comes back empty, so callers treat it like a blank
// entry.
std::string Trimmed(const QLineEdit* edit) {
    return NxCodePage::FromQString(edit->text().trimmed()).value_or("");
}

} // namespace

// Always returns false, so a bool check can return the refusal directly, while OnOK casts it to
// void. Selecting the text applies to line edits only; for a combo box selectAll has no effect.
bool NxDlgEditAnalogPoint::Refuse(QWidget* control, const std::string& text, bool selectAll) {
    ShowBalloonText(control, text);
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && selectAll)
        edit->selectAll();
    control->setFocus();
    return false;
}

// Fills units, readings and the zero and full scale values. On false the candidate may be half
// filled, which does no harm because OnOK drops it without storing.
bool NxDlgEditAnalogPoint::FillScaling(NxAnalogPoint& candidate, float rangeLow, float rangeHigh) {
    // Without scaling, the scale values equal the type's range and the units come from the
    // full-range field, so the checks in OnOK still have limits to compare with.
    if (!m_bScalingApplicable) {
        candidate.SetScaled(0);
        candidate.SetScaleValues(rangeLow, rangeHigh);
        candidate.SetUnits(NxCodePage::FromQString(m_ui->fullUnitsEdit->text()).value_or(""));
        return true;
    }
    const std::string units = NxCodePage::FromQString(m_ui->scaledUnitsEdit->text()).value_or("");
    if (units.empty())
        return Refuse(m_ui->scaledUnitsEdit, NxStrings::Get(kNoUnitsId), false);
    // The limit counts bytes of the converted text: 50 pass, 51 are refused.
    if (units.size() > 50)
        return Refuse(m_ui->scaledUnitsEdit, "The Units string is too long", false);
    candidate.SetUnits(units);
    // Both lower entries are parsed ahead because they serve as minimum for the upper ones. Text
    // that isn't a number gives 0 here, but the lower field is validated first and the || stops
    // there if it fails.
    const float a = static_cast<float>(std::atof(Trimmed(m_ui->actualLowEdit).substr(0, 63).c_str()));
    const float s = static_cast<float>(std::atof(Trimmed(m_ui->scaledLowEdit).substr(0, 63).c_str()));
    float actualLow = 0, actualHigh = 0, scaledLow = 0, scaledHigh = 0;
    if (!ValidateFloatEntry(&actualLow, m_ui->actualLowEdit, "The lower actual", rangeLow, rangeHigh, true) ||
        !ValidateFloatEntry(&actualHigh, m_ui->actualHighEdit, "The upper actual", a, rangeHigh, true))
        return false;
    // Equal actual values would make the divisor of the slope below zero.
    if (actualLow == actualHigh) {
        ShowBalloonMessage(m_ui->actualHighEdit, "The Lower and Upper Actual Values Cannot Be Equal",
                           kInvalidFloatTitle, NxBalloonIcon::warning);
        m_ui->actualHighEdit->selectAll();
        m_ui->actualHighEdit->setFocus();
        return false;
    }
    const float largest = LargestScaledValue();
    const bool reverseAllowed = (static_cast<uint32_t>(m_Unit.featureMask) & words::kMixedUnits) ||
                                ((m_Unit.featureMask >> 32) & words::kAllUnitsHigh);
    // Inputs on units with one of these feature bits may scale in reverse, for example 100 down to
    // 0. Otherwise the typed lower scaled value is the minimum for the upper one.
    const float upperMinimum = reverseAllowed && m_nDirection == kInput ? -largest : s;
    if (!ValidateFloatEntry(&scaledLow, m_ui->scaledLowEdit, "The lower scaled", -largest, largest, true) ||
        !ValidateFloatEntry(&scaledHigh, m_ui->scaledHighEdit, "The upper scaled", upperMinimum, largest,
                            true))
        return false;
    if (scaledLow == scaledHigh) {
        ShowBalloonMessage(m_ui->scaledHighEdit, "The Lower and Upper Scaled Values Cannot Be Equal",
                           kInvalidFloatTitle, NxBalloonIcon::warning);
        m_ui->scaledHighEdit->selectAll();
        m_ui->scaledHighEdit->setFocus();
        return false;
    }
    // The arguments go in pairs, actual then scaled, first for the low reading and then for the
    // high one.
    candidate.SetReadings(actualLow, scaledLow, actualHigh, scaledHigh);
    // Scaling that maps the full range onto itself is stored as unscaled. The comparison is exact,
    // so the slightest difference counts as scaling.
    if (actualLow == rangeLow && rangeLow == scaledLow && actualHigh == rangeHigh &&
        rangeHigh == scaledHigh) {
        candidate.SetScaled(0);
        candidate.SetScaleValues(rangeLow, rangeHigh);
        return true;
    }
    candidate.SetScaled(1);
    // The line through the two readings is extended to the ends of the type's range. With range 0
    // to 10, actual 2 to 8 and scaled 0 to 60, k is 10, zero is 0 - 2 * 10 = -20 and full is 2 *
    // 10 + 60 = 80.
    const float k = (scaledHigh - scaledLow) / (actualHigh - actualLow);
    const float zero = scaledLow - (actualLow - rangeLow) * k;
    const float full = (rangeHigh - actualHigh) * k + scaledHigh;
    candidate.SetScaleValues(zero, full);
    return true;
}

bool NxDlgEditAnalogPoint::FillCoefficients(NxAnalogPoint& candidate) {
    // The array position is the coefficient index passed to SetCoefficient, so reordering the rows
    // would store values under the wrong index.
    const std::pair<QLineEdit*, const char*> fields[] = {
        {m_ui->coefficientAEdit, "Coefficient A must contain a value."},
        {m_ui->coefficientBEdit, "Coefficient B must contain a value."},
        {m_ui->coefficientCEdit,
         "Coefficient C must contain a value. Enter 0.0 to not use this coefficient."},
        {m_ui->secondOrderEdit,
         "2nd Order Coefficient must contain a value. Enter 0.0 to not use this coefficient."}};
    // The point keeps A, B, C and the second-order coefficient in that order.
    for (int i = 0; i < 4; ++i) {
        const std::string text = Trimmed(fields[i].first);
        if (!IsValidNumberText(text, NxFloatText))
            return Refuse(fields[i].first, fields[i].second, false);
        candidate.SetCoefficient(i, static_cast<float>(std::strtod(text.c_str(), nullptr)));
    }
    return true;
}

// Everything is built in a local candidate, and each refusal returns before the end, so neither
// the stored point nor the working point changes until all checks have passed.
void NxDlgEditAnalogPoint::OnOK() {
    if (!ReadyForOk())
        return;
    // The count is unsigned, so only the upper bound needs a test. It applies even when the
    // averaging box is unchecked.
    if (m_nDirection == kInput && m_nSamples > kMaxSamples)
        return void(Refuse(m_ui->samplesEdit, "Simple Moving Average must be 0 to 32", true));
    // Editing starts from a copy of the fetched point, so settings not written below survive. Add
    // mode, or a fetch that finds nothing, starts from a default point.
    std::unique_ptr<NxAnalogPoint> existing = m_bAddMode ? nullptr : FetchPoint();
    NxAnalogPoint candidate = existing ? *existing : NxAnalogPoint();
    float rangeLow = 0, rangeHigh = 0;
    // This must come before the definition id is set, since that line dereferences the chosen
    // channel or module type.
    if (!TypeRange(rangeLow, rangeHigh))
        return void(Refuse(m_ui->channelTypeCombo, kNoChannelTypeText, false));
    candidate.SetOwningUnitId(m_nUnitId);
    candidate.SetDefinitionId(HasChannelTypes() ? m_pChannelType->GetTypeId() : m_pModuleType->GetId());
    candidate.SetChannel(m_nChannel);
    if (RefuseEmptyName(kNoNameId))
        return;
    candidate.SetName(m_strName);
    // An empty description is stored as a single space.
    candidate.SetDescription(m_strDescription.empty() ? " " : m_strDescription);
    candidate.SetTypeMask(
        NxTypeMask(0, m_nDirection == kOutput ? words::kAnalogOutput : words::kAnalogInput, 0, 0, 0));
    // For an output these settings stay as they were in the starting point.
    if (m_nDirection == kInput) {
        candidate.SetMovingAverage(m_ui->averageCheck->isChecked(), static_cast<int>(m_nSamples));
        candidate.SetFilter(m_ui->filterCheck->isChecked(), m_fFilterWeight);
        candidate.SetOffsetGain(m_ui->offsetGainCheck->isChecked(), m_fOffset, m_fGain);
    }
    CopyRowsTo(candidate);
    // The value is stored even when "No" is chosen; the flag decides whether it is range-checked
    // further down.
    candidate.SetDefaultValue(m_ui->defaultYesRadio->isChecked(), m_fDefaultValue);
    candidate.SetWatchdogEnabled(m_ui->watchdogYesRadio->isChecked());
    candidate.SetWatchdogValue(m_fWatchdogValue);

    const std::string lower = Trimmed(m_ui->lowerClampEdit), upper = Trimmed(m_ui->upperClampEdit);
    // Two blank fields turn clamping off but keep the earlier clamp numbers in the point.
    if (lower.empty() && upper.empty()) {
        candidate.SetClamps(0, candidate.GetLowerClamp(), candidate.GetUpperClamp());
    } else {
        // A single blank field takes its end of the type's range: with 0 to 10 and only a lower
        // clamp of 2, the clamps become 2 to 10. The lower one is checked first because it is the
        // minimum for the upper.
        float lowerClamp = rangeLow, upperClamp = rangeHigh;
        if (!lower.empty() && !ValidateFloatEntry(&lowerClamp, m_ui->lowerClampEdit, "The lower clamp",
                                                  rangeLow, rangeHigh, true))
            return;
        if (!upper.empty() && !ValidateFloatEntry(&upperClamp, m_ui->upperClampEdit, "The upper clamp",
                                                  lowerClamp, rangeHigh, true))
            return;
        candidate.SetClamps(1, lowerClamp, upperClamp);
    }
    // Just one of the two branches runs, and each sets the zero and full scale values that the
    // checks below read.
    if (HasEditableCoefficients()) {
        // Not scaled: the default and watchdog values are checked against the type's full range.
        if (!FillCoefficients(candidate))
            return;
        candidate.SetScaled(0);
        candidate.SetScaleValues(rangeLow, rangeHigh);
    } else if (!FillScaling(candidate, rangeLow, rangeHigh)) {
        return;
    }
    // Default and watchdog values are compared in scaled units, with both limits allowed. In a
    // point scaled from -20 to 80, a default of 80 passes and 90 is refused.
    const float low = candidate.GetZeroScaleValue(), high = candidate.GetFullScaleValue();
    const std::string range = NxFormat("%f to %f.", double(low), double(high));
    if (candidate.HasDefaultValue() && (low > m_fDefaultValue || m_fDefaultValue > high))
        return void(Refuse(m_ui->defaultValueEdit,
                           NxFormat(NxStrings::Get(kDefaultOutsideId).c_str(), double(low), double(high)),
                           false));
    if (candidate.IsWatchdogEnabled() && (low > m_fWatchdogValue || m_fWatchdogValue > high))
        return void(Refuse(m_ui->watchdogValueEdit,
                           "The Watchdog value for this point is outside the scaled range of\n  " + range,
                           false));

    // Working-point mode ends here, so ApplyAnalogPointEdit is never reached. The pointer is not
    // owned, and the caller's point must outlive the dialog.
    if (m_pWorkingPoint) {
        *m_pWorkingPoint = candidate;
        done(QDialog::Accepted);
        return;
    }
    NxIoPointEdit edit{m_bAddMode ? 1 : 0, m_nPointId};
    const NxItemApplyResult result = ApplyAnalogPointEdit(edit, candidate);
    // The three text ids are passed in the order invalid, used, reserved.
    CloseWhenApplied(result, edit, {kNameInvalidId, kNameUsedId, kNameReservedId});
}
