#pragma once
// What the Find and the Find and Replace windows share in choosing what to look for: the type
// list with "All Valid Types" first, the names of a type in the window's scope, the chart list,
// the command lists, and moving the Type choice to a chosen name's own type.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <cstdint>
#include <vector>

class NxDocument;
class NxInstructionDefinition;
class NxTypeMaskCombo;
class QComboBox;

namespace NxFindCriteria {

// Every kind but the numeric and string literals.
NxTypeMask AllValidTypesMask();
// The type list of a window: "All Valid Types" then every type-mask definition that meets it
// and the feature flags.
void ListTypes(uint32_t featureFlags, std::vector<NxTypeMask>& masks, std::vector<NxLumenString>& names);

// The strategy document (scope kind 1) or the subroutine's document (2), or null.
NxDocument* ScopeDocument(int scopeKind, int scopeId);
uint32_t ScopeFeatureFlags(int scopeKind, int scopeId);

// Refills the combo box (and its field's masks) with the items of the mask in the window's
// scope; item data: the item id.
void FillNames(QComboBox& combo, NxTypeMaskCombo& field, const NxTypeMask& mask, int scopeKind, int scopeId);
// The strategy's charts (item data: the chart id), or the subroutine's title alone.
void FillCharts(QComboBox& combo, int scopeKind, int scopeId);
// The actions (or conditions) the scope may use; item data: the definition.
void FillCommands(QComboBox& combo, bool actions, int scopeKind, int scopeId);
const NxInstructionDefinition* SelectedCommand(const QComboBox& combo);
// The entry whose data is the definition; -1 when none.
int FindCommandEntry(const QComboBox& combo, const NxInstructionDefinition* definition);

// The Type entry for a chosen item of the mask while the Type list stands on "All Valid Types":
// entry 1 with two entries or fewer; for a pointer the entry named as the pointer kind (-1
// without one); else the first entry from 1 on that meets the item's kinds (-1 without one).
int TypeEntryForItem(const std::vector<NxTypeMask>& masks, const std::vector<NxLumenString>& names,
                     const NxTypeMask& itemMask);

// The mask a search uses: the Type entry's mask, or the chosen name's own mask for a pointer or
// a point kind.
NxTypeMask SearchMask(const NxTypeMask& typeMask, const NxTypeMask& nameMask);

// The selected entry's item data as an id (-1 without a selection).
int SelectedId(const QComboBox& combo);

} // namespace NxFindCriteria
