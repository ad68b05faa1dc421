/*
 * Edits one PID loop of the older kind, with analog points of a single unit as its input, setpoint
 * and output. The constructor sets the defaults of a new loop and lays a stored loop over them;
 * FillControls then fills the lists and shows the values. From there the members hold the state:
 * the handlers keep source codes and point ids in step with the lists, while numbers and check
 * boxes wait in their controls until UpdateData(true). ReadControls does that first, then checks
 * each value and copies it into the loop it is given.
 */
#include "ui/variables/NxDlgEditPID.h"

#include "core/NxAppCore.h"
#include "core/NxOwnedAs.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "io/NxAnalogPoint.h"
#include "items/NxItemAccess.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxFindControl.h"
#include "ui_NxDlgEditPID.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>

namespace words = NxTypeMaskWords;

namespace {

const NxTypeMask kOlderKind{0, NxPidLoop::kOlderKind, 0, 0, 0};
const NxTypeMask kAnalogPoints{0, words::kAnalogInputOrOutput, 0, 0, 0};

// Both bound the gain and the input and setpoint limits of a host source; a new loop starts with
// its limits at these ends.
constexpr float kLowestScale = -32768.0f;
constexpr float kHighestScale = 32767.0f;

// The controls locked in Online mode (the Options button stays enabled).
constexpr int kLockedControls[] = {1801, 1802, 1803, 1804, 1805, 1806, 1809, 1810, 1811,
                                   1812, 1813, 1814, 1815, 1816, 1817, 1820, 1821, 1822,
                                   1823, 1824, 1825, 1826, 1827, 1828, 1830, 1832};

// The whole milliseconds of a scan rate read as a float. The float's shortest decimal form is
// the rate as typed (up to three decimals in the accepted range), which double precision
// multiplies without losing it: 0.12 is 120 ms, where 0.12f * 1000 falls just short of 120.
// The product is rounded to a microsecond, then cut below the millisecond (0.1236 s is 123 ms).
uint32_t ScanRateMilliseconds(float seconds) {
    // Expects a rate already inside the accepted range, since a negative one would wrap in the
    // unsigned result. to_chars writes no terminator, so its end pointer marks where from_chars
    // has to stop.
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, seconds).ptr;
    double typed = 0;
    std::from_chars(text, end, typed);
    return static_cast<uint32_t>(std::llround(typed * 1e6) / 1000);
}

QString Text(int id) {
    return NxCodePage::ToQString(NxStrings::Get(id));
}

// Each row carries its code as item data, which the source handlers read back. Signals are blocked
// because the first row added to an empty list already moves the current index. A selected code
// that is not among the rows makes findData return -1, which leaves the list without a selection.
void FillCodes(QComboBox* list, std::initializer_list<std::pair<int, int>> codes, int selected) {
    const QSignalBlocker quiet(list);
    for (auto [textId, code] : codes)
        list->addItem(Text(textId), code);
    list->setCurrentIndex(list->findData(selected));
}

void SetFieldText(QLineEdit* field, const std::string& text) {
    field->setText(NxCodePage::ToQString(text));
}

// The caller owns the returned point. Callers test for null before they read its scale.
std::unique_ptr<NxAnalogPoint> FindAnalogPoint(int pointId) {
    std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(pointId, kAnalogPoints);
    return NxOwnedAs<NxAnalogPoint>(std::move(item));
}

// Sets or clears one bit and keeps the others: 0x0005 with bit 0x0004 and set false gives 0x0001.
// The operators promote to int, hence the cast back.
uint16_t WithBit(uint16_t word, uint16_t bit, bool set) {
    return static_cast<uint16_t>(set ? word | bit : word & ~bit);
}

} // namespace

NxDlgEditPID::NxDlgEditPID(const NxPidLoopEdit& edit, QWidget* parent)
    : NxPidEditDialog(kTemplateId, edit, parent), m_ui(std::make_unique<Ui::NxDlgEditPID>()) {
    // Has to run before WireCommonControls and the connect below, which take the widget pointers
    // it creates.
    m_ui->setupUi(this);
    // The defaults of a new loop.
    m_values.m_fGain = 1.0f;
    m_values.m_fInputUpperLimit = kHighestScale;
    m_values.m_fInputLowerLimit = kLowestScale;
    m_values.m_fSetpointUpperLimit = kHighestScale;
    m_values.m_fSetpointLowerLimit = kLowestScale;
    m_values.m_bIsEnabled = 1;
    // Loaded after the defaults, so whatever LoadStoredLoop does not reach keeps its default.
    if (!m_edit.m_bNew)
        LoadStoredLoop();
    WireCommonControls({m_ui->nameEdit, m_ui->descriptionEdit, m_ui->modeCombo, m_ui->inputSourceCombo,
                        m_ui->inputPointCombo, m_ui->setpointSourceCombo, m_ui->setpointPointCombo,
                        m_ui->outputPointCombo});
    connect(m_ui->optionsButton, &QPushButton::clicked, this, &NxDlgEditPID::OnOptions);
}

NxDlgEditPID::~NxDlgEditPID() = default;

// Copies the stored loop into the form's members. Without a stored loop the defaults stand.
void NxDlgEditPID::LoadStoredLoop() {
    const std::unique_ptr<NxPidLoop> stored = LoadStoredValues();
    if (!stored)
        return;
    // Stored in milliseconds and edited in seconds: 120 becomes 0.12, and ScanRateMilliseconds
    // turns it back on OK.
    m_fScanRate = static_cast<float>(stored->m_dwScanRate) / 1000.0f;
    m_wToAuto = stored->m_wBitsToChangeOnModeSwitchToAuto;
    m_wToManual = stored->m_wBitsToChangeOnModeSwitchToManual;
    // The sources come last; one outside this form's codes ends the copying there.
    const int input = stored->GetInputSource();
    if (input != PidSourceKind::Point && input != PidSourceKind::Host)
        return;
    m_nInputSource = input;
    if (input == PidSourceKind::Host)
        m_fInputHost = stored->GetInputHostValue();
    else
        m_nInputPointId = stored->GetInputId();
    const int setpoint = stored->GetSetpointSource();
    if (setpoint != PidSourceKind::Point && setpoint != PidSourceKind::Host)
        return;
    m_nSetpointSource = setpoint;
    if (setpoint == PidSourceKind::Host)
        m_fSetpointHost = stored->GetSetpointHostValue();
    else
        m_nSetpointPointId = stored->GetSetpointId();
    if (stored->GetOutputDestination() != PidOutputKind::Point)
        return;
    m_nOutputPointId = stored->GetOutputPointId();
    // The two check boxes follow the auto word alone. On OK their state goes into both words, so a
    // manual word that differed takes the same two bits.
    m_bSquareRoot = (m_wToAuto & kSquareRootBit) ? 1 : 0;
    m_bAverage = (m_wToAuto & kAverageBit) ? 1 : 0;
}

// ---- Opening ----

void NxDlgEditPID::FillControls() {
    FillCodeLists();
    FillPointLists();
    ShowInputControls();
    ShowSetpointControls();
    // Comes last because FillPointLists can replace the output limits in m_values with those of
    // the selected point, and this call writes m_values to the fields.
    UpdateData(false);
}

std::vector<int> NxDlgEditPID::LockedControlIds() const {
    // The braces hold two pointers, which do not convert to int, so the vector copies the range
    // between them instead of taking them as two elements.
    return {std::begin(kLockedControls), std::end(kLockedControls)};
}

void NxDlgEditPID::FillCodeLists() {
    // The mode codes 0 and 1 equal their row numbers. ReadControls relies on this when it stores
    // the current index as the mode, so a new or moved row must keep them equal.
    FillCodes(m_ui->modeCombo, {{318, 0}, {319, 1}}, m_values.m_Mode);
    FillCodes(m_ui->inputSourceCombo, {{316, PidSourceKind::Point}, {317, PidSourceKind::Host}},
              m_nInputSource);
    FillCodes(m_ui->setpointSourceCombo, {{316, PidSourceKind::Point}, {317, PidSourceKind::Host}},
              m_nSetpointSource);
}

// Rebuilds the three point lists and selects the current ids again. It runs on opening and once
// more after a missing point has been created.
void NxDlgEditPID::FillPointLists() {
    using NxPidLists::Points;
    // Input and setpoint offer the same points, so the unit is searched once and the result
    // copied; the output list has its own, narrower choice.
    m_InputEntries = NxPidLists::UnitPoints(m_edit.m_nUnitId, Points::anyChannel);
    m_SetpointEntries = m_InputEntries;
    m_OutputEntries = NxPidLists::UnitPoints(m_edit.m_nUnitId, Points::olderOutputs);
    for (QComboBox* list : {m_ui->inputPointCombo, m_ui->setpointPointCombo}) {
        NxPidLists::FillList(list, EntriesOf(list));
        const NxPidListEntry* selected = NxPidLists::SelectId(list, EntriesOf(list), SelectionOf(list));
        // The id is taken back from the selection because SelectId may settle on another entry
        // than the one asked for. An empty list leaves -1, which ReadControls refuses when the
        // source is a point.
        SelectionOf(list) = selected ? selected->id : -1;
    }
    QComboBox* output = m_ui->outputPointCombo;
    NxPidLists::FillList(output, m_OutputEntries);
    // Has to be found out before the id is overwritten below. A listed point keeps the limits of
    // the loop, say 10 to 50. If the selection falls to another point scaled 0 to 100, the limits
    // become 0 and 100 and the maximum change 100.
    const bool listed =
        std::any_of(m_OutputEntries.begin(), m_OutputEntries.end(),
                    [this](const NxPidListEntry& entry) { return entry.id == m_nOutputPointId; });
    const NxPidListEntry* selected = NxPidLists::SelectId(output, m_OutputEntries, m_nOutputPointId);
    m_nOutputPointId = selected ? selected->id : -1;
    if (selected)
        ApplyOutputRange(!listed);
}

// Together with SelectionOf, lets the list code treat the three point lists alike. Both return
// references, so callers change the members themselves, and both take any list that is not the
// input or setpoint list for the output list.
std::vector<NxPidListEntry>& NxDlgEditPID::EntriesOf(QComboBox* list) {
    if (list == m_ui->inputPointCombo)
        return m_InputEntries;
    return list == m_ui->setpointPointCombo ? m_SetpointEntries : m_OutputEntries;
}

int& NxDlgEditPID::SelectionOf(QComboBox* list) {
    if (list == m_ui->inputPointCombo)
        return m_nInputPointId;
    return list == m_ui->setpointPointCombo ? m_nSetpointPointId : m_nOutputPointId;
}

// With apply set, takes the limits from the selected point, replacing what the three fields held:
// a scale of 4 to 20 gives clamps 4 and 20 and a maximum change of 16. Without it, only shows the
// current limits. If the point is not found, limits and fields stay as they are.
void NxDlgEditPID::ApplyOutputRange(bool apply) {
    if (m_nOutputPointId == -1)
        return;
    if (apply) {
        const std::unique_ptr<NxAnalogPoint> point = FindAnalogPoint(m_nOutputPointId);
        if (!point)
            return;
        m_values.m_fOutputUpperLimit = point->GetFullScaleValue();
        m_values.m_fOutputLowerLimit = point->GetZeroScaleValue();
        m_values.m_fMaxOutputChange = m_values.m_fOutputUpperLimit - m_values.m_fOutputLowerLimit;
    }
    SetFieldText(m_ui->maxChangeEdit, NxPidLists::RangeText(m_values.m_fMaxOutputChange));
    SetFieldText(m_ui->lowerClampEdit, NxPidLists::RangeText(m_values.m_fOutputLowerLimit));
    SetFieldText(m_ui->upperClampEdit, NxPidLists::RangeText(m_values.m_fOutputUpperLimit));
}

// Serves both directions. Name and description are only written here; ReadControls reads the name
// through ReadName. The number fields are exchanged whatever the sources are, so a hidden host
// field takes part too.
void NxDlgEditPID::DoDataExchange(NxDataExchange& dx) {
    if (!dx.m_bSaveAndValidate) {
        SetFieldText(m_ui->nameEdit, m_values.GetName());
        SetFieldText(m_ui->descriptionEdit, m_values.GetDescription());
        m_ui->enableCheck->setChecked(m_values.m_bIsEnabled != 0);
        m_ui->squareRootCheck->setChecked(m_bSquareRoot != 0);
        m_ui->averageCheck->setChecked(m_bAverage != 0);
    } else {
        m_values.m_bIsEnabled = m_ui->enableCheck->isChecked() ? 1 : 0;
        m_bSquareRoot = m_ui->squareRootCheck->isChecked() ? 1 : 0;
        m_bAverage = m_ui->averageCheck->isChecked() ? 1 : 0;
    }
    DDX_TextFloat(dx, kGainId, m_values.m_fGain);
    DDX_TextFloat(dx, kInputHighId, m_values.m_fInputUpperLimit);
    DDX_TextFloat(dx, kInputLowId, m_values.m_fInputLowerLimit);
    DDX_TextFloat(dx, kTuneIId, m_values.m_fTuneI);
    DDX_TextFloat(dx, kTuneDId, m_values.m_fTuneD);
    DDX_TextFloat(dx, kMaxChangeId, m_values.m_fMaxOutputChange);
    DDX_TextFloat(dx, kUpperClampId, m_values.m_fOutputUpperLimit);
    DDX_TextFloat(dx, kLowerClampId, m_values.m_fOutputLowerLimit);
    DDX_TextFloat(dx, kScanRateId, m_fScanRate);
    DDX_TextFloat(dx, kSetpointUpperId, m_values.m_fSetpointUpperLimit);
    DDX_TextFloat(dx, kSetpointLowerId, m_values.m_fSetpointLowerLimit);
    DDX_TextFloat(dx, kInputInitialId, m_fInputHost);
    DDX_TextFloat(dx, kSetpointInitialId, m_fSetpointHost);
}

// A point source shows the point list and the two check boxes, a host source the initial value and
// its limits. Hiding a control does not clear it, so its content is back when the source is
// switched again.
void NxDlgEditPID::ShowInputControls() {
    const bool host = m_nInputSource == PidSourceKind::Host;
    // The element type is spelled out because the list mixes widget classes, from which the loop
    // could not deduce one type.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_ui->inputPointCombo, m_ui->squareRootCheck, m_ui->averageCheck})
        control->setVisible(!host);
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_ui->inputInitialEdit, m_ui->inputInitialLabel, m_ui->inputLowEdit,
                                         m_ui->inputLowLabel, m_ui->inputHighEdit, m_ui->inputHighLabel})
        control->setVisible(host);
}

void NxDlgEditPID::ShowSetpointControls() {
    const bool host = m_nSetpointSource == PidSourceKind::Host;
    m_ui->setpointPointCombo->setVisible(!host);
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_ui->setpointInitialEdit, m_ui->setpointInitialLabel, m_ui->setpointLowerEdit,
             m_ui->setpointLowerLabel, m_ui->setpointUpperEdit, m_ui->setpointUpperLabel})
        control->setVisible(host);
}

// ---- Control handlers ----

void NxDlgEditPID::OnInputSourceChanged() {
    // Only the source changes; the point id is kept for a return to the point source.
    m_nInputSource = m_ui->inputSourceCombo->currentData().toInt();
    ShowInputControls();
}

void NxDlgEditPID::OnInputPointChanged() {
    const NxPidListEntry* entry = NxPidLists::Selected(m_ui->inputPointCombo, m_InputEntries);
    m_nInputPointId = entry ? entry->id : -1;
}

void NxDlgEditPID::OnSetpointSourceChanged() {
    m_nSetpointSource = m_ui->setpointSourceCombo->currentData().toInt();
    ShowSetpointControls();
}

void NxDlgEditPID::OnSetpointPointChanged() {
    const NxPidListEntry* entry = NxPidLists::Selected(m_ui->setpointPointCombo, m_SetpointEntries);
    m_nSetpointPointId = entry ? entry->id : -1;
}

void NxDlgEditPID::OnOutputPointChanged() {
    const NxPidListEntry* entry = NxPidLists::Selected(m_ui->outputPointCombo, m_OutputEntries);
    // Unlike the input and setpoint handlers, this one keeps the earlier id when no entry is
    // selected, and so leaves the output limits alone.
    if (!entry)
        return;
    m_nOutputPointId = entry->id;
    ApplyOutputRange(true);
}

void NxDlgEditPID::OnOptions() {
    // The manual word goes first, then the auto word. Whatever they hold, ReadControls later sets
    // or clears the square root and average bits in both from the check boxes.
    if (NxAppCore* app = NxGetAppCore())
        app->GetUiHooks().Strategy().RunPidControlOptionsDialog(m_wToManual, m_wToAuto);
}

// ---- Missing points ----

bool NxDlgEditPID::OfferMissing(QComboBox* list) {
    const OfferAnswer offer = AskForMissingPoint(list);
    if (offer.answer == NxPidLists::Offer::cancelled)
        return false;
    if (offer.answer == NxPidLists::Offer::created) {
        // Stored before the refill so that FillPointLists looks for the new point.
        SelectionOf(list) = offer.createdId;
        FillPointLists();
        // The refill takes the scale only for an output id that is not listed. The new point
        // normally is, so its range has to be applied here.
        if (list == m_ui->outputPointCombo)
            ApplyOutputRange(true);
        if (const NxPidListEntry* entry = NxPidLists::SelectName(list, EntriesOf(list), offer.typed))
            SelectionOf(list) = entry->id;
        return true;
    }
    // The typed name is given up: asking for -1 falls back to an entry of the list, and with an
    // empty list the text is cleared. Only a cancelled offer returns false.
    const NxPidListEntry* first = NxPidLists::SelectId(list, EntriesOf(list), -1);
    SelectionOf(list) = first ? first->id : -1;
    if (!first)
        list->setEditText(QString());
    return true;
}

// ---- OK ----

bool NxDlgEditPID::ReadControls(NxPidLoop& loop) {
    // Must come first, because the checks below read the members it fills. Values are copied into
    // the loop as they pass, so a false return leaves the loop partly filled.
    if (!UpdateData(true))
        return false;
    if (!ReadName(loop, kOlderKind))
        return false;
    loop.SetSecurity(m_values.GetSecurity());
    loop.m_bIsEnabled = m_values.m_bIsEnabled;
    loop.m_Mode = m_ui->modeCombo->currentIndex();
    uint16_t toAuto = WithBit(WithBit(m_wToAuto, kSquareRootBit, m_bSquareRoot), kAverageBit, m_bAverage);
    uint16_t toManual = WithBit(WithBit(m_wToManual, kSquareRootBit, m_bSquareRoot), kAverageBit, m_bAverage);
    loop.m_wBitsToChangeOnModeSwitchToAuto = toAuto;
    loop.m_wBitsToChangeOnModeSwitchToManual = toManual;
    // A rate from 0.1 to 6553.5 seconds.
    const float tenths = m_fScanRate * 10.0f;
    // Written as a negated range so that a rate that is not a number is refused as well.
    if (!(tenths >= 1.0f && tenths <= 65535.0f))
        return Refuse(m_ui->scanRateEdit, 324);
    loop.m_dwScanRate = ScanRateMilliseconds(m_fScanRate);
    const NxPidLoop& v = m_values;
    // Only the branch of the chosen source writes to the loop, so with a point source the loop's
    // input limits are not touched.
    if (m_nInputSource == PidSourceKind::Point) {
        if (m_nInputPointId == -1)
            return Refuse(m_ui->inputPointCombo, 325);
        loop.SetInputItem(PidSourceKind::Point, m_nInputPointId);
    } else if (m_nInputSource == PidSourceKind::Host) {
        // Each limit is checked against one end only. With the order check that follows, both lie
        // between -32768 and 32767. The initial value must then lie between them: with limits 0
        // and 100, 120 is refused.
        if (v.m_fInputLowerLimit < kLowestScale)
            return Refuse(m_ui->inputLowEdit, 326);
        loop.m_fInputLowerLimit = v.m_fInputLowerLimit;
        if (v.m_fInputUpperLimit > kHighestScale)
            return Refuse(m_ui->inputHighEdit, 327);
        loop.m_fInputUpperLimit = v.m_fInputUpperLimit;
        if (v.m_fInputLowerLimit > v.m_fInputUpperLimit)
            return Refuse(m_ui->inputLowEdit, 328);
        if (m_fInputHost < v.m_fInputLowerLimit || m_fInputHost > v.m_fInputUpperLimit)
            return Refuse(m_ui->inputInitialEdit, 329);
        loop.SetInputHost(m_fInputHost);
    } else {
        return false;
    }
    // The same rules as for the input, with messages of their own.
    if (m_nSetpointSource == PidSourceKind::Point) {
        if (m_nSetpointPointId == -1)
            return Refuse(m_ui->setpointPointCombo, 330);
        loop.SetSetpointItem(PidSourceKind::Point, m_nSetpointPointId);
    } else if (m_nSetpointSource == PidSourceKind::Host) {
        if (v.m_fSetpointLowerLimit < kLowestScale)
            return Refuse(m_ui->setpointLowerEdit, 331);
        loop.m_fSetpointLowerLimit = v.m_fSetpointLowerLimit;
        if (v.m_fSetpointUpperLimit > kHighestScale)
            return Refuse(m_ui->setpointUpperEdit, 332);
        loop.m_fSetpointUpperLimit = v.m_fSetpointUpperLimit;
        if (v.m_fSetpointLowerLimit > v.m_fSetpointUpperLimit)
            return Refuse(m_ui->setpointLowerEdit, 333);
        if (m_fSetpointHost < v.m_fSetpointLowerLimit || m_fSetpointHost > v.m_fSetpointUpperLimit)
            return Refuse(m_ui->setpointInitialEdit, 334);
        loop.SetSetpointHost(m_fSetpointHost);
    } else {
        return false;
    }
    if (m_nOutputPointId == -1)
        return Refuse(m_ui->outputPointCombo, 335);
    // Looked up again because the clamps and the maximum change are checked against the point's
    // scale. If it is not found, the reading ends without a message.
    const std::unique_ptr<NxAnalogPoint> output = FindAnalogPoint(m_nOutputPointId);
    if (!output)
        return false;
    loop.SetOutputPoint(m_nOutputPointId, loop.GetOutputTypeMask());
    const float zeroScale = output->GetZeroScaleValue();
    const float fullScale = output->GetFullScaleValue();
    if (v.m_fOutputUpperLimit > fullScale)
        return RefuseText(m_ui->upperClampEdit,
                          NxFormat(NxStrings::Get(337).c_str(), static_cast<double>(fullScale)));
    loop.m_fOutputUpperLimit = v.m_fOutputUpperLimit;
    if (v.m_fOutputLowerLimit < zeroScale)
        return RefuseText(m_ui->lowerClampEdit,
                          NxFormat(NxStrings::Get(336).c_str(), static_cast<double>(zeroScale)));
    loop.m_fOutputLowerLimit = v.m_fOutputLowerLimit;
    if (v.m_fOutputLowerLimit > v.m_fOutputUpperLimit)
        return Refuse(m_ui->lowerClampEdit, 338);
    const float span = fullScale - zeroScale;
    if (v.m_fMaxOutputChange > span)
        return RefuseText(m_ui->maxChangeEdit, NxStrings::Get(339) + NxPidLists::RangeText(span) + ".\n");
    // The maximum change must be between one percent and all of the span. A scale of 4 to 20 has a
    // span of 16, so 0.16 to 16 passes. The small amount taken off keeps float rounding from
    // refusing a value typed exactly at the minimum.
    if (static_cast<float>(static_cast<double>(span) * 0.01 - 0.000001) > v.m_fMaxOutputChange)
        return RefuseText(m_ui->maxChangeEdit, NxStrings::Get(340) +
                                                   NxPidLists::RangeText(static_cast<float>(span * 0.01)) +
                                                   ".\n");
    loop.m_fMaxOutputChange = v.m_fMaxOutputChange;
    // Negative gains and zero pass, while the two tuning values below must lie between 0 and
    // 65535.
    if (v.m_fGain < kLowestScale || v.m_fGain > kHighestScale)
        return Refuse(m_ui->gainEdit, 341);
    loop.m_fGain = v.m_fGain;
    if (v.m_fTuneI < 0.0f || v.m_fTuneI > 65535.0f)
        return Refuse(m_ui->tuneIEdit, 342);
    loop.m_fTuneI = v.m_fTuneI;
    if (v.m_fTuneD < 0.0f || v.m_fTuneD > 65535.0f)
        return Refuse(m_ui->tuneDEdit, 343);
    loop.m_fTuneD = v.m_fTuneD;
    return true;
}
