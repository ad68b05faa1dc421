/*
 * Works out which of a port's 256 addresses a unit of a given kind may take, judged by the units
 * the strategy database holds on that port. DescribeAvailability takes a snapshot of those units,
 * then runs several passes that write reasons into the caller's table; the order of the passes
 * decides which reason an address shows, and the last pass opens the addresses left without one.
 * IsAddressAvailable and FindFreeAddress run the same passes on a fresh table of their own and
 * read one result from it. The port number selects the units, while the stored port kind plays no
 * part in these rules.
 */
#include "io/NxLumenPort.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "definitions/NxTypeMaskNames.h"
#include "io/NxControllerPorts.h"
#include "io/NxIoAccess.h"
#include "io/NxIoDocumentSeam.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/text/NxFormat.h"

#include <vector>

namespace words = NxTypeMaskWords;

namespace {

// Unit kinds that occupy a pair of addresses, and the two kinds of the four-address racks.
constexpr uint32_t kPairedKindsW2 = words::kDigitalRemoteSimpleUnit | words::kDigitalRemoteSimplePairedUnit;
constexpr uint32_t kFourAddressKindsW2 = words::kDigitalFourAddressUnit | words::kAnalogFourAddressUnit;

NxTypeMask W2(uint32_t bits) {
    return NxTypeMask(0, 0, bits, 0, 0);
}

// What DescribeAvailability needs of a unit on the port.
struct PortUnit {
    int id;
    NxLumenString name;
    NxTypeMask mask;
    int address;
    int addressSpan; // 0 without a definition
};

// Copies the needed values out of each unit, because the one item pointer is reused for the next
// unit in the walk. Without a database the list is empty, and the port then looks unoccupied.
std::vector<PortUnit> UnitsOnPort(uint8_t portNumber) {
    std::vector<PortUnit> units;
    NxDataDude* database = NxIoAccess::Database();
    if (!database)
        return units;
    std::unique_ptr<NxLumenItem> item;
    const NxTypeMask allUnits = NxIoUnitKinds::AllUnits();
    for (database->GetFirstItem(item, allUnits, NxScopeStrategy, -1, 0); item;
         database->GetNextItem(item, allUnits, NxScopeStrategy, -1, 0)) {
        const auto* unit = dynamic_cast<const NxIoUnit*>(item.get());
        // Addresses of 256 and above are dropped here because DescribeAvailability indexes its
        // table by unit address without a further check.
        if (!unit || unit->GetControllerPort() != portNumber ||
            unit->GetAddress() >= NxLumenPort::kAddressCount)
            continue;
        // A unit without a definition gets span 0, which matches neither the pair nor the
        // four-address rule, so it reserves nothing around itself but still counts as a neighbour
        // later.
        const NxIoUnitAddressDefinition* definition = unit->GetUnitDefinition();
        units.push_back(PortUnit{unit->GetId(), unit->GetName(), unit->GetTypeMask(), unit->GetAddress(),
                                 definition ? definition->GetAddressSpan() : 0});
    }
    return units;
}

// Gives the entry the text and the flag unless it already has a text.
void Refuse(NxLumenPort::AvailabilityTable& entries, int address, const NxLumenString& text) {
    // Callers compute neighbour addresses by arithmetic, so anything outside 0 to 255 is ignored
    // rather than indexed.
    if (address < 0 || address >= NxLumenPort::kAddressCount)
        return;
    NxLumenPort::AvailabilityEntry& entry = entries[static_cast<size_t>(address)];
    // The first reason written stays. This also protects "Current": a later refusal cannot make
    // the edited unit's own address unavailable.
    if (!entry.m_strText.empty())
        return;
    entry.m_strText = text;
    entry.m_bAvailable = 0;
}

} // namespace

// Numbers in the gap 4 to 7, those above 10 and negative ones all fall through to kOtherPort;
// kUnsetPort is never returned.
int32_t NxLumenPort::PortKindOfNumber(int number) {
    if (number >= 0 && number <= 3)
        return kSerialPort;
    if (number >= 8 && number <= 10)
        return kEthernetPort;
    return kOtherPort;
}

void NxLumenPort::SetPort(uint8_t number) {
    m_byPortNumber = number;
    m_nPortKind = PortKindOfNumber(number);
}

// The passes rely on entries that arrive without text: an entry already holding one is neither
// refused by the rules nor counted as free at the end.
int NxLumenPort::DescribeAvailability(AvailabilityTable* entries, int currentUnitId, NxTypeMask kind,
                                      const uint8_t* exceptAddress) const {
    if (!entries)
        return -1;
    AvailabilityTable& table = *entries;
    const std::vector<PortUnit> units = UnitsOnPort(m_byPortNumber);

    // The units' own addresses and the addresses their kinds reserve around them.
    for (const PortUnit& unit : units) {
        // Written directly and not through Refuse, so a unit's own address shows its occupant even
        // when a unit earlier in the list has already reserved it.
        AvailabilityEntry& own = table[static_cast<size_t>(unit.address)];
        if (unit.id == currentUnitId && currentUnitId != -1) {
            own.m_strText = "Current";
            own.m_bAvailable = 1;
        } else {
            own.m_strText = NxFormat("Currently used by \"%s\"", unit.name.c_str());
            own.m_bAvailable = 0;
        }
        // A pair starts at an even address: a unit at 5 gives first = 4, so 4 and 5 are refused to
        // other kinds. Address 5 already carries its occupant's text, so in effect only 4 changes.
        // A unit of the same kind may still take the other half.
        if (unit.addressSpan == 2 && NxIoUnitKinds::HasW2(unit.mask, kPairedKindsW2) && kind != unit.mask) {
            const int first = unit.address - unit.address % 2;
            const NxLumenString text = NxFormat("Requires a %s", GetTypeName(unit.mask, 0).c_str());
            Refuse(table, first, text);
            Refuse(table, first + 1, text);
        } else if (unit.addressSpan == 4 && NxIoUnitKinds::HasW2(unit.mask, kFourAddressKindsW2)) {
            // Groups start at multiples of four: a unit at 6 gives first = 4, which leaves 4 and 5
            // to the digital kind and 6 and 7 to the analog kind. A kind that is neither is
            // refused all four.
            const int first = unit.address - unit.address % 4;
            if (kind != W2(words::kDigitalFourAddressUnit)) {
                Refuse(table, first, "Requires a K7700 Digital");
                Refuse(table, first + 1, "Requires a K7700 Digital");
            }
            if (kind != W2(words::kAnalogFourAddressUnit)) {
                Refuse(table, first + 2, "Requires a K7700 Analog");
                Refuse(table, first + 3, "Requires a K7700 Analog");
            }
        }
    }

    // A four-address kind can only take the two addresses of its half of a group of four.
    if (NxIoUnitKinds::HasW2(kind, kFourAddressKindsW2)) {
        for (int address = 0; address < kAddressCount; ++address) {
            if (kind == W2(words::kDigitalFourAddressUnit) && address % 4 >= 2)
                Refuse(table, address, "Not possible for a K7700 Digital");
            else if (kind == W2(words::kAnalogFourAddressUnit) && address % 4 < 2)
                Refuse(table, address, "not possible for a K7700 Analog");
        }
    }

    // The neighbours of units of other kinds.
    for (const PortUnit& unit : units) {
        // The unit at the excepted address must not block its own partner addresses; its occupied
        // entry from the first pass stays as it is.
        if (exceptAddress && unit.address == *exceptAddress)
            continue;
        const NxLumenString text = NxFormat("Not currently available due to \"%s\"", unit.name.c_str());
        if (NxIoUnitKinds::HasW2(kind, kPairedKindsW2)) {
            // The other half of the pair is the address below an odd one and above an even one: a
            // unit at 7 blocks 6, a unit at 6 blocks 7. Units of exactly the placed kind block
            // nothing here.
            if ((kind == W2(words::kDigitalRemoteSimplePairedUnit) &&
                 unit.mask != W2(words::kDigitalRemoteSimplePairedUnit)) ||
                (kind == W2(words::kDigitalRemoteSimpleUnit) &&
                 unit.mask != W2(words::kDigitalRemoteSimpleUnit)))
                Refuse(table, unit.address % 2 ? unit.address - 1 : unit.address + 1, text);
        } else if (NxIoUnitKinds::HasW2(kind, kFourAddressKindsW2)) {
            // Only units of other kinds than the four-address racks.
            NxTypeMask otherKinds = W2(kFourAddressKindsW2);
            if (!unit.mask.Intersects(otherKinds.Invert()))
                continue;
            // The mask rounds down to the group start, so a unit of another kind at 9 gives first
            // = 8 and blocks 8 and 9 for the digital kind or 10 and 11 for the analog one.
            const int first = unit.address - (unit.address & 3);
            if (kind == W2(words::kDigitalFourAddressUnit)) {
                Refuse(table, first, text);
                Refuse(table, first + 1, text);
            } else if (kind == W2(words::kAnalogFourAddressUnit)) {
                Refuse(table, first + 2, text);
                Refuse(table, first + 3, text);
            }
        }
    }

    // Must run after every refusal, since an empty text is the only sign that an address is free.
    // "Current" is a text, so the edited unit's address is available yet never becomes the result.
    int lowest = -1;
    for (int address = 0; address < kAddressCount; ++address) {
        AvailabilityEntry& entry = table[static_cast<size_t>(address)];
        if (!entry.m_strText.empty())
            continue;
        entry.m_bAvailable = 1;
        if (lowest == -1)
            lowest = address;
    }
    return lowest;
}

// An occupied address is still reported as unavailable, because the exception lifts only the
// neighbour rules. The uint8_t index cannot leave the 256 entries.
int NxLumenPort::IsAddressAvailable(uint8_t address, NxTypeMask kind) const {
    AvailabilityTable entries;
    DescribeAvailability(&entries, -1, kind, &address);
    return entries[address].m_bAvailable;
}

// Passes no excepted address, so every unit on the port takes part in the neighbour rules.
int NxLumenPort::FindFreeAddress(uint8_t& address, NxTypeMask kind) const {
    AvailabilityTable entries;
    const int lowest = DescribeAvailability(&entries, -1, kind, nullptr);
    if (lowest < 1)
        return 0;
    address = static_cast<uint8_t>(lowest);
    return 1;
}

// The kind comes from the record's index, not from the number stored in it, and that stored number
// is left alone. Without an open document nothing happens.
void ResetPortAvailability() {
    NxIoDocumentSeam* document = NxGetIoDocument();
    if (!document)
        return;
    for (int number = 0; number < NxControllerPorts::kPortCount; ++number)
        if (NxLumenPort* port = document->GetControllerPorts().GetPort(number))
            port->SetPortKind(NxLumenPort::PortKindOfNumber(number));
}
