#pragma once
// The cursors of the flowchart tools by their ids: the system's standard cursors by their
// numbers, and the tools' own (148 no entry, 155 breakpoint hand, 472 arrow with a four-way
// cross, 473 four-way cross, 3100 open hand, 3101 closed hand).

#include <QCursor>

namespace NxCursorId {
inline constexpr int kArrow = 32512;
inline constexpr int kCross = 32515;
inline constexpr int kSizeNwse = 32642;
inline constexpr int kSizeNesw = 32643;
inline constexpr int kSizeWe = 32644;
inline constexpr int kSizeNs = 32645;
inline constexpr int kSizeAll = 32646;
inline constexpr int kNoEntry = 148;
inline constexpr int kBreakpointHand = 155;
inline constexpr int kArrowMove = 472;
inline constexpr int kMove = 473;
inline constexpr int kOpenHand = 3100;
inline constexpr int kClosedHand = 3101;
} // namespace NxCursorId

// The cursor with the id; the arrow for an unknown id.
QCursor NxToolCursor(int id);
