// The analog point's controller code: the declaration of pass 2 with its setting lines, the
// default value of pass 5 and the public tag name of pass 8.

#include "io/NxAnalogPoint.h"

#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxControllerText.h"
#include "items/NxLumenVariable.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

#include <algorithm>
#include <iterator>

namespace words = NxTypeMaskWords;

using namespace NxIoUnitKinds;

namespace {

// The extended-point codes (the module's option word) that declare a point with XPOINT.
constexpr uint32_t kExtendedInputPointCode = 42;
constexpr uint32_t kExtendedOutputPointCode = 171;
// Option word of a prefixed declaration.
constexpr uint32_t kOptionEnabled = 0x1;
constexpr uint32_t kOptionWatchdog = 0x2;
constexpr uint32_t kOptionQualityIndicator = 0x4;
constexpr uint32_t kOptionInput = 0x40000000u;
constexpr uint32_t kOptionOutput = 0x80000000u;
// Option bits of the POINT.TNGX tail.
constexpr uint32_t kTailFilter = 0x1;
// Two bits in one constant, because gain and offset are written as a pair and never one without
// the other.
constexpr uint32_t kTailOffsetGain = 0x6;
constexpr uint32_t kTailMovingAverage = 0x8;
// Module code words: the output bit, and the bits the Ethernet rack (kAnalogRackUnit) adds.
constexpr uint32_t kOutputCodeStart = 128;
// The same value as kOutputCodeStart, in a different role: this bit is merged into a module's code
// word, while the start value is the entire word until a branch replaces it.
constexpr uint32_t kOutputCodeBit = 0x80;
constexpr uint32_t kEthernetRackInputBits = 0x200;
// Equals the input bits 0x200 plus the output bit 0x80, so the rack branch of FormatDeclaration
// does not merge outputBit separately.
constexpr uint32_t kEthernetRackOutputBits = 0x280;
// The module ids whose scaled points keep the start code word on units other than the older
// units (which keep it for every module).
constexpr int kScaledCodeFirstId = 1000;
constexpr int kScaledCodeLastId = 11999;
// Modules whose inputs send four coefficients: the thermistor modules (code word 188; the
// first takes the point's coefficients, the others their own) and two channel types.
constexpr uint32_t kThermistorCodeWord = 188;
constexpr int kUserCoefficientsModuleId = 2199;
constexpr int kLastThermistorModuleId = 2203;
constexpr uint32_t kCoefficientChannelTypes[] = {0x60000043u, 0x600000B5u};
// Ends the units text of SET.UNITS.
constexpr char kUnitsTerminator = 22;

// Collects whether every number written is one the controller can read.
class WritableNumbers {
public:
    // Hands the value back unchanged, so a call can wrap an argument right where it is formatted.
    // The result is sticky: after one unwritable value Ok() stays false, whatever follows.
    double operator()(double value) {
        m_ok = m_ok && NxControllerText::IsWritableNumber(value);
        return value;
    }
    bool Ok() const { return m_ok; }

private:
    bool m_ok = true;
};

} // namespace

// Passes 2 and 5 write text built here, pass 3 is left to the point base, and pass 8 registers a
// tag name instead of writing. A pass with nothing to do for this point returns 1, because 0 means
// failure.
int NxAnalogPoint::WritePointCode(NxTextFileWriter& file, int pass, int extended) {
    if (!file.IsOpen())
        return 0;
    switch (pass) {
    case NxControllerPass::Declarations: {
        // The complete declaration is built in memory first, so a failure in FormatDeclaration
        // leaves nothing half-written in the file.
        std::string text;
        if (!FormatDeclaration(extended, text))
            return 0;
        return file.Write(text) ? 1 : 0;
    }
    case NxControllerPass::ArrayEntries:
        return NxIoPoint::WritePointCode(file, pass, extended);
    case NxControllerPass::InitializeOnRun:
        // Having no default value is a normal state, so it counts as success and is tested before
        // the name and number checks.
        if (!m_bHasDefaultValue)
            return 1;
        if (!CheckNameForControllerCode())
            return 0;
        if (!NxControllerText::IsWritableNumber(m_fDefaultValue)) {
            NxControllerText::ReportUnwritableNumber(
                NxFormat("The default value of the analog point \"%s\"", m_strName.c_str()));
            return 0;
        }
        // An input stores its default through IN.F!POINT and an output through @!. A default of
        // 12.5 on an output named X gives "  12.5000 ~X @!", the number padded to nine characters.
        return file.Write(NxFormat(IsInput() ? "%9.4f ~%s IN.F!POINT\n" : "%9.4f ~%s @!\n",
                                   static_cast<double>(m_fDefaultValue), m_strName.c_str()))
                   ? 1
                   : 0;
    case NxControllerPass::PublicTags:
        return AddPublicTagName(NxPublicTagForm::AnalogPoint);
    default:
        return 1;
    }
}

// Appends to a local line in the order the controller words need: optional prefix, keyword, first
// value, code word, position, then the setting lines. The caller's text is assigned only at the
// end, so it is untouched on every return of 0.
int NxAnalogPoint::FormatDeclaration(int extended, std::string& text) const {
    if (!CheckNameForControllerCode())
        return 0;
    std::unique_ptr<NxIoUnit> unit;
    GetOwningUnit(unit);
    if (!unit)
        return 0;
    const NxTypeMask unitKind = unit->GetTypeMask();
    const bool newest = IsNewerOrRemote(unitKind);
    const bool input = IsInput();
    const char* name = m_strName.c_str();
    NxDefinitionLists* lists = NxIoAccess::Definitions();

    // Newest units name a channel type and count the channels of the point's module; the
    // others name a module definition, which must exist.
    const NxTLMChannelDefinition* channelType = nullptr;
    int moduleChannels = 0;
    const NxAnalogModuleDefinition* definition = nullptr;
    if (newest) {
        // An unknown channel type is not an error here: the pointer stays null, and the later uses
        // of channelType test for that.
        channelType = lists ? lists->m_TLMChannels.FindByTypeId(m_IdOfDefinition) : nullptr;
        moduleChannels = unit->GetModuleChannelCount(unit->GetModuleOfChannel(m_nChannel));
    } else {
        // From here on a null definition means a newest unit, which is why the branches for other
        // units dereference it without a test.
        definition = GetModuleDefinition();
        if (!definition)
            return 0;
    }

    WritableNumbers number;
    const bool hasInputOptions = m_bUseMovingAverage || m_bUseFilter || m_bUseOffsetGain;
    const char* keyword = "APOINT ";
    std::string line;
    // Input options force the prefixed form even when extended is 0. An output ignores these
    // options, so only extended gives it a prefix.
    if (extended || (input && hasInputOptions)) {
        if (newest) {
            line += NxFormat("%2d ", moduleChannels);
        } else {
            // XPOINT is chosen only when the module's code matches the point's direction. An
            // enabled input with code 42 on a four-channel module starts "42  4 $40000001 XPOINT
            // "; with any other code the leading number is left out and the keyword stays APOINT.
            const uint32_t code = definition->GetExtendedPointCode();
            if (code == (input ? kExtendedInputPointCode : kExtendedOutputPointCode)) {
                keyword = "XPOINT ";
                line += NxFormat("%d ", static_cast<int>(code));
            }
            line += NxFormat("%2d ", static_cast<int>(definition->GetChannelCount()));
        }
        // Exactly one direction bit is set, then the flags are added: an enabled input with its
        // watchdog on gives $40000003, and the quality indicator on a newest unit makes that
        // $40000007.
        uint32_t option = input ? kOptionInput : kOptionOutput;
        if (m_bIsEnabled)
            option |= kOptionEnabled;
        if (m_bIsWatchdogEnabled)
            option |= kOptionWatchdog;
        if (newest && m_bIsQualityIndicatorEnabled)
            option |= kOptionQualityIndicator;
        line += NxFormat("$%x ", option);
    }
    line += keyword;
    // The first value depends on direction: the zero-scale value for an input, the watchdog value
    // for an output. The latter is written even when the watchdog is disabled; the option word
    // carries that state.
    line += NxFormat("%9.4f ", number(input ? m_fZeroScaleValue : m_fWatchdogValue));

    // The order of the tests below matters. The rack case comes first and needs a definition, a
    // newest unit then sends its channel type id as it is, and only after that does scaling count.
    // An unscaled output whose module code is 0xC gets $8C.
    uint32_t codeWord = input ? 0 : kOutputCodeStart;
    const uint32_t outputBit = input ? 0 : kOutputCodeBit;
    if (HasW2(unitKind, words::kAnalogRackUnit) && definition)
        codeWord = definition->GetCodeWord() | (input ? kEthernetRackInputBits : kEthernetRackOutputBits);
    else if (newest)
        codeWord = static_cast<uint32_t>(m_IdOfDefinition);
    else if (!m_bIsScaled)
        codeWord = definition->GetCodeWord() | outputBit;
    else if (!HasW2(unitKind, words::kOlderUnits) && m_IdOfDefinition >= kScaledCodeFirstId &&
             m_IdOfDefinition <= kScaledCodeLastId)
        codeWord = definition->GetCodeWord() | outputBit;
    line += NxFormat("$%X ", codeWord);

    // The parameters go out in a fixed order: samples, gain, offset, filter weight. The tail word
    // tells which of them are present, so each branch must add its values and its bit together.
    // Offset/gain with a filter gives 0x7, and all three options give 0xF.
    if (input && hasInputOptions) {
        line += FormatExtendedPositionWords(*unit);
        uint32_t tail = 0;
        if (m_bUseMovingAverage) {
            // The sample count is an integer written with a trailing point, so 10 becomes "10. ",
            // unlike the other parameters, which are formatted as floating-point numbers.
            line += NxFormat("%d. ", m_nMovingAverageSamples);
            tail |= kTailMovingAverage;
        }
        if (m_bUseOffsetGain) {
            line += NxFormat("%f %f ", number(m_fGain), number(m_fOffset));
            tail |= kTailOffsetGain;
        }
        if (m_bUseFilter) {
            line += NxFormat("%f ", number(m_fFilterWeight));
            tail |= kTailFilter;
        }
        // Must follow the branches above, since the tail is complete only after all three have
        // run.
        line += FormatExtendedDeclarationEnd(tail);
    } else if (extended) {
        line += FormatPositionWords(*unit);
    } else {
        line += FormatLegacyPosition(*unit);
    }

    if (input) {
        // Without a definition or a known channel type the unit is a newest one, so codeWord
        // already holds the point's type id. A coefficient channel type is therefore recognised
        // even when its definition is not found.
        const uint32_t kind = definition    ? definition->GetCodeWord()
                              : channelType ? static_cast<uint32_t>(channelType->GetTypeId())
                                            : codeWord;
        // Declared outside the branch that fills it because coefficients may point to it until the
        // line is formatted.
        float builtIn[4];
        const float* coefficients = nullptr;
        // Both the code word and the id must match, the id range including both ends. Id 2199
        // sends the coefficients stored in the point; 2200 to 2203 send those of the module
        // definition.
        if (definition && kind == kThermistorCodeWord && definition->GetId() >= kUserCoefficientsModuleId &&
            definition->GetId() <= kLastThermistorModuleId) {
            if (definition->GetId() == kUserCoefficientsModuleId) {
                coefficients = m_fCoefficient;
            } else {
                for (int i = 0; i < 4; ++i)
                    builtIn[i] = definition->GetCoefficient(i);
                coefficients = builtIn;
            }
        } else if (std::find(std::begin(kCoefficientChannelTypes), std::end(kCoefficientChannelTypes),
                             kind) != std::end(kCoefficientChannelTypes)) {
            coefficients = m_fCoefficient;
        }
        // The literal 4 after the values is the number of coefficients. A null pointer means this
        // input needs no parameter line.
        if (coefficients)
            line += NxFormat("%e %e %e %e 4 ~%s SET.PT.PARMS\n", number(coefficients[0]),
                             number(coefficients[1]), number(coefficients[2]), number(coefficients[3]), name);
    }

    // The full-scale value goes first and the zero-scale value second, the reverse of the argument
    // order of SetScaleValues.
    if (m_bIsScaled)
        line += NxFormat("%9.4f %9.4f ~%s SET.SCALE\n", number(m_fFullScaleValue), number(m_fZeroScaleValue),
                         name);

    if (newest) {
        // A temperature channel type replaces the point's own units with the degree text. Empty
        // units give no line, but the default single blank is not empty and is written.
        const NxLumenString units = ShownUnits(unit.get(), channelType && channelType->IsTemperature());
        if (!units.empty()) {
            if (!NxControllerText::IsLineText(units)) {
                NxMessageBox(
                    NxFormat("Compile error: The units \"%s\" of the analog point \"%s\" hold a control "
                             "character, which cannot be written into controller code.",
                             units.c_str(), name),
                    MB_OK | MB_ICONERROR);
                return 0;
            }
            line += NxFormat("~%s SET.UNITS %s%c\n", name, units.c_str(), kUnitsTerminator);
        }
    }

    if (m_bIsClamped) {
        float low = m_fLowerClamp;
        float high = m_fUpperClamp;
        // The clamps are in module units; scaled, they are mapped onto the scaled range. A newest
        // unit's channel without a known type is taken as it stands.
        const bool haveRange = !newest || channelType;
        if (m_bIsScaled && haveRange) {
            const float rangeLow = newest ? channelType->GetRangeLow() : definition->GetRangeLow();
            const float rangeHigh = newest ? channelType->GetRangeHigh() : definition->GetRangeHigh();
            // Tested before the mapping because the width is its divisor. An unscaled point never
            // gets here, so its clamps are written even for a range of zero width.
            if (rangeHigh - rangeLow == 0.0f) {
                NxMessageBox(
                    NxFormat("Compile error: The module range of the analog point \"%s\" has no width, "
                             "so its clamps cannot be scaled.",
                             name),
                    MB_OK | MB_ICONERROR);
                return 0;
            }
            // Each clamp's fraction of the module range is applied to the scaled span. With a
            // range of 4 to 20 and scale values 0 and 100, clamps of 8 and 16 become 25 and 75.
            const float span = m_fFullScaleValue - m_fZeroScaleValue;
            low = span * ((low - rangeLow) / (rangeHigh - rangeLow)) + m_fZeroScaleValue;
            high = span * ((high - rangeLow) / (rangeHigh - rangeLow)) + m_fZeroScaleValue;
        }
        // The upper limit is written before the lower one, and both are checked after mapping, so
        // a result the controller cannot read is caught too.
        line += NxFormat("%9.4f %9.4f ~%s SET.RANGE\n", number(high), number(low), name);
    }

    // One check covers every value wrapped in number above, so it must stay after the last of
    // them. A value formatted without the wrapper would escape it.
    if (!number.Ok()) {
        NxControllerText::ReportUnwritableNumber(NxFormat("A value of the analog point \"%s\"", name));
        return 0;
    }
    text = std::move(line);
    return 1;
}
