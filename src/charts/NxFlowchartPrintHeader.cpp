/*
 * Formats the page header of a printed chart or subroutine: titles, date and time become UTF-8
 * bytes, because QString::asprintf reads both its format and its %s arguments as UTF-8, and are
 * put with the page numbers into a format from the string table.
 */
#include "charts/NxFlowchartPrintHeader.h"

#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace {

constexpr int kStringChartHeader = 2501;
constexpr int kStringSubroutineHeader = 2510;

// The title without its modified mark, as UTF-8 for QString::asprintf's %s.
QByteArray HeaderTitle(NxLumenString title) {
    // A star is replaced wherever it stands, but blanks are cut at the end only: "A*B *" becomes
    // "A B".
    std::replace(title.begin(), title.end(), '*', ' ');
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    return NxCodePage::ToQString(title).toUtf8();
}

// The header's string as a format for QString::asprintf.
QByteArray HeaderFormat(int stringId) {
    return NxCodePage::ToQString(NxStrings::Get(stringId)).toUtf8();
}

// The date or time in the user's locale, in its short form ("14.12.26", "05:06" in Germany).
QByteArray LocalDate(int64_t when) {
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(when).date(), QLocale::ShortFormat).toUtf8();
}

QByteArray LocalTime(int64_t when) {
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(when).time(), QLocale::ShortFormat).toUtf8();
}

} // namespace

QString FormatChartPrintHeader(const NxLumenString& strategyTitle, const NxLumenString& chartTitle,
                               int64_t printStart, const NxPrintPage& page) {
    // The order of the arguments must follow the conversions in the format string: two titles,
    // date and time as text, then four integers. The byte arrays are temporaries that live until
    // this statement ends, so their pointers stay valid during the call.
    return QString::asprintf(HeaderFormat(kStringChartHeader).constData(),
                             HeaderTitle(strategyTitle).constData(), HeaderTitle(chartTitle).constData(),
                             LocalDate(printStart).constData(), LocalTime(printStart).constData(), page.page,
                             page.pageCount, page.column, page.row);
}

QString FormatSubroutinePrintHeader(const NxLumenString& subroutineTitle, int64_t printStart,
                                    const NxPrintPage& page) {
    return QString::asprintf(HeaderFormat(kStringSubroutineHeader).constData(),
                             HeaderTitle(subroutineTitle).constData(), LocalDate(printStart).constData(),
                             LocalTime(printStart).constData(), page.page, page.pageCount, page.column,
                             page.row);
}
