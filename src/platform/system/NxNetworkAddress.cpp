/*
 * Checks typed addresses and converts between dotted text and 32-bit numbers in host byte order.
 * The conversion does no checking of its own: it relies on the dotted-address check having passed
 * first, which limits each field to one to three digits and 255. Text of digits and dots takes
 * that strict route alone, while other text is tried as an IPv6 or IPv4 address and then as a host
 * name. Resolving tries the dotted form before it asks the system's resolver.
 */
#include "platform/system/NxNetworkAddress.h"

#include "platform/text/NxNoCase.h"

#include <algorithm>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace {

bool CheckIpField(const std::string& field, std::string& message) {
    if (field.empty()) {
        message = "Invalid format for IP Address.";
        return false;
    }
    // The caller passes digits only, three at most, so the conversion can neither throw nor
    // overflow.
    if (std::stoi(field) > 255) {
        message = "Field value error in IP Address.";
        return false;
    }
    return true;
}

// The value of a text IsValidIpAddress accepted. Each field is read as the decimal number the
// check accepted: "010" is ten, where the strict conversions refuse it or read it as octal.
uint32_t DottedAddressValue(std::string_view text) {
    uint32_t address = 0;
    uint32_t field = 0;
    for (char c : text) {
        if (c == '.') {
            address = (address << 8) | field;
            field = 0;
            continue;
        }
        field = field * 10 + static_cast<uint32_t>(c - '0');
    }
    return (address << 8) | field;
}

// Digits and dots only: a text every resolver reads as a numeric address (a field with a leading
// zero as octal, a short form as fewer fields), never as a host name.
bool IsNumericAddressText(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || NxIsAsciiDigit(c); });
}

} // namespace

bool IsValidIpAddress(std::string_view text, std::string& message) {
    std::string field;
    int dots = 0;
    for (char c : text) {
        if (c == '.') {
            ++dots;
            if (!CheckIpField(field, message))
                return false;
            field.clear();
            continue;
        }
        if (!NxIsAsciiDigit(c)) {
            message = "Invalid character in IP Address.";
            return false;
        }
        field += c;
        // Tested at each digit, so "1234" fails on its width before its value is looked at.
        if (field.size() > 3) {
            message = "Field width error in IP Address.";
            return false;
        }
    }
    // The last field ends without a dot and needs its own check: "1.2.3." fails here on an empty
    // field.
    if (!CheckIpField(field, message))
        return false;
    // Counted only at the end: "1.2.3" and "1.2.3.4.5" pass every field check and fail here.
    if (dots != 3) {
        message = "Invalid format for IP Address.";
        return false;
    }
    return true;
}

bool IsValidHostName(std::string_view text, std::string& message) {
    if (text.size() == 1) {
        message = "Host Name can not be one character";
        return false;
    }
    if (text.size() >= 256) {
        message = "Host Name must be no more than 255 characters";
        return false;
    }
    for (char c : text) {
        if (!NxIsAsciiAlnum(c) && c != '-' && c != '.') {
            message = "Invalid character in Host Name";
            return false;
        }
    }
    if (!text.empty() && text.back() == '-') {
        message = "Last character in Host Name must not be -";
        return false;
    }
    return true;
}

bool IsValidHostOrAddress(std::string_view text, std::string& message) {
    if (text.size() > 255) {
        message = "Host Name must be no more than 255 characters";
        return false;
    }
    if (IsNumericAddressText(text))
        return IsValidIpAddress(text, message);
    // "fe80::1%eth0" is tested as "fe80::1"; without a '%' the whole text is taken. The host name
    // check below still gets the full text.
    const std::string address(text.substr(0, text.find('%')));
    in6_addr v6{};
    in_addr v4{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) == 1 || inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return true;
    return IsValidHostName(text, message);
}

bool ParseIPv4Address(std::string_view text, uint32_t& address) {
    std::string message;
    if (!IsValidIpAddress(text, message))
        return false;
    address = DottedAddressValue(text);
    return true;
}

uint32_t ResolveIPv4Address(std::string_view text) {
    uint32_t dotted = 0;
    if (ParseIPv4Address(text, dotted))
        return dotted;
    const std::string name(text);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* answers = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &answers) != 0)
        return 0;
    uint32_t address = 0;
    // Each answer overwrites the one before, so the last one stays. The value is copied out before
    // the list is freed.
    for (addrinfo* answer = answers; answer; answer = answer->ai_next) {
        if (answer->ai_family == AF_INET)
            address = ntohl(reinterpret_cast<const sockaddr_in*>(answer->ai_addr)->sin_addr.s_addr);
    }
    freeaddrinfo(answers);
    return address;
}

std::string FormatIPv4Address(uint32_t address) {
    in_addr v4{};
    v4.s_addr = htonl(address);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &v4, text, sizeof text);
    return text;
}
