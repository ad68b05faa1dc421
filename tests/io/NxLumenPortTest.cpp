// The strategy's controller ports: port kinds, the document's 33 records with their serial
// settings, and which addresses a unit kind may take on a port.

#include "IoTestSupport.h"

#include "definitions/NxTypeMaskDefinition.h"
#include "io/NxControllerPorts.h"
#include "io/NxLumenPort.h"

#include <gtest/gtest.h>

#include <map>

using namespace io_test;

namespace {

constexpr uint8_t kPort = 2;

// The 256 entries as expected: every address available with an empty text, except the ones
// given.
struct Expected {
    // Holds the exceptions only; an address that is not in the map is expected free with an empty
    // text.
    std::map<int, std::pair<std::string, int>> entries;
    // Replaces an earlier entry for the address. Leaving out available means taken, as most
    // expected texts explain why an address cannot be used.
    Expected& Set(int address, std::string text, int available = 0) {
        entries[address] = {std::move(text), available};
        return *this;
    }
    // Fills every step-th address but keeps those already given, so the single exceptions must be
    // set first: after Set(9), SetEvery(1, 4) covers 1, 5, 13 and so on and leaves 9 alone.
    Expected& SetEvery(int first, int step, const std::string& text) {
        for (int address = first; address < 256; address += step)
            if (!entries.count(address))
                Set(address, text);
        return *this;
    }
};

// The differences between the entries and the expectation, one line each; empty when equal.
std::string Differences(const NxLumenPort::AvailabilityTable& table, const Expected& expected) {
    std::string out;
    for (int address = 0; address < 256; ++address) {
        auto it = expected.entries.find(address);
        const std::string text = it == expected.entries.end() ? "" : it->second.first;
        const int available = it == expected.entries.end() ? 1 : it->second.second;
        const NxLumenPort::AvailabilityEntry& entry = table[static_cast<size_t>(address)];
        // Text and flag both have to match, since "Current" is a text on an address that stays
        // available.
        if (entry.m_strText != text || entry.m_bAvailable != available)
            out += std::to_string(address) + ": \"" + entry.m_strText + "\" " +
                   std::to_string(entry.m_bAvailable) + ", expected \"" + text + "\" " +
                   std::to_string(available) + "\n";
    }
    return out;
}

class PortTest : public ::testing::Test {
protected:
    // A unit of the kind at the address of the port, stored.
    void AddUnit(int id, const char* name, const NxTypeMask& kind, int address, uint8_t port = kPort) {
        auto unit = MakeUnit(kind, 16, 16, id, name);
        unit->SetControllerPort(port);
        // The unit's address has 16 bits, so a test can store 300, beyond the 256 entries of the
        // table.
        unit->SetAddress(static_cast<uint16_t>(address));
        app.Store(*unit);
    }
    // A currentUnitId of -1 means no unit is being edited, and the null at the end means no
    // address is excepted from the neighbour rule. The result is the lowest free address.
    int Describe(NxLumenPort::AvailabilityTable& table, const NxTypeMask& kind, int currentUnitId = -1) {
        NxLumenPort port;
        port.SetPort(kPort);
        return port.DescribeAvailability(&table, currentUnitId, kind, nullptr);
    }

    IoTestApp app;
};

TEST_F(PortTest, EmptyPortOffersEveryAddressButFindsNone) {
    NxLumenPort::AvailabilityTable table;
    // Address 0 is the lowest free one here, so the result is 0 even though nothing is taken.
    EXPECT_EQ(Describe(table, W2(0x1)), 0);
    EXPECT_EQ(Differences(table, Expected()), "");
    NxLumenPort port;
    port.SetPort(kPort);
    uint8_t address = 77;
    // A lowest address of 0 does not count as found: the call returns 0 and leaves the caller's 77
    // untouched.
    EXPECT_EQ(port.FindFreeAddress(address, W2(0x1)), 0);
    EXPECT_EQ(address, 77);
    // Without a table to fill the result is -1, which is no address.
    EXPECT_EQ(port.DescribeAvailability(nullptr, -1, W2(0x1), nullptr), -1);
}

TEST_F(PortTest, UsedAddressAndTheUnitBeingEdited) {
    AddUnit(4, "HUB1", W2(0x1), 5);
    AddUnit(5, "FAR", W2(0x1), 6, 3); // another port
    AddUnit(6, "HIGH", W2(0x1), 300); // no address of the table
    NxLumenPort::AvailabilityTable other;
    EXPECT_EQ(Describe(other, W2(0x1)), 0);
    // Only address 5 is marked. The unit on port 3 does not count, and 300 must not wrap round to
    // 300 - 256 = 44.
    EXPECT_EQ(Differences(other, Expected().Set(5, "Currently used by \"HUB1\"")), "");
    NxLumenPort::AvailabilityTable current;
    EXPECT_EQ(Describe(current, W2(0x1), 4), 0);
    EXPECT_EQ(Differences(current, Expected().Set(5, "Current", 1)), "");

    // "Current" is available but never the result; the lowest free address from 1 is found.
    AddUnit(7, "ZERO", W2(0x1), 0);
    NxLumenPort::AvailabilityTable table;
    // Address 0 belongs to the edited unit and is passed over for the result, which is therefore
    // 1.
    EXPECT_EQ(Describe(table, W2(0x1), 7), 1);
    NxLumenPort port;
    port.SetPort(kPort);
    uint8_t address = 0;
    // No edited unit can be named here, so address 0 is simply in use and 1 is again the lowest
    // free one.
    EXPECT_EQ(port.FindFreeAddress(address, W2(0x1)), 1);
    EXPECT_EQ(address, 1);
    // An occupied address is refused whatever kind asks, here one different from that of the unit
    // at 5.
    EXPECT_EQ(port.IsAddressAvailable(5, W2(0x2)), 0);
    EXPECT_EQ(port.IsAddressAvailable(8, W2(0x2)), 1);
}

TEST_F(PortTest, FourAddressRacks) {
    app.AddUnitType("2000", 16, 4, 0, /*addressSpan=*/4);
    AddUnit(4, "D4", W2(0x2000), 9);
    NxLumenPort::AvailabilityTable analog;
    // In each group of four, this kind may take the upper two addresses and the digital kind the
    // lower two. 0 and 1 are therefore out, and 2 is the first that is free.
    EXPECT_EQ(Describe(analog, W2(0x4000)), 2);
    // D4 at 9 reserves its group 8 to 11. For the analog kind 10 and 11 stay free, and 8 gets a
    // text of its own because it is kept for a second digital unit; it is set before the pattern
    // that would cover it.
    EXPECT_EQ(Differences(analog, Expected()
                                      .Set(9, "Currently used by \"D4\"")
                                      .Set(8, "Requires a K7700 Digital")
                                      .SetEvery(0, 4, "not possible for a K7700 Analog")
                                      .SetEvery(1, 4, "not possible for a K7700 Analog")),
              "");
    NxLumenPort::AvailabilityTable digital;
    // Address 0 suits the digital kind and is free, so here 0 is a real result.
    EXPECT_EQ(Describe(digital, W2(0x2000)), 0);
    // The same group seen from the other side: 8 is still free for the digital kind, 10 and 11
    // wait for an analog one. The capital N differs from the analog text and is compared as well.
    EXPECT_EQ(Differences(digital, Expected()
                                       .Set(9, "Currently used by \"D4\"")
                                       .Set(10, "Requires a K7700 Analog")
                                       .Set(11, "Requires a K7700 Analog")
                                       .SetEvery(2, 4, "Not possible for a K7700 Digital")
                                       .SetEvery(3, 4, "Not possible for a K7700 Digital")),
              "");
}

TEST_F(PortTest, NeighboursOfOtherKinds) {
    // A unit of another kind takes the half of its group of four that a four-address kind needs.
    AddUnit(4, "N1", W2(0x1), 13);
    NxLumenPort::AvailabilityTable rack;
    Describe(rack, W2(0x4000));
    // N1 at 13 lies in the group 12 to 15, so its upper half is lost, while 12 is impossible for
    // this kind anyway.
    EXPECT_EQ(Differences(rack, Expected()
                                    .Set(13, "Currently used by \"N1\"")
                                    .Set(14, "Not currently available due to \"N1\"")
                                    .Set(15, "Not currently available due to \"N1\"")
                                    .SetEvery(0, 4, "not possible for a K7700 Analog")
                                    .SetEvery(1, 4, "not possible for a K7700 Analog")),
              "");
    // A paired kind loses the partner address of a unit of another kind (this one has no
    // definition, so it reserves nothing itself).
    AddUnit(5, "P4", W2(0x4), 6);
    NxLumenPort::AvailabilityTable paired;
    EXPECT_EQ(Describe(paired, W2(0x20000)), 0);
    // A pair is an even address and the odd one after it: 13 blocks 12, and 6 blocks 7.
    EXPECT_EQ(Differences(paired, Expected()
                                      .Set(13, "Currently used by \"N1\"")
                                      .Set(12, "Not currently available due to \"N1\"")
                                      .Set(6, "Currently used by \"P4\"")
                                      .Set(7, "Not currently available due to \"P4\"")),
              "");
    // The neighbour rule passes over the unit at the excepted address.
    NxLumenPort port;
    port.SetPort(kPort);
    NxLumenPort::AvailabilityTable except;
    const uint8_t skipped = 13;
    // With 13 excepted, N1 no longer blocks its partner 12. The exception covers that one address,
    // so P4 still blocks 7.
    port.DescribeAvailability(&except, -1, W2(0x20000), &skipped);
    EXPECT_EQ(except[12].m_bAvailable, 1);
    EXPECT_EQ(except[7].m_bAvailable, 0);
    EXPECT_EQ(port.IsAddressAvailable(12, W2(0x20000)), 0);
}

TEST_F(PortTest, PairedUnitsReserveTheirPair) {
    // The span of 2 is what lets a unit at 6 reserve 7; without a registered type it reserves
    // nothing.
    app.AddUnitType("4", 16, 16, 0, /*addressSpan=*/2);
    // Supplies the name of the kind that appears in the "Requires a" text.
    app.Lists().m_TypeMasks.Add(std::make_unique<NxTypeMaskDefinition>("Paired Brain", 0, W2(0x4)));
    AddUnit(4, "P4", W2(0x4), 6);
    NxLumenPort::AvailabilityTable other;
    Describe(other, W2(0x1));
    EXPECT_EQ(
        Differences(other, Expected().Set(6, "Currently used by \"P4\"").Set(7, "Requires a Paired Brain")),
        "");
    NxLumenPort::AvailabilityTable same;
    Describe(same, W2(0x4));
    // For a unit of the same kind the reserved address 7 is free; only 6 is taken.
    EXPECT_EQ(Differences(same, Expected().Set(6, "Currently used by \"P4\"")), "");
}

TEST(LumenPort, KindsOfPortNumbers) {
    const struct {
        int number;
        // The cases sit on both sides of the changes between 3 and 4 and between 10 and 11.
        int kind;
    } cases[] = {{0, 0}, {2, 0}, {3, 0}, {4, 7}, {5, 7}, {8, 3}, {9, 3}, {10, 3}, {11, 7}, {20, 7}, {32, 7}};
    for (const auto& c : cases) {
        NxLumenPort port;
        port.SetPort(static_cast<uint8_t>(c.number));
        EXPECT_EQ(port.GetPortKind(), c.kind) << c.number;
        EXPECT_EQ(port.GetPortNumber(), c.number);
    }
    NxLumenPort fresh;
    // A new port has number 8 but kind 6, while SetPort(8) would give kind 3: the kind follows the
    // number only once SetPort is called.
    EXPECT_EQ(fresh.GetPortKind(), 6);
    EXPECT_EQ(fresh.GetPortNumber(), 8);
    NxLumenPort copy;
    copy.SetPort(9);
    // Kind and number are both taken over, replacing 6 and 8.
    fresh.CopyFrom(copy);
    EXPECT_EQ(fresh.GetPortKind(), 3);
    EXPECT_EQ(fresh.GetPortNumber(), 9);
}

TEST(LumenPort, TheDocumentsPortsAndTheirReset) {
    IoTestApp app;
    CStrategyDoc& document = app.Document();
    // Both ends count: 0 to 32 makes 33 ports, and the numbers just outside give null.
    for (int number = 0; number <= 32; ++number) {
        ASSERT_TRUE(document.GetPort(number)) << number;
        EXPECT_EQ(document.GetPort(number)->GetPortNumber(), number);
        EXPECT_EQ(document.GetPort(number)->GetPortKind(), NxLumenPort::PortKindOfNumber(number));
        EXPECT_EQ(document.GetPortBaudRate(number), 230400);
        EXPECT_EQ(document.GetPortMode(number), -1);
    }
    EXPECT_EQ(document.GetPort(33), nullptr);
    EXPECT_EQ(document.GetPort(-1), nullptr);
    document.SetPortBaudRate(2, 9600);
    document.SetPortMode(2, 1);
    document.SetPortMode(20, 1); // no serial settings there
    EXPECT_EQ(document.GetPortBaudRate(2), 9600);
    EXPECT_EQ(document.GetPortMode(2), 1);
    // The mode set on port 20 is dropped without an error and still reads -1, the value of a port
    // without a mode.
    EXPECT_EQ(document.GetPortMode(20), -1);

    for (int number = 0; number <= 32; ++number)
        document.GetPort(number)->SetPortKind(6);
    // Each kind was first set to 6, which none of the numbers sampled below maps to, so a port the
    // reset missed would show.
    ResetPortAvailability();
    for (int number : {0, 3, 4, 8, 10, 11, 32})
        EXPECT_EQ(document.GetPort(number)->GetPortKind(), NxLumenPort::PortKindOfNumber(number)) << number;
    app.CloseStrategy();
    ResetPortAvailability(); // without a strategy nothing happens
}

} // namespace
