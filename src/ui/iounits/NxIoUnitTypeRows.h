#pragma once
// What the I/O unit editor's type list shows, decided without a widget: the unit types offered
// in add mode (file order, filtered by the strategy's feature flags and controller redundancy,
// with blank headings before the product groups) and in edit mode (the current type and the
// types the unit may change to), and which rows of the editor a type shows.

#include "core/NxTypeMask.h"

#include <cstdint>
#include <string>
#include <vector>

class NxIoUnitAddressDefinition;
class NxIoUnitDefinitionList;

struct NxIoUnitTypeRow {
    enum class Kind { type, heading, olderProducts };
    Kind kind = Kind::type;
    std::string text;
    std::string second;                              // the type's description
    const NxIoUnitAddressDefinition* type = nullptr; // for Kind::type
};

namespace NxIoUnitTypeRows {

inline constexpr uint32_t kShowsOlderProducts = 0x2; // strategy feature flag
inline constexpr uint32_t kRedundancy = 0x40;        // strategy feature flag
inline constexpr const char* kOlderProductsText = "Looking for older products?";

std::vector<NxIoUnitTypeRow> ForAdd(const NxIoUnitDefinitionList& types, uint32_t featureFlags);
std::vector<NxIoUnitTypeRow> ForEdit(const NxIoUnitDefinitionList& types, uint64_t unitType,
                                     const NxTypeMask& unitMask);

// The rows a type shows in the editor.
bool ShowsTemperatureRow(const NxIoUnitAddressDefinition* type);
bool ShowsWatchdogRow(const NxTypeMask& unitMask);
bool ShowsLoopback(const NxIoUnitAddressDefinition* type, const NxTypeMask& unitMask);

} // namespace NxIoUnitTypeRows
