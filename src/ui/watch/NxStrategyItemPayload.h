#pragma once
// What a strategy item dragged from the workspace tree carries to a watch window: a record of
// values that names the item (its type mask, id and scope, its name, the elements of a table,
// the value kinds a watch can show) and the strategy it belongs to. The receiver resolves the
// record through the strategy database, so a payload outlives nothing: one from another
// strategy, or naming an item that has gone, resolves to nothing.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "core/NxWatchType.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <vector>

class NxLumenItem;

inline constexpr const char* kStrategyItemMimeType = "application/x-velkcontrol-strategy-item";

struct NxStrategyItemRecord {
    NxTypeMask mask;
    int32_t id = -1;
    int32_t scopeKind = 0;
    int32_t scopeId = -1;
    NxLumenString name;
    int32_t elements = 0; // tables: the number of elements; 0 otherwise
    std::vector<NxWatchType> watchTypes;
    NxLumenString strategyPath; // the strategy file the item belongs to
};

// The record of an item of the scope in the strategy at the path.
NxStrategyItemRecord NxRecordOfItem(NxLumenItem& item, int scopeKind, int scopeId,
                                    const NxLumenString& strategyPath);
QByteArray NxEncodeStrategyItem(const NxStrategyItemRecord& record);
// The record of a payload; nothing for one that is cut short, of another format or bounds.
std::optional<NxStrategyItemRecord> NxDecodeStrategyItem(const QByteArray& payload);
// A copy of the item the payload names in the open strategy (the caller owns it); null for a
// bad payload, a payload of another strategy, and an item that is no longer there.
std::unique_ptr<NxLumenItem> NxResolveStrategyItem(const QByteArray& payload);
