/*
 * Edits or adds one analog point: its direction, channel type, scaling, clamps, thermistor
 * coefficients and input processing. Construct copies the stored values into members and settles
 * direction and type before OnInitDialog fills the controls. Depending on the unit, the type is
 * held in m_pChannelType or m_pModuleType, and HasChannelTypes says which one counts. Choosing
 * another type runs through ApplyChannelTypeRange, which derives the units, the range and whether
 * scaling applies. The Update and Arrange methods then show, hide or enable rows to match.
 */
#include "ui/points/NxDlgEditAnalogPoint.h"

#include "application/NxLumenApp.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxValueHelpers.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxModuleListRows.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxSortedItemLists.h"
#include "ui/controls/NxUiHelpers.h"
#include "ui_NxDlgEditAnalogPoint.h"

namespace words = NxTypeMaskWords;

namespace {

constexpr int kPlaceNameId = 164;
constexpr int kInputTextId = 278;
constexpr int kOutputTextId = 279;
constexpr int kAddCaptionId = 281;
constexpr int kEditCaptionId = 282;
constexpr const char* kFahrenheitUnits = "Degrees F";
// Channel types that IsThermistor recognises. The last of each run, 0x60000043 and 0x600000B5, are
// the ones whose coefficients the user may edit.
constexpr int32_t kThermistorChannelTypes[] = {0x6000003F, 0x60000040, 0x60000041, 0x60000042, 0x60000043,
                                               0x600000B1, 0x600000B2, 0x600000B3, 0x600000B4, 0x600000B5};

// Filled by position, so the entries must keep the order in which Ids declares its members.
const NxPointEditorDialog::Ids kIds{kPlaceNameId,
                                    kInputTextId,
                                    kOutputTextId,
                                    kAddCaptionId,
                                    kEditCaptionId,
                                    NxDlgEditAnalogPoint::kNameId,
                                    NxDlgEditAnalogPoint::kDescriptionId,
                                    NxDlgEditAnalogPoint::kSecurityId};

NxLumenApp* App() {
    return NxGetApp();
}

NxDefinitionLists* Lists() {
    return NxIoAccess::Definitions();
}

QString Number(float value) {
    return NxCodePage::ToQString(NxFormat("%-1.7g", double(value)));
}

// With a module type installed at a fixed direction: the types of the unit's kinds that share the
// installed type's module number and describe the channel's place in the module.
void AddInstalledTypeMatches(NxItemDataList& items, NxAnalogModuleDefinitionList& types,
                             const NxAnalogModuleDefinition& installed, uint64_t featureMask,
                             uint32_t placeBit) {
    // A type must pass three tests: a unit kind in featureMask, the installed type's module
    // number, and placeBit in its channel mask. For the second channel of a module placeBit is
    // 0x2, so a type whose mask is 0x1 is left out.
    for (size_t i = 0; i < types.GetCount(); ++i) {
        NxAnalogModuleDefinition* type = types.GetAt(i);
        if (!(NxUnitTypesOf(type->GetUnitKinds()) & featureMask) ||
            type->GetModuleNumber() != installed.GetModuleNumber() || !(type->GetChannelMask() & placeBit))
            continue;
        items.AddItem(type->GetName(), type);
    }
}

} // namespace

NxDlgEditAnalogPoint::NxDlgEditAnalogPoint(QWidget* parent, int addMode, int unitId, int channel, int pointId,
                                           NxTypeMask kind, int moduleId, int directionFixed)
    : NxPointEditorDialog(kTemplateId, parent, kIds,
                          {addMode, unitId, channel, pointId, kind, moduleId, directionFixed}),
      m_ui(std::make_unique<Ui::NxDlgEditAnalogPoint>()) {
    Construct();
}

// Edits workingPoint and not a stored point. Only its address is kept, so it must outlive the
// dialog.
NxDlgEditAnalogPoint::NxDlgEditAnalogPoint(QWidget* parent, int addMode, int unitId, int channel,
                                           NxTypeMask kind, int moduleId, int directionFixed,
                                           NxAnalogPoint& workingPoint)
    : NxPointEditorDialog(kTemplateId, parent, kIds,
                          {addMode, unitId, channel, workingPoint.GetId(), kind, moduleId, directionFixed}),
      m_ui(std::make_unique<Ui::NxDlgEditAnalogPoint>()), m_pWorkingPoint(&workingPoint) {
    Construct();
}

NxDlgEditAnalogPoint::~NxDlgEditAnalogPoint() = default;

// A working point takes precedence over the stored one. It is copied, so changes to the result do
// not reach it.
std::unique_ptr<NxAnalogPoint> NxDlgEditAnalogPoint::FetchPoint() const {
    if (m_pWorkingPoint)
        return std::make_unique<NxAnalogPoint>(*m_pWorkingPoint);
    return FetchStoredPoint<NxAnalogPoint>(NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0));
}

// ---- Construction ----

void NxDlgEditAnalogPoint::Construct() {
    // The widgets must exist before RowsOf can pass them to the base class.
    m_ui->setupUi(this);
    UseRows(RowsOf(*m_ui));
    std::unique_ptr<NxAnalogPoint> point;
    // The point is fetched only when editing. In add mode, or when it is not found, the members
    // keep their initial values and point stays null for the steps below.
    if (!m_bAddMode && (point = FetchPoint())) {
        TakeStoredFields(*point);
        m_strUnits = point->GetUnits();
        m_fActualLow = point->GetLowerRealReading();
        m_fActualHigh = point->GetUpperRealReading();
        m_fScaledLow = point->GetLowerScaledReading();
        m_fScaledHigh = point->GetUpperScaledReading();
        m_bClamped = point->IsClamped();
        m_fLowerClamp = point->GetLowerClamp();
        m_fUpperClamp = point->GetUpperClamp();
        // The order is A, B, C and the second-order coefficient, as UpdateCoefficientFields shows
        // them.
        for (int i = 0; i < 4; ++i)
            m_fCoefficients[i] = point->GetCoefficient(i);
        m_fFilterWeight = point->GetFilterWeight();
        m_fOffset = point->GetOffset();
        m_fGain = point->GetGain();
        m_nSamples = static_cast<uint32_t>(point->GetMovingAverageSamples());
        m_fDefaultValue = point->GetDefaultValue();
        m_fWatchdogValue = point->GetWatchdogValue();
    }
    NxDefinitionLists* lists = Lists();
    // Has to come before direction and type are settled, since both depend on what is known of the
    // unit.
    ReadUnit();
    const NxLumenItem* pending = PendingItem();
    const uint32_t pendingW1 = pending ? pending->GetTypeMask().GetWord(1) : 0;
    // A stored point's own direction wins. For a new point the order is: a pending item that names
    // a direction, then the kind passed in, and last what the unit allows, with input preferred
    // when it can be both.
    if (!m_bAddMode)
        m_nDirection = point && (point->GetTypeMask().GetWord(1) & words::kAnalogInput) ? kInput : kOutput;
    else if ((pendingW1 & words::kAnalogInputOrOutput) && PendingItemNamesDirection())
        m_nDirection = pendingW1 & words::kAnalogInput ? kInput : kOutput;
    else if (m_Kind.IsNonEmpty())
        m_nDirection = m_Kind.GetWord(1) & words::kAnalogInput ? kInput : kOutput;
    else
        m_nDirection = m_Unit.canBeInput ? kInput : kOutput;
    // The definition id means a channel type on units that have them and a module type elsewhere,
    // where the point's input bit chooses the list. FillChannelTypes later preselects this type.
    if (lists && point) {
        if (HasChannelTypes())
            m_pChannelType = lists->m_TLMChannels.FindByTypeId(point->GetDefinitionId());
        else
            m_pModuleType = (point->GetTypeMask().GetWord(1) & words::kAnalogInput ? lists->m_AnalogInputs
                                                                                   : lists->m_AnalogOutputs)
                                .FindById(point->GetDefinitionId());
    }

    // Qt sends activated and clicked for the user's actions, not for setCurrentIndex or
    // setChecked. Filling the controls therefore starts none of these handlers, and OnInitDialog
    // calls the update methods itself.
    connect(m_ui->directionCombo, &QComboBox::activated, this, &NxDlgEditAnalogPoint::OnDirectionChanged);
    connect(m_ui->channelTypeCombo, &QComboBox::activated, this, &NxDlgEditAnalogPoint::OnChannelTypeChanged);
    connect(m_ui->defaultScalingButton, &QPushButton::clicked, this, &NxDlgEditAnalogPoint::OnDefaultScaling);
    connect(m_ui->clearClampButton, &QPushButton::clicked, this, &NxDlgEditAnalogPoint::OnClearClamps);
    // Only the texts change here; m_fOffset and m_fGain follow at the next data exchange.
    connect(m_ui->offsetGainDefaultButton, &QPushButton::clicked, this, [this] {
        m_ui->offsetEdit->setText("0");
        m_ui->gainEdit->setText("1");
    });
    for (QAbstractButton* check : {m_ui->averageCheck, m_ui->filterCheck, m_ui->offsetGainCheck})
        connect(check, &QAbstractButton::clicked, this, &NxDlgEditAnalogPoint::UpdateInputRows);
    for (QAbstractButton* radio :
         {m_ui->defaultNoRadio, m_ui->defaultYesRadio, m_ui->watchdogNoRadio, m_ui->watchdogYesRadio})
        connect(radio, &QAbstractButton::clicked, this, &NxDlgEditAnalogPoint::UpdateValueRows);
}

void NxDlgEditAnalogPoint::DoDataExchange(NxDataExchange& dx) {
    NxPointEditorDialog::DoDataExchange(dx);
    // Ranges, clamps and coefficients are not exchanged here; ApplyChannelTypeRange,
    // ShowClampRange and UpdateCoefficientFields write them to their fields.
    DDX_TextFloat(dx, kFilterWeightId, m_fFilterWeight);
    DDX_TextFloat(dx, kOffsetId, m_fOffset);
    DDX_TextFloat(dx, kGainId, m_fGain);
    DDX_TextUInt(dx, kSamplesId, m_nSamples);
    DDX_TextFloat(dx, kDefaultValueId, m_fDefaultValue);
    DDX_TextFloat(dx, kWatchdogValueId, m_fWatchdogValue);
}

// ---- Opening ----

void NxDlgEditAnalogPoint::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    ShowCaptionAndPlace();
    // Clamping needs bit 0x4 of the definition's option word and an output point. It is settled
    // before FillChannelTypes, because that calls ShowClampRange, which reads it.
    m_bClampingAllowed =
        m_Unit.definition && (m_Unit.definition->GetOptionWord() & 0x4) && m_nDirection == kOutput;
    std::unique_ptr<NxAnalogPoint> point = m_bAddMode ? nullptr : FetchPoint();
    if (m_bAddMode) {
        const NxLumenItem* pending = PendingItem();
        const uint32_t pendingW1 = pending ? pending->GetTypeMask().GetWord(1) : 0;
        // A pending item is adopted only if it is analog; the two flags tell which directions its
        // mask names.
        if (pendingW1 & words::kAnalogInputOrOutput)
            AdoptPendingItem(*pending, (pendingW1 & words::kAnalogInput) != 0,
                             (pendingW1 & words::kAnalogOutput) != 0);
        FillInOut();
        // With reset a new point starts with the full range of its type as its scaling.
        FillChannelTypes(/*reset=*/true);
        if (!(m_Unit.canBeInput && m_Unit.canBeOutput))
            m_ui->directionCombo->setEnabled(false);
        ShowNewPointRows();
    } else {
        if (!point)
            return;
        FillInOut();
        // Without reset the scaling stored with the point is kept.
        FillChannelTypes(/*reset=*/false);
        m_ui->directionCombo->setEnabled(false);
        // The boxes are set before the Update calls below, which read them to enable or show the
        // fields that belong to them.
        m_ui->filterCheck->setChecked(point->UsesFilter());
        m_ui->offsetGainCheck->setChecked(point->UsesOffsetGain());
        m_ui->averageCheck->setChecked(point->UsesMovingAverage());
        (point->HasDefaultValue() ? m_ui->defaultYesRadio : m_ui->defaultNoRadio)->setChecked(true);
        ShowPointRows(*point);
    }
    UpdateInputRows();
    UpdateValueRows();
    UpdateCoefficientFields();
    // With a fixed direction the type stays open to choice, even if FillChannelTypes has just
    // disabled the combo because a kind was given.
    if (m_bDirectionFixed) {
        m_ui->channelTypeCombo->setEnabled(true);
        m_ui->directionCombo->setEnabled(false);
    }
    if (!m_bClampingAllowed)
        for (QWidget* control :
             std::initializer_list<QWidget*>{(m_ui->clampUnitsEdit), m_ui->lowerClampEdit,
                                             m_ui->upperClampEdit, m_ui->clearClampButton, m_ui->clampLabel})
            control->setEnabled(false);
    HideSecurityRow();
    ArrangeForDirection();
    if (App() && App()->GetMode() == NxAppCore::modeOnline) {
        // The locking comes last, since the steps above enable and disable controls on their own.
        m_LockedControls = {kNameId,
                            kDescriptionId,
                            kDirectionId,
                            kChannelTypeId,
                            kFullUnitsId,
                            kFullLowId,
                            kFullHighId,
                            kDefaultScalingId,
                            kDefaultYesId,
                            kDefaultNoId,
                            kDefaultValueId,
                            kWatchdogYesId,
                            kWatchdogNoId,
                            kWatchdogValueId,
                            kEnableId,
                            kQualityId,
                            kSecurityId,
                            1676,
                            1688,
                            kActualLowId,
                            kActualHighId,
                            kScaledUnitsId,
                            kScaledLowId,
                            kScaledHighId,
                            kOffsetGainId,
                            kFilterWeightId,
                            kOffsetId,
                            kGainId,
                            1700};
        DisableLockedControls();
    }
}

// ---- Channel types and ranges ----

void NxDlgEditAnalogPoint::FillChannelTypes(bool reset) {
    // The unit decides where the list comes from. The order afterwards matters: range and clamps
    // are taken from the entry that the fill has just selected.
    if (m_Unit.IsNewerUnit()) {
        FillTLMChannelTypes();
    } else if (m_Unit.IsRemoteUnit()) {
        FillDEXChannelTypes();
    } else {
        const NxAnalogModuleDefinition* preselection = m_pModuleType;
        std::unique_ptr<NxIoUnit> unit = FetchUnit();
        // A new point starts from the type already on its channel. If the caller gave a kind, the
        // type is m_nModuleId looked up in that kind's list, and the combo is locked.
        if (m_bAddMode && unit) {
            preselection =
                dynamic_cast<const NxAnalogModuleDefinition*>(unit->GetChannelDefinition(m_nChannel));
            if (m_Kind.IsNonEmpty() && Lists()) {
                preselection = (m_Kind.GetWord(1) & words::kAnalogInput ? Lists()->m_AnalogInputs
                                                                        : Lists()->m_AnalogOutputs)
                                   .FindById(m_nModuleId);
                m_ui->channelTypeCombo->setEnabled(false);
            }
        }
        FillModuleTypes(preselection);
    }
    FitComboDropWidth(m_ui->channelTypeCombo);
    ApplyChannelTypeRange(reset);
    ShowClampRange();
}

void NxDlgEditAnalogPoint::FillModuleTypes(const NxAnalogModuleDefinition* preselection) {
    QComboBox& combo = *m_ui->channelTypeCombo;
    combo.clear();
    // Cleared before the early return, so that a missing unit or list leaves no type from an
    // earlier fill. The preselection pointer is a separate copy and is not affected.
    m_pModuleType = nullptr;
    NxDefinitionLists* lists = Lists();
    std::unique_ptr<NxIoUnit> unit = FetchUnit();
    if (!lists || !unit)
        return;
    auto& types = m_nDirection == kOutput ? lists->m_AnalogOutputs : lists->m_AnalogInputs;
    const auto* installed =
        dynamic_cast<const NxAnalogModuleDefinition*>(unit->GetChannelDefinition(m_nChannel));
    // At least 1, so that the modulo below cannot divide by zero.
    const int perModule = std::max(unit->GetChannelsPerModule(), 1);
    // One bit for the place within the module: channel 5 with 4 channels per module is place 1,
    // bit 0x2. The second modulo keeps the shift below 32, because a larger shift of a 32-bit
    // value is undefined.
    const uint32_t placeBit = 1u << ((m_nChannel % perModule) % 32);
    {
        NxComboItemList items(combo, /*sorted=*/false);
        // An installed module with a fixed direction narrows the list to types that fit it at this
        // place; otherwise the types are matched on the unit's kinds alone.
        if (installed && m_bDirectionFixed)
            AddInstalledTypeMatches(items, types, *installed, m_Unit.featureMask, placeBit);
        else
            types.AddUnitKindMatchesToCombo(items, m_Unit.featureMask);
    }
    // The type is taken from the combo's selection, so m_pModuleType follows what is shown there
    // and not what was asked for.
    m_pModuleType = SelectComboEntry<NxAnalogModuleDefinition>(combo, IndexOfComboData(combo, preselection));
}

void NxDlgEditAnalogPoint::FillTLMChannelTypes() {
    QComboBox& combo = *m_ui->channelTypeCombo;
    combo.clear();
    // Kept before m_pChannelType is cleared, so that the present choice can be looked for in the
    // refilled list.
    const NxTLMChannelDefinition* current = m_pChannelType;
    m_pChannelType = nullptr;
    std::unique_ptr<NxIoUnit> unit = FetchUnit();
    if (!m_pTLMModule || !unit)
        return;
    const int place = unit->GetChannelInModule(m_nChannel);
    const NxTLMChannelSlots& channelSlots = m_pTLMModule->GetChannelSlots();
    // A point without a type yet gets the module's default for this place.
    const int32_t wanted = current ? current->GetTypeId() : channelSlots.GetDefaultChannelTypeId(place);
    const NxLumenString product = m_pTLMModule->GetProductNumber();
    const int found =
        AddChannelTypes(combo, current, wanted, channelSlots.GetChannelTypes(place),
                        [&](const NxTLMChannelDefinition& type) { return product + ": " + type.GetName(); });
    m_pChannelType = SelectComboEntry<NxTLMChannelDefinition>(combo, found);
}

void NxDlgEditAnalogPoint::FillDEXChannelTypes() {
    QComboBox& combo = *m_ui->channelTypeCombo;
    combo.clear();
    const NxTLMChannelDefinition* current = m_pChannelType;
    // The temporary unit from FetchUnit lives until the whole statement has finished, so the raw
    // pointer stays valid while the types are collected.
    const int found = AddChannelTypes(
        combo, current, current ? current->GetTypeId() : 0, RemoteChannelTypes(FetchUnit().get(), m_nChannel),
        [](const NxTLMChannelDefinition& type) { return type.GetDisplayName(); });
    // There is no default type here as there is in FillTLMChannelTypes: without a present type, -1
    // is passed on and not the search result.
    m_pChannelType = SelectComboEntry<NxTLMChannelDefinition>(combo, current ? found : -1);
}

// Reads only the pointer that HasChannelTypes makes the valid one. On false, low and high are left
// untouched.
bool NxDlgEditAnalogPoint::TypeRange(float& low, float& high) const {
    if (HasChannelTypes() && m_pChannelType) {
        low = m_pChannelType->GetRangeLow();
        high = m_pChannelType->GetRangeHigh();
        return true;
    }
    if (!HasChannelTypes() && m_pModuleType) {
        low = m_pModuleType->GetRangeLow();
        high = m_pModuleType->GetRangeHigh();
        return true;
    }
    return false;
}

// Derives the shown units, the full range and the scaling state from the selected type. With reset
// the actual and scaled ranges both become the type's range, which is a one-to-one scaling;
// without it the stored ranges stay. Nothing changes when no type is selected.
void NxDlgEditAnalogPoint::ApplyChannelTypeRange(bool reset) {
    if (m_ui->channelTypeCombo->currentIndex() < 0)
        return;
    float low = 0, high = 0;
    if (!TypeRange(low, high))
        return;
    std::string units;
    bool temperature = false;
    if (HasChannelTypes()) {
        temperature = m_pChannelType->IsTemperature() != 0;
        // A type whose low equals its high has no span to scale, so it is treated like a
        // temperature.
        m_bScalingApplicable = !temperature && low != high;
        units = m_pChannelType->GetUnits();
    } else {
        units = m_pModuleType->GetUnits();
        // Temperature modules and modules without a shown range are not scaled; on the analog
        // four-address unit only the first module type of the list is.
        m_bScalingApplicable = m_pModuleType->GetNoRange() == 0 && units.rfind("Degrees", 0) != 0 &&
                               !(m_Unit.featureMask == words::kAnalogFourAddressUnit &&
                                 m_ui->channelTypeCombo->currentIndex() > 0);
        // For module types temperature is inferred: an input that cannot be scaled counts as one.
        // In both branches, then, temperature excludes scaling.
        temperature = m_nDirection == kInput && !m_bScalingApplicable;
    }
    m_strFullUnits = units;
    m_fFullLow = low;
    m_fFullHigh = high;
    // A point stored without units takes those of the type, even without a reset.
    if (m_strUnits.empty())
        m_strUnits = units;
    // Uses low and high as the type gives them, before the conversion to Fahrenheit below.
    if (reset) {
        m_fActualLow = m_fScaledLow = low;
        m_fActualHigh = m_fScaledHigh = high;
        m_strUnits = units;
    }
    // Only the full range is converted: 0 to 100 becomes 32 to 212. The actual and scaled fields
    // need no conversion, since they are blank whenever temperature is true.
    if (temperature && m_Unit.fahrenheit) {
        m_strFullUnits = kFahrenheitUnits;
        m_fFullLow = CelsiusToFahrenheit(m_fFullLow);
        m_fFullHigh = CelsiusToFahrenheit(m_fFullHigh);
    }
    m_ui->fullUnitsEdit->setText(NxCodePage::ToQString(m_strFullUnits));
    m_ui->fullLowEdit->setText(Number(m_fFullLow));
    m_ui->fullHighEdit->setText(Number(m_fFullHigh));
    // Without scaling the fields are emptied and disabled, but the members behind them keep their
    // values.
    const bool scaled = m_bScalingApplicable != 0;
    m_ui->actualUnitsEdit->setText(scaled ? NxCodePage::ToQString(m_strFullUnits) : QString());
    m_ui->actualLowEdit->setText(scaled ? Number(m_fActualLow) : QString());
    m_ui->actualHighEdit->setText(scaled ? Number(m_fActualHigh) : QString());
    m_ui->scaledUnitsEdit->setText(scaled ? NxCodePage::ToQString(m_strUnits) : QString());
    m_ui->scaledLowEdit->setText(scaled ? Number(m_fScaledLow) : QString());
    m_ui->scaledHighEdit->setText(scaled ? Number(m_fScaledHigh) : QString());
    for (QWidget* control : std::initializer_list<QWidget*>{
             (m_ui->defaultScalingButton), m_ui->scaledLowEdit, m_ui->scaledHighEdit, m_ui->actualHighEdit,
             m_ui->actualLowEdit, m_ui->scaledUnitsEdit, m_ui->actualUnitsEdit, m_ui->actualLabel,
             m_ui->scalingLabel, m_ui->scaledLabel})
        control->setEnabled(scaled);
}

// Blank fields mean that there is no clamp, so a clamp at 0 shows as 0 and can be told from none.
void NxDlgEditAnalogPoint::ShowClampRange() {
    if (m_ui->channelTypeCombo->currentIndex() < 0 || !m_bClampingAllowed)
        return;
    const std::string units = HasChannelTypes()
                                  ? (m_pChannelType ? m_pChannelType->GetUnits() : std::string())
                                  : (m_pModuleType ? m_pModuleType->GetUnits() : std::string());
    m_ui->clampUnitsEdit->setText(NxCodePage::ToQString(units));
    m_ui->lowerClampEdit->setText(m_bClamped ? Number(m_fLowerClamp) : QString());
    m_ui->upperClampEdit->setText(m_bClamped ? Number(m_fUpperClamp) : QString());
}

// Module types are recognised by code word 0xBC and an id from 2199 to 2203, channel types by the
// table above. False is also the answer when no type is chosen.
bool NxDlgEditAnalogPoint::IsThermistor() const {
    if (!HasChannelTypes())
        return m_pModuleType && m_pModuleType->GetCodeWord() == 0xBC && m_pModuleType->GetId() >= 2199 &&
               m_pModuleType->GetId() <= 2203;
    return m_pChannelType && std::find(std::begin(kThermistorChannelTypes), std::end(kThermistorChannelTypes),
                                       m_pChannelType->GetTypeId()) != std::end(kThermistorChannelTypes);
}

// IsThermistor has to be asked first: its true answer means that the pointer used below is not
// null. Of the module types only 2199 is editable; 2200 to 2203 are thermistors with fixed
// coefficients.
bool NxDlgEditAnalogPoint::HasEditableCoefficients() const {
    if (!IsThermistor())
        return false;
    if (!HasChannelTypes())
        return m_pModuleType->GetId() == 2199;
    return m_pChannelType->GetTypeId() == 0x60000043 || m_pChannelType->GetTypeId() == 0x600000B5;
}

void NxDlgEditAnalogPoint::UpdateCoefficientFields() {
    // The coefficient rows take the place of the scaling rows, so the two sets are switched in
    // opposite directions.
    const bool thermistor = IsThermistor();
    for (QWidget* control : std::initializer_list<QWidget*>{
             (m_ui->actualHighEdit), m_ui->actualLowEdit, m_ui->scaledUnitsEdit, m_ui->actualUnitsEdit,
             m_ui->actualLabel, m_ui->scalingLabel, m_ui->scaledLabel, m_ui->scaledLowEdit,
             m_ui->scaledHighEdit, m_ui->defaultScalingButton})
        control->setVisible(!thermistor);
    QLineEdit* edits[] = {m_ui->coefficientAEdit, m_ui->coefficientBEdit, m_ui->coefficientCEdit,
                          m_ui->secondOrderEdit};
    for (QWidget* control : std::initializer_list<QWidget*>{
             (m_ui->coefficientLabel), m_ui->coefficientALabel, m_ui->coefficientBLabel,
             m_ui->coefficientCLabel, m_ui->secondOrderLabel, m_ui->coefficientAEdit, m_ui->coefficientBEdit,
             m_ui->coefficientCEdit, m_ui->secondOrderEdit})
        control->setVisible(thermistor);
    if (!thermistor)
        return;
    const bool editable = HasEditableCoefficients();
    for (QLineEdit* edit : edits)
        edit->setEnabled(editable);
    // Fixed coefficients show a text in all four fields; m_fCoefficients is left as it is.
    if (!editable) {
        for (QLineEdit* edit : edits)
            edit->setText("Pre-defined");
        return;
    }
    // A and B are blank while 0; C and the second-order coefficient always show their value.
    m_ui->coefficientAEdit->setText(m_fCoefficients[0] != 0 ? Number(m_fCoefficients[0]) : QString());
    m_ui->coefficientBEdit->setText(m_fCoefficients[1] != 0 ? Number(m_fCoefficients[1]) : QString());
    m_ui->coefficientCEdit->setText(Number(m_fCoefficients[2]));
    m_ui->secondOrderEdit->setText(Number(m_fCoefficients[3]));
}

// ---- Handlers ----

void NxDlgEditAnalogPoint::OnDirectionChanged() {
    // Row 1 is output; anything else, including no selection, counts as input.
    const int direction = m_ui->directionCombo->currentIndex() == 1 ? kOutput : kInput;
    // The signal also comes when the same entry is chosen again; returning here keeps that from
    // resetting the scaling.
    if (direction == m_nDirection)
        return;
    m_nDirection = direction;
    // Module types are listed separately for input and output, so the old choice is dropped and
    // the list refilled, with the ranges reset. On units with channel types the list and the
    // chosen type stay.
    if (!HasChannelTypes()) {
        m_pModuleType = nullptr;
        FillChannelTypes(/*reset=*/true);
        UpdateCoefficientFields();
    }
    UpdateInputRows();
    UpdateValueRows();
    ArrangeForDirection();
}

void NxDlgEditAnalogPoint::OnChannelTypeChanged() {
    float oldLow = 0, oldHigh = 0;
    // Read before TakeChannelTypeChoice replaces the type, since the old range is gone afterwards.
    const bool hadRange = TypeRange(oldLow, oldHigh);
    if (!TakeChannelTypeChoice(m_pModuleType))
        return;
    UpdateCoefficientFields();
    ApplyChannelTypeRange(/*reset=*/true);
    float low = 0, high = 0;
    // Clamps survive only a change between types of equal range. From a 4 to 20 type to another 4
    // to 20 type they stay; to a 0 to 20 type they are dropped, as they are when either type has
    // no range.
    if (!hadRange || !TypeRange(low, high) || low != oldLow || high != oldHigh) {
        m_bClamped = 0;
        ShowClampRange();
    }
}

void NxDlgEditAnalogPoint::OnDefaultScaling() {
    // Repeats the reset for the type already chosen; clamps and coefficients are not touched.
    ApplyChannelTypeRange(/*reset=*/true);
}

void NxDlgEditAnalogPoint::OnClearClamps() {
    // The clamp values stay in their members, but with m_bClamped at 0 they are shown as blank.
    m_bClamped = 0;
    ShowClampRange();
}

void NxDlgEditAnalogPoint::UpdateInputRows() {
    // Clearing a box disables its fields without emptying them, so the entered values are still
    // there when it is checked again.
    const bool average = m_ui->averageCheck->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{(m_ui->averageLabel), m_ui->samplesEdit,
                                                            m_ui->samplesLabel, m_ui->samplesNoteLabel})
        control->setEnabled(average);
    const bool filter = m_ui->filterCheck->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{(m_ui->filterLabel), m_ui->filterEdit, m_ui->filterNoteLabel})
        control->setEnabled(filter);
    const bool offsetGain = m_ui->offsetGainCheck->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{(m_ui->offsetLabel), m_ui->offsetEdit, m_ui->gainLabel,
                                         m_ui->gainEdit, m_ui->offsetGainDefaultButton})
        control->setEnabled(offsetGain);
}

void NxDlgEditAnalogPoint::UpdateValueRows() {
    // An input offers no watchdog, so No is set before the visibility of the value field is read
    // from the radio buttons below.
    if (m_nDirection == kInput) {
        m_ui->watchdogYesRadio->setChecked(false);
        m_ui->watchdogNoRadio->setChecked(true);
    }
    m_ui->watchdogYesRadio->setEnabled(m_nDirection == kOutput);
    m_ui->defaultValueEdit->setVisible(m_ui->defaultYesRadio->isChecked());
    m_ui->watchdogValueEdit->setVisible(m_ui->watchdogYesRadio->isChecked());
}

// The rows keep their order; what is hidden takes no room.
void NxDlgEditAnalogPoint::ArrangeForDirection() {
    m_ui->qualityCheck->setVisible(m_Unit.HasQualityFamily());
    // The whole group disappears for outputs and for units with a kOlderUnits bit; the cast limits
    // that test to the low 32 bits of featureMask.
    const bool noInputProcessing =
        m_nDirection == kOutput || (static_cast<uint32_t>(m_Unit.featureMask) & words::kOlderUnits);
    m_ui->inputGroup->setVisible(!noInputProcessing);
    // Averaging needs more than the other input rows: the unit must also be of the quality family,
    // so these rows can be hidden while the group is visible.
    const bool average = !noInputProcessing && m_Unit.HasQualityFamily();
    for (QWidget* control :
         std::initializer_list<QWidget*>{(m_ui->averageCheck), m_ui->averageLabel, m_ui->samplesEdit,
                                         m_ui->samplesLabel, m_ui->samplesNoteLabel})
        control->setVisible(average);
}
