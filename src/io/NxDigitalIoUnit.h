#pragma once
// The I/O units of the digital kinds (kDigitalUnits). They add no field to
// NxIoUnit; they choose the module definition of a channel (kinds 0x2000 and 0x20000), let
// the points on a module fix the direction of further points (kinds 0x2000, 0x20000 and
// 0x140000) and offer the watch values "Points" and "Event Reactions".
//
// Declaration (pass 2), by kind: "SBOARD" (0x2, 0x4, 0x2000, 0x10000, 0x20000, 16-bit watchdog
// mask), "D64BOARD" (0x40000, 0x100000), "MBOARD" (0x1000000, nibble watchdog mask) or
// "BOARD.HMX.T6WB" (0x1); on an Ethernet port "$wd.. $flags timeout timing watchdog
// ethernetPort $ip security BOARD %name [host]", on any other port "$wd $flags ... port $address
// security BOARD %name" with the ASCII-mode bit. Enable line (pass 4): kinds 0x1, 0x140000 and
// 0x1000000 a 64-bit line (4 bits per channel on 0x1000000), the others the base's.

#include "io/NxIoUnit.h"

class NxDigitalIoUnit : public NxIoUnit {
    NX_DECLARE_SERIAL(NxDigitalIoUnit)
public:
    // The archive's default object and the editor's new unit: (1, port 0, address 0, watchdog
    // off, time-out 0.5 s, enabled, event/reactions allowed).
    NxDigitalIoUnit();
    NxDigitalIoUnit(int isGlobal, uint8_t port, uint16_t address, int watchdogEnabled, float watchdogTimeout,
                    int enabled, int erAllowed);
    NxDigitalIoUnit(const NxDigitalIoUnit& other) = default;
    explicit NxDigitalIoUnit(std::span<const uint8_t> record);
    ~NxDigitalIoUnit() override;
    // NxIoUnit::CopyFrom.
    NxDigitalIoUnit& operator=(const NxDigitalIoUnit& other) = default;

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    int GetWatchTypes(std::vector<NxWatchType>& types) override;
    const NxIoModuleDefinition* GetChannelDefinition(int channel) const override;
    int ModuleHasDirection(int direction, int channel) const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;

private:
    bool WriteDeclaration(NxTextFileWriter& file) const;
};
