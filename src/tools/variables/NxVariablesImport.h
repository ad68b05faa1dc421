#pragma once
// The variables CSV import: the lines of a variables file (NxVariableLine) become variables and
// tables of the strategy scope. A name the strategy does not have yet adds the item; a name of
// an item of the same kind matches it: the item is written back when it differs, and the line's
// public-access groups are merged into the strategy's representations (a group numbered 0 gets
// the item's next number). A name of an item of another kind is reported and leaves that item
// alone. Every line's outcome goes to the report, "Variables Import Report".

#include "tools/NxImportReport.h"

#include <QString>

#include <string_view>

inline constexpr char kVariablesImportReportTitle[] = "Variables Import Report";

struct NxVariablesImportCounts {
    int added = 0;
    int modified = 0;
};

// Reads every line of the text (line ends "\n"; empty lines are passed over) into the
// strategy, reporting as it goes; no summary.
NxVariablesImportCounts ImportVariablesText(std::string_view text, NxImportReport& report);
// Reads the file at the path (an unreadable file reads as empty); when anything was added or
// modified, marks the strategy document modified and needing a compile; then reports the
// summary and shows the report.
NxVariablesImportCounts ImportVariables(const QString& path, NxImportReport& report);
