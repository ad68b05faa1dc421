#pragma once
// The tag database file (".vtg"): the I/O configuration of a strategy as text. One record per
// line: an upper-case keyword and positional fields separated by single commas, no quoting.
// There is no header or trailer; the file is the record groups of its units, each starting
// with its unit record (IOUNIT, or IOUNIT2 for the channel-type family) and followed by the
// unit's empty modules, its points and serial channels in channel order, and the PID loops it
// hosts. The writer leaves no field inside a record empty (an empty text is one blank) and
// puts no comma into a text; the reader counts a run of commas as one separator.
//
// What the writer and the reader share: the keywords, the kind tests on a unit's 64-bit type
// code, the point and loop kinds, and the enumerated words.

#include "core/NxTypeMask.h"
#include "io/NxIoUnitKinds.h"

#include <cstdint>
#include <string_view>

namespace NxTagFile {

inline constexpr char kExtension[] = ".vtg";

inline constexpr char kIoUnit[] = "IOUNIT";
inline constexpr char kIoUnit2[] = "IOUNIT2";
inline constexpr char kModule[] = "MODULE";
inline constexpr char kDigitalInput[] = "DIN";
inline constexpr char kDigitalOutput[] = "DOUT";
inline constexpr char kAnalogInput[] = "AIN";
inline constexpr char kAnalogOutput[] = "AOUT";
inline constexpr char kSerialChannel[] = "SERIALCHANNEL";
inline constexpr char kPidLoop[] = "PIDLOOP";
inline constexpr char kPidVintra[] = "PIDVINTRA";

// ---- Unit kinds, tested on the unit type code (word 2 the low half, word 4 the high half) ----

// The units on a controller's serial ports; every other kind is a network unit.
inline constexpr uint32_t kSerialUnitsW2 = 0x0003730Eu;
// The simple boards, whose digital outputs have no watchdog.
inline constexpr uint32_t kSimpleBoardsW2 = 0x00020004u;

inline NxTypeMask UnitMaskOfCode(uint64_t code) {
    return NxTypeMask(0, 0, static_cast<uint32_t>(code), 0, static_cast<uint32_t>(code >> 32));
}
inline bool IsSerialUnit(uint64_t code) {
    return (static_cast<uint32_t>(code) & kSerialUnitsW2) != 0;
}
inline bool IsDigitalOnlyUnit(uint64_t code) {
    return NxIoUnitKinds::IsLegacyDigital(UnitMaskOfCode(code));
}
inline bool IsAnalogOnlyUnit(uint64_t code) {
    return NxIoUnitKinds::IsLegacyAnalog(UnitMaskOfCode(code));
}
inline bool IsMixedUnit(uint64_t code) {
    return NxIoUnitKinds::IsMixed(UnitMaskOfCode(code));
}
// The units whose modules the channel-type dictionary describes (IOUNIT2 records).
inline bool IsChannelTypeFamily(uint64_t code) {
    return NxIoUnitKinds::IsNewerModuleFamily(UnitMaskOfCode(code)) || (code >> 32) != 0;
}

// ---- Item kinds ----

inline constexpr uint32_t kDigitalBitsW0 = 0xF0000000u;
inline constexpr uint32_t kDigitalInputsW0 = 0xC0000000u;
inline constexpr uint32_t kDigitalOutputsW0 = 0x30000000u;
inline constexpr uint32_t kNewDigitalInputW0 = 0x40000000u;
inline constexpr uint32_t kNewDigitalOutputW0 = 0x10000000u;
// The feature code of a digital point: word 0 without the four kind bits.
inline constexpr uint32_t kFeatureBitsW0 = 0x0FFFFFFFu;
// The feature of a point that takes its channel and the next one.
inline constexpr uint32_t kTwoChannelFeature = 0x2;
inline constexpr uint32_t kAnalogBitsW1 = 0x3;
inline constexpr uint32_t kAnalogInputW1 = 0x1;
inline constexpr uint32_t kAnalogOutputW1 = 0x2;
inline constexpr uint32_t kSerialChannelW1 = 0x400;
inline constexpr uint32_t kNewerPidW1 = 0x4;
inline constexpr uint32_t kOlderPidW1 = 0x200;

inline NxTypeMask DigitalPoints() {
    return NxTypeMask(kDigitalBitsW0, 0, 0, 0, 0);
}
inline NxTypeMask DigitalOutputs() {
    return NxTypeMask(kDigitalOutputsW0, 0, 0, 0, 0);
}
inline NxTypeMask AnalogPoints() {
    return NxTypeMask(0, kAnalogBitsW1, 0, 0, 0);
}
inline NxTypeMask SerialChannels() {
    return NxTypeMask(0, kSerialChannelW1, 0, 0, 0);
}
inline NxTypeMask NewerPidLoops() {
    return NxTypeMask(0, kNewerPidW1, 0, 0, 0);
}
inline NxTypeMask OlderPidLoops() {
    return NxTypeMask(0, kOlderPidW1, 0, 0, 0);
}

// ---- Enumerated words ----

inline constexpr char kTrue[] = "TRUE";
inline constexpr char kFalse[] = "FALSE";
inline constexpr char kAuto[] = "AUTO";
inline constexpr char kManual[] = "MANUAL";
inline constexpr char kSourceIo[] = "IO";
inline constexpr char kSourceHost[] = "HOST";
inline constexpr char kSourcePid[] = "PID";
inline constexpr char kOnDownload[] = "ON_DOWNLOAD";
inline constexpr char kOnRun[] = "ON_RUN";

inline const char* BoolWord(int value) {
    return value ? kTrue : kFalse;
}
// The word of an algorithm number: 1 to 8 by name, anything else "NONE".
const char* AlgorithmWord(int algorithm);
// The number of an algorithm word, without regard to case: the writer's words, "VELOCITY" as
// 1 (the same as "VELOCITY_TYPEB"), any other word 0.
int AlgorithmOfWord(std::string_view word);

} // namespace NxTagFile
