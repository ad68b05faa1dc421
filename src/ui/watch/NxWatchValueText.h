#pragma once
// What a value the debugger engine read for a watch row shows: the record of the row's kind
// turned into the texts of the IVAL and XVAL cells of the row itself or of its portion rows.
// The pointer table's re-targeting is the document's (NxWatchDoc); everything else is here, and
// needs no widget. How a record reads follows the read kind the row was asked with.

#include "core/NxLumenString.h"
#include "ui/watch/NxWatchRows.h"
#include "ui/watch/NxWatchValueState.h"

#include <cstdint>
#include <vector>

class NxDebugRecord;

// Display-format bits: integers in hex, strings as hex bytes, integers in binary.
namespace NxWatchFormat {
inline constexpr uint32_t kHexIntegers = 1;
inline constexpr uint32_t kHexStrings = 2;
inline constexpr uint32_t kBinaryIntegers = 4;
} // namespace NxWatchFormat

// One cell to write: the row at the scan row plus the offset, column 2 (IVAL) or 3 (XVAL).
// Text cells compare and write trimmed; a string's cell keeps its blanks (asIs).
struct NxWatchCellWrite {
    int offset = 0;
    int column = 2;
    NxLumenString text;
    bool asIs = false;
    NxWatchValueState state = NxWatchValueState::kPlain;
};

namespace NxWatchValueText {

inline constexpr const char* kNoValue = "--------";
inline constexpr const char* kNullText = "NULL";

// The cells the record read for the row at scanRow fills (its portion rows follow it when it is
// expanded); kind is the read kind the row was read with. chartAutoStepping answers whether the
// chart with that id has its window open and auto-steps. Records other than the kind's, and
// empty records, write nothing.
std::vector<NxWatchCellWrite> Format(const NxDebugRecord& record, int64_t lParam, NxWatchReadKind kind,
                                     const NxWatchItems& rows, int scanRow, uint32_t displayFormat,
                                     bool chartAutoStepping);

// The pieces, for the tests.
NxLumenString Int32Text(const NxLumenString& reply, uint32_t displayFormat);
NxLumenString Int64Text(const NxLumenString& reply, uint32_t displayFormat);
NxLumenString StringText(const char* text, size_t length, uint32_t displayFormat);
NxLumenString ChartStatusText(uint32_t status);
NxLumenString CommHandleStatusText(int32_t status);

} // namespace NxWatchValueText
