#pragma once
// Named kinds and kind sets of the type mask that code tests often. Single kinds are named
// by the bit and the word that holds it; the display names come from the type-mask
// definition file.

#include <cstdint>

namespace NxTypeMaskWords {

// Word 3: variables, tables, literals, communication handles.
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
inline constexpr uint32_t kCommunicationHandle = 0x40000;
inline constexpr uint32_t kPointer = 0x80000000u;

inline constexpr uint32_t kNumericVariables = 0x6038;
inline constexpr uint32_t kNumericTables = 0x10700;
inline constexpr uint32_t kNumericLiterals = 0x8003;
inline constexpr uint32_t kStringLiterals = 0x4;
inline constexpr uint32_t kVariablesAndTables = 0x80057F78u;

// Word 0: digital points.
inline constexpr uint32_t kDigitalPoints = 0xF00F03FFu;
inline constexpr uint32_t kDigitalInputs = 0xC0000000u;
inline constexpr uint32_t kPlainDigitalInput = 0x40000000u;
inline constexpr uint32_t kDigitalOutputs = 0x30000000u;
inline constexpr uint32_t kPlainDigitalOutput = 0x10000000u;

// Word 1.
inline constexpr uint32_t kAnalogInput = 0x1;
inline constexpr uint32_t kAnalogOutput = 0x2;
inline constexpr uint32_t kAnalogPoints = 0x30000003u;
inline constexpr uint32_t kPidLoops = 0x204;
inline constexpr uint32_t kEventReactions = 0x78;
inline constexpr uint32_t kEventReactionGroup = 0x80;
inline constexpr uint32_t kChart = 0x100;
inline constexpr uint32_t kSerialChannel = 0x400;

// Words 2 and 4: I/O unit families.
inline constexpr uint32_t kDigitalUnits = 0x01172007u;
inline constexpr uint32_t kAnalogUnits = 0x02005008u;
inline constexpr uint32_t kMixedUnits = 0xFCE80330u;
inline constexpr uint32_t kAllUnitsLow = 0xFFFF733Fu;
inline constexpr uint32_t kAllUnitsHigh = 0x7;

} // namespace NxTypeMaskWords
