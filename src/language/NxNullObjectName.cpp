/*
 * Finds the placeholder name and the sign of a kind in four constant tables: one each for words 0,
 * 1 and 3 of the mask, and one for words 2 and 4 joined. GetNullObjectName asks FindRowForMask,
 * which picks the table by the first part of the mask that is not zero, and FindRow then searches
 * that table for an equal value. The tables are never modified and live as long as the program, so
 * the row pointers passed between these functions stay valid.
 */
#include "language/NxNullObjectName.h"

#include "core/NxTypeMaskWords.h"

#include <cstdint>
#include <initializer_list>

namespace words = NxTypeMaskWords;

namespace {

// Several mask values can share one placeholder. The array behind an initializer_list lives as
// long as the table only because the rows are aggregates initialised in place; a constructor
// taking the list would leave values dangling.
struct Row {
    std::initializer_list<uint64_t> values;
    const char* name;
    const char* sign;
};

// A word-4 unit kind in the high half of the unit value.
constexpr uint64_t High(uint32_t word4) {
    // The value is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High(1) gives 0x100000000.
    return uint64_t{word4} << 32;
}

// clang-format off
const Row kWord0Rows[] = {
    {{words::kCounter, words::kCounter | words::kPlainDigitalInput}, "nullCounter", "~"},
    {{words::kQuadratureCounter, words::kQuadratureCounter | words::kPlainDigitalInput}, "nullQuadrature", "~"},
    {{words::kOnPulseMeasurement, words::kOnPulseMeasurement | words::kPlainDigitalInput}, "nullOnPulse", "~"},
    {{words::kOffPulseMeasurement, words::kOffPulseMeasurement | words::kPlainDigitalInput}, "nullOffPulse", "~"},
    {{words::kFrequencyMeasurement, words::kFrequencyMeasurement | words::kPlainDigitalInput}, "nullFrequency", "~"},
    {{words::kPeriodMeasurement, words::kPeriodMeasurement | words::kPlainDigitalInput}, "nullPeriod", "~"},
    {{words::kOnTimeTotalizer, words::kOnTimeTotalizerOutput, words::kOnTimeTotalizerOutput | words::kPlainDigitalOutput, words::kOnTimeTotalizer | words::kPlainDigitalInput}, "nullOnTotalizer", "~"},
    {{words::kOffTimeTotalizer, words::kOffTimeTotalizerOutput, words::kOffTimeTotalizerOutput | words::kPlainDigitalOutput, words::kOffTimeTotalizer | words::kPlainDigitalInput}, "nullOffTotalizer", "~"},
    {{words::kTimeProportionalOutput, words::kTimeProportionalOutput | words::kPlainDigitalOutput}, "nullTPO", "~"},
    {{words::kPlainDigitalOutput}, "nullSPointOutput", "~"},
    {{words::kSimpleDigitalOutput}, "nullFPointOutput", "~"},
    {{words::kPlainDigitalInput}, "nullSPointInput", "~"},
    {{words::kSimpleDigitalInput}, "nullFPointInput", "~"},
};

// Both kinds of PID loop share a row, whereas analog input and analog output have one each, so a
// mask that joins input and output equals neither and finds no placeholder.
const Row kWord1Rows[] = {
    {{words::kAnalogInput}, "nullAPointInput", "~"},
    {{words::kAnalogOutput}, "nullAPointOutput", "~"},
    {{words::kPidLoop, words::kLegacyPidLoop}, "nullPID", "|"},
    {{words::kDigitalEventReaction}, "nullDigEventReaction", "%~"},
    {{words::kAnalogEventReaction}, "nullAnlEventReaction", "%~"},
    {{words::kEventReactionGroup}, "nullERGroup", ")"},
    {{words::kChart}, "nullTASK", "&"},
};

// Words 2 and 4 as one value, word 4 in the high half.
const Row kUnitRows[] = {
    {{words::kDigitalRackUnit, words::kMixedEthernetRackUnit, words::kMixedCompactEthernetRackUnit, words::kDigitalQuadRackUnit}, "nullMBOARD", "%"},
    {{words::kDigitalMultifunctionUnit, words::kDigitalRemoteSimpleUnit, words::kDigitalFourAddressUnit, words::kDigitalMultifunctionEthernetUnit, words::kDigitalMultifunctionUnit | words::kDigitalFourAddressUnit | words::kDigitalMultifunctionEthernetUnit, words::kDigitalRemoteSimplePairedUnit, words::kDigitalRemoteSimpleUnit | words::kDigitalRemoteSimplePairedUnit}, "nullSBOARD", "%"},
    {{words::kAnalogUnit, words::kAnalogMultifunctionUnit, words::kAnalogFourAddressUnit, words::kOlderAnalogPidUnits, words::kAnalogRackUnit}, "nullABOARD", "%"},
    {{words::kMixed64ChannelUnit, words::kMixed64ChannelCompactUnit, words::kMixed64ChannelSerialUnit, words::kMixed64ChannelPidUnit, words::kMixed64ChannelEthernetBrainUnit, words::kMixed64ChannelWirelessUnit, words::kMixed32ChannelUnit, words::kMixedCompact64ChannelUnit, words::kMixedExtended64ChannelUnit}, "nullM64BOARD", "%"},
    {{words::kDigital64ChannelEthernetUnit, words::kDigital64ChannelEthernetRackUnit}, "nullD64BOARD", "%"},
    {{words::kModularUnit, words::kModularExpansionUnit}, "nullORINBOARD", "%"},
    {{words::kHighDensityMixedUnit}, "nullHMXBOARD", "%"},
    {{High(words::kRemoteMixedUnit), High(words::kRemoteExpandedMixedUnit), High(words::kRemoteAnalogInputUnit)}, "nullDEXBOARD", "%"},
};

// A string literal and a string variable both give null$VAR, so the name alone does not tell the
// kind. Signs are not always one character, as "PTBL_" shows, and have to be handled as strings.
const Row kWord3Rows[] = {
    {{words::kInteger32Literal}, "nullILiteral", ""},
    {{words::kFloatLiteral}, "nullFLiteral", ""},
    {{words::kStringLiteral}, "null$VAR", ""},
    {{words::kInteger32Variable}, "nullIVAR", "^"},
    {{words::kFloatVariable}, "nullFVAR", "^"},
    {{words::kDownTimerVariable}, "nullTVAR", "^"},
    {{words::kStringVariable}, "null$VAR", "*"},
    {{words::kInteger32Table}, "nullITABLE", "}"},
    {{words::kFloatTable}, "nullFTABLE", "}"},
    {{words::kStringTable}, "null$TABLE", "{"},
    {{words::kPointerTable}, "nullPTABLE", "PTBL_"},
    {{words::kUpTimerVariable}, "nullUTVAR", "^"},
    {{words::kInteger64Variable}, "null2IVAR", "^"},
    {{words::kInteger64Literal}, "null2ILiteral", ""},
    {{words::kInteger64Table}, "null2ITABLE", "}"},
    {{words::kCommunicationHandle}, "nullCOMVAR", "*"},
};
// clang-format on

template <size_t N> const Row* FindRow(const Row (&rows)[N], uint64_t value) {
    for (const Row& row : rows) {
        for (uint64_t candidate : row.values) {
            // This tests equality, not single bits. A counter combined with a plain digital input
            // finds nullCounter only because that combination is listed in the row, so a new
            // combination needs an entry of its own.
            if (candidate == value)
                return &row;
        }
    }
    return nullptr;
}

const Row* FindRowForMask(const NxTypeMask& mask) {
    // Each test returns at once, even when its table has no match: a mask with an unlisted word 0
    // gets no row, although its word 3 alone would have one.
    if (const uint32_t w0 = mask.GetWord(0))
        return FindRow(kWord0Rows, w0);
    if (const uint32_t w1 = mask.GetWord(1))
        return FindRow(kWord1Rows, w1);
    // Word 4 is widened before the shift for the same reason as in High. A kind listed through
    // High matches only when word 2 is zero.
    const uint64_t unit = (static_cast<uint64_t>(mask.GetWord(4)) << 32) | mask.GetWord(2);
    if (unit)
        return FindRow(kUnitRows, unit);
    if (const uint32_t w3 = mask.GetWord(3))
        return FindRow(kWord3Rows, w3);
    // Reached only when words 0 to 4 are all zero.
    return nullptr;
}

} // namespace

bool GetNullObjectName(const NxTypeMask& mask, NxLumenString& name, NxLumenString& sign) {
    const Row* row = FindRowForMask(mask);
    if (!row)
        return false;
    name = row->name;
    sign = row->sign;
    return true;
}
