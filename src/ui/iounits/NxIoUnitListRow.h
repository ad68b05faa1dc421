#pragma once
// The cells of one row of the "Configure I/O Units" list, decided without a widget (one blank for
// a cell with nothing to show): name, type,
// port, address, watchdog, enabled, reference count and description.

#include <string>
#include <vector>

class CStrategyDoc;
class NxIoUnit;

namespace NxIoUnitListRow {

inline constexpr int kColumnCount = 8;
inline constexpr int kRefCountColumn = 6;
// The string ids of the column headings, in column order.
inline constexpr int kHeadingIds[kColumnCount] = {132, 139, 141, 142, 143, 289, 137, 181};

std::vector<std::string> Cells(const NxIoUnit& unit, CStrategyDoc* document);

} // namespace NxIoUnitListRow
