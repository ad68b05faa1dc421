#pragma once
// More named kinds and kind sets of the type mask, in the namespace of NxTypeMaskWords.h: the
// digital point features, the unit families and the every-kind words that the windows test.
// Values are those of the type-mask definition file.

#include "core/NxTypeMaskWords.h"

#include <cstdint>

namespace NxTypeMaskWords {

// Word 0: the direction bits, and the features a digital point may carry besides them.
inline constexpr uint32_t kDigitalInputsOrOutputs = kDigitalInputs | kDigitalOutputs;
inline constexpr uint32_t kCounter = 0x1;
inline constexpr uint32_t kQuadratureCounter = 0x2;
inline constexpr uint32_t kHighSpeedCounter = 0x4;
inline constexpr uint32_t kHighSpeedQuadratureCounter = 0x8;
inline constexpr uint32_t kQuadratureOrHighSpeedCounters =
    kQuadratureCounter | kHighSpeedCounter | kHighSpeedQuadratureCounter;
inline constexpr uint32_t kFrequencyMeasurement = 0x40;
inline constexpr uint32_t kTimeProportionalOutput = 0x10000;
inline constexpr uint32_t kDigitalInputFeatures = 0x3FF;
inline constexpr uint32_t kDigitalOutputFeatures = 0xF0000;
inline constexpr uint32_t kDigitalFeatures = kDigitalInputFeatures | kDigitalOutputFeatures;

// Word 1: the plain and the extended analog points; every kind an item or operand may have.
inline constexpr uint32_t kAnalogInputOrOutput = kAnalogInput | kAnalogOutput;
inline constexpr uint32_t kExtendedAnalogPoints = 0x30000000u;
inline constexpr uint32_t kAllKindsWord1 = 0x300077FFu;

// Word 2: single unit kinds and the unit families code tests by themselves.
inline constexpr uint32_t kDigitalRackUnit = 0x1;
inline constexpr uint32_t kDigitalRemoteSimpleUnit = 0x4;
inline constexpr uint32_t kDigitalFourAddressUnit = 0x2000;
inline constexpr uint32_t kAnalogFourAddressUnit = 0x4000;
inline constexpr uint32_t kDigitalRemoteSimplePairedUnit = 0x20000;
inline constexpr uint32_t kDigital64ChannelEthernetUnits = 0x140000;
inline constexpr uint32_t kMixedEthernetRackUnits = 0x280000;
inline constexpr uint32_t kDigitalQuadRackUnit = 0x01000000u;
inline constexpr uint32_t kAnalogRackUnit = 0x02000000u;
inline constexpr uint32_t kModularUnits = 0x0C000000u;
inline constexpr uint32_t kHighDensityMixedUnit = 0x40000000u;
inline constexpr uint32_t kOlderUnits = 0x0003700Eu;
// The older analog units, whose PID loops come in a record of their own.
inline constexpr uint32_t kOlderAnalogPidUnits = 0x5008;
// The units whose channels each have a module definition of their own.
inline constexpr uint32_t kUnitsWithChannelDefinitions = 0xF0FE6330u;
// The units that run PID loops (the remote units of word 4 all do), and those with a PID mode.
inline constexpr uint32_t kPidCapableUnits = 0xBC685338u;
inline constexpr uint32_t kUnitsWithPidMode = 0xBC680330u;
// The units the engine reads through their memory map.
inline constexpr uint32_t kMemoryMappedUnits = 0xF3FC0331u;
// The redundant units, whose target states the engine reports.
inline constexpr uint32_t kRedundantUnits = 0xF3FC0031u;

// Word 3: every defined kind, the pointer bit included.
inline constexpr uint32_t kAllKindsWord3 = 0x8005FF7Fu;

// Word 4: the remote units that carry mixed channels.
inline constexpr uint32_t kRemoteMixedUnits = 0x3;

static_assert(kDigitalInputsOrOutputs == 0xF0000000u && kQuadratureOrHighSpeedCounters == 0xE &&
              kDigitalFeatures == 0x000F03FFu && kAnalogInputOrOutput == 0x3);

} // namespace NxTypeMaskWords
