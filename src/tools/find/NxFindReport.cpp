/*
 * Lays out the find results as text. WriteFindReport puts the criteria on top and the rows below,
 * using the widths FindReportColumnWidths measures first; both shorten cells through Cut, so no
 * measured cell is longer than its column.
 */
#include "tools/find/NxFindReport.h"

#include "core/NxRichTextDocument.h"
#include "platform/strings/NxStrings.h"

namespace {

// The list's cells were read into a buffer of 100 characters.
constexpr size_t kCellLength = 99;
// In the order of the row arrays: chart, block name, block id, command.
constexpr int kColumnTitleIds[4] = {187, 3031, 3030, 196};

NxLumenString Cut(const NxLumenString& text) {
    return text.size() > kCellLength ? NxLumenString(text.substr(0, kCellLength)) : text;
}

} // namespace

std::array<size_t, 4> FindReportColumnWidths(const std::vector<std::array<NxLumenString, 4>>& rows) {
    std::array<size_t, 4> widths{};
    // The test adds 1 to row instead of subtracting from size(), which would wrap around for an
    // empty list.
    for (size_t row = 0; row + 1 < rows.size(); ++row)
        for (size_t column = 0; column < 4; ++column)
            widths[column] = std::max(widths[column], Cut(rows[row][column]).size());
    // A longest cell of 12 characters gives 15, and the title "Chart" gives 5 + 3 = 8, so that
    // column is 15 wide; without measured rows the titles decide.
    for (size_t column = 0; column < 4; ++column)
        widths[column] = std::max(widths[column] + 3, NxStrings::Get(kColumnTitleIds[column]).size() + 3);
    return widths;
}

void WriteFindReport(NxRichTextDocument& report, const NxFindReportContent& content) {
    report.SetTitle("Find " + content.subject);
    const NxLumenString title = "Search Results For \"" + content.subject + "\"";
    report.WriteReportHeader(title.c_str(), nullptr, nullptr, nullptr);
    report.AppendString("Search Type: ", NxRichTextDocument::bold, 16);
    report.AppendString(content.searchType);
    report.AppendNewLine();
    report.AppendString("Search Scope: ", NxRichTextDocument::bold, 16);
    report.AppendString(content.scope);
    report.AppendNewLine();
    report.AppendCharLine(80, NxRichTextDocument::plain, '_');
    const std::array<size_t, 4> widths = FindReportColumnWidths(content.rows);
    for (size_t column = 0; column < 4; ++column)
        report.AppendString(NxStrings::Get(kColumnTitleIds[column]), NxRichTextDocument::bold,
                            static_cast<uint32_t>(widths[column]));
    report.AppendNewLine();
    for (const auto& row : content.rows) {
        for (size_t column = 0; column < 4; ++column)
            report.AppendString(Cut(row[column]), NxRichTextDocument::plain, static_cast<uint32_t>(widths[column]));
        report.AppendNewLine();
    }
}
