/*
 * Checks the validation of addresses and host names and the conversion between IPv4 text and
 * numbers. The validators return a bool and set a message, empty on success and naming the broken
 * rule on failure. IsValidHostOrAddress picks the rule by the form of the text, so the message
 * depends on that choice. Resolving and formatting use host byte order, with the first field in
 * the highest byte.
 */
#include "platform/system/NxNetworkAddress.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* text;
    bool valid;
    const char* message;
};

// Width and value are separate rules: 1000 has four digits and breaks the width, 256 fits three
// digits but exceeds 255. Leading zeros are accepted within three digits, and an empty field is a
// format error.
TEST(NxNetworkAddress, ChecksDottedAddresses) {
    const AddressCase cases[] = {
        {"192.168.1.10", true, ""},
        {"010.001.000.255", true, ""},
        {"192.168.1", false, "Invalid format for IP Address."},
        {"192.168.1.", false, "Invalid format for IP Address."},
        {"192.168.1.256", false, "Field value error in IP Address."},
        {"192.168.1.1000", false, "Field width error in IP Address."},
        {"192.168.1:5.10", false, "Invalid character in IP Address."},
        {"1..2.3", false, "Invalid format for IP Address."},
        {"", false, "Invalid format for IP Address."},
        {"1.2.3.4.5", false, "Invalid format for IP Address."},
    };
    for (const AddressCase& c : cases) {
        std::string message;
        EXPECT_EQ(IsValidIpAddress(c.text, message), c.valid) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
}

// An empty name is accepted, a single character is not. The byte 0xE9 is refused because it lies
// beyond ASCII.
TEST(NxNetworkAddress, ChecksHostNames) {
    const AddressCase cases[] = {
        {"", true, ""},
        {"controller-1", true, ""},
        {"io.plant.local", true, ""},
        {"a", false, "Host Name can not be one character"},
        {"controller-", false, "Last character in Host Name must not be -"},
        {"my host", false, "Invalid character in Host Name"},
        {"h\xE9te", false, "Invalid character in Host Name"},
    };
    for (const AddressCase& c : cases) {
        std::string message;
        EXPECT_EQ(IsValidHostName(c.text, message), c.valid) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
    std::string message;
    EXPECT_FALSE(IsValidHostName(std::string(256, 'a'), message));
    EXPECT_EQ(message, "Host Name must be no more than 255 characters");
    EXPECT_TRUE(IsValidHostName(std::string(255, 'a'), message));
}

TEST(NxNetworkAddress, AcceptsIpv6WithZoneIpv4AndHostNames) {
    std::string message;
    EXPECT_TRUE(IsValidHostOrAddress("fe80::1%3", message));
    EXPECT_TRUE(IsValidHostOrAddress("::1", message));
    EXPECT_TRUE(IsValidHostOrAddress("10.0.0.5", message));
    EXPECT_TRUE(IsValidHostOrAddress("plc-7", message));
    // A text that is no address is judged as a host name, which is why the message speaks of one.
    EXPECT_FALSE(IsValidHostOrAddress("plc 7", message));
    EXPECT_EQ(message, "Invalid character in Host Name");
    EXPECT_FALSE(IsValidHostOrAddress(std::string(300, 'a'), message));
    EXPECT_EQ(message, "Host Name must be no more than 255 characters");
}

// Digits and dots are an address, never a host name: a resolver would read "0255" as octal 173
// and "10.0.5" as 10.0.0.5, so such texts meet the dotted-address rule and its message.
TEST(NxNetworkAddress, HoldsDigitsAndDotsToTheAddressRule) {
    const AddressCase cases[] = {
        {"255.255.255.0255", false, "Field width error in IP Address."},
        {"10.0.0.256", false, "Field value error in IP Address."},
        {"10.0.5", false, "Invalid format for IP Address."},
        {"167772166", false, "Field width error in IP Address."},
        {"010.0.0.5", true, ""},
        {"10-0-0-5", true, ""},
        {"10.0.0.5a", true, ""},
    };
    for (const AddressCase& c : cases) {
        std::string message;
        EXPECT_EQ(IsValidHostOrAddress(c.text, message), c.valid) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
}

TEST(NxNetworkAddress, ConvertsAndFormatsInHostOrder) {
    EXPECT_EQ(ResolveIPv4Address("10.0.0.5"), 0x0A000005u);
    EXPECT_EQ(ResolveIPv4Address("localhost"), 0x7F000001u);
    // The .invalid domain is reserved and does not resolve; failure is answered with 0, which is
    // also the value of 0.0.0.0.
    EXPECT_EQ(ResolveIPv4Address("no-such-host.invalid"), 0u);
    EXPECT_EQ(FormatIPv4Address(0x0A000001u), "10.0.0.1");
    EXPECT_EQ(FormatIPv4Address(0xC0A8010Au), "192.168.1.10");
}

// A field with leading zeros is the decimal number the check accepted, never octal and never 0.
TEST(NxNetworkAddress, ReadsLeadingZerosAsDecimal) {
    struct Case {
        const char* name;
        const char* text;
        uint32_t address;
    };
    // Read as octal, 010 would give 8 instead of 0x0A, and 008 and 009 would not be numbers at
    // all.
    const Case cases[] = {
        {"plain", "10.0.0.5", 0x0A000005u},
        {"zeroFirstField", "010.0.0.5", 0x0A000005u},
        {"zerosLastField", "10.0.0.005", 0x0A000005u},
        {"octalLooking", "010.010.008.009", 0x0A0A0809u},
        {"allZeros", "000.000.000.000", 0u},
        {"highest", "255.255.255.255", 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveIPv4Address(c.text), c.address) << c.name;
}

} // namespace
