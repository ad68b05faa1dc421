// The digital point: construction, stored forms, controller code, the channel groups of the
// older units, the inspection window and the watch values. The texts are in
// NxDigitalPointTexts.cpp.

#include "io/NxDigitalPoint.h"

#include "core/NxAppCore.h"
#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "database/NxItemCopyTable.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxDigitalFeatureDefinition.h"
#include "definitions/NxDigitalModuleDefinition.h"
#include "definitions/NxTLMModuleDefinition.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxLumenVariable.h"
#include "platform/archive/NxArchive.h"
#include "platform/system/NxSmallHelpers.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

#include <algorithm>
#include <iterator>

using namespace NxIoUnitKinds;
using namespace NxTypeMaskWords;

NX_IMPLEMENT_SERIAL(NxDigitalPoint, NxIoPoint, 2 | NxVersionableSchema)
// Row 24 of the item update's copy table.
NX_REGISTER_ITEM_COPY(24, NxTypeMask(kDigitalInputs | kDigitalOutputs, 0, 0, 0, 0), NxDigitalPoint);

namespace {

// The feature definition's id below the direction bits of word 0.
constexpr uint32_t kFeatureIdBits = 0x0FFFFFFFu;
// The older digital units, whose modules group four channels.
constexpr int kChannelsPerGroup = 4;
// Option word of an extended declaration.
constexpr uint32_t kOptionEnabled = 0x1;
// The low bits are independent settings and can be combined, while exactly one of the two
// direction bits is set. An enabled input with its watchdog on gives 0x40000003.
constexpr uint32_t kOptionWatchdog = 0x2;
constexpr uint32_t kOptionQualityIndicator = 0x4;
constexpr uint32_t kOptionInput = 0x40000000u;
constexpr uint32_t kOptionOutput = 0x80000000u;
// The newer module whose channels declare one of two codes (and always the feature form).
constexpr int32_t kSplitCodeModuleId = 0x5000001A;
constexpr uint32_t kSplitCodeFirst = 0x5000002Fu;
constexpr uint32_t kSplitCodeOther = 0x50000030u;
constexpr int kSplitCodeFirstChannels[] = {0, 1, 3, 4, 6, 7, 9, 10};
// First field of an extended SPOINT: the channels of a class 2 module and of any other.
constexpr int kClassTwoModuleChannels = 32;
constexpr int kOtherModuleChannels = 4;

// The code identifies the watch value within one point. Inputs and outputs reuse the same codes
// with other labels, so a code means something just together with the point's kind.
void AddWatch(std::vector<NxWatchType>& types, int code, const char* label) {
    types.push_back(NxWatchType{code, NxLumenString(label)});
}

} // namespace

NxDigitalPoint::NxDigitalPoint(int isGlobal) : NxIoPoint(isGlobal) {}

NxDigitalPoint::NxDigitalPoint(NxLumenString name, int owningUnitId, int channel,
                               const NxDigitalModuleDefinition* definition, int isGlobal)
    : NxIoPoint(std::move(name), owningUnitId, channel, definition, isGlobal) {}

NxDigitalPoint::NxDigitalPoint(NxLumenString name, int owningUnitId, int channel,
                               const NxTLMChannelDefinition* channelType, int isGlobal)
    : NxIoPoint(std::move(name), owningUnitId, channel, channelType, isGlobal) {}

// The members are listed by hand, so a new field must be added here and in operator= or copies,
// including those made by Clone, will lose it.
NxDigitalPoint::NxDigitalPoint(const NxDigitalPoint& other)
    : NxIoPoint(other), m_nReserved(other.m_nReserved), m_nDefaultState(other.m_nDefaultState),
      m_nWatchdogState(other.m_nWatchdogState), m_fPeriod(other.m_fPeriod), m_fParam2(other.m_fParam2),
      m_fParam3(other.m_fParam3), m_nParam4(other.m_nParam4), m_bParam5(other.m_bParam5) {}

// The record holds the reserved word, both states and the period. The values set by SetParams are
// not read from it.
NxDigitalPoint::NxDigitalPoint(std::span<const uint8_t> record)
    : NxIoPoint(record), m_nReserved(NxRecordBytes::GetInt32(record, kReservedOffset)),
      m_nDefaultState(NxRecordBytes::GetInt32(record, kDefaultStateOffset)),
      m_nWatchdogState(NxRecordBytes::GetInt32(record, kWatchdogStateOffset)),
      m_fPeriod(NxRecordBytes::GetFloat(record, kPeriodOffset)) {}

NxDigitalPoint::~NxDigitalPoint() = default;

NxDigitalPoint& NxDigitalPoint::operator=(const NxDigitalPoint& other) {
    // Assigning a point to itself changes nothing and skips the base assignment.
    if (this == &other)
        return *this;
    NxIoPoint::operator=(other);
    m_nReserved = other.m_nReserved;
    m_nDefaultState = other.m_nDefaultState;
    m_nWatchdogState = other.m_nWatchdogState;
    m_fPeriod = other.m_fPeriod;
    m_fParam2 = other.m_fParam2;
    m_fParam3 = other.m_fParam3;
    m_nParam4 = other.m_nParam4;
    m_bParam5 = other.m_bParam5;
    return *this;
}

std::unique_ptr<NxLumenItem> NxDigitalPoint::Clone() const {
    return std::make_unique<NxDigitalPoint>(*this);
}

// ---- Stored forms ----

void NxDigitalPoint::Serialize(NxArchive& ar) {
    // The three words come before the base class's data, and reading must follow the same order as
    // writing. The period is not among the words archived here, although ToRecord stores it.
    if (ar.IsStoring()) {
        ar << m_nReserved << m_nDefaultState << m_nWatchdogState;
    } else {
        ar.GetObjectSchema(); // every schema holds the same words
        ar >> m_nReserved >> m_nDefaultState >> m_nWatchdogState;
    }
    // The base's class information goes between this class's words and the base's fields in both
    // directions; leaving it out on one side would shift what is read after it.
    ar.SerializeClass(NX_RUNTIME_CLASS(NxIoPoint));
    NxIoPoint::Serialize(ar);
}

void NxDigitalPoint::ToRecord(std::span<uint8_t> record) const {
    NxIoPoint::ToRecord(record);
    // These offsets must match those of the record constructor, or a point would not come back
    // from its record with the same states and period.
    NxRecordBytes::PutInt32(record, kReservedOffset, m_nReserved);
    NxRecordBytes::PutInt32(record, kDefaultStateOffset, m_nDefaultState);
    NxRecordBytes::PutInt32(record, kWatchdogStateOffset, m_nWatchdogState);
    NxRecordBytes::PutFloat(record, kPeriodOffset, m_fPeriod);
}

// ---- Fields ----

bool NxDigitalPoint::IsInput() const {
    // Input feature bits count as well as the input kinds, so a mask with just a feature bit of an
    // input is still taken as an input.
    return (m_TypeMask.GetWord(0) & (kDigitalInputs | kDigitalInputFeatures)) != 0;
}

// These four values pass from point to point by copying and assignment; neither Serialize nor
// ToRecord in this class stores them.
void NxDigitalPoint::SetParams(float param2, float param3, int32_t param4, int32_t param5) {
    m_fParam2 = param2;
    m_fParam3 = param3;
    m_nParam4 = param4;
    m_bParam5 = param5;
}

const NxDigitalModuleDefinition* NxDigitalPoint::GetModuleDefinition() const {
    // The cast gives null both when there is no definition and when it is not a digital one.
    // FormatDeclaration relies on this to refuse an extended declaration without a digital module.
    return dynamic_cast<const NxDigitalModuleDefinition*>(NxIoPoint::GetModuleDefinition());
}

// ---- Controller code ----

int NxDigitalPoint::WritePointCode(NxTextFileWriter& file, int pass, int extended) {
    // The result is 1 for success, including passes with nothing to write, and 0 for a failure.
    if (!file.IsOpen())
        return 0;
    switch (pass) {
    case NxControllerPass::Declarations: {
        std::string text;
        // The text is built completely before it is written, so a point that cannot be declared
        // leaves no partial line in the file.
        if (!FormatDeclaration(extended, text))
            return 0;
        return file.Write(text) ? 1 : 0;
    }
    case NxControllerPass::ArrayEntries:
        return NxIoPoint::WritePointCode(file, pass, extended);
    case NxControllerPass::InitializeOnRun: {
        // Only a point of exactly one kind bit (no feature) starts in a state.
        const uint32_t kind = m_TypeMask.GetWord(0);
        // The kind is compared for equality, so any extra bit, such as a feature, leaves the word
        // null and the point gets no start line.
        const char* word = nullptr;
        if (kind == kSimpleDigitalOutput || kind == kPlainDigitalOutput)
            word = "@!";
        else if (kind == kSimpleDigitalInput || kind == kPlainDigitalInput)
            word = "IN.I!POINT";
        // On is written as -1 and off as 0; any other default state means none was chosen. A plain
        // output named PUMP with default on gives " -1 ~PUMP @!".
        const char* value = m_nDefaultState == kStateOn ? "-1" : m_nDefaultState == kStateOff ? "0" : nullptr;
        if (!word || !value)
            return 1;
        // The name is checked after the early return, so a point without a start state passes even
        // if its name could not be written.
        if (!CheckNameForControllerCode())
            return 0;
        return file.Write(NxFormat(" %s ~%s %s\n", value, m_strName.c_str(), word)) ? 1 : 0;
    }
    case NxControllerPass::PublicTags:
        // This pass collects a name and writes nothing to the file here.
        return AddPublicTagName(NxPublicTagForm::DigitalPoint);
    default:
        return 1;
    }
}

// Builds the declaration in two forms: the classic SPOINT text, or the extended line with width,
// option word and module position. Each failure returns before the text is changed, so the caller
// gets either a complete declaration or 0.
int NxDigitalPoint::FormatDeclaration(int extended, std::string& text) const {
    if (!CheckNameForControllerCode())
        return 0;
    std::unique_ptr<NxIoUnit> unit;
    GetOwningUnit(unit);
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    // The unit gives the position and the lists give the feature word, so without either there is
    // nothing to declare.
    if (!unit || !lists)
        return 0;
    const NxTypeMask unitKind = unit->GetTypeMask();

    // The module families count the channels of the point's module (and the newer family names
    // its module type); the other units have the point's module definition.
    const bool moduleFamily = IsNewerOrRemote(unitKind);
    const NxTLMModuleDefinition* newerModule = nullptr;
    int moduleChannels = 0;
    const NxDigitalModuleDefinition* definition = nullptr;
    if (moduleFamily) {
        const int module = unit->GetModuleOfChannel(m_nChannel);
        if (IsNewerModuleFamily(unitKind)) {
            NxTypeMask moduleKinds;
            // If the module type is not found, newerModule stays null and the point is declared
            // with its ordinary definition id.
            int moduleId = -1;
            unit->GetModuleItem(module, moduleKinds, moduleId);
            newerModule = lists->m_TLMModules.FindByModuleId(moduleId);
        }
        moduleChannels = unit->GetModuleChannelCount(module);
    } else {
        definition = GetModuleDefinition();
    }

    const double watchdog = m_nWatchdogState != 0 ? 1.0 : 0.0;
    const uint32_t kind = m_TypeMask.GetWord(0);
    const bool inputKind = (kind & kDigitalInputs) != 0;
    // The bits above the mask give the direction; the rest is the feature's id. The id alone does
    // not tell inputs from outputs, which is why the direction chooses the list to search.
    const auto featureId = static_cast<int>(kind & kFeatureIdBits);
    const NxDigitalFeatureDefinition* feature =
        (inputKind ? lists->m_InputFeatures : lists->m_OutputFeatures).FindById(featureId);
    // An id of 0 is looked up like any other, so even a point without a feature needs an entry in
    // the list of its direction.
    if (!feature)
        return 0;
    const NxLumenString featureWord = feature->GetControllerWord();
    const char* name = m_strName.c_str();
    const NxLumenString unitName = unit->GetName();
    const auto security = static_cast<int>(m_bySecurity);
    // The quad racks declare a point at four times its channel.
    int position = HasW2(unitKind, kDigitalQuadRackUnit) ? m_nChannel * 4 : m_nChannel;

    if (!extended) {
        // For units with wide modules the index is converted after the quad rack factor has been
        // applied. The extended form skips this step and has the unit split the position into
        // module and channel.
        if (unit->HasWideModules())
            position = ConvertPointIndex32To4(position);
        text = NxFormat("SPOINT %1.1f %s %d %%%s\n    %d POINT ~%s\n", watchdog, featureWord.c_str(),
                        position, unitName.c_str(), security, name);
        return 1;
    }

    int firstField = moduleChannels;
    if (!moduleFamily) {
        // The extended form names the module's width, so it needs the module.
        if (!definition)
            return 0;
        // The counter is tested before the module class, so it gets twice the module's channel
        // count even on a class 2 module: a 4-channel module gives 8. Other points get 32 on a
        // class 2 module and 4 elsewhere.
        if (kind & kQuadratureCounter) // a point on two channels
            firstField = 2 * definition->GetChannelCount();
        else
            firstField = definition->GetModuleClass() == 2 ? kClassTwoModuleChannels : kOtherModuleChannels;
    }
    uint32_t option = inputKind ? kOptionInput : kOptionOutput;
    if (m_bIsEnabled)
        option |= kOptionEnabled;
    if (m_bIsWatchdogEnabled)
        option |= kOptionWatchdog;
    // Units outside the module families have no place for this setting, so it is dropped for them
    // even when it is on.
    if (moduleFamily && m_bIsQualityIndicatorEnabled)
        option |= kOptionQualityIndicator;
    // The options are printed as lower-case hex without padding: an enabled output with a quality
    // indicator on a module family is 0x80000005, written $80000005.
    text = NxFormat("%2d $%x ", firstField, option);

    // Both numbers come from the position, not from m_nChannel, so the factor of four of a quad
    // rack is included: its channel 3 is looked up as 12.
    const int module = unit->GetModuleOfChannel(position);
    const int channel = unit->GetChannelInModule(position);
    if (!moduleFamily) {
        // This form always writes the feature word and has no code field; the code is part of the
        // module families' lines below.
        text += NxFormat("SPOINT %1.1f %9s %2d %2d %%%s %d POINT.TNG ~%s\n", watchdog, featureWord.c_str(),
                         channel, module, unitName.c_str(), security, name);
        return 1;
    }
    auto code = static_cast<uint32_t>(m_IdOfDefinition);
    bool featureForm = featureId != 0;
    // On this module the channel decides the code in place of the definition id: channels 0 and 1
    // write $5000002F, channel 2 writes $50000030, 3 and 4 the first again, and so on by the
    // table.
    if (newerModule && newerModule->GetModuleId() == kSplitCodeModuleId) {
        const bool first = std::find(std::begin(kSplitCodeFirstChannels), std::end(kSplitCodeFirstChannels),
                                     channel) != std::end(kSplitCodeFirstChannels);
        code = first ? kSplitCodeFirst : kSplitCodeOther;
        // The feature word is written for these channels even when the feature id is 0, where
        // other modules would write INPUT or OUTPUT.
        featureForm = true;
    }
    if (featureForm)
        text += NxFormat("$%X %1.1f %12s %2d %2d %%%s %d POINT.TNG ~%s\n", code, watchdog,
                         featureWord.c_str(), channel, module, unitName.c_str(), security, name);
    else
        text += NxFormat("$%X %1.1f %s %2d %2d %%%s %d POINT.TNG ~%s\n", code, watchdog,
                         inputKind ? "INPUT" : "OUTPUT", channel, module, unitName.c_str(), security, name);
    return 1;
}

// ---- Channel groups, window, watch values ----

void NxDigitalPoint::FillChannelGroup() {
    // The base does the work; this class supplies the unit kinds, the group size and the point
    // kinds. SyncChannelGroup must pass the same three values, so that both act on the same
    // channels.
    FillChannelGroupOf(kDigitalUnits, kChannelsPerGroup, DigitalPoints());
}

void NxDigitalPoint::SyncChannelGroup() {
    SyncChannelGroupOf(kDigitalUnits, kChannelsPerGroup, DigitalPoints());
}

NxInspectionWindow* NxDigitalPoint::Inspect() {
    // A missing plot control ends the request before the application object is asked for, and the
    // caller gets null instead of a window.
    if (!CheckPlotControlInstalled())
        return nullptr;
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return nullptr;
    // The window is opened through the UI hooks, which keeps this class free of any window type
    // beyond the returned pointer.
    return app->GetUiHooks().Io().OpenDigitalPointView(*this);
}

int NxDigitalPoint::GetWatchTypes(std::vector<NxWatchType>& types) {
    const uint32_t kind = m_TypeMask.GetWord(0);
    const bool hasFeature = (kind & kDigitalFeatures) != 0;
    if (kind & kDigitalInputs) {
        // The order of these tests matters. A simple input offers its state alone, whatever other
        // bits it has; next come inputs without a feature, which add the latches.
        if (kind & kSimpleDigitalInput) {
            AddWatch(types, 1, "State");
        } else if (!hasFeature) {
            AddWatch(types, 1, "State");
            AddWatch(types, 2, "On-Latch");
            AddWatch(types, 4, "Off-Latch");
        } else if (kind & kQuadratureCounter) {
            // A quadrature counter has a feature bit too, so it must be caught before the general
            // feature case, which would also offer state and latches.
            AddWatch(types, 8, "Value");
        } else {
            AddWatch(types, 1, "State");
            AddWatch(types, 2, "On-Latch");
            AddWatch(types, 4, "Off-Latch");
            AddWatch(types, 8, "Value");
        }
    } else if (hasFeature) {
        // For an output with a feature, codes 2 and 4 stand for the period and percent, the same
        // codes that select the latches on an input.
        AddWatch(types, 1, "State");
        AddWatch(types, 2, "TPO Period");
        AddWatch(types, 4, "TPO Percent");
    } else {
        AddWatch(types, 1, "State");
    }
    return 1;
}
