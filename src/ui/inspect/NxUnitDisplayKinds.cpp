/*
 * Works out which areas the engine must read for a unit and how long a page's records are.
 * ComputeRequest sends rack kinds to RackRequest and memory-mapped kinds to MemoryMappedRequest;
 * for other kinds the flags stay zero. The rack and 512-channel paths walk the channel table, set
 * flags for the channel kinds they meet, and ask for the status area when no value area was
 * chosen. BlockLength stands apart and uses only the kind, the page and the read mode.
 */
#include "ui/inspect/NxUnitDisplayKinds.h"

#include "io/NxIoUnit.h"

#include <algorithm>
#include <initializer_list>

namespace NxUnitDisplayKinds {

namespace {

// Both ends of the range are included.
bool AnySet(const RequestFlags& flags, int first, int last) {
    for (int flag = first; flag <= last; ++flag)
        if (flags[static_cast<size_t>(flag)])
            return true;
    return false;
}

void Set(RequestFlags& flags, std::initializer_list<int> which) {
    for (int flag : which)
        flags[static_cast<size_t>(flag)] = 1;
}

void RackRequest(const NxIoUnit& unit, UnitRequest& request) {
    // This must finish before the channel loop, because a single such module moves the whole rack
    // to the wide flags.
    for (int module = 0; module < 16; ++module)
        if (const NxIoSlot* slot = unit.GetModuleSlot(module))
            if (slot->m_nId == 0x6000002A || slot->m_nId == 0x6000002D)
                request.wideModules = true;
    RequestFlags& flags = request.flags;
    const bool wide = request.wideModules;
    for (int channel = 0; channel < unit.GetNumPts(); ++channel) {
        const NxIoSlot* slot = unit.GetChannelSlot(channel);
        if (!slot || slot->IsEmpty())
            continue;
        if (IsAnalog(slot->m_Mask)) {
            // Narrow racks split at channel 512. Wide racks have a flag pair per 256 channels, and
            // the last pair takes everything from 768 up: channel 600 gives 600 / 256 = 2, so
            // flags 16 and 12.
            if (!wide)
                Set(flags,
                    channel < 512 ? std::initializer_list<int>{6, 4} : std::initializer_list<int>{7, 5});
            else
                Set(flags, {14 + std::min(channel / 256, 3), 10 + std::min(channel / 256, 3)});
        } else if (IsDigital(slot->m_Mask)) {
            Set(flags, {wide ? kModuleWords64Flag : kModuleWords32Flag});
        }
    }
    if (wide ? !AnySet(flags, 9, 17) : !AnySet(flags, 3, 7))
        Set(flags, {kStatusFlag});
}

// The 512-channel units: in each block of 32 channels the first four belong to 4-channel
// modules, read through the 64-point map or the per-module words by their scanner.
void Request512(const NxIoUnit& unit, RequestFlags& flags) {
    bool lowAnalog = false, highAnalog = false;
    for (int channel = 0; channel < unit.GetNumPts(); ++channel) {
        const NxIoSlot* slot = unit.GetChannelSlot(channel);
        if (!slot || slot->IsEmpty())
            continue;
        const bool analog = IsAnalog(slot->m_Mask);
        const bool digital = IsDigital(slot->m_Mask);
        // Channel 35 falls here, since 35 % 32 = 3. Analog channels in these places are only
        // noted; the test after the loop decides how they are read.
        if (channel % 32 < 4) {
            if (analog) {
                (channel < 256 ? lowAnalog : highAnalog) = true;
            } else if (digital) {
                // The module's class picks the form of the digital read: 2 the per-module words, 1
                // the 64-point map. Another class sets no flag.
                const int scanner = unit.GetModuleClass(unit.GetModuleOfChannel(channel));
                if (scanner == 2)
                    Set(flags, {kModuleWords32Flag});
                else if (scanner == 1)
                    Set(flags, {kMap64Flag});
            }
            continue;
        }
        if (analog && channel < 256) {
            Set(flags, {6, 4});
            lowAnalog = true;
        } else if (analog) {
            Set(flags, {7, 5});
            highAnalog = true;
        } else if (digital) {
            Set(flags, {kModuleWords32Flag});
        }
    }
    // The map is needed only when no channel outside the first four of a block already asked for
    // that half's areas. A lone analog channel 2 leaves flags 6 and 4 clear, so the map is
    // requested.
    if (highAnalog && !flags[7] && !flags[5])
        Set(flags, {kMap64Flag});
    else if (lowAnalog && !flags[6] && !flags[4])
        Set(flags, {kMap64Flag});
    if (!flags[kMap64Flag] && !AnySet(flags, 3, 7))
        Set(flags, {kStatusFlag});
}

void MemoryMappedRequest(const NxIoUnit& unit, RequestFlags& flags) {
    const NxTypeMask& kind = unit.GetTypeMask();
    // The point count is tested before the kind, so a 64-point unit gets the map alone whatever
    // other kind bits it has.
    if (unit.GetNumPts() == 64) {
        Set(flags, {kMap64Flag});
    } else if (unit.GetNumPts() == 512) {
        Request512(unit, flags);
    } else if (unit.GetNumPts() <= 0 && IsSerialOnly(kind)) {
        Set(flags, {kInformationFlag});
    } else if (W2(kind, words::kDigitalRackUnit) || W2(kind, words::kDigitalQuadRackUnit)) {
        Set(flags, {kMap64Flag, kInformationFlag});
    } else if (W2(kind, words::kAnalogRackUnit)) {
        Set(flags, {4, 6, 5, 7, kInformationFlag});
    }
}

} // namespace

UnitRequest ComputeRequest(const NxIoUnit& unit) {
    UnitRequest request;
    const NxTypeMask& kind = unit.GetTypeMask();
    // Rack comes first, so a kind that passes both tests is treated as a rack.
    if (IsRack(kind))
        RackRequest(unit, request);
    else if (IsMemoryMapped(kind))
        MemoryMappedRequest(unit, request.flags);
    return request;
}

// The order of the tests is the rule: page first, then older units, then newer ones. A combined
// read overrides the lengths by kind, so a digital rack unit gets 92 on a channel page, but 12033
// when read in sections.
int BlockLength(const NxTypeMask& kind, int page, bool combinedRead, int current) {
    if (page == kPidPage) {
        if (IsOlderPid(kind))
            return 395;
        return HasPidMode(kind) ? 12033 : current;
    }
    if (page == kEventReactionPage)
        return IsOlderDigital(kind) ? 82 : 202;
    if (IsOlderUnit(kind)) {
        if (IsOlderDigital(kind))
            return 82;
        return IsOlderAnalog(kind) ? 202 : current;
    }
    if (!IsNewerUnit(kind))
        return current;
    if (combinedRead)
        return 12033;
    if (W2(kind, words::kDigitalRackUnit) || W2(kind, words::kDigital64ChannelEthernetUnits))
        return 92;
    if (W2(kind, words::kMixedEthernetRackUnits))
        return 604;
    if (W2(kind, words::k64ChannelBoardUnits))
        return 612;
    return current;
}

} // namespace NxUnitDisplayKinds
