#pragma once
// Checks and conversions of the network addresses users type: dotted IPv4 addresses, host
// names and IPv6 addresses. The messages are the texts the editors show.

#include <cstdint>
#include <string>
#include <string_view>

// A dotted IPv4 address of four decimal fields 0 to 255 (leading zeros allowed); otherwise
// false with the message set to the first check that failed.
bool IsValidIpAddress(std::string_view text, std::string& message);
// Letters, digits, '-' and '.', not one character, at most 255 characters, not ending in '-';
// an empty text is valid.
bool IsValidHostName(std::string_view text, std::string& message);
// An IPv6 address (a zone suffix after '%' ignored), an IPv4 address or a valid host name. A
// text of digits and dots only is held to the dotted-address rule and its message.
bool IsValidHostOrAddress(std::string_view text, std::string& message);

// The address in host byte order of a text IsValidIpAddress accepts, each field read as a
// decimal number ("010.0.0.5" is 10.0.0.5); false for any other text (a host name).
bool ParseIPv4Address(std::string_view text, uint32_t& address);
// The IPv4 address in host byte order (first octet in the most significant byte): converted
// when the text is dotted, otherwise resolved as a name (the last IPv4 answer); 0 when none.
uint32_t ResolveIPv4Address(std::string_view text);
// The dotted decimal text of an address in host byte order, such as 10.0.0.1.
std::string FormatIPv4Address(uint32_t address);
