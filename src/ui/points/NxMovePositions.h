#pragma once
// What the move and copy dialog offers, decided without the window: the item it moves or
// copies (a module, a channel of a channel-based unit or a point of an older unit), its caption
// and prompt, the unit kinds that can take it, and the rows of free positions of a target unit.

#include "core/NxTypeMask.h"

#include <string>
#include <vector>

class NxIoUnit;

namespace NxMovePositions {

enum class Mode { module, channel, point };

// The item and what the dialog learns of it when it opens.
struct Item {
    int sourceUnitId = -1;
    // Module mode: the definition id of the source module slot; otherwise the point's id.
    int itemId = -1;
    // Module mode: the module slot's kind; otherwise the point's kind.
    NxTypeMask kind;
    int copy = 0;
    Mode mode = Mode::point;
    // Module mode: the source module position; otherwise the source channel.
    int slotIndex = -1;
    // The module type id of the source module (module and channel mode).
    int sourceModuleTypeId = -1;
    // The number of points of the source module's definition (1 when it is not known).
    int sourcePointCount = 1;
    // The point's definition id (channel and point mode; -1 when not known).
    int pointDefinitionId = -1;
};

// The item of the constructor's arguments, its mode told by the source unit.
Item MakeItem(int sourceUnitId, int itemId, const NxTypeMask& kind, int copy, int moduleMode, int slotIndex);
// Looks the source up and fills the source module type, the point count and the point's kind and
// definition; returns the caption and sets the prompt.
std::string Describe(Item& item, std::string& prompt);
// The kinds of unit the item may go to (empty: none).
NxTypeMask CompatibleUnitKinds(const Item& item);

struct Row {
    std::string text;
    // Module mode: the module position. Otherwise the free channel, or -1 for a heading.
    int data = -1;
    bool heading = false;
};
// The rows of the target unit's free positions that can take the item.
std::vector<Row> PositionRows(const Item& item, const NxIoUnit& target);

bool IsChannelBased(const NxTypeMask& unitKind);
// A PID loop of the strategy uses the point.
bool UsedByPidLoop(int pointId, const NxTypeMask& pointKind);
// An event/reaction of the strategy uses the point.
bool UsedByEventReaction(int pointId);

} // namespace NxMovePositions
