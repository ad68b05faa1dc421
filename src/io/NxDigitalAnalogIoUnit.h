#pragma once
// The I/O units of the mixed kinds (kMixedUnits) and of the remote I/O family
// (word 4 1 to 7). Like the analog units they keep a temperature-unit flag (record byte 25677,
// not archived). Every mixed unit takes a channel's module definition from its module slot
// (analog, digital or serial), lets the items on a module fix its direction (kinds 0xF0E80330)
// and decides whether its points write the extended declaration. Watch values "Points", and
// "Pid Loops" when the unit supports PID loops.
//
// Declaration (pass 2): without extended point declarations the classic "$wd.. flags timeout
// timing watchdog ethernetPort $ip security MBOARD|M64BOARD %name [host]"; with them, by kind,
// "placeholder $FFFFFFFE $FFFFFFFE modules flags ... 11 BOARD.HMX %name [host]", "... BOARD.TLM
// %name host" (newer family), "... BOARD.DEX %name host" (remote family) or "... 11
// BOARD.HMX.SER %name" (serial racks); then "%name $ip REDUNDANT.BRD [host]" for a backup host.
// Flags: 0x8000, | 0x100 Fahrenheit or | 1 Celsius except on kind 0x40000000. Enable line (pass
// 4): "$mask.. %name ENABLES!" unless the unit has a class 2 module (then nothing).

#include "io/NxIoUnit.h"

class NxDigitalAnalogIoUnit : public NxIoUnit {
    NX_DECLARE_SERIAL(NxDigitalAnalogIoUnit)
public:
    // The archive's default object and the editor's new unit: (1, port 0, address 0, watchdog
    // off, time-out 0.5 s, enabled, event/reactions not allowed).
    NxDigitalAnalogIoUnit();
    NxDigitalAnalogIoUnit(int isGlobal, uint8_t port, uint16_t address, int watchdogEnabled,
                          float watchdogTimeout, int enabled, int erAllowed);
    NxDigitalAnalogIoUnit(const NxDigitalAnalogIoUnit& other) = default;
    explicit NxDigitalAnalogIoUnit(std::span<const uint8_t> record);
    ~NxDigitalAnalogIoUnit() override;
    // NxIoUnit::CopyFrom and the temperature-unit flag.
    NxDigitalAnalogIoUnit& operator=(const NxDigitalAnalogIoUnit& other);
    // From a unit of another class (the editor changed the unit's type): NxIoUnit::CopyFrom,
    // and the temperature-unit flag starts at 0.
    void AssignFrom(const NxIoUnit& other);

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    int GetWatchTypes(std::vector<NxWatchType>& types) override;
    const NxIoModuleDefinition* GetChannelDefinition(int channel) const override;
    int ModuleHasDirection(int direction, int channel) const override;
    // 1 when the unit has a class 2 module (or is of the newer or remote family), when a kind
    // 0x10000010 unit has a digital point in the upper half of its channels, or for the kinds
    // 0x40000300; else 0.
    int UsesExtendedPointDeclaration() const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;

    // The temperature-unit flag becomes 1 for a nonzero value, else 0.
    void SetExtraFlag(int value) { m_nTemperatureUnitFlag = value ? 1 : 0; }
    int GetExtraFlag() const override { return m_nTemperatureUnitFlag; }

private:
    // The declaration line (classic or extended) and the backup address line; false when a text
    // cannot be written or the write failed.
    bool WriteDeclaration(NxTextFileWriter& file) const;
    bool WriteBackupAddress(NxTextFileWriter& file) const;
    bool WriteEnableLine(NxTextFileWriter& file) const;

    int32_t m_nTemperatureUnitFlag = 0;
};
