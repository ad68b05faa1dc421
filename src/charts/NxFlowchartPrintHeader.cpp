#include "charts/NxFlowchartPrintHeader.h"

#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace {

constexpr int kStringChartHeader = 2501;
constexpr int kStringSubroutineHeader = 2510;

NxLumenString WithoutModifiedMark(NxLumenString title) {
    std::replace(title.begin(), title.end(), '*', ' ');
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    return title;
}

// The date or time in the user's locale, in its short form ("14.12.26", "05:06" in Germany).
NxLumenString FormatLocal(const QString& text) {
    // Some locales put a narrow no-break space before the day period; the code page has none.
    return NxCodePage::FromUtf16(QString(text).replace(QChar(0x202F), QChar(' ')).toStdU16String());
}

NxLumenString LocalDate(int64_t when) {
    return FormatLocal(QLocale().toString(QDateTime::fromSecsSinceEpoch(when).date(), QLocale::ShortFormat));
}

NxLumenString LocalTime(int64_t when) {
    return FormatLocal(QLocale().toString(QDateTime::fromSecsSinceEpoch(when).time(), QLocale::ShortFormat));
}

} // namespace

NxLumenString FormatChartPrintHeader(const NxLumenString& strategyTitle, const NxLumenString& chartTitle,
                                     int64_t printStart, const NxPrintPage& page) {
    return NxFormat(NxStrings::Get(kStringChartHeader).c_str(), WithoutModifiedMark(strategyTitle).c_str(),
                    WithoutModifiedMark(chartTitle).c_str(), LocalDate(printStart).c_str(),
                    LocalTime(printStart).c_str(), page.page, page.pageCount, page.column,
                    page.row);
}

NxLumenString FormatSubroutinePrintHeader(const NxLumenString& subroutineTitle, int64_t printStart,
                                          const NxPrintPage& page) {
    return NxFormat(NxStrings::Get(kStringSubroutineHeader).c_str(),
                    WithoutModifiedMark(subroutineTitle).c_str(), LocalDate(printStart).c_str(),
                    LocalTime(printStart).c_str(), page.page, page.pageCount, page.column,
                    page.row);
}
