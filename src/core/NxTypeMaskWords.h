#pragma once
// Every kind of the type mask by name, and the kind sets that code tests often. A single kind
// is named by its bit in the word that holds it (the display names come from the type-mask
// definition file); a set is the OR of its kinds. This is the one place where a mask word is
// written as a number: code elsewhere builds its masks from these names.

#include <cstdint>

namespace NxTypeMaskWords {

// ---- Word 0: digital points ----

// The features a digital point may carry besides its direction.
inline constexpr uint32_t kCounter = 0x1;
inline constexpr uint32_t kQuadratureCounter = 0x2;
inline constexpr uint32_t kHighSpeedCounter = 0x4;
inline constexpr uint32_t kHighSpeedQuadratureCounter = 0x8;
inline constexpr uint32_t kOnPulseMeasurement = 0x10;
inline constexpr uint32_t kOffPulseMeasurement = 0x20;
inline constexpr uint32_t kFrequencyMeasurement = 0x40;
inline constexpr uint32_t kPeriodMeasurement = 0x80;
inline constexpr uint32_t kOnTimeTotalizer = 0x100;
inline constexpr uint32_t kOffTimeTotalizer = 0x200;
inline constexpr uint32_t kTimeProportionalOutput = 0x10000;
inline constexpr uint32_t kPulseGeneratorOutput = 0x20000;
inline constexpr uint32_t kOnTimeTotalizerOutput = 0x40000;
inline constexpr uint32_t kOffTimeTotalizerOutput = 0x80000;
// The directions.
inline constexpr uint32_t kPlainDigitalOutput = 0x10000000u;
inline constexpr uint32_t kSimpleDigitalOutput = 0x20000000u;
inline constexpr uint32_t kPlainDigitalInput = 0x40000000u;
inline constexpr uint32_t kSimpleDigitalInput = 0x80000000u;

inline constexpr uint32_t kDigitalInputs = kPlainDigitalInput | kSimpleDigitalInput;
inline constexpr uint32_t kDigitalOutputs = kPlainDigitalOutput | kSimpleDigitalOutput;
inline constexpr uint32_t kDigitalInputsOrOutputs = kDigitalInputs | kDigitalOutputs;
inline constexpr uint32_t kQuadratureOrHighSpeedCounters =
    kQuadratureCounter | kHighSpeedCounter | kHighSpeedQuadratureCounter;
inline constexpr uint32_t kDigitalInputFeatures = kCounter | kQuadratureOrHighSpeedCounters | kOnPulseMeasurement |
                                                  kOffPulseMeasurement | kFrequencyMeasurement |
                                                  kPeriodMeasurement | kOnTimeTotalizer | kOffTimeTotalizer;
inline constexpr uint32_t kDigitalOutputFeatures =
    kTimeProportionalOutput | kPulseGeneratorOutput | kOnTimeTotalizerOutput | kOffTimeTotalizerOutput;
inline constexpr uint32_t kDigitalFeatures = kDigitalInputFeatures | kDigitalOutputFeatures;
// Every digital point kind: a direction with or without features.
inline constexpr uint32_t kDigitalPoints = kDigitalInputsOrOutputs | kDigitalFeatures;

// ---- Word 1: analog points, PID loops, event/reactions, charts, serial channels ----

inline constexpr uint32_t kAnalogInput = 0x1;
inline constexpr uint32_t kAnalogOutput = 0x2;
inline constexpr uint32_t kPidLoop = 0x4;
inline constexpr uint32_t kDigitalEventReaction = 0x8;
inline constexpr uint32_t kAnalogEventReaction = 0x10;
inline constexpr uint32_t kMixedEventReaction = 0x20;
inline constexpr uint32_t kSerialEventReaction = 0x40;
inline constexpr uint32_t kEventReactionGroup = 0x80;
inline constexpr uint32_t kChart = 0x100;
inline constexpr uint32_t kLegacyPidLoop = 0x200;
inline constexpr uint32_t kSerialChannel = 0x400;
inline constexpr uint32_t kExtendedAnalogInput = 0x10000000u;
inline constexpr uint32_t kExtendedAnalogOutput = 0x20000000u;

inline constexpr uint32_t kAnalogInputOrOutput = kAnalogInput | kAnalogOutput;
inline constexpr uint32_t kExtendedAnalogPoints = kExtendedAnalogInput | kExtendedAnalogOutput;
inline constexpr uint32_t kAnalogPoints = kAnalogInputOrOutput | kExtendedAnalogPoints;
inline constexpr uint32_t kPidLoops = kPidLoop | kLegacyPidLoop;
inline constexpr uint32_t kEventReactions =
    kDigitalEventReaction | kAnalogEventReaction | kMixedEventReaction | kSerialEventReaction;
// The word's valid set: every kind an item or operand may have, and four bits (0x800 to 0x4000)
// that no kind of the definition file names.
inline constexpr uint32_t kAllKindsWord1 = 0x300077FFu;
// The items that need the Legacy Vintra option, as the older units of word 2 do.
inline constexpr uint32_t kLegacyVintraItems = kEventReactions | kLegacyPidLoop;
// No kind of any item: the mask a unit definition read from a unit file carries.
inline constexpr uint32_t kUnitDefinitionMarker = 0x4000;

// ---- Word 2: I/O units (the low word of the unit type) ----

inline constexpr uint32_t kDigitalRackUnit = 0x1;
inline constexpr uint32_t kDigitalMultifunctionUnit = 0x2;
inline constexpr uint32_t kDigitalRemoteSimpleUnit = 0x4;
inline constexpr uint32_t kAnalogUnit = 0x8;
inline constexpr uint32_t kMixed64ChannelUnit = 0x10;
inline constexpr uint32_t kMixed64ChannelCompactUnit = 0x20;
inline constexpr uint32_t kMixed64ChannelSerialUnit = 0x100;
inline constexpr uint32_t kMixed64ChannelPidUnit = 0x200;
inline constexpr uint32_t kAnalogMultifunctionUnit = 0x1000;
inline constexpr uint32_t kDigitalFourAddressUnit = 0x2000;
inline constexpr uint32_t kAnalogFourAddressUnit = 0x4000;
inline constexpr uint32_t kDigitalMultifunctionEthernetUnit = 0x10000;
inline constexpr uint32_t kDigitalRemoteSimplePairedUnit = 0x20000;
inline constexpr uint32_t kDigital64ChannelEthernetUnit = 0x40000;
inline constexpr uint32_t kMixedEthernetRackUnit = 0x80000;
inline constexpr uint32_t kDigital64ChannelEthernetRackUnit = 0x100000;
inline constexpr uint32_t kMixedCompactEthernetRackUnit = 0x200000;
inline constexpr uint32_t kMixed64ChannelEthernetBrainUnit = 0x400000;
inline constexpr uint32_t kMixed64ChannelWirelessUnit = 0x800000;
inline constexpr uint32_t kDigitalQuadRackUnit = 0x01000000u;
inline constexpr uint32_t kAnalogRackUnit = 0x02000000u;
inline constexpr uint32_t kModularUnit = 0x04000000u;
inline constexpr uint32_t kModularExpansionUnit = 0x08000000u;
inline constexpr uint32_t kMixed32ChannelUnit = 0x10000000u;
inline constexpr uint32_t kMixedCompact64ChannelUnit = 0x20000000u;
inline constexpr uint32_t kHighDensityMixedUnit = 0x40000000u;
inline constexpr uint32_t kMixedExtended64ChannelUnit = 0x80000000u;

// The unit families.
inline constexpr uint32_t kDigitalUnits = 0x01172007u;
inline constexpr uint32_t kAnalogUnits = 0x02005008u;
inline constexpr uint32_t kMixedUnits = 0xFCE80330u;
inline constexpr uint32_t kAllUnitsLow = 0xFFFF733Fu;
inline constexpr uint32_t kDigital64ChannelEthernetUnits = kDigital64ChannelEthernetUnit | kDigital64ChannelEthernetRackUnit;
inline constexpr uint32_t kMixedEthernetRackUnits = kMixedEthernetRackUnit | kMixedCompactEthernetRackUnit;
inline constexpr uint32_t kModularUnits = kModularUnit | kModularExpansionUnit;
inline constexpr uint32_t kOlderUnits = 0x0003700Eu;
// The older analog units, whose PID loops come in a record of their own.
inline constexpr uint32_t kOlderAnalogPidUnits = kAnalogUnit | kAnalogMultifunctionUnit | kAnalogFourAddressUnit;
// The units whose channels each have a module definition of their own.
inline constexpr uint32_t kUnitsWithChannelDefinitions = 0xF0FE6330u;
// The units that run PID loops (the remote units of word 4 all do), and those with a PID mode.
inline constexpr uint32_t kPidCapableUnits = 0xBC685338u;
inline constexpr uint32_t kUnitsWithPidMode = 0xBC680330u;
// The units the engine reads through their memory map.
inline constexpr uint32_t kMemoryMappedUnits = 0xF3FC0331u;
// The redundant units, whose target states the engine reports.
inline constexpr uint32_t kRedundantUnits = 0xF3FC0031u;
// The unit set older versions stored in a pointer to an analog unit: the older analog units,
// three 64-channel mixed units and two bits that no unit kind has any more.
inline constexpr uint32_t kLegacyAnalogUnitPointerUnits = 0x51F8u;
// The units that need the Legacy Ethernet I/O option.
inline constexpr uint32_t kLegacyEthernetUnits = kDigital64ChannelEthernetUnits | kMixedEthernetRackUnits |
                                                 kMixed64ChannelEthernetBrainUnit |
                                                 kMixed64ChannelWirelessUnit;
// The units that sit at an address on a serial port of the controller.
inline constexpr uint32_t kSerialPortUnits = kOlderUnits | kMixed64ChannelSerialUnit | kMixed64ChannelPidUnit;
// The units whose channel states the controller holds in a 64-bit value.
inline constexpr uint32_t kUnitsWith64BitStates = kDigital64ChannelEthernetUnits | kMixed64ChannelUnit |
                                                  kMixed64ChannelCompactUnit | kMixed64ChannelSerialUnit |
                                                  kMixed64ChannelPidUnit | kMixed64ChannelEthernetBrainUnit |
                                                  kMixed64ChannelWirelessUnit | kMixed32ChannelUnit |
                                                  kMixedCompact64ChannelUnit | kMixedExtended64ChannelUnit;

// The older mixed units with 32 or 64 channels on a serial or Ethernet link.
inline constexpr uint32_t kLegacy64ChannelUnits = kMixed64ChannelUnit | kMixed64ChannelCompactUnit |
                                                  kMixed64ChannelSerialUnit | kMixed64ChannelPidUnit |
                                                  kMixed32ChannelUnit | kMixedCompact64ChannelUnit |
                                                  kMixedExtended64ChannelUnit;
// The units whose channels sit on 64-channel boards.
inline constexpr uint32_t k64ChannelBoardUnits = kLegacy64ChannelUnits | kMixed64ChannelEthernetBrainUnit |
                                                 kMixed64ChannelWirelessUnit | kHighDensityMixedUnit;

// ---- Word 3: variables, tables, literals, communication handles, the pointer bit ----

inline constexpr uint32_t kInteger32Literal = 0x1;
inline constexpr uint32_t kFloatLiteral = 0x2;
inline constexpr uint32_t kStringLiteral = 0x4;
inline constexpr uint32_t kInteger32Variable = 0x8;
inline constexpr uint32_t kFloatVariable = 0x10;
inline constexpr uint32_t kDownTimerVariable = 0x20;
inline constexpr uint32_t kStringVariable = 0x40;
inline constexpr uint32_t kInteger32Table = 0x100;
inline constexpr uint32_t kFloatTable = 0x200;
inline constexpr uint32_t kTimerTable = 0x400;
inline constexpr uint32_t kStringTable = 0x800;
inline constexpr uint32_t kPointerTable = 0x1000;
inline constexpr uint32_t kUpTimerVariable = 0x2000;
inline constexpr uint32_t kInteger64Variable = 0x4000;
inline constexpr uint32_t kInteger64Literal = 0x8000;
inline constexpr uint32_t kInteger64Table = 0x10000;
// No kind of any item: a pointer's target mask carries it beside a string literal, and an
// empty pointer-table element beside the pointer table kind.
inline constexpr uint32_t kPointerTargetMarker = 0x20000;
inline constexpr uint32_t kCommunicationHandle = 0x40000;
inline constexpr uint32_t kPointer = 0x80000000u;

inline constexpr uint32_t kNumericVariables =
    kInteger32Variable | kFloatVariable | kDownTimerVariable | kUpTimerVariable | kInteger64Variable;
inline constexpr uint32_t kNumericTables = kInteger32Table | kFloatTable | kTimerTable | kInteger64Table;
inline constexpr uint32_t kNumericLiterals = kInteger32Literal | kFloatLiteral | kInteger64Literal;
inline constexpr uint32_t kStringLiterals = kStringLiteral;
inline constexpr uint32_t kVariablesAndTables = kNumericVariables | kStringVariable | kNumericTables |
                                                kStringTable | kPointerTable | kCommunicationHandle | kPointer;
// The kinds a public access representation may publish.
inline constexpr uint32_t kPublicAccessKinds = kInteger32Variable | kInteger64Variable | kInteger32Table |
                                               kInteger64Table | kFloatTable | kStringTable;
// Every defined kind, the pointer bit included.
inline constexpr uint32_t kAllKindsWord3 =
    kNumericLiterals | kStringLiteral | kVariablesAndTables | kPointerTable | kInteger64Table;

// ---- Word 4: I/O units (three high bits of the unit type) ----

inline constexpr uint32_t kRemoteMixedUnit = 0x1;
inline constexpr uint32_t kRemoteExpandedMixedUnit = 0x2;
inline constexpr uint32_t kRemoteAnalogInputUnit = 0x4;

// The remote units that carry mixed channels.
inline constexpr uint32_t kRemoteMixedUnits = kRemoteMixedUnit | kRemoteExpandedMixedUnit;
inline constexpr uint32_t kAllUnitsHigh = kRemoteMixedUnits | kRemoteAnalogInputUnit;

// The sets keep the values stored files and the engine's words were written with.
static_assert(kDigitalPoints == 0xF00F03FFu && kDigitalFeatures == 0x000F03FFu);
static_assert(kAnalogPoints == 0x30000003u && kPidLoops == 0x204 && kEventReactions == 0x78 &&
              (kAllKindsWord1 & 0x300007FFu) ==
              (kAnalogPoints | kPidLoops | kEventReactions | kEventReactionGroup | kChart | kSerialChannel));
static_assert(kDigital64ChannelEthernetUnits == 0x140000 && kMixedEthernetRackUnits == 0x280000 &&
              kModularUnits == 0x0C000000u && kOlderAnalogPidUnits == 0x5008);
static_assert(kNumericVariables == 0x6038 && kNumericTables == 0x10700 && kNumericLiterals == 0x8003 &&
              kVariablesAndTables == 0x80057F78u && kAllKindsWord3 == 0x8005FF7Fu);
static_assert(kLegacyVintraItems == 0x278 && kLegacyEthernetUnits == 0xFC0000 &&
              kSerialPortUnits == 0x3730E && kUnitsWith64BitStates == 0xB0D40330u);
static_assert(kLegacy64ChannelUnits == 0xB0000330u && k64ChannelBoardUnits == 0xF0C00330u &&
              kPublicAccessKinds == 0x14B08);
static_assert(kAllUnitsHigh == 0x7);

} // namespace NxTypeMaskWords
