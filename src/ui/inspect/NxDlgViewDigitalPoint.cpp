/*
 * Shows one digital point live and writes its edits back. Construction finds the point's
 * definitions, and OnInitDialog lays out the view and starts scanning. Each poll record reaches
 * OnDebugValues, which repaints the fields that differ from m_lastValues and then stores the
 * record there. Focus in an editable field of the expanded view stops scanning, because
 * OnValueEdited takes text changes as edits only while paused. OnApply starts from m_lastValues,
 * overwrites what the controls hold and sends the result, so m_lastValues is both the comparison
 * base and the base of each write.
 */
#include "ui/inspect/NxDlgViewDigitalPoint.h"

#include "application/NxLumenApp.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxDigitalFeatureDefinition.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "definitions/NxTLMChannelDefinitionList.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoSlot.h"
#include "io/NxIoUnit.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui/controls/NxSysColors.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui/inspect/NxInspectTexts.h"
#include "ui/inspect/NxPointValueBlock.h"
#include "ui/watch/NxDlgAddWatch.h"

#include "ui_NxDlgViewDigitalPoint.h"

namespace words = NxTypeMaskWords;

namespace PB = NxPointValueBlock;

namespace {

// Features, in the order the view picks the first.
constexpr uint32_t kFeatureOrder[] = {words::kCounter,
                                      words::kQuadratureCounter,
                                      words::kHighSpeedCounter,
                                      words::kHighSpeedQuadratureCounter,
                                      words::kOnPulseMeasurement,
                                      words::kOffPulseMeasurement,
                                      words::kFrequencyMeasurement,
                                      words::kPeriodMeasurement,
                                      words::kOnTimeTotalizer,
                                      words::kOffTimeTotalizer,
                                      words::kTimeProportionalOutput,
                                      words::kOnTimeTotalizerOutput,
                                      words::kOffTimeTotalizerOutput};
// The features whose values are signed integers, the unsigned ones beside them, and the output
// features with a single float value.
constexpr uint32_t kUnsignedFeatures = words::kCounter | words::kFrequencyMeasurement;
// Members of this set are compared as raw bytes and printed by FormatInteger; the other input
// features are handled as floats.
constexpr uint32_t kIntegerFeatures = kUnsignedFeatures | words::kQuadratureOrHighSpeedCounters;
// An output with one of these gets the third feature row and, when collapsed, shows that pair in
// place of its state.
constexpr uint32_t kSingleFloatOutputs = words::kOnTimeTotalizerOutput | words::kOffTimeTotalizerOutput;
// The channel type bit of a channel with quality values.
constexpr int32_t kQualityChannel = 0x04000000;

constexpr int kEnabledText = 289;
constexpr int kDisabledText = 290;
constexpr int kOffText = 2208;
constexpr int kOnText = 2209;
// Fills the XVAL fields while the record carries an error. It is no number, so OnApply skips an
// output's XVAL fields in that case.
constexpr const char* kUnavailable = "----------";
constexpr const char* kDisabledByError = "Disabled by error";
// 2^32 / 10000: the largest float value a feature takes.
constexpr float kFeatureFloatHigh = 429496.7296f;

// Red marks an error or a disabled point, green enabled, yellow a disabled unit, cyan on, black
// off, and kEdited a change not yet applied. SetFieldColour compares with kRed and kBlack to
// choose white text, so a new dark colour needs adding there.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kCyan(0, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kEdited(255, 0, 255);

// The fields of the colour slots, in slot order.
constexpr int kSlotIds[10] = {3419, 3418, 3401, 3402, 3404, 3405, 3407, 3408, 3410, 3411};
// Indexes both m_crField and kSlotIds, so the two orders must agree. Range tests rely on the order
// too: slots from kPointSlot up can be edited, and slots from kF3Ival up are the pair that is
// greyed when collapsed.
enum Slot {
    kUnitSlot,
    kPointSlot,
    kStateIval,
    kStateXval,
    kF1Ival,
    kF1Xval,
    kF2Ival,
    kF2Xval,
    kF3Ival,
    kF3Xval
};

QString Text(int id) {
    return NxCodePage::ToQString(NxStrings::Get(id));
}

} // namespace

// The order matters: definitions come first, then setupUi, because FindControl needs the widgets,
// and InitDialog comes last, when both are ready.
NxDlgViewDigitalPoint::NxDlgViewDigitalPoint(const NxDigitalPoint& point)
    : NxLivePointView(kTemplateId, point, "View Digital Point"),
      m_ui(std::make_unique<Ui::NxDlgViewDigitalPoint>()) {
    // The engine reads every digital point view alike; the poll picks the point read by it.
    m_InspectMask = NxTypeMask(words::kDigitalInputsOrOutputs, 0, 0, 0, 0);
    // Must be set before FindDefinitions, which picks the input or the output feature list by it.
    m_bIsInput = point.GetTypeMask().GetWord(0) & words::kDigitalInputs;
    FindDefinitions(point);
    m_ui->setupUi(this);
    const QColor window = SysColor(palette(), NxSysColor::Window);
    // Gives each slot a valid colour before the first record arrives, since ApplyLayout repaints
    // the feature 3 pair from this array. The unit status starts grey because it cannot be edited
    // here.
    m_crField.fill(window);
    m_crField[kUnitSlot] = SysColor(palette(), NxSysColor::ButtonFace);

    // Every spin has two positions: 1 is off or disabled, 2 is on or enabled. ShowOnOffValue,
    // OnSpin and OnApply share this coding.
    for (NxUpDownControl* spin :
         {m_ui->pointSpin, m_ui->stateIvalSpin, m_ui->stateXvalSpin, m_ui->feature1IvalSpin,
          m_ui->feature1XvalSpin, m_ui->feature2IvalSpin, m_ui->feature2XvalSpin}) {
        spin->SetRange(1, 2);
        connect(spin, &NxUpDownControl::PositionChanged, this,
                [this, spin](int position) { OnSpin(spin, position); });
    }
    // Refreshes change the text as well and arrive at the same handler, which drops them while the
    // view is scanning. The id is captured by value because the loop variable is gone when the
    // signal fires.
    for (int id : kSlotIds)
        if (auto* field = qobject_cast<QLineEdit*>(FindControl(this, id)))
            connect(field, &QLineEdit::textChanged, this, [this, id] { OnValueEdited(id); });
    BindControls(
        {m_ui->expandButton, m_ui->applyButton, m_ui->watchButton, m_ui->moreInfoLink, m_ui->openParentLink});
    connect(m_ui->moreInfoLink, &QAbstractButton::clicked, this, [this] {
        // The cast holds because the constructor takes nothing but an NxDigitalPoint.
        NxLumenString info;
        static_cast<const NxDigitalPoint&>(*m_pItem).FormatInfoText(info);
        ShowBalloonMessage(m_ui->moreInfoLink, info, m_pItem->GetName(), NxBalloonIcon::information);
    });
    connect(m_ui->clearFeature1Button, &QPushButton::clicked, this, [this] { OnClearFeature(1); });
    connect(m_ui->clearFeature2Button, &QPushButton::clicked, this, [this] { OnClearFeature(2); });
    connect(m_ui->clearFeature3Button, &QPushButton::clicked, this, [this] { OnClearFeature(3); });
    InitDialog();
}

NxDlgViewDigitalPoint::~NxDlgViewDigitalPoint() = default;

// Word 0 of the type mask carries the input, output and feature bits that the layout, refresh and
// apply code test.
uint32_t NxDlgViewDigitalPoint::Kind() const {
    return m_pItem->GetTypeMask().GetWord(0);
}

// Without a feature definition this is false, so an output whose definition was not found gets no
// period and percent rows.
bool NxDlgViewDigitalPoint::IsTpo() const {
    return m_pFeatureDefinition &&
           (m_pFeatureDefinition->GetTypeMask().GetWord(0) & words::kTimeProportionalOutput);
}

// For these counters the state and latch fields are greyed and the point's value is its count.
bool NxDlgViewDigitalPoint::HasNoState() const {
    return Kind() & words::kQuadratureOrHighSpeedCounters;
}

// Finds the channel definition, the index channel and the first feature with its definition. Each
// step may find nothing, so users of the two definition pointers test them first.
void NxDlgViewDigitalPoint::FindDefinitions(const NxDigitalPoint& point) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxDefinitionLists& lists = app->GetDefinitionLists();
    if (point.GetDefinitionId() != -1 && IsNewerFamilyUnit())
        m_pChannelDefinition = lists.m_TLMChannels.FindByTypeId(point.GetDefinitionId());

    const uint32_t kind = point.GetTypeMask().GetWord(0);
    // A counter followed on its module by an index channel counts since the last index.
    if ((kind & words::kQuadratureCounter) && IsNewerFamilyUnit() && m_pIoUnit->GetChannelsPerModule() > 0) {
        // The position counts from 0 within the module. With 12 channels per module, channel 16
        // gives 16 % 12 = 4, so channel 17 is examined as its index channel. An empty slot has id
        // -1 and is passed over.
        const int position = point.GetChannel() % m_pIoUnit->GetChannelsPerModule();
        const NxIoSlot* next = m_pIoUnit->GetChannelSlot(point.GetChannel() + 1);
        if ((position == 1 || position == 4 || position == 7 || position == 10) && next &&
            next->m_nId != -1) {
            // The item found is needed just for its type and is released at the end of this block;
            // m_bHasIndexChannel keeps the answer.
            std::unique_ptr<NxLumenItem> index;
            app->GetDataDude().FindItemById(index, next->m_nId, NxTypeMask(words::kDigitalInputs, 0, 0, 0, 0),
                                            NxScopeStrategy, -1);
            m_bHasIndexChannel = index && (index->GetTypeMask().GetWord(0) &
                                           (words::kHighSpeedCounter | words::kHighSpeedQuadratureCounter));
        }
    }

    // The first match wins, so a point with several feature bits is shown by the one that stands
    // earliest in kFeatureOrder.
    for (uint32_t bit : kFeatureOrder)
        if (kind & bit) {
            m_uFeature = bit;
            break;
        }
    if (!m_uFeature)
        return;
    auto& features = m_bIsInput ? lists.m_InputFeatures : lists.m_OutputFeatures;
    // The whole mask must be equal, not merely overlap: a definition with a further bit or another
    // word set does not match. The list holds the walk's position itself, so the loop must not
    // start another walk over the same list.
    for (NxDigitalFeatureDefinition* definition = features.GetFirst(); definition;
         definition = features.GetNext())
        if (definition->GetTypeMask() == NxTypeMask(m_uFeature, 0, 0, 0, 0)) {
            m_pFeatureDefinition = definition;
            break;
        }
}

// ---- Opening and closing ----

void NxDlgViewDigitalPoint::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    m_ui->nameField->setText(NxCodePage::ToQString(m_pItem->GetName()));
    m_ui->typeField->setText(m_bIsInput ? tr("Digital Input") : tr("Digital Output"));
    // These spins stay off until a record arrives, when ShowOnOffValue enables those that the
    // point's kind can write.
    for (NxUpDownControl* spin : {m_ui->stateIvalSpin, m_ui->stateXvalSpin, m_ui->feature1IvalSpin,
                                  m_ui->feature1XvalSpin, m_ui->feature2IvalSpin, m_ui->feature2XvalSpin})
        spin->setEnabled(false);
    // The point status is always editable (by its spin); the value fields as each record says.
    SetValueFieldWritable(m_ui->pointStatusField, true);
    for (int slot = kStateIval; slot <= kF3Xval; ++slot)
        SetValueFieldWritable(Field(slot), false);
    // Only the feature value of an input can be typed; the other fields change by their spins.
    const bool singleValue = HasFeatureDefinition() && ((Kind() & words::kPlainDigitalInput) ||
                                                        ((Kind() & words::kPlainDigitalOutput) && !IsTpo()));
    // Typing depends on the kind: an input with a definition opens the feature 3 IVAL, a
    // time-proportional output its period and percent in both columns, and another output with a
    // definition both feature 3 fields. Read-only blocks typing alone; whether focus pauses the
    // view is decided by the focus policy.
    m_ui->feature3IvalField->setReadOnly(!singleValue);
    m_ui->feature1IvalField->setReadOnly(!IsTpo());
    m_ui->feature2IvalField->setReadOnly(!IsTpo());
    m_ui->feature1XvalField->setReadOnly(!IsTpo());
    m_ui->feature2XvalField->setReadOnly(!IsTpo());
    m_ui->feature3XvalField->setReadOnly(
        !(Kind() & words::kPlainDigitalOutput && HasFeatureDefinition() && !IsTpo()));

    // Rows 1 and 2 serve two purposes, latches on an input and period and percent on an output.
    // ApplyLayout hides them on outputs without that feature.
    if (Kind() & words::kPlainDigitalInput) {
        m_ui->feature1Label->setText(tr("On-Latch:"));
        m_ui->feature2Label->setText(tr("Off-Latch:"));
    } else if (Kind() & words::kPlainDigitalOutput) {
        m_ui->feature1Label->setText(tr("TPO Period:"));
        m_ui->feature2Label->setText(tr("TPO Percent:"));
    }
    if (m_pFeatureDefinition)
        m_ui->feature3Label->setText(NxCodePage::ToQString(m_pFeatureDefinition->GetValueLabel() + ":"));
    if (m_bHasIndexChannel)
        m_ui->indexNote->setText(tr("(since last index was triggered)"));
    // The first record has no earlier one to be compared with, so it must paint every field.
    m_bRepaintAll = true;
    m_ui->applyButton->setEnabled(false);
    if (IsLocal())
        m_ui->subroutineField->setText(NxCodePage::ToQString(SubroutineName()));
    ShowLinks();

    // The expanded height is known before the first collapse: a view closed collapsed keeps
    // the expanded place. The expanded layout is measured as such.
    m_bCollapsed = false;
    // m_bCollapsed has to be set before each ApplyLayout call, because the repaint at its end asks
    // FieldColour, which reads the flag. Mode 0 is expanded, 1 collapsed.
    ApplyLayout(0);
    m_nExpandedHeight = sizeHint().height();
    m_bCollapsed = true;
    ApplyLayout(1);
    m_ui->expandButton->setFocus();
    // Scanning starts last, so that a record finds the fields and the layout already in their
    // opening state.
    SetScanning(true);
}

// ---- Layout ----

void NxDlgViewDigitalPoint::ApplyLayout(int mode) {
    m_nLayoutMode = mode;
    const NxLumenApp* app = NxGetApp();
    const CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    // Read again at each layout change, so a setting altered while the view is open takes effect
    // at the next toggle. No application or no strategy counts as no redundancy.
    m_bRedundancy = strategy && strategy->IsControllerRedundancyEnabled();
    const bool expanded = mode == 0;
    const bool parameter = m_bInspectIsParam;
    const uint32_t kind = Kind();
    Ui::NxDlgViewDigitalPoint& ui = *m_ui;

    // The casts give the list one element type, since the controls are of different classes.
    for (QWidget* widget :
         {static_cast<QWidget*>(ui.nameLabel), static_cast<QWidget*>(ui.nameField),
          static_cast<QWidget*>(ui.typeLabel), static_cast<QWidget*>(ui.typeField),
          static_cast<QWidget*>(ui.unitLabel), static_cast<QWidget*>(ui.unitStatusField),
          static_cast<QWidget*>(ui.pointLabel), static_cast<QWidget*>(ui.pointStatusField),
          static_cast<QWidget*>(ui.pointSpin), static_cast<QWidget*>(ui.communicationHeading),
          static_cast<QWidget*>(ui.communicationLine), static_cast<QWidget*>(ui.valuesLine),
          static_cast<QWidget*>(ui.applyButton), static_cast<QWidget*>(ui.watchButton),
          static_cast<QWidget*>(ui.stateIvalSpin)})
        widget->setVisible(expanded);
    // A point offers the info and parent links; a subroutine parameter shows its chart and
    // subroutine instead.
    ui.moreInfoLink->setVisible(expanded && !parameter);
    ui.openParentLink->setVisible(expanded && !parameter);
    for (QWidget* widget :
         {static_cast<QWidget*>(ui.chartLabel), static_cast<QWidget*>(ui.chartField),
          static_cast<QWidget*>(ui.subroutineLabel), static_cast<QWidget*>(ui.subroutineField)})
        widget->setVisible(expanded && parameter);
    ui.ivalHeading->show();
    ui.xvalHeading->show();
    ui.stateLabel->show();
    // Inputs never write XVAL.
    ui.stateXvalSpin->setVisible(expanded && !m_bIsInput);

    // Redundancy hides the latches of an input altogether, but a time-proportional output keeps
    // its period and percent and loses just the Clear buttons below.
    const bool latchRows = ((kind & words::kPlainDigitalInput) && !m_bRedundancy) ||
                           ((kind & words::kPlainDigitalOutput) && IsTpo());
    for (QWidget* widget :
         {static_cast<QWidget*>(ui.feature1Label), static_cast<QWidget*>(ui.feature1IvalField),
          static_cast<QWidget*>(ui.feature1XvalField), static_cast<QWidget*>(ui.feature1IvalSpin),
          static_cast<QWidget*>(ui.feature2Label), static_cast<QWidget*>(ui.feature2IvalField),
          static_cast<QWidget*>(ui.feature2XvalField), static_cast<QWidget*>(ui.feature2IvalSpin)})
        widget->setVisible(expanded && latchRows);
    // Overrides the loop above. A spin steps between two values, which suits a latch but not a
    // typed period or percent.
    ui.feature1IvalSpin->setVisible(expanded && latchRows && !IsTpo());
    ui.feature2IvalSpin->setVisible(expanded && latchRows && !IsTpo());
    ui.feature1XvalSpin->setVisible(expanded && latchRows && !m_bIsInput && !IsTpo());
    ui.feature2XvalSpin->setVisible(expanded && latchRows && !m_bIsInput && !IsTpo());
    ui.clearFeature1Button->setVisible(expanded && latchRows && !m_bRedundancy);
    ui.clearFeature2Button->setVisible(expanded && latchRows && !m_bRedundancy);

    // A time-proportional output has no third row, as its values already fill rows 1 and 2. An
    // input needs a definition, which also supplies the row's label.
    const bool featureRow = ((kind & words::kPlainDigitalInput) && HasFeatureDefinition()) ||
                            ((kind & words::kPlainDigitalOutput) && (m_uFeature & kSingleFloatOutputs));
    ui.feature3Label->setVisible(expanded && featureRow);
    ui.clearFeature3Button->setVisible(expanded && featureRow && !m_bRedundancy);
    ui.qualityLabel->setVisible(expanded && !parameter && IsNewerFamilyUnit() && m_pChannelDefinition &&
                                (m_pChannelDefinition->GetTypeId() & kQualityChannel));
    // isVisibleTo answers for the label's own setting even while the dialog is still hidden, as it
    // may be during setup. isVisible would be false then and the field would stay hidden.
    ui.qualityField->setVisible(ui.qualityLabel->isVisibleTo(this));
    ui.indexNote->setVisible(
        expanded && featureRow &&
        (m_bHasIndexChannel || (kind & (words::kHighSpeedCounter | words::kHighSpeedQuadratureCounter))));

    // The value pair: expanded every row shown above; collapsed the feature pair of a point
    // with a feature value, else the state pair, on the state row.
    const bool featurePair = HasFeatureDefinition() &&
                             (!(kind & words::kPlainDigitalOutput) || (m_uFeature & kSingleFloatOutputs));
    // The form's top layout must remain a grid for this cast to hold.
    auto* grid = static_cast<QGridLayout*>(layout());
    // Expanded, the pair sits in row 12. Collapsed with a feature value it moves to row 9, where
    // the state fields are hidden below to make room. Collapsed without one it goes back to row 12
    // and is hidden.
    const int row = expanded || !featurePair ? 12 : 9;
    grid->removeWidget(ui.feature3IvalField);
    grid->removeWidget(ui.feature3XvalField);
    grid->addWidget(ui.feature3IvalField, row, 1);
    grid->addWidget(ui.feature3XvalField, row, 3);
    ui.feature3IvalField->setVisible(expanded ? featureRow : featurePair);
    ui.feature3XvalField->setVisible(expanded ? featureRow : featurePair);
    ui.stateIvalField->setVisible(expanded || !featurePair);
    ui.stateXvalField->setVisible(expanded || !featurePair);

    // The button's mode runs opposite to the layout mode: expanded is mode 0 here but 1 on the
    // button.
    ui.expandButton->SetMode(expanded ? 1 : 0);
    ui.expandButton->update();
    // Fields the refresh made editable keep their state; collapsed nothing is edited.
    for (int slot = kF3Ival; slot <= kF3Xval; ++slot)
        SetFieldColour(slot, m_crField[slot]);
    // Comes after all visibility changes, so the window fits the rows that remain.
    adjustSize();
}

// ---- Fields and colours ----

QLineEdit* NxDlgViewDigitalPoint::Field(int slot) const {
    // Callers use the result without a test, so each id in kSlotIds must belong to a line edit on
    // the form.
    return qobject_cast<QLineEdit*>(FindControl(this, kSlotIds[slot]));
}

// Returns -1 for a control that is no slot, which falls below the ranges the callers test and so
// counts as not editable.
int NxDlgViewDigitalPoint::SlotOf(int id) const {
    for (int slot = 0; slot < 10; ++slot)
        if (kSlotIds[slot] == id)
            return slot;
    return -1;
}

QColor NxDlgViewDigitalPoint::FieldColour(int id) const {
    const int slot = SlotOf(id);
    if (slot < 0)
        return {};
    // The grey is for display alone; m_crField keeps the real colour, which returns when the view
    // is expanded.
    if (m_bCollapsed && slot >= kF3Ival)
        return SysColor(palette(), NxSysColor::ButtonFace);
    return m_crField[slot];
}

// The focus policy is where editability is stored; SetValueFieldWritable sets it and
// OnFocusControlChanged acts on it through this method.
bool NxDlgViewDigitalPoint::IsEditable(int id) const {
    const QWidget* field = FindControl(this, id);
    return field && field->focusPolicy() == Qt::StrongFocus;
}

void NxDlgViewDigitalPoint::SetFieldColour(int slot, const QColor& colour) {
    // Stored before FieldColour is asked, since that reads the slot. In the collapsed view the
    // colour shown can differ from the one stored.
    m_crField[slot] = colour;
    QLineEdit* field = Field(slot);
    const QColor shown = FieldColour(kSlotIds[slot]);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, shown);
    // White text on red and black; the window text colour otherwise.
    palette.setColor(QPalette::Text, shown == kRed || shown == kBlack
                                         ? QColor(Qt::white)
                                         : SysColor(this->palette(), NxSysColor::WindowText));
    field->setPalette(palette);
}

// A field that is not writable still takes focus from a click, so its text can be selected, but
// Tab skips it and it does not pause the view. Read-only is left alone.
void NxDlgViewDigitalPoint::SetValueFieldWritable(QLineEdit* field, bool writable) {
    field->setFocusPolicy(writable ? Qt::StrongFocus : Qt::ClickFocus);
}

void NxDlgViewDigitalPoint::SetFieldText(QLineEdit* field, const QString& text) {
    // setText clears the selection and moves the cursor even for equal text, so an unchanged value
    // is left undisturbed between records.
    if (field->text() != text)
        field->setText(text);
}

// Sets spin, text and colour together. OnApply reads the spin and not the text, so the two must
// always agree.
void NxDlgViewDigitalPoint::ShowOnOffValue(int slot, NxUpDownControl* spin, bool on, bool readOnly) {
    QLineEdit* field = Field(slot);
    SetValueFieldWritable(field, !readOnly);
    spin->setEnabled(!readOnly);
    spin->SetPosition(on ? 2 : 1);
    SetFieldText(field, Text(on ? kOnText : kOffText));
    SetFieldColour(slot, on ? kCyan : kBlack);
}

// The raw values have not changed, so without the flag the comparison would keep the old text. The
// new format appears with the next record.
void NxDlgViewDigitalPoint::SetDisplayFormat(uint32_t flags) {
    m_nDisplayFormat = flags;
    m_bRepaintAll = true;
}

// Hex takes precedence over the sign. The bits of -1 give 0xFFFFFFFF in hex, -1 on the signed
// counters and 4294967295 on the rest. The step through uint32_t stops the sign spreading where
// long has 64 bits.
QString NxDlgViewDigitalPoint::FormatInteger(int32_t value) const {
    if (m_nDisplayFormat & NxDisplayFormat::kHexIntegers)
        return NxCodePage::ToQString(NxFormat("0x%08X", static_cast<uint32_t>(value)));
    if (m_uFeature & words::kQuadratureOrHighSpeedCounters)
        return NxCodePage::ToQString(NxFormat("%-10ld", static_cast<long>(value)));
    return NxCodePage::ToQString(
        NxFormat("%-10lu", static_cast<unsigned long>(static_cast<uint32_t>(value))));
}

// ---- Records ----

void NxDlgViewDigitalPoint::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t) {
    // A record of another type shows nothing but still reaches FinishRecord.
    auto* point = dynamic_cast<NxPointPollRecord*>(record.get());
    if (point) {
        const NxPointRecord& values = point->m_value;
        // A subroutine's context follows the chart that runs it, so the context is looked at again
        // when the chart or the strategy flag changes.
        const bool contextChanged = m_bRepaintAll || values.chartId != m_lastValues.chartId ||
                                    values.isStrategyItem != m_lastValues.isStrategyItem;
        if (contextChanged && !values.isStrategyItem && IsLocal())
            m_bHasContext = ShowContext(values);
        // A record with chart id -1 that is no strategy item paints no values.
        if (values.chartId != -1 || values.isStrategyItem) {
            // A change of error forces a full repaint. If XVAL is on both before and after an
            // error, its bits show no difference, and without this the dashes would remain.
            const bool full = m_bRepaintAll || PB::Error(values) != PB::Error(m_lastValues);
            ShowValues(values, full);
        }
        // Must follow ShowValues, which compares the new record with the old one.
        m_lastValues = values;
    }
    m_bRepaintAll = false;
    FinishRecord();
}

bool NxDlgViewDigitalPoint::ShowContext(const NxPointRecord& values) {
    const bool present = ShowChartContext(m_ui->chartField, values.chartId, values.isStrategyItem);
    m_ui->subroutineField->setEnabled(true);
    Ui::NxDlgViewDigitalPoint& ui = *m_ui;
    for (QWidget* widget :
         {static_cast<QWidget*>(ui.watchButton), static_cast<QWidget*>(ui.stateIvalSpin),
          static_cast<QWidget*>(ui.feature1IvalSpin), static_cast<QWidget*>(ui.feature2IvalSpin),
          static_cast<QWidget*>(ui.pointSpin), static_cast<QWidget*>(ui.moreInfoLink),
          static_cast<QWidget*>(ui.openParentLink), static_cast<QWidget*>(ui.clearFeature1Button),
          static_cast<QWidget*>(ui.clearFeature2Button), static_cast<QWidget*>(ui.clearFeature3Button)})
        widget->setEnabled(present);
    for (int slot = 0; slot < 10; ++slot)
        if (slot != kF3Ival)
            Field(slot)->setEnabled(present);
    if (!present) {
        // The XVAL spins are just switched off here. Whether they may be on depends on the point's
        // kind, so enabling them is left to ShowOnOffValue.
        for (NxUpDownControl* spin : {ui.stateXvalSpin, ui.feature1XvalSpin, ui.feature2XvalSpin})
            spin->setEnabled(false);
        for (int slot = 0; slot < 10; ++slot) {
            SetFieldColour(slot, SysColor(palette(), NxSysColor::ButtonFace));
            Field(slot)->clear();
        }
    }
    return present;
}

void NxDlgViewDigitalPoint::ShowValues(const NxPointRecord& values, bool full) {
    Ui::NxDlgViewDigitalPoint& ui = *m_ui;
    const int16_t error = PB::Error(values);
    const uint8_t status = PB::Status(values);
    const bool statusChanged = full || PB::Differs(values, m_lastValues, PB::kStatus, 1);
    if (statusChanged) {
        // An error outranks the enable bit: a unit that is enabled but has an error shows red.
        if (error) {
            SetFieldText(ui.unitStatusField, tr(kDisabledByError));
            SetFieldColour(kUnitSlot, kRed);
        } else if (status & PB::kUnitEnabled) {
            SetFieldText(ui.unitStatusField, Text(kEnabledText));
            SetFieldColour(kUnitSlot, kGreen);
        } else {
            SetFieldText(ui.unitStatusField, Text(kDisabledText));
            SetFieldColour(kUnitSlot, kYellow);
        }
        const bool enabled = status & PB::kPointEnabled;
        // The spin is moved along with the text because OnApply takes the enable state from it.
        ui.pointSpin->SetPosition(enabled ? 2 : 1);
        SetFieldText(ui.pointStatusField, Text(enabled ? kEnabledText : kDisabledText));
        SetFieldColour(kPointSlot, enabled ? kGreen : kRed);
    }

    const uint32_t kind = Kind();
    if (!HasNoState()) {
        const uint8_t ival = PB::Read<uint8_t>(values, PB::kIvalBits);
        // State and both latches share one byte, so a change in one of them repaints all three.
        if (full || PB::Differs(values, m_lastValues, PB::kIvalBits, 1)) {
            ShowOnOffValue(kStateIval, ui.stateIvalSpin, ival & PB::kState, false);
            if (kind & words::kPlainDigitalInput) {
                ShowOnOffValue(kF1Ival, ui.feature1IvalSpin, ival & PB::kOnLatch, false);
                ShowOnOffValue(kF2Ival, ui.feature2IvalSpin, ival & PB::kOffLatch, false);
            }
        }
        const uint8_t xval = PB::Read<uint8_t>(values, PB::kXvalBits);
        if (error) {
            // Once is enough, since OnDebugValues asks for a full repaint whenever the error
            // changes. Withdrawing the writable state keeps Tab from stopping in fields that hold
            // dashes.
            if (full) {
                for (int slot : {kStateXval, kF1Xval, kF2Xval, kF3Xval}) {
                    SetFieldText(Field(slot), tr(kUnavailable));
                    SetFieldColour(slot, SysColor(palette(), NxSysColor::Window));
                    SetValueFieldWritable(Field(slot), false);
                }
                for (NxUpDownControl* spin : {ui.stateXvalSpin, ui.feature1XvalSpin, ui.feature2XvalSpin})
                    spin->setEnabled(false);
            }
        } else if (full || PB::Differs(values, m_lastValues, PB::kXvalBits, 1)) {
            // The external state can be written on outputs alone; external latches are shown
            // read-only.
            ShowOnOffValue(kStateXval, ui.stateXvalSpin, xval & PB::kState, !(kind & words::kDigitalOutputs));
            if (kind & words::kPlainDigitalInput) {
                ShowOnOffValue(kF1Xval, ui.feature1XvalSpin, xval & PB::kOnLatch, true);
                ShowOnOffValue(kF2Xval, ui.feature2XvalSpin, xval & PB::kOffLatch, true);
            }
        }
    } else {
        // Repeated for each record because ShowContext may just have enabled these fields again.
        for (int slot : {kStateIval, kStateXval, kF1Ival, kF1Xval, kF2Ival, kF2Xval}) {
            Field(slot)->setEnabled(false);
            SetFieldColour(slot, SysColor(palette(), NxSysColor::ButtonFace));
        }
        ui.clearFeature1Button->setEnabled(false);
        ui.clearFeature2Button->setEnabled(false);
    }

    // Quality exists for a point on a newer family unit, not for a subroutine parameter.
    if (!m_bInspectIsParam && IsNewerFamilyUnit() &&
        (full || PB::Quality(values) != PB::Quality(m_lastValues)))
        ui.qualityField->setText(NxCodePage::ToQString(NxIoPoint::GetStatusText(PB::Quality(values))));
    ShowFeatureValues(values, full);
}

// Picks the fields by kind: four floats for a time-proportional output, one float pair for other
// outputs, and one integer or float pair for inputs. Without a feature definition nothing is
// shown.
void NxDlgViewDigitalPoint::ShowFeatureValues(const NxPointRecord& values, bool full) {
    if (!m_pFeatureDefinition)
        return;
    const bool error = PB::Error(values) != 0;
    const QColor window = SysColor(palette(), NxSysColor::Window);
    // A NaN differs even from itself, so such a value is painted again with each record.
    auto floatChanged = [&](size_t offset) {
        return full || PB::Float(values, offset) != PB::Float(m_lastValues, offset);
    };
    // Setting the window colour also removes the edited mark from the field.
    auto showFloat = [&](int slot, size_t offset, const char* format, bool writable) {
        SetFieldText(Field(slot), NxCodePage::ToQString(NxFormat(format, PB::Float(values, offset))));
        SetValueFieldWritable(Field(slot), writable);
        SetFieldColour(slot, window);
    };
    auto showUnavailable = [&](int slot) {
        SetFieldText(Field(slot), tr(kUnavailable));
        SetValueFieldWritable(Field(slot), false);
        SetFieldColour(slot, window);
    };

    const uint32_t kind = Kind();
    if (kind & words::kPlainDigitalOutput) {
        if (IsTpo()) {
            // This format keeps three significant digits with trailing zeros, padded to ten
            // places: 50 shows as 50.0 and 2.5 as 2.50. The single-value format further down drops
            // trailing zeros, so 2.5 stays 2.5.
            if (floatChanged(PB::kIval))
                showFloat(kF1Ival, PB::kIval, "%-#10.3G", true);
            if (floatChanged(PB::kIval2))
                showFloat(kF2Ival, PB::kIval2, "%-#10.3G", true);
            if (error) {
                showUnavailable(kF1Xval);
                showUnavailable(kF2Xval);
            } else {
                if (floatChanged(PB::kXval))
                    showFloat(kF1Xval, PB::kXval, "%-#10.3G", true);
                if (floatChanged(PB::kXval2))
                    showFloat(kF2Xval, PB::kXval2, "%-#10.3G", true);
            }
        } else {
            if (floatChanged(PB::kIval))
                showFloat(kF3Ival, PB::kIval, "%-1.7g", true);
            if (error)
                showUnavailable(kF3Xval);
            else if (floatChanged(PB::kXval))
                showFloat(kF3Xval, PB::kXval, "%-1.7g", true);
        }
        return;
    }
    if (!(kind & words::kPlainDigitalInput))
        return;
    // What can be written on an input depends on its kind and not on the values, so a full repaint
    // is enough to set it.
    if (full) {
        SetValueFieldWritable(Field(kF3Ival), true);
        SetValueFieldWritable(Field(kF3Xval), false);
        SetFieldColour(kF3Ival, window);
        SetFieldColour(kF3Xval, SysColor(palette(), NxSysColor::ButtonFace));
    }
    const bool integer = m_uFeature & kIntegerFeatures;
    // Integers lie at the same offsets as floats and are compared as four raw bytes. Read as
    // floats, some counts would be NaN and seem to change with every record.
    auto changed = [&](size_t offset) {
        return integer ? full || PB::Differs(values, m_lastValues, offset, 4) : floatChanged(offset);
    };
    auto text = [&](size_t offset) {
        return integer ? FormatInteger(PB::Integer(values, offset))
                       : NxCodePage::ToQString(NxFormat("%-1.7g", PB::Float(values, offset)));
    };
    if (changed(PB::kIval))
        SetFieldText(m_ui->feature3IvalField, text(PB::kIval));
    if (error) {
        SetFieldText(m_ui->feature3XvalField, tr(kUnavailable));
    } else if (changed(PB::kXval)) {
        SetFieldText(m_ui->feature3XvalField, text(PB::kXval));
    }
}

// ---- Editing ----

void NxDlgViewDigitalPoint::OnFocusControlChanged(int id) {
    // Leaves out the unit status, which is slot 0, and controls without a slot, which give -1.
    const bool valueField = SlotOf(id) >= kPointSlot;
    if (valueField && IsEditable(id)) {
        // Moving on to another editable field returns here too, so a paused view stays paused. In
        // the collapsed view focus does not pause.
        if (!m_bCollapsed && IsScanning())
            Pause();
        return;
    }
    // Focus on an enabled Apply must not resume: a fresh record could overwrite the edits before
    // OnApply reads them. Any other control that is not editable ends the pause.
    if (!IsScanning() && !(id == kApplyId && m_ui->applyButton->isEnabled()))
        Resume();
}

void NxDlgViewDigitalPoint::Pause() {
    SetScanning(false);
}

void NxDlgViewDigitalPoint::OnSpin(NxUpDownControl* spin, int position) {
    Ui::NxDlgViewDigitalPoint& ui = *m_ui;
    // The last branch stands for feature2XvalSpin without a test, so a further spin needs a branch
    // of its own before it.
    QLineEdit* field = spin == ui.pointSpin          ? ui.pointStatusField
                       : spin == ui.stateIvalSpin    ? ui.stateIvalField
                       : spin == ui.stateXvalSpin    ? ui.stateXvalField
                       : spin == ui.feature1IvalSpin ? ui.feature1IvalField
                       : spin == ui.feature1XvalSpin ? ui.feature1XvalField
                       : spin == ui.feature2IvalSpin ? ui.feature2IvalField
                                                     : ui.feature2XvalField;
    // The focus in the field pauses the view before the text changes, so the change marks it.
    field->setFocus();
    // Covers the case where setFocus brought no pause. While scanning, OnValueEdited would take
    // the new text for a refresh and leave Apply disabled.
    if (IsScanning() && !m_bCollapsed)
        Pause();
    if (spin == ui.pointSpin)
        field->setText(Text(position == 2 ? kEnabledText : kDisabledText));
    else
        field->setText(Text(position == 2 ? kOnText : kOffText));
}

void NxDlgViewDigitalPoint::OnValueEdited(int id) {
    // While scanning, text changes come from records and are not edits.
    if (IsScanning())
        return;
    const int slot = SlotOf(id);
    if (slot < kPointSlot)
        return;
    SetFieldColour(slot, kEdited);
    m_ui->applyButton->setEnabled(true);
    // As the default button, Apply also answers the Enter key.
    m_ui->applyButton->setDefault(true);
}

// Accepts 0 up to high. On failure the copy stays unchanged and false tells OnApply to stop.
bool NxDlgViewDigitalPoint::ReadFloat(QLineEdit* field, const char* name, float high, NxPointRecord& copy,
                                      size_t offset) {
    float value = 0.0f;
    if (!ValidateFloatEntry(&value, field, name, 0.0f, high, /*alwaysCheck=*/true))
        return false;
    PB::Write(copy, offset, value);
    return true;
}

void NxDlgViewDigitalPoint::OnApply() {
    Ui::NxDlgViewDigitalPoint& ui = *m_ui;
    // Starting from the last record keeps the values that no control below replaces.
    NxPointRecord copy = m_lastValues;
    PB::Write<int16_t>(copy, PB::kError, 0);
    // The status byte is written whole: position 1 gives 0x00 and position 2 gives 0xFF.
    PB::Write<uint8_t>(copy, PB::kStatus, ui.pointSpin->Position() == 1 ? 0x00 : 0xFF);
    // Changes one bit and keeps its neighbours, as state and latches share a byte: clearing 0x01
    // in 0x05 leaves 0x04.
    auto setBit = [&](size_t offset, uint8_t bit, bool on) {
        const uint8_t bits = PB::Read<uint8_t>(copy, offset);
        PB::Write<uint8_t>(copy, offset, on ? bits | bit : bits & ~bit);
    };
    const uint32_t kind = Kind();
    setBit(PB::kIvalBits, PB::kState, ui.stateIvalSpin->Position() == 2);
    if (kind & words::kPlainDigitalInput) {
        setBit(PB::kIvalBits, PB::kOnLatch, ui.feature1IvalSpin->Position() == 2);
        setBit(PB::kIvalBits, PB::kOffLatch, ui.feature2IvalSpin->Position() == 2);
    }
    // For an input the XVAL bits stay as last read.
    if (kind & words::kDigitalOutputs)
        setBit(PB::kXvalBits, PB::kState, ui.stateXvalSpin->Position() == 2);

    // After an error the XVAL fields hold dashes that would fail validation, so they are not read
    // and the copy keeps the last XVAL values.
    const bool lastError = PB::Error(m_lastValues) != 0;
    if ((kind & words::kPlainDigitalOutput) && m_pFeatureDefinition) {
        if (IsTpo()) {
            // The first invalid entry ends OnApply before anything is sent, and the later fields
            // are not checked. The percent is limited to 100.
            if (!ReadFloat(ui.feature1IvalField, "TPO Period IVAL", kFeatureFloatHigh, copy, PB::kIval) ||
                !ReadFloat(ui.feature2IvalField, "TPO Percent IVAL", 100.0f, copy, PB::kIval2))
                return;
            if (!lastError &&
                (!ReadFloat(ui.feature1XvalField, "TPO Period XVAL", kFeatureFloatHigh, copy, PB::kXval) ||
                 !ReadFloat(ui.feature2XvalField, "TPO Percent XVAL", 100.0f, copy, PB::kXval2)))
                return;
        } else {
            const std::string name = m_pFeatureDefinition->GetName();
            if (!ReadFloat(ui.feature3IvalField, name.c_str(), kFeatureFloatHigh, copy, PB::kIval))
                return;
            if (!lastError &&
                !ReadFloat(ui.feature3XvalField, name.c_str(), kFeatureFloatHigh, copy, PB::kXval))
                return;
        }
    }
    if ((kind & words::kPlainDigitalInput) && m_pFeatureDefinition) {
        const std::string name = m_pFeatureDefinition->GetName();
        // The range follows the feature: 4000000000 is accepted for an unsigned one but not for a
        // signed counter, which ends at 2147483647. Each branch writes the same four bytes at
        // kIval.
        if (m_uFeature & kUnsignedFeatures) {
            uint32_t value = 0;
            if (!ValidateUnsignedEntry(&value, ui.feature3IvalField, name.c_str(), 0, 0xFFFFFFFFu))
                return;
            PB::Write(copy, PB::kIval, value);
        } else if (m_uFeature & words::kQuadratureOrHighSpeedCounters) {
            int32_t value = 0;
            if (!ValidateIntegerEntry(&value, ui.feature3IvalField, name.c_str(), INT32_MIN, INT32_MAX))
                return;
            PB::Write(copy, PB::kIval, value);
        } else if (!ReadFloat(ui.feature3IvalField, name.c_str(), kFeatureFloatHigh, copy, PB::kIval)) {
            return;
        }
    }

    // Reached when every entry read has passed, so a point is not written with part of its edits.
    WritePointAndResume(copy);
}

void NxDlgViewDigitalPoint::OnClearFeature(int row) {
    const bool output = Kind() & words::kPlainDigitalOutput;
    // Rows 1 and 2 give codes 0 and 1 on an input but 3 and 4 on an output; row 3 gives 2 on both.
    // Clearing row 2 of an output therefore sends 4.
    const int code = row == 1 ? (output ? 3 : 0) : row == 2 ? (output ? 4 : 1) : 2;
    // Goes straight to the engine without waiting for Apply, and does nothing when there is no
    // engine.
    if (NxDebugDude* engine = Engine())
        engine->ClearPointFeature(m_pItem.get(), code, m_bInspectIsParam, m_nInspectParamIndex,
                                  m_nInspectScope, m_InspectSubroutinePath, 0);
}

void NxDlgViewDigitalPoint::OnAddWatch() {
    std::vector<NxWatchType> portions;
    m_pItem->GetWatchTypes(portions);
    // An input of the signed features watches its value, any other point its state.
    const uint32_t portion = m_bIsInput && HasNoState() ? 8 : 1;
    // With more than one portion to choose from, the dialog opens without trying the direct way.
    // It also opens when the direct way reports failure.
    if (portions.size() > 1 || !NxDlgAddWatch::AddToOnlyWatchWindow(*m_pItem, portion))
        NxLiveInspectDialog::OnAddWatch();
}
