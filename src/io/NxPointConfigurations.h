#pragma once
// What the point and unit dialogs compare before they store: whether an edited point differs
// from the stored one, and whether an Ethernet address or host name is already taken by another
// I/O unit of the strategy.

#include "core/NxLumenString.h"

#include <cstdint>

class NxAnalogPoint;
class NxDigitalPoint;

// True when the analog points agree in every setting; their public access is not compared.
bool ArePointConfigurationsEqual(const NxAnalogPoint& a, const NxAnalogPoint& b);
// True when the digital points agree in their item and point settings, default and watchdog
// state and first float setting; the other settings and public access are not compared.
bool AreDigitalPointConfigurationsEqual(const NxDigitalPoint& a, const NxDigitalPoint& b);

// True when an Ethernet I/O unit of the strategy, other than the one with ignoreId (-1: none),
// has the address (primary or backup) at the port. A unit's host name that is a dotted address
// counts as that address.
bool IsIoUnitAddressInUse(uint32_t ipAddress, uint16_t port, int ignoreId);
// The same for a host name (primary or backup), compared exactly.
bool IsIoUnitHostNameInUse(const NxLumenString& hostName, uint16_t port, int ignoreId);
// An address as the user types it: a dotted address by the address it reads as
// (IsIoUnitAddressInUse), any other text as a host name (IsIoUnitHostNameInUse).
bool IsIoUnitNetworkAddressInUse(const NxLumenString& address, uint16_t port, int ignoreId);
