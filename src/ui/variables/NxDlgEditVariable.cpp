/*
 * Runs the dialog that adds or edits one variable or table, with the state of the edit held in
 * m_edit. The constructor opens that state and OnInitDialog copies it into the controls; from then
 * on the kind picked in the type combo decides which controls show and what the defaults are.
 * Public access entries are edited directly in m_edit.representations, where removed ones are
 * marked rather than erased. OK builds a separate variable from the controls, compares it with the
 * stored one, commits it if something changed and then marks the owner. A failed check or commit
 * leaves the dialog open for another try.
 */
#include "ui/variables/NxDlgEditVariable.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartDocument.h"
#include "core/MessageService.h"
#include "core/NxLookupScope.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxPointerTargetKinds.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui/variables/NxDlgEditPublicAccess.h"
#include "ui_NxDlgEditVariable.h"

#include <algorithm>
#include <bit>
#include <limits>

using namespace NxTypeMaskWords;

namespace {

// These sets are OR-ed kinds from word 3 of a type mask and are tested with &, while a single kind
// is compared with ==.
constexpr uint32_t kTimers = kDownTimerVariable | kUpTimerVariable;
constexpr uint32_t kTableKinds = kNumericTables | kStringTable | kPointerTable;
// Unlike kTableKinds this leaves out kPointerTable, so a pointer table has no index text in
// GetRepresentationText and no length is read for its representations.
constexpr uint32_t kRangeTableKinds = kInteger32Table | kFloatTable | kStringTable | kInteger64Table;
constexpr uint32_t kStringWidthKinds = kStringVariable | kStringTable;
// Kinds that show the persistent radio whatever the feature flags say. Pointers and pointer tables
// are not among them; ArrangeControls can show it for them when the redundancy option is on.
constexpr uint32_t kPersistentKinds = kInteger32Variable | kInteger64Variable | kFloatVariable |
                                      kStringVariable | kCommunicationHandle | kRangeTableKinds;
constexpr uint32_t kTextValueKinds = kStringVariable | kStringTable | kCommunicationHandle;
constexpr uint32_t kRedundancyOption = 0x40;
// Used both when OK reads a table length and when a representation needs one, so the two checks
// accept the same range, 1 to 1000000.
constexpr uint32_t kMaxTableLength = 1000000;

constexpr int kStringAddVariable = 451;
constexpr int kStringEditVariable = 452;
constexpr int kStringWidthTooSmall = 454;
constexpr int kStringNameMissing = 455;
constexpr int kStringNameInvalid = 449;
constexpr int kStringNameInUse = 450;
constexpr int kStringNameReserved = 2922;
constexpr int kStringFloatVariableValue = 457;
constexpr int kStringFloatTableValue = 458;
constexpr int kStringIntegerVariableValue = 459;
constexpr int kStringIntegerTableValue = 460;
constexpr int kStringNull = 2855;

constexpr const char* kWindowKey = "Edit Variable";
constexpr const char* kInvalidCharacter = "Invalid character detected in Initial Value string";
constexpr const char* kKindChangeQuestion =
    "Modifying the type of a variable could make the strategy unable to compile successfully.\n\n"
    "Are you sure you want to continue?";

// Puts a bare kind into a full mask with the other words zero, so that it can be compared with or
// joined to whole masks.
NxTypeMask Word3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

// The largest float a value may take: two representable steps inside the largest float.
float FloatBound(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

QString Text(int stringId) {
    return NxCodePage::ToQString(NxStrings::Get(stringId));
}

std::string ControlBytes(const QLineEdit* edit) {
    return GetControlText(edit);
}

struct TypeRow {
    int textId;
    uint32_t kind;
    uint32_t group; // the folder mask that offers the kind too (0: none)
};

// The row order is the order of the entries in the type combo. kPointer has no row because
// TypeEntries adds it by a test of its own.
const TypeRow kTypeRows[] = {
    {906, kInteger32Variable, kNumericVariables},
    {914, kInteger64Variable, kNumericVariables},
    {907, kFloatVariable, kNumericVariables},
    {908, kStringVariable, 0},
    {958, kCommunicationHandle, 0},
    {909, kDownTimerVariable, kNumericVariables},
    {913, kUpTimerVariable, kNumericVariables},
    {903, kInteger32Table, kNumericTables},
    {915, kInteger64Table, kNumericTables},
    {904, kFloatTable, kNumericTables},
    {905, kStringTable, 0},
    {912, kPointerTable, 0},
    {910, kTimerTable, 0},
};

// An empty object of the kind; none for a kind OK cannot make (a timer table).
std::unique_ptr<NxLumenVariable> MakeVariableOfKind(uint32_t kind) {
    // Both timer kinds give the same class, so the result does not yet tell an up timer from a
    // down timer; BuildVariable sets the up timer's mask and type text afterwards.
    switch (kind) {
    case kInteger32Variable:
        return std::make_unique<NxIntegerVariable>();
    case kInteger32Table:
        return std::make_unique<NxIntegerTable>();
    case kInteger64Variable:
        return std::make_unique<NxInteger64Variable>();
    case kInteger64Table:
        return std::make_unique<NxInteger64Table>();
    case kFloatVariable:
        return std::make_unique<NxFloatVariable>();
    case kFloatTable:
        return std::make_unique<NxFloatTable>();
    case kDownTimerVariable:
    case kUpTimerVariable:
        return std::make_unique<NxTimerVariable>();
    case kStringVariable:
        return std::make_unique<NxStringVariable>();
    case kCommunicationHandle:
        return std::make_unique<NxStreamVariable>();
    case kPointer:
        return std::make_unique<NxPointerVariable>();
    case kStringTable:
        return std::make_unique<NxStringTable>();
    case kPointerTable:
        return std::make_unique<NxPointerTable>();
    default:
        return nullptr;
    }
}

} // namespace

// The same setting number reads differently by owner kind: 1 is "As Boolean" for an integer
// variable but an index range for a table. A writable 32-bit integer with setting 2 and bit 5
// gives "Readable, Allow Writing; Bit: 5". Setting 0, or an owner kind in neither group, gives
// just the first part.
NxLumenString NxDlgEditVariable::GetRepresentationText(const NxPublicAccessRepresentation& representation) {
    NxLumenString text = representation.m_bWriteCapability == 1 ? "Readable, Allow Writing" : "Readable";
    const uint32_t kind = representation.m_OwnerTypeMask.GetWord(3);
    const uint32_t setting = representation.m_dwRepresentAsSetting;
    if (kind & (kInteger32Variable | kInteger64Variable)) {
        if (setting == 2)
            text += NxFormat("; Bit: %d", representation.m_dwBitPosition);
        else if (setting == 1)
            text += "; As Boolean";
    } else if (kind & kRangeTableKinds) {
        // Settings 2 and 3 name a single element and keep its index in m_dwStartIndex, so the end
        // index has no part in their text.
        if (setting == 1)
            text += NxFormat("; Start Index: %d; End Index: %d", representation.m_dwStartIndex,
                             representation.m_dwEndIndex);
        else if (setting == 2)
            text += NxFormat("; Table Index: %d", representation.m_dwStartIndex);
        else if (setting == 3)
            text += NxFormat("; Table Index: %d; Bit: %d", representation.m_dwStartIndex,
                             representation.m_dwBitPosition);
    }
    return text;
}

// Lists the kinds a mask permits, as text and kind. A row is offered when the whole mask equals
// its kind or its folder group, so asking for kNumericVariables gives the two integer kinds, the
// float and both timers, while kStringVariable gives one entry. A mask that mixes in other bits
// matches no row.
std::vector<std::pair<std::string, uint32_t>> NxDlgEditVariable::TypeEntries(const NxTypeMask& allowed,
                                                                             int scope) {
    std::vector<std::pair<std::string, uint32_t>> entries;
    // A pointer's mask also carries the bits of its target, so equality would fail here; the
    // pointer bit alone is tested.
    if (allowed.GetWord(3) & kPointer)
        entries.emplace_back(NxStrings::Get(911), kPointer);
    for (const TypeRow& row : kTypeRows) {
        const bool offered = allowed == Word3(row.kind) || (row.group && allowed == Word3(row.group));
        // Timer tables are left out of the global persistent scope even when the mask permits
        // them.
        if (!offered || (row.kind == kTimerTable && scope == NxVariableScope::GlobalPersistent))
            continue;
        entries.emplace_back(NxStrings::Get(row.textId), row.kind);
    }
    return entries;
}

NxDlgEditVariable::NxDlgEditVariable(QWidget* parent, int addMode, int itemId, const NxTypeMask& mask,
                                     int scope, int owningDocumentId)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgEditVariable>()) {
    m_ui->setupUi(this);
    // This fills m_edit, which the rest of the constructor and the handlers read, so it has to
    // come before them.
    m_bUsable = OpenVariableEdit(m_edit, addMode, itemId, mask, scope, owningDocumentId);
    if (addMode) {
        // A new pointer starts with a 32-bit integer target. The non-empty target mask is also
        // what makes OnInitDialog fill the pointer type combo.
        if (mask.GetWord(3) & kPointer)
            m_maskPointerTarget = Word3(kInteger32Variable);
    } else if (m_edit.stored && (m_edit.maskType.GetWord(3) & kPointer)) {
        // The target is the stored mask without its pointer bit: kPointer | kFloatVariable leaves
        // kFloatVariable. BuildVariable joins the two again on OK.
        NxTypeMask withoutPointer = Word3(kPointer);
        withoutPointer.Invert();
        m_maskPointerTarget = m_edit.maskType & withoutPointer;
        // Target masks are matched by full equality, so a bare kStringLiteral gets the marker bit
        // added here; without it, it would not equal a target mask that carries the marker.
        if (m_maskPointerTarget == Word3(kStringLiteral))
            m_maskPointerTarget = NxTypeMask(0, 0, 0, kStringLiteral | kPointerTargetMarker, 0);
        // The starting target and initializer are kept so that OnSelchangePointerType can select
        // the stored item again when the user goes to another target type and comes back.
        m_maskStartPointerTarget = m_maskPointerTarget;
        if (const auto* pointer = dynamic_cast<const NxPointerVariable*>(m_edit.stored.get()))
            m_idStartInitializer = pointer->GetInitializerId();
    }

    QTreeWidget* list = m_ui->representationList;
    list->setHeaderLabels({"#", "Public Access Attribute Representations"});
    list->setColumnWidth(0, 20);
    list->setColumnWidth(1, 200);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    WireStandardButtons();
    // QComboBox::activated fires on a user's choice and not on setCurrentIndex, so filling the
    // combos does not run these handlers; OnInitDialog has to call the pointer handler itself.
    connect(m_ui->typeCombo, &QComboBox::activated, this, &NxDlgEditVariable::OnSelchangeType);
    connect(m_ui->pointerTypeCombo, &QComboBox::activated, this, &NxDlgEditVariable::OnSelchangePointerType);
    // QRadioButton::clicked is likewise not sent by setChecked, so checking a button in code does
    // not reset the initial value field.
    for (QRadioButton* radio : {m_ui->downloadRadio, m_ui->runRadio, m_ui->persistentRadio})
        connect(radio, &QRadioButton::clicked, this, &NxDlgEditVariable::OnInitButtonClicked);
    connect(m_ui->redundantCheck, &QCheckBox::clicked, this, &NxDlgEditVariable::OnRedundantClicked);
    connect(m_ui->makePublicCheck, &QCheckBox::clicked, this, &NxDlgEditVariable::UpdatePublicAccessButtons);
    connect(m_ui->addRepresentationButton, &QPushButton::clicked, this,
            &NxDlgEditVariable::OnAddRepresentation);
    connect(m_ui->modifyRepresentationButton, &QPushButton::clicked, this,
            &NxDlgEditVariable::OnModifyRepresentation);
    connect(m_ui->removeRepresentationButton, &QPushButton::clicked, this,
            &NxDlgEditVariable::OnRemoveRepresentation);
    // The selection decides whether Modify and Remove are enabled, and the name text decides it
    // for Add, so both signals lead to the same update.
    connect(list, &QTreeWidget::itemSelectionChanged, this, &NxDlgEditVariable::UpdatePublicAccessButtons);
    connect(m_ui->nameEdit, &QLineEdit::textChanged, this, &NxDlgEditVariable::UpdatePublicAccessButtons);
}

// Defined here because destroying m_ui needs the complete Ui type, which this file includes.
NxDlgEditVariable::~NxDlgEditVariable() = default;

// Gives 0 when no entry is selected. Zero passes none of the bit tests and matches no case in
// BuildVariable, so OK then builds nothing.
uint32_t NxDlgEditVariable::SelectedKind() const {
    const QVariant data = m_ui->typeCombo->currentData();
    return data.isValid() ? data.toUInt() : 0;
}

// Chart and subroutine variables follow the read-only state of their own document; the other
// scopes can be changed just in configure mode. Without an application the answer is read-only,
// while a document that is not found gives false.
bool NxDlgEditVariable::IsOwnerReadOnly() const {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return true;
    const NxFlowchartDocument* owner = nullptr;
    if (m_edit.scope == NxVariableScope::Chart)
        owner = dynamic_cast<const NxFlowchartDocument*>(app->FindChartDoc(m_edit.owningDocumentId));
    else if (m_edit.scope == NxVariableScope::Subroutine)
        owner = app->FindSubroutineDoc(m_edit.owningDocumentId);
    else
        return app->GetMode() != NxAppCore::modeConfigure;
    return owner && owner->IsReadOnly();
}

// Lookup scopes other than strategy and subroutine give 0, as does a missing application or
// document. With no flags set, ArrangeControls leaves the redundancy layout off.
uint32_t NxDlgEditVariable::GetScopeFeatureFlags() const {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return 0;
    switch (ToLookupScope(m_edit.scope)) {
    case NxScopeStrategy:
        return app->GetStrategyDoc() ? app->GetStrategyDoc()->GetFeatureFlags() : 0;
    case NxScopeSubroutine: {
        const CSubroutineDoc* subroutine = app->FindSubroutineDoc(m_edit.owningDocumentId);
        return subroutine ? subroutine->GetFeatureFlags() : 0;
    }
    default:
        return 0;
    }
}

// The redundant box comes first because it stands in for the radios while it is shown, and it
// means Persistent. isHidden reports the control's own hidden state, so the answer holds even when
// a parent is not on screen. With nothing checked the result is OnRun.
int NxDlgEditVariable::GetInitKindFromButtons() const {
    if (!m_ui->redundantCheck->isHidden() && m_ui->redundantCheck->isChecked())
        return NxInitKind::Persistent;
    if (m_ui->downloadRadio->isChecked())
        return NxInitKind::OnDownload;
    if (m_ui->runRadio->isChecked())
        return NxInitKind::OnRun;
    if (m_ui->persistentRadio->isChecked())
        return NxInitKind::Persistent;
    return NxInitKind::OnRun;
}

// The order matters: the pointer lists and the type list are filled first, then ResetInitialValue
// puts defaults in place, and only after that are the stored values written over them.
// ArrangeControls comes last because it reads the buttons and applies the locks.
void NxDlgEditVariable::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    setWindowTitle(Text(m_edit.addMode ? kStringAddVariable : kStringEditVariable));
    if (m_maskPointerTarget.IsNonEmpty()) {
        FillPointerTypes();
        // While other items refer to the pointer its target type cannot be changed; the initial
        // item stays selectable.
        if (!m_edit.addMode && m_edit.stored && m_edit.stored->GetReferenceCount() > 0)
            m_ui->pointerTypeCombo->setEnabled(false);
        OnSelchangePointerType();
    }
    RestoreWindowPosition(kWindowKey, false);
    if (m_edit.maskType.GetWord(3) & (kTextValueKinds))
        m_ui->initialValueEdit->setMinimumWidth(m_ui->initialValueEdit->sizeHint().width() + 180);

    const NxLumenVariable* stored = m_edit.stored.get();
    FillTypeList(m_edit.maskType);
    ResetInitialValue();
    if (m_edit.addMode || !stored) {
        ShowPublicAccessControls();
        UpdatePublicAccessButtons();
        // When the application holds a pending item, its name is put in the name field of the new
        // variable.
        NxLumenApp* app = NxGetApp();
        if (const NxLumenItem* pending = app ? app->GetItemOnTheFly() : nullptr)
            SetControlText(m_ui->nameEdit, pending->GetName());
    } else {
        SetControlText(m_ui->nameEdit, stored->GetName());
        SetControlText(m_ui->descriptionEdit, stored->GetDescription());
        // Clearing all three first means a stored initialization kind outside the cases below
        // leaves nothing checked, and CheckDefaultInitButton then picks Run.
        ClearInitButtons();
        const uint32_t kind = SelectedKind();
        switch (stored->GetInitKind()) {
        case NxInitKind::OnDownload:
            m_ui->downloadRadio->setChecked(true);
            break;
        case NxInitKind::OnRun:
            m_ui->runRadio->setChecked(true);
            break;
        // A timer does not use the radios, so its persistent state is shown in the redundant box
        // instead; GetInitKindFromButtons reads it back from there.
        case NxInitKind::Persistent:
            if (kind & kTimers)
                m_ui->redundantCheck->setChecked(true);
            else
                m_ui->persistentRadio->setChecked(true);
            break;
        default:
            break;
        }
        ShowPublicAccessControls();
        if (m_edit.publicAccessOffered && !(kind & NxPublicAccessKinds::kNone)) {
            // Kinds with representations show their list; the remaining public kinds have just the
            // read and write flags, which go into the two check boxes.
            if (NxPublicAccessKinds::HasRepresentations(kind)) {
                FillRepresentationList();
            } else {
                m_ui->makePublicCheck->setChecked(stored->IsPublicAccessRead() == 1);
                m_ui->allowWriteCheck->setChecked(stored->IsPublicAccessWrite() == 1);
            }
        }
        UpdatePublicAccessButtons();
        // These three kinds can be turned into one another, and FillTypeList offers all three when
        // one of them is edited. Every other kind is fixed once the item exists.
        m_ui->typeCombo->setEnabled(kind == kInteger32Variable || kind == kInteger64Variable ||
                                    kind == kFloatVariable);
        if (const auto* table = dynamic_cast<const NxLumenTable*>(stored))
            m_ui->tableLengthEdit->setText(
                NxCodePage::ToQString(NxFormat("%lu", table->GetNumberOfElements())));
        // The kind test beside the cast limits this to plain string variables; a communication
        // handle has a fixed length and shows no width field.
        if (const auto* string = dynamic_cast<const NxStringVariable*>(stored);
            string && kind == kStringVariable)
            m_ui->stringWidthEdit->setText(
                NxCodePage::ToQString(NxFormat("%ld", string->GetMaxStringLength())));
        if (const auto* table = dynamic_cast<const NxStringTable*>(stored))
            m_ui->stringWidthEdit->setText(
                NxCodePage::ToQString(NxFormat("%ld", table->GetMaxStringLength())));
        if (kind == kPointer) {
            // ResetInitialValue has just moved this combo to its first entry, so the stored
            // initializer is selected again, here by name. A missing item or a name not in the
            // list falls back to entry 0, the null entry.
            auto pointer = NxPointerVariable::FindInitializerItem(
                m_idStartInitializer, m_edit.scope, m_edit.owningDocumentId, m_maskPointerTarget);
            const int index =
                pointer ? m_ui->initialItemCombo->findText(NxCodePage::ToQString(pointer->GetName())) : 0;
            m_ui->initialItemCombo->setCurrentIndex(std::max(index, 0));
        } else {
            NxLumenString value;
            stored->GetInitializeValueText(value);
            SetControlText(m_ui->initialValueEdit, value);
        }
    }
    // Runs after the stored kind is shown, so it fills in a choice only where there is none. It
    // also enables two radios, which the online lock below must be able to disable again.
    CheckDefaultInitButton();
    if (NxLumenApp* app = NxGetApp(); app && app->GetMode() == NxAppCore::modeOnline) {
        // Online, the name, type, sizes and initial value are locked, while the public access
        // controls are not in the list and stay usable.
        m_LockedControls = {kNameId,     kDescriptionId, kTypeId,         kTableLengthId,      kStringWidthId,
                            kDownloadId, kRunId,         kInitialValueId, kInitialValueLabelId};
        DisableLockedControls();
    }
    ArrangeControls();
}

void NxDlgEditVariable::OnDestroy() {
    SaveWindowPosition(kWindowKey);
}

// Usually offers what TypeEntries returns for the mask. When an existing 32-bit integer, 64-bit
// integer or float variable is edited, that one entry is replaced by all three and the current
// kind is selected; a float variable gets index 2. An empty list leaves nothing selected.
void NxDlgEditVariable::FillTypeList(const NxTypeMask& allowed) {
    QComboBox* combo = m_ui->typeCombo;
    combo->clear();
    for (const auto& [text, kind] : TypeEntries(allowed, m_edit.scope))
        combo->addItem(NxCodePage::ToQString(text), kind);
    int selection = 0;
    const uint32_t kind = allowed.GetWord(3);
    if (!m_edit.addMode &&
        (kind == kInteger32Variable || kind == kInteger64Variable || kind == kFloatVariable)) {
        combo->clear();
        for (const auto& [textId, entryKind] :
             {std::pair{906, kInteger32Variable}, std::pair{914, kInteger64Variable},
              std::pair{907, kFloatVariable}})
            combo->addItem(Text(textId), entryKind);
        selection = combo->findData(kind);
    }
    combo->setCurrentIndex(combo->count() ? selection : -1);
}

void NxDlgEditVariable::FillPointerTypes() {
    // The names have to be filled before the sort below, which compares them.
    NxFillPointerTargetNames();
    std::vector<const NxNamedKind*> rows;
    for (const NxNamedKind& row : NxPointerTargetKinds())
        rows.push_back(&row);
    // Pointers to the rows are sorted rather than the shared table, and rows with equal names keep
    // their table order.
    std::stable_sort(rows.begin(), rows.end(), [](const NxNamedKind* a, const NxNamedKind* b) {
        return NxCompareNoCase(a->name, b->name) < 0;
    });
    QComboBox* combo = m_ui->pointerTypeCombo;
    combo->clear();
    int selected = -1;
    // The first row whose mask equals the current target is selected; with no match it is the
    // first row, and OnSelchangePointerType then takes that row's mask as the target.
    for (const NxNamedKind* row : rows) {
        if (row->mask == m_maskPointerTarget && selected < 0)
            selected = combo->count();
        // The entry stores the row's position in the unsorted table, not its place in the combo. A
        // row at table position 4 that sorts to the top still carries 4, which
        // OnSelchangePointerType uses to look up the mask.
        combo->addItem(NxCodePage::ToQString(row->name),
                       QVariant::fromValue(static_cast<int>(row - NxPointerTargetKinds().data())));
    }
    combo->setCurrentIndex(std::max(selected, 0));
}

// Rebuilds the possible initial targets from the items in scope whose mask shares a bit with the
// pointer's target. The null entry comes first with id -1, so index 0 means no initializer and
// exists even when there is no application or no matching item.
void NxDlgEditVariable::FillInitialItems() {
    QComboBox* combo = m_ui->initialItemCombo;
    combo->clear();
    std::vector<std::pair<NxLumenString, int>> items;
    if (NxLumenApp* app = NxGetApp()) {
        app->GetDataDude().VisitItems(m_maskPointerTarget, ToLookupScope(m_edit.scope),
                                      m_edit.owningDocumentId, [&](NxLumenItem& item) {
                                          if (item.GetTypeMask().Intersects(m_maskPointerTarget))
                                              items.emplace_back(item.GetName(), item.GetId());
                                          return true;
                                      });
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return NxCompareNoCase(a.first, b.first) < 0; });
    combo->addItem(Text(kStringNull), -1);
    for (const auto& [name, id] : items)
        combo->addItem(NxCodePage::ToQString(name), id);
}

// Takes the target from the chosen row and rebuilds the item list for it. While editing, returning
// to the starting target selects the stored initializer again; another target, or an initializer
// no longer in the list, selects the null entry.
void NxDlgEditVariable::OnSelchangePointerType() {
    const QVariant row = m_ui->pointerTypeCombo->currentData();
    if (row.isValid())
        m_maskPointerTarget = NxPointerTargetKinds()[row.toInt()].mask;
    FillInitialItems();
    int index = 0;
    if (!m_edit.addMode && m_maskPointerTarget == m_maskStartPointerTarget)
        index = std::max(m_ui->initialItemCombo->findData(m_idStartInitializer), 0);
    m_ui->initialItemCombo->setCurrentIndex(index);
}

// Replaces the initial value with the default of the selected kind, so a change from float to
// integer does not leave "0.0" behind. It enables the field first, except that a pointer table
// ends up disabled, so a caller that wants the field disabled must do that afterwards.
void NxDlgEditVariable::ResetInitialValue() {
    const uint32_t kind = SelectedKind();
    QLineEdit* value = m_ui->initialValueEdit;
    value->setEnabled(true);
    if (kind == kPointerTable) {
        value->setText(Text(kStringNull));
        value->setEnabled(false);
    } else if (kind & kTextValueKinds) {
        value->clear();
    } else if (kind == kPointer) {
        m_ui->initialItemCombo->setCurrentIndex(m_ui->initialItemCombo->count() ? 0 : -1);
        value->clear();
    } else if (kind == kFloatVariable || kind == kFloatTable) {
        value->setText("0.0");
    } else {
        value->setText("0");
    }
}

// Sets the value field or item combo to suit the chosen radio. ArrangeControls also calls this
// when the value field is shown, so the persistent case applies on opening and on a change of
// type, not just on a click.
void NxDlgEditVariable::OnInitButtonClicked() {
    const uint32_t kind = SelectedKind();
    const bool pointer = kind == kPointer;
    if (m_ui->downloadRadio->isChecked() || m_ui->runRadio->isChecked()) {
        (pointer ? static_cast<QWidget*>(m_ui->initialItemCombo) : m_ui->initialValueEdit)->setEnabled(true);
    } else if (m_ui->persistentRadio->isChecked()) {
        if (pointer) {
            m_ui->initialItemCombo->setEnabled(true);
        } else {
            m_ui->initialValueEdit->setEnabled(false);
            // Persistent drops the typed text and shows the default. The reset enables the field
            // again, which is why it is disabled once more after it.
            ResetInitialValue();
            m_ui->initialValueEdit->setEnabled(false);
        }
    }
    // A pointer table's value is the fixed null text, so this undoes the enabling done above for
    // Download and Run.
    if (kind == kPointerTable)
        m_ui->initialValueEdit->setEnabled(false);
}

// Keeps the box and the hidden radios from both being set: checking it clears the radios, and
// clearing it goes back to Run, so there is one choice to read on OK.
void NxDlgEditVariable::OnRedundantClicked() {
    if (!m_ui->redundantCheck->isChecked()) {
        m_ui->runRadio->setChecked(true);
        return;
    }
    ClearInitButtons();
}

void NxDlgEditVariable::ClearInitButtons() {
    for (QRadioButton* radio : {m_ui->downloadRadio, m_ui->runRadio, m_ui->persistentRadio}) {
        // Qt does not let the checked button of an auto-exclusive group be unchecked, so the
        // property is off just for the change. Without this the old choice would stay.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
}

void NxDlgEditVariable::CheckDefaultInitButton() {
    m_ui->downloadRadio->setEnabled(true);
    m_ui->runRadio->setEnabled(true);
    if (!m_ui->downloadRadio->isChecked() && !m_ui->runRadio->isChecked() &&
        !m_ui->persistentRadio->isChecked() && !m_ui->redundantCheck->isChecked())
        m_ui->runRadio->setChecked(true);
}

// There are three layouts: nothing for kinds without public access, the list and its buttons for
// kinds with representations, and the check boxes for the rest. A timer gets the public box but no
// write box.
void NxDlgEditVariable::ShowPublicAccessControls() {
    const uint32_t kind = SelectedKind();
    const bool shown = m_edit.publicAccessOffered && !(kind & NxPublicAccessKinds::kNone);
    const bool list = shown && NxPublicAccessKinds::HasRepresentations(kind);
    m_ui->publicGroup->setVisible(shown);
    m_ui->representationList->setVisible(list);
    m_ui->addRepresentationButton->setVisible(list);
    m_ui->modifyRepresentationButton->setVisible(list);
    m_ui->removeRepresentationButton->setVisible(list);
    m_ui->makePublicCheck->setVisible(shown && !list);
    m_ui->allowWriteCheck->setVisible(shown && !list && !(kind & kTimers));
}

// Disables everything first and then enables what the kind and the current input allow, so the
// early return leaves all of it off. Allow Write depends on Make Public, and Modify and Remove
// need a selected row. Add needs a name, because the name is handed to the representation dialog.
void NxDlgEditVariable::UpdatePublicAccessButtons() {
    const uint32_t kind = SelectedKind();
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->allowWriteCheck), static_cast<QWidget*>(m_ui->representationList),
          static_cast<QWidget*>(m_ui->addRepresentationButton),
          static_cast<QWidget*>(m_ui->modifyRepresentationButton),
          static_cast<QWidget*>(m_ui->removeRepresentationButton)})
        control->setEnabled(false);
    if (!m_edit.publicAccessOffered || (kind & NxPublicAccessKinds::kNone))
        return;
    if (NxPublicAccessKinds::HasRepresentations(kind)) {
        const bool selected = !m_ui->representationList->selectedItems().isEmpty();
        m_ui->representationList->setEnabled(true);
        m_ui->addRepresentationButton->setEnabled(!m_ui->nameEdit->text().isEmpty());
        m_ui->modifyRepresentationButton->setEnabled(selected);
        m_ui->removeRepresentationButton->setEnabled(selected);
    } else if (!(kind & kTimers)) {
        m_ui->allowWriteCheck->setEnabled(m_ui->makePublicCheck->isChecked());
    }
}

// Shows the entries that are not marked as removed. The visible number counts rows, while the user
// data holds the position in m_edit.representations: with entries 0, 1 and 2 and entry 1 removed,
// rows 1 and 2 carry 0 and 2. The last row added ends up as the current one.
void NxDlgEditVariable::FillRepresentationList() {
    QTreeWidget* list = m_ui->representationList;
    list->clear();
    for (size_t i = 0; i < m_edit.representations.GetCount(); ++i) {
        const NxPublicAccessRepresentation& entry = *m_edit.representations.GetAt(i);
        // An owner id of -2 marks an entry that OnRemoveRepresentation has taken out.
        if (entry.m_IdOfOwner == -2)
            continue;
        auto* row = new QTreeWidgetItem(list, {QString::number(list->topLevelItemCount() + 1),
                                               NxCodePage::ToQString(GetRepresentationText(entry))});
        row->setTextAlignment(0, Qt::AlignCenter);
        row->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
        list->setCurrentItem(row);
    }
    list->resizeColumnToContents(1);
}

// Gives the table length the representation dialog works with. Other kinds get 0 and succeed; a
// range table whose length field fails the check returns false, and the representation dialog is
// not opened.
bool NxDlgEditVariable::ReadTableLengthForRepresentation(uint32_t* length) {
    *length = 0;
    if (!(SelectedKind() & kRangeTableKinds))
        return true;
    return ValidateUnsignedEntry(length, m_ui->tableLengthEdit, "Table length", 1, kMaxTableLength);
}

void NxDlgEditVariable::OnAddRepresentation() {
    uint32_t length = 0;
    if (!ReadTableLengthForRepresentation(&length))
        return;
    const uint32_t kind = SelectedKind();
    // The new entry stays outside the list until the user accepts it, so cancelling simply drops
    // it. Its owner kind is set first because GetRepresentationText reads the kind from the entry,
    // not from the combo.
    auto entry = std::make_unique<NxPublicAccessRepresentation>();
    entry->m_OwnerTypeMask = Word3(kind);
    NxDlgEditPublicAccess editor(this, 1, kind, length, ControlBytes(m_ui->nameEdit), *entry);
    if (editor.exec() == QDialog::Accepted) {
        m_edit.representations.AddTail(std::move(entry));
        m_edit.publicAccessModified = true;
        FillRepresentationList();
    }
    UpdatePublicAccessButtons();
}

void NxDlgEditVariable::OnModifyRepresentation() {
    QTreeWidgetItem* row = m_ui->representationList->currentItem();
    // In Qt an item can be current without being selected, so both are tested; this matches the
    // rule by which the button is enabled.
    if (!row || !row->isSelected())
        return;
    uint32_t length = 0;
    if (!ReadTableLengthForRepresentation(&length))
        return;
    // The row's user data leads back to the entry, which the dialog changes in place and only on
    // OK. The row count stays the same, so updating the text of this row is enough.
    NxPublicAccessRepresentation& entry =
        *m_edit.representations.GetAt(row->data(0, Qt::UserRole).toULongLong());
    NxDlgEditPublicAccess editor(this, 0, SelectedKind(), length, ControlBytes(m_ui->nameEdit), entry);
    if (editor.exec() != QDialog::Accepted)
        return;
    row->setText(1, NxCodePage::ToQString(GetRepresentationText(entry)));
    m_edit.publicAccessModified = true;
    UpdatePublicAccessButtons();
}

void NxDlgEditVariable::OnRemoveRepresentation() {
    QTreeWidgetItem* row = m_ui->representationList->currentItem();
    if (!row || !row->isSelected())
        return;
    // The entry is marked and kept, not erased. Positions in the list therefore stay valid, and
    // the mark is still in m_edit when OK commits the edit.
    m_edit.representations.GetAt(row->data(0, Qt::UserRole).toULongLong())->m_IdOfOwner = -2;
    m_edit.publicAccessModified = true;
    FillRepresentationList();
    UpdatePublicAccessButtons();
}

// A new kind discards the typed value before the controls are laid out again. ArrangeControls goes
// last because it may disable the value field for a persistent choice and reapplies the online
// locks.
void NxDlgEditVariable::OnSelchangeType() {
    ResetInitialValue();
    ShowPublicAccessControls();
    UpdatePublicAccessButtons();
    ArrangeControls();
}

// Shows the controls that belong to the selected kind, scope and feature flags. It depends on the
// init buttons being set already, because it ends by running their handler.
void NxDlgEditVariable::ArrangeControls() {
    const uint32_t kind = SelectedKind();
    const int scope = m_edit.scope;
    const bool local = scope == NxVariableScope::Chart || scope == NxVariableScope::Subroutine;
    const bool pointer = kind == kPointer;
    m_ui->tableLengthLabel->setVisible(kind & kTableKinds);
    m_ui->tableLengthEdit->setVisible(kind & kTableKinds);
    m_ui->stringWidthLabel->setVisible(kind & kStringWidthKinds);
    m_ui->stringWidthEdit->setVisible(kind & kStringWidthKinds);
    m_ui->pointerTypeLabel->setVisible(pointer);
    m_ui->pointerTypeCombo->setVisible(pointer);

    // Timers, timer tables and variables local to a chart or subroutine have no initial value
    // section.
    const bool initialization = !(kind & (kTimers | kTimerTable)) && !local;
    m_ui->initialValueLabel->setVisible(initialization);
    m_ui->downloadRadio->setVisible(initialization);
    m_ui->runRadio->setVisible(initialization);
    m_ui->initialItemCombo->setVisible(initialization && pointer);
    m_ui->initialValueEdit->setVisible(initialization && !pointer);
    m_ui->persistentRadio->setVisible(initialization && (kind & kPersistentKinds));
    // Hidden by default and shown below for one case only, so a former state cannot remain;
    // GetInitKindFromButtons ignores the box while it is hidden.
    m_ui->redundantCheck->setVisible(false);

    // With redundancy on, pointers and pointer tables gain the third radio under the name
    // "Redundant", and non-local timers get the check box in its place. Both are stored as the
    // Persistent kind.
    if (GetScopeFeatureFlags() & kRedundancyOption) {
        if (m_edit.maskType.GetWord(3) & (kPointer | kPointerTable)) {
            m_ui->persistentRadio->setVisible(initialization);
            m_ui->persistentRadio->setText("Redundant");
        } else if ((kind & kTimers) && !local) {
            m_ui->persistentRadio->setVisible(false);
            m_ui->redundantCheck->setVisible(true);
        }
    } else {
        m_ui->persistentRadio->setText("Persistent");
    }
    // The group stays for a redundant timer, which has no initial value but still needs the frame
    // around its box. Reading isHidden also works before the dialog is on screen, when isVisible
    // would be false.
    m_ui->initGroup->setVisible(initialization || !m_ui->redundantCheck->isHidden());
    if (!m_ui->initialValueEdit->isHidden())
        OnInitButtonClicked();
    // Comes last because the step before it can enable the value field, which is locked online.
    DisableLockedControls();
}

void NxDlgEditVariable::ShowNameBalloon(int stringId) {
    m_ui->nameEdit->setFocus();
    m_ui->nameEdit->selectAll();
    ShowBalloonTextId(m_ui->nameEdit, stringId);
}

// Copies what every kind shares into the new variable: name, scope, owner, initialization,
// description and the public flags. It returns false just for an empty name, after pointing the
// user to the field, and nothing has been set by then.
bool NxDlgEditVariable::ApplyCommonFields(NxLumenVariable& variable) {
    const std::string name = ControlBytes(m_ui->nameEdit);
    if (name.empty()) {
        m_ui->nameEdit->setFocus();
        ShowBalloonTextId(m_ui->nameEdit, kStringNameMissing);
        return false;
    }
    variable.SetName(name);
    const int initKind = GetInitKindFromButtons();
    int scope = m_edit.scope;
    // The two global scopes follow the initialization choice: Global with Persistent becomes
    // GlobalPersistent, and GlobalPersistent with OnRun becomes Global. Chart and subroutine
    // scopes are kept.
    if (scope == NxVariableScope::Global || scope == NxVariableScope::GlobalPersistent)
        scope =
            initKind == NxInitKind::Persistent ? NxVariableScope::GlobalPersistent : NxVariableScope::Global;
    variable.SetScope(scope);
    variable.SetOwningDocumentId(m_edit.owningDocumentId);
    variable.SetInitKind(initKind);
    const std::string description = ControlBytes(m_ui->descriptionEdit);
    // An empty description is stored as a single space.
    variable.SetDescription(description.empty() ? " " : description);

    if (!m_edit.publicAccessOffered)
        return true;
    const bool flagsOnly = dynamic_cast<NxFloatVariable*>(&variable) ||
                           dynamic_cast<NxStringVariable*>(&variable) ||
                           dynamic_cast<NxTimerVariable*>(&variable);
    // The remaining kinds do not take their public access from the check boxes; their
    // representations are in m_edit and were changed there by the list buttons.
    if (!flagsOnly)
        return true;
    m_ui->makePublicCheck->isChecked() ? variable.SetPublicAccessRead() : variable.ClearPublicAccessRead();
    if (!dynamic_cast<NxTimerVariable*>(&variable))
        m_ui->allowWriteCheck->isChecked() ? variable.SetPublicAccessWrite()
                                           : variable.ClearPublicAccessWrite();
    const NxLumenVariable* stored = m_edit.stored.get();
    // Compares the new flags with the stored ones so that OnOK commits even when nothing else
    // differs. The mark is only raised here, so an earlier change stays recorded.
    if (stored && (stored->IsPublicAccessRead() != variable.IsPublicAccessRead() ||
                   stored->IsPublicAccessWrite() != variable.IsPublicAccessWrite()))
        m_edit.publicAccessModified = true;
    return true;
}

// Turns the controls into a separate object and leaves m_edit.stored as it is. OnOK must set
// typeChanged first, since the casts below rely on the object's class matching the selected kind.
// A null result means that a check failed or the kind cannot be made, and the dialog stays open.
std::unique_ptr<NxLumenVariable> NxDlgEditVariable::BuildVariable() {
    const uint32_t kind = SelectedKind();
    // Editing without a kind change starts from the stored item, so what the dialog does not
    // show (a pointer table's elements, the security byte) stays as it was.
    std::unique_ptr<NxLumenVariable> variable;
    // A pointer is built anew even when edited, because its target and initializer are both set
    // from the controls below.
    if (!m_edit.addMode && m_edit.stored && !m_edit.typeChanged && kind != kPointer) {
        std::unique_ptr<NxLumenItem> copy = m_edit.stored->Clone();
        // Clone returns an owner of the base item type; release passes the ownership on without a
        // second copy. The cast down holds because the source is itself an NxLumenVariable.
        variable.reset(static_cast<NxLumenVariable*>(copy.release()));
    } else {
        variable = MakeVariableOfKind(kind);
    }
    if (!variable)
        return nullptr;
    // The name is checked before the kind's own fields.
    if (!ApplyCommonFields(*variable))
        return nullptr;
    const auto readTableLength = [this](NxLumenTable& table) {
        uint32_t length = 0;
        if (!ValidateUnsignedEntry(&length, m_ui->tableLengthEdit, "Table length", 1, kMaxTableLength))
            return false;
        table.SetNumberOfElements(length);
        return true;
    };
    // The width must be 1 to 1024 and at least the number of bytes in the initial value. A
    // six-byte value with width 5 is refused, with width 6 it passes.
    const auto readWidth = [this](const std::string& value, int32_t* width) {
        if (!ValidateIntegerEntry(width, m_ui->stringWidthEdit, "String width", 1, 1024))
            return false;
        if (static_cast<size_t>(*width) >= value.size())
            return true;
        m_ui->stringWidthEdit->setFocus();
        m_ui->stringWidthEdit->selectAll();
        ShowBalloonTextId(m_ui->stringWidthEdit, kStringWidthTooSmall);
        return false;
    };
    const auto readText = [this](NxLumenString& text) {
        text = ControlBytes(m_ui->initialValueEdit);
        return m_ui->initialValueEdit;
    };
    // The same bit pattern with the sign bit set gives the lower limit. 0x7F7FFFFF is the largest
    // finite float, so a pattern ending in FD is two steps below it, about 3.402823e38, and the
    // range is symmetric around zero.
    const float low = FloatBound(0xFF7FFFFDu);
    const float high = FloatBound(0x7F7FFFFDu);
    const std::string value = ControlBytes(m_ui->initialValueEdit);
    // The length is a 16-bit count, so it is capped at 0xFFFF; a plain cast would turn 65536 bytes
    // into a length of 0.
    const NxVintraString bytes(value.data(), static_cast<uint16_t>(std::min<size_t>(value.size(), 0xFFFF)));

    switch (kind) {
    case kInteger32Variable:
    case kInteger32Table: {
        NxLumenString text;
        QWidget* field = readText(text);
        int32_t number = 0;
        const int nameId =
            kind == kInteger32Variable ? kStringIntegerVariableValue : kStringIntegerTableValue;
        // The table length is checked before the value, so when both are wrong the length is
        // reported first. The 64-bit and float tables follow the same order.
        if (kind == kInteger32Table && !readTableLength(static_cast<NxIntegerTable&>(*variable)))
            return nullptr;
        if (!ValidateIntegerText(field, &number, text, NxStrings::Get(nameId).c_str(),
                                 std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
            return nullptr;
        // The integer setters take the typed text along with the parsed number; the float setters
        // further down take the number alone.
        if (kind == kInteger32Variable)
            static_cast<NxIntegerVariable&>(*variable).SetInitializeValue(number, text.c_str());
        else
            static_cast<NxIntegerTable&>(*variable).SetInitializeValue(number, text.c_str());
        break;
    }
    case kInteger64Variable:
    case kInteger64Table: {
        NxLumenString text;
        QWidget* field = readText(text);
        int64_t number = 0;
        const int nameId =
            kind == kInteger64Variable ? kStringIntegerVariableValue : kStringIntegerTableValue;
        if (kind == kInteger64Table && !readTableLength(static_cast<NxInteger64Table&>(*variable)))
            return nullptr;
        if (!ValidateInt64Text(field, &number, text, NxStrings::Get(nameId).c_str(),
                               std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()))
            return nullptr;
        if (kind == kInteger64Variable)
            static_cast<NxInteger64Variable&>(*variable).SetInitializeValue(number, text.c_str());
        else
            static_cast<NxInteger64Table&>(*variable).SetInitializeValue(number, text.c_str());
        break;
    }
    case kFloatVariable:
    case kFloatTable: {
        NxLumenString text;
        QWidget* field = readText(text);
        float number = 0.0f;
        const int nameId = kind == kFloatVariable ? kStringFloatVariableValue : kStringFloatTableValue;
        if (kind == kFloatTable && !readTableLength(static_cast<NxFloatTable&>(*variable)))
            return nullptr;
        if (!ValidateFloatText(field, &number, text, NxStrings::Get(nameId).c_str(), low, high))
            return nullptr;
        if (kind == kFloatVariable)
            static_cast<NxFloatVariable&>(*variable).SetInitializeValue(number);
        else
            static_cast<NxFloatTable&>(*variable).SetInitializeValue(number);
        break;
    }
    case kDownTimerVariable:
    case kUpTimerVariable: {
        NxTimerVariable& timer = static_cast<NxTimerVariable&>(*variable);
        // Both timer kinds share a class, so the up timer is told apart by its mask and type text,
        // with the same text id as in the type list.
        if (kind == kUpTimerVariable) {
            timer.SetTypeMask(Word3(kUpTimerVariable));
            timer.SetTypeText(NxStrings::Get(913));
        }
        break;
    }
    case kStringVariable: {
        int32_t width = 0;
        if (!readWidth(value, &width))
            return nullptr;
        static_cast<NxStringVariable&>(*variable).SetMaxStringLength(static_cast<uint16_t>(width));
        break;
    }
    case kCommunicationHandle:
        // A communication handle has no width field, so its length is set to 1024, the largest
        // width a string may be given.
        static_cast<NxStreamVariable&>(*variable).SetMaxStringLength(1024);
        break;
    case kPointer: {
        NxPointerVariable& pointer = static_cast<NxPointerVariable&>(*variable);
        // Joins the pointer bit with the chosen target, the reverse of the split made in the
        // constructor.
        pointer.SetTypeMask(Word3(kPointer) | m_maskPointerTarget);
        const QVariant id = m_ui->initialItemCombo->currentData();
        // The null entry carries -1, and a combo without a selection gives the same id.
        pointer.SetInitializerId(id.isValid() ? id.toInt() : -1);
        pointer.SetInitializerScope(m_edit.scope);
        pointer.SetInitializerDocumentId(m_edit.owningDocumentId);
        break;
    }
    case kStringTable: {
        NxStringTable& table = static_cast<NxStringTable&>(*variable);
        int32_t width = 0;
        // The length is read first and || stops at a failure, so the user sees one complaint at a
        // time.
        if (!readTableLength(table) || !readWidth(value, &width))
            return nullptr;
        table.SetMaxStringLength(static_cast<uint16_t>(width));
        break;
    }
    case kPointerTable:
        if (!readTableLength(static_cast<NxPointerTable&>(*variable)))
            return nullptr;
        break;
    default:
        // A timer table has no item kind to make: OK does nothing.
        return nullptr;
    }
    // The text kinds take their value once the initialisation kind is known (it decides which
    // texts the controller code can hold).
    bool valueTaken = true;
    if (auto* string = dynamic_cast<NxStringVariable*>(variable.get()))
        valueTaken = string->SetInitializeValue(bytes);
    else if (auto* table = dynamic_cast<NxStringTable*>(variable.get())) {
        // The table's setter keeps the value it has when given an empty one: an emptied field
        // clears it here, as it does a string variable's.
        if (bytes.GetLength() == 0)
            table->ClearInitializeValue();
        else
            valueTaken = table->SetInitializeValue(bytes);
    }
    // The setter refused the text, so the new object is dropped and the user is sent back to the
    // field.
    if (!valueTaken) {
        NxMessageBox(kInvalidCharacter, MB_OK | MB_ICONEXCLAMATION);
        m_ui->initialValueEdit->setFocus();
        return nullptr;
    }
    return variable;
}

// Checks, builds, compares and commits in that order, and closes the dialog only when every step
// has passed. An owner that cannot be changed closes it as a cancel, before any field is read.
void NxDlgEditVariable::OnOK() {
    if (IsOwnerReadOnly()) {
        reject();
        return;
    }
    const std::string value = ControlBytes(m_ui->initialValueEdit);
    // A double quote is refused for all kinds, before a variable is built.
    if (value.find('"') != std::string::npos) {
        NxMessageBox(kInvalidCharacter, MB_OK | MB_ICONEXCLAMATION);
        m_ui->initialValueEdit->setFocus();
        return;
    }
    const uint32_t kind = SelectedKind();
    m_edit.typeChanged = false;
    // A stored pointer's mask includes its target and would not equal the bare kind, so pointers
    // are kept out of this test. The flag is cleared first because an earlier try may have set it.
    if (!m_edit.addMode && kind != kPointer && Word3(kind) != m_edit.maskType) {
        // The question is asked only when other items refer to the variable. An answer other than
        // Yes leaves the dialog open with nothing changed.
        if (m_edit.stored && m_edit.stored->GetReferenceCount() > 0 &&
            NxMessageBox(kKindChangeQuestion, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
        m_edit.typeChanged = true;
    }
    m_edit.edited = BuildVariable();
    if (!m_edit.edited)
        return;
    const NxVariableChange change = CompareVariableEdit(m_edit);
    // Edits to public access are tracked apart from the comparison and do not count for a kind
    // that has none.
    const bool publicAccess = m_edit.publicAccessModified && !(kind & NxPublicAccessKinds::kNone);
    // With neither kind of change the commit and the marking are skipped, and the dialog still
    // closes as accepted.
    if (change != NxVariableChange::none || publicAccess) {
        // Every result but stored returns with the dialog open. The built object may stay in
        // m_edit.edited, since the next OK replaces it.
        switch (CommitVariableEdit(m_edit)) {
        case NxVariableCommit::stored:
            break;
        case NxVariableCommit::invalidName:
            ShowNameBalloon(kStringNameInvalid);
            return;
        case NxVariableCommit::nameInUse:
            ShowNameBalloon(kStringNameInUse);
            return;
        case NxVariableCommit::reservedName:
            ShowNameBalloon(kStringNameReserved);
            return;
        case NxVariableCommit::declined:
        case NxVariableCommit::refused:
            return;
        }
        // When only public access differs the comparison says none, so the owner is told "changed"
        // instead.
        MarkVariableEditOwner(m_edit, change == NxVariableChange::none ? NxVariableChange::changed : change);
    }
    m_edit.edited.reset();
    NxLumenDialog::OnOK();
}
