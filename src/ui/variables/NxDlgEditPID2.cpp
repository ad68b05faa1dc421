/*
 * Runs the form for one PID loop of the newer kind, from default or stored values through to a
 * checked NxPidLoop. Numbers are held in m_values and the Source structs, and the chosen points
 * and loops as ids in m_input, m_setpoint and m_nOutputPointId. The constructor loads them,
 * FillControls builds the lists and pushes the values into the fields, and the handlers keep ids,
 * limits and visible controls in step with the user's choices. ReadControls takes the numbers from
 * the fields but the chosen points from the stored ids, so a handler that changes a selection must
 * also update its id.
 */
#include "ui/variables/NxDlgEditPID2.h"

#include "core/NxTypeMaskWords.h"
#include "io/NxAnalogPoint.h"
#include "items/NxItemAccess.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui/controls/NxUiHelpers.h"
#include "ui_NxDlgEditPID2.h"

namespace words = NxTypeMaskWords;

namespace {

// Message ids that ReadControls gives to Refuse when a source or the output has no selected entry.
// The input has one for a missing point and another for a missing loop.
constexpr int kNoInputPoint = 325;
constexpr int kNoSetpointPoint = 330;
constexpr int kNoOutputPoint = 335;
constexpr int kNoInputLoop = 479;

// kNewerKind is the mask ReadName gets for this form's loops; kAnalogPoints is the one
// FindAnalogRange looks points up with.
const NxTypeMask kNewerKind{0, NxPidLoop::kNewerKind, 0, 0, 0};
const NxTypeMask kAnalogPoints{0, words::kAnalogInputOrOutput, 0, 0, 0};

// The algorithm list in its order (not sorted): text id and value.
constexpr std::pair<int, int> kAlgorithms[] = {{480, 5}, {476, 6},  {477, 7},  {478, 8},
                                               {475, 1}, {3040, 2}, {3041, 3}, {3042, 4}};

// The controls locked in Online mode.
constexpr int kLockedControls[] = {1801, 1802, 1803, 1804, 1805, 1806, 1848, 1809, 1810, 1811,
                                   1812, 1813, 1814, 1815, 1816, 1817, 1820, 1821, 1822, 1823,
                                   1851, 1824, 1825, 1826, 1827, 1828, 1830, 2218, 2217, 1832,
                                   1849, 1845, 1850, 1857, 1854, 1855, 1856};

QString Text(int id) {
    return NxCodePage::ToQString(NxStrings::Get(id));
}

// The code travels as the row's item data, which SelectCode searches and the handlers read back
// with currentData, so a list whose rows are not in code order still gives the right code.
void AddCode(QComboBox* list, int textId, int code) {
    list->addItem(Text(textId), code);
}

// findData gives -1 for a code the list lacks, which leaves the list without a selection. Signals
// are blocked because the value comes from the dialog's own state: OnInputSourceChanged, for one,
// would set the stored selection to -1 and lose the loop's point.
void SelectCode(QComboBox* list, int code) {
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(list->findData(code));
}

void SetFieldText(QLineEdit* field, const std::string& text) {
    field->setText(NxCodePage::ToQString(text));
}

// The point's extrapolated scaled range when the id names an analog point.
bool FindAnalogRange(int pointId, float& low, float& high) {
    // This pointer owns the point that the cast below looks at, so it has to live until both
    // values are read. On false, low and high keep what the caller put there.
    std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(pointId, kAnalogPoints);
    const auto* point = dynamic_cast<const NxAnalogPoint*>(item.get());
    if (!point)
        return false;
    low = point->GetZeroScaleValue();
    high = point->GetFullScaleValue();
    return true;
}

} // namespace

NxDlgEditPID2::NxDlgEditPID2(const NxPidLoopEdit& edit, QWidget* parent)
    : NxPidEditDialog(kTemplateId, edit, parent), m_ui(std::make_unique<Ui::NxDlgEditPID2>()) {
    m_ui->setupUi(this);
    // The two radio buttons are hidden but still in use: FillControls sets them from the loop's
    // value and ReadControls reads them back, so an edited loop keeps its setting.
    m_ui->initializeOnRunRadio->hide();
    m_ui->initializeOnDownloadRadio->hide();
    // The defaults of a new loop.
    m_values.m_fGain = 1.0f;
    m_values.m_fInputUpperLimit = 10.0f;
    m_values.m_fScanRate = 1.0f;
    // A code, not a row number: 5 is the value of the first row in kAlgorithms.
    m_values.m_nAlgorithm = 5;
    m_values.m_bIsEnabled = 1;
    m_values.SetWhenInitialized(1);
    // A new loop has nothing to load and opens with the defaults above.
    if (!m_edit.m_bNew)
        LoadStoredLoop();
    WireCommonControls({m_ui->nameEdit, m_ui->descriptionEdit, m_ui->modeCombo, m_ui->inputSourceCombo,
                        m_ui->inputPointCombo, m_ui->setpointSourceCombo, m_ui->setpointPointCombo,
                        m_ui->outputPointCombo});
    connect(m_ui->outputDestinationCombo, &QComboBox::currentIndexChanged, this,
            &NxDlgEditPID2::OnOutputDestinationChanged);
    // Qt emits clicked for the user's clicks and not for setChecked, so code that sets the box, as
    // DoDataExchange does, must be followed by a call of ShowOutputControls.
    connect(m_ui->forceOutputCheck, &QCheckBox::clicked, this, &NxDlgEditPID2::ShowOutputControls);
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header just
// declares that type.
NxDlgEditPID2::~NxDlgEditPID2() = default;

// Copies the stored loop into the dialog's state in the order input, setpoint, output, and stops
// at the first source or destination code it does not know. What comes after keeps its default:
// with an unknown input source neither the setpoint nor the output is taken over, though the
// option flags already are. When no stored loop comes back, nothing here changes.
void NxDlgEditPID2::LoadStoredLoop() {
    const std::unique_ptr<NxPidLoop> stored = LoadStoredValues();
    if (!stored)
        return;
    // Masking gives zero or the bit's own value; the bool member turns that into false or true.
    m_bSquareRoot = stored->m_dwOptionMask & NxPidLoop::kSquareRootInput;
    m_bForceOutput = stored->m_dwOptionMask & NxPidLoop::kForceOutputWhenOutOfRange;
    m_bManualOnRange = stored->m_dwOptionMask & NxPidLoop::kManualWhenOutOfRange;
    // The sources come last; one outside its codes ends the copying there.
    auto load = [](Source& source, int kind, int id, float host) {
        // The test relies on Point being the lowest and PidLoop the highest of the source codes.
        if (kind < PidSourceKind::Point || kind > PidSourceKind::PidLoop)
            return false;
        source.kind = kind;
        // A host source takes over its value and leaves the selection at -1; a point or a loop
        // takes over its id and leaves the host value at 0.
        if (kind == PidSourceKind::Host)
            source.host = host;
        else
            source.selection = id;
        return true;
    };
    if (!load(m_input, stored->GetInputSource(), stored->GetInputId(), stored->GetInputHostValue()) ||
        !load(m_setpoint, stored->GetSetpointSource(), stored->GetSetpointId(),
              stored->GetSetpointHostValue()))
        return;
    const int destination = stored->GetOutputDestination();
    if (destination != PidOutputKind::Point && destination != PidOutputKind::Host)
        return;
    m_nOutputDestination = destination;
    if (destination == PidOutputKind::Point) {
        // Id and mask belong together, since FillOutputPoints finds the stored point's row by
        // both.
        m_nOutputPointId = stored->GetOutputPointId();
        m_OutputMask = stored->GetOutputTypeMask();
    }
}

// ---- Opening ----

void NxDlgEditPID2::FillControls() {
    // The order matters. The Show and Fill calls read the source kinds and ids loaded by the
    // constructor, and FillOutputPoints can replace the clamps and change limits in m_values with
    // a point's range. UpdateData therefore has to follow it to show the final values.
    FillCodeLists();
    ShowInputControls();
    FillInputPoints();
    ShowSetpointControls();
    FillSetpointPoints();
    ShowOutputControls();
    FillOutputPoints(m_edit.m_bNew != 0);
    FitComboDropWidth(m_ui->algorithmCombo);
    m_ui->initializeOnRunRadio->setChecked(m_values.GetWhenInitialized() == 1);
    m_ui->initializeOnDownloadRadio->setChecked(m_values.GetWhenInitialized() == 0);
    UpdateData(false);
    // Repeated because the first call ran before UpdateData had set the force check box, and the
    // forced value fields are enabled by the state of that box.
    ShowOutputControls();
}

std::vector<int> NxDlgEditPID2::LockedControlIds() const {
    return {std::begin(kLockedControls), std::end(kLockedControls)};
}

void NxDlgEditPID2::FillCodeLists() {
    {
        // Adding the first row to an empty combo box makes Qt select it and emit
        // currentIndexChanged; the blocker keeps this from reaching the handlers. The braces end
        // it before SelectCode, which has a blocker of its own.
        const QSignalBlocker quiet(m_ui->modeCombo);
        // The mode codes equal the row numbers, 0 and 1. ReadControls stores the row number, so an
        // added row must keep this match.
        AddCode(m_ui->modeCombo, 318, 0);
        AddCode(m_ui->modeCombo, 319, 1);
    }
    SelectCode(m_ui->modeCombo, m_values.m_Mode);
    {
        const QSignalBlocker quiet(m_ui->inputSourceCombo);
        // ReadControls compares this list's row number with the PidSourceKind codes, while
        // OnInputSourceChanged reads the item data. The two agree as long as the rows stand in
        // code order, so keep that order here and in the setpoint and destination lists.
        AddCode(m_ui->inputSourceCombo, 316, PidSourceKind::Point);
        AddCode(m_ui->inputSourceCombo, 317, PidSourceKind::Host);
        AddCode(m_ui->inputSourceCombo, 474, PidSourceKind::PidLoop);
    }
    SelectCode(m_ui->inputSourceCombo, m_input.kind);
    {
        const QSignalBlocker quiet(m_ui->setpointSourceCombo);
        AddCode(m_ui->setpointSourceCombo, 316, PidSourceKind::Point);
        AddCode(m_ui->setpointSourceCombo, 317, PidSourceKind::Host);
        AddCode(m_ui->setpointSourceCombo, 474, PidSourceKind::PidLoop);
    }
    SelectCode(m_ui->setpointSourceCombo, m_setpoint.kind);
    {
        const QSignalBlocker quiet(m_ui->outputDestinationCombo);
        AddCode(m_ui->outputDestinationCombo, 316, PidOutputKind::Point);
        AddCode(m_ui->outputDestinationCombo, 317, PidOutputKind::Host);
    }
    SelectCode(m_ui->outputDestinationCombo, m_nOutputDestination);
    {
        const QSignalBlocker quiet(m_ui->algorithmCombo);
        // These rows are not in code order: row 0 holds 5 and row 4 holds 1. ReadControls
        // therefore takes the algorithm from the item data and not from the row number.
        for (auto [textId, value] : kAlgorithms)
            AddCode(m_ui->algorithmCombo, textId, value);
    }
    SelectCode(m_ui->algorithmCombo, m_values.m_nAlgorithm);
}

// The name, the description and the check boxes go one way, from the dialog to the controls, while
// the DDX_TextFloat calls are made in both directions. ReadControls does not rely on the way back,
// as it reads the numbers from the fields itself and checks their ranges.
void NxDlgEditPID2::DoDataExchange(NxDataExchange& dx) {
    std::string name = m_values.GetName();
    std::string description = m_values.GetDescription();
    if (!dx.m_bSaveAndValidate) {
        SetFieldText(m_ui->nameEdit, name);
        SetFieldText(m_ui->descriptionEdit, description);
        m_ui->enableCheck->setChecked(m_values.m_bIsEnabled != 0);
        m_ui->squareRootCheck->setChecked(m_bSquareRoot);
        m_ui->forceOutputCheck->setChecked(m_bForceOutput);
        m_ui->manualOnRangeCheck->setChecked(m_bManualOnRange);
    }
    DDX_TextFloat(dx, kUnderRangeId, m_values.m_fOutputWhenInputLo);
    DDX_TextFloat(dx, kOverRangeId, m_values.m_fOutputWhenInputHi);
    DDX_TextFloat(dx, kGainId, m_values.m_fGain);
    DDX_TextFloat(dx, kInputLowId, m_values.m_fInputLowerLimit);
    DDX_TextFloat(dx, kInputHighId, m_values.m_fInputUpperLimit);
    DDX_TextFloat(dx, kTuneIId, m_values.m_fTuneI);
    DDX_TextFloat(dx, kTuneDId, m_values.m_fTuneD);
    DDX_TextFloat(dx, kMinChangeId, m_values.m_fMinOutputChange);
    DDX_TextFloat(dx, kMaxChangeId, m_values.m_fMaxOutputChange);
    DDX_TextFloat(dx, kLowerClampId, m_values.m_fOutputLowerLimit);
    DDX_TextFloat(dx, kUpperClampId, m_values.m_fOutputUpperLimit);
    DDX_TextFloat(dx, kScanRateId, m_values.m_fScanRate);
    DDX_TextFloat(dx, kFeedForwardId, m_values.m_fFeedFwd);
    DDX_TextFloat(dx, kFeedForwardGainId, m_values.m_fFeedFwdGain);
    DDX_TextFloat(dx, kInputInitialId, m_input.host);
    DDX_TextFloat(dx, kSetpointInitialId, m_setpoint.host);
}

// ---- Lists ----

void NxDlgEditPID2::FillSourcePoints(QComboBox* list, std::vector<NxPidListEntry>& entries, Source& source) {
    // The host offers nothing to choose, so the list is emptied. The selection needs no reset
    // here: it is -1 from loading a host source or from the source handlers.
    if (source.kind == PidSourceKind::Host) {
        entries.clear();
        NxPidLists::FillList(list, entries);
        return;
    }
    entries = source.kind == PidSourceKind::PidLoop
                  ? NxPidLists::UnitLoops(m_edit.m_nUnitId, m_edit.m_bNew ? -1 : m_edit.m_nLoopId)
                  : NxPidLists::UnitPoints(m_edit.m_nUnitId, NxPidLists::Points::analog);
    NxPidLists::FillList(list, entries);
    // The selection is written back from what SelectId chose, so an id that is no longer in the
    // list does not linger in the source. If nothing is chosen it becomes -1, which ReadControls
    // refuses.
    const NxPidListEntry* selected = NxPidLists::SelectId(list, entries, source.selection);
    source.selection = selected ? selected->id : -1;
}

void NxDlgEditPID2::FillInputPoints() {
    FillSourcePoints(m_ui->inputPointCombo, m_InputEntries, m_input);
}

void NxDlgEditPID2::FillSetpointPoints() {
    FillSourcePoints(m_ui->setpointPointCombo, m_SetpointEntries, m_setpoint);
}

void NxDlgEditPID2::FillOutputPoints(bool newLoop) {
    QComboBox* list = m_ui->outputPointCombo;
    m_OutputEntries = NxPidLists::UnitPoints(m_edit.m_nUnitId, NxPidLists::Points::newerOutputs);
    NxPidLists::FillList(list, m_OutputEntries);
    // Without output points there is no range to take, so the clamps stay as they are.
    // ReadControls refuses the id -1 if the output is to go to a point.
    if (m_OutputEntries.empty()) {
        m_nOutputPointId = -1;
        return;
    }
    const QSignalBlocker quiet(list);
    // Tells whether the limits are to follow the selected point's range. It turns false when the
    // stored point is found again, because opening the form must not replace the loop's own
    // clamps.
    bool apply = true;
    for (int row = 0; row < list->count() && m_nOutputPointId != -1; ++row) {
        // A row's item data is its index in m_OutputEntries, so the row number must not be used as
        // that index.
        const NxPidListEntry& entry = m_OutputEntries[static_cast<size_t>(list->itemData(row).toInt())];
        if (entry.id == m_nOutputPointId && entry.kinds == m_OutputMask) {
            list->setCurrentIndex(row);
            apply = false;
            break;
        }
    }
    if (apply && newLoop)
        list->setCurrentIndex(0);
    // Brings id and mask into line with the row that is really selected, whether it was the stored
    // point or a new loop's first row.
    if (const NxPidListEntry* selected = NxPidLists::Selected(list, m_OutputEntries)) {
        m_nOutputPointId = selected->id;
        m_OutputMask = selected->kinds;
    }
    ApplyOutputRange(apply);
}

// Shows the output's limits, taking them first from the chosen point when apply is true. A
// time-proportional output gets 0 to 100 without a lookup; another point gets its scaled range, so
// one scaled 4 to 20 gives clamps of 4 and 20. Both change limits then go to 0. If no analog range
// is found, values and fields both stay as they were.
void NxDlgEditPID2::ApplyOutputRange(bool apply) {
    if (apply && m_nOutputPointId != -1 && m_nOutputDestination == PidOutputKind::Point) {
        float low = 0.0f;
        float high = 100.0f;
        if (!(m_OutputMask.GetWord(0) & words::kTimeProportionalOutput) &&
            !FindAnalogRange(m_nOutputPointId, low, high))
            return;
        m_values.m_fOutputLowerLimit = low;
        m_values.m_fOutputUpperLimit = high;
        m_values.m_fMinOutputChange = 0.0f;
        m_values.m_fMaxOutputChange = 0.0f;
    }
    SetFieldText(m_ui->maxChangeEdit, NxPidLists::RangeText(m_values.m_fMaxOutputChange));
    SetFieldText(m_ui->minChangeEdit, NxPidLists::RangeText(m_values.m_fMinOutputChange));
    SetFieldText(m_ui->lowerClampEdit, NxPidLists::RangeText(m_values.m_fOutputLowerLimit));
    SetFieldText(m_ui->upperClampEdit, NxPidLists::RangeText(m_values.m_fOutputUpperLimit));
}

void NxDlgEditPID2::ShowInputControls() {
    const bool host = m_input.kind == PidSourceKind::Host;
    m_ui->inputPointCombo->setVisible(!host);
    m_ui->squareRootCheck->setVisible(!host);
    m_ui->inputInitialEdit->setVisible(host);
    m_ui->inputInitialLabel->setVisible(host);
}

void NxDlgEditPID2::ShowSetpointControls() {
    const bool host = m_setpoint.kind == PidSourceKind::Host;
    m_ui->setpointPointCombo->setVisible(!host);
    m_ui->setpointInitialEdit->setVisible(host);
    m_ui->setpointInitialLabel->setVisible(host);
}

// The forced value fields follow the check box itself and not m_bForceOutput, which holds the
// loaded state and does not change with clicks.
void NxDlgEditPID2::ShowOutputControls() {
    m_ui->outputPointCombo->setVisible(m_nOutputDestination == PidOutputKind::Point);
    const bool forced = m_ui->forceOutputCheck->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->underRangeEdit), static_cast<QWidget*>(m_ui->overRangeEdit),
          static_cast<QWidget*>(m_ui->underRangeLabel), static_cast<QWidget*>(m_ui->overRangeLabel)})
        control->setEnabled(forced);
}

// ---- Control handlers ----

void NxDlgEditPID2::OnInputSourceChanged() {
    // The kind has to be set first, as both calls below read it. The old selection is dropped
    // because a point id means nothing in a list of loops, nor a loop id in a list of points;
    // FillInputPoints then stores the id it selects.
    m_input.kind = m_ui->inputSourceCombo->currentData().toInt();
    m_input.selection = -1;
    ShowInputControls();
    FillInputPoints();
}

void NxDlgEditPID2::OnInputPointChanged() {
    const NxPidListEntry* entry = NxPidLists::Selected(m_ui->inputPointCombo, m_InputEntries);
    const int selection = entry ? entry->id : -1;
    // Choosing the same entry again changes nothing, so limits the user has typed since are kept.
    if (selection == m_input.selection)
        return;
    m_input.selection = selection;
    float low = 0.0f;
    float high = 0.0f;
    // The selection is taken over in any case, but the limits follow an analog point alone; a loop
    // leaves them as they were. A point scaled 0 to 50 sets them to 0 and 50.
    if (m_input.kind != PidSourceKind::Point || !FindAnalogRange(selection, low, high))
        return;
    m_values.m_fInputLowerLimit = low;
    m_values.m_fInputUpperLimit = high;
    SetFieldText(m_ui->inputLowEdit, NxPidLists::RangeText(low));
    SetFieldText(m_ui->inputHighEdit, NxPidLists::RangeText(high));
}

void NxDlgEditPID2::OnSetpointSourceChanged() {
    m_setpoint.selection = -1;
    m_setpoint.kind = m_ui->setpointSourceCombo->currentData().toInt();
    ShowSetpointControls();
    FillSetpointPoints();
}

// The setpoint has no limits that follow its point, so the id is all there is to update.
void NxDlgEditPID2::OnSetpointPointChanged() {
    const NxPidListEntry* entry = NxPidLists::Selected(m_ui->setpointPointCombo, m_SetpointEntries);
    m_setpoint.selection = entry ? entry->id : -1;
}

// Just the view changes. The chosen point and its mask are kept, so switching to the host and back
// finds the same point.
void NxDlgEditPID2::OnOutputDestinationChanged() {
    m_nOutputDestination = m_ui->outputDestinationCombo->currentData().toInt();
    ShowOutputControls();
}

void NxDlgEditPID2::OnOutputPointChanged() {
    const NxPidListEntry* entry = NxPidLists::Selected(m_ui->outputPointCombo, m_OutputEntries);
    // Without an entry the earlier id and mask stay. With one, the point's range replaces the
    // clamps, even those typed by hand.
    if (!entry)
        return;
    m_nOutputPointId = entry->id;
    m_OutputMask = entry->kinds;
    ApplyOutputRange(true);
}

// ---- Missing points ----

void NxDlgEditPID2::RefillPointListControls() {
    // A point created from one list can belong in the others too, as the input and setpoint lists
    // both offer analog points, so all three are filled again. Their selections are found again
    // through the stored ids.
    FillInputPoints();
    FillSetpointPoints();
    FillOutputPoints(m_edit.m_bNew != 0);
}

// Returns false when the user cancels. Otherwise the list ends up with a selection, or with its
// text cleared when it has no entries, and the result is true.
bool NxDlgEditPID2::OfferMissing(QComboBox* list) {
    const bool output = list == m_ui->outputPointCombo;
    const auto [answer, createdId, typed] = AskForMissingPoint(list);
    if (answer == NxPidLists::Offer::cancelled)
        return false;
    if (answer == NxPidLists::Offer::created) {
        if (list == m_ui->inputPointCombo)
            m_input.selection = createdId;
        else if (list == m_ui->setpointPointCombo)
            m_setpoint.selection = createdId;
        else
            m_nOutputPointId = createdId;
        // The new id has to be stored before this call, because the refill selects by the stored
        // ids.
        RefillPointListControls();
        if (output) {
            // The refill looked for the new id together with the old mask, so a created point of
            // another kind was missed and a new loop fell back to the first row. Selecting by the
            // typed name puts this right and brings the matching mask.
            if (const NxPidListEntry* entry = NxPidLists::SelectName(list, m_OutputEntries, typed)) {
                m_nOutputPointId = entry->id;
                m_OutputMask = entry->kinds;
            }
            ApplyOutputRange(true);
        } else {
            NxPidLists::SelectName(list, list == m_ui->inputPointCombo ? m_InputEntries : m_SetpointEntries,
                                   typed);
        }
        return true;
    }
    if (answer == NxPidLists::Offer::notCreated && createdId == -1)
        RefillPointListControls();
    // No: the first entry, or nothing for an empty list.
    std::vector<NxPidListEntry>& entries = output                          ? m_OutputEntries
                                           : list == m_ui->inputPointCombo ? m_InputEntries
                                                                           : m_SetpointEntries;
    const NxPidListEntry* first = NxPidLists::SelectId(list, entries, -1);
    const int id = first ? first->id : -1;
    if (list == m_ui->inputPointCombo)
        m_input.selection = id;
    else if (list == m_ui->setpointPointCombo)
        m_setpoint.selection = id;
    else {
        m_nOutputPointId = id;
        if (first)
            m_OutputMask = first->kinds;
    }
    // The combo box would otherwise go on showing the typed name, which matches no entry.
    if (!first)
        list->setEditText(QString());
    return true;
}

// ---- OK ----

bool NxDlgEditPID2::ReadFloat(QLineEdit* field, const char* label, float low, float high, float& value) {
    // The result goes through a local, so a refused entry leaves the caller's value as it was.
    float read = 0.0f;
    if (!ValidateFloatEntry(&read, field, label, low, high, /*alwaysCheck=*/true))
        return false;
    value = read;
    return true;
}

bool NxDlgEditPID2::ReadControls(NxPidLoop& loop) {
    // The first failing field ends the reading with false and leaves the loop filled just up to
    // there, so a loop must not be stored after false. Later ranges are built from earlier
    // results: lower clamps come before upper ones, and the output clamps before the change limits
    // and forced values.
    const float max = NxPidLists::MaxFloat();
    if (!ReadName(loop, kNewerKind))
        return false;
    loop.m_bIsEnabled = m_ui->enableCheck->isChecked() ? 1 : 0;
    loop.m_Mode = m_ui->modeCombo->currentIndex();
    loop.m_dwOptionMask = (m_ui->squareRootCheck->isChecked() ? NxPidLoop::kSquareRootInput : 0) |
                          (m_ui->manualOnRangeCheck->isChecked() ? NxPidLoop::kManualWhenOutOfRange : 0) |
                          (m_ui->forceOutputCheck->isChecked() ? NxPidLoop::kForceOutputWhenOutOfRange : 0);
    // The || works from left to right, so the upper clamp is checked against the lower one read
    // just before. After a lower clamp of 4, an upper clamp of 3 is refused.
    if (!ReadFloat(m_ui->scanRateEdit, "The scan rate", 0.0f, 4294967.0f, loop.m_fScanRate) ||
        !ReadFloat(m_ui->inputLowEdit, "The input's lower clamp", -max, max, loop.m_fInputLowerLimit) ||
        !ReadFloat(m_ui->inputHighEdit, "The input's upper clamp", loop.m_fInputLowerLimit, max,
                   loop.m_fInputUpperLimit))
        return false;
    const int inputSource = m_ui->inputSourceCombo->currentIndex();
    if (inputSource == PidSourceKind::Point || inputSource == PidSourceKind::PidLoop) {
        if (m_input.selection == -1)
            return Refuse(m_ui->inputPointCombo,
                          inputSource == PidSourceKind::Point ? kNoInputPoint : kNoInputLoop);
        loop.SetInputItem(inputSource, m_input.selection);
    } else if (inputSource == PidSourceKind::Host) {
        float host = 0.0f;
        // The host's first value has to lie within the input clamps, which is why those are read
        // earlier.
        if (!ReadFloat(m_ui->inputInitialEdit, "The input's initial value", loop.m_fInputLowerLimit,
                       loop.m_fInputUpperLimit, host))
            return false;
        loop.SetInputHost(host);
    } else {
        return false;
    }
    const int setpointSource = m_ui->setpointSourceCombo->currentIndex();
    if (setpointSource == PidSourceKind::Point || setpointSource == PidSourceKind::PidLoop) {
        if (m_setpoint.selection == -1)
            return Refuse(m_ui->setpointPointCombo, kNoSetpointPoint);
        loop.SetSetpointItem(setpointSource, m_setpoint.selection);
    } else if (setpointSource == PidSourceKind::Host) {
        float host = 0.0f;
        if (!ReadFloat(m_ui->setpointInitialEdit, "The setpoint's initial value", -max, max, host))
            return false;
        loop.SetSetpointHost(host);
    } else {
        return false;
    }
    if (!ReadFloat(m_ui->lowerClampEdit, "The output's lower clamp", -max, max, loop.m_fOutputLowerLimit) ||
        !ReadFloat(m_ui->upperClampEdit, "The output's upper clamp", loop.m_fOutputLowerLimit, max,
                   loop.m_fOutputUpperLimit))
        return false;
    // No change limit may exceed the distance between the clamps. With clamps of 0 and 100 and a
    // minimum change of 5, the maximum change may be 5 to 100.
    const float span = loop.m_fOutputUpperLimit - loop.m_fOutputLowerLimit;
    const bool forced = m_ui->forceOutputCheck->isChecked();
    // The forced values are read and stored even when forcing is off, but the output clamps bound
    // them just while it is on.
    const float forcedLow = forced ? loop.m_fOutputLowerLimit : -max;
    const float forcedHigh = forced ? loop.m_fOutputUpperLimit : max;
    if (!ReadFloat(m_ui->minChangeEdit, "The output's minimum change", 0.0f, span, loop.m_fMinOutputChange) ||
        !ReadFloat(m_ui->maxChangeEdit, "The output's maximum change", loop.m_fMinOutputChange, span,
                   loop.m_fMaxOutputChange) ||
        !ReadFloat(m_ui->underRangeEdit, "The output's forced value when the input is under-range", forcedLow,
                   forcedHigh, loop.m_fOutputWhenInputLo) ||
        !ReadFloat(m_ui->overRangeEdit, "The output's forced value when the input is over-range", forcedLow,
                   forcedHigh, loop.m_fOutputWhenInputHi))
        return false;
    if (m_ui->outputDestinationCombo->currentIndex() == PidOutputKind::Point) {
        if (m_nOutputPointId == -1)
            return Refuse(m_ui->outputPointCombo, kNoOutputPoint);
        loop.SetOutputPoint(m_nOutputPointId, m_OutputMask);
    } else {
        loop.SetOutputToHost();
    }
    if (!ReadFloat(m_ui->gainEdit, "The gain", -max, max, loop.m_fGain) ||
        !ReadFloat(m_ui->tuneIEdit, "The integral", -max, max, loop.m_fTuneI) ||
        !ReadFloat(m_ui->tuneDEdit, "The derivative", -max, max, loop.m_fTuneD))
        return false;
    loop.m_nAlgorithm = m_ui->algorithmCombo->currentData().toInt();
    if (!ReadFloat(m_ui->feedForwardGainEdit, "The feed forward gain", -max, max, loop.m_fFeedFwdGain) ||
        !ReadFloat(m_ui->feedForwardEdit, "The feed forward", -max, max, loop.m_fFeedFwd))
        return false;
    // With neither button checked, the loop keeps the setting it came with.
    if (m_ui->initializeOnRunRadio->isChecked())
        loop.SetWhenInitialized(1);
    else if (m_ui->initializeOnDownloadRadio->isChecked())
        loop.SetWhenInitialized(0);
    return true;
}
