// Texts of the workspace tree and its pane: the folder captions and the search row's tips.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kTreeStrings[] = {
    // Folders of the strategy's node.
    {210, "I/O Units"},
    {211, "Subroutines Included"},
    {212, "Charts"},
    {213, "Numeric Variables"},
    {214, "String Variables"},
    {215, "Numeric Tables"},
    {216, "String Tables"},
    {230, "Control Engines"},
    {2850, "Pointer Variables"},
    {2851, "Pointer Tables"},
    // Folders of an I/O unit's node.
    {219, "E/Rs"},
    {220, "PIDs"},
    // The search row.
    {3139, "Find Next (F3)"},
    {3140, "Find Previous (Shift + F3)"},
    {3141, "Search for items within the tree"},
    // Tag database files.
    {3124, "Velk Tag Database Files (*.vtg)|*.vtg||"},
    {3125, "Import I/O Units from a Velk Tag Database"},
    {3126, "Export I/O Units to a Velk Tag Database"},
    {3127, "An error occurred while writing to the tag database. Operation aborted."},
};

} // namespace

NX_REGISTER_STRINGS(kTreeStrings)
