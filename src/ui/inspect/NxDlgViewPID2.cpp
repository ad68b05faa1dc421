/*
 * Shows a PID loop of the newer units: the unit's main values on the window itself, and the plot,
 * details, engine values and calculation on tabs. Each valid record is copied to m_stored, from
 * which the fields, the plot, Apply and Save Tuning read. The input, output and setpoint fields
 * choose their own colours whenever their text changes, so the copy must be made before the fields
 * are written. m_bStoredGood is kept beside the copy because a cleared copy cannot be told from a
 * good one by its status. Records and focus changes are ignored until OnInitDialog has built the
 * tabs.
 */
#include "ui/inspect/NxDlgViewPID2.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "items/NxItemAccess.h"
#include "items/pid/NxPidLoop.h"
#include "items/pid/NxPidLoopEdit.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui/inspect/NxDlgViewPidPages.h"
#include "ui/inspect/NxDlgViewPidPlot.h"
#include "ui/inspect/NxPidCalculationText.h"

#include "ui_NxDlgViewPID2.h"
#include "ui_NxDlgViewPidIValTab.h"
#include "ui_NxDlgViewPidIoDetailsTab.h"
#include "ui_NxDlgViewPidMiscDetailsTab.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>

#include <bit>

namespace words = NxTypeMaskWords;

using namespace NxPidView;

namespace {

constexpr int kNoneText = 2210;
constexpr int kAutoText = 2426;
constexpr int kPointText = 316;
constexpr int kHostText = 317;
constexpr int kPidOutputText = 474;
// Stands for "no limit of its own" in the tables of OnApply. It lies just below the largest finite
// float.
constexpr float kAnyFloat = 3.4028230e38f;

constexpr const char* kNotConnected = "Control engine not connected to I/O unit";
constexpr const char* kInputTip =
    "An orange background indicates that the input is outside of its valid range. In "
    "this situation, the behavior of the output will depend on the configuration "
    "settings.";
constexpr const char* kOutputTip = "An orange background indicates that the output is being forced because "
                                   "the input is outside of its valid range.";
constexpr const char* kSetpointTip =
    "An orange background indicates that the setpoint is outside of the valid range "
    "for the input. This can cause the input to go out of its valid range.";
constexpr const char* kMinMaxMessage =
    "The output's minimum change value must be less then the maximum value";
constexpr const char* kSaveFailed =
    "A problem occured while attempting to save the PID values to the strategy database.";
// The ten %f take the values array of OnSaveTuning in order, so a line added or moved here has to
// be added or moved there and in the tuning object too.
constexpr const char* kSaveQuestion =
    "The following values will be saved to the strategy database:\n\nGain:\t\t\t\t%f\nTune I:\t\t\t\t%f\n"
    "Tune D:\t\t\t\t%f\nScan rate:\t\t\t%f\nFeed forward:\t\t\t%f\nFeed forward gain:\t\t\t%f\n"
    "Output min change:\t\t\t%f\nOutput max change:\t\t%f\nOutput when input is under-range:\t%f\n"
    "Output when input is over-range:\t%f\n\nSaving these values to the strategy will require the strategy\n"
    "to be compiled and downloaded before entering debug mode again.\n\nDo you want to continue?";

// The value fields: focus in one of them pauses the view.
constexpr int kValueFields[] = {3707, 3717, 3718, 3719, 3720, 3721, 3722, 3723, 3725, 3428, 3430, 1823, 1851,
                                1855, 1856, 1845, 1850, 3755, 3756, 3757, 3760, 3761, 3762, 3763, 3764, 3765};
// The fields whose text at a pause Apply compares with.
constexpr int kEditableFields[] = {3718, 3719, 3720, 3721, 3722, 3723, 3707, 3725, 3717, 1823, 1851, 1855,
                                   1856, 1845, 1850, 3763, 3755, 3757, 3756, 3760, 3761, 3762, 3764};

} // namespace

// Algorithms count from 1, so 5 gives the fifth title, "Velocity Algorithm (Type C)". A number
// outside 1 to 8 gives an empty title, which OnInitDialog takes as a loop without an algorithm
// tab.
QString NxDlgViewPID2::AlgorithmTitle(int algorithm) {
    static const char* const kTitles[] = {
        "Velocity Algorithm (Type B - Obsolete)",
        "ISA Algorithm (Obsolete)",
        "Parallel Algorithm (Obsolete)",
        "Interacting Algorithm (Obsolete)",
        "Velocity Algorithm (Type C)",
        "ISA Algorithm",
        "Parallel Algorithm",
        "Interacting Algorithm",
    };
    return algorithm >= 1 && algorithm <= 8 ? QString::fromLatin1(kTitles[algorithm - 1]) : QString();
}

NxDlgViewPID2* NxDlgViewPID2::Open(const NxPidLoop& loop) {
    return OpenShown<NxDlgViewPID2>(loop);
}

// InitDialog comes last, after the signals are connected. The pages do not exist yet at this
// point, so their fields and the engine's mode spin are wired in OnInitDialog instead.
NxDlgViewPID2::NxDlgViewPID2(const NxPidLoop& loop)
    : NxPidViewDialog(kTemplateId, loop, kAutoText), m_ui(std::make_unique<Ui::NxDlgViewPID2>()) {
    m_ui->setupUi(this);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    m_ui->modeSpin->SetBuddy(m_ui->modeField);
    WireCommonControls({m_ui->nameField, m_ui->errorField, m_ui->commField, m_ui->commSpin, m_ui->applyButton,
                        m_ui->watchButton, m_ui->closeButton});
    connect(m_ui->saveTuningButton, &QPushButton::clicked, this, &NxDlgViewPID2::OnSaveTuning);
    // This spin has a force flag, which ShowValues also sets when it replaces the mode with
    // dashes.
    connect(m_ui->modeSpin, &NxUpDownControl::PositionChanged, this,
            [this](int position) { OnModeSpin(m_ui->modeField, &m_bForceModeXval, position); });
    for (QLineEdit* field : {m_ui->scanRateField, m_ui->gainField, m_ui->tuneIField, m_ui->tuneDField})
        connect(field, &QLineEdit::textEdited, this, [this, field] { OnEdited(field); });
    // The input, output and setpoint also take their colours from the writes of a refresh.
    for (QLineEdit* field : {m_ui->inputField, m_ui->outputField, m_ui->setpointField})
        connect(field, &QLineEdit::textChanged, this, [this, field] { OnRangeFieldChanged(field); });
    InitDialog();
}

NxDlgViewPID2::~NxDlgViewPID2() = default;

// Builds the pages before anything that reaches into their ui(): the edit handlers, FillDetails
// and the spin ranges all need them.
void NxDlgViewPID2::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    ShowCommonControls();
    UpdateSaveTuning();

    QTabWidget& tabs = *m_ui->tabs;
    m_pPlot = new NxDlgViewPidPlot(Loop(), &tabs, NxDlgViewPidPlot::ButtonPlace::bottom);
    m_pIoDetails = new NxDlgViewPidIoDetailsTab(&tabs);
    m_pMiscDetails = new NxDlgViewPidMiscDetailsTab(&tabs);
    m_pIval = new NxDlgViewPidIValTab(&tabs);
    m_pAlgorithm = new NxDlgViewPidAlgorithmTab(&tabs);
    tabs.addTab(m_pPlot, QStringLiteral("Plot"));
    tabs.addTab(m_pIoDetails, QStringLiteral("I/O Details"));
    tabs.addTab(m_pMiscDetails, QStringLiteral("Misc. Details"));
    tabs.addTab(m_pIval, QStringLiteral("IVAL"));
    // A loop without an algorithm keeps the page, but no tab shows it.
    const QString title = AlgorithmTitle(Loop().m_nAlgorithm);
    // The page is created in both cases because ShowValues calls SetExplanation on it without
    // asking whether it has a tab.
    if (!title.isEmpty())
        tabs.addTab(m_pAlgorithm, title);
    else
        m_pAlgorithm->hide();
    // The pages report edits through a handler, so a change on a tab goes through the same
    // OnEdited as one on the window itself.
    for (NxPidViewPage* page : std::initializer_list<NxPidViewPage*>{m_pIoDetails, m_pMiscDetails, m_pIval})
        page->SetEditHandler([this](QLineEdit* field) { OnEdited(field); });
    // The engine's mode keeps no force of its own when its spin moves: a refresh shows it again.
    connect(m_pIval->ui().modeSpin, &NxUpDownControl::PositionChanged, this,
            [this](int position) { OnModeSpin(m_pIval->ui().modeField, nullptr, position); });
    // The plot takes the loop's configured limits directly; no point is looked up for its ranges.
    m_pPlot->SetRanges(Loop().m_fInputLowerLimit, Loop().m_fInputUpperLimit, Loop().m_fOutputLowerLimit,
                       Loop().m_fOutputUpperLimit);
    FillDetails();

    // Tips start empty to match the normal colour, because OnRangeFieldChanged sets a tip only
    // together with a change of colour.
    m_ui->inputField->setToolTip(QString());
    m_ui->setpointField->setToolTip(QString());
    m_ui->outputField->setToolTip(QString());
    // Position 1 means enabled for communication and manual for the two modes; position 2 is the
    // other state of each.
    for (NxUpDownControl* spin : {m_ui->modeSpin, m_ui->commSpin, m_pIval->ui().modeSpin})
        spin->SetRange(1, 2);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // The window is not shown yet: the focus on Close runs no focus rule.
    m_bInitialised = true;
    // m_bInitialised has to be set by now, as OnDebugValues drops the records that arrive before
    // it.
    ScanFromClose();
}

// Fills the details from the loop's configuration, once at opening. ShowValues later replaces the
// under-range and over-range outputs with those of the unit's record; the kinds, names, initial
// values and check marks stay as written here.
void NxDlgViewPID2::FillDetails() {
    const NxPidLoop& loop = Loop();
    Ui::NxDlgViewPidIoDetailsTab& io = m_pIoDetails->ui();
    const NxTypeMask points(0, words::kAnalogInputOrOutput, 0, 0, 0);
    const NxTypeMask loops(0, NxPidLoop::kNewerKind, 0, 0, 0);
    // An item that is not found gives an empty name, so the field is cleared instead of keeping a
    // placeholder.
    auto nameOf = [](int id, const NxTypeMask& kinds) {
        const std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(id, kinds);
        return item ? NxCodePage::ToQString(item->GetName()) : QString();
    };
    struct Source {
        int kind;
        int id;
        float hostValue;
        QLineEdit* kindField;
        QLineEdit* nameField;
        QWidget* initialLabel;
        QLineEdit* initialField;
    };
    // One row for each source, so the input and the setpoint go through the same three cases
    // below. A kind that matches none of them leaves its fields untouched.
    const Source sources[] = {
        {loop.GetInputSource(), loop.GetInputId(), loop.GetInputHostValue(), io.inputKind, io.inputName,
         io.inputInitialLabel, io.inputInitial},
        {loop.GetSetpointSource(), loop.GetSetpointId(), loop.GetSetpointHostValue(), io.setpointKind,
         io.setpointName, io.setpointInitialLabel, io.setpointInitial},
    };
    for (const Source& source : sources) {
        if (source.kind == PidSourceKind::Point) {
            source.kindField->setText(Text(kPointText));
            source.nameField->setText(nameOf(source.id, points));
        } else if (source.kind == PidSourceKind::Host) {
            // A host source has no item to name, so its initial value takes the place of the name.
            source.kindField->setText(Text(kHostText));
            source.nameField->hide();
            source.initialLabel->show();
            source.initialField->show();
            source.initialField->setText(ValueText(source.hostValue));
        } else if (source.kind == PidSourceKind::PidLoop) {
            source.kindField->setText(Text(kPidOutputText));
            source.nameField->setText(nameOf(source.id, loops));
        }
    }
    // Each option is one bit of the mask: 0x1 square root, 0x2 forced output, 0x4 manual on range.
    // A mask of 0x3 therefore checks the square root and the forced output but not the manual
    // option.
    io.squareRootCheck->setChecked(loop.m_dwOptionMask & 0x1);
    if (loop.GetOutputDestination() == PidOutputKind::Point) {
        io.outputKind->setText(Text(kPointText));
        io.outputName->setText(nameOf(loop.GetOutputPointId(), points));
    } else if (loop.GetOutputDestination() == PidOutputKind::Host) {
        io.outputKind->setText(Text(kHostText));
        io.outputName->hide();
    }
    io.manualOnRangeCheck->setChecked(loop.m_dwOptionMask & 0x4);
    // The two outputs matter only when the output is forced, so without that bit they are disabled
    // along with their labels.
    if (loop.m_dwOptionMask & 0x2) {
        io.forceOutputCheck->setChecked(true);
        io.underRangeOutput->setText(ValueText(loop.m_fOutputWhenInputLo));
        io.overRangeOutput->setText(ValueText(loop.m_fOutputWhenInputHi));
    } else {
        for (QWidget* control : std::initializer_list<QWidget*>{io.underRangeLabel, io.overRangeLabel,
                                                                io.underRangeOutput, io.overRangeOutput})
            control->setEnabled(false);
    }
}

// Has to be called after each change of m_bStoredGood, as the button does not follow the flag by
// itself.
void NxDlgViewPID2::UpdateSaveTuning() {
    // Only a record the engine delivered in good order holds tuning worth saving: a record
    // cleared by a pause would save zeros.
    m_ui->saveTuningButton->setEnabled(m_bStoredGood);
}

// Clears the whole copy, so the next record with any nonzero compared byte counts as changed. The
// flag has to fall with it: the cleared status reads as 0, the same as a good record's.
void NxDlgViewPID2::ForgetShownRecord() {
    m_stored.fill(0);
    m_bStoredGood = false;
    UpdateSaveTuning();
}

// ---- Records ----

void NxDlgViewPID2::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t) {
    const auto* block = dynamic_cast<const NxByteBlockPollRecord*>(record.get());
    // Records that come too early, are of another type or are too short change nothing, but still
    // go through FinishRecord.
    if (!m_bInitialised || !block || block->m_bytes.size() < kRecordSize) {
        FinishRecord();
        return;
    }
    // The comparison must come before the copy that overwrites m_stored. It skips bytes 87 to 94
    // and 279 to 286, the same eight bytes in two records that lie 192 apart (87 + 192 = 279), so
    // a difference there alone does not count as a change.
    const uint8_t* bytes = block->m_bytes.data();
    // The plot positions of both records are left out of the comparison.
    const bool changed = std::memcmp(bytes, m_stored.data(), 87) != 0 ||
                         std::memcmp(bytes + 95, m_stored.data() + 95, 279 - 95) != 0 ||
                         std::memcmp(bytes + 287, m_stored.data() + 287, kRecordSize - 287) != 0;
    // Copied even when no refresh is due, so that the plot and Save Tuning work on the latest
    // values.
    std::memcpy(m_stored.data(), bytes, kRecordSize);
    // For a host source the plot is given the unit's own input or setpoint; for other sources the
    // plot positions stay as the engine sent them.
    if (Loop().GetInputSource() == PidSourceKind::Host)
        std::memcpy(m_stored.data() + kPlotInput, m_stored.data() + kXval + input, 4);
    if (Loop().GetSetpointSource() == PidSourceKind::Host)
        std::memcpy(m_stored.data() + kPlotSetpoint, m_stored.data() + kXval + setpoint, 4);
    m_bStoredGood = Status(m_stored) == 0;
    UpdateSaveTuning();
    // Writing the fields triggers OnRangeFieldChanged, which reads the status and ranges from
    // m_stored; this is why the copy is already complete here.
    if (RefreshDue(changed))
        ShowStored();
    // The plot gets an entry for each valid record, changed or not, so a steady value still moves
    // it on.
    if (Status(m_stored) == 0)
        m_pPlot->AddValues(m_stored);
    else
        m_pPlot->AddBreak();
    FinishRecord();
}

// Two statuses are handled here: 0 shows the "none" text on the normal background, and -52 has a
// message of its own. Other statuses go to the base class.
void NxDlgViewPID2::ShowError() {
    const int16_t status = Status(m_stored);
    if (status == 0) {
        m_ui->errorField->setText(Text(kNoneText));
        SetFieldColour(m_ui->errorField, ButtonFaceColour());
        return;
    }
    if (status != -52) {
        NxPidViewDialog::ShowError();
        return;
    }
    SetFieldColour(m_ui->errorField, kRed);
    m_ui->errorField->setText(QString::fromLatin1(kNotConnected));
}

// Leaves an equal text alone, because setText would move the cursor and drop the selection.
// m_bForceRefresh overrides this.
void NxDlgViewPID2::ShowText(QLineEdit* field, const QString& text) {
    if (text != field->text() || m_bForceRefresh)
        field->setText(text);
}

void NxDlgViewPID2::ShowValues() {
    Ui::NxDlgViewPID2& ui = *m_ui;
    Ui::NxDlgViewPidIoDetailsTab& io = m_pIoDetails->ui();
    Ui::NxDlgViewPidMiscDetailsTab& misc = m_pMiscDetails->ui();
    Ui::NxDlgViewPidIValTab& ival = m_pIval->ui();
    // The window's input, output and setpoint are missing from this list on purpose:
    // OnRangeFieldChanged decides their colours, and a reset here would wipe out its orange.
    for (QLineEdit* field : {ui.scanRateField, ui.gainField, ui.tuneIField, ui.tuneDField, io.maxChange,
                             io.minChange, io.underRangeOutput, io.overRangeOutput, misc.feedForward,
                             misc.feedForwardGain, ival.inputField, ival.outputField, ival.setpointField,
                             ival.gainField, ival.tuneIField, ival.tuneDField, ival.scanRateField})
        SetFieldColour(field, WindowColour());

    const int16_t status = Status(m_stored);
    QLineEdit* const xvalFields[] = {ui.scanCountsField, ui.scanRateField, ui.inputField,
                                     ui.outputField,     ui.setpointField, ui.gainField,
                                     ui.tuneIField,      ui.tuneDField,    ui.modeField};
    // The engine's values can be good while the unit's are not, so this block runs on its own
    // test. It enables the unit's fields, and the status test below disables them again if needed.
    if (IvalIsGood(status)) {
        for (QLineEdit* field : xvalFields)
            field->setEnabled(true);
        ShowTexts(kIval, {{ival.inputField, input},
                          {ival.outputField, output},
                          {ival.setpointField, setpoint},
                          {ival.gainField, gain},
                          {ival.tuneIField, tuneI},
                          {ival.tuneDField, tuneD},
                          {ival.scanRateField, scanTime}});
        // A mode of the newer units: nonzero is manual.
        ShowMode(ival.modeField, ival.modeSpin, m_bForceModeIval, IntAt(m_stored, kIval + mode) == 0);
        // The calculation text is built from the unit's record, taken as a fixed span of 192
        // bytes. When no text can be built, the page keeps the one it has.
        const std::span<const uint8_t, 192> xval(m_stored.data() + kXval, 192);
        if (const std::optional<std::string> text = BuildPidCalculationText(Loop().m_nAlgorithm, xval))
            m_pAlgorithm->SetExplanation(*text);
    }
    if (status != 0) {
        // The mode field is about to get dashes, so the next good record must write the mode again
        // even if the mode itself has not changed.
        m_bForceModeXval = true;
        for (QLineEdit* field : xvalFields) {
            field->setEnabled(false);
            field->setText(QString::fromLatin1(kDashes));
        }
        // Nothing below may run with a bad status, as it would put the unit's values over the
        // dashes. The unit's values on the detail tabs keep their last texts.
        return;
    }
    auto x = [this](Field field) { return FloatAt(m_stored, kXval + field); };
    auto t = [&x](Field field) { return ValueText(x(field)); };
    // The limits come from the record, not from the loop's configuration, so a range changed in
    // the unit takes effect at the next refresh.
    const float low = x(inputLow);
    const float high = x(inputHigh);
    ShowText(ui.scanCountsField, QString::number(IntAt(m_stored, kXval + scanCount)));
    ShowText(ui.scanRateField, t(scanTime));
    // An out-of-range input or setpoint passes through "X", so its text changes at every
    // refresh and its colour is decided again.
    if (!(low <= x(input) && x(input) <= high))
        ui.inputField->setText(QStringLiteral("X"));
    // With a range of 0 to 100, an input that stays at 120 goes from "120" to "X" and back to
    // "120". Without that step ShowText would find the text equal, and no textChanged would reach
    // OnRangeFieldChanged.
    ShowText(ui.inputField, t(input));
    ShowText(ui.outputField, t(output));
    if (!(low <= x(setpoint) && x(setpoint) <= high))
        ui.setpointField->setText(QStringLiteral("X"));
    ShowText(ui.setpointField, t(setpoint));
    ShowTexts(kXval, {{ui.gainField, gain},
                      {ui.tuneIField, tuneI},
                      {ui.tuneDField, tuneD},
                      {io.inputLowRange, inputLow},
                      {io.inputHighRange, inputHigh},
                      {io.maxChange, maxChange},
                      {io.minChange, minChange},
                      {io.lowerClamp, lowerClamp},
                      {io.upperClamp, upperClamp},
                      {io.underRangeOutput, clampLowOrUnder},
                      {io.overRangeOutput, clampHighOrOver},
                      {misc.feedForward, feedForward},
                      {misc.feedForwardGain, feedForwardGain}});
    // The test is the reverse of the one for the older units: here zero passes true, which goes
    // with spin position 2.
    ShowMode(ui.modeField, ui.modeSpin, m_bForceModeXval, IntAt(m_stored, kXval + mode) == 0);
}

// The record argument is the start of the engine's or the unit's part; the field offsets are the
// same in both.
void NxDlgViewPID2::ShowTexts(size_t record, std::initializer_list<std::pair<QLineEdit*, Field>> fields) {
    for (const auto& [field, offset] : fields)
        ShowText(field, ValueText(FloatAt(m_stored, record + offset)));
}

// textChanged fires for typing and for setText alike, so the scanning state tells them apart:
// while the refresh is paused a change counts as an edit, and while it runs the change came from
// ShowValues and only the colour is decided.
void NxDlgViewPID2::OnRangeFieldChanged(QLineEdit* field) {
    if (!IsScanning()) {
        OnEdited(field);
        return;
    }
    const bool good = Status(m_stored) == 0;
    // Either of the two lowest bits means the input is out of range: 0x1 and 0x2 both count, 0x4
    // does not.
    const auto bits = static_cast<uint32_t>(IntAt(m_stored, kXval + statusBits));
    const bool outOfRange = bits & 0x3;
    bool orange = false;
    const char* tip = "";
    if (field == m_ui->inputField) {
        orange = good && outOfRange;
        tip = kInputTip;
    } else if (field == m_ui->outputField) {
        // An out-of-range input alone is not enough for the output. The unit's option 0x2, the
        // forced output, must be on as well.
        orange = good && (IntAt(m_stored, kXval + options) & 0x2) && outOfRange;
        tip = kOutputTip;
    } else {
        // The status bits speak of the input, so the setpoint is compared with the input's limits
        // directly. The negated test also makes a NaN orange.
        const float value = FloatAt(m_stored, kXval + setpoint);
        orange = good && !(FloatAt(m_stored, kXval + inputLow) <= value &&
                           value <= FloatAt(m_stored, kXval + inputHigh));
        tip = kSetpointTip;
    }
    const QColor colour = orange ? kOrange : WindowColour();
    // Tip and colour change together, so an unchanged colour means that the tip is still right.
    if (colour == FieldColour(field))
        return;
    field->setToolTip(orange ? QString::fromLatin1(tip) : QString());
    SetFieldColour(field, colour);
}

// ---- Pausing ----

bool NxDlgViewPID2::IsValueField(int id) const {
    // A fixed list decides here, without looking at the control or its focus policy. A new
    // editable field has to be added to kValueFields to pause the view, and to kEditableFields for
    // Apply to have a text to compare with.
    return std::find(std::begin(kValueFields), std::end(kValueFields), id) != std::end(kValueFields);
}

std::vector<int> NxDlgViewPID2::EditableFieldIds() const {
    return {std::begin(kEditableFields), std::end(kEditableFields)};
}

// Adds two exceptions to the base class's rule: focus changes during opening are ignored, and the
// one that follows a restore is sent elsewhere.
void NxDlgViewPID2::OnFocusControlChanged(int id) {
    if (!m_bInitialised)
        return;
    // The flag works once and is cleared before setFocus, so the focus change that this causes
    // takes the normal path. Focus on a control outside the list leaves it set for the next value
    // field.
    if (m_bRedirectFocus && IsValueField(id)) {
        // The focus a restore gives back does not pause.
        m_bRedirectFocus = false;
        m_ui->nameField->setFocus();
        return;
    }
    NxPidViewDialog::OnFocusControlChanged(id);
}

// A state change also comes with maximising, so m_bWasMinimised records a minimise and lets only
// the return from it through.
void NxDlgViewPID2::changeEvent(QEvent* event) {
    NxLiveInspectDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        m_bWasMinimised = true;
        return;
    }
    if (!m_bWasMinimised)
        return;
    // Back from a minimise: everything is shown again, and the focus coming back does not pause.
    m_bWasMinimised = false;
    // The record is forgotten and the refresh forced before scanning starts, so that the first
    // record after the restore counts as changed and equal texts are written again.
    ForgetShownRecord();
    m_bForceRefresh = true;
    m_bRedirectFocus = m_bInitialised;
    SetScanning(true);
}

// ---- Apply ----

void NxDlgViewPID2::OnApply() {
    // Collects the unit's changes, then communication and the engine's, and sends them together.
    // Each failed check returns before SendChanges, so no part of the input is written and the
    // user's texts stay in place.
    Ui::NxDlgViewPID2& ui = *m_ui;
    Ui::NxDlgViewPidIoDetailsTab& io = m_pIoDetails->ui();
    Ui::NxDlgViewPidMiscDetailsTab& misc = m_pMiscDetails->ui();
    Ui::NxDlgViewPidIValTab& ival = m_pIval->ui();
    Changes changes;

    if (Status(m_stored) == 0) {
        // A change of the output can be no larger than its span: limits of 4 and 20 allow 0 to 16
        // for both change fields.
        const float changeRange = Loop().m_fOutputUpperLimit - Loop().m_fOutputLowerLimit;
        // Within this block these locals hide the record offsets of the same names. They receive
        // the numbers through the table's out column.
        float maxChange = 0, minChange = 0;
        const struct {
            QLineEdit* field;
            uint64_t bit;
            float low, high;
            int labelId; // 0: none
            float* out;
        } xvals[] = {
            {ui.inputField, 0x1, -kAnyFloat, kAnyFloat, 2402, nullptr},
            {ui.setpointField, 0x2, -kAnyFloat, kAnyFloat, 2406, nullptr},
            {ui.outputField, 0x8, -kAnyFloat, kAnyFloat, 2404, nullptr},
            {ui.gainField, 0x10, -kAnyFloat, kAnyFloat, 2408, nullptr},
            {ui.tuneIField, 0x20, -kAnyFloat, kAnyFloat, 2410, nullptr},
            {ui.tuneDField, 0x40, -kAnyFloat, kAnyFloat, 2412, nullptr},
            {ui.scanRateField, 0x4000, 0, 4294967, 2414, nullptr},
            {io.maxChange, 0x100, 0, changeRange, 2416, &maxChange},
            {io.minChange, 0x200, 0, changeRange, 2423, &minChange},
            {io.underRangeOutput, 0x8000, -kAnyFloat, kAnyFloat, 0, nullptr},
            {io.overRangeOutput, 0x10000, -kAnyFloat, kAnyFloat, 0, nullptr},
            {misc.feedForward, 0x4, -kAnyFloat, kAnyFloat, 2424, nullptr},
            {misc.feedForwardGain, 0x80, -kAnyFloat, kAnyFloat, 2425, nullptr},
        };
        // The order of the rows matters: the maximum must stand before the minimum, because the
        // comparison runs right after the minimum's row. With a maximum of 5 a minimum of 5 is
        // refused; a maximum of 0 skips the comparison.
        for (const auto& x : xvals) {
            // The string is kept in a local because ApplyField gets a pointer into it. Rows with
            // label 0 pass null instead.
            const std::string label = x.labelId ? NxStrings::Get(x.labelId) : std::string();
            if (!ApplyField(x.field, x.labelId ? label.c_str() : nullptr, x.low, x.high, x.bit, /*xval=*/true,
                            changes, x.out))
                return;
            // Once both change fields are read: the minimum must stay below the maximum.
            if (x.out == &minChange && maxChange != 0 && minChange >= maxChange) {
                NxMessageBox(kMinMaxMessage, MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        }
        // The newer units take 1 for manual, at position 1, and 0 at position 2, in line with the
        // zero test in ShowValues.
        if (Changed(ui.modeField))
            changes.AddXval(kModeBit, int32_t{ui.modeSpin->Position() == 1 ? 1 : 0});
    }
    // Communication and the engine's values are handled outside the status test, so they can be
    // changed while the unit does not answer.
    changes.commChanged = Changed(ui.commField);
    changes.enable = ui.commSpin->Position() == 1;
    if (Changed(ival.modeField))
        changes.AddIval(kModeBit, int32_t{ival.modeSpin->Position() == 1 ? 1 : 0});
    const struct {
        QLineEdit* field;
        uint64_t bit;
    } ivals[] = {
        {ival.scanRateField, 0x4000}, {ival.tuneDField, 0x40}, {ival.tuneIField, 0x20},
        {ival.gainField, 0x10},       {ival.outputField, 0x8}, {ival.setpointField, 0x2},
        {ival.inputField, 0x1},
    };
    // The engine's fields have no ranges or labels of their own, so the widest limits and a null
    // label are passed.
    for (const auto& x : ivals)
        if (!ApplyField(x.field, nullptr, -kAnyFloat, kAnyFloat, x.bit, /*xval=*/false, changes, nullptr))
            return;

    SendChanges(changes);
    // Forgetting the record makes the next one show in full over the edited fields. It also
    // disables Save Tuning until the engine has delivered a good record again.
    ForgetShownRecord();
    ScanFromClose();
}

// ---- Save Tuning ----

void NxDlgViewPID2::OnSaveTuning() {
    if (!m_bStoredGood)
        return;
    // Works on a copy because m_stored can change while the question is open. The values saved are
    // then exactly those the user was shown.
    const Record record = m_stored;
    auto x = [&record](Field field) { return FloatAt(record, kXval + field); };
    // The values come from the unit's record, not from the fields, so edits that were not applied
    // are not saved. Here the minimum change stands before the maximum, the other way round from
    // the table in OnApply.
    const float values[] = {
        x(gain),      x(tuneI),     x(tuneD),           x(scanTime),       x(feedForward), x(feedForwardGain),
        x(minChange), x(maxChange), x(clampLowOrUnder), x(clampHighOrOver)};
    const std::string question =
        NxFormat(kSaveQuestion, double(values[0]), double(values[1]), double(values[2]), double(values[3]),
                 double(values[4]), double(values[5]), double(values[6]), double(values[7]),
                 double(values[8]), double(values[9]));
    if (NxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Members are filled by position, so this order has to agree with the declaration of
    // NxPidTuning as well as with the array.
    const NxPidTuning tuning{values[0], values[1], values[2], values[3], values[4],
                             values[5], values[6], values[7], values[8], values[9]};
    // Only notSaved brings up a message; any other result ends without one.
    if (StorePidTuning(StrategyLoopId(), tuning) == NxPidTuningResult::notSaved)
        NxMessageBox(kSaveFailed, MB_OK | MB_ICONEXCLAMATION);
}
