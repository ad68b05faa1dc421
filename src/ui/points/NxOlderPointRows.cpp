/*
 * Builds the list rows for the channels of an I/O unit and picks the channel that an add, a move
 * or a pair search lands on. MakeRow reduces each channel to texts and one data number;
 * FindFreeChannel and FindMoveTarget take those numbers back as a vector whose index is the
 * channel, so it must stay in channel order. A channel used by a rack partner carries kPartnerRow,
 * which both searches skip because they accept kFreeRow alone. FindFreePair works from the unit's
 * slots instead and does not look at the partner. Nothing is kept between calls: partner units are
 * fetched from the database each time.
 */
#include "ui/points/NxOlderPointRows.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

namespace words = NxTypeMaskWords;

namespace NxOlderPointRows {

namespace {

// The units that share a rack with a partner unit, and those with the paired remote unit.
constexpr uint32_t kSharedRackUnits = words::kDigitalFourAddressUnit | words::kAnalogFourAddressUnit;
constexpr uint32_t kSpinSharedRackUnits = kSharedRackUnits | words::kDigitalRemoteSimplePairedUnit;

// The first I/O unit of the strategy on the port at the address, or null.
std::unique_ptr<NxIoUnit> FindUnitAt(int port, int address) {
    NxDataDude* database = NxIoAccess::Database();
    if (!database)
        return nullptr;
    std::unique_ptr<NxLumenItem> item;
    for (int found = database->GetFirstItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0);
         found && item;
         found = database->GetNextItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0)) {
        auto* unit = dynamic_cast<NxIoUnit*>(item.get());
        if (unit && unit->GetControllerPort() == port && unit->GetAddress() == address) {
            // The cast pointer refers to the object that item owns, so item must let go before the
            // new owner takes it; otherwise the unit would be deleted twice.
            item.release();
            return std::unique_ptr<NxIoUnit>(unit);
        }
    }
    return nullptr;
}

// A channel without a slot counts as empty, just like a slot whose id is -1.
bool HoldsPoint(const NxIoUnit& unit, int channel) {
    const NxIoSlot* slot = unit.GetChannelSlot(channel);
    return slot && slot->m_nId != -1;
}

// The digital bits of word 0 are tested first, so they win over the analog bits of word 1. A kind
// with none of them gets the single space of an empty cell.
std::string TypeText(const NxTypeMask& kind) {
    if (kind.GetWord(0) & words::kDigitalInputs)
        return "Digital Input";
    if (kind.GetWord(0) & words::kDigitalOutputs)
        return "Digital Output";
    if (kind.GetWord(1) & words::kAnalogInput)
        return "Analog Input";
    if (kind.GetWord(1) & words::kAnalogOutput)
        return "Analog Output";
    return " ";
}

std::string OrBlank(const std::string& text) {
    return text.empty() ? " " : text;
}

} // namespace

bool IsDigitalUnit(const NxIoUnit& unit) {
    return (unit.GetTypeMask().GetWord(2) & words::kDigitalUnits) != 0;
}

bool IsAnalogUnit(const NxIoUnit& unit) {
    return (unit.GetTypeMask().GetWord(2) & words::kAnalogUnits) != 0;
}

std::string FeaturesText(unsigned int kindWord0) {
    static const std::pair<unsigned int, const char*> kFeatures[] = {
        {words::kCounter, "Counter"},
        {words::kQuadratureCounter, "Quadrature Counter"},
        {words::kOnPulseMeasurement, "On-Pulse"},
        {words::kOffPulseMeasurement, "Off-Pulse"},
        {words::kFrequencyMeasurement, "Frequency"},
        {words::kPeriodMeasurement, "Period"},
        {words::kOnTimeTotalizer, "On-Time Totalizer"},
        {words::kOffTimeTotalizer, "Off-Time Totalizer"},
        {words::kTimeProportionalOutput, "TPO"}};
    // The table order is the priority: a kind with both the counter and the period bit shows
    // "Counter".
    for (auto [bit, text] : kFeatures)
        if (kindWord0 & bit)
            return text;
    return "None";
}

std::string UnitsText(const NxIoPoint& point, const NxIoUnit& unit) {
    const auto* analog = dynamic_cast<const NxAnalogPoint*>(&point);
    const std::string units = analog ? analog->GetUnits() : std::string();
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    // A kind without the analog input bit is looked up among the output definitions.
    const NxAnalogModuleDefinition* definition =
        !lists ? nullptr
        : (point.GetTypeMask().GetWord(1) & words::kAnalogInput)
            ? lists->m_AnalogInputs.FindById(point.GetDefinitionId())
            : lists->m_AnalogOutputs.FindById(point.GetDefinitionId());
    // Without a definition, or with a nonzero GetNoRange, the point's own text is shown unchanged.
    if (!definition || definition->GetNoRange() != 0)
        return units;
    // Just the label is swapped, no value is converted: "Degrees C" on a unit with flag 1 reads
    // "Degrees F". A flag other than 0 or 1 changes neither text.
    const int fahrenheit = unit.GetExtraFlag();
    if (units == "Degrees C" && fahrenheit == 1)
        return "Degrees F";
    if (units == "Degrees F" && fahrenheit == 0)
        return "Degrees C";
    return units;
}

std::string GetSharedRackUseText(const NxIoUnit& unit, int channel) {
    const uint32_t w2 = unit.GetTypeMask().GetWord(2);
    const int address = unit.GetAddress();
    if (w2 & words::kDigitalFourAddressUnit) {
        // Addresses go in groups of four and the partner sits at offset 2 of the group: a unit at
        // 4 or 5 looks for it at 6.
        std::unique_ptr<NxIoUnit> partner = FindUnitAt(unit.GetControllerPort(), (address & ~3) | 2);
        if (!partner)
            return {};
        // Four channels here share one pair of partner channels. At address 5, channel 6 gives 6 /
        // 2 + 8 = 11, rounded down to 10, so 10 and 11 are checked; at address 4 the same channel
        // checks 2 and 3.
        int g = channel / 2 + ((address & 3) != 0 ? 8 : 0);
        g &= ~1;
        if (HoldsPoint(*partner, g) || HoldsPoint(*partner, g + 1))
            return NxFormat(NxStrings::Get(2647).c_str(), partner->GetName().c_str());
        return {};
    }
    if (w2 & words::kAnalogFourAddressUnit) {
        if ((address & 3) == 3)
            return {};
        // The reverse mapping: channels 0 to 7 belong to the unit at the group's first address,
        // higher ones to the next address.
        std::unique_ptr<NxIoUnit> partner =
            FindUnitAt(unit.GetControllerPort(), (address & ~3) | (channel > 7 ? 1 : 0));
        if (!partner)
            return {};
        // Each pair of channels here covers four of the partner's. Channel 11 of a unit at 6 looks
        // at the unit at 5: (11 - 8) / 2 = 1, so j is 4 and channels 4 to 7 are checked. One point
        // among them is enough to block the channel.
        const int j = 4 * ((channel < 8 ? channel : channel - 8) / 2);
        for (int c = j; c < j + 4; ++c)
            if (HoldsPoint(*partner, c))
                return NxFormat(NxStrings::Get(2648).c_str(), partner->GetName().c_str());
    }
    return {};
}

std::vector<std::string> Headings(bool digital) {
    return {"Channel", "Name", "Type", digital ? "Features" : "Units", "Enable", "Ref Count", "Description"};
}

Row MakeRow(const NxIoUnit& unit, int channel, const NxIoPoint* point) {
    Row row;
    // Filling every cell first lets the free row return early with its remaining columns already
    // blank.
    row.texts.assign(kColumnCount, " ");
    row.texts[0] = NxFormat("%02u", static_cast<unsigned>(channel));
    if (!point) {
        std::string partner = (unit.GetTypeMask().GetWord(2) & kSharedRackUnits)
                                  ? GetSharedRackUseText(unit, channel)
                                  : std::string();
        // The partner text doubles as the flag: an empty one means that the channel can take a
        // point.
        row.data = partner.empty() ? kFreeRow : kPartnerRow;
        row.texts[1] = partner.empty() ? NxStrings::Get(284) : partner;
        return row;
    }
    const NxTypeMask kind = point->GetTypeMask();
    row.data = point->GetId();
    row.texts[1] = OrBlank(point->GetName());
    row.texts[2] = TypeText(kind);
    row.texts[3] = OrBlank((kind.GetWord(0) & words::kDigitalInputsOrOutputs) ? FeaturesText(kind.GetWord(0))
                                                                              : UnitsText(*point, unit));
    row.texts[4] = point->IsEnabled() ? "Enabled" : "Disabled";
    row.texts[5] = std::to_string(point->GetReferenceCount());
    row.texts[6] = OrBlank(point->GetDescription());
    return row;
}

int FindFreeChannel(const std::vector<int>& rows, int start, int direction) {
    const int count = static_cast<int>(rows.size());
    if (count == 0)
        return -1;
    if (start < 0)
        start = direction < 0 ? count - 1 : 0;
    for (int step = 0; step < count; ++step) {
        // The remainder of a negative number is negative in C++, so count is added before the
        // second remainder. With 8 rows, start 0 and direction -1, step 1 gives -1, then 7.
        const int c = ((start + step * (direction < 0 ? -1 : 1)) % count + count) % count;
        if (rows[c] == kFreeRow)
            return c;
    }
    return -1;
}

int FindMoveTarget(const NxIoUnit& unit, const std::vector<int>& rows, int channel, int direction) {
    const int count = static_cast<int>(rows.size());
    if (channel < 0 || channel >= count)
        return -1;
    const bool shared = (unit.GetTypeMask().GetWord(2) & kSpinSharedRackUnits) != 0;
    const NxIoSlot* own = unit.GetChannelSlot(channel);
    const NxTypeMask ownKind = own ? own->m_Mask : NxTypeMask();
    // Neither input bit set means output, which also holds for a channel without a slot.
    const int output =
        !(ownKind.GetWord(0) & words::kDigitalInputs) && !(ownKind.GetWord(1) & words::kAnalogInput) ? 1 : 0;
    const int step = direction < 0 ? -1 : 1;
    // Counting from 1 to count - 1 visits each other channel once and never offers the point its
    // own.
    for (int n = 1; n < count; ++n) {
        const int c = ((channel + n * step) % count + count) % count;
        if (rows[c] != kFreeRow)
            continue;
        // Without a shared rack, the nearest free row will do.
        if (!shared)
            return c;
        const NxIoModuleDefinition* there = unit.GetChannelDefinition(c);
        // A channel whose module lacks the needed direction is usable only if no module is defined
        // there; one with a definition is passed over.
        if (!unit.ModuleHasDirection(output, c)) {
            if (!there)
                return c;
            continue;
        }
        // From here the direction fits. A point that is not analog takes the channel at once,
        // while an analog one also needs equal code words when both channels have a definition.
        if (!(ownKind.GetWord(1) & words::kAnalogInputOrOutput))
            return c;
        const NxIoModuleDefinition* here = unit.GetChannelDefinition(channel);
        if (!here || !there || here->GetCodeWord() == there->GetCodeWord())
            return c;
    }
    return -1;
}

int FindFreePair(const NxIoUnit& unit, int channel, int direction) {
    const int count = unit.GetNumPts();
    // Both channels must exist and be empty, so the last channel can never start a pair.
    auto free = [&](int c) {
        return c >= 0 && c + 1 < count && !HoldsPoint(unit, c) && !HoldsPoint(unit, c + 1);
    };
    // Steps of two keep c odd or even like channel. With 16 channels and channel 5, the upward
    // search tries 5, 7, 9, 11, 13 and then 1, 3.
    const int parity = channel & 1;
    if (direction > 0) {
        for (int c = channel; c + 1 < count; c += 2)
            if (free(c))
                return c;
        for (int c = parity; c < channel; c += 2)
            if (free(c))
                return c;
    } else {
        for (int c = channel; c >= 0; c -= 2)
            if (free(c))
                return c;
        // The highest possible start is count - 2, lowered by one if its parity differs. For 16
        // channels and channel 5 that is 14, then 13, so the search goes 5, 3, 1 and then 13, 11,
        // 9, 7.
        int highest = count - 2;
        if ((highest & 1) != parity)
            --highest;
        for (int c = highest; c > channel; c -= 2)
            if (free(c))
                return c;
    }
    return -1;
}

} // namespace NxOlderPointRows
