// The analog point: construction, stored forms, the channel pairs, the inspection window and
// the watch entry. The controller code is in NxAnalogPointCode.cpp, the texts in
// NxAnalogPointTexts.cpp.

#include "io/NxAnalogPoint.h"

#include "core/NxAppCore.h"
#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "database/NxItemCopyTable.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/archive/NxArchive.h"
#include "platform/system/NxSmallHelpers.h"

#include <algorithm>
#include <iterator>

using namespace NxIoUnitKinds;
using namespace NxTypeMaskWords;

// Schema 6 is the layout that Serialize stores. A new archived field needs a higher number here
// and a matching schema check in the loading branch, or existing archives would be read out of
// step.
NX_IMPLEMENT_SERIAL(NxAnalogPoint, NxIoPoint, 6 | NxVersionableSchema)
// Row 18 of the item update's copy table.
NX_REGISTER_ITEM_COPY(18, NxTypeMask(0, kAnalogInput | kAnalogOutput, 0, 0, 0), NxAnalogPoint);

namespace {

constexpr int kChannelsPerPair = 2;
// Limits the index checks and the record loops. It has to agree with the size of m_fCoefficient,
// because the archive loops and CopyOwnFields go by the array itself.
constexpr int kCoefficientCount = 4;
const char* const kWatchLabel = "Current Value";

} // namespace

NxAnalogPoint::NxAnalogPoint(int isGlobal) : NxIoPoint(isGlobal) {}

NxAnalogPoint::NxAnalogPoint(NxLumenString name, int owningUnitId, int channel,
                             const NxAnalogModuleDefinition* definition, int isGlobal)
    : NxIoPoint(std::move(name), owningUnitId, channel, definition, isGlobal) {
    // Without a definition the readings, scale values and units keep their initial values.
    if (!definition)
        return;
    // The real and scaled readings start out equal, so the point begins unscaled. A module range
    // of 4 to 20 gives the pairs 4 to 4 and 20 to 20.
    SetReadings(definition->GetRangeLow(), definition->GetRangeLow(), definition->GetRangeHigh(),
                definition->GetRangeHigh());
    SetScaleValues(definition->GetRangeLow(), definition->GetRangeHigh());
    m_strUnits = definition->GetUnits();
}

NxAnalogPoint::NxAnalogPoint(NxLumenString name, int owningUnitId, int channel,
                             const NxTLMChannelDefinition* channelType, int isGlobal)
    : NxIoPoint(std::move(name), owningUnitId, channel, channelType, isGlobal) {
    // Set ahead of the null check, so a point made through this constructor has the quality
    // indicator enabled even without a channel type.
    m_bIsQualityIndicatorEnabled = 1;
    if (!channelType)
        return;
    SetReadings(channelType->GetRangeLow(), channelType->GetRangeLow(), channelType->GetRangeHigh(),
                channelType->GetRangeHigh());
    SetScaleValues(channelType->GetRangeLow(), channelType->GetRangeHigh());
    m_strUnits = channelType->GetUnits();
}

// Copy construction and assignment share CopyOwnFields, each after the base class has copied its
// own part.
NxAnalogPoint::NxAnalogPoint(const NxAnalogPoint& other) : NxIoPoint(other) {
    CopyOwnFields(other);
}

NxAnalogPoint::NxAnalogPoint(std::span<const uint8_t> record)
    : NxIoPoint(record), m_bHasDefaultValue(NxRecordBytes::GetInt32(record, kHasDefaultValueOffset)),
      m_fDefaultValue(NxRecordBytes::GetFloat(record, kDefaultValueOffset)),
      m_fWatchdogValue(NxRecordBytes::GetFloat(record, kWatchdogValueOffset)),
      m_bIsScaled(NxRecordBytes::GetInt32(record, kIsScaledOffset)),
      m_strUnits(NxRecordBytes::GetText(record, kUnitsOffset, kMaxUnitsLength)),
      m_fLowerRealReading(NxRecordBytes::GetFloat(record, kLowerRealOffset)),
      m_fLowerScaledReading(NxRecordBytes::GetFloat(record, kLowerScaledOffset)),
      m_fUpperRealReading(NxRecordBytes::GetFloat(record, kUpperRealOffset)),
      m_fUpperScaledReading(NxRecordBytes::GetFloat(record, kUpperScaledOffset)),
      m_fZeroScaleValue(NxRecordBytes::GetFloat(record, kZeroScaleOffset)),
      m_fFullScaleValue(NxRecordBytes::GetFloat(record, kFullScaleOffset)),
      m_bIsClamped(NxRecordBytes::GetInt32(record, kIsClampedOffset)),
      m_fUpperClamp(NxRecordBytes::GetFloat(record, kUpperClampOffset)),
      m_fLowerClamp(NxRecordBytes::GetFloat(record, kLowerClampOffset)),
      m_bUseOffsetGain(NxRecordBytes::GetInt32(record, kUseOffsetGainOffset)),
      m_fOffset(NxRecordBytes::GetFloat(record, kOffsetOffset)),
      m_fGain(NxRecordBytes::GetFloat(record, kGainOffset)),
      m_bUseFilter(NxRecordBytes::GetInt32(record, kUseFilterOffset)),
      m_fFilterWeight(NxRecordBytes::GetFloat(record, kFilterWeightOffset)),
      m_bUseMovingAverage(NxRecordBytes::GetInt32(record, kUseMovingAverageOffset)),
      m_nMovingAverageSamples(NxRecordBytes::GetInt32(record, kMovingAverageSamplesOffset)) {
    // The coefficients lie four bytes apart, so index 2 is read at kCoefficientsOffset + 8.
    for (int i = 0; i < kCoefficientCount; ++i)
        m_fCoefficient[i] = NxRecordBytes::GetFloat(record, kCoefficientsOffset + 4 * static_cast<size_t>(i));
    // Only an unscaled point whose units are exactly one space goes on to look for others. A
    // scaled point keeps its stored units, and so does a point whose units text is empty.
    if (m_bIsScaled != 0 || m_strUnits != " ")
        return;

    // A point stored without units of its own shows those of its channel type or module.
    std::unique_ptr<NxIoUnit> unit;
    // The base part has already been built from the record at this point, which the search for the
    // owning unit and the definition relies on. Without a unit the single space stays.
    GetOwningUnit(unit);
    if (!unit)
        return;
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    // The definition id is looked up among the channel types only when the definition lists exist
    // and the unit's kind passes IsNewerOrRemote. Otherwise, or when no channel type has that id,
    // the module definition supplies the units; if there is none either, they stay a single space.
    const NxTLMChannelDefinition* channelType = lists && IsNewerOrRemote(unit->GetTypeMask())
                                                    ? lists->m_TLMChannels.FindByTypeId(m_IdOfDefinition)
                                                    : nullptr;
    if (channelType)
        m_strUnits = channelType->GetUnits();
    else if (const NxAnalogModuleDefinition* definition = GetModuleDefinition())
        m_strUnits = definition->GetUnits();
}

NxAnalogPoint::~NxAnalogPoint() = default;

NxAnalogPoint& NxAnalogPoint::operator=(const NxAnalogPoint& other) {
    if (this == &other)
        return *this;
    NxIoPoint::operator=(other);
    CopyOwnFields(other);
    return *this;
}

// Has to name every field this class adds, since neither the copy constructor nor the assignment
// is generated by the compiler. A field left out here would silently be lost in Clone as well.
void NxAnalogPoint::CopyOwnFields(const NxAnalogPoint& other) {
    m_bHasDefaultValue = other.m_bHasDefaultValue;
    m_fDefaultValue = other.m_fDefaultValue;
    m_fWatchdogValue = other.m_fWatchdogValue;
    m_bIsScaled = other.m_bIsScaled;
    m_strUnits = other.m_strUnits;
    m_fLowerRealReading = other.m_fLowerRealReading;
    m_fLowerScaledReading = other.m_fLowerScaledReading;
    m_fUpperRealReading = other.m_fUpperRealReading;
    m_fUpperScaledReading = other.m_fUpperScaledReading;
    m_fZeroScaleValue = other.m_fZeroScaleValue;
    m_fFullScaleValue = other.m_fFullScaleValue;
    m_bIsClamped = other.m_bIsClamped;
    m_fUpperClamp = other.m_fUpperClamp;
    m_fLowerClamp = other.m_fLowerClamp;
    m_bUseOffsetGain = other.m_bUseOffsetGain;
    m_fOffset = other.m_fOffset;
    m_fGain = other.m_fGain;
    m_bUseFilter = other.m_bUseFilter;
    m_fFilterWeight = other.m_fFilterWeight;
    m_bUseMovingAverage = other.m_bUseMovingAverage;
    m_nMovingAverageSamples = other.m_nMovingAverageSamples;
    std::copy(std::begin(other.m_fCoefficient), std::end(other.m_fCoefficient), std::begin(m_fCoefficient));
}

std::unique_ptr<NxLumenItem> NxAnalogPoint::Clone() const {
    return std::make_unique<NxAnalogPoint>(*this);
}

// ---- Stored forms ----

void NxAnalogPoint::Serialize(NxArchive& ar) {
    // Storing writes all fields without any schema check. The order is part of the format: the
    // lower clamp goes before the upper one, and the coefficients stand between the filter weight
    // and the moving average.
    if (ar.IsStoring()) {
        ar << m_bHasDefaultValue << m_fDefaultValue << m_fWatchdogValue << m_bIsScaled << m_strUnits
           << m_fLowerRealReading << m_fLowerScaledReading << m_fUpperRealReading << m_fUpperScaledReading
           << m_fZeroScaleValue << m_fFullScaleValue << m_bIsClamped << m_fLowerClamp << m_fUpperClamp
           << m_bUseOffsetGain << m_fOffset << m_fGain << m_bUseFilter << m_fFilterWeight;
        for (float coefficient : m_fCoefficient)
            ar << coefficient;
        ar << m_bUseMovingAverage << m_nMovingAverageSamples;
    } else {
        // Each check covers the fields that arrived with that schema, in stored order. An archive
        // of schema 4 is read up to the filter weight and then continues with the base part; the
        // coefficients and moving-average fields keep the values the object already had.
        const uint32_t schema = ar.GetObjectSchema();
        ar >> m_bHasDefaultValue >> m_fDefaultValue >> m_fWatchdogValue >> m_bIsScaled >> m_strUnits >>
            m_fLowerRealReading >> m_fLowerScaledReading >> m_fUpperRealReading >> m_fUpperScaledReading >>
            m_fZeroScaleValue >> m_fFullScaleValue;
        if (schema >= 3)
            ar >> m_bIsClamped >> m_fLowerClamp >> m_fUpperClamp;
        if (schema >= 4)
            ar >> m_bUseOffsetGain >> m_fOffset >> m_fGain >> m_bUseFilter >> m_fFilterWeight;
        if (schema >= 5)
            for (float& coefficient : m_fCoefficient)
                ar >> coefficient;
        if (schema >= 6)
            ar >> m_bUseMovingAverage >> m_nMovingAverageSamples;
    }
    // The base part follows the point's own fields both when storing and when loading, so it must
    // stay after the two branches.
    ar.SerializeClass(NX_RUNTIME_CLASS(NxIoPoint));
    NxIoPoint::Serialize(ar);
}

// Counterpart of the record constructor, using the same offsets. Each field sits at a fixed place,
// so the order of the calls differs from the archive's without effect; a new field needs a line in
// both functions.
void NxAnalogPoint::ToRecord(std::span<uint8_t> record) const {
    NxIoPoint::ToRecord(record);
    NxRecordBytes::PutInt32(record, kHasDefaultValueOffset, m_bHasDefaultValue);
    NxRecordBytes::PutFloat(record, kDefaultValueOffset, m_fDefaultValue);
    NxRecordBytes::PutFloat(record, kWatchdogValueOffset, m_fWatchdogValue);
    NxRecordBytes::PutInt32(record, kIsScaledOffset, m_bIsScaled);
    // The write is bounded by kUnitsFieldSize and the read by kMaxUnitsLength. Both describe the
    // same field and have to be kept in step.
    NxRecordBytes::PutText(record, kUnitsOffset, kUnitsFieldSize, m_strUnits);
    NxRecordBytes::PutFloat(record, kLowerRealOffset, m_fLowerRealReading);
    NxRecordBytes::PutFloat(record, kLowerScaledOffset, m_fLowerScaledReading);
    NxRecordBytes::PutFloat(record, kUpperRealOffset, m_fUpperRealReading);
    NxRecordBytes::PutFloat(record, kUpperScaledOffset, m_fUpperScaledReading);
    NxRecordBytes::PutFloat(record, kZeroScaleOffset, m_fZeroScaleValue);
    NxRecordBytes::PutFloat(record, kFullScaleOffset, m_fFullScaleValue);
    NxRecordBytes::PutInt32(record, kIsClampedOffset, m_bIsClamped);
    NxRecordBytes::PutFloat(record, kLowerClampOffset, m_fLowerClamp);
    NxRecordBytes::PutFloat(record, kUpperClampOffset, m_fUpperClamp);
    NxRecordBytes::PutInt32(record, kUseOffsetGainOffset, m_bUseOffsetGain);
    NxRecordBytes::PutFloat(record, kGainOffset, m_fGain);
    NxRecordBytes::PutFloat(record, kOffsetOffset, m_fOffset);
    NxRecordBytes::PutInt32(record, kUseFilterOffset, m_bUseFilter);
    NxRecordBytes::PutFloat(record, kFilterWeightOffset, m_fFilterWeight);
    for (int i = 0; i < kCoefficientCount; ++i)
        NxRecordBytes::PutFloat(record, kCoefficientsOffset + 4 * static_cast<size_t>(i), m_fCoefficient[i]);
    NxRecordBytes::PutInt32(record, kUseMovingAverageOffset, m_bUseMovingAverage);
    NxRecordBytes::PutInt32(record, kMovingAverageSamplesOffset, m_nMovingAverageSamples);
}

// ---- Fields ----

bool NxAnalogPoint::IsInput() const {
    return (m_TypeMask.GetWord(1) & kAnalogInput) != 0;
}

// The arguments go in pairs, real then scaled, first for the lower point and then for the upper
// one. All four are floats, so the compiler does not notice a swapped pair.
void NxAnalogPoint::SetReadings(float lowerReal, float lowerScaled, float upperReal, float upperScaled) {
    m_fLowerRealReading = lowerReal;
    m_fLowerScaledReading = lowerScaled;
    m_fUpperRealReading = upperReal;
    m_fUpperScaledReading = upperScaled;
}

// Takes the limits as given, in the order lower, upper, and does not compare them.
void NxAnalogPoint::SetClamps(int clamped, float lower, float upper) {
    m_bIsClamped = clamped;
    m_fLowerClamp = lower;
    m_fUpperClamp = upper;
}

void NxAnalogPoint::SetOffsetGain(int use, float offset, float gain) {
    m_bUseOffsetGain = use;
    m_fOffset = offset;
    m_fGain = gain;
}

float NxAnalogPoint::GetCoefficient(int index) const {
    // An index outside 0 to 3 reads as 0, which a caller cannot tell from a coefficient that is
    // really 0.
    return index >= 0 && index < kCoefficientCount ? m_fCoefficient[index] : 0.0f;
}

void NxAnalogPoint::SetCoefficient(int index, float value) {
    // An index outside 0 to 3 is ignored and changes nothing.
    if (index >= 0 && index < kCoefficientCount)
        m_fCoefficient[index] = value;
}

const NxAnalogModuleDefinition* NxAnalogPoint::GetModuleDefinition() const {
    // Narrows the base's answer to an analog module. The result is null when the base finds no
    // definition or finds one of another type, so callers have to test it.
    return dynamic_cast<const NxAnalogModuleDefinition*>(NxIoPoint::GetModuleDefinition());
}

// ---- Channel pairs, window, watch entry ----

void NxAnalogPoint::FillChannelGroup() {
    // Filling and syncing pass the same unit kind, group size and point list, so that both work on
    // the same pairs. Changing one call means changing the other.
    FillChannelGroupOf(kAnalogFourAddressUnit, kChannelsPerPair, AnalogPoints());
}

void NxAnalogPoint::SyncChannelGroup() {
    SyncChannelGroupOf(kAnalogFourAddressUnit, kChannelsPerPair, AnalogPoints());
}

NxInspectionWindow* NxAnalogPoint::Inspect() {
    // Checked before anything is opened. The caller gets null when this check fails or when there
    // is no application core, and must be ready for it.
    if (!CheckPlotControlInstalled())
        return nullptr;
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return nullptr;
    return app->GetUiHooks().Io().OpenAnalogPointView(*this);
}

int NxAnalogPoint::GetWatchTypes(std::vector<NxWatchType>& types) {
    // Inputs and outputs have one entry each, with the same label.
    types.push_back(NxWatchType{1, NxLumenString(kWatchLabel)});
    return 1;
}
