#include "charts/NxFlowchartPrintHeader.h"

#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr int kStringChartHeader = 2501;
constexpr int kStringSubroutineHeader = 2510;

NxLumenString WithoutModifiedMark(NxLumenString title) {
    std::replace(title.begin(), title.end(), '*', ' ');
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    return title;
}

// The short date and time of the platform the headers come from ("12/14/26", "05:06:07").
NxLumenString FormatTime(int64_t when, const char* format) {
    const std::time_t time = static_cast<std::time_t>(when);
    std::tm local{};
    localtime_r(&time, &local);
    char text[64] = {};
    std::strftime(text, sizeof text, format, &local);
    return text;
}

} // namespace

NxLumenString FormatChartPrintHeader(const NxLumenString& strategyTitle, const NxLumenString& chartTitle,
                                     int64_t printStart, const NxPrintPage& page) {
    return NxFormat(NxStrings::Get(kStringChartHeader).c_str(), WithoutModifiedMark(strategyTitle).c_str(),
                    WithoutModifiedMark(chartTitle).c_str(), FormatTime(printStart, "%m/%d/%y").c_str(),
                    FormatTime(printStart, "%H:%M:%S").c_str(), page.page, page.pageCount, page.column,
                    page.row);
}

NxLumenString FormatSubroutinePrintHeader(const NxLumenString& subroutineTitle, int64_t printStart,
                                          const NxPrintPage& page) {
    return NxFormat(NxStrings::Get(kStringSubroutineHeader).c_str(),
                    WithoutModifiedMark(subroutineTitle).c_str(), FormatTime(printStart, "%m/%d/%y").c_str(),
                    FormatTime(printStart, "%H:%M:%S").c_str(), page.page, page.pageCount, page.column,
                    page.row);
}
