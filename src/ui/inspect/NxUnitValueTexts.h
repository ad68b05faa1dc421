#pragma once
// The live texts of the I/O unit inspection window, worked out from the unit's last decoded
// record without any widget: the digital state and analog value of a channel in the form the
// request flags chose, the error text of a unit status, and the value column of the
// Information page with its colours (a text colour; the list gives each its background).

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "debugger/engine/NxIoUnitRecords.h"
#include "ui/controls/NxListModel.h"

#include <vector>

class NxIoUnit;

namespace NxUnitValueTexts {

// Text colours (0x00BBGGRR).
inline constexpr NxCellColour kBlack = 0x00000000;
inline constexpr NxCellColour kWhite = 0x00FFFFFF;
inline constexpr NxCellColour kNavy = 0x00800000;
inline constexpr NxCellColour kGreen = 0x00008000;
inline constexpr NxCellColour kRed = 0x000000FF;
inline constexpr NxCellColour kOrange = 0x000080FF;
inline constexpr NxCellColour kDark = 0x00002020;
inline constexpr NxCellColour kGrey = 0x00808080;

struct ColouredText {
    NxLumenString text;
    NxCellColour colour = kBlack;
    bool operator==(const ColouredText&) const = default;
};

// The status of a unit's record: the error-text word, the firmware word and the three bytes.
inline int16_t Status(const NxUnitViewRecord& values) {
    return values.status.word;
}
inline uint32_t Firmware(const NxUnitViewRecord& values) {
    return static_cast<uint32_t>(values.status.value);
}
inline bool CommEnabled(const NxUnitViewRecord& values) {
    return values.status.bytes[0] != 0;
}
inline uint8_t TargetEnables(const NxUnitViewRecord& values) {
    return values.status.bytes[1];
}
inline uint8_t ActiveTarget(const NxUnitViewRecord& values) {
    return values.status.bytes[2];
}

// ON (true) or OFF of the channel: the internal state, or the external one.
bool DigitalState(const NxUnitViewRecord& values, const NxIoUnit& unit, int channel, bool external);
// "ON" navy or "OFF" white.
ColouredText DigitalText(bool on);
// The channel's value as "%-1.7g": internal (firstChannels) or external (secondChannels);
// converted: the rack's values were read through areas 4 to 7, 32 per module of 64.
NxLumenString AnalogText(const NxUnitViewRecord& values, const NxTypeMask& kind, int channel, bool external,
                         bool converted);

// The Error field's text of a status; false for a status whose text is not known (the field
// keeps what it shows). 0 and -52 have their own texts.
bool ErrorText(int16_t status, NxLumenString& text);

// The labels of the Information page, rack units (with module definitions) or other units.
std::vector<NxLumenString> InformationLabels(bool rack);
// The values of the Information page, one per label, from the unit's status area (the view
// record's information). remote: a remote unit has no secondary interface.
std::vector<ColouredText> InformationValues(const uint8_t* information, bool rack, bool remote);

} // namespace NxUnitValueTexts
