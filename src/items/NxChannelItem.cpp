/*
 * Formats a channel item's position words, splitting its unit-wide channel number through the
 * unit's geometry.
 */
#include "items/NxChannelItem.h"

#include "items/NxIoUnitView.h"
#include "platform/text/NxFormat.h"

std::string NxFormatPositionWords(const NxIoUnitView& unit, const NxLumenString& unitName, int channel,
                                  int security, char sigil, const NxLumenString& itemName) {
    // The doubled percent sign prints one: channel 3 of module 1 on unit U, security 0, point P
    // gives " 3  1 %U 0 POINT.TNG ~P".
    return NxFormat("%2d %2d %%%s %d POINT.TNG %c%s\n", unit.GetChannelInModule(channel),
                    unit.GetModuleOfChannel(channel), unitName.c_str(), security, sigil, itemName.c_str());
}
