/*
 * Maps a power module's channel number to its label, default point name and configuration rules.
 * Channels below 54 repeat one table of 18 entries for three phases, so the remainder by 18 picks
 * the entry and the quotient the phase; channels from 54 on index a separate totals table. The
 * functions keep no state and depend only on their arguments.
 */
#include "io/NxPowerModuleChannels.h"

#include <array>
#include <cstdio>

namespace NxPowerModuleChannels {
namespace {

struct PhaseChannel {
    const char* label;
    const char* shortName;
};

// The order is the channel order within a phase. The first four entries are the fixed rows, so
// moving an entry changes labels, point names and the default configuration together.
constexpr std::array<PhaseChannel, kPhaseChannels> kPhase = {{
    {"Voltage", "Voltage"},
    {"Current Transformer", "CT"},
    {"True Power", "TruPwr"},
    {"Reactive Power", "ReacPwr"},
    {"Apparent Power", "AppPwr"},
    {"Power Factor", "PwrFac"},
    {"Peak Voltage", "PeakV"},
    {"Peak Current", "PeakC"},
    {"Frequency", "Freq"},
    {"True Power at Fundamental Frequency", "TruePwrAtFundFreq"},
    {"Harmonic True Power", "HarTruePwr"},
    {"Reactive Power at Fundamental Frequency", "ReacPwrAtFundFreq"},
    {"Average Reactive Power", "AvgReacPwr"},
    {"Net Energy", "NetEn"},
    {"Positive Energy", "PosEn"},
    {"Negative Energy", "NegEn"},
    {"Net Reactive Energy", "NetReacEn"},
    {"Total Apparent Energy", "AppEn"},
}};

struct TotalsChannel {
    const char* label;
    const char* suffix;
};

constexpr std::array<TotalsChannel, kChannelCount - kTotalsStart> kTotals = {{
    {"Total True Power", "TotalTruPwr"},
    {"Total Reactive Power", "TotalReacPwr"},
    {"Total Apparent Power", "TotalAppPwr"},
    {"Total Net Energy", "TotalNetEn"},
    {"Total Unsigned Energy", "TotalUnsignedEn"},
    {"Total Positive Energy", "TotalPositiveEn"},
    {"Total Negative Energy", "TotalNegativeEn"},
    {"Total Net Reactive Energy", "TotalNetReacEn"},
    {"Total Net Apparent Energy", "TotalNetAppEn"},
    {"Average Power Factor", "AvgPwrFactor"},
}};

// Expects a phase channel: anything from 36 up gives "PhsC", so the caller must deal with the
// totals first.
const char* PhaseWord(int channel) {
    return channel < kPhaseChannels ? "PhsA" : channel < 2 * kPhaseChannels ? "PhsB" : "PhsC";
}

} // namespace

std::string Label(int channel) {
    if (channel < 0 || channel >= kChannelCount)
        return {};
    if (channel >= kTotalsStart)
        return kTotals[channel - kTotalsStart].label;
    return kPhase[channel % kPhaseChannels].label;
}

// With master "M", channel 21 gives 21 % 18 = 3 and "M_21_PhsB_ReacPwr"; channel 57 gives 57 - 54
// = 3 and "M_57_TotalNetEn". The range check also keeps the number to two digits.
std::string DefaultPointName(const std::string& masterName, int channel) {
    if (channel < 0 || channel >= kChannelCount)
        return {};
    char number[8];
    std::snprintf(number, sizeof number, "%02d", channel);
    if (channel >= kTotalsStart)
        return masterName + "_" + number + "_" + kTotals[channel - kTotalsStart].suffix;
    return masterName + "_" + number + "_" + PhaseWord(channel) + "_" + kPhase[channel % kPhaseChannels].shortName;
}

// The width 2 is a minimum: unit 5 at position 3 gives "Tlm05_Pwr03", while unit 123 keeps all its
// digits. The position is ignored for a built-in module.
std::string DefaultMasterName(int unitId, int modulePosition, bool builtIntoRemoteUnit) {
    char name[32];
    if (builtIntoRemoteUnit)
        std::snprintf(name, sizeof name, "Dex%02d_Pwr", unitId);
    else
        std::snprintf(name, sizeof name, "Tlm%02d_Pwr%02d", unitId, modulePosition);
    return name;
}

// Channel 38 gives 38 % 18 = 2 and is configured; 22 gives 4 and is not. Totals never are.
bool ConfiguredByDefault(int channel) {
    return channel >= 0 && channel < kTotalsStart && channel % kPhaseChannels < kFixedPhaseRows;
}

// The row counts from the top of its tab and is not a channel number. It matters only on a phase
// tab, since every totals row may be unchecked.
bool CanUncheckRow(int tabStart, int row) {
    return tabStart >= kTotalsStart || row >= kFixedPhaseRows;
}

int RowCount(int tabStart) {
    return tabStart >= kTotalsStart ? kChannelCount - kTotalsStart : kPhaseChannels;
}

} // namespace NxPowerModuleChannels
