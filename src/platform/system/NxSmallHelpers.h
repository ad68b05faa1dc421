#pragma once
// Stateless helpers shared by the dialogs and the item model: device names that the file system
// reserves, the plot check, and point positions between the 32-, 64- and 4-position module
// layouts.

#include <string_view>

// True for "CON", "PRN", "AUX", "CLOCK$", "NUL", "COM1".."COM9" and "LPT1".."LPT9", compared
// whole and without regard to case.
bool IsReservedDeviceName(std::string_view name);

// The plot of the PID loop and point views is our own widget, always present.
bool CheckPlotControlInstalled();

// A position of a 32-position module in the 4-position layout: r = index % 32 (sign of the
// index); 4 when r is 4 or more, else index * 4 / 32 + r.
int ConvertPointIndex32To4(int index);
// A position of a 64-position module in the 32-position layout: index / 64 * 32 + index % 64.
int ConvertPointIndex64To32(int index);
