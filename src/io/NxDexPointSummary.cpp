/*
 * Turns one I/O point into a single line of labelled settings. NxDexPointSummary works out the
 * quality part, picks digital or analog and output or input from the point's class and type mask,
 * and hands over to the matching builder. The other parts end in a semicolon and two spaces;
 * quality comes last without them.
 */
#include "io/NxDexPointSummary.h"

#include "core/NxTypeMaskWords.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"

#include <cstdio>

namespace words = NxTypeMaskWords;

namespace {

// A type id with this bit set gets no quality part: 0x94000001 leaves it out, 0x90000001 shows YES
// or NO.
constexpr uint32_t kNoQualityBit = 0x04000000u;

// Gives up to seven significant digits without trailing zeros: 2.5 stays "2.5", 12345678 becomes
// "1.234568e+07".
std::string Number(float value) {
    char text[48];
    std::snprintf(text, sizeof text, "%-1.7g", static_cast<double>(value));
    return text;
}

std::string YesNo(const char* label, int on) {
    return std::string(label) + (on ? ": YES;  " : ": NO;  ");
}

// The masked feature bits of word 0 serve as the id, unshifted. No bits set and an id missing from
// the list both read as None.
std::string FeaturePart(const NxDigitalPoint& point, bool output, NxDefinitionLists& lists) {
    const uint32_t word = point.GetTypeMask().GetWord(0);
    const int id =
        static_cast<int>(output ? word & words::kDigitalOutputFeatures : word & words::kDigitalInputFeatures);
    auto& features = output ? lists.m_OutputFeatures : lists.m_InputFeatures;
    if (id != 0)
        if (const NxDigitalFeatureDefinition* feature = features.FindById(id))
            return "Feature: " + feature->GetName() + ";  ";
    return "Feature: None;  ";
}

std::string DigitalSummary(const NxDigitalPoint& point, bool output, const std::string& quality,
                           NxDefinitionLists& lists) {
    // 0 means no default and 2 means on; any other state, 1 for example, reads as Turn OFF.
    const int state = point.GetDefaultState();
    const std::string defaultPart = state == 0   ? "Default: NO;  "
                                    : state == 2 ? "Default: Turn ON;  "
                                                 : "Default: Turn OFF;  ";
    std::string text = YesNo("Enabled", point.IsEnabled()) + defaultPart;
    if (output)
        text += !point.IsWatchdogEnabled()      ? "Watchdog: NO;  "
                : point.GetWatchdogState() != 0 ? "Watchdog: Turn ON;  "
                                                : "Watchdog: Turn OFF;  ";
    return text + FeaturePart(point, output, lists) + quality;
}

std::string AnalogSummary(const NxAnalogPoint& point, bool output, const std::string& quality) {
    std::string text = YesNo("Enabled", point.IsEnabled());
    text += point.HasDefaultValue() ? "Default: " + Number(point.GetDefaultValue()) + ";  " : "Default: NO;  ";
    if (output) {
        text += point.IsWatchdogEnabled() ? "Watchdog: " + Number(point.GetWatchdogValue()) + ";  "
                                          : "Watchdog: NO;  ";
        text += YesNo("Scaled", point.IsScaled()) + YesNo("Clamped", point.IsClamped());
    } else {
        text += YesNo("Scaled", point.IsScaled());
        // Offset, gain and filter weight appear if the input uses them; otherwise the part is left
        // out, with no NO text.
        if (point.UsesOffsetGain())
            text += "Offset: " + Number(point.GetOffset()) + ";  Gain: " + Number(point.GetGain()) + ";  ";
        if (point.UsesFilter())
            text += "Filter Weight: " + Number(point.GetFilterWeight()) + ";  ";
    }
    return text + quality;
}

} // namespace

std::string NxDexPointSummary(const NxIoPoint& point, const NxTLMChannelDefinition* channelType,
                              NxDefinitionLists& lists) {
    std::string quality;
    // Without a channel type the quality part is shown too.
    if (!channelType || (static_cast<uint32_t>(channelType->GetTypeId()) & kNoQualityBit) == 0)
        quality = point.IsQualityIndicatorEnabled() ? "Quality: YES" : "Quality: NO";
    const NxTypeMask mask = point.GetTypeMask();
    const auto* digital = dynamic_cast<const NxDigitalPoint*>(&point);
    const auto* analog = dynamic_cast<const NxAnalogPoint*>(&point);
    // Output is tested first, so a mask that matches both digital tests reads as an output.
    if (digital && (mask.GetWord(0) & words::kDigitalOutputs))
        return DigitalSummary(*digital, true, quality, lists);
    if (digital && (mask.GetWord(0) & words::kDigitalInputs))
        return DigitalSummary(*digital, false, quality, lists);
    if (analog && (mask.GetWord(1) & words::kAnalogOutput))
        return AnalogSummary(*analog, true, quality);
    if (analog && (mask.GetWord(1) & 1u))
        return AnalogSummary(*analog, false, quality);
    // Neither class, or no matching mask bit: the quality text is dropped as well.
    return {};
}
