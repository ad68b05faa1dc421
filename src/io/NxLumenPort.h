#pragma once
// One of the strategy's 33 controller port records (0 to 32; the strategy document owns them,
// NxControllerPorts): a port number and the kind of port the number stands for. Every I/O unit
// names the port it is on. On a port a unit occupies an address 0 to 255, and some unit kinds
// occupy or forbid neighbouring addresses: DescribeAvailability works out, for a unit kind
// about to be placed on the port, which addresses it may take and why not the others.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <array>
#include <cstdint>

class NxLumenPort {
public:
    // Port kinds.
    static constexpr int32_t kSerialPort = 0;
    static constexpr int32_t kEthernetPort = 3;
    static constexpr int32_t kUnsetPort = 6;
    static constexpr int32_t kOtherPort = 7;
    static constexpr int kAddressCount = 256;

    // One address of a port: why a unit may not take it (empty when it may) and whether it may.
    struct AvailabilityEntry {
        NxLumenString m_strText;
        int32_t m_bAvailable = 0;
    };
    using AvailabilityTable = std::array<AvailabilityEntry, kAddressCount>;

    // Kind 6 and number 8 until a number is set.
    NxLumenPort() = default;

    // 0 to 3 serial, 8 to 10 Ethernet, every other number "other".
    static int32_t PortKindOfNumber(int number);

    // Stores the number and sets the kind by PortKindOfNumber.
    void SetPort(uint8_t number);
    uint8_t GetPortNumber() const { return m_byPortNumber; }
    int32_t GetPortKind() const { return m_nPortKind; }
    void SetPortKind(int32_t kind) { m_nPortKind = kind; }
    void CopyFrom(const NxLumenPort& other) { *this = other; }

    // Fills the 256 entries (created empty and unavailable by the caller) for a unit of the
    // kind to be placed on this port, from the strategy's I/O units on the port: their own
    // addresses ("Currently used by", or "Current" for the unit being edited, currentUnitId;
    // -1 for none), the addresses their kinds reserve around them, the addresses a four-address
    // kind can never take, and the neighbours of units of other kinds (except the unit at
    // *exceptAddress when given). Entries left without a text are available. Returns the
    // lowest address whose text stayed empty ("Current" never is the result); -1 when there is
    // none or entries is null.
    int DescribeAvailability(AvailabilityTable* entries, int currentUnitId, NxTypeMask kind,
                             const uint8_t* exceptAddress) const;
    // Whether a unit of the kind may take the address (its own address excepted from the
    // neighbour rules).
    int IsAddressAvailable(uint8_t address, NxTypeMask kind) const;
    // 1 and the address when the lowest available address is 1 or more; 0 (address unchanged)
    // otherwise, so a port whose address 0 is free reports no address.
    int FindFreeAddress(uint8_t& address, NxTypeMask kind) const;

private:
    int32_t m_nPortKind = kUnsetPort;
    uint8_t m_byPortNumber = 8;
};

// Gives each of the open strategy's 33 port records the kind its number stands for (the
// engine configuration and the workspace's delete command reset them this way).
void ResetPortAvailability();
