#pragma once
// "Also Apply To" of the Configure Properties dialog: an edited appearance defaults record is
// given to further owners when the dialog's OK ends.

#include "core/NxLumenDefaults.h"

struct NxDefaultsTargets {
    // The program-wide record, which is also written to the settings.
    int programWide = 0;
    // The open strategy's record; the strategy is then modified.
    int strategy = 0;
    // Every chart of the strategy: open charts take it at once and repaint; the others are
    // opened, changed, saved and closed.
    int allCharts = 0;
};

// Gives the record (every field but each owner's kind) to the checked owners; owners that do
// not exist (no strategy open) are passed over.
void ApplyDefaultsToOwners(const NxLumenDefaults& edited, const NxDefaultsTargets& targets);
