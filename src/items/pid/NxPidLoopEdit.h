#pragma once
// What the PID loop editors edit and how the strategy takes it. An editor (NxDlgEditPID2 for
// the loops of the newer units, NxDlgEditPID for those of the older units) fills a working loop
// from the stored one (or the defaults of a new loop), checks what the user typed into it and
// hands it to ApplyPidLoopEdit, which decides whether anything changed and writes a new or
// changed loop into the strategy database with its references, its tree node, the unit's
// reference and the strategy's flags. The editor never changes the strategy itself.

#include "items/NxUnitItemCommit.h"
#include "items/pid/NxPidLoop.h"

#include <cstdint>
#include <memory>

class NxIoUnitChangeNotify;

struct NxPidLoopEdit {
    // 1 adds a loop to the unit, 0 edits the loop with m_nLoopId.
    int m_bNew = 0;
    int m_nUnitId = -1;
    uint8_t m_byPIDIndex = 0;
    // The edited loop's id; after a successful apply, the id of the stored loop.
    int m_nLoopId = -1;
    // Told (message 2035) when a loop was added to its unit; null: nobody to tell.
    NxIoUnitChangeNotify* m_pNotify = nullptr;
};

// A copy of the stored loop with the id (both kinds), or null.
std::unique_ptr<NxPidLoop> FindStoredPidLoop(int loopId);

// What the working loop changes against the stored loop: the fields of the loop's own kind
// (the older form compares only what it edits), names and descriptions compared with case.
NxItemChange ComparePidLoops(const NxPidLoop& stored, const NxPidLoop& working);

// Stores the working loop: nothing when an edited loop is unchanged; else the name checks (for
// a new loop, or a name that changed other than in letter case), then the loop is added (with
// a new id, its tree node, one reference of its own on its unit and the unit's notify target
// told) or written back (its old references given back first), takes the references of its
// input, setpoint and output, hands its id to the application's pending new item of a PID kind
// (a new loop), and marks the strategy modified and, unless only the description changed, in
// need of a compile. Nothing is written on any refusal; the name refusals are the editor's
// 449, 320 and 2920.
NxItemApplyResult ApplyPidLoopEdit(NxPidLoopEdit& edit, NxPidLoop& working);

// The tuning a PID view read back from the engine, for "Save Tuning".
struct NxPidTuning {
    float gain = 0;
    float tuneI = 0;
    float tuneD = 0;
    float scanRate = 0;
    float feedForward = 0;
    float feedForwardGain = 0;
    float minOutputChange = 0;
    float maxOutputChange = 0;
    float outputWhenInputLow = 0;
    float outputWhenInputHigh = 0;
};

enum class NxPidTuningResult { saved, noStrategy, notSaved };

// Writes the tuning into the strategy's loop of the id and saves the strategy database at once,
// the strategy being live. noStrategy when no strategy is open (nothing written); notSaved when
// the strategy has no such loop, the database refused the loop's update or could not be saved.
NxPidTuningResult StorePidTuning(int loopId, const NxPidTuning& tuning);
