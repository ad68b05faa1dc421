#pragma once
// The text at the top of each printed page of a chart or subroutine view. Titles lose their
// modified mark ("*" becomes a blank, trailing blanks are dropped); the date and time are the
// print start time in the short date and time forms of the user's locale. The header only goes
// to the printer and the preview, so it is Unicode: a locale's date and time may hold characters
// the code page cannot.

#include "core/NxLumenString.h"

#include <QString>

#include <cstdint>

// Where a printed page lies: its number of the total, and its column and row in the tiling of
// the flowchart over pages.
struct NxPrintPage {
    int page = 1;
    int pageCount = 1;
    int column = 1;
    int row = 1;
};

QString FormatChartPrintHeader(const NxLumenString& strategyTitle, const NxLumenString& chartTitle,
                               int64_t printStart, const NxPrintPage& page);
QString FormatSubroutinePrintHeader(const NxLumenString& subroutineTitle, int64_t printStart,
                                    const NxPrintPage& page);
