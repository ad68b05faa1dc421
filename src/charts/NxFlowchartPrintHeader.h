#pragma once
// The text at the top of each printed page of a chart or subroutine view. Titles lose their
// modified mark ("*" becomes a blank, trailing blanks are dropped); the date and time are the
// print start time in the short date and time forms of the user's locale.

#include "core/NxLumenString.h"

#include <cstdint>

// Where a printed page lies: its number of the total, and its column and row in the tiling of
// the flowchart over pages.
struct NxPrintPage {
    int page = 1;
    int pageCount = 1;
    int column = 1;
    int row = 1;
};

NxLumenString FormatChartPrintHeader(const NxLumenString& strategyTitle, const NxLumenString& chartTitle,
                                     int64_t printStart, const NxPrintPage& page);
NxLumenString FormatSubroutinePrintHeader(const NxLumenString& subroutineTitle, int64_t printStart,
                                          const NxPrintPage& page);
