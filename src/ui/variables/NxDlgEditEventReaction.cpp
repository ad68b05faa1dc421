/*
 * Edits one event/reaction of an I/O unit: an event definition with its item and value, and a
 * reaction definition with its own. The chosen definition on each side decides which rows show and
 * how the value is read, so the type handlers run before stored values are loaded. Mask values
 * live in two 32-bit members and are drawn from there, while the other values live in their edit
 * fields. OK reads the controls into a working copy, stopping at the first refusal, and hands that
 * copy to ApplyEventReactionEdit. Item names typed but not listed can be created on the way
 * through the application's item on the fly.
 */
#include "ui/variables/NxDlgEditEventReaction.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "database/NxDataDude.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxEventDefinition.h"
#include "definitions/NxReactionDefinition.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxItemAccess.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxComboBox.h"
#include "ui/controls/NxEditControl.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui_NxDlgEditEventReaction.h"

#include <QButtonGroup>

#include <bit>
#include <iterator>

namespace words = NxTypeMaskWords;

namespace {

// An id in the string table. The window position is saved and restored under the string itself, so
// changing that text loses positions kept under the old one.
constexpr int kPlaceName = 162;
constexpr int kCaptionAdd = 364;
constexpr int kCaptionEdit = 365;
constexpr int kMustOnPrompt = 361;
constexpr int kMustOffPrompt = 362;
constexpr int kValueTypePrompt = 363;
constexpr int kEndpointPrompt = 369;
constexpr int kEventItemGone = 366;
constexpr int kReactionItemGone = 367;
constexpr int kNoName = 368;
constexpr int kNoEventItem = 2654;
constexpr int kNoReactionItem = 2655;
constexpr int kCannotCreate = 350;
constexpr int kCreateItem = 351;
// ApplyEventReactionEdit can refuse a name for these reasons; OnOK turns the result into one of
// these string ids and shows it on the name field.
constexpr NxNameRefusalMessages kNameRefusals{.invalidName = 449, .nameExists = 360, .reservedName = 2921};
constexpr int kStepsReaction = 25; // the reaction whose value is a rate of the point's span
constexpr const char* kNoDefinitions = "Please select an event type and a reaction type.";
constexpr const char* kHostSetpointOnly = "A PID loop that uses Host for the setpoint must be used.";

// The value types, in the order of their codes.
constexpr int kValueTypes[] = {352, 353, 354, 355, 356};
// The last code of kValueTypes. An event value of this type is not held to the point's scaled
// range in ReadControls.
constexpr int kTotal = 4;

// Control ids, not string ids. OnInitDialog copies them to m_LockedControls in online mode, just
// before it calls DisableLockedControls.
constexpr int kLockedControls[] = {1951, 1952, 1953, 1954, 1955, 1956, 1958, 1959, 1961, 1962,
                                   1964, 1965, 1967, 1968, 1970, 1971, 1973, 1974, 1975, 1976,
                                   1977, 1978, 1979, 1980, 1981, 1982, 1983, 1984, 1985, 1986};

QString Text(int id) {
    return NxCodePage::ToQString(NxStrings::Get(id));
}

QString Qs(const std::string& text) {
    return NxCodePage::ToQString(text);
}

// Text that the code page cannot express becomes an empty string, so such a name is refused by
// ReadControls as if none had been entered.
std::string Bytes(const QString& text) {
    return NxCodePage::FromQString(text).value_or(std::string());
}

// The items a definition's item mask names are walked in the list of this class.
NxTypeMask WalkedClass(const NxTypeMask& itemMask) {
    // The first matching test wins, so the order matters for a mask that names several classes.
    // The result only picks the list to walk; FillItemList still tests each item against the full
    // mask.
    if (itemMask.GetWord(0) & words::kDigitalInputFeatures)
        return NxTypeMask(words::kDigitalInputFeatures, 0, 0, 0, 0);
    if (itemMask.GetWord(1) & words::kAnalogInputOrOutput)
        return NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0);
    if (itemMask.GetWord(1) & words::kEventReactions)
        return NxTypeMask(0, words::kEventReactions, 0, 0, 0);
    if (itemMask.GetWord(1) & words::kEventReactionGroup)
        return NxTypeMask(0, words::kEventReactionGroup, 0, 0, 0);
    if (itemMask.GetWord(1) & NxPidLoop::kOlderKind)
        return NxTypeMask(0, NxPidLoop::kOlderKind, 0, 0, 0);
    if (itemMask.GetWord(0) & words::kPlainDigitalOutput)
        return NxTypeMask(words::kPlainDigitalOutput, 0, 0, 0, 0);
    // An empty mask means there is nothing to walk, and FillItemList then leaves its list without
    // entries.
    return NxTypeMask();
}

// The unit an item of a unit belongs to; -1 for other items.
int OwningUnitOf(const NxLumenItem& item) {
    if (const auto* point = dynamic_cast<const NxIoPoint*>(&item))
        return point->GetOwningUnitId();
    if (const auto* loop = dynamic_cast<const NxPidLoop*>(&item))
        return loop->GetUnitId();
    if (const auto* eventReaction = dynamic_cast<const NxEventReaction*>(&item))
        return eventReaction->GetUnitId();
    if (const auto* group = dynamic_cast<const NxEventReactionGroup*>(&item))
        return group->GetUnitId();
    return -1;
}

// Kinds 1 and 2 are whole numbers and 3 is a float. Other kinds keep the field's present format,
// but the text is cleared in every case, so an entry made for one definition is not carried over
// to the next.
void SetValueKind(QLineEdit* field, int kind) {
    auto* edit = dynamic_cast<NxEditControl*>(field);
    if (edit && (kind == 1 || kind == 2))
        edit->SetValueKind(NxEditControl::kInteger);
    else if (edit && kind == 3)
        edit->SetValueKind(NxEditControl::kFloat);
    field->clear();
}

// A stored value shown by its kind.
QString ValueText(int kind, uint32_t value) {
    // Values are stored as 32 raw bits, and the kind says how to read them: 1 unsigned, 2 signed,
    // 3 the bits of a float. The bits 0xFFFFFFFF are 4294967295 as kind 1 and -1 as kind 2;
    // 0x3F800000 as kind 3 shows as 1. Other kinds, masks among them, give an empty text.
    switch (kind) {
    case 1:
        return Qs(NxFormat("%lu", value));
    case 2:
        return Qs(NxFormat("%ld", static_cast<int32_t>(value)));
    case 3:
        return Qs(NxFormat("%-1.7g", static_cast<double>(std::bit_cast<float>(value))));
    }
    return {};
}

// The range a value of an analog point takes: an input's module limits extrapolated over its
// scaled range, any other point's scaled range. False when the point is missing.
bool AnalogRange(int pointId, float& low, float& high) {
    std::unique_ptr<NxLumenItem> item =
        NxItemAccess::FindStrategyItem(pointId, NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0));
    const auto* point = dynamic_cast<const NxAnalogPoint*>(item.get());
    if (!point)
        return false;
    // The outputs are written only once the point is found, so on false the caller's low and high
    // are unchanged.
    low = point->GetZeroScaleValue();
    high = point->GetFullScaleValue();
    if (!(point->GetTypeMask().GetWord(1) & words::kAnalogInput))
        return true;
    NxDefinitionLists* lists = NxItemAccess::Definitions();
    const NxAnalogModuleDefinition* module =
        lists ? lists->m_AnalogInputs.FindById(point->GetDefinitionId()) : nullptr;
    // Without a module definition the scaled range stands as it is. Equal range ends are caught
    // here too, because the factor below divides by their difference.
    if (!module || module->GetRangeHigh() == module->GetRangeLow())
        return true;
    // low is overwritten before high is worked out, so its first value is kept. With a scaling of
    // 0 to 100, a module range of 4 to 20 and limits of 3 and 21, the factor is 100 / 16 = 6.25,
    // low becomes -6.25 and high 17 * 6.25 = 106.25.
    const float scaledLow = low;
    const float factor = (high - low) / (module->GetRangeHigh() - module->GetRangeLow());
    low = scaledLow + (module->GetLowerLimit() - module->GetRangeLow()) * factor;
    high = scaledLow + (module->GetUpperLimit() - module->GetRangeLow()) * factor;
    return true;
}

// The width of the point's scaled range, without the module limits that AnalogRange adds. A
// missing point gives 0.
float Span(int pointId) {
    std::unique_ptr<NxLumenItem> item =
        NxItemAccess::FindStrategyItem(pointId, NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0));
    const auto* point = dynamic_cast<const NxAnalogPoint*>(item.get());
    return point ? point->GetFullScaleValue() - point->GetZeroScaleValue() : 0.0f;
}

} // namespace

NxDlgEditEventReaction::NxDlgEditEventReaction(const NxEventReactionEdit& edit, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgEditEventReaction>()), m_edit(edit) {
    m_ui->setupUi(this);
    // Radio buttons under one parent exclude each other by default; a group for each yes/no pair
    // keeps the scan choice and the interrupt choice independent.
    m_pScanGroup = new QButtonGroup(this);
    m_pScanGroup->addButton(m_ui->scanYesRadio);
    m_pScanGroup->addButton(m_ui->scanNoRadio);
    m_pInterruptGroup = new QButtonGroup(this);
    m_pInterruptGroup->addButton(m_ui->interruptYesRadio);
    m_pInterruptGroup->addButton(m_ui->interruptNoRadio);
    // For an existing item the unit and number come from the database, not from the caller. This
    // has to precede the unit lookup below, which uses the unit id.
    if (!m_edit.m_bNew) {
        if (std::unique_ptr<NxEventReaction> stored = FindStoredEventReaction(m_edit.m_nItemId)) {
            m_edit.m_nUnitId = stored->GetUnitId();
            m_edit.m_byNumber = stored->GetNumber();
        }
    }
    NxItemAccess::UnitCopy unit(m_edit.m_nUnitId);
    const uint32_t word2 = unit ? unit.Item().GetTypeMask().GetWord(2) : 0;
    // The pair selects the family of event and reaction definitions that fits the unit. A missing
    // unit is looked up with a type word of 0.
    m_nPair = NxDefinitionLists::PairOfUnitKind(word2);
    for (QComboBox* list : {m_ui->eventItemCombo, m_ui->reactionItemCombo}) {
        auto* filter = new NxComboBox(this, 0, ControlIdOf(list));
        filter->SetAllowBlank(0);
        filter->setMaxLength(50);
    }
    WireStandardButtons();
    // From here on a change of a type list runs its handler, which is why FillTypeLists blocks
    // signals while it adds rows.
    connect(m_ui->eventTypeCombo, &QComboBox::currentIndexChanged, this,
            &NxDlgEditEventReaction::OnEventTypeChanged);
    connect(m_ui->reactionTypeCombo, &QComboBox::currentIndexChanged, this,
            &NxDlgEditEventReaction::OnReactionTypeChanged);
    connect(m_ui->eventMaskButton, &QPushButton::clicked, this,
            &NxDlgEditEventReaction::OnConfigureEventMask);
    connect(m_ui->reactionMaskButton, &QPushButton::clicked, this,
            &NxDlgEditEventReaction::OnConfigureReactionMask);
    const QRadioButton* eventRadixes[] = {m_ui->eventRadixDecimalRadio, m_ui->eventRadixHexRadio,
                                          m_ui->eventRadixBinaryRadio};
    const QRadioButton* reactionRadixes[] = {m_ui->reactionRadixDecimalRadio, m_ui->reactionRadixHexRadio,
                                             m_ui->reactionRadixBinaryRadio};
    // The loop index is the radix code that MaskText takes: 0 decimal, 1 hexadecimal, 2 binary.
    // The arrays above must keep that order.
    for (int radix = 0; radix < 3; ++radix) {
        connect(eventRadixes[radix], &QRadioButton::clicked, this, [this, radix] { OnEventRadix(radix); });
        connect(reactionRadixes[radix], &QRadioButton::clicked, this,
                [this, radix] { OnReactionRadix(radix); });
    }
}

// Defined here because deleting the unique_ptr needs the complete Ui class, which this source
// includes.
NxDlgEditEventReaction::~NxDlgEditEventReaction() = default;

std::string NxDlgEditEventReaction::MaskText(uint16_t mask, int radix) {
    // Mask 10 gives "A" for radix 1, "1010" for radix 2 and "10" for any other radix.
    if (radix == 1)
        return NxFormat("%X", static_cast<unsigned>(mask));
    if (radix != 2)
        return NxFormat("%u", static_cast<unsigned>(mask));
    std::string bits;
    // Goes from the highest bit down and writes nothing until the first 1, which drops leading
    // zeros. Mask 0 never writes a digit, so the return supplies "0".
    for (int bit = 15; bit >= 0; --bit)
        if (!bits.empty() || (mask >> bit) & 1)
            bits += ((mask >> bit) & 1) ? '1' : '0';
    return bits.empty() ? "0" : bits;
}

// One template serves event and reaction definitions, since both offer the same getters; the row
// code can then treat the two sides alike. With no definition the result is a default Side, so
// callers need no null test.
template <class Definition>
NxDlgEditEventReaction::Side NxDlgEditEventReaction::SideOf(const Definition* definition) {
    Side side;
    if (definition) {
        side.itemMask = definition->GetOperandTypeMask();
        side.itemPrompt = definition->GetOperandPrompt();
        side.valueKind = definition->GetValueType();
        side.valuePrompt = definition->GetValuePrompt();
        side.hasValueType = definition->HasValueType();
    }
    return side;
}

NxDlgEditEventReaction::Side NxDlgEditEventReaction::EventSide() const {
    return SideOf(m_pEventDefinition);
}

NxDlgEditEventReaction::Side NxDlgEditEventReaction::ReactionSide() const {
    return SideOf(m_pReactionDefinition);
}

// ---- Opening ----

void NxDlgEditEventReaction::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    // The rows that depend on a definition start hidden. The type handlers called further down
    // show those the chosen definitions use; if a handler finds no chosen type, its rows stay
    // hidden.
    for (QWidget* control : findChildren<QWidget*>()) {
        const int id = ControlIdOf(control);
        if ((id >= 1957 && id <= 1964) || (id >= 1966 && id <= 1973) || id == 1978 || id == 1979 ||
            id == 1980)
            control->hide();
    }
    setWindowTitle(Text(m_edit.m_bNew ? kCaptionAdd : kCaptionEdit));
    NxAppCore* app = NxGetAppCore();
    // A caller that wants a new item under a given name leaves a named placeholder on the fly, as
    // OfferToCreateItem does for points and loops. The name is taken over only if the placeholder
    // is an event/reaction.
    if (NxLumenItem* pending = app ? app->GetItemOnTheFly() : nullptr;
        m_edit.m_bNew && pending && pending->GetTypeMask().Intersects(NxEventReaction::AllEventReactions()) &&
        !pending->GetName().empty())
        m_ui->nameEdit->setText(Qs(pending->GetName()));
    RestoreWindowPosition(NxStrings::Get(kPlaceName), false);
    std::unique_ptr<NxEventReaction> stored =
        m_edit.m_bNew ? nullptr : FindStoredEventReaction(m_edit.m_nItemId);
    FillTypeLists(stored ? stored->GetEventDefinitionId() : -1,
                  stored ? stored->GetReactionDefinitionId() : -1);
    // Called by hand because FillTypeLists made its selection with signals blocked. The handlers
    // set the definitions and fill the item lists, both of which LoadStoredItem depends on.
    OnEventTypeChanged();
    OnReactionTypeChanged();
    m_ui->eventRadixDecimalRadio->setChecked(true);
    m_ui->reactionRadixDecimalRadio->setChecked(true);
    for (QComboBox* list : {m_ui->eventValueTypeCombo, m_ui->reactionValueTypeCombo}) {
        const QSignalBlocker quiet(list);
        // Each code equals its row number, which lets LoadStoredItem select a stored value type by
        // index while ReadControls reads it back from the row's data.
        for (int code = 0; code < static_cast<int>(std::size(kValueTypes)); ++code)
            list->addItem(Text(kValueTypes[code]), code);
        list->setCurrentIndex(0);
    }
    if (m_edit.m_bNew) {
        m_ui->interruptNoRadio->setChecked(true);
        m_ui->scanYesRadio->setChecked(true);
        m_ui->enableCheck->setChecked(true);
    } else if (stored) {
        // Comes after the type handlers, because they clear the value fields and refill the item
        // lists and would wipe the loaded values.
        LoadStoredItem();
    }
    // Loading only sets the mask members, so the mask texts are drawn here, after both paths. A
    // new item shows the members' starting values.
    ShowMasks();
    if (app && app->GetMode() == NxAppCore::modeOnline) {
        m_LockedControls.assign(std::begin(kLockedControls), std::end(kLockedControls));
        DisableLockedControls();
    }
}

void NxDlgEditEventReaction::LoadStoredItem() {
    // Read without a null test: the caller has just found the same item, and that is a
    // precondition of this method.
    const std::unique_ptr<NxEventReaction> stored = FindStoredEventReaction(m_edit.m_nItemId);
    m_ui->eventValueTypeCombo->setCurrentIndex(stored->GetEventValueType());
    m_ui->reactionValueTypeCombo->setCurrentIndex(stored->GetReactionValueType());
    m_ui->nameEdit->setText(Qs(stored->GetName()));
    m_ui->descriptionEdit->setText(Qs(stored->GetDescription()));
    (stored->IsInterruptOnEvent() ? m_ui->interruptYesRadio : m_ui->interruptNoRadio)->setChecked(true);
    (stored->IsScanOnRun() ? m_ui->scanYesRadio : m_ui->scanNoRadio)->setChecked(true);
    m_ui->enableCheck->setChecked(stored->IsEnabled() != 0);
    // No control shows the security value. It is kept here and written back by ReadControls.
    m_nSecurity = stored->GetSecurity();
    const Side event = EventSide();
    const Side reaction = ReactionSide();
    // A definition without an item mask has no item to look for. When the stored item is no longer
    // in the list, the user is told and the dialog stays open; OK then insists on a listed item.
    if (event.itemMask.IsNonEmpty() &&
        !NxPidLists::SelectExactId(m_ui->eventItemCombo, m_EventItems, stored->GetEventOperandId()))
        NxMessageBox(kEventItemGone, MB_OK);
    if (reaction.itemMask.IsNonEmpty() &&
        !NxPidLists::SelectExactId(m_ui->reactionItemCombo, m_ReactionItems, stored->GetReactionOperandId()))
        NxMessageBox(kReactionItemGone, MB_OK);
    // Kind 4 packs two 16-bit masks into the value. They go to the member that ShowMasks and
    // ReadControls use, not to the value field.
    if (event.valueKind == 4)
        m_dwEventMasks = stored->GetEventValue();
    else
        m_ui->eventValueEdit->setText(ValueText(event.valueKind, stored->GetEventValue()));
    if (reaction.valueKind == 4)
        m_dwReactionMasks = stored->GetReactionValue();
    else
        m_ui->reactionValueEdit->setText(ValueText(reaction.valueKind, stored->GetReactionValue()));
    // The second value has its own kind. Without a reaction definition the kind is -1, for which
    // ValueText gives an empty text.
    const int endpointKind = m_pReactionDefinition ? m_pReactionDefinition->GetValue2Type() : -1;
    m_ui->endpointEdit->setText(ValueText(endpointKind, stored->GetReactionValue2()));
}

void NxDlgEditEventReaction::FillTypeLists(int eventId, int reactionId) {
    NxDefinitionLists* lists = NxItemAccess::Definitions();
    // Guards the index into the definition arrays: without a pair the loops do not run and both
    // type lists stay empty.
    const bool family = lists && m_nPair != NxDefinitionLists::NoPair;
    {
        // Adding the first row to an empty combo box makes it current and would run the change
        // handler while the list is still being filled.
        const QSignalBlocker quiet(m_ui->eventTypeCombo);
        for (size_t i = 0; family && i < lists->m_Events[m_nPair].GetCount(); ++i)
            if (const NxEventDefinition* definition = lists->m_Events[m_nPair].GetAt(i);
                definition->GetFlags() == 0)
                m_ui->eventTypeCombo->addItem(Qs(definition->GetName()), definition->GetId());
        // An id of -1 means a new item and takes the first row. A stored id that is not among the
        // rows, for example because its definition has flags set, gives findData -1 and no
        // selection, and OK then asks for a type.
        m_ui->eventTypeCombo->setCurrentIndex(eventId == -1 ? 0 : m_ui->eventTypeCombo->findData(eventId));
    }
    {
        const QSignalBlocker quiet(m_ui->reactionTypeCombo);
        for (size_t i = 0; family && i < lists->m_Reactions[m_nPair].GetCount(); ++i)
            if (const NxReactionDefinition* definition = lists->m_Reactions[m_nPair].GetAt(i);
                definition->GetFlags() == 0)
                m_ui->reactionTypeCombo->addItem(Qs(definition->GetName()), definition->GetId());
        m_ui->reactionTypeCombo->setCurrentIndex(
            reactionId == -1 ? 0 : m_ui->reactionTypeCombo->findData(reactionId));
    }
}

// ---- Rows by definition ----

void NxDlgEditEventReaction::FillItemList(QComboBox* list, const NxTypeMask& itemMask,
                                          std::vector<NxPidListEntry>& entries) {
    entries.clear();
    NxDataDude* database = NxItemAccess::Database();
    const NxTypeMask walked = WalkedClass(itemMask);
    if (database && walked.IsNonEmpty())
        database->VisitItems(walked, NxScopeStrategy, -1, [&](NxLumenItem& item) {
            // The walked class can be wider than the definition allows, so the full mask is tested
            // again. Items of other units are left out, as are items for which OwningUnitOf finds
            // no unit, unless the edit's own unit id is -1.
            if (item.GetTypeMask().Intersects(itemMask) && OwningUnitOf(item) == m_edit.m_nUnitId)
                entries.push_back({item.GetName(), item.GetId(), item.GetTypeMask()});
            return true;
        });
    NxPidLists::FillList(list, entries);
    NxPidLists::SelectId(list, entries, -1);
}

void NxDlgEditEventReaction::ShowItemRow(const Side& side, QLabel* label, QComboBox* items, QLineEdit* onMask,
                                         bool eventSide, std::vector<NxPidListEntry>& entries) {
    const std::vector<QWidget*> maskControls =
        eventSide ? std::vector<QWidget*>{m_ui->eventMaskButton, m_ui->eventRadixGroup}
                  : std::vector<QWidget*>{m_ui->reactionMaskButton, m_ui->reactionRadixGroup};
    // An item prompt takes precedence over masks. Without one, a definition of kind 4 uses this
    // row for the must-on mask and the value row for the must-off mask.
    const bool item = !side.itemPrompt.empty();
    const bool masks = !item && side.valueKind == 4;
    label->setVisible(item || masks);
    label->setText(item ? Qs(side.itemPrompt) : Text(kMustOnPrompt));
    items->setVisible(item);
    onMask->setVisible(masks);
    for (QWidget* control : maskControls)
        control->setVisible(masks);
    // Refilled on each change of type, because the allowed items depend on the definition's mask.
    if (item)
        FillItemList(items, side.itemMask, entries);
}

void NxDlgEditEventReaction::OnEventTypeChanged() {
    const QVariant data = m_ui->eventTypeCombo->currentData();
    NxDefinitionLists* lists = NxItemAccess::Definitions();
    // With no valid choice the method leaves the previous definition and rows as they are. At
    // opening there is no earlier definition, and OnOK refuses to go on without one.
    if (!data.isValid() || data.toInt() == -1 || !lists)
        return;
    m_pEventDefinition = lists->FindEventDefinition(m_nPair, data.toInt());
    const Side side = EventSide();
    SetValueKind(m_ui->eventValueEdit, side.valueKind);
    ShowItemRow(side, m_ui->eventItemLabel, m_ui->eventItemCombo, m_ui->eventOnMaskEdit, true, m_EventItems);
    // The value prompt decides whether the value field shows; the must-off mask takes the same row
    // only when there is no prompt. The event's value type has a row of its own and can appear
    // beside either.
    const bool value = !side.valuePrompt.empty();
    const bool offMask = !value && side.valueKind == 4;
    m_ui->eventValueLabel->setVisible(value || offMask);
    m_ui->eventValueLabel->setText(value ? Qs(side.valuePrompt) : Text(kMustOffPrompt));
    m_ui->eventValueEdit->setVisible(value);
    m_ui->eventOffMaskEdit->setVisible(offMask);
    m_ui->eventValueTypeLabel->setVisible(side.hasValueType != 0);
    m_ui->eventValueTypeLabel->setText(Text(kValueTypePrompt));
    m_ui->eventValueTypeCombo->setVisible(side.hasValueType != 0);
}

void NxDlgEditEventReaction::OnReactionTypeChanged() {
    const QVariant data = m_ui->reactionTypeCombo->currentData();
    NxDefinitionLists* lists = NxItemAccess::Definitions();
    if (!data.isValid() || data.toInt() == -1 || !lists)
        return;
    m_pReactionDefinition = lists->FindReactionDefinition(m_nPair, data.toInt());
    const Side side = ReactionSide();
    SetValueKind(m_ui->reactionValueEdit, side.valueKind);
    // The endpoint has a separate kind from the main value, so its field is formatted separately.
    SetValueKind(m_ui->endpointEdit, m_pReactionDefinition ? m_pReactionDefinition->GetValue2Type() : -1);
    ShowItemRow(side, m_ui->reactionItemLabel, m_ui->reactionItemCombo, m_ui->reactionOnMaskEdit, false,
                m_ReactionItems);
    // Value, value type and must-off mask share one label on the reaction side, so at most one
    // shows, in that order of precedence. A reaction with both a value prompt and a value type
    // shows only the value field, unlike the event side.
    const bool value = !side.valuePrompt.empty();
    const bool valueType = !value && side.hasValueType;
    const bool offMask = !value && !valueType && side.valueKind == 4;
    m_ui->reactionValueLabel->setVisible(value || valueType || offMask);
    m_ui->reactionValueLabel->setText(value       ? Qs(side.valuePrompt)
                                      : valueType ? Text(kValueTypePrompt)
                                                  : Text(kMustOffPrompt));
    m_ui->reactionValueEdit->setVisible(value);
    m_ui->reactionValueTypeCombo->setVisible(valueType);
    m_ui->reactionOffMaskEdit->setVisible(offMask);
    const bool endpoint = m_pReactionDefinition && !m_pReactionDefinition->GetValue2Prompt().empty();
    m_ui->endpointLabel->setVisible(endpoint);
    m_ui->endpointLabel->setText(Text(kEndpointPrompt));
    m_ui->endpointEdit->setVisible(endpoint);
}

// ---- Masks ----

void NxDlgEditEventReaction::ShowMasks() {
    // Each 32-bit member holds a must-on and a must-off mask. The texts are always rebuilt from
    // the members, so changing the radix cannot alter a mask.
    m_ui->eventOnMaskEdit->setText(Qs(MaskText(NxEventReaction::MustOnMask(m_dwEventMasks), m_nEventRadix)));
    m_ui->eventOffMaskEdit->setText(
        Qs(MaskText(NxEventReaction::MustOffMask(m_dwEventMasks), m_nEventRadix)));
    m_ui->reactionOnMaskEdit->setText(
        Qs(MaskText(NxEventReaction::MustOnMask(m_dwReactionMasks), m_nReactionRadix)));
    m_ui->reactionOffMaskEdit->setText(
        Qs(MaskText(NxEventReaction::MustOffMask(m_dwReactionMasks), m_nReactionRadix)));
}

void NxDlgEditEventReaction::OnEventRadix(int radix) {
    m_nEventRadix = radix;
    ShowMasks();
}

void NxDlgEditEventReaction::OnReactionRadix(int radix) {
    m_nReactionRadix = radix;
    ShowMasks();
}

void NxDlgEditEventReaction::OnConfigureEventMask() {
    if (NxAppCore* app = NxGetAppCore())
        app->GetUiHooks().Strategy().RunConfigureMomoDialog(m_dwEventMasks, m_edit.m_nUnitId,
                                                            /*eventSide=*/1);
    // Redrawn without looking at how the mask dialog ended, so the texts match whatever the member
    // now holds.
    ShowMasks();
}

void NxDlgEditEventReaction::OnConfigureReactionMask() {
    if (NxAppCore* app = NxGetAppCore())
        app->GetUiHooks().Strategy().RunConfigureMomoDialog(m_dwReactionMasks, m_edit.m_nUnitId,
                                                            /*eventSide=*/0);
    ShowMasks();
}

// ---- Missing items ----

void NxDlgEditEventReaction::OnFocusControlChanged(int id) {
    CheckMissingItems(id);
}

bool NxDlgEditEventReaction::CheckMissingItems(int focusId) {
    // Moving to Cancel must not raise questions about names the user is about to discard.
    if (focusId == kCancelId)
        return true;
    const std::pair<QComboBox*, NxTypeMask> lists[] = {{m_ui->eventItemCombo, EventSide().itemMask},
                                                       {m_ui->reactionItemCombo, ReactionSide().itemMask}};
    // Hidden lists are skipped, since the current definition does not use them. An empty text is
    // not a missing item here; ReadItem reports it on OK. MatchFixedString ignores case, so "tank"
    // finds "Tank". The event list is asked about first, and a refusal there leaves the reaction
    // list for the next check.
    for (auto [list, itemMask] : lists)
        if (list->isVisibleTo(this) && !list->currentText().isEmpty() &&
            list->findText(list->currentText(), Qt::MatchFixedString) < 0 &&
            !OfferToCreateItem(list, itemMask))
            return false;
    return true;
}

bool NxDlgEditEventReaction::OfferToCreateItem(QComboBox* list, const NxTypeMask& itemMask) {
    // An event/reaction cannot be created from inside this dialog, so the user must change the
    // typed name.
    if (itemMask.Intersects(NxEventReaction::AllEventReactions())) {
        NxMessageBox(kCannotCreate, MB_OK);
        list->lineEdit()->selectAll();
        return false;
    }
    const std::string typed = Bytes(list->currentText());
    const int answer = NxMessageBox(kCreateItem, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) {
        list->setFocus(Qt::OtherFocusReason);
        return false;
    }
    std::vector<NxPidListEntry>& entries = list == m_ui->eventItemCombo ? m_EventItems : m_ReactionItems;
    // Answering No drops the typed name and lets the focus change or OK go on. Cancel above
    // returns to the list with the text kept.
    if (answer != IDYES) {
        NxPidLists::SelectId(list, entries, -1);
        return true;
    }
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return true;
    // The placeholder carries the wanted type and name to the next dialog. Its id of -1 marks it
    // as not yet created, which is tested after the dialog returns.
    auto placeholder = std::make_unique<NxLumenItem>();
    placeholder->SetTypeMask(itemMask);
    placeholder->SetName(typed);
    placeholder->SetId(-1);
    // The item already on the fly is held here and put back below, so nested dialogs do not
    // disturb each other's placeholder.
    std::unique_ptr<NxLumenItem> previous = app->ExchangeItemOnTheFly(std::move(placeholder));
    // Points and PID loops have a dialog to create them. For another type none opens, the
    // placeholder comes back with id -1, and the lists are left alone.
    if (itemMask.Intersects(NxTypeMask(words::kDigitalPoints, words::kAnalogInputOrOutput, 0, 0, 0)))
        NxIoUnit::OpenConfigurePointsDialog(m_edit.m_nUnitId);
    else if (itemMask.Intersects(NxTypeMask(0, words::kPidLoops, 0, 0, 0)))
        app->GetUiHooks().Strategy().RunConfigurePidDialog(m_edit.m_nUnitId, -1);
    const std::unique_ptr<NxLumenItem> created = app->ExchangeItemOnTheFly(std::move(previous));
    if (created && created->GetId() != -1) {
        // Both lists are refilled because the new item may suit the event and the reaction alike.
        // The typed name is then selected in the list the question came from.
        if (EventSide().itemMask.IsNonEmpty())
            FillItemList(m_ui->eventItemCombo, EventSide().itemMask, m_EventItems);
        if (ReactionSide().itemMask.IsNonEmpty())
            FillItemList(m_ui->reactionItemCombo, ReactionSide().itemMask, m_ReactionItems);
        NxPidLists::SelectName(list, entries, typed);
        list->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// ---- OK ----

bool NxDlgEditEventReaction::Refuse(QWidget* control, const std::string& text) {
    // Always returns false, so a caller can show the message and fail in one statement. The text
    // is selected so that typing replaces it.
    ShowBalloonText(control, text);
    if (auto* field = qobject_cast<QLineEdit*>(control))
        field->selectAll();
    else if (auto* list = qobject_cast<QComboBox*>(control); list && list->lineEdit())
        list->lineEdit()->selectAll();
    control->setFocus(Qt::OtherFocusReason);
    return false;
}

bool NxDlgEditEventReaction::ReadItem(QComboBox* list, const std::vector<NxPidListEntry>& entries,
                                      const Side& side, int messageId, int& id) {
    // Stays -1 for a definition that takes no item, which counts as success.
    id = -1;
    if (!side.itemMask.IsNonEmpty())
        return true;
    const int row = list->findText(list->currentText(), Qt::MatchFixedString);
    if (list->currentText().isEmpty() || row < 0)
        return Refuse(list, NxStrings::Get(messageId));
    // A typed name can match a row without being the current one, so the matching row is made
    // current before the entry is looked up.
    if (list->currentIndex() != row)
        list->setCurrentIndex(row);
    const NxPidListEntry* entry = NxPidLists::Selected(list, entries);
    id = entry ? entry->id : -1;
    return true;
}

bool NxDlgEditEventReaction::ReadValue(QLineEdit* field, int kind, uint32_t masks, float low, float high,
                                       uint32_t& value) {
    // The reverse of ValueText: each kind ends as 32 raw bits. low and high apply to kind 3 alone.
    // Kind -1, no value, stores all ones; kind 4 takes the masks passed in and ignores the field;
    // an unlisted kind stores 0. Signed -5 is stored as 0xFFFFFFFB.
    switch (kind) {
    case -1:
        value = 0xFFFFFFFFu;
        return true;
    case 1:
        return ValidateUnsignedEntry(&value, field, nullptr, 0, 0xFFFFFFFFu);
    case 2: {
        int32_t read = 0;
        if (!ValidateIntegerEntry(&read, field, nullptr, INT32_MIN, INT32_MAX))
            return false;
        value = static_cast<uint32_t>(read);
        return true;
    }
    case 3: {
        float read = 0.0f;
        if (!ValidateFloatEntry(&read, field, nullptr, low, high, /*alwaysCheck=*/true))
            return false;
        value = std::bit_cast<uint32_t>(read);
        return true;
    }
    case 4:
        value = masks;
        return true;
    }
    value = 0;
    return true;
}

// Needs both definitions set, which OnOK checks first. Fields are written as they are read, so
// false leaves the item partly changed; it must be given a copy.
bool NxDlgEditEventReaction::ReadControls(NxEventReaction& item) {
    const float max = NxPidLists::MaxFloat();
    const float digitalMax = std::bit_cast<float>(0x48D1B717u);
    const std::string name = Bytes(m_ui->nameEdit->text());
    if (name.empty())
        return Refuse(m_ui->nameEdit, NxStrings::Get(kNoName));
    item.SetName(name);
    const std::string description = Bytes(m_ui->descriptionEdit->text());
    // An empty description is stored as one space, not as an empty string.
    item.SetDescription(description.empty() ? " " : description);
    NxItemAccess::UnitCopy unit(m_edit.m_nUnitId);
    const uint32_t word2 = unit ? unit.Item().GetTypeMask().GetWord(2) : 0;
    // The unit decides whether the item is of the digital or the analog kind. Digital is tested
    // first, and with neither there is no type to give the item, so reading stops.
    if (word2 & words::kDigitalUnits)
        item.SetTypeMask(NxTypeMask(0, NxEventReaction::kDigitalKind, 0, 0, 0));
    else if (word2 & words::kAnalogUnits)
        item.SetTypeMask(NxTypeMask(0, NxEventReaction::kAnalogKind, 0, 0, 0));
    else
        return false;
    item.SetUnitId(m_edit.m_nUnitId);
    item.SetNumber(m_edit.m_byNumber);
    item.SetInterruptOnEvent(m_ui->interruptYesRadio->isChecked() ? 1 : 0);
    item.SetScanOnRun(m_ui->scanYesRadio->isChecked() ? 1 : 0);
    item.SetEventDefinitionId(m_pEventDefinition->GetId());
    const Side event = EventSide();
    int eventItem = -1;
    if (!ReadItem(m_ui->eventItemCombo, m_EventItems, event, kNoEventItem, eventItem))
        return false;
    item.SetEventOperandId(eventItem);
    // Has to come before the range is chosen, because the kTotal test below reads the type back
    // from the item. If the definition has no value type, the item keeps the one it had.
    if (event.hasValueType)
        item.SetEventValueType(m_ui->eventValueTypeCombo->currentData().toInt());
    float low = -max;
    float high = max;
    // Digital points have a fixed range. For a float on an analog point the range comes from the
    // point just read, so the item must be read before the value. Totals keep the full float
    // range.
    if (event.itemMask.GetWord(0) & words::kDigitalPoints) {
        low = 0.0f;
        high = digitalMax;
    } else if (event.valueKind == 3 && item.GetEventValueType() != kTotal &&
               !AnalogRange(eventItem, low, high)) {
        return false;
    }
    uint32_t value = 0;
    if (!ReadValue(m_ui->eventValueEdit, event.valueKind, m_dwEventMasks, low, high, value))
        return false;
    item.SetEventValue(value);
    item.SetReactionDefinitionId(m_pReactionDefinition->GetId());
    const Side reaction = ReactionSide();
    int reactionItem = -1;
    if (!ReadItem(m_ui->reactionItemCombo, m_ReactionItems, reaction, kNoReactionItem, reactionItem))
        return false;
    item.SetReactionOperandId(reactionItem);
    bool readReaction = true;
    // Reset because the event side may have narrowed the range.
    low = -max;
    high = max;
    if (reaction.itemMask.GetWord(0) & words::kDigitalPoints) {
        low = 0.0f;
        high = digitalMax;
    } else if (reaction.valueKind == 3 && (reaction.itemMask.GetWord(1) & words::kAnalogInputOrOutput)) {
        // This reaction takes a rate, so its limits are multiples of the span and not positions
        // within it. A span of 100 allows about 0.000015 up to 2000.
        if (m_pReactionDefinition->GetId() == kStepsReaction) {
            const float span = Span(reactionItem);
            low = span * 0.00061f / 4096.0f;
            high = span * 20.0f;
        } else if (!AnalogRange(reactionItem, low, high)) {
            return false;
        }
    } else if (reaction.valueKind == 3 && (reaction.itemMask.GetWord(1) & NxPidLoop::kOlderKind)) {
        std::unique_ptr<NxLumenItem> found =
            NxItemAccess::FindStrategyItem(reactionItem, NxTypeMask(0, NxPidLoop::kOlderKind, 0, 0, 0));
        const auto* loop = dynamic_cast<const NxPidLoop*>(found.get());
        if (!loop)
            return false;
        // The reaction writes a setpoint, which is accepted only for a loop whose setpoint source
        // is Host. The message goes to the item list, since another loop has to be chosen.
        if (loop->GetSetpointSource() != PidSourceKind::Host)
            return Refuse(m_ui->reactionItemCombo, kHostSetpointOnly);
        low = loop->m_fSetpointLowerLimit;
        high = loop->m_fSetpointUpperLimit;
    } else if (reaction.valueKind == 3) {
        // A float for any other item has no range to check against, so the field is not read and
        // the item keeps its present reaction value.
        readReaction = false;
    }
    if (readReaction) {
        if (!ReadValue(m_ui->reactionValueEdit, reaction.valueKind, m_dwReactionMasks, low, high, value))
            return false;
        item.SetReactionValue(value);
    }
    if (reaction.hasValueType)
        item.SetReactionValueType(m_ui->reactionValueTypeCombo->currentData().toInt());
    const int endpointKind = m_pReactionDefinition->GetValue2Type();
    // The range is set afresh, since the branches above may have left rate or setpoint limits in
    // it. A float endpoint takes the analog point's own range, even for the rate reaction.
    low = -max;
    high = max;
    if (reaction.itemMask.GetWord(0) & words::kDigitalPoints) {
        low = 0.0f;
        high = digitalMax;
    } else if (endpointKind == 3 && !AnalogRange(reactionItem, low, high)) {
        return false;
    }
    // The dialog keeps no masks for the second value, so kind 4 leaves it untouched. Kind -1 does
    // pass through ReadValue and stores all ones.
    if (endpointKind != 4) {
        if (!ReadValue(m_ui->endpointEdit, endpointKind, 0, low, high, value))
            return false;
        item.SetReactionValue2(value);
    }
    item.SetEnabled(m_ui->enableCheck->isChecked() ? 1 : 0);
    item.SetSecurity(static_cast<uint8_t>(m_nSecurity));
    return true;
}

void NxDlgEditEventReaction::OnOK() {
    // Checked again here because OK can be triggered from the keyboard without the focus leaving
    // the item list.
    if (!CheckMissingItems(kOkId))
        return;
    NxAppCore* app = NxGetAppCore();
    // Changes are applied in configure mode only. In any other mode OK closes the dialog with the
    // rejected result and reads nothing.
    if (!app || app->GetMode() != NxAppCore::modeConfigure) {
        reject();
        return;
    }
    if (!m_pEventDefinition || !m_pReactionDefinition) {
        NxMessageBox(kNoDefinitions, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::unique_ptr<NxEventReaction> stored =
        m_edit.m_bNew ? nullptr : FindStoredEventReaction(m_edit.m_nItemId);
    // Starting from the stored item keeps values that ReadControls does not write. Since this is a
    // copy, a refused entry leaves the stored item as it was.
    NxEventReaction working = stored ? *stored : NxEventReaction();
    if (!ReadControls(working))
        return;
    const NxItemApplyResult result = ApplyEventReactionEdit(m_edit, working);
    // Three outcomes: the result closes the dialog, or it is a name refusal shown on the name
    // field, or neither applies and the dialog just stays open with the entries intact.
    if (NxUnitItemCommit::ClosesEditor(result))
        QDialog::accept();
    else if (const int message = NxUnitItemCommit::NameRefusalMessage(result, kNameRefusals))
        Refuse(m_ui->nameEdit, NxStrings::Get(message));
}

void NxDlgEditEventReaction::OnDestroy() {
    // Uses the same name as the restore in OnInitDialog; the two must stay equal for the position
    // to be found again.
    SaveWindowPosition(NxStrings::Get(kPlaceName));
}
