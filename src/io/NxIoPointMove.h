#pragma once
// A point taking another channel, or copied into a free one: the spin move of the older point
// list and the OK of the move and copy dialog. The window asks its questions first and hands
// over what the user chose; these functions build the changed point and the units' slots and
// write them through CommitPointMoves, so a write the database refuses leaves the strategy as it
// was.

#include "core/NxTypeMask.h"

#include <string>

class NxAnalogModuleDefinitionList;
class NxDigitalModuleDefinitionList;
class NxIoPoint;
class NxIoUnit;

namespace NxIoPointMove {

enum class Result {
    done,
    notFound, // the point or a unit is not in the strategy (nothing changed)
    refused,  // the database refused a write; everything was put back
};

// Moves the point along its own unit to the free channel target. On a unit whose channels take
// the module definition of their position, the point takes the target channel's. unit is the
// caller's copy of the stored unit; it holds the moved slots afterwards. The strategy is left
// for the caller to mark, as NxUnitItemCommit::MoveToPosition leaves it.
Result AlongUnit(NxIoUnit& unit, const NxIoPoint& point, int target);

// What the user chose for a point going to another module.
struct Choice {
    // The analog point's new definition; -1 keeps its own.
    int definitionId = -1;
    // The analog point is left unscaled with the range and units below.
    bool defaultScaling = false;
    float rangeLow = 0;
    float rangeHigh = 0;
    std::string units;
    // The digital point loses its features (the destination module has none).
    bool dropFeatures = false;
};

struct Move {
    int pointId = -1;
    NxTypeMask kind;
    int sourceUnitId = -1;
    int targetUnitId = -1;
    int targetChannel = -1;
    Choice choice;
};

// Moves the point to the target unit's channel. An analog point of a module-based unit whose
// definition the destination unit does not take gets the definition of the same code the unit
// takes; a digital point takes the definition of a channel sharing its module's, or one of its
// features the destination unit takes. On success the strategy is marked modified and in need
// of a compile.
Result ToChannel(const Move& move);

struct Copy {
    int pointId = -1;
    NxTypeMask kind;
    int sourceUnitId = -1;
    int targetUnitId = -1;
    int channel = -1;
    // The number of points of the source module's definition (the limit on a channel-based
    // unit whose module is not known).
    int sourcePointCount = 1;
};

enum class CopyResult {
    copied,
    notAllowed, // the channel cannot take the point (nothing changed)
    declined,   // the user declined to reuse the channel of a deleted point (nothing changed)
    notFound,
    refused, // the database refused a write; everything was put back
};

// Copies the point into the free channel of the target unit under CopyName, with the module's
// definition when the module is not empty and is another than the point's, and no references.
// The user is asked about reusing the channel of a point deleted since the last save. On success
// the strategy is marked modified and in need of a compile.
CopyResult CopyToChannel(const Copy& copy);

// The name of a copy on the target unit's channel: "%s_%02d%02d", then "%s_%02d%02d_%02d" with
// 1, 2, ... while the strategy has an item of that name. A name stays within the item name
// limit: a long point name is cut to leave room for what follows it.
std::string CopyName(const std::string& name, const NxIoUnit& target, int channel);

// What the window's checks and questions share with the writes.
// The definition id of the module slot holding the channel; -1 without one.
int ModuleIdAt(const NxIoUnit& unit, int channel);
// The channel's slot names a point.
bool SlotHoldsPoint(const NxIoUnit& unit, int channel);
bool IsAnalogKind(const NxTypeMask& kind);
bool IsDigitalKind(const NxTypeMask& kind);
// The definition list of the point kind's modules (inputs or outputs); null without the lists.
NxAnalogModuleDefinitionList* AnalogList(const NxTypeMask& kind);
NxDigitalModuleDefinitionList* DigitalList(const NxTypeMask& kind);

} // namespace NxIoPointMove
