// The chart import's adding of an I/O unit no existing unit takes: the unit with an address it
// can use, then its points, serial channels, PID loops, groups and event/reactions on it
// (NxChartImportEngine).

#include "tools/chartxfer/NxChartImportEngine.h"

#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "io/NxLumenPort.h"
#include "io/NxPointConfigurations.h"
#include "items/NxItemAccess.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxPasteSupport.h"

namespace {

// The strategy allows two units on one address.
constexpr uint32_t kDuplicateAddressesAllowed = 0x10;

// The unit type as a type mask: the low half word 2, the high half word 4.
NxTypeMask UnitTypeMask(const NxIoUnit& unit) {
    const uint64_t definition = unit.GetDefinitionId();
    return NxTypeMask(0, 0, static_cast<uint32_t>(definition), 0, static_cast<uint32_t>(definition >> 32));
}

// Another unit of the strategy sits on the imported unit's network address and port: its host
// name when it has one (a dotted address compares by value), else its stored address.
bool NetworkAddressInUse(const NxIoUnit& imported) {
    if (imported.GetHostname().empty())
        return IsIoUnitAddressInUse(imported.GetIpAddress(0), imported.GetEthernetPort(), /*ignoreId=*/-1);
    return IsIoUnitNetworkAddressInUse(imported.GetHostname(), imported.GetEthernetPort(), /*ignoreId=*/-1);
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
    const int newId = AddUnmatchedItem(imported, std::move(clone), kStrategyScope, /*treeEntry=*/1);
    std::unique_ptr<NxIoUnit> target = NxPasteSupport::FindUnit(newId);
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
