/*
 * Tests the equality checks on point configurations and the searches for a stored unit that
 * already uses a network address. The equality tests compare a point with its copy, then alter one
 * setting on a fresh copy at a time. The searches take no application argument and look through
 * the units stored in the living IoTestApp, so a test creates that first and stores its units
 * before it asks. A search combines the address or host name with a port, and can leave out one
 * unit by its id.
 */
#include "io/NxPointConfigurations.h"

#include "IoTestSupport.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"

namespace {

using namespace io_test;

// Clone() returns an owner of a base type, so its pointer is released, cast to Point and owned
// again. The caller can edit the copy without touching the original.
template <class Point> std::unique_ptr<Point> CopyOf(const Point& point) {
    return std::unique_ptr<Point>(dynamic_cast<Point*>(point.Clone().release()));
}

TEST(NxPointConfigurationsTest, ChangesOtherThanPublicAccessCount) {
    NxAnalogPoint analog;
    analog.SetName("Level");
    analog.SetTypeMask(AnalogInput());
    analog.SetOwningUnitId(3);
    analog.SetOffsetGain(1, 0.5f, 2.0f);
    analog.SetUnits("mm");
    auto edited = CopyOf(analog);
    EXPECT_TRUE(ArePointConfigurationsEqual(analog, *edited));
    edited->SetPublicAccess();
    edited->SetPublicAccessWrites();
    EXPECT_TRUE(ArePointConfigurationsEqual(analog, *edited)) << "public access is not compared";
    const std::pair<const char*, std::function<void(NxAnalogPoint&)>> analogChanges[] = {
        {"gain", [](NxAnalogPoint& p) { p.SetOffsetGain(1, 0.5f, 2.5f); }},
        {"units", [](NxAnalogPoint& p) { p.SetUnits("cm"); }},
        {"coefficient", [](NxAnalogPoint& p) { p.SetCoefficient(3, 1.0f); }},
        {"watchdogValue", [](NxAnalogPoint& p) { p.SetWatchdogValue(4.0f); }},
        {"qualityIndicator", [](NxAnalogPoint& p) { p.SetQualityIndicatorEnabled(1); }},
        {"owningUnit", [](NxAnalogPoint& p) { p.SetOwningUnitId(4); }},
    };
    for (const auto& [name, change] : analogChanges) {
        // A new copy each time keeps the changes from adding up, so a setting that the comparison
        // ignores cannot hide behind an earlier one.
        auto changed = CopyOf(analog);
        change(*changed);
        EXPECT_FALSE(ArePointConfigurationsEqual(analog, *changed)) << name;
    }

    NxDigitalPoint digital;
    digital.SetName("Valve");
    digital.SetTypeMask(DigitalOutput());
    auto same = CopyOf(digital);
    same->SetPublicAccess();
    // The digital comparison is the narrower one: these parameters may differ, while the period,
    // the name and the two states below must not.
    same->SetParams(1.0f, 2.0f, 3, 1);
    EXPECT_TRUE(AreDigitalPointConfigurationsEqual(digital, *same)) << "the other settings are not compared";
    const std::pair<const char*, std::function<void(NxDigitalPoint&)>> digitalChanges[] = {
        {"period", [](NxDigitalPoint& p) { p.SetPeriod(0.5f); }},
        {"watchdogState", [](NxDigitalPoint& p) { p.SetWatchdogState(1); }},
        {"defaultState", [](NxDigitalPoint& p) { p.SetDefaultState(1); }},
        {"name", [](NxDigitalPoint& p) { p.SetName("Valve2"); }},
    };
    for (const auto& [name, change] : digitalChanges) {
        auto changed = CopyOf(digital);
        change(*changed);
        EXPECT_FALSE(AreDigitalPointConfigurationsEqual(digital, *changed)) << name;
    }
}

TEST(NxPointConfigurationsTest, AddressInUseByAnotherEthernetUnit) {
    IoTestApp app;
    const uint32_t shared = 0x0A000005;
    // U1 has the address, U2 has it as its backup on another port, U3 (not an Ethernet kind) too.
    auto u1 = MakeUnit(W2(0x10), 8, 1, 1, "U1");
    u1->SetIpAddress(0, shared);
    u1->SetHostname("rack-a");
    app.Store(*u1);
    auto u2 = MakeUnit(W2(0x10), 8, 1, 2, "U2");
    u2->SetIpAddress(1, shared);
    u2->SetBackupHostname("rack-a");
    u2->SetEthernetPort(2002);
    app.Store(*u2);
    auto u3 = MakeUnit(W2(0x8), 8, 1, 3, "U3");
    u3->SetIpAddress(0, 0x0A000009);
    u3->SetHostname("serial");
    app.Store(*u3);

    // U1 is found on port 2001 and U2 on 2002, so the port tells them apart although they share
    // the address. Ignoring unit 1 leaves nobody on 2001, but on 2002 U2 still counts through its
    // backup address. With -1 no unit is ignored.
    const struct {
        const char* name;
        uint16_t port;
        int ignoreId;
        bool inUse;
    } cases[] = {
        {"anyUnit", 2001, -1, true},          {"ownAddressIgnored", 2001, 1, false},
        {"otherUnitsAddress", 2001, 2, true}, {"backupAddress", 2002, 1, true},
        {"backupOwnIgnored", 2002, 2, false}, {"freePort", 2003, -1, false},
    };
    for (const auto& c : cases) {
        // The units carry the address and "rack-a" in matching places, main for U1 and backup for
        // U2, so both searches must give the same answer.
        EXPECT_EQ(IsIoUnitAddressInUse(shared, c.port, c.ignoreId), c.inUse) << c.name;
        EXPECT_EQ(IsIoUnitHostNameInUse("rack-a", c.port, c.ignoreId), c.inUse) << c.name;
    }
    EXPECT_FALSE(IsIoUnitHostNameInUse("Rack-A", 2001, -1)) << "host names compare exactly";
    EXPECT_FALSE(IsIoUnitAddressInUse(0x0A000009, 2001, -1)) << "only Ethernet units count";
    EXPECT_FALSE(IsIoUnitHostNameInUse("serial", 2001, -1));
}

// A dotted address is one address however its fields are written, whether the unit holds it as
// its stored address or as the text of its host name; any other text is a host name.
TEST(NxPointConfigurationsTest, DottedAddressesCompareByValue) {
    IoTestApp app;
    auto typed = MakeUnit(W2(0x10), 8, 1, 1, "Typed");
    // The leading zero does not make the field octal: 010 counts as ten, so this text is the
    // address 0x0A000005.
    typed->SetHostname("010.0.0.5");
    app.Store(*typed);
    auto stored = MakeUnit(W2(0x10), 8, 1, 2, "Stored");
    stored->SetIpAddress(0, 0x0A000007);
    app.Store(*stored);

    const struct {
        const char* name;
        const char* address;
        bool inUse;
    } cases[] = {
        {"plain", "10.0.0.5", true},
        {"sameText", "010.0.0.5", true},
        {"zerosLastField", "10.0.0.005", true},
        {"storedAddress", "10.0.0.007", true},
        {"otherAddress", "10.0.0.6", false},
        {"hostNameOfDigits", "10-0-0-5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsIoUnitNetworkAddressInUse(c.address, 2001, -1), c.inUse) << c.name;
    EXPECT_TRUE(IsIoUnitAddressInUse(0x0A000005, 2001, -1)) << "the host name holds the address";
    EXPECT_FALSE(IsIoUnitNetworkAddressInUse("10.0.0.5", 2001, 1)) << "its own address";
}

} // namespace
