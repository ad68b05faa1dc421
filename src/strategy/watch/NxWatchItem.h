#pragma once
// One row of a watch window: a strategy item, a portion of one, a table element, a group of an
// I/O unit's members or a placeholder. The watch document owns its rows in row order and keeps
// them in its .wth file (NxWatchFile); the fields are those the file stores, in its order.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "core/NxTypeMaskWords.h"
#include "platform/archive/NxObject.h"
#include "strategy/watch/NxGapArray.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Tree-line codes of m_arrTreeGlyphs: one per tree level, the image the list draws there.
namespace NxWatchGlyph {
inline constexpr uint8_t kCollapsedTop = 0;
inline constexpr uint8_t kCollapsedChild = 1;
inline constexpr uint8_t kExpandedTop = 2;
inline constexpr uint8_t kLine = 3;   // an ancestor with later siblings
inline constexpr uint8_t kBranch = 4; // a child that is not the last
inline constexpr uint8_t kLeaf = 5;
inline constexpr uint8_t kCorner = 6; // the last child
inline constexpr uint8_t kExpandedChild = 7;
inline constexpr uint8_t kBlank = 8; // an ancestor that was the last child
} // namespace NxWatchGlyph

class NxWatchItem : public NxObject {
    NX_DECLARE_SERIAL(NxWatchItem)
public:
    NxWatchItem() = default;
    NxWatchItem(const NxWatchItem& other) : NxObject(other) { CopyFrom(other); }
    NxWatchItem& operator=(const NxWatchItem&) = delete;

    // Assigns every field (the tree codes too) from the other item.
    void CopyFrom(const NxWatchItem& other);
    std::unique_ptr<NxWatchItem> Clone() const { return std::make_unique<NxWatchItem>(*this); }
    void Serialize(NxArchive& ar) override;

    NxLumenString m_strName;
    NxLumenString m_strAttribute;
    int32_t m_Id = -1;
    NxTypeMask m_TypeMask;
    int32_t m_bIsLumenItem = 0;
    uint32_t m_uWatchMask = 0;
    int32_t m_nTableFirstIndex = -1;
    int32_t m_nTableLastIndex = -1;
    int32_t m_nTableIndex = -1;
    int32_t m_nChannel = -1;
    int32_t m_nTreeLevel = -1;
    int32_t m_bLastAtThisLevel = 1;
    // 0 no children, 1 collapsed, 2 expanded.
    int32_t m_nExpansionState = 0;
    int32_t m_bHasValueToScan = 0;
    std::vector<uint8_t> m_arrTreeGlyphs;
    // The current row's mark; never stored.
    int32_t m_bCurrentRow = 0;

private:
    // The eight integers the file stores after the watch mask, in their order.
    std::array<int32_t*, 8> IntegerFields();
};

// The rows of a watch window in row order. Expanding a row inserts its children in the middle of
// a list that may hold tens of thousands of rows; the gap array moves only the rows between one
// change and the next instead of every row after the change.
using NxWatchItems = NxGapArray<std::unique_ptr<NxWatchItem>>;

// The kind sets of watch rows: a mask "has" a set when they share a bit.
namespace NxWatchKinds {
namespace words = NxTypeMaskWords;
// One set a line, read as a table.
// clang-format off
inline NxTypeMask Chart() { return NxTypeMask(0, words::kChart, 0, 0, 0); }
inline NxTypeMask IoUnit() { return NxTypeMask(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh); }
inline NxTypeMask DigitalPoint() { return NxTypeMask(words::kDigitalInputsOrOutputs, 0, 0, 0, 0); }
inline NxTypeMask DigitalFeature() { return NxTypeMask(words::kDigitalFeatures, 0, 0, 0, 0); }
inline NxTypeMask AnalogPoint() { return NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0); }
inline NxTypeMask EventReaction() { return NxTypeMask(0, words::kEventReactions, 0, 0, 0); }
inline NxTypeMask PidLoop() { return NxTypeMask(0, words::kLegacyPidLoop, 0, 0, 0); }
inline NxTypeMask PidLoopInspect() { return NxTypeMask(0, words::kPidLoops, 0, 0, 0); }
inline NxTypeMask NumericVariable() { return NxTypeMask(0, 0, 0, words::kNumericVariables, 0); }
inline NxTypeMask StringVariable() { return NxTypeMask(0, 0, 0, words::kStringVariable, 0); }
inline NxTypeMask CommHandle() { return NxTypeMask(0, 0, 0, words::kCommunicationHandle, 0); }
inline NxTypeMask Pointer() { return NxTypeMask(0, 0, 0, words::kPointer, 0); }
inline NxTypeMask NumericTable() { return NxTypeMask(0, 0, 0, words::kNumericTables, 0); }
inline NxTypeMask StringTable() { return NxTypeMask(0, 0, 0, words::kStringTable, 0); }
inline NxTypeMask PointerTable() { return NxTypeMask(0, 0, 0, words::kPointerTable, 0); }
// Points of a group row: digital, digital feature and analog kinds.
inline NxTypeMask PointSet() { return NxTypeMask(words::kDigitalPoints, words::kAnalogInputOrOutput, 0, 0, 0); }
// clang-format on

inline bool Has(const NxTypeMask& mask, const NxTypeMask& set) { return mask.Intersects(set); }
// A table row: exactly the pointer table, all string-table bits, or any numeric-table bit.
bool IsTable(const NxTypeMask& mask);
} // namespace NxWatchKinds

// What the debugger engine reads for a watch row, and so which record comes back and how its
// value reads. Decided once from the row's kind (ReadKindOf) when the row is handed to the
// engine; the engine's read and the value's text both follow it.
enum class NxWatchReadKind : uint8_t {
    kNone, // a kind the engine does not read: it answers with an empty record
    kPointer,
    kInteger32Variable,
    kInteger64Variable,
    kFloatVariable,
    kTimerVariable,
    kStringVariable,
    kCommunicationHandle,
    kDigitalPoint,
    kAnalogPoint,
    kPidLoop,
    kOlderPidLoop, // its mode word reads the other way round
    kEventReaction,
    kInteger32TableElement,
    kInteger64TableElement,
    kFloatTableElement,
    kStringTableElement,
    kChartStatus,
    kPointerTableElement,
};

namespace NxWatchKinds {
// The read of a row of the kind: the first that applies of a pointer, the variables, a
// communication handle, the points, PID loops, event/reactions, the table elements, a chart, and
// (only for exactly that kind) the pointer table.
NxWatchReadKind ReadKindOf(const NxTypeMask& mask);
} // namespace NxWatchKinds

// Group masks of an I/O unit's portions: bit 31 marks a group row's watch mask, the other bits
// are the group's (NxIoUnit::kWatchPoints, kWatchPidLoops, kWatchEventReactions).
namespace NxWatchGroup {
inline constexpr uint32_t kFlag = 0x80000000u;
inline constexpr uint32_t kAllPortions = ~kFlag;
} // namespace NxWatchGroup
