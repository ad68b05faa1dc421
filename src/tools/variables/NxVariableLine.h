#pragma once
// One line of a variables file read into the item it describes:
//     KEYWORD, name, "description", the kind's fields
// Each field has a fixed place per kind (the places the export writes). A line is rejected
// (no item) for an unknown keyword, a missing, malformed or reserved name, a missing or too
// long description, and a double quote in the description or in a string value. A faulty
// field after the description is reported and takes the kind's default, and the line still
// makes its item: initialisation on download, value 0 or empty, a string width of the value's
// length (at least 1), a table length of 1, a pointer to the kind its keyword names.

#include "core/NxLumenString.h"
#include "items/NxLumenVariable.h"
#include "items/NxPublicAccessRepresentation.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class NxDataDude;

struct NxVariableLine {
    // The item of the line, global in the strategy scope, without an id; null when rejected.
    std::unique_ptr<NxLumenVariable> item;
    // The public-access groups of the line, tagged with the item's kind; numbers as given.
    std::vector<std::unique_ptr<NxPublicAccessRepresentation>> representations;
};

// Reads one line (no line end). Every fault goes to report, in the order found. The database
// resolves a pointer's initial item by name in the strategy scope.
NxVariableLine ReadVariableLine(std::string_view line, NxDataDude& database,
                                const std::function<void(const NxLumenString&)>& report);
