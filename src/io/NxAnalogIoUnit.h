#pragma once
// The I/O units of the analog kinds (kAnalogUnits). They add the temperature-unit
// flag (1: the unit's temperature channels report degrees Fahrenheit, 0: Celsius), kept in the
// tag-database record (byte 25677) and in copies but not in the archive. Units of kind 0x4000
// (two channels per module) take a channel's module definition from its module slot; the
// other analog kinds let the point on a channel fix its direction. Watch values "Points",
// "Event Reactions" and "Pid Loops".
//
// Declaration (pass 2): kind 0x2000000 (an Ethernet rack) "$wd.. $flags timeout timing watchdog
// ethernetPort $ip security MBOARD %name [host]" with a watchdog nibble mask, the other kinds
// "$wd $flags timeout timing watchdog port $address security ABOARD %name". Flags: 0x8000
// (0x38000 for kind 0x4000), | 1, | 0x100 Fahrenheit, | 0x80000000 on a port in
// ASCII mode. Enable line (pass 4): kind 0x2000000 its own 64-bit line with 4 bits per
// channel, the other kinds the base's.

#include "io/NxIoUnit.h"

class NxAnalogIoUnit : public NxIoUnit {
    NX_DECLARE_SERIAL(NxAnalogIoUnit)
public:
    // The archive's default object and the editor's new unit: (1, port 0, address 0, watchdog
    // off, time-out 0.5 s, enabled, event/reactions allowed).
    NxAnalogIoUnit();
    NxAnalogIoUnit(int isGlobal, uint8_t port, uint16_t address, int watchdogEnabled, float watchdogTimeout,
                   int enabled, int erAllowed);
    NxAnalogIoUnit(const NxAnalogIoUnit& other) = default;
    explicit NxAnalogIoUnit(std::span<const uint8_t> record);
    ~NxAnalogIoUnit() override;
    // NxIoUnit::CopyFrom and the temperature-unit flag.
    NxAnalogIoUnit& operator=(const NxAnalogIoUnit& other);

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    int GetWatchTypes(std::vector<NxWatchType>& types) override;
    const NxIoModuleDefinition* GetChannelDefinition(int channel) const override;
    int ModuleHasDirection(int direction, int channel) const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;

    // The temperature-unit flag becomes 1 for a nonzero value, else 0.
    void SetExtraFlag(int value) { m_nTemperatureUnitFlag = value ? 1 : 0; }
    int GetExtraFlag() const override { return m_nTemperatureUnitFlag; }

private:
    // The declaration line; false when a text cannot be written or the write failed.
    bool WriteDeclaration(NxTextFileWriter& file) const;
    bool IsEthernetRack() const;

    int32_t m_nTemperatureUnitFlag = 0;
};
