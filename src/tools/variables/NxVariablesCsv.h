#pragma once
// The variables CSV export: every variable and table of the strategy scope, one line each,
// category by category (numeric variables, string variables, communication handles, numeric
// tables, string tables, pointer variables, pointer tables), in the database's order:
//     KEYWORD, name, "description", the kind's fields
// through the text-file writer. Quoted fields carry no escape, so an item whose description
// holds a double quote cannot be written as a line the import reads back: it is left out and
// named in the result instead of being written broken.

#include "core/NxLumenString.h"

#include <QString>

#include <vector>

struct NxVariablesExport {
    // The file was written and replaced the one at the path.
    bool written = false;
    // Why it was not, in the file writer's words.
    QString errorText;
    // The items left out, by name.
    std::vector<NxLumenString> skipped;
};

NxVariablesExport ExportVariables(const QString& path);
// The lines of the export as text (line ends as written: "\n").
std::string FormatVariablesExport(std::vector<NxLumenString>* skipped = nullptr);
