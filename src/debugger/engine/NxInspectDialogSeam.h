#pragma once
// What the debugger engine asks of a live inspection dialog that registered
// with it (NxDebugDude::RegisterInspectDialog): the inspection fields that say
// which item it shows and how, and the handshake flag. The dialog base (user
// interface) implements it.
//
// Threads: the engine reads the dialog from its own thread. The dialog fills
// the fields before it registers; afterwards its own thread changes only
// m_bWantsValues, the table position fields (atomic) and the inspected name
// (under its lock: SetInspectName). A dialog keeps its window until it has
// unregistered (NxDebugDude::UnregisterInspectDialog returns only when the
// engine no longer serves it).

#include "core/NxFileName.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <mutex>

class NxEventDefinition;
class NxReactionDefinition;

// What an event/reaction inspection reads besides the event/reaction itself.
// Empty names: no such part.
struct NxEventReactionParts {
    NxLumenString unitName;
    NxTypeMask unitKind;
    NxLumenString pointNames[2];
    NxLumenString pidLoopName;
    const NxEventDefinition* event = nullptr;
    const NxReactionDefinition* reaction = nullptr;
};

class NxInspectDialogSeam {
public:
    virtual ~NxInspectDialogSeam() = default;

    // The dialog's window, which receives WM_DEBUG_INSPECT_VALUES; null once it
    // no longer exists.
    virtual QObject* GetWindow() = 0;
    // The id of the item the dialog shows; -1 when none.
    virtual int GetInspectedItemId() const = 0;
    // True while the dialog's window is minimized: it gets no values then.
    virtual bool IsMinimized() const { return false; }
    // The sections of an I/O unit read in sections, as 22 flags in the order of
    // the sectioned record: the unit inspection dialog sets those of its page,
    // the View I/O Units dialog the first; any other dialog leaves them 0.
    virtual void GetSectionRequest(int32_t* /*flags*/) const {}
    // True when a point dialog's channel-type entry is set (the point is read
    // with its quality values).
    virtual bool IsChannelTypeSet() const { return false; }
    // The chart status dialog's current list row; 0 for any other dialog.
    virtual int GetChartStatusRow() const { return 0; }
    // The event/reaction dialog's unit, points, PID loop and definitions.
    virtual NxEventReactionParts GetEventReactionParts() const { return {}; }

    // The inspected item's name without sigil; the chart status dialog sets the
    // chart to read next and the poll empties it after each read.
    NxLumenString GetInspectName() const {
        std::lock_guard lock(m_inspectNameMutex);
        return m_strInspectName;
    }
    void SetInspectName(const NxLumenString& name) {
        std::lock_guard lock(m_inspectNameMutex);
        m_strInspectName = name;
    }

    // ---- What the dialog works on ----
    NxTypeMask m_InspectMask;
    int32_t m_bInspectIsParam = 0;
    int32_t m_nInspectScope = -1; // -1: the strategy; below -1 a subroutine
    NxFileName m_InspectSubroutinePath;
    int32_t m_nInspectParamIndex = -1;
    // The page of the I/O unit dialog: 0 channels or points, 1 PID loops, 2
    // event/reactions, 3 information.
    int32_t m_nInspectPage = 0;
    // The table dialogs' range and position; the poll steps m_nTableNextIndex.
    std::atomic<int32_t> m_nTableRangeFirst{0};
    // -1 for numeric tables: as many as fit.
    std::atomic<int32_t> m_nTableRangeLast{0};
    std::atomic<int32_t> m_nTableNextIndex{0};
    std::atomic<int32_t> m_nTableSize{0};
    std::atomic<int32_t> m_nTableWidth{0};

    // Wants values: 1 after construction and after registering; the poll clears
    // it when it posts a record, the dialog sets it again when it has handled the
    // record.
    std::atomic<int32_t> m_bWantsValues{1};

protected:
    NxLumenString m_strInspectName;
    mutable std::mutex m_inspectNameMutex;
};
