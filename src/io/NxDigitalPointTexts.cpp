// The digital point's texts: the information pane of its view and its rows of the printed
// strategy database. Both name the point's type by the owning unit's kind: the remote units by
// their own channel definitions, the newer family by its module and channel type, the other
// units by the point's digital module definition.

#include "io/NxDigitalPoint.h"

#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxDEXUnitDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxDigitalFeatureDefinition.h"
#include "definitions/NxDigitalModuleDefinition.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "definitions/NxTLMModuleDefinition.h"
#include "definitions/NxTypeMaskNames.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/text/NxFormat.h"

namespace words = NxTypeMaskWords;

using namespace NxIoUnitKinds;

namespace {

using Style = NxRichTextDocument::Style;

// The report's two-column rows use these four widths as label and value pairs, 18 + 19 on the left
// and 10 + 15 on the right, so their columns line up. The information pane spaces its labels with
// literal blanks instead.
constexpr uint32_t kLeftLabelWidth = 18;
constexpr uint32_t kLeftValueWidth = 19;
constexpr uint32_t kRightLabelWidth = 10;
constexpr uint32_t kRightValueWidth = 15;
// A plain pointer, so that it can share a conditional expression with c_str() in the pane and
// still convert to a string for the report.
const char* const kUnknown = "Unknown";

// The single feature bits the report names, in the order it tests them.
constexpr uint32_t kReportedFeatureBits[] = {words::kCounter,
                                             words::kQuadratureCounter,
                                             words::kOnPulseMeasurement,
                                             words::kOffPulseMeasurement,
                                             words::kFrequencyMeasurement,
                                             words::kPeriodMeasurement,
                                             words::kOnTimeTotalizer,
                                             words::kOffTimeTotalizer,
                                             words::kTimeProportionalOutput,
                                             words::kOnTimeTotalizerOutput,
                                             words::kOffTimeTotalizerOutput};

// The default branch serves kStateOn and also any value outside 0 to 3, so a stored state of 7
// reads as "On".
const char* DefaultStateText(int32_t state) {
    switch (state) {
    case NxDigitalPoint::kStateLast:
        return "Last";
    case NxDigitalPoint::kStateOff:
        return "Off";
    case NxDigitalPoint::kStateNo:
        return "No";
    default:
        return "On";
    }
}

} // namespace

// Tries the remote units first, then the newer family, then the rest; a null unit falls through to
// the last case. The definition id changes meaning on the way: it is a channel type id on a remote
// unit, a module definition id in the last case, and is not used at all for the newer family. A
// lookup that finds nothing gives an empty text, not "Unknown".
NxLumenString NxDigitalPoint::FormatTypeText(const NxIoUnit* unit) const {
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    if (!lists)
        return NxLumenString();
    if (unit && IsRemoteFamily(unit->GetTypeMask())) {
        // Two lookups in a row: the unit's own definition id selects the remote unit definition,
        // and the point's id is then searched among that definition's channels only.
        const NxDEXUnitDefinition* definition = lists->m_RemoteUnits.FindByCode(unit->GetDefinitionId());
        const NxTLMChannelDefinition* channelType =
            definition ? definition->FindChannelDefinitionByTypeId(m_IdOfDefinition) : nullptr;
        return channelType ? channelType->GetName() : NxLumenString();
    }
    if (unit && IsNewerModuleFamily(unit->GetTypeMask())) {
        NxTypeMask moduleKinds;
        // Starts at -1 so that the lookup below has a defined id even if the unit supplies none.
        int moduleId = -1;
        const int moduleIndex = unit->GetModuleOfChannel(m_nChannel);
        unit->GetModuleItem(moduleIndex, moduleKinds, moduleId);
        const NxTLMModuleDefinition* module = lists->m_TLMModules.FindByModuleId(moduleId);
        if (!module)
            return NxLumenString();
        // A non-zero enhanced type applies to the whole module and wins over the slots. With 0,
        // the type comes from the slot of this channel, counted within its module rather than
        // within the unit.
        const int32_t enhanced = module->GetEnhancedDigitalChannelTypeId();
        const int32_t typeId =
            enhanced != 0
                ? enhanced
                : module->GetChannelSlots().GetDefaultChannelTypeId(unit->GetChannelInModule(m_nChannel));
        const NxTLMChannelDefinition* channelType = lists->m_TLMChannels.FindByTypeId(typeId);
        // An unknown channel type still shows the module: the text then ends after the product
        // number and the colon.
        return module->GetProductNumber() + ": " + (channelType ? channelType->GetName() : NxLumenString());
    }
    const NxDigitalModuleDefinition* definition = GetModuleDefinition();
    return definition ? definition->GetName() : NxLumenString();
}

void NxDigitalPoint::FormatInfoText(NxLumenString& text) const {
    std::unique_ptr<NxIoUnit> unit;
    // The answer of the call is ignored; the pointer itself is tested wherever the unit is used,
    // so a point with a missing unit still gets a full text with "Unknown" in its place.
    GetOwningUnit(unit);
    const uint32_t kind = m_TypeMask.GetWord(0);
    // Only the feature bits decide here. The input and output kind bits alone leave "None".
    const NxLumenString feature =
        (kind & words::kDigitalFeatures) ? GetTypeName(m_TypeMask, 0) : NxLumenString("None");
    // The watchdog state counts only while the watchdog is enabled; a stored state on a disabled
    // one is not shown.
    std::string watchdog = "Disabled";
    if (m_bIsWatchdogEnabled)
        watchdog = m_nWatchdogState == kWatchdogOn ? "Enabled, ON" : "Enabled, OFF";
    // The temporary strings behind these c_str() calls live until the whole expression ends, so
    // the formatting must stay in this one statement. Storing one of the pointers first would
    // leave it dangling.
    text = NxFormat(
        "NAME:               %s\nDESCRIPTION:  %s\nSIGNAL TYPE:   %s\nTYPE:                  %s\n"
        "FEATURE:           %s\nI/O UNIT:           %s\nPOSITION:         Channel %s on Module %s\n"
        "WATCHDOG:     %s\nDEFAULT:            %s\n",
        m_strName.c_str(), m_strDescription.c_str(), IsInput() ? "Digital Input" : "Digital Output",
        FormatTypeText(unit.get()).c_str(), feature.c_str(), unit ? unit->GetName().c_str() : kUnknown,
        unit ? unit->FormatChannelLabel(m_nChannel).c_str() : kUnknown,
        unit ? NxFormat("%d", unit->GetModuleOfChannel(m_nChannel)).c_str() : kUnknown, watchdog.c_str(),
        DefaultStateText(m_nDefaultState));
}

// Writes label and value pairs row by row, each row closed by its own new line. A missing unit
// affects only the module, channel and type values; the other rows come from the point itself.
void NxDigitalPoint::WriteDatabaseReport(NxRichTextDocument& report, int withDescription) const {
    std::unique_ptr<NxIoUnit> unit;
    GetOwningUnit(unit);
    const bool input = IsInput();

    report.AppendText("\tMODULE: ", Style::bold, kLeftLabelWidth);
    report.AppendString(unit ? NxFormat("%d", unit->GetModuleOfChannel(m_nChannel)) : NxLumenString(kUnknown),
                        Style::plain, kLeftValueWidth);
    report.AppendText("CHANNEL: ", Style::bold, kRightLabelWidth);
    report.AppendString(unit ? unit->FormatChannelLabel(m_nChannel) : NxLumenString(kUnknown), Style::plain,
                        kRightValueWidth);
    report.AppendNewLine();
    report.AppendText("\tNAME: ", Style::bold, kLeftLabelWidth);
    report.AppendString(m_strName, Style::italic);
    report.AppendNewLine();
    // Any non-zero value adds the description row, even when the description is empty.
    if (withDescription) {
        report.AppendText("\tDESCRIPTION: ", Style::bold, kLeftLabelWidth);
        report.AppendString(m_strDescription);
        report.AppendNewLine();
    }
    report.AppendText("\tSIGNAL TYPE: ", Style::bold, kLeftLabelWidth);
    report.AppendText(input ? "Digital Input" : "Digital Output", Style::plain, kLeftValueWidth);
    report.AppendNewLine();
    report.AppendText("\tTYPE: ", Style::bold, kLeftLabelWidth);
    report.AppendString(FormatTypeText(unit.get()));
    report.AppendNewLine();

    // The feature is named by the first single feature bit the point holds; a list without a
    // definition of that mask (or a point without a feature) shows nothing.
    NxTypeMask featureMask;
    const uint32_t kind = m_TypeMask.GetWord(0);
    // The order of the table decides when several bits are set: a point with both the counter and
    // the on-time totalizer bit is reported as a counter.
    for (uint32_t bit : kReportedFeatureBits) {
        if (kind & bit) {
            // The mask is rebuilt from the one bit because the search below compares whole masks.
            // The point's own mask also carries its input or output kind and would not equal a
            // mask holding just the feature.
            featureMask = NxTypeMask(bit, 0, 0, 0, 0);
            break;
        }
    }
    NxLumenString featureName;
    if (NxDefinitionLists* lists = NxIoAccess::Definitions()) {
        // Inputs and outputs have separate feature lists, so the signal direction must be known
        // before the search.
        const NxDefinitionList<NxDigitalFeatureDefinition>& features =
            input ? lists->m_InputFeatures : lists->m_OutputFeatures;
        for (size_t i = 0; i < features.GetCount(); ++i) {
            const NxDigitalFeatureDefinition* feature = features.GetAt(i);
            // The first definition with an equal mask gives the name; empty list entries are
            // passed over.
            if (feature && feature->GetTypeMask() == featureMask) {
                featureName = feature->GetName();
                break;
            }
        }
    }
    report.AppendText("\tFEATURES: ", Style::bold, kLeftLabelWidth);
    report.AppendString(featureName, Style::plain, kLeftValueWidth);
    report.AppendText("DEFAULT: ", Style::bold, kRightLabelWidth);
    report.AppendText(DefaultStateText(m_nDefaultState));
    report.AppendNewLine();

    // The disabled case is tested first, so the stored state cannot show through as "On" or "Off".
    const char* watchdog = !m_bIsWatchdogEnabled             ? "Disabled"
                           : m_nWatchdogState == kWatchdogOn ? "On"
                                                             : "Off";
    report.AppendText("\tWATCHDOG: ", Style::bold, kLeftLabelWidth);
    report.AppendText(watchdog, Style::plain, kLeftValueWidth);
    report.AppendText("ENABLE: ", Style::bold, kRightLabelWidth);
    report.AppendText(m_bIsEnabled ? "Enabled" : "Disabled", Style::plain, kRightValueWidth);
    report.AppendNewLine();
    report.AppendText("\tREFERENCE COUNT: ", Style::bold, kLeftLabelWidth);
    // The count is the point's own reference count, read at the time of the report.
    report.AppendString(NxFormat("%d", GetReferenceCount()));
    report.AppendNewLine();
}
