// The analog point's texts: the information pane of its view and its rows of the printed
// strategy database. Both describe the point's type and module range by the owning unit's
// kind: the remote units by their own channel definitions, the newer family by its modules
// and channel types, the other units by the point's analog module definition.

#include "io/NxAnalogPoint.h"

#include "core/NxRichTextDocument.h"
#include "core/NxValueHelpers.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/text/NxFormat.h"

using namespace NxIoUnitKinds;

// Filled by DescribeType and read by both FormatInfoText and WriteDatabaseReport, so the two texts
// agree on the type. The initial values stand for a type that could not be found: empty texts and
// no known range.
struct NxAnalogPoint::TypeInfo {
    NxLumenString typeText;
    // The units of the module's range, and the range when it is shown.
    NxLumenString rangeUnits;
    // Only says whether the range may be shown. The limits below can be filled while this is
    // false, as happens for a channel type that is not a temperature type.
    bool rangeKnown = false;
    float rangeLow = 0.0f;
    float rangeHigh = 0.0f;
    // The channel type (remote and newer units) is a temperature type.
    bool temperatureType = false;
};

namespace {

using Style = NxRichTextDocument::Style;

// Column widths of the printed report, which places up to two label and value pairs on a line.
constexpr uint32_t kLeftLabelWidth = 18;
constexpr uint32_t kRightLabelWidth = 10;
constexpr uint32_t kLeftValueWidth = 19;
constexpr uint32_t kRightValueWidth = 15;
const char* const kUnknown = "Unknown";

// The report's format, with three fixed decimals so that columns look alike: 12.5 becomes
// "12.500".
NxLumenString Number(float value) {
    return NxFormat("%0.3f", static_cast<double>(value));
}

NxLumenString ShortNumber(float value) {
    return NxFormat("%-1.7g", static_cast<double>(value));
}

// A left label and its value.
void AppendLeft(NxRichTextDocument& report, const char* label, const NxLumenString& value,
                uint32_t valueWidth = kLeftValueWidth) {
    // Neither this helper nor AppendRight ends the line. The caller adds the new line after the
    // last pair, which is what lets a right pair share the row.
    report.AppendText(label, Style::bold, kLeftLabelWidth);
    report.AppendString(value, Style::plain, valueWidth);
}

// A right label and its value.
void AppendRight(NxRichTextDocument& report, const char* label, const NxLumenString& value,
                 uint32_t labelWidth = kRightLabelWidth) {
    report.AppendText(label, Style::bold, labelWidth);
    report.AppendString(value, Style::plain, kRightValueWidth);
}

} // namespace

// Tries the remote units, then the newer family, then the module definition, and returns from the
// first kind that fits even when its lookup finds nothing. A remote point with an unknown type id
// therefore does not fall back to a module definition.
NxAnalogPoint::TypeInfo NxAnalogPoint::DescribeType(const NxIoUnit* unit) const {
    TypeInfo info;
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    if (!lists)
        return info;
    // Shared by the two channel-type branches. A null type changes nothing, so the range stays
    // unknown, and a known type shows its range only when it is a temperature type.
    auto takeChannelType = [&info](const NxTLMChannelDefinition* channelType) {
        if (!channelType)
            return;
        info.rangeUnits = channelType->GetUnits();
        info.temperatureType = channelType->IsTemperature() != 0;
        info.rangeKnown = info.temperatureType;
        info.rangeLow = channelType->GetRangeLow();
        info.rangeHigh = channelType->GetRangeHigh();
    };

    // A non-zero word 4 of the type mask marks a remote unit. Its channel types are looked up in
    // the unit's own definition, not in the common channel list.
    if (unit && unit->GetTypeMask().GetWord(4) != 0) {
        const NxDEXUnitDefinition* definition = lists->m_RemoteUnits.FindByCode(unit->GetDefinitionId());
        const NxTLMChannelDefinition* channelType =
            definition ? definition->FindChannelDefinitionByTypeId(m_IdOfDefinition) : nullptr;
        if (channelType)
            info.typeText = channelType->GetName();
        takeChannelType(channelType);
        return info;
    }
    if (unit && IsNewerModuleFamily(unit->GetTypeMask())) {
        NxTypeMask moduleKinds;
        int moduleId = -1;
        // The point stores its channel, not its module, so the unit is asked for the module on
        // that channel. The id starts at -1 in case the call does not set it.
        unit->GetModuleItem(unit->GetModuleOfChannel(m_nChannel), moduleKinds, moduleId);
        const NxTLMModuleDefinition* module = lists->m_TLMModules.FindByModuleId(moduleId);
        const NxTLMChannelDefinition* channelType = lists->m_TLMChannels.FindByTypeId(m_IdOfDefinition);
        // A part that is not found leaves its side of the colon empty, so with neither module nor
        // channel type the text is just ": ".
        info.typeText = (module ? module->GetProductNumber() : NxLumenString()) + ": " +
                        (channelType ? channelType->GetName() : NxLumenString());
        takeChannelType(channelType);
        return info;
    }
    // Any other unit, and a point whose unit is missing: the point's module.
    if (const NxAnalogModuleDefinition* definition = GetModuleDefinition()) {
        info.typeText = definition->GetName();
        info.rangeUnits = definition->GetUnits();
        // The flag is inverted: a no-range word of 0 means that the range is shown. The limits are
        // copied either way. temperatureType stays false here, since it describes channel types
        // only.
        info.rangeKnown = definition->GetNoRange() == 0;
        info.rangeLow = definition->GetRangeLow();
        info.rangeHigh = definition->GetRangeHigh();
    }
    return info;
}

// On a temperature type the point's own units are ignored, whatever they hold. An extra flag of
// exactly 1 selects Fahrenheit; any other value, or a null unit, gives Celsius. FormatDeclaration
// uses the same rule for SET.UNITS, so texts and controller code agree.
NxLumenString NxAnalogPoint::ShownUnits(const NxIoUnit* unit, bool temperature) const {
    if (!temperature)
        return m_strUnits;
    return unit && unit->GetExtraFlag() == 1 ? "Degrees F" : "Degrees C";
}

void NxAnalogPoint::FormatInfoText(NxLumenString& text) const {
    std::unique_ptr<NxIoUnit> unit;
    // The unit can stay null for a point whose unit is missing. Each later use tests it, and the
    // pane then shows "Unknown" for the unit, channel and module.
    GetOwningUnit(unit);
    const TypeInfo info = DescribeType(unit.get());
    const bool input = IsInput();
    // Assigns rather than appends, so earlier contents of text are dropped; the later parts are
    // appended. Temporary strings behind the c_str() calls live until this statement ends, so
    // those calls must stay within the argument list.
    text =
        NxFormat("NAME:              %s\nDESCRIPTION:  %s\nSIGNAL TYPE:   %s\nTYPE:                 %s\nI/O "
                 "UNIT:           %s\nPOSITION:         Channel %s on Module %s\n",
                 m_strName.c_str(), m_strDescription.c_str(), input ? "Analog Input" : "Analog Output",
                 info.typeText.c_str(), unit ? unit->GetName().c_str() : kUnknown,
                 unit ? unit->FormatChannelLabel(m_nChannel).c_str() : kUnknown,
                 unit ? NxFormat("%d", unit->GetModuleOfChannel(m_nChannel)).c_str() : kUnknown);

    // Slots left empty print nothing, which lets one format string serve inputs and outputs and
    // keeps the order fixed whichever options are on.
    std::string options[5];
    if (input) {
        if (m_bUseFilter)
            options[0] = NxFormat("FILTER WEIGHT: %-1.7g\n", static_cast<double>(m_fFilterWeight));
        if (m_bUseOffsetGain) {
            options[1] = NxFormat("OFFSET:        %-1.7g\n", static_cast<double>(m_fOffset));
            options[2] = NxFormat("GAIN:          %-1.7g\n", static_cast<double>(m_fGain));
        }
        if (m_bUseMovingAverage)
            options[3] = NxFormat("SIMPLE MOVING AVERAGE: %d (# of samples)\n", m_nMovingAverageSamples);
    } else {
        // For an output the watchdog state is always stated, with its value only when enabled.
        // Inputs show no watchdog line in this pane.
        options[0] = m_bIsWatchdogEnabled
                         ? NxFormat("WATCHDOG:     Enabled (%-1.7g)\n", static_cast<double>(m_fWatchdogValue))
                         : std::string("WATCHDOG:     Disabled\n");
    }
    const NxLumenString defaultText =
        m_bHasDefaultValue ? ShortNumber(m_fDefaultValue) : NxLumenString("None");
    text += NxFormat("\n%s%s%s%s%sDEFAULT:            %s\n", options[0].c_str(), options[1].c_str(),
                     options[2].c_str(), options[3].c_str(), options[4].c_str(), defaultText.c_str());

    // The full range is shown only where it is known (temperature types, and modules that show
    // their range); units reporting Fahrenheit convert it.
    NxLumenString rangeUnits = info.rangeUnits;
    if (info.rangeKnown) {
        float low = info.rangeLow;
        float high = info.rangeHigh;
        const NxTypeMask unitKind = unit ? unit->GetTypeMask() : NxTypeMask();
        // Only the legacy analog and mixed units convert here, and both limits change with the
        // label: 0 to 100 becomes 32 to 212 "Degrees F". Points on other units keep the range and
        // units of their definition.
        if (unit && (IsLegacyAnalog(unitKind) || IsMixed(unitKind)) && unit->GetExtraFlag() == 1) {
            low = CelsiusToFahrenheit(low);
            high = CelsiusToFahrenheit(high);
            rangeUnits = "Degrees F";
        }
        text += NxFormat("\nFULL RANGE:   %s to %s %s\n", ShortNumber(low).c_str(), ShortNumber(high).c_str(),
                         rangeUnits.c_str());
    }
    // Clamps are in module units, hence the range's units here and not the point's own.
    if (m_bIsClamped)
        text += NxFormat("CLAMPING:     %-1.7g to %-1.7g %s\n", static_cast<double>(m_fLowerClamp),
                         static_cast<double>(m_fUpperClamp), rangeUnits.c_str());
    // Three views of one line: the actual pair in module units, then the scaled pair and the ends
    // of the module range in the point's units. On a 4 to 20 module, 8 to 16 scaled as 25 to 75
    // extrapolates to 0 to 100.
    if (m_bIsScaled) {
        text += NxFormat("\nSCALING (ACTUAL):       %-1.7g to %-1.7g %s\n",
                         static_cast<double>(m_fLowerRealReading), static_cast<double>(m_fUpperRealReading),
                         rangeUnits.c_str());
        text += NxFormat("SCALING (SCALED):         %-1.7g to %-1.7g %s\n",
                         static_cast<double>(m_fLowerScaledReading),
                         static_cast<double>(m_fUpperScaledReading), m_strUnits.c_str());
        text +=
            NxFormat("SCALING (EXTRAPOLATED): %-1.7g to %-1.7g %s\n", static_cast<double>(m_fZeroScaleValue),
                     static_cast<double>(m_fFullScaleValue), m_strUnits.c_str());
    }
}

// Writes the rows from top to bottom, leaving out those of options that are off. Each row ends
// with its own new line, so a row can be added or removed without disturbing its neighbours.
void NxAnalogPoint::WriteDatabaseReport(NxRichTextDocument& report, int withDescription) const {
    std::unique_ptr<NxIoUnit> unit;
    GetOwningUnit(unit);
    const TypeInfo info = DescribeType(unit.get());
    const bool input = IsInput();

    AppendLeft(report, "\tMODULE: ", unit ? NxFormat("%d", unit->GetModuleOfChannel(m_nChannel)) : kUnknown);
    AppendRight(report, "CHANNEL: ", unit ? unit->FormatChannelLabel(m_nChannel) : NxLumenString(kUnknown));
    report.AppendNewLine();
    // The name is appended without a width and in italics, unlike the values that go through
    // AppendLeft.
    report.AppendText("\tNAME: ", Style::bold, kLeftLabelWidth);
    report.AppendString(m_strName, Style::italic);
    report.AppendNewLine();
    if (withDescription) {
        AppendLeft(report, "\tDESCRIPTION: ", m_strDescription);
        report.AppendNewLine();
    }
    AppendLeft(report, "\tSIGNAL TYPE: ", input ? "Analog Input" : "Analog Output");
    report.AppendNewLine();
    AppendLeft(report, "\tTYPE: ", info.typeText);
    report.AppendNewLine();

    // Outputs skip these rows even when the fields are set, matching the controller code, which
    // writes the three options for inputs only.
    if (input) {
        if (m_bUseFilter) {
            // Uses the narrower right-hand value width although it stands on the left, as do the
            // other option rows in this block.
            AppendLeft(report, "\tFILTER WEIGHT: ", Number(m_fFilterWeight), kRightValueWidth);
            report.AppendNewLine();
        }
        if (m_bUseOffsetGain) {
            AppendLeft(report, "\tOFFSET: ", Number(m_fOffset), kRightValueWidth);
            report.AppendNewLine();
            AppendLeft(report, "\tGAIN: ", Number(m_fGain), kRightValueWidth);
            report.AppendNewLine();
        }
        if (m_bUseMovingAverage) {
            AppendLeft(report, "\tSIMPLE MOVING AVERAGE: ", NxFormat("%d", m_nMovingAverageSamples),
                       kRightValueWidth);
            report.AppendNewLine();
        }
    }

    AppendLeft(report, "\tDEFAULT: ", m_bHasDefaultValue ? "Yes" : "No");
    // The value shares the row with the "Yes", so the new line has to come after this test.
    if (m_bHasDefaultValue)
        AppendRight(report, "DEFAULT VALUE: ", Number(m_fDefaultValue));
    report.AppendNewLine();

    // The legacy modules of an input show their range (no-range word 0) for temperatures.
    const NxAnalogModuleDefinition* definition =
        unit && !IsNewerOrRemote(unit->GetTypeMask()) ? GetModuleDefinition() : nullptr;
    // Covers both sources: the channel type's own flag on newer and remote units, and the no-range
    // word on the others. The definition is null for a missing unit, which then counts as no
    // temperature, and a legacy output keeps its own units.
    const bool temperature = info.temperatureType || (input && definition && definition->GetNoRange() == 0);
    AppendLeft(report, "\tUNITS: ", ShownUnits(unit.get(), temperature));
    AppendRight(report, "ENABLE: ", m_bIsEnabled ? "Enabled" : "Disabled");
    report.AppendNewLine();

    // Prints the two pairs that define the line. The extrapolated zero-scale and full-scale values
    // appear in the information pane but not in this report.
    if (m_bIsScaled) {
        AppendLeft(report, "\tLOWER REAL READING: ", Number(m_fLowerRealReading));
        AppendRight(report, "UPPER REAL READING: ", Number(m_fUpperRealReading));
        report.AppendNewLine();
        AppendLeft(report, "\tLOWER SCALED READING:", Number(m_fLowerScaledReading));
        AppendRight(report, "UPPER SCALED READING: ", Number(m_fUpperScaledReading), kRightValueWidth);
        report.AppendNewLine();
    }
    // Independent of the scaling rows: clamps are printed as stored, in module units, while
    // FormatDeclaration maps them onto the scaled range for a scaled point.
    if (m_bIsClamped) {
        AppendLeft(report, "\tLOWER CLAMP: ", Number(m_fLowerClamp));
        AppendRight(report, "UPPER CLAMP: ", Number(m_fUpperClamp));
        report.AppendNewLine();
    }
    // Written for inputs as well as outputs, unlike the information pane. The value is added only
    // when the watchdog is enabled.
    AppendLeft(report, "\tWATCHDOG: ", m_bIsWatchdogEnabled ? "Enabled" : "Disabled");
    if (m_bIsWatchdogEnabled)
        AppendRight(report, "WATCHDOG VALUE: ", Number(m_fWatchdogValue));
    report.AppendNewLine();
    AppendLeft(report, "\tREFERENCE COUNT: ", NxFormat("%d", GetReferenceCount()));
    report.AppendNewLine();
}
