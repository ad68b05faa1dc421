// The chart import's adding of an I/O unit no existing unit takes: the unit with an address it
// can use, then its points, serial channels, PID loops, groups and event/reactions on it
// (NxChartImportEngine).

#include "tools/chartxfer/NxChartImportEngine.h"

#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "io/NxLumenPort.h"
#include "items/NxItemAccess.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxPasteSupport.h"

namespace {

// The unit kinds that talk over a network (the unit type's bits in words 2 and 4).
constexpr uint32_t kNetworkUnitsW2 = 0xFFFC0031u;
constexpr uint32_t kNetworkUnitsW4 = 7;
// The strategy allows two units on one address.
constexpr uint32_t kDuplicateAddressesAllowed = 0x10;

// The unit type as a type mask: the low half word 2, the high half word 4.
NxTypeMask UnitTypeMask(const NxIoUnit& unit) {
    const uint64_t definition = unit.GetDefinitionId();
    return NxTypeMask(0, 0, static_cast<uint32_t>(definition), 0, static_cast<uint32_t>(definition >> 32));
}

bool IsNetworkUnit(const NxIoUnit& unit) {
    const NxTypeMask kind = UnitTypeMask(unit);
    return (kind.GetWord(2) & kNetworkUnitsW2) || (kind.GetWord(4) & kNetworkUnitsW4);
}

// Another unit of the strategy sits on the imported unit's network address and port.
bool NetworkAddressInUse(const NxIoUnit& imported) {
    const NxLumenString host = imported.GetHostname();
    for (const std::unique_ptr<NxLumenItem>& item :
         NxPasteSupport::TargetItems(NxItemAccess::AllUnits(), NxScopeStrategy, -1)) {
        const auto* unit = dynamic_cast<const NxIoUnit*>(item.get());
        if (!unit || unit->GetEthernetPort() != imported.GetEthernetPort())
            continue;
        if (host.empty()) {
            const uint32_t address = imported.GetIpAddress(0);
            if (IsNetworkUnit(*unit) &&
                (unit->GetIpAddress(0) == address || unit->GetIpAddress(1) == address))
                return true;
        } else if (unit->GetHostname() == host || unit->GetBackupHostname() == host) {
            return true;
        }
    }
    return false;
}

} // namespace

void NxChartImportEngine::CheckAddressInUse(const NxIoUnit& imported) {
    std::unique_ptr<NxLumenItem> clone = imported.Clone();
    auto& copy = static_cast<NxIoUnit&>(*clone);
    auto* strategy = dynamic_cast<CStrategyDoc*>(NxItemAccess::StrategyDocument());
    const NxLumenPort* port = strategy ? strategy->GetPort(imported.GetControllerPort()) : nullptr;
    bool addressInUse = false;
    if (port && port->GetPortKind() == NxLumenPort::kEthernetPort) {
        if (!(strategy->GetFeatureFlags() & kDuplicateAddressesAllowed) && NetworkAddressInUse(imported)) {
            addressInUse = true;
            if (imported.GetHostname().empty())
                copy.SetIpAddress(0, 0);
            else
                copy.SetHostname(NxLumenString());
        }
    } else if (port) {
        // A serial address the port does not offer the kind: the port's first free one, silently.
        const NxTypeMask kind = UnitTypeMask(imported);
        const auto address = static_cast<uint8_t>(imported.GetAddress() & 0xFF);
        uint8_t freeAddress = 0;
        if (!port->IsAddressAvailable(address, kind) && port->FindFreeAddress(freeAddress, kind))
            copy.SetAddress(static_cast<uint16_t>((imported.GetAddress() & 0xFF00) | freeAddress));
    }
    // The new unit starts empty: its parts come onto it one by one.
    copy.AllocateErGroups(copy.GetNumERs());
    copy.AllocateChannels(copy.GetNumPts(), /*withModules=*/0);
    AddUnmatchedItem(imported, copy, kStrategyScope, /*treeEntry=*/1);
    std::unique_ptr<NxIoUnit> target = NxPasteSupport::FindUnit(copy.GetId());
    if (addressInUse) {
        const uint32_t ip = imported.GetIpAddress(0);
        AddReportLine("  NOTE: Unable to use original IP address and port.");
        if (imported.GetHostname().empty())
            AddReportLine(NxFormat("        Address %u.%u.%u.%u with port %d is already in use.", ip >> 24,
                                   (ip >> 16) & 0xFF, (ip >> 8) & 0xFF, ip & 0xFF,
                                   imported.GetEthernetPort()));
        else
            AddReportLine(NxFormat("        Address %s with port %d is already in use.",
                                   imported.GetHostname().c_str(), imported.GetEthernetPort()));
        AddReportLine("        The address has been cleared and will need to be changed");
        AddReportLine("        before compiling.");
    }
    if (!target)
        return;
    m_bPlacingOnNewUnit = true;
    ImportUnitPoints(imported, *target, /*sameChannel=*/1);
    ImportUnitSerialChannels(imported, *target);
    ImportUnitPidLoops(imported, *target);
    ImportUnitEventReactionGroups(imported, *target);
    ImportUnitEventReactions(imported, *target);
    m_bPlacingOnNewUnit = false;
}
