/*
 * Answers two questions for editing code: whether two points have the same settings, and whether
 * another Ethernet unit already uses an address or host name at a port. The point comparisons
 * share one test of the common settings and add those of their own kind. The in-use checks share
 * one walk over the strategy's Ethernet units and differ only in the match they pass to it. Text
 * typed by the user is first tried as a dotted address, which decides the check that runs.
 */
#include "io/NxPointConfigurations.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "platform/system/NxNetworkAddress.h"

#include <functional>

namespace words = NxTypeMaskWords;

namespace {

// The Ethernet unit kinds.
const NxTypeMask kEthernetUnits(0, 0, words::kRedundantUnits | words::kModularUnits, 0, words::kAllUnitsHigh);

// The item and point settings both point kinds compare.
bool SamePointPart(const NxIoPoint& a, const NxIoPoint& b) {
    // The owning unit and channel are compared too, so two points set up alike on different
    // channels are not equal.
    return a.GetName() == b.GetName() && a.GetTypeMask() == b.GetTypeMask() &&
           a.GetSecurity() == b.GetSecurity() && a.GetOwningUnitId() == b.GetOwningUnitId() &&
           a.GetDefinitionId() == b.GetDefinitionId() && a.GetChannel() == b.GetChannel() &&
           a.IsEnabled() == b.IsEnabled() && a.IsWatchdogEnabled() == b.IsWatchdogEnabled() &&
           a.IsQualityIndicatorEnabled() == b.IsQualityIndicatorEnabled();
}

// Walks the strategy's Ethernet units: true when one that matches is not the ignored one.
bool AnyOtherUnit(int ignoreId, const std::function<bool(const NxIoUnit&)>& matches) {
    // Without a database there is nothing to conflict with, so the in-use checks answer false.
    NxDataDude* database = NxIoAccess::Database();
    if (!database)
        return false;
    std::unique_ptr<NxLumenItem> item;
    database->GetFirstItem(item, kEthernetUnits, NxScopeStrategy, -1, /*typeTest=*/0);
    for (; item; database->GetNextItem(item, kEthernetUnits, NxScopeStrategy, -1, /*typeTest=*/0)) {
        const auto* unit = dynamic_cast<const NxIoUnit*>(item.get());
        // The kind is tested again on the unit itself, before matches is called, so the match
        // functions see Ethernet units only.
        if (!unit || !unit->GetTypeMask().Intersects(kEthernetUnits) || !matches(*unit))
            continue;
        // A match on the ignored unit does not end the walk, because a later unit may hold the
        // same address. With -1 the first match of any id counts.
        if (ignoreId == -1 || unit->GetId() != ignoreId)
            return true;
    }
    return false;
}

} // namespace

bool ArePointConfigurationsEqual(const NxAnalogPoint& a, const NxAnalogPoint& b) {
    if (!SamePointPart(a, b))
        return false;
    for (int i = 0; i < 4; ++i)
        if (a.GetCoefficient(i) != b.GetCoefficient(i))
            return false;
    // Values are compared whether or not their feature is on: two points with the filter off but
    // different filter weights are unequal. Readings are compared with ==, without a tolerance.
    return a.HasDefaultValue() == b.HasDefaultValue() && a.GetDefaultValue() == b.GetDefaultValue() &&
           a.GetWatchdogValue() == b.GetWatchdogValue() && a.GetUnits() == b.GetUnits() &&
           a.IsScaled() == b.IsScaled() && a.GetLowerRealReading() == b.GetLowerRealReading() &&
           a.GetLowerScaledReading() == b.GetLowerScaledReading() &&
           a.GetUpperRealReading() == b.GetUpperRealReading() &&
           a.GetUpperScaledReading() == b.GetUpperScaledReading() &&
           a.GetZeroScaleValue() == b.GetZeroScaleValue() && a.GetFullScaleValue() == b.GetFullScaleValue() &&
           a.IsClamped() == b.IsClamped() && a.GetUpperClamp() == b.GetUpperClamp() &&
           a.GetLowerClamp() == b.GetLowerClamp() && a.UsesOffsetGain() == b.UsesOffsetGain() &&
           a.GetOffset() == b.GetOffset() && a.GetGain() == b.GetGain() && a.UsesFilter() == b.UsesFilter() &&
           a.GetFilterWeight() == b.GetFilterWeight() && a.UsesMovingAverage() == b.UsesMovingAverage() &&
           a.GetMovingAverageSamples() == b.GetMovingAverageSamples();
}

// GetPeriod is the only numeric setting compared here beyond the common part.
bool AreDigitalPointConfigurationsEqual(const NxDigitalPoint& a, const NxDigitalPoint& b) {
    return SamePointPart(a, b) && a.GetDefaultState() == b.GetDefaultState() &&
           a.GetWatchdogState() == b.GetWatchdogState() && a.GetPeriod() == b.GetPeriod();
}

namespace {

// A unit keeps what the user typed as its host name, a dotted address or a name; a dotted one
// is compared by the address it reads as, so "010.0.0.5" meets "10.0.0.5".
bool HostNameHoldsAddress(const NxLumenString& hostName, uint32_t ipAddress) {
    uint32_t address = 0;
    // The parse must succeed before the value counts; otherwise a plain name would leave address
    // at 0 and match an ipAddress of 0.
    return ParseIPv4Address(hostName, address) && address == ipAddress;
}

} // namespace

bool IsIoUnitAddressInUse(uint32_t ipAddress, uint16_t port, int ignoreId) {
    return AnyOtherUnit(ignoreId, [&](const NxIoUnit& unit) {
        const bool holds = unit.GetIpAddress(0) == ipAddress || unit.GetIpAddress(1) == ipAddress ||
                           HostNameHoldsAddress(unit.GetHostname(), ipAddress) ||
                           HostNameHoldsAddress(unit.GetBackupHostname(), ipAddress);
        return holds && unit.GetEthernetPort() == port;
    });
}

bool IsIoUnitHostNameInUse(const NxLumenString& hostName, uint16_t port, int ignoreId) {
    return AnyOtherUnit(ignoreId, [&](const NxIoUnit& unit) {
        return (unit.GetHostname() == hostName || unit.GetBackupHostname() == hostName) &&
               unit.GetEthernetPort() == port;
    });
}

bool IsIoUnitNetworkAddressInUse(const NxLumenString& address, uint16_t port, int ignoreId) {
    uint32_t dotted = 0;
    if (ParseIPv4Address(address, dotted))
        return IsIoUnitAddressInUse(dotted, port, ignoreId);
    return IsIoUnitHostNameInUse(address, port, ignoreId);
}
