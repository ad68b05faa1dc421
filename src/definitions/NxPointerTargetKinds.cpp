/*
 * Builds two tables that last for the whole process: the kinds a pointer can point to, and the I/O
 * unit families. The pointer-target rows start with a mask only, and their names are added later
 * by a separate pass over the same shared array, so code that shows names has to run that pass
 * first. The two lookups match differently: a pointer-target row is found by an equal mask, a
 * family by a single shared bit.
 */
#include "definitions/NxPointerTargetKinds.h"

#include "core/NxTypeMaskWords.h"
#include "definitions/NxTypeMaskNames.h"

namespace words = NxTypeMaskWords;

namespace {

NxTypeMask W(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
    return NxTypeMask(w0, w1, w2, w3, w4);
}

// Builds the rows in list order. A row's position is the index that NxFindPointerTargetRow
// returns, so moving an entry changes the meaning of an index held elsewhere.
std::array<NxNamedKind, kPointerTargetKindCount> MakePointerTargetKinds() {
    const NxTypeMask digitalInput = W(words::kPlainDigitalInput, 0, 0, 0, 0);
    const NxTypeMask digitalOutput = W(words::kPlainDigitalOutput, 0, 0, 0, 0);
    // A kind of point within its family: the family mask with one more bit.
    const auto input = [&](uint32_t bit) { return digitalInput | W(bit, 0, 0, 0, 0); };
    // The family bits stay in the mask, so a time-proportional output is kPlainDigitalOutput |
    // kTimeProportionalOutput. It overlaps the plain output, yet the equality test of
    // NxFindPointerTargetRow still tells the two apart.
    const auto output = [&](uint32_t bit) { return digitalOutput | W(bit, 0, 0, 0, 0); };
    const auto w2 = [](uint32_t v) { return W(0, 0, v, 0, 0); };
    const auto w3 = [](uint32_t v) { return W(0, 0, 0, v, 0); };
    // The array size is fixed by the constant: one entry too many does not compile, but one too
    // few leaves a default mask in the last row without an error. Change kPointerTargetKindCount
    // together with this list.
    const NxTypeMask masks[kPointerTargetKindCount] = {
        digitalInput,
        input(words::kCounter),
        input(words::kQuadratureCounter),
        digitalOutput,
        W(0, words::kAnalogInput, 0, 0, 0),
        W(0, words::kAnalogOutput, 0, 0, 0),
        W(0, words::kPidLoop, 0, 0, 0),
        W(0, words::kChart, 0, 0, 0),
        w3(words::kInteger32Variable),
        w3(words::kInteger64Variable),
        w3(words::kFloatVariable),
        w3(words::kDownTimerVariable),
        w3(words::kUpTimerVariable),
        w3(words::kStringVariable),
        w3(words::kInteger32Table),
        w3(words::kInteger64Table),
        w3(words::kFloatTable),
        w3(words::kStringTable),
        w2(words::kMixedEthernetRackUnit),
        w2(words::kDigital64ChannelEthernetUnit),
        w2(words::kMixedCompactEthernetRackUnit),
        w2(words::kDigital64ChannelEthernetRackUnit),
        w3(words::kCommunicationHandle),
        w2(words::kMixed64ChannelEthernetBrainUnit),
        w2(words::kMixed64ChannelWirelessUnit),
        w2(words::kMixed32ChannelUnit),
        w2(words::kMixedCompact64ChannelUnit),
        w2(words::kMixedExtended64ChannelUnit),
        w2(words::kHighDensityMixedUnit),
        w2(words::kMixed64ChannelUnit),
        w2(words::kMixed64ChannelCompactUnit),
        w2(words::kMixed64ChannelSerialUnit),
        w2(words::kMixed64ChannelPidUnit),
        w2(words::kDigitalRackUnit),
        w2(words::kDigitalQuadRackUnit),
        w2(words::kAnalogRackUnit),
        w2(words::kModularUnit),
        w2(words::kModularExpansionUnit),
        W(0, 0, 0, 0, words::kRemoteMixedUnit),
        W(0, 0, 0, 0, words::kRemoteExpandedMixedUnit),
        W(0, 0, 0, 0, words::kRemoteAnalogInputUnit),
        input(words::kOnPulseMeasurement),
        input(words::kOffPulseMeasurement),
        input(words::kFrequencyMeasurement),
        input(words::kPeriodMeasurement),
        input(words::kOnTimeTotalizer),
        input(words::kOffTimeTotalizer),
        output(words::kTimeProportionalOutput),
        output(words::kOnTimeTotalizerOutput),
        output(words::kOffTimeTotalizerOutput),
    };
    std::array<NxNamedKind, kPointerTargetKindCount> rows;
    // Only the mask is set here. The empty name marks the row as not yet filled for
    // NxFillPointerTargetNames.
    for (int i = 0; i < kPointerTargetKindCount; ++i)
        rows[static_cast<size_t>(i)].mask = masks[i];
    return rows;
}

} // namespace

std::array<NxNamedKind, kPointerTargetKindCount>& NxPointerTargetKinds() {
    // Built on the first call and shared from then on; the reference is not const, so a name
    // written through it is seen by every later caller.
    static std::array<NxNamedKind, kPointerTargetKindCount> rows = MakePointerTargetKinds();
    return rows;
}

void NxFillPointerTargetNames() {
    // Calling this again is harmless: rows that have a name are skipped, and a row whose name came
    // back empty is tried again.
    for (NxNamedKind& row : NxPointerTargetKinds())
        if (row.name.empty())
            row.name = GetTypeName(row.mask, 0);
}

int NxFindPointerTargetRow(const NxTypeMask& kind) {
    const auto& rows = NxPointerTargetKinds();
    // Compares whole masks, so a kind with one bit more or less than a row does not match it.
    for (int i = 0; i < kPointerTargetKindCount; ++i)
        if (rows[static_cast<size_t>(i)].mask == kind)
            return i;
    // Row 0 is the plain digital input, so a result of 0 means either that kind or a kind not in
    // the table.
    return 0;
}

const std::array<NxNamedKind, kIoUnitFamilyCount>& NxIoUnitFamilies() {
    const auto w2 = [](uint32_t v) { return NxTypeMask(0, 0, v, 0, 0); };
    // The order counts, because NxFindIoUnitFamily stops at the first family that fits. Each mask
    // joins the unit bits of word 2 that are shown under one name.
    static const std::array<NxNamedKind, kIoUnitFamilyCount> families = {
        NxNamedKind{"Digital Remote Simple I/O Unit",
                    w2(words::kDigitalRemoteSimplePairedUnit) | w2(words::kDigitalRemoteSimpleUnit)},
        NxNamedKind{"Digital Multifunction I/O Unit", w2(words::kDigitalMultifunctionUnit) |
                                                          w2(words::kDigitalFourAddressUnit) |
                                                          w2(words::kDigitalMultifunctionEthernetUnit)},
        NxNamedKind{"Analog I/O Unit", w2(words::kAnalogUnit) | w2(words::kAnalogMultifunctionUnit) |
                                           w2(words::kAnalogFourAddressUnit)},
    };
    return families;
}

const NxNamedKind* NxFindIoUnitFamily(const NxTypeMask& targetKind) {
    // One common bit is enough, so a target kind of just kAnalogFourAddressUnit finds the third
    // family. An empty target kind shares no bit and gives null. The result points into the static
    // table, so the caller must not delete it.
    for (const NxNamedKind& family : NxIoUnitFamilies())
        if ((family.mask & targetKind).IsNonEmpty())
            return &family;
    return nullptr;
}
