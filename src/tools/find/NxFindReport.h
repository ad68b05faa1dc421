#pragma once
// The Find window's result list as a report: the search criteria, then the rows as a table of
// fixed-width columns. What the window shows at the time of printing is handed in; the report
// does not depend on the window afterwards.

#include "core/NxLumenString.h"

#include <array>
#include <vector>

class NxRichTextDocument;

struct NxFindReportContent {
    // The searched item, command or search ("Find " + subject is the window title).
    NxLumenString subject;
    NxLumenString searchType; // "Operand - Float Variable \"fSpeed\"", ...
    NxLumenString scope;      // "Global" or "Local - Chart \"Main\""
    // Every row of the list, the summary row last.
    std::vector<std::array<NxLumenString, 4>> rows;
};

// The column widths: the longest cell of each column over every row but the last (the summary),
// cells cut to 99 characters, plus 3; at least the title's length plus 3.
std::array<size_t, 4> FindReportColumnWidths(const std::vector<std::array<NxLumenString, 4>>& rows);

// Writes the report into the document (its title included); the caller shows it.
void WriteFindReport(NxRichTextDocument& report, const NxFindReportContent& content);
