// The Find window's result report: criteria lines, column widths and the table.

#include "fakes/NxRecordingReport.h"
#include "tools/find/NxFindReport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Rows = std::vector<std::array<NxLumenString, 4>>;

// A width is the longest cell or title plus three blanks. "Chart" gives 5 + 3 = 8 and
// "SetVariableTrue" 15 + 3 = 18; a cell of 120 characters counts as 99 and gives 102. The last row
// is the summary, whose 22 characters would otherwise widen the first column.
TEST(FindReport, ColumnWidthsFollowTheLongestCellButNotTheSummary) {
    const NxLumenString longName(120, 'x');
    struct Case {
        const char* name;
        Rows rows;
        std::array<size_t, 4> widths;
    } cases[] = {
        {"titles win over short cells", {{"A", "B", "1", " "}, {"0 occurrence(s) found.", " ", " ", " "}}, {8, 13, 11, 10}},
        {"long cells",
         {{"Main chart", "Fill the tank", "12345678901", "SetVariableTrue"}, {"1 occurrence(s) found.", " ", " ", " "}},
         {13, 16, 14, 18}},
        {"cells cut to 99 characters", {{longName, "B", "1", " "}, {"1 occurrence(s) found.", " ", " ", " "}},
         {102, 13, 11, 10}},
        {"only the summary row", {{"0 occurrence(s) found.", " ", " ", " "}}, {8, 13, 11, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindReportColumnWidths(c.rows), c.widths) << c.name;
}

TEST(FindReport, WritesCriteriaAndTable) {
    NxRecordingReport report;
    NxFindReportContent content;
    content.subject = "nCount";
    content.searchType = "Operand - Integer 32 Variable \"nCount\"";
    content.scope = "Local - Chart \"Main\"";
    content.rows = {{"Main", "Fill Tank", "10", "Move command"}, {"1 occurrence(s) found.", " ", " ", " "}};
    WriteFindReport(report, content);
    EXPECT_EQ(report.Title(), "Find nCount");
    const std::string text = report.Text();
    // Skips the heading before the criteria, so that the exact comparison starts at the first
    // label.
    const std::string body = text.substr(text.find("Search Type"));
    // "Move command" makes the last column 12 + 3 = 15 wide. The summary overruns its 8 character
    // column uncut, and the three blank cells after it are still padded to 13, 11 and 15.
    EXPECT_EQ(body, "Search Type:    Operand - Integer 32 Variable \"nCount\"\r\n"
                    "Search Scope:   Local - Chart \"Main\"\r\n" +
                        std::string(80, '_') +
                        "\r\n"
                        "Chart   Block Name   Block ID   Command        \r\n"
                        "Main    Fill Tank    10         Move command   \r\n"
                        "1 occurrence(s) found." + std::string(13 + 11 + 15, ' ') + "\r\n");
    EXPECT_EQ(text.find("TITLE:    Search Results For \"nCount\"\r\n"), 0u) << text.substr(0, 60);
    // Style 1 is counted as bold. The check is a lower limit, so further bold runs, for instance
    // in the heading, do not break it.
    const auto bold = std::count_if(report.Runs().begin(), report.Runs().end(),
                                    [](const NxRecordingReport::Run& run) { return run.style == 1; });
    EXPECT_GE(bold, 6) << "the two labels and the four titles";
}

} // namespace
