/*
 * Works out the direction, channel or module type and feature a digital point dialog starts with,
 * then fills its lists and keeps its rows in step with the user's choices. Construct settles these
 * values first, from a stored point, a pending item, the requested kind or the unit; OnInitDialog
 * then passes them to the list fillers as preselections. The order direction, type, feature
 * matters throughout, because FeatureListBits derives the offered features from the first two. The
 * handlers repeat that chain from the changed control downwards and end in ArrangeRows, which
 * shows or hides rows and fits the height.
 */
#include "ui/points/NxDlgEditDigitalPoint.h"

#include "application/NxLumenApp.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxSortedItemLists.h"
#include "ui/controls/NxUiHelpers.h"
#include "ui_NxDlgEditDigitalPoint.h"

namespace words = NxTypeMaskWords;

namespace {

constexpr int kPlaceNameId = 201;
constexpr int kOffTextId = 551;
constexpr int kOnTextId = 552;
constexpr int kInputTextId = 553;
constexpr int kOutputTextId = 554;
constexpr int kAddCaptionId = 556;
constexpr int kEditCaptionId = 557;

// A channel type of this bit has no features and no quality indicator.
constexpr int32_t kPlainChannelTypeBit = 0x04000000;
// The newer-family digital input module whose features depend on the channel's place.
constexpr int32_t kPlaceFeaturesModule = 0x5000001A;

// The ids are matched by position and are all plain ints, so two swapped entries would still
// compile and silently put the wrong text or control in use.
const NxPointEditorDialog::Ids kIds{kPlaceNameId,
                                    kInputTextId,
                                    kOutputTextId,
                                    kAddCaptionId,
                                    kEditCaptionId,
                                    NxDlgEditDigitalPoint::kNameId,
                                    NxDlgEditDigitalPoint::kDescriptionId,
                                    NxDlgEditDigitalPoint::kSecurityId};

NxLumenApp* App() {
    return NxGetApp();
}

// Callers test the result for null before they use a list, and then leave the combos or pointers
// that depend on it empty.
NxDefinitionLists* Lists() {
    return NxIoAccess::Definitions();
}

} // namespace

// m_pWorkingPoint stays null here, which is what makes FetchPoint read the stored point and OnOK
// store the result.
NxDlgEditDigitalPoint::NxDlgEditDigitalPoint(QWidget* parent, int addMode, int unitId, int channel,
                                             int pointId, NxTypeMask kind, int moduleId, int directionFixed)
    : NxPointEditorDialog(kTemplateId, parent, kIds,
                          {addMode, unitId, channel, pointId, kind, moduleId, directionFixed}),
      m_ui(std::make_unique<Ui::NxDlgEditDigitalPoint>()) {
    Construct();
}

// The dialog keeps a pointer to workingPoint, so the caller's object must outlive it. The pointer
// is set in the initializer list because Construct already calls FetchPoint.
NxDlgEditDigitalPoint::NxDlgEditDigitalPoint(QWidget* parent, int addMode, int unitId, int channel,
                                             NxTypeMask kind, int moduleId, int directionFixed,
                                             NxDigitalPoint& workingPoint)
    : NxPointEditorDialog(kTemplateId, parent, kIds,
                          {addMode, unitId, channel, workingPoint.GetId(), kind, moduleId, directionFixed}),
      m_ui(std::make_unique<Ui::NxDlgEditDigitalPoint>()), m_pWorkingPoint(&workingPoint) {
    Construct();
}

// Defined here rather than in the header because unique_ptr needs the complete Ui class to delete
// it, and the header only forward-declares that class.
NxDlgEditDigitalPoint::~NxDlgEditDigitalPoint() = default;

// Working-point mode hands out a copy, so nothing done with the result reaches the caller's object
// before OK. The result can be null, and callers test for that.
std::unique_ptr<NxDigitalPoint> NxDlgEditDigitalPoint::FetchPoint() const {
    if (m_pWorkingPoint)
        return std::make_unique<NxDigitalPoint>(*m_pWorkingPoint);
    return FetchStoredPoint<NxDigitalPoint>(NxTypeMask(words::kDigitalInputsOrOutputs, 0, 0, 0, 0));
}

// Strips the mask down to the feature bits of its direction and looks for a definition whose mask
// equals exactly those bits; sharing only some bits is no match. The plain input bit is tested
// first. A mask without a plain bit or without feature bits gives null, which means no
// preselection.
const NxDigitalFeatureDefinition* NxDlgEditDigitalPoint::FindFeatureForMask(const NxTypeMask& kind,
                                                                            int direction) const {
    NxDefinitionLists* lists = Lists();
    const uint32_t w0 = kind.GetWord(0);
    uint32_t bits = 0;
    if (w0 & words::kPlainDigitalInput)
        bits = w0 & words::kDigitalInputFeatures;
    else if (w0 & words::kPlainDigitalOutput)
        bits = w0 & words::kDigitalOutputFeatures;
    if (!bits || !lists)
        return nullptr;
    auto& features = direction == kOutput ? lists->m_OutputFeatures : lists->m_InputFeatures;
    for (size_t i = 0; i < features.GetCount(); ++i)
        if (features.GetAt(i)->GetTypeMask() == NxTypeMask(bits, 0, 0, 0, 0))
            return features.GetAt(i);
    return nullptr;
}

// ---- Construction ----

void NxDlgEditDigitalPoint::Construct() {
    m_ui->setupUi(this);
    UseRows(RowsOf(*m_ui));
    std::unique_ptr<NxDigitalPoint> point;
    if (!m_bAddMode) {
        // Only an edited point supplies a period; in add mode m_fPeriod keeps its initial 1.0.
        point = FetchPoint();
        if (point) {
            TakeStoredFields(*point);
            m_fPeriod = point->GetPeriod();
        }
    }
    NxDefinitionLists* lists = Lists();
    ReadUnit();

    const NxLumenItem* pending = PendingItem();
    const uint32_t pendingW0 = pending ? pending->GetTypeMask().GetWord(0) : 0;
    // The first source that applies wins: the stored point, a pending item that names a direction,
    // the unit's abilities when no kind was requested, then the kind itself. Input wins ties: a
    // unit that can be both starts as input, and a kind with both input and output bits does too.
    // Feature bits are tested beside the plain input bits, so a mask that carries only an input
    // feature still counts as input.
    if (!m_bAddMode && point) {
        m_nDirection =
            point->GetTypeMask().GetWord(0) & (words::kDigitalInputs | words::kDigitalInputFeatures)
                ? kInput
                : kOutput;
    } else if (m_bAddMode && (pendingW0 & words::kDigitalInputsOrOutputs) && PendingItemNamesDirection()) {
        m_nDirection = pendingW0 & (words::kDigitalInputs | words::kDigitalInputFeatures) ? kInput : kOutput;
    } else if (m_bAddMode && !m_Kind.IsNonEmpty()) {
        m_nDirection = m_Unit.canBeInput ? kInput : kOutput;
    } else if (m_bAddMode) {
        m_nDirection =
            m_Kind.GetWord(0) & words::kDigitalOutputs && !(m_Kind.GetWord(0) & words::kDigitalInputs)
                ? kOutput
                : kInput;
    }

    // A feature that other items refer to must not change. While these bits are nonzero, InitEdit
    // disables the feature list, FillModuleTypes drops types without the feature, and
    // OnChannelTypeChanged leaves the feature list as it is.
    if (!m_bAddMode && point && (point->GetTypeMask().GetWord(0) & words::kDigitalFeatures) &&
        point->GetReferenceCount() >= 1)
        m_LockedFeatureBits = point->GetTypeMask().GetWord(0) & words::kDigitalFeatures;

    // A pending item preselects a feature only when its whole type mask equals the definition's.
    // The loop ends at the first match because m_pFeature is then set.
    if (lists && m_bAddMode && (pendingW0 & words::kDigitalFeatures)) {
        auto& features = m_nDirection == kOutput ? lists->m_OutputFeatures : lists->m_InputFeatures;
        for (size_t i = 0; i < features.GetCount() && !m_pFeature; ++i)
            if (features.GetAt(i)->GetTypeMask() == pending->GetTypeMask())
                m_pFeature = features.GetAt(i);
    }
    // Resolves the stored definition id in the list that fits the unit and direction. InitEdit
    // passes the pointers found here on as preselections, so this must happen before the lists are
    // filled.
    if (lists && !m_bAddMode && point) {
        const uint32_t w0 = point->GetTypeMask().GetWord(0);
        if (HasChannelTypes())
            m_pChannelType = lists->m_TLMChannels.FindByTypeId(point->GetDefinitionId());
        else if (w0 & (words::kDigitalInputs | words::kDigitalInputFeatures))
            m_pModuleType = lists->m_DigitalInputs.FindById(point->GetDefinitionId());
        else if (w0 & words::kDigitalOutputs)
            m_pModuleType = lists->m_DigitalOutputs.FindById(point->GetDefinitionId());
        m_pFeature = FindFeatureForMask(point->GetTypeMask(), m_nDirection);
    }
    m_bPeriodShown = m_pFeature && (m_pFeature->GetTypeMask().GetWord(0) & words::kTimeProportionalOutput);

    // QComboBox::activated and QAbstractButton::clicked report user actions only. Filling a list
    // or setting a radio in code therefore does not run these slots, and code that changes a
    // selection has to call the follow-up handler itself.
    connect(m_ui->directionCombo, &QComboBox::activated, this, &NxDlgEditDigitalPoint::OnDirectionChanged);
    connect(m_ui->channelTypeCombo, &QComboBox::activated, this,
            &NxDlgEditDigitalPoint::OnChannelTypeChanged);
    connect(m_ui->featureCombo, &QComboBox::activated, this, &NxDlgEditDigitalPoint::OnFeatureChanged);
    for (QAbstractButton* radio : {m_ui->defaultNoRadio, m_ui->defaultYesRadio})
        connect(radio, &QAbstractButton::clicked, this, &NxDlgEditDigitalPoint::ArrangeRows);
    for (QAbstractButton* radio : {m_ui->watchdogNoRadio, m_ui->watchdogYesRadio})
        connect(radio, &QAbstractButton::clicked, this, &NxDlgEditDigitalPoint::UpdateWatchdogRow);
}

void NxDlgEditDigitalPoint::DoDataExchange(NxDataExchange& dx) {
    NxPointEditorDialog::DoDataExchange(dx);
    // The period is exchanged even while its row is hidden; BuildPoint stores it only when
    // m_bPeriodShown is set.
    DDX_TextFloat(dx, kPeriodId, m_fPeriod);
}

// ---- Opening ----

void NxDlgEditDigitalPoint::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    ShowCaptionAndPlace();
    std::unique_ptr<NxIoUnit> unit = FetchUnit();
    // InitEdit runs only in edit mode, because the second test is skipped when m_bAddMode is set.
    // Without a unit to add to, or a point to edit, the steps below are left out.
    if (m_bAddMode && unit)
        InitAdd(*unit);
    else if (m_bAddMode || !InitEdit())
        return;
    UpdateWatchdogRow();
    if (m_bDirectionFixed) {
        m_ui->channelTypeCombo->setEnabled(false);
        m_ui->directionCombo->setEnabled(false);
    }
    HideSecurityRow();
    // Runs again after UpdateWatchdogRow has already arranged the rows, so that the height is
    // taken after the security row has been dealt with.
    ArrangeRows();
    if (App() && App()->GetMode() == NxAppCore::modeOnline) {
        // Online, these controls are locked. The list is filled before DisableLockedControls is
        // called. The period, public and write controls are not part of it.
        m_LockedControls = {kNameId,          kDescriptionId, kDirectionId,    kFeatureId,     kChannelTypeId,
                            kDefaultYesId,    kDefaultNoId,   kDefaultStateId, kWatchdogYesId, kWatchdogNoId,
                            kWatchdogStateId, kQualityId,     kEnableId,       kSecurityId};
        DisableLockedControls();
    }
}

// Fills the lists for a new point from top to bottom: direction, type, feature, states.
// FillFeatures has to come after the type list, since it reads the channel or module type chosen
// there.
void NxDlgEditDigitalPoint::InitAdd(const NxIoUnit& unit) {
    const NxLumenItem* pending = PendingItem();
    const uint32_t pendingW0 = pending ? pending->GetTypeMask().GetWord(0) : 0;
    // A feature chosen for the pending item's direction is no choice for the other one.
    if ((pendingW0 & words::kDigitalPoints) &&
        AdoptPendingItem(*pending, (pendingW0 & words::kDigitalInputs) != 0,
                         (pendingW0 & words::kDigitalOutputs) != 0))
        m_pFeature = nullptr;
    FillInOut();
    if (m_Unit.IsNewerUnit()) {
        FillTLMChannelTypes(nullptr);
    } else if (m_Unit.IsRemoteUnit()) {
        FillDEXChannelTypes(nullptr);
    } else {
        const NxDigitalModuleDefinition* preselection = nullptr;
        // A module that already has a direction at this channel decides the type, so the list is
        // disabled. The cast gives null when the channel's definition is not a digital module, and
        // FillModuleTypes then gets no preselection.
        if (unit.ModuleHasDirection(0, m_nChannel) || unit.ModuleHasDirection(1, m_nChannel)) {
            preselection =
                dynamic_cast<const NxDigitalModuleDefinition*>(unit.GetChannelDefinition(m_nChannel));
            m_ui->channelTypeCombo->setEnabled(false);
        }
        // A direction fixed by the caller overrides the preselection found above: the module type
        // comes from m_nModuleId, looked up in the input or output list according to m_Kind.
        if (m_bDirectionFixed && Lists()) {
            auto& modules = m_Kind.GetWord(0) & words::kDigitalInputs ? Lists()->m_DigitalInputs
                                                                      : Lists()->m_DigitalOutputs;
            preselection = modules.FindById(m_nModuleId);
            m_ui->channelTypeCombo->setEnabled(false);
        }
        FillModuleTypes(m_nDirection, preselection);
    }
    FillFeatures(m_pFeature);
    // A default state of 0 means no default at all, so off is stored as 1 and on as 2. The
    // watchdog has a separate enabled flag, so its off and on can be 0 and 1.
    FillStates(*m_ui->defaultStateCombo, 1, 2, 0);
    FillStates(*m_ui->watchdogStateCombo, 0, 1, 0);
    // The direction is a real choice only on an older unit whose channel can be both input and
    // output.
    if (m_Unit.IsNewerUnit() || m_Unit.IsRemoteUnit() || !(m_Unit.canBeInput && m_Unit.canBeOutput))
        m_ui->directionCombo->setEnabled(false);
    ShowNewPointRows();
}

// Returns false when the point cannot be fetched, and OnInitDialog then stops. The preselections
// were resolved by Construct; this method fetches the point again for its states and remaining
// rows.
bool NxDlgEditDigitalPoint::InitEdit() {
    std::unique_ptr<NxDigitalPoint> point = FetchPoint();
    if (!point)
        return false;
    FillInOut();
    if (m_Unit.IsNewerUnit())
        FillTLMChannelTypes(m_pChannelType);
    else if (m_Unit.IsRemoteUnit())
        FillDEXChannelTypes(m_pChannelType);
    else
        FillModuleTypes(m_nDirection, m_pModuleType);
    FillFeatures(m_pFeature);
    FillStates(*m_ui->defaultStateCombo, 1, 2, point->GetDefaultState());
    FillStates(*m_ui->watchdogStateCombo, 0, 1, point->GetWatchdogState());
    m_ui->directionCombo->setEnabled(false);
    if (m_LockedFeatureBits)
        m_ui->featureCombo->setEnabled(false);
    (point->GetDefaultState() != 0 ? m_ui->defaultYesRadio : m_ui->defaultNoRadio)->setChecked(true);
    ShowPointRows(*point);
    return true;
}

// ---- Lists ----

void NxDlgEditDigitalPoint::FillStates(QComboBox& combo, int offData, int onData, int state) {
    combo.clear();
    combo.addItem(NxCodePage::ToQString(NxStrings::Get(kOffTextId)), offData);
    combo.addItem(NxCodePage::ToQString(NxStrings::Get(kOnTextId)), onData);
    // State 0, or a state without an entry, selects the first entry. With the default-state data 1
    // and 2, state 2 selects index 1 and state 0 selects index 0.
    const int index = combo.findData(state);
    combo.setCurrentIndex(state != 0 && index >= 0 ? index : 0);
}

// Rebuilds the type list for one direction and sets m_pModuleType to the entry selected
// afterwards. The caller may pass m_pModuleType itself as preselection: the pointer is passed by
// value and survives the reset below.
void NxDlgEditDigitalPoint::FillModuleTypes(int direction, const NxDigitalModuleDefinition* preselection) {
    QComboBox& combo = *m_ui->channelTypeCombo;
    combo.clear();
    m_pModuleType = nullptr;
    NxDefinitionLists* lists = Lists();
    if (!lists)
        return;
    {
        NxComboItemList items(combo, /*sorted=*/false);
        (direction == kOutput ? lists->m_DigitalOutputs : lists->m_DigitalInputs)
            .AddUnitKindMatchesToCombo(items, m_Unit.featureMask);
    }
    // Runs from the last entry to the first, so a removal does not shift the entries still to be
    // visited: taking out index 3 of 5 leaves 0 to 2 where they were.
    if (m_LockedFeatureBits)
        for (int i = combo.count() - 1; i >= 0; --i) {
            const auto* type =
                static_cast<const NxDigitalModuleDefinition*>(NxComboItemList::DataOf(combo, i));
            if (!(type->GetPointKinds().GetWord(0) & m_LockedFeatureBits))
                combo.removeItem(i);
        }
    m_pModuleType = SelectComboEntry<NxDigitalModuleDefinition>(combo, IndexOfComboData(combo, preselection));
}

// Lists the channel types the module allows at this channel's place. Without a current type the
// module's default for that place is wanted; without a module, unit or lists the combo stays empty
// and m_pChannelType is null.
void NxDlgEditDigitalPoint::FillTLMChannelTypes(const NxTLMChannelDefinition* current) {
    QComboBox& combo = *m_ui->channelTypeCombo;
    combo.clear();
    std::unique_ptr<NxIoUnit> unit = FetchUnit();
    NxDefinitionLists* lists = Lists();
    if (!m_pTLMModule || !unit || !lists) {
        m_pChannelType = nullptr;
        return;
    }
    const int place = unit->GetChannelInModule(m_nChannel);
    const NxTLMChannelSlots& channelSlots = m_pTLMModule->GetChannelSlots();
    const int32_t defaultId = channelSlots.GetDefaultChannelTypeId(place);
    const int32_t enhancedId = m_pTLMModule->GetEnhancedDigitalChannelTypeId();
    // Supplies only a name. If the module has an enhanced digital type, the row of the default
    // type reads as that enhanced type, while the matching still goes by the default id.
    const NxTLMChannelDefinition* display =
        lists->m_TLMChannels.FindByTypeId(enhancedId ? enhancedId : defaultId);
    const int32_t wanted = current ? current->GetTypeId() : defaultId;
    const NxLumenString product = m_pTLMModule->GetProductNumber();
    const int found = AddChannelTypes(
        combo, current, wanted, channelSlots.GetChannelTypes(place), [&](const NxTLMChannelDefinition& type) {
            return product + ": " +
                   (type.GetTypeId() == defaultId && display ? display->GetName() : type.GetName());
        });
    m_pChannelType = SelectComboEntry<NxTLMChannelDefinition>(combo, found);
    FitComboDropWidth(&combo);
}

void NxDlgEditDigitalPoint::FillDEXChannelTypes(const NxTLMChannelDefinition* current) {
    QComboBox& combo = *m_ui->channelTypeCombo;
    combo.clear();
    // The unit from FetchUnit is a temporary that lives until this whole statement ends, so the
    // raw pointer taken from it stays valid during the call.
    const int found = AddChannelTypes(
        combo, current, current ? current->GetTypeId() : 0, RemoteChannelTypes(FetchUnit().get(), m_nChannel),
        [](const NxTLMChannelDefinition& type) { return type.GetDisplayName(); });
    // Without a current type the wanted id was only a 0 placeholder, so the index found for it is
    // dropped and -1 is passed.
    const auto* shown = SelectComboEntry<NxTLMChannelDefinition>(combo, current ? found : -1);
    // A new point takes the type shown; an edited one keeps its own.
    if (!m_pChannelType)
        m_pChannelType = shown;
}

// Gives the feature bits the list may offer. Newer and remote units decide by channel type,
// direction and place; the others allow only what both the module type and the unit definition
// support, and nothing while either is unknown.
uint32_t NxDlgEditDigitalPoint::FeatureListBits() const {
    if (m_Unit.IsNewerUnit() || m_Unit.IsRemoteUnit()) {
        if (m_pChannelType && (m_pChannelType->GetTypeId() & kPlainChannelTypeBit))
            return 0;
        if (m_nDirection == kOutput)
            return words::kDigitalOutputFeatures;
        if (m_pTLMModule && m_pTLMModule->GetModuleId() == kPlaceFeaturesModule && m_Unit.definition &&
            m_Unit.definition->GetModuleCount() > 0) {
            // With 32 channels on 2 modules there are 16 per module, so channel 21 has place 5. As
            // 5 % 3 is 2, it loses only the quadrature counter; channel 19, place 3, loses both
            // high-speed counters; channel 28, place 12, keeps every input feature. If the
            // division gives 0, the channel number itself is the place, which avoids a modulo by
            // zero.
            const int perModule = m_Unit.definition->GetChannelCount() / m_Unit.definition->GetModuleCount();
            const int place = perModule > 0 ? m_nChannel % perModule : m_nChannel;
            if (place >= 12)
                return words::kDigitalInputFeatures;
            const uint32_t missing = place % 3 == 2
                                         ? words::kQuadratureCounter
                                         : words::kHighSpeedCounter | words::kHighSpeedQuadratureCounter;
            return words::kDigitalInputFeatures & ~missing;
        }
        return words::kDigitalInputFeatures & ~words::kQuadratureOrHighSpeedCounters;
    }
    return m_pModuleType && m_Unit.definition
               ? m_pModuleType->GetPointKinds().GetWord(0) & m_Unit.definition->GetDigitalPointKinds()
               : 0;
}

// Rebuilds the feature list and selects the given feature, or the first entry if it is no longer
// offered. m_pFeature is read back from the combo so that it matches what is shown, and stays null
// when the list is empty.
void NxDlgEditDigitalPoint::FillFeatures(const NxDigitalFeatureDefinition* feature) {
    QComboBox& combo = *m_ui->featureCombo;
    combo.clear();
    m_pFeature = nullptr;
    NxDefinitionLists* lists = Lists();
    if (!lists)
        return;
    const uint32_t bits = FeatureListBits();
    // Untyped entries are refused in one case only: an input on a unit without the quality family
    // whose bits include the quadrature counter.
    const bool acceptUntyped =
        m_nDirection == kOutput || m_Unit.HasQualityFamily() || !(bits & words::kQuadratureCounter);
    {
        NxComboItemList items(combo, /*sorted=*/false);
        (m_nDirection == kOutput ? lists->m_OutputFeatures : lists->m_InputFeatures)
            .FillComboForPointTypes(items, bits, acceptUntyped ? 1 : 0);
    }
    if (combo.count() == 0)
        return;
    const int index = IndexOfComboData(combo, feature);
    combo.setCurrentIndex(index >= 0 ? index : 0);
    m_pFeature = CurrentComboData<NxDigitalFeatureDefinition>(combo);
}

// ---- Handlers ----

void NxDlgEditDigitalPoint::OnDirectionChanged() {
    // Entry 0 is input, and BuildPoint relies on the same order.
    const int direction = m_ui->directionCombo->currentIndex() == 0 ? kInput : kOutput;
    if (direction == m_nDirection)
        return;
    m_nDirection = direction;
    // The module list has to be refilled before the features, because FeatureListBits reads the
    // new m_pModuleType.
    if (!HasChannelTypes())
        FillModuleTypes(direction, nullptr);
    FillFeatures(nullptr);
    UpdateWatchdogRow();
    OnFeatureChanged();
}

void NxDlgEditDigitalPoint::OnChannelTypeChanged() {
    if (m_ui->channelTypeCombo->currentIndex() < 0)
        return;
    if (!TakeChannelTypeChoice(m_pModuleType) || m_LockedFeatureBits)
        return;
    // The features are rebuilt for the new type, so the old choice is carried over by its visible
    // text. If that text is gone, the first entry stays selected. OnFeatureChanged then brings
    // m_pFeature and the period row into line with the combo.
    const QString shown = m_ui->featureCombo->currentText();
    FillFeatures(nullptr);
    const int same = m_ui->featureCombo->findText(shown);
    if (same >= 0)
        m_ui->featureCombo->setCurrentIndex(same);
    OnFeatureChanged();
}

void NxDlgEditDigitalPoint::OnFeatureChanged() {
    m_pFeature = CurrentComboData<NxDigitalFeatureDefinition>(*m_ui->featureCombo);
    m_bPeriodShown = m_pFeature && (m_pFeature->GetTypeMask().GetWord(0) & words::kTimeProportionalOutput);
    ArrangeRows();
}

// Only outputs can have a watchdog, and not on the two simple remote unit kinds. Yes is cleared as
// well as disabled, because BuildPoint stores the state of that button and would otherwise keep a
// choice made before the direction changed.
void NxDlgEditDigitalPoint::UpdateWatchdogRow() {
    const bool allowed = m_nDirection == kOutput &&
                         !(static_cast<uint32_t>(m_Unit.featureMask) &
                           (words::kDigitalRemoteSimpleUnit | words::kDigitalRemoteSimplePairedUnit));
    if (!allowed) {
        m_ui->watchdogYesRadio->setChecked(false);
        m_ui->watchdogNoRadio->setChecked(true);
    }
    m_ui->watchdogYesRadio->setEnabled(allowed);
    ArrangeRows();
}

// The rows keep their order; what is not shown takes no room.
void NxDlgEditDigitalPoint::ArrangeRows() {
    // The casts give the list one element type; label and edit are different classes, and the loop
    // could not deduce a common one.
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->periodLabel), static_cast<QWidget*>(m_ui->periodEdit),
          static_cast<QWidget*>(m_ui->periodUnitLabel)})
        control->setVisible(m_bPeriodShown);
    m_ui->defaultStateCombo->setVisible(m_ui->defaultYesRadio->isChecked());
    m_ui->watchdogStateCombo->setVisible(m_ui->watchdogYesRadio->isChecked());
    // The type bit that empties the feature list also hides the quality check. Without a channel
    // type, the unit family alone decides.
    m_ui->qualityCheck->setVisible(m_Unit.HasQualityFamily() &&
                                   !(m_pChannelType && (m_pChannelType->GetTypeId() & kPlainChannelTypeBit)));
    // The dialog grows and shrinks with its rows (a remembered height would leave gaps).
    layout()->activate();
    // The layout is activated first so that the size hint already reflects the rows just shown or
    // hidden. The width stays as the user left it.
    resize(width(), sizeHint().height());
}
