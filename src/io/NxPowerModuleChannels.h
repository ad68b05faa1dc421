#pragma once
// The fixed layout of the power-monitoring module's 64 channels: three phases of 18 channels
// (0, 18, 36) and ten totals (54 to 63), the label of each channel, the point names built from
// a master name, and which channels a new module configures. No widget and no database: the
// power module dialog and its tests share these tables.

#include <string>

namespace NxPowerModuleChannels {

inline constexpr int kChannelCount = 64;
inline constexpr int kPhaseChannels = 18;
inline constexpr int kTotalsStart = 54;
// The first channel of each tab: phases A, B, C, then the totals.
inline constexpr int kTabStarts[4] = {0, 18, 36, 54};
// Rows 0 to 3 of a phase (voltage, CT, true and reactive power) stay configured.
inline constexpr int kFixedPhaseRows = 4;

// The text of the channel list's "Channel" column; empty outside 0 to 63.
std::string Label(int channel);
// "%s_%02d_%s_%s" (master, channel, phase word, short name) on a phase, the totals' own formats.
std::string DefaultPointName(const std::string& masterName, int channel);
// "Dex%02d_Pwr" for a module built into a remote unit, else "Tlm%02d_Pwr%02d".
std::string DefaultMasterName(int unitId, int modulePosition, bool builtIntoRemoteUnit);
// Channels 0-3, 18-21 and 36-39.
bool ConfiguredByDefault(int channel);
// Whether a row of the tab starting at tabStart may be unchecked.
bool CanUncheckRow(int tabStart, int row);
// The channels of the tab starting at tabStart (18 on a phase, 10 on the totals).
int RowCount(int tabStart);

} // namespace NxPowerModuleChannels
