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
#include "core/NxTypeMaskWords.h"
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

// The simple boards, whose digital outputs have no watchdog.
inline constexpr uint32_t kSimpleBoards =
    NxTypeMaskWords::kDigitalRemoteSimpleUnit | NxTypeMaskWords::kDigitalRemoteSimplePairedUnit;

inline NxTypeMask UnitMaskOfCode(uint64_t code) {
    return NxTypeMask(0, 0, static_cast<uint32_t>(code), 0, static_cast<uint32_t>(code >> 32));
}
// The units on a controller's serial ports; every other kind is a network unit.
inline bool IsSerialUnit(uint64_t code) {
    constexpr uint32_t kSerialUnits = NxTypeMaskWords::kOlderUnits |
                                      NxTypeMaskWords::kMixed64ChannelSerialUnit |
                                      NxTypeMaskWords::kMixed64ChannelPidUnit;
    return (static_cast<uint32_t>(code) & kSerialUnits) != 0;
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

// The feature code of a digital point: word 0 without the four kind bits.
inline constexpr uint32_t kFeatureBits = ~NxTypeMaskWords::kDigitalInputsOrOutputs;

inline NxTypeMask DigitalPoints() {
    return NxTypeMask(NxTypeMaskWords::kDigitalInputsOrOutputs, 0, 0, 0, 0);
}
inline NxTypeMask DigitalOutputs() {
    return NxTypeMask(NxTypeMaskWords::kDigitalOutputs, 0, 0, 0, 0);
}
inline NxTypeMask AnalogPoints() {
    return NxTypeMask(0, NxTypeMaskWords::kAnalogInputOrOutput, 0, 0, 0);
}
inline NxTypeMask SerialChannels() {
    return NxTypeMask(0, NxTypeMaskWords::kSerialChannel, 0, 0, 0);
}
inline NxTypeMask NewerPidLoops() {
    return NxTypeMask(0, NxTypeMaskWords::kPidLoop, 0, 0, 0);
}
inline NxTypeMask OlderPidLoops() {
    return NxTypeMask(0, NxTypeMaskWords::kLegacyPidLoop, 0, 0, 0);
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
