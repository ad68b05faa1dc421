/*
 * Shows one event/reaction of an I/O unit live and lets the user change its values while the
 * display is paused. The constructor first resolves the item, its two definitions, its unit and
 * the points, PID loop or other target they refer to, and builds the widgets only if that
 * succeeds. While scanning, OnDebugValues compares each polled record with m_LastBlock and
 * rewrites what changed. Focus in an editable field stops scanning, edits are marked and enable
 * Apply, and OnApply lays them over a copy of m_LastBlock for the engine. Resuming sets
 * m_bRepaintAll, so the next record replaces any edits that were not applied.
 */
#include "ui/inspect/NxDlgViewEventReaction.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxEventDefinition.h"
#include "definitions/NxReactionDefinition.h"
#include "io/NxAnalogPoint.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxLedControl.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui/controls/NxSysColors.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui/inspect/NxInspectTexts.h"
#include "ui/inspect/NxUnitValueTexts.h"
#include "ui/watch/NxDlgAddWatch.h"

#include "ui_NxDlgViewEventReaction.h"

#include <QGridLayout>
#include <QLabel>

#include <cmath>
#include <cstring>

namespace words = NxTypeMaskWords;

namespace {

// Type mask words.
const NxTypeMask kUnitKinds(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh);
// The value type whose 32-bit configured value is two 16-bit point masks, the On mask in the low
// half and the Off mask in the high half. FormatConfigured has no text for it; the mask areas show
// it instead.
constexpr int kMomo = 4;

// Offsets in the record the engine posts.
constexpr size_t kBoardState = 93;
// The two point records have the same layout and lie 63 bytes apart (101 + 63 = 164), so the
// kPoint offsets below are added to either base. The event point's IVAL, for example, is at 101 +
// 15 = 116.
constexpr size_t kEventPoint = 101;
constexpr size_t kReactionPoint = 164;
// The PID record begins with its own 16-bit error word. An XVAL lies kPidExternal bytes after its
// IVAL: the input's IVAL is at 227 + 3 = 230 and its XVAL at 230 + 192 = 422.
constexpr size_t kPid = 227;
// Within a point record: the unavailable word, the state bytes, the values.
constexpr size_t kPointError = 8;
// Bit 0x4 of these two bytes is the on/off state of a plain digital output; the refresh ignores
// changes in the other bits.
constexpr size_t kPointIvalBits = 13;
constexpr size_t kPointXvalBits = 14;
// The four bytes here and at kPointXval hold an unsigned integer, a signed integer or a float,
// depending on the kind of point. The reader has to pick the form, because the record does not
// tell it.
constexpr size_t kPointIval = 15;
constexpr size_t kPointXval = 19;
// Within the PID record: input, setpoint and output IVAL and XVAL.
constexpr size_t kPidInput = 3, kPidSetpoint = 7, kPidOutput = 15, kPidExternal = 192;

constexpr int kYes = 2203, kNo = 2204, kScan = 2685, kDontScan = 2686, kEnabled = 289, kDisabled = 290;
constexpr int kOn = 2209, kOff = 2208, kNone = 2210, kUnresolvedParameter = 2936;
constexpr const char* kUnavailable = "----------";
constexpr const char* kOutOfRange = "**********";
// Upper bound for a float typed for a point that is not analog; the lower bound is 0. Analog
// points use the ranges found by LoadParts instead.
constexpr float kFeatureFloatHigh = 429496.72f;
// Used with both signs as the bounds for the PID fields in OnApply, so the check there does not
// apply the loop's own limits.
constexpr float kLargestFloat = 3.402823e38f;
// The side of a lamp and the width of a mask digit.
constexpr int kLedSize = 22;

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
// Marks a field whose text was changed while scanning was paused. The next processed record puts
// the normal colours back.
const QColor kEdited(255, 0, 255);

const NxStringEntry kEventReactionStrings[] = {
    {178, "View Event Reaction"},
    {2210, "None"},
    {2685, "Scan"},
    {2686, "Don't Scan"},
    {2936, "Unable to determine the original object. Could be a null pointer."},
};
NX_REGISTER_STRINGS(kEventReactionStrings)

QString Text(int id) {
    return NxCodePage::ToQString(NxStrings::Get(id));
}
// True when at least one of the given bits is set, so a constant that combines several kinds
// matches any one of them. Comparing whole masks with == is the stricter test used where exactly
// one kind is meant.
bool Has(const NxTypeMask& mask, int word, uint32_t bits) {
    return mask.GetWord(word) & bits;
}
bool IsOutputKind(const NxTypeMask& mask) {
    return Has(mask, 0, words::kDigitalOutputs) || Has(mask, 1, words::kAnalogOutput);
}
// Copies the bytes out because the record is packed: offsets such as 93 and 101 are not aligned
// for a 32-bit read through a pointer. The offset is not checked, so offset plus the size of T
// must stay within the record.
template <class T> T At(const NxEventReactionRecord& record, size_t offset) {
    T value{};
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&record) + offset, sizeof value);
    return value;
}
// Compares raw bytes, whatever type they hold. A NaN with unchanged bytes therefore counts as
// equal here, while the float comparisons in OnDebugValues see it as different each time.
bool Differs(const NxEventReactionRecord& a, const NxEventReactionRecord& b, size_t offset, size_t size) {
    return std::memcmp(reinterpret_cast<const uint8_t*>(&a) + offset, reinterpret_cast<const uint8_t*>(&b) + offset,
                       size) != 0;
}

// The range of an analog point: its module's readable readings carried over to its scaling.
// A module whose zero and full scale readings are equal gives the scaled range itself.
void ModuleRange(const NxLumenItem* item, float* high, float* low) {
    // An item that is not an analog point, or a point without a module definition, leaves both
    // outputs as the caller set them.
    const auto* point = dynamic_cast<const NxAnalogPoint*>(item);
    const NxAnalogModuleDefinition* module = point ? point->GetModuleDefinition() : nullptr;
    if (!module)
        return;
    const float s0 = point->GetZeroScaleValue();
    const float s1 = point->GetFullScaleValue();
    const float span = module->GetRangeHigh() - module->GetRangeLow();
    if (span == 0.0f) {
        *high = s1;
        *low = s0;
        return;
    }
    // Scaled units per unit of module reading. With a module range of 4 to 20 scaled to 0 to 100
    // the factor is 100 / 16 = 6.25; an upper limit of 21 then gives (21 - 4) * 6.25 = 106.25, and
    // a lower limit of 3 gives -6.25. The result may thus reach beyond the scaled range.
    const float factor = (s1 - s0) / span;
    *high = (module->GetUpperLimit() - module->GetRangeLow()) * factor + s0;
    *low = (module->GetLowerLimit() - module->GetRangeLow()) * factor + s0;
}

// The PID loop's limits of its record: input low, high, setpoint low, high, output low, high.
std::array<float, 6> PidLimits(const NxPidLoop& loop) {
    // The limits are taken from the loop's serialised form, so the order of the six floats is that
    // of the record. LoadParts relies on it: indexes 0 and 1 are the input's low and high, 2 and 3
    // the setpoint's.
    std::vector<uint8_t> record(NxPidLoop::kRecordSize, 0);
    loop.ToRecord(record);
    std::array<float, 6> limits{};
    std::memcpy(limits.data(), record.data() + NxPidLoop::kLimitsOffset, sizeof limits);
    return limits;
}

} // namespace

// ---- Resolution ----

NxDlgViewEventReaction::NxDlgViewEventReaction(const NxEventReaction& item)
    : NxLiveInspectDialog(kTemplateId, item, "View Event Reaction"),
      m_ui(std::make_unique<Ui::NxDlgViewEventReaction>()) {
    m_bCaptionShowsScanning = true;
    m_strCaptionBase = NxCodePage::ToQString(item.GetName());
    m_InspectMask = NxTypeMask(0, words::kEventReactions, 0, 0, 0);
    // Resolution comes before setupUi. If it fails the constructor stops here with no widgets set
    // up, no signals connected and no scanning, so code that can run in that state has to test
    // m_bResolved first, as SetDisplayFormat does.
    m_bResolved = LoadEventReaction(item);
    if (!m_bResolved)
        return;
    m_ui->setupUi(this);
    WireStandardButtons();
    connect(m_ui->applyButton, &QPushButton::clicked, this, &NxDlgViewEventReaction::OnApply);
    connect(m_ui->addWatchButton, &QPushButton::clicked, this, &NxDlgViewEventReaction::OnAddWatch);
    // The base codes are 2 for binary digits, 1 for hexadecimal and 0 for decimal. They are only
    // labels for SetMomoDisplayBase, not number bases.
    connect(m_ui->binaryRadio, &QRadioButton::clicked, this, [this] { SetMomoDisplayBase(2); });
    connect(m_ui->hexRadio, &QRadioButton::clicked, this, [this] { SetMomoDisplayBase(1); });
    connect(m_ui->decimalRadio, &QRadioButton::clicked, this, [this] { SetMomoDisplayBase(0); });
    // Each spin has two positions, 1 for off and 2 for on. A new spin also needs a row in
    // FieldOfSpin, because OnSpin and ShowState use the field found there without a null check.
    for (NxUpDownControl* spin : findChildren<NxUpDownControl*>()) {
        spin->SetRange(1, 2);
        spin->SetBuddy(FieldOfSpin(spin));
        connect(spin, &NxUpDownControl::PositionChanged, this, [this, spin](int position) { OnSpin(spin, position); });
    }
    Ui::NxDlgViewEventReaction& ui = *m_ui;
    // Being in this list is half of what makes a field editable; the other half is the StrongFocus
    // policy, which changes at run time. The error field, the event-occurring XVAL and the two
    // hold fields are left out because the user cannot change them.
    m_EditableFields = {ui.commField,         ui.occurringIvalField, ui.occurredIvalField, ui.occurredXvalField,
                        ui.scanIvalField,     ui.scanXvalField,      ui.interruptIvalField, ui.interruptXvalField,
                        ui.eventIvalField,    ui.eventXvalField,     ui.reactionIvalField, ui.reactionXvalField,
                        ui.pidInputIval,      ui.pidInputXval,       ui.pidOutputIval,     ui.pidOutputXval,
                        ui.pidSetpointIval,   ui.pidSetpointXval};
    // State and hold fields start in the button face colour and value fields in the window colour.
    // Going through SetColour also fills m_Colours, which FieldColour reads.
    const QColor face = SysColor(palette(), NxSysColor::ButtonFace);
    const QColor window = SysColor(palette(), NxSysColor::Window);
    for (QLineEdit* field : {ui.commField, ui.errorField, ui.occurringIvalField, ui.occurringXvalField,
                             ui.occurredIvalField, ui.occurredXvalField, ui.scanIvalField, ui.scanXvalField,
                             ui.interruptIvalField, ui.interruptXvalField, ui.holdIvalField, ui.holdXvalField})
        SetColour(field, face);
    for (QLineEdit* field : {ui.eventIvalField, ui.eventXvalField, ui.reactionIvalField, ui.reactionXvalField,
                             ui.pidInputIval, ui.pidInputXval, ui.pidOutputIval, ui.pidOutputXval,
                             ui.pidSetpointIval, ui.pidSetpointXval})
        SetColour(field, window);
    // textChanged fires for text set by the program as well as for typing, so OnValueChanged has
    // to tell the two apart by whether the view is scanning.
    for (QLineEdit* field : m_EditableFields)
        connect(field, &QLineEdit::textChanged, this, [this, field] { OnValueChanged(field); });
    m_bRepaintAll = false;
    InitDialog();
}

// Defined here, after the generated Ui header is included, because the unique_ptr needs the
// complete Ui class to delete it.
NxDlgViewEventReaction::~NxDlgViewEventReaction() = default;

// The cast is unchecked. It holds because the dialog is built from an NxEventReaction and
// LoadEventReaction replaces m_pItem only with an object that passed a dynamic_cast to that type.
const NxEventReaction& NxDlgViewEventReaction::Item() const {
    return static_cast<const NxEventReaction&>(*m_pItem);
}

// Returns false when the view cannot be shown, and the constructor then builds no controls. Ids
// below -1 denote subroutine parameters; other ids go straight on to LoadParts.
bool NxDlgViewEventReaction::LoadEventReaction(const NxEventReaction& item) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return false;
    if (item.GetId() < -1) {
        // A parameter shows the object that the chart chosen in its subroutine's window passes;
        // the copy stands for the parameter.
        m_bInspectIsParam = 1;
        CSubroutineDoc* subroutine = app->FindSubroutineDoc(item.GetOwningDocumentId());
        std::unique_ptr<NxLumenItem> passed;
        // Three failures share one message: no open subroutine document, no object resolved for
        // the parameter, or an object of another type. The dynamic_cast is what makes the later
        // casts in Item() valid.
        if (!subroutine || !subroutine->ResolveParameterObject(passed, item.GetId()) ||
            !dynamic_cast<NxEventReaction*>(passed.get())) {
            NxMessageBox(kUnresolvedParameter, MB_OK);
            return false;
        }
        // The object keeps its own definitions, unit and operands but takes the parameter's name,
        // id and owning document, so the dialog shows the parameter's name with the passed
        // object's settings.
        passed->SetName(item.GetName());
        passed->SetId(item.GetId());
        passed->SetOwningDocumentId(item.GetOwningDocumentId());
        passed->SetGlobal(0);
        m_pItem = std::move(passed);
    }
    // Uses Item() and not the argument, because for a parameter m_pItem now holds the passed
    // object.
    return LoadParts(Item());
}

// Looks up all that the item refers to and stops at the first part that cannot be found. Later
// code dereferences the unit and both definitions without checks and so depends on this having
// returned true.
bool NxDlgViewEventReaction::LoadParts(const NxEventReaction& item) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return false;
    NxDataDude& db = app->GetDataDude();
    NxDefinitionLists& lists = app->GetDefinitionLists();
    // The kind of event/reaction selects a pair of definition lists, and the item's two definition
    // ids are searched within that pair. A kind without a pair cannot be shown.
    const int pair = NxDefinitionLists::PairOfEventReactionKind(item.GetTypeMask());
    if (pair == NxDefinitionLists::NoPair)
        return false;
    m_pEventDefinition = lists.FindEventDefinition(pair, item.GetEventDefinitionId());
    m_pReactionDefinition = lists.FindReactionDefinition(pair, item.GetReactionDefinitionId());
    if (!m_pEventDefinition || !m_pReactionDefinition)
        return false;
    // Success is judged by whether the pointer was filled, so the target pointers should be null
    // before the call.
    auto find = [&](std::unique_ptr<NxLumenItem>& into, int id, const NxTypeMask& kinds) {
        db.FindItemById(into, id, kinds, NxScopeStrategy, -1);
        return into != nullptr;
    };
    if (!find(m_pIoUnit, item.GetUnitId(), kUnitKinds))
        return false;

    // An empty operand mask means that the event refers to no point. m_pEventPoint then stays
    // null, and the refresh and Apply skip the event's point.
    const NxTypeMask eventMask = m_pEventDefinition->GetOperandTypeMask();
    if (eventMask.IsNonEmpty()) {
        if (!find(m_pEventPoint, item.GetEventOperandId(), eventMask))
            return false;
        if (Has(m_pEventPoint->GetTypeMask(), 1, words::kAnalogInputOrOutput))
            ModuleRange(m_pEventPoint.get(), &m_fEventHigh, &m_fEventLow);
    }

    // The reaction's operand kind decides which one of m_pReactionPoint, m_pTargetEventReaction,
    // m_pTargetGroup and m_pPidLoop is filled. The others stay null, and LayoutFields,
    // OnDebugValues and OnApply choose what to do by testing them. A reaction without an operand
    // fills none.
    const NxTypeMask reactionMask = m_pReactionDefinition->GetOperandTypeMask();
    const int target = item.GetReactionOperandId();
    if (Has(reactionMask, 0, words::kDigitalPoints) || Has(reactionMask, 1, words::kAnalogInputOrOutput)) {
        if (!find(m_pReactionPoint, target, reactionMask))
            return false;
        if (Has(m_pReactionPoint->GetTypeMask(), 1, words::kAnalogInputOrOutput))
            ModuleRange(m_pReactionPoint.get(), &m_fReactionHigh, &m_fReactionLow);
    } else if (Has(reactionMask, 1, words::kEventReactions)) {
        if (!find(m_pTargetEventReaction, target, reactionMask))
            return false;
    } else if (Has(reactionMask, 1, words::kEventReactionGroup)) {
        if (!find(m_pTargetGroup, target, reactionMask))
            return false;
    } else if (Has(reactionMask, 1, words::kLegacyPidLoop)) {
        if (!find(m_pPidLoop, target, reactionMask))
            return false;
        const auto& loop = static_cast<const NxPidLoop&>(*m_pPidLoop);
        const std::array<float, 6> limits = PidLimits(loop);
        const NxTypeMask analog(0, words::kAnalogInputOrOutput, 0, 0, 0);
        // Finds the display range of a PID input or setpoint. From the host there is no point to
        // look up, so the limits stored in the loop are used and the point pointer stays null.
        // Otherwise the point must exist, and its own range replaces the loop's.
        auto source = [&](bool fromHost, int id, std::unique_ptr<NxLumenItem>& point, float hostLow, float hostHigh,
                          float* high, float* low) {
            if (fromHost) {
                *high = hostHigh;
                *low = hostLow;
                return true;
            }
            if (!find(point, id, analog))
                return false;
            // The whole mask is compared, so this branch is for pure analog inputs, whose range
            // follows from the module. Other analog points use their zero and full scale values
            // directly.
            if (point->GetTypeMask() == NxTypeMask(0, words::kAnalogInput, 0, 0, 0)) {
                ModuleRange(point.get(), high, low);
            } else if (const auto* scaled = dynamic_cast<const NxAnalogPoint*>(point.get())) {
                *high = scaled->GetFullScaleValue();
                *low = scaled->GetZeroScaleValue();
            }
            return true;
        };
        m_bPidInputFromHost = loop.GetInputSource() == PidSourceKind::Host;
        m_bPidSetpointFromHost = loop.GetSetpointSource() == PidSourceKind::Host;
        if (!source(m_bPidInputFromHost, loop.GetInputId(), m_pPidInputPoint, limits[0], limits[1], &m_fPidInputHigh,
                    &m_fPidInputLow) ||
            !source(m_bPidSetpointFromHost, loop.GetSetpointId(), m_pPidSetpointPoint, limits[2], limits[3],
                    &m_fPidSetpointHigh, &m_fPidSetpointLow))
            return false;
        // The output has no host source: it has to be a point, and a loop whose output point
        // cannot be found makes the whole load fail.
        if (!find(m_pPidOutputPoint, loop.GetOutputPointId(), analog))
            return false;
        if (const auto* output = dynamic_cast<const NxAnalogPoint*>(m_pPidOutputPoint.get())) {
            m_fPidOutputHigh = output->GetFullScaleValue();
            m_fPidOutputLow = output->GetZeroScaleValue();
        }
    }

    // What the engine reads with the event/reaction.
    m_Parts.unitName = m_pIoUnit->GetName();
    m_Parts.unitKind = m_pIoUnit->GetTypeMask();
    // Index 0 is the event's point and index 1 the reaction's. A name is left unset when there is
    // no such point, as with a mask event or a reaction on a group.
    if (m_pEventPoint)
        m_Parts.pointNames[0] = m_pEventPoint->GetName();
    if (m_pReactionPoint)
        m_Parts.pointNames[1] = m_pReactionPoint->GetName();
    if (m_pPidLoop)
        m_Parts.pidLoopName = m_pPidLoop->GetName();
    m_Parts.event = m_pEventDefinition;
    m_Parts.reaction = m_pReactionDefinition;
    return true;
}

// Depends on the definition and not on the item, so the answer stays the same while the dialog is
// open.
bool NxDlgViewEventReaction::EventIsMomo() const {
    return m_pEventDefinition->GetValueType() == kMomo;
}

bool NxDlgViewEventReaction::ReactionIsMomo() const {
    return m_pReactionDefinition->GetValueType() == kMomo;
}

// Compares the whole operand mask, so a definition that accepted further kinds besides the PID
// loop would not count.
bool NxDlgViewEventReaction::ReactionIsPid() const {
    return m_pReactionDefinition->GetOperandTypeMask() == NxTypeMask(0, words::kLegacyPidLoop, 0, 0, 0);
}

// ---- Opening, layout and closing ----

void NxDlgViewEventReaction::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    LayoutFields();
    // Makes the first record fill all fields, since m_LastBlock does not yet hold a received
    // record to compare with.
    m_bRepaintAll = true;
    m_ui->applyButton->setEnabled(false);
    // Puts the focus outside the editable fields before scanning starts; focus in one of them
    // would pause the view through OnFocusControlChanged.
    m_ui->closeButton->setFocus();
    if (m_bInspectIsParam)
        ShowParameterValuesUnavailable();
    SetScanning(true);
}

void NxDlgViewEventReaction::ShowParameterValuesUnavailable() {
    // The engine has no read command for an event/reaction passed as a parameter, so no record
    // ever comes: the values stay unavailable.
    Ui::NxDlgViewEventReaction& ui = *m_ui;
    for (QLineEdit* field : m_EditableFields)
        SetText(field, tr(kUnavailable));
    for (QLineEdit* field : {ui.errorField, ui.occurringXvalField, ui.holdIvalField, ui.holdXvalField})
        SetText(field, tr(kUnavailable));
}

void NxDlgViewEventReaction::OnDestroy() {
    NxLiveInspectDialog::OnDestroy();
}

// Keeps two properties in step: whether text can be typed and whether focus pauses the view.
// OnFocusControlChanged and IsEditable look at the policy, not at isReadOnly. ClickFocus still
// lets the user select and copy text without stopping the refresh.
void NxDlgViewEventReaction::SetFieldReadOnly(QLineEdit* field, bool readOnly) {
    field->setReadOnly(readOnly);
    field->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

void NxDlgViewEventReaction::LayoutFields() {
    Ui::NxDlgViewEventReaction& ui = *m_ui;
    SetText(ui.nameField, NxCodePage::ToQString(Item().GetName()));
    SetText(ui.unitField, NxCodePage::ToQString(m_pIoUnit->GetName()));
    SetText(ui.eventTypeField, NxCodePage::ToQString(m_pEventDefinition->GetName()));
    SetText(ui.reactionTypeField, NxCodePage::ToQString(m_pReactionDefinition->GetName()));

    // The state fields change by spins and refreshes only; the event-occurring XVAL never.
    for (QLineEdit* field : {ui.commField, ui.errorField, ui.occurringIvalField, ui.occurringXvalField,
                             ui.occurredIvalField, ui.occurredXvalField, ui.scanIvalField, ui.scanXvalField,
                             ui.interruptIvalField, ui.interruptXvalField})
        field->setReadOnly(true);
    // These fields are read-only yet take StrongFocus, because their spins change them. Focus must
    // pause the view, or the next record would undo a change made with a spin.
    for (QLineEdit* field : {ui.commField, ui.occurringIvalField, ui.occurredIvalField, ui.occurredXvalField,
                             ui.scanIvalField, ui.scanXvalField, ui.interruptIvalField, ui.interruptXvalField})
        field->setFocusPolicy(Qt::StrongFocus);
    ui.errorField->setFocusPolicy(Qt::ClickFocus);
    ui.occurringXvalField->setFocusPolicy(Qt::ClickFocus);
    // The event-occurring XVAL is display only. OnApply likewise leaves its byte, number 8, as
    // received.
    ui.occurringXvalSpin->setEnabled(false);

    // An empty prompt means that the definition does not use the value, so the label and field are
    // hidden together.
    auto showPair = [](QLabel* label, QLineEdit* field, const NxLumenString& text) {
        label->setVisible(!text.empty());
        field->setVisible(!text.empty());
        label->setText(NxCodePage::ToQString(NxEventReaction::StripAccelerator(text)));
    };
    showPair(ui.compareLabel, ui.compareField, m_pEventDefinition->GetValuePrompt());
    showPair(ui.value1Label, ui.value1Field, m_pReactionDefinition->GetValuePrompt());
    showPair(ui.value2Label, ui.value2Field, m_pReactionDefinition->GetValue2Prompt());
    ShowConfiguredValues();
    const bool hold = m_pReactionDefinition->ReadsAndHolds();
    ui.holdLabel->setVisible(hold);
    ui.holdIvalField->setVisible(hold);
    ui.holdXvalField->setVisible(hold);

    // The number base buttons serve both mask areas and are shown if either the event or the
    // reaction uses masks.
    const bool anyMomo = EventIsMomo() || ReactionIsMomo();
    ui.eventMomoArea->setVisible(EventIsMomo());
    ui.reactionMomoArea->setVisible(ReactionIsMomo());
    for (QWidget* widget : {static_cast<QWidget*>(ui.momoBaseLabel), static_cast<QWidget*>(ui.binaryRadio),
                            static_cast<QWidget*>(ui.hexRadio), static_cast<QWidget*>(ui.decimalRadio)})
        widget->setVisible(anyMomo);
    // Both areas are filled even if only one is visible; the visibility set above hides the other.
    if (anyMomo) {
        CreateMomoArea(0);
        CreateMomoArea(1);
        ui.binaryRadio->setChecked(true);
        // The radio buttons are connected to clicked, which setChecked does not emit, so the base
        // has to be recorded here by hand.
        m_nMomoBase = 2;
    }

    // The event section.
    ui.eventField->setText(NxCodePage::ToQString(m_pEventDefinition->GetName()));
    const NxTypeMask eventMask = m_pEventDefinition->GetOperandTypeMask();
    // A mask event concerns up to 16 points of the unit, so it has no single point row and shows
    // lamps instead.
    const bool eventPoint = !EventIsMomo() && eventMask.IsNonEmpty();
    for (QWidget* widget : {static_cast<QWidget*>(ui.eventPointLabel), static_cast<QWidget*>(ui.eventPointField),
                            static_cast<QWidget*>(ui.eventIvalLabel), static_cast<QWidget*>(ui.eventIvalField),
                            static_cast<QWidget*>(ui.eventXvalLabel), static_cast<QWidget*>(ui.eventXvalField)})
        widget->setVisible(eventPoint);
    SetFieldReadOnly(ui.eventIvalField, false);
    // IVAL can always be typed, but XVAL only for an output; the XVAL of an input stays read-only.
    SetFieldReadOnly(ui.eventXvalField, !IsOutputKind(eventMask));
    if (eventPoint) {
        ui.eventPointLabel->setText(
            NxCodePage::ToQString(NxEventReaction::StripAccelerator(m_pEventDefinition->GetOperandPrompt())));
        ui.eventPointField->setText(NxCodePage::ToQString(m_pEventPoint->GetName()));
    }
    if (EventIsMomo())
        ShowMaskDigits(0, Item().GetEventValue());

    // The reaction section.
    ui.reactionField->setText(NxCodePage::ToQString(m_pReactionDefinition->GetName()));
    const NxTypeMask reactionMask = m_pReactionDefinition->GetOperandTypeMask();
    // These three flags narrow step by step: target means that there is something to name, values
    // that it also has values to show, and pointValues that they belong to a point and not to a
    // PID loop. An event/reaction or a group as target therefore shows just its name.
    const bool target = !ReactionIsMomo() && reactionMask.IsNonEmpty();
    ui.targetLabel->setVisible(target);
    ui.targetField->setVisible(target);
    const bool values = target && !m_pTargetEventReaction && !m_pTargetGroup;
    const bool pointValues = values && !m_pPidLoop;
    for (QWidget* widget : {static_cast<QWidget*>(ui.reactionIvalLabel), static_cast<QWidget*>(ui.reactionIvalField),
                            static_cast<QWidget*>(ui.reactionXvalLabel), static_cast<QWidget*>(ui.reactionXvalField)})
        widget->setVisible(pointValues);
    const bool simpleOutput = Has(reactionMask, 0, words::kPlainDigitalOutput);
    ui.reactionIvalSpin->setVisible(pointValues && simpleOutput);
    ui.reactionXvalSpin->setVisible(pointValues && simpleOutput);
    SetFieldReadOnly(ui.reactionIvalField, false);
    SetFieldReadOnly(ui.reactionXvalField, !IsOutputKind(reactionMask));
    // A plain digital output is changed through the spins, so typing is blocked. setReadOnly is
    // called directly to leave the focus policy from SetFieldReadOnly in place; a StrongFocus
    // field still pauses the view.
    if (simpleOutput) {
        ui.reactionIvalField->setReadOnly(true);
        ui.reactionXvalField->setReadOnly(true);
    }
    if (target) {
        ui.targetLabel->setText(NxCodePage::ToQString(
            NxEventReaction::StripAccelerator(m_pReactionDefinition->GetOperandPrompt())));
        // At most one of these pointers is set, so the order of the tests does not matter. If none
        // is, the field is left empty.
        const NxLumenItem* named = m_pReactionPoint          ? m_pReactionPoint.get()
                                   : m_pTargetEventReaction ? m_pTargetEventReaction.get()
                                   : m_pTargetGroup         ? m_pTargetGroup.get()
                                                            : m_pPidLoop.get();
        ui.targetField->setText(named ? NxCodePage::ToQString(named->GetName()) : QString());
    }
    const bool pid = values && m_pPidLoop;
    // The twelve controls of the PID rows are picked by their id range, 3538 to 3549. A new
    // control with an id in that range would be shown and hidden along with them.
    for (QWidget* widget : ui.sectionLayout->parentWidget()->findChildren<QWidget*>())
        if (const int id = ControlIdOf(widget); id >= 3538 && id <= 3549)
            widget->setVisible(pid);
    if (pid) {
        const QString fromHost = tr("From Host");
        ui.pidInputName->setText(m_bPidInputFromHost ? fromHost
                                                     : NxCodePage::ToQString(m_pPidInputPoint->GetName()));
        ui.pidOutputName->setText(NxCodePage::ToQString(m_pPidOutputPoint->GetName()));
        ui.pidSetpointName->setText(
            m_bPidSetpointFromHost ? fromHost : NxCodePage::ToQString(m_pPidSetpointPoint->GetName()));
        const NxTypeMask analogInput(0, words::kAnalogInput, 0, 0, 0);
        const QColor face = SysColor(palette(), NxSysColor::ButtonFace);
        for (QLineEdit* field : {ui.pidInputIval, ui.pidInputXval, ui.pidOutputIval, ui.pidOutputXval,
                                 ui.pidSetpointIval, ui.pidSetpointXval}) {
            // PID values are shown but not written by Apply, so their fields are read-only and
            // grey. OnDebugValues leaves this colour alone when the reaction is a PID loop.
            field->setReadOnly(true);
            SetColour(field, face);
        }
        // The XVAL of an analog input cannot be changed, so a click there should not pause the
        // view. A null pointer means a value that comes from the host and is skipped.
        for (auto [point, field] : {std::pair{m_pPidInputPoint.get(), ui.pidInputXval},
                                    std::pair{m_pPidOutputPoint.get(), ui.pidOutputXval},
                                    std::pair{m_pPidSetpointPoint.get(), ui.pidSetpointXval}})
            if (point && point->GetTypeMask() == analogInput)
                field->setFocusPolicy(Qt::ClickFocus);
    }
    if (ReactionIsMomo())
        ShowMaskDigits(1, Item().GetReactionValue());
    // The one group that shows the unit's points: the reaction's when both are masks.
    if (EventIsMomo() && ReactionIsMomo()) {
        // With two mask groups the lamps would show the same unit twice. OnDebugValues follows the
        // same rule and updates just group 1, so both places must change together.
        m_UnitStatusLabels[0]->hide();
        for (NxLedControl* led : m_Leds[0])
            led->hide();
    }
}

// Builds the three rows of one mask group: On digits, Off digits and lamps. Group 0 is the event
// and group 1 the reaction. The control ids run without a gap: in group 0 the labels have 3550 to
// 3552, the On digits 3553 to 3568, the Off digits 3569 to 3584 and the lamps 3585 to 3600.
void NxDlgViewEventReaction::CreateMomoArea(int group) {
    QWidget* area = group == 0 ? m_ui->eventMomoArea : m_ui->reactionMomoArea;
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    const int labelBase = group == 0 ? 3550 : 3601;
    const int digitBase = group == 0 ? 3553 : 3604;
    const int ledLast = group == 0 ? 3600 : 3651;
    // The pop-up help of the must-on digits, the must-off digits and the lamps, by group.
    const int helpBase = group == 0 ? 16542 : 16545;
    const char* captions[] = {"On Mask:", "Off Mask:", "Unit Status:"};
    // Both groups line their digits and lamps up in the same columns.
    grid->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(tr("Unit Status:")) + 6);
    for (int row = 0; row < 3; ++row) {
        auto* label = new QLabel(tr(captions[row]), area);
        label->setProperty("controlId", labelBase + row);
        grid->addWidget(label, row, 0);
        if (row == 2)
            m_UnitStatusLabels[group] = label;
    }
    // Digit i goes into column 1 + i, so the leftmost digit, i = 0, stands for point 15.
    // ShowMaskDigits depends on this order.
    for (int i = 0; i < 16; ++i) {
        for (int mask = 0; mask < 2; ++mask) {
            auto* digit = new QLabel(QStringLiteral("0"), area);
            digit->setProperty("controlId", digitBase + 16 * mask + i);
            digit->setProperty(kHelpIdProperty, helpBase + mask);
            digit->setAlignment(Qt::AlignCenter);
            digit->setFixedWidth(kLedSize);
            grid->addWidget(digit, mask, 1 + i);
            m_Digits[group][16 * mask + i] = digit;
        }
        // Point 15 first: LED i sits on control last - i.
        auto* led = new NxLedControl(area);
        led->setProperty("controlId", ledLast - i);
        led->setProperty(kHelpIdProperty, helpBase + 2);
        led->SetState(static_cast<uint16_t>(i));
        led->setFixedSize(kLedSize, kLedSize);
        // Mirrors the index so that each lamp is under its point's digits: lamp 15 lands in column
        // 1 and lamp 0 in column 16. m_Leds itself is indexed by point number, unlike m_Digits.
        grid->addWidget(led, 2, 16 - i);
        m_Leds[group][i] = led;
    }
    // The masks as numbers, shown instead of the digits in the decimal and hexadecimal bases.
    for (int mask = 0; mask < 2; ++mask) {
        auto* edit = new QLineEdit(area);
        edit->setReadOnly(true);
        if (group == 0)
            edit->setProperty("controlId", mask == 0 ? kEventOnMaskId : kEventOffMaskId);
        if (group == 0 && mask == 0)
            edit->setProperty(kHelpIdProperty, 16548);
        // Covers the same 16 columns as the digits of its row. SetMomoDisplayBase shows either the
        // digits or this field, never both.
        grid->addWidget(edit, mask, 1, 1, 16);
        edit->hide();
        m_MaskEdits[2 * group + mask] = edit;
    }
}

// Bits 0 to 15 are the On mask and bits 16 to 31 the Off mask, each written with point 15 first.
// For 0x00018000 the first On digit is 1 (bit 15, point 15) and the last Off digit is 1 (bit 16,
// point 0).
void NxDlgViewEventReaction::ShowMaskDigits(int group, uint32_t value) {
    for (int i = 0; i < 16; ++i) {
        m_Digits[group][i]->setText((value >> (15 - i)) & 1 ? QStringLiteral("1") : QStringLiteral("0"));
        m_Digits[group][16 + i]->setText((value >> (31 - i)) & 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void NxDlgViewEventReaction::SetMomoDisplayBase(int base) {
    if (base == m_nMomoBase)
        return;
    m_nMomoBase = base;
    for (int group = 0; group < 2; ++group) {
        // Skips a group that is not a mask or whose controls have not been created.
        const bool present = group == 0 ? EventIsMomo() : ReactionIsMomo();
        if (!present || !m_Digits[group][0])
            continue;
        const uint32_t value = group == 0 ? Item().GetEventValue() : Item().GetReactionValue();
        // The configured value 0x00018000 splits into 0x8000 and 0x0001, shown as 32768 and 1 in
        // decimal or as 8000 and 0001 in hexadecimal.
        const uint32_t masks[2] = {value & 0xFFFF, value >> 16};
        for (int mask = 0; mask < 2; ++mask) {
            QLineEdit* edit = m_MaskEdits[2 * group + mask];
            edit->setText(NxCodePage::ToQString(NxFormat(base == 0 ? "%d" : "%04x", masks[mask])));
            edit->setVisible(base != 2);
            for (int i = 0; i < 16; ++i)
                m_Digits[group][16 * mask + i]->setVisible(base == 2);
        }
    }
}

// Formats the raw 32 bits by value type: 1 unsigned, 2 signed, 3 float, and an empty text for the
// rest, masks included. The bits 0xFFFFFFFF give 4294967295 as type 1 and -1 as type 2, and
// 0x3F800000 gives 1 as type 3. The hexadecimal setting affects the integers only.
QString NxDlgViewEventReaction::FormatConfigured(int kind, uint32_t value) const {
    const bool hex = m_nDisplayFormat & NxDisplayFormat::kHexIntegers;
    switch (kind) {
    case 1:
        return NxCodePage::ToQString(hex ? NxFormat("0x%08X", value)
                                         : NxFormat("%lu", static_cast<unsigned long>(value)));
    case 2:
        return NxCodePage::ToQString(hex ? NxFormat("0x%08X", value)
                                         : NxFormat("%ld", static_cast<long>(static_cast<int32_t>(value))));
    case 3: {
        float real = 0.0f;
        std::memcpy(&real, &value, sizeof real);
        return NxCodePage::ToQString(NxFormat("%-1.7g", real));
    }
    default:
        return {};
    }
}

// These values come from the item and not from the polled record, so the refresh does not touch
// them. They are rewritten here when the dialog opens and when the display format changes.
void NxDlgViewEventReaction::ShowConfiguredValues() {
    m_ui->compareField->setText(FormatConfigured(m_pEventDefinition->GetValueType(), Item().GetEventValue()));
    m_ui->value1Field->setText(FormatConfigured(m_pReactionDefinition->GetValueType(), Item().GetReactionValue()));
    m_ui->value2Field->setText(FormatConfigured(m_pReactionDefinition->GetValue2Type(), Item().GetReactionValue2()));
}

// The configured values change at once, the live ones with the next record. While the view is
// paused they keep the old format, so text being edited is not replaced. The m_bResolved test is
// needed because without resolution there are no definitions or fields to use.
void NxDlgViewEventReaction::SetDisplayFormat(uint32_t flags) {
    m_nDisplayFormat = flags;
    m_bRepaintAll = true;
    if (m_bResolved)
        ShowConfiguredValues();
}

// The group must be 0 or 1 and the point 0 to 15; the indexes are not checked.
NxLedControl* NxDlgViewEventReaction::Led(int group, int point) const {
    return m_Leds[group][point];
}

// ---- Fields ----

QColor NxDlgViewEventReaction::FieldColour(int id) const {
    // An id that belongs to no coloured line edit gives a default, invalid QColor.
    auto* field = qobject_cast<QLineEdit*>(FindControl(this, id));
    return m_Colours.value(field);
}

// Needs both membership in m_EditableFields and StrongFocus, so the answer can change during
// refresh, as when an output's XVAL becomes unavailable. The const_cast only matches the list's
// element type; the field is not modified.
bool NxDlgViewEventReaction::IsEditable(int id) const {
    const QWidget* field = FindControl(this, id);
    return field && field->focusPolicy() == Qt::StrongFocus && m_EditableFields.contains(const_cast<QLineEdit*>(
                                                                   qobject_cast<const QLineEdit*>(field)));
}

// Remembers the colour for FieldColour and applies it to the field's palette. Text on red is white
// to stay legible, and other backgrounds use the normal window text colour.
void NxDlgViewEventReaction::SetColour(QLineEdit* field, const QColor& colour) {
    m_Colours[field] = colour;
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text,
                     colour == kRed ? QColor(Qt::white) : SysColor(this->palette(), NxSysColor::WindowText));
    field->setPalette(palette);
}

// Unchanged text is left alone, which keeps the cursor and selection of a field that the user may
// be copying from during the refresh. After a change the cursor returns to the start, so long text
// shows its beginning.
void NxDlgViewEventReaction::SetText(QLineEdit* field, const QString& text) {
    if (field->text() == text)
        return;
    field->setText(text);
    field->setCursorPosition(0);
}

// The single table that ties spins to their fields; it also supplies the buddies set in the
// constructor. A spin not listed gives null.
QLineEdit* NxDlgViewEventReaction::FieldOfSpin(NxUpDownControl* spin) const {
    const Ui::NxDlgViewEventReaction& ui = *m_ui;
    const std::pair<NxUpDownControl*, QLineEdit*> pairs[] = {
        {ui.commSpin, ui.commField},           {ui.occurringIvalSpin, ui.occurringIvalField},
        {ui.occurringXvalSpin, ui.occurringXvalField}, {ui.occurredIvalSpin, ui.occurredIvalField},
        {ui.occurredXvalSpin, ui.occurredXvalField},   {ui.scanIvalSpin, ui.scanIvalField},
        {ui.scanXvalSpin, ui.scanXvalField},           {ui.interruptIvalSpin, ui.interruptIvalField},
        {ui.interruptXvalSpin, ui.interruptXvalField}, {ui.reactionIvalSpin, ui.reactionIvalField},
        {ui.reactionXvalSpin, ui.reactionXvalField}};
    for (const auto& [candidate, field] : pairs)
        if (candidate == spin)
            return field;
    return nullptr;
}

// Position 2 is the on state and 1 the off state. The wording depends on the spin: Scan or Don't
// Scan, Enabled or Disabled, On or Off, and Yes or No for the rest.
QString NxDlgViewEventReaction::StateText(NxUpDownControl* spin, int position) const {
    const Ui::NxDlgViewEventReaction& ui = *m_ui;
    const bool on = position == 2;
    if (spin == ui.scanIvalSpin || spin == ui.scanXvalSpin)
        return Text(on ? kScan : kDontScan);
    if (spin == ui.interruptIvalSpin || spin == ui.interruptXvalSpin)
        return Text(on ? kEnabled : kDisabled);
    if (spin == ui.reactionIvalSpin || spin == ui.reactionXvalSpin)
        return Text(on ? kOn : kOff);
    return Text(on ? kYes : kNo);
}

// Sets the spin as well as the text, because OnApply reads the spin positions and not the words in
// the fields.
void NxDlgViewEventReaction::ShowState(NxUpDownControl* spin, bool on) {
    spin->SetPosition(on ? 2 : 1);
    QLineEdit* field = FieldOfSpin(spin);
    SetText(field, StateText(spin, on ? 2 : 1));
    if (IsScanning())
        SetColour(field, on ? kGreen : kRed);
}

void NxDlgViewEventReaction::OnSpin(NxUpDownControl* spin, int position) {
    QLineEdit* field = FieldOfSpin(spin);
    // While the view is paused, setText raises textChanged, and OnValueChanged then marks the
    // field as edited and enables Apply. The green or red below is therefore used only while
    // scanning.
    field->setText(StateText(spin, position));
    if (IsScanning())
        SetColour(field, position == 2 ? kGreen : kRed);
}

// ---- Refresh ----

void NxDlgViewEventReaction::UpdateUnitStatusLeds(int group, const NxEventReactionRecord& values) {
    // Bit n of the word is the state of point n: 0x0005 turns lamps 0 and 2 green and the others
    // red. Lamps whose bit did not change are not repainted unless m_bRepaintAll is set.
    const uint32_t state = At<uint32_t>(values, kBoardState);
    const uint32_t last = At<uint32_t>(m_LastBlock, kBoardState);
    for (int n = 0; n < 16; ++n) {
        const uint32_t bit = 1u << n;
        if (!m_bRepaintAll && (state & bit) == (last & bit))
            continue;
        m_Leds[group][n]->SetColor(state & bit ? NxRGB(0, 255, 0) : NxRGB(255, 0, 0));
        // Counts how often each lamp is repainted; it has no effect on the display.
        ++m_LedPaints[group][n];
    }
}

// The kind of point decides how the four bytes are read: counters and frequencies unsigned,
// quadrature counters signed, anything else as a float. 0xFFFFFFFE is 4294967294 for a counter and
// -2 for a quadrature counter. An empty kind is treated as a float.
QString NxDlgViewEventReaction::FormatByPointKind(const NxTypeMask& kind, const uint8_t* bytes) const {
    const bool hex = m_nDisplayFormat & NxDisplayFormat::kHexIntegers;
    uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if (Has(kind, 0, words::kCounter | words::kFrequencyMeasurement))
        return NxCodePage::ToQString(hex ? NxFormat("0x%08X", word)
                                         : NxFormat("%lu", static_cast<unsigned long>(word)));
    if (Has(kind, 0, words::kQuadratureCounter))
        return NxCodePage::ToQString(hex ? NxFormat("0x%08X", word)
                                         : NxFormat("%-ld", static_cast<long>(static_cast<int32_t>(word))));
    float real = 0.0f;
    std::memcpy(&real, bytes, sizeof real);
    return NxCodePage::ToQString(NxFormat("%-1.7g", real));
}

// Both limits belong to the valid range. Values outside it, NaN and infinities appear as
// asterisks, a text that OnApply recognises and leaves out of its number check.
void NxDlgViewEventReaction::ShowPidValue(QLineEdit* field, float value, float low, float high) {
    const std::string text = NxFormat("%-1.7g", value);
    if (!std::isnan(value) && !std::isinf(value) && value >= low && value <= high)
        SetText(field, NxCodePage::ToQString(text));
    else
        SetText(field, tr(kOutOfRange));
}

void NxDlgViewEventReaction::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t) {
    // A record of another type, or one that arrives after the view was paused, is dropped; showing
    // it would overwrite what the user is typing. FinishRecord is called on this path as well as
    // at the normal end.
    auto* polled = dynamic_cast<NxEventReactionPollRecord*>(record.get());
    if (!polled || !IsScanning()) {
        FinishRecord();
        return;
    }
    const NxEventReactionRecord& values = polled->m_value;
    const NxEventReactionRecord& last = m_LastBlock;
    Ui::NxDlgViewEventReaction& ui = *m_ui;
    const int16_t error = At<int16_t>(values, 0);
    // A change of the error word forces a full rewrite even if the data bytes are the same,
    // because the error decides how the fields appear.
    const bool full = m_bRepaintAll || error != At<int16_t>(last, 0);
    auto due = [&](size_t offset, size_t size) { return full || Differs(values, last, offset, size); };

    if (full) {
        if (error == 0) {
            SetText(ui.errorField, Text(kNone));
            SetColour(ui.errorField, SysColor(palette(), NxSysColor::ButtonFace));
        } else {
            SetColour(ui.errorField, kRed);
            NxLumenString text;
            if (NxUnitValueTexts::ErrorText(error, text))
                SetText(ui.errorField, NxCodePage::ToQString(text));
        }
    }
    // Only bit 0 of the communication byte counts, while the state bytes below are on for any
    // nonzero value. OnApply writes 0xFF or 0, which both tests read correctly.
    if (due(2, 1))
        ShowState(ui.commSpin, values.block.bytes[2] & 1);
    // Pairs each state byte with its spin. OnApply repeats the offsets when it writes the states
    // back, so a change of layout must be made in both places.
    const std::pair<size_t, NxUpDownControl*> states[] = {
        {7, ui.occurringIvalSpin}, {8, ui.occurringXvalSpin}, {9, ui.occurredIvalSpin}, {10, ui.occurredXvalSpin},
        {3, ui.scanIvalSpin},      {4, ui.scanXvalSpin},      {5, ui.interruptIvalSpin}, {6, ui.interruptXvalSpin}};
    for (const auto& [offset, spin] : states)
        if (due(offset, 1))
            ShowState(spin, values.block.bytes[offset] != 0);

    // The error word of the reaction's point, at 164 + 8 = 172. It concerns the XVAL side: the
    // IVAL fields are still shown when it is set.
    const bool reactionUnavailable = At<int16_t>(values, kReactionPoint + kPointError) != 0;
    if (m_pReactionDefinition->ReadsAndHolds()) {
        const NxTypeMask kind = m_pReactionPoint ? m_pReactionPoint->GetTypeMask() : NxTypeMask();
        // The held values have the form of the reaction's point, so they are formatted by its kind
        // and not by the definition's value type.
        if (due(11, 4))
            SetText(ui.holdIvalField, FormatByPointKind(kind, values.block.bytes + 11));
        if (reactionUnavailable)
            SetText(ui.holdXvalField, tr(kUnavailable));
        else if (due(15, 4))
            SetText(ui.holdXvalField, FormatByPointKind(kind, values.block.bytes + 15));
    }

    // Clears the edited colour left over from a pause. The PID fields of a PID reaction keep their
    // grey, and the fields of a plain digital output keep the green or red that ShowState gives
    // them.
    const QColor window = SysColor(palette(), NxSysColor::Window);
    SetColour(ui.eventIvalField, window);
    SetColour(ui.eventXvalField, window);
    if (!ReactionIsPid())
        for (QLineEdit* field : {ui.pidInputIval, ui.pidInputXval, ui.pidOutputIval, ui.pidOutputXval,
                                 ui.pidSetpointIval, ui.pidSetpointXval})
            SetColour(field, window);
    if (!Has(m_pReactionDefinition->GetOperandTypeMask(), 0, words::kPlainDigitalOutput)) {
        SetColour(ui.reactionIvalField, window);
        SetColour(ui.reactionXvalField, window);
    }

    // The event's point.
    const NxTypeMask eventMask = m_pEventDefinition->GetOperandTypeMask();
    if (m_pEventPoint && !EventIsMomo()) {
        const bool unavailable = At<int16_t>(values, kEventPoint + kPointError) != 0;
        if (Has(eventMask, 1, words::kAnalogInputOrOutput)) {
            if (full || At<float>(values, kEventPoint + kPointIval) != At<float>(last, kEventPoint + kPointIval))
                SetText(ui.eventIvalField, NxCodePage::ToQString(NxFormat(
                                               "%-1.7g", At<float>(values, kEventPoint + kPointIval))));
            if (unavailable) {
                SetText(ui.eventXvalField, tr(kUnavailable));
                // The dashes are not a number, so typing is blocked too. This also sets
                // ClickFocus, so a click on the field no longer pauses the view.
                SetFieldReadOnly(ui.eventXvalField, true);
            } else if (full ||
                       At<float>(values, kEventPoint + kPointXval) != At<float>(last, kEventPoint + kPointXval)) {
                SetText(ui.eventXvalField, NxCodePage::ToQString(NxFormat(
                                               "%-1.7g", At<float>(values, kEventPoint + kPointXval))));
                if (IsOutputKind(eventMask))
                    SetFieldReadOnly(ui.eventXvalField, false);
            }
        } else if (Has(eventMask, 0, words::kDigitalInputFeatures)) {
            // The definition's value type chooses the form here, whereas the reaction's point is
            // formatted by its kind. OnApply reads this field with the same value type.
            const int kind = m_pEventDefinition->GetValueType();
            auto format = [&](size_t offset) {
                const uint32_t word = At<uint32_t>(values, offset);
                if (kind != 3 && (m_nDisplayFormat & NxDisplayFormat::kHexIntegers))
                    return NxCodePage::ToQString(NxFormat("0x%08X", word));
                return kind == 1 ? FormatConfigured(1, word) : kind == 3 ? FormatConfigured(3, word)
                                                                         : FormatConfigured(2, word);
            };
            if (due(kEventPoint + kPointIval, 4))
                SetText(ui.eventIvalField, format(kEventPoint + kPointIval));
            if (unavailable)
                SetText(ui.eventXvalField, tr(kUnavailable));
            else if (due(kEventPoint + kPointXval, 4))
                SetText(ui.eventXvalField, format(kEventPoint + kPointXval));
        }
    }

    // The unit's points of the mask groups.
    if (due(19, 82)) {
        // The compared bytes, 19 to 100, end where the event's point begins (19 + 82 = 101) and
        // include the state word at 93. If both sides are masks only the reaction's lamps are
        // updated, since the event's are hidden.
        if (EventIsMomo() && !ReactionIsMomo())
            UpdateUnitStatusLeds(0, values);
        if (ReactionIsMomo())
            UpdateUnitStatusLeds(1, values);
    }

    // The reaction's point.
    if (m_pReactionPoint) {
        // Taken from the point itself, because the definition's operand mask may allow several
        // kinds.
        const NxTypeMask kind = m_pReactionPoint->GetTypeMask();
        if (Has(kind, 1, words::kAnalogInputOrOutput)) {
            if (full ||
                At<float>(values, kReactionPoint + kPointIval) != At<float>(last, kReactionPoint + kPointIval))
                SetText(ui.reactionIvalField, NxCodePage::ToQString(NxFormat(
                                                  "%-1.7g", At<float>(values, kReactionPoint + kPointIval))));
            if (reactionUnavailable) {
                SetText(ui.reactionXvalField, tr(kUnavailable));
                SetFieldReadOnly(ui.reactionXvalField, true);
            } else if (full || At<float>(values, kReactionPoint + kPointXval) !=
                                   At<float>(last, kReactionPoint + kPointXval)) {
                SetText(ui.reactionXvalField, NxCodePage::ToQString(NxFormat(
                                                  "%-1.7g", At<float>(values, kReactionPoint + kPointXval))));
                if (Has(kind, 1, words::kAnalogOutput))
                    SetFieldReadOnly(ui.reactionXvalField, false);
            }
        } else if (Has(kind, 0, words::kPlainDigitalOutput)) {
            const uint8_t ival = At<uint8_t>(values, kReactionPoint + kPointIvalBits);
            // The exclusive or isolates the state bit: going from 0x01 to 0x05 gives 0x04 and
            // updates the field, while going from 0x04 to 0x05 gives 0x01 and does not.
            if (full || ((ival ^ At<uint8_t>(last, kReactionPoint + kPointIvalBits)) & 0x4))
                ShowState(ui.reactionIvalSpin, ival & 0x4);
            const uint8_t xval = At<uint8_t>(values, kReactionPoint + kPointXvalBits);
            if (reactionUnavailable)
                SetText(ui.reactionXvalField, tr(kUnavailable));
            else if (full || ((xval ^ At<uint8_t>(last, kReactionPoint + kPointXvalBits)) & 0x4))
                ShowState(ui.reactionXvalSpin, xval & 0x4);
        } else {
            const auto* bytes = reinterpret_cast<const uint8_t*>(&values);
            if (due(kReactionPoint + kPointIval, 4))
                SetText(ui.reactionIvalField, FormatByPointKind(kind, bytes + kReactionPoint + kPointIval));
            if (reactionUnavailable)
                SetText(ui.reactionXvalField, tr(kUnavailable));
            else if (due(kReactionPoint + kPointXval, 4))
                SetText(ui.reactionXvalField, FormatByPointKind(kind, bytes + kReactionPoint + kPointXval));
        }
    }

    // The PID loop's values, within their ranges.
    if (ReactionIsPid() && m_pPidLoop) {
        const std::tuple<QLineEdit*, QLineEdit*, size_t, float, float> rows[] = {
            {ui.pidInputIval, ui.pidInputXval, kPidInput, m_fPidInputLow, m_fPidInputHigh},
            {ui.pidOutputIval, ui.pidOutputXval, kPidOutput, m_fPidOutputLow, m_fPidOutputHigh},
            {ui.pidSetpointIval, ui.pidSetpointXval, kPidSetpoint, m_fPidSetpointLow, m_fPidSetpointHigh}};
        const bool unavailable = At<int16_t>(values, kPid) != 0;
        // The PID rows are processed with each record and not compared with the last one; SetText
        // skips those whose text is the same. The error word hides only the XVALs.
        for (const auto& [ival, xval, offset, low, high] : rows) {
            ShowPidValue(ival, At<float>(values, kPid + offset), low, high);
            if (unavailable)
                SetText(xval, tr(kUnavailable));
            else
                ShowPidValue(xval, At<float>(values, kPid + kPidExternal + offset), low, high);
        }
    }

    // Stored last, because all the comparisons above need the previous record. It is also the base
    // that OnApply copies, so during a pause it stays the record the user was looking at.
    m_LastBlock = values;
    m_bRepaintAll = false;
    FinishRecord();
}

// ---- Editing ----

void NxDlgViewEventReaction::OnFocusControlChanged(int id) {
    auto* field = qobject_cast<QLineEdit*>(FindControl(this, id));
    // A field with ClickFocus falls through to the code below: entering it does not pause the
    // view, and moving to it from an edited field resumes scanning.
    if (field && m_EditableFields.contains(field) && field->focusPolicy() == Qt::StrongFocus) {
        if (IsScanning())
            SetScanning(false);
        return;
    }
    // Moving to Apply must not resume, or the next record would replace the edits before they are
    // read. m_bApplying covers the focus change that OnApply makes itself.
    if (m_bApplying || IsScanning() || id == kApplyId)
        return;
    m_bRepaintAll = true;
    SetScanning(true);
}

// Resuming drops edits that were not applied: the repaint flag makes the next record rewrite the
// fields, and Apply is disabled until something changes again. Pausing needs neither step.
void NxDlgViewEventReaction::SetScanning(bool on) {
    NxLiveInspectDialog::SetScanning(on);
    if (on) {
        m_bRepaintAll = true;
        m_ui->applyButton->setEnabled(false);
    }
}

void NxDlgViewEventReaction::OnValueChanged(QLineEdit* field) {
    // A parameter's values have no write command: Apply stays disabled.
    if (IsScanning() || m_bInspectIsParam)
        return;
    // Reached for typing and for spin changes alike, since both alter the text while the view is
    // paused.
    SetColour(field, kEdited);
    m_ui->applyButton->setEnabled(true);
}

// Checks one field and writes its four bytes to the given place in the record copy. The low and
// high limits matter for type 3 only; the integer types accept their full 32-bit range. On false
// the destination is untouched and OnApply stops, so the edits stay on screen.
bool NxDlgViewEventReaction::ReadPointValue(QLineEdit* field, int kind, const char* name, float low, float high,
                                            uint8_t* into) {
    switch (kind) {
    case 1: {
        uint32_t value = 0;
        if (!ValidateUnsignedEntry(&value, field, name, 0, 0xFFFFFFFFu))
            return false;
        // The destination may be unaligned, as with 101 + 15 = 116 plus a packed record's own
        // address, so the value is copied as bytes.
        std::memcpy(into, &value, sizeof value);
        return true;
    }
    case 2: {
        int32_t value = 0;
        if (!ValidateIntegerEntry(&value, field, name, INT32_MIN, INT32_MAX))
            return false;
        std::memcpy(into, &value, sizeof value);
        return true;
    }
    case 3: {
        float value = 0.0f;
        if (!ValidateFloatEntry(&value, field, name, low, high, /*alwaysCheck=*/true))
            return false;
        std::memcpy(into, &value, sizeof value);
        return true;
    }
    default:
        return false;
    }
}

// Builds the record to write from the last one received, so parts the user cannot edit go back as
// they came. All checks run on the local copy before the engine is called; a field that fails
// leaves the view paused and nothing sent.
void NxDlgViewEventReaction::OnApply() {
    Ui::NxDlgViewEventReaction& ui = *m_ui;
    NxEventReactionRecord copy = m_LastBlock;
    auto* bytes = reinterpret_cast<uint8_t*>(&copy);
    // The error word reports the result of a read, so the copy goes out with it cleared. The
    // received value is still needed further down and is taken from m_LastBlock.
    const int16_t noError = 0;
    std::memcpy(bytes, &noError, sizeof noError);
    // On is written as 0xFF and off as 0x00. Byte 8, the event-occurring XVAL, is skipped in the
    // list below and keeps its received value.
    auto spinState = [](NxUpDownControl* spin) { return static_cast<uint8_t>(spin->Position() == 2 ? 0xFF : 0x00); };
    bytes[2] = spinState(ui.commSpin);
    bytes[3] = spinState(ui.scanIvalSpin);
    bytes[4] = spinState(ui.scanXvalSpin);
    bytes[5] = spinState(ui.interruptIvalSpin);
    bytes[6] = spinState(ui.interruptXvalSpin);
    bytes[7] = spinState(ui.occurringIvalSpin);
    bytes[9] = spinState(ui.occurredIvalSpin);
    bytes[10] = spinState(ui.occurredXvalSpin);
    // After a record with an error the XVALs of points are not taken from the fields, which may
    // hold dashes instead of a number. The received bytes are sent for them.
    const bool lastError = At<int16_t>(m_LastBlock, 0) != 0;

    if (m_pEventPoint) {
        const NxTypeMask kind = m_pEventPoint->GetTypeMask();
        if (Has(kind, 1, words::kAnalogInputOrOutput)) {
            if (!ReadPointValue(ui.eventIvalField, 3, "IVAL", m_fEventLow, m_fEventHigh,
                                bytes + kEventPoint + kPointIval))
                return;
            // The XVAL is read for outputs only. An analog input gets just its IVAL from the
            // dialog, and the same goes for the digital features in the branch below.
            if (Has(kind, 1, words::kAnalogOutput) && !lastError &&
                !ReadPointValue(ui.eventXvalField, 3, "XVAL", m_fEventLow, m_fEventHigh,
                                bytes + kEventPoint + kPointXval))
                return;
        } else if (!ReadPointValue(ui.eventIvalField, m_pEventDefinition->GetValueType(), "IVAL", 0.0f,
                                   kFeatureFloatHigh, bytes + kEventPoint + kPointIval)) {
            return;
        }
    }
    if (m_pReactionPoint) {
        const NxTypeMask kind = m_pReactionPoint->GetTypeMask();
        if (Has(kind, 1, words::kAnalogInputOrOutput)) {
            if (!ReadPointValue(ui.reactionIvalField, 3, "IVAL", m_fReactionLow, m_fReactionHigh,
                                bytes + kReactionPoint + kPointIval))
                return;
            if (Has(kind, 1, words::kAnalogOutput) && !lastError &&
                !ReadPointValue(ui.reactionXvalField, 3, "XVAL", m_fReactionLow, m_fReactionHigh,
                                bytes + kReactionPoint + kPointXval))
                return;
        } else if (Has(kind, 0, words::kPlainDigitalOutput)) {
            // Replaces the whole byte, not just bit 0x4, which the refresh reads: 0xFF has the bit
            // set and 0x00 has it clear.
            bytes[kReactionPoint + kPointIvalBits] = spinState(ui.reactionIvalSpin);
            if (!lastError)
                bytes[kReactionPoint + kPointXvalBits] = spinState(ui.reactionXvalSpin);
        } else {
            // Must choose the same form as FormatByPointKind, which wrote the text: 1 unsigned, 2
            // signed, 3 float. If the two differed, a displayed value could be rejected or stored
            // with the wrong bits.
            const int form = Has(kind, 0, words::kCounter | words::kFrequencyMeasurement) ? 1
                             : Has(kind, 0, words::kQuadratureCounter)                    ? 2
                                                                                          : 3;
            if (!ReadPointValue(ui.reactionIvalField, form, "IVAL", 0.0f, kFeatureFloatHigh,
                                bytes + kReactionPoint + kPointIval))
                return;
        }
    }
    if (m_pPidLoop) {
        // The PID values only guard Apply; they are not written.
        const bool unavailable = At<int16_t>(m_LastBlock, kPid) != 0;
        for (auto [ival, xval] : {std::pair{ui.pidInputIval, ui.pidInputXval}, std::pair{ui.pidOutputIval, ui.pidOutputXval},
                                  std::pair{ui.pidSetpointIval, ui.pidSetpointXval}}) {
            // Receives the checked number and is then discarded.
            float value = 0.0f;
            // The out-of-range asterisks are accepted as they stand, because they come from the
            // refresh and could not pass as a number. For XVALs the check is also skipped when the
            // loop's error word is set, as the fields then show dashes.
            if (ival->text() != tr(kOutOfRange) &&
                !ValidateFloatEntry(&value, ival, "IVAL", -kLargestFloat, kLargestFloat, true))
                return;
            if (!unavailable && xval->text() != tr(kOutOfRange) &&
                !ValidateFloatEntry(&value, xval, "XVAL", -kLargestFloat, kLargestFloat, true))
                return;
        }
    }

    // The focus leaves the fields before the write; scanning starts again only after a write
    // that succeeded.
    m_bApplying = true;
    // Moving the focus calls OnFocusControlChanged, which would normally resume scanning for a
    // control such as Close. The flag around this line prevents that.
    ui.closeButton->setFocus();
    m_bApplying = false;
    NxDebugDude* engine = Engine();
    // Without an engine, or if the write fails, the view stays paused with the edits still shown.
    // On success SetScanning disables Apply, and the next record shows the values the engine
    // reports.
    if (engine && engine->ApplyEventReactionDetails(this, &copy, m_bInspectIsParam, 0))
        SetScanning(true);
}
