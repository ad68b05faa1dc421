/*
 * Holds pure functions without shared state, so they can be called in any order.
 */
#include "platform/system/NxSmallHelpers.h"

#include "platform/text/NxNoCase.h"

bool IsReservedDeviceName(std::string_view name) {
    static constexpr std::string_view kFixed[] = {"CON", "PRN", "AUX", "CLOCK$", "NUL"};
    for (std::string_view reserved : kFixed) {
        if (NxEqualsNoCase(name, reserved))
            return true;
    }
    // The length test guards the index; "COM0" and "COM10" are not reserved.
    if (name.size() != 4 || name[3] < '1' || name[3] > '9')
        return false;
    return NxEqualsNoCase(name.substr(0, 3), "COM") || NxEqualsNoCase(name.substr(0, 3), "LPT");
}

bool CheckPlotControlInstalled() {
    return true;
}

int ConvertPointIndex32To4(int index) {
    const int r = index % 32;
    if (r >= 4)
        return 4;
    // Index 33 gives 33 * 4 / 32 + 1 = 5.
    return index * 4 / 32 + r;
}

int ConvertPointIndex64To32(int index) {
    // Index 70 gives 32 + 6 = 38.
    return index / 64 * 32 + index % 64;
}
