#pragma once
// The messages the debugger engine posts to the windows it serves. Each is a posted QEvent of
// the message's number that owns its record: a record posted and never delivered is freed with
// its event, and a window that drains its queue (NxDrainDebugEvents) frees every record that
// waited for it.
//
//   WM_DEBUG_CHART_STATUS   1074  chart view       record: the block position text, or none;
//                                                  lParam: the chart status word
//   WM_DEBUG_INSPECT_VALUES 1075  inspection dialog record by dialog kind, or none (no more
//                                                  values follow); lParam: length or 0
//   WM_DEBUG_TASK_STATUS    1076  strategy view    no record; wParam 0 a task status, 1 an
//                                                  abort; lParam: the task status or 0
//   WM_DEBUG_WATCH_VALUES   1077  watch view       record, or none (no more values follow)

#include "core/NxLumenString.h"

#include <QEvent>

#include <cstddef>
#include <cstdint>
#include <memory>

class QObject;

inline constexpr int WM_DEBUG_CHART_STATUS = 1074;
inline constexpr int WM_DEBUG_INSPECT_VALUES = 1075;
inline constexpr int WM_DEBUG_TASK_STATUS = 1076;
inline constexpr int WM_DEBUG_WATCH_VALUES = 1077;

// A record the engine hands to a window; the window owns it from the moment it is posted.
class NxDebugRecord {
public:
    virtual ~NxDebugRecord() = default;
};

// WM_DEBUG_CHART_STATUS's record: the block position text of a running chart.
class NxBlockPositionRecord : public NxDebugRecord {
public:
    explicit NxBlockPositionRecord(NxLumenString text = {}) : m_strPosition(std::move(text)) {}
    NxLumenString m_strPosition;
};

class NxDebugEvent : public QEvent {
public:
    // A message with a record (or none): wParam is the record.
    NxDebugEvent(int message, std::unique_ptr<NxDebugRecord> record, int64_t lParam);
    // A message without a record and with a number as its wParam.
    NxDebugEvent(int message, int64_t wParam, int64_t lParam);
    ~NxDebugEvent() override;

    int Message() const { return static_cast<int>(type()); }
    // The record, or null; TakeRecord hands it over to the receiver.
    NxDebugRecord* Record() const { return m_pRecord.get(); }
    std::unique_ptr<NxDebugRecord> TakeRecord() { return std::move(m_pRecord); }
    // The number of a message without a record; 1 or 0 (a record or none) otherwise.
    int64_t WParam() const { return m_pRecord ? 1 : m_nWParam; }
    int64_t LParam() const { return m_nLParam; }

private:
    std::unique_ptr<NxDebugRecord> m_pRecord;
    int64_t m_nWParam = 0;
    int64_t m_nLParam = 0;
};

// Posts the message to the window (the record is freed at once when the window is null).
void NxPostDebugEvent(QObject* window, int message, std::unique_ptr<NxDebugRecord> record, int64_t lParam);
void NxPostDebugEvent(QObject* window, int message, int64_t wParam, int64_t lParam);
// Removes every message of that number waiting for the window, held ones included, and frees
// its record.
void NxDrainDebugEvents(QObject* window, int message);

// While a long operation's progress window pumps, the user interface holds the messages it is
// given instead of handling them: the message's contents move into a list where they wait, in
// order, until NxReleaseDebugEvents posts them again to their windows (a window destroyed
// meanwhile gets nothing). User-interface thread only.
void NxHoldDebugEvent(QObject* window, NxDebugEvent& event);
void NxReleaseDebugEvents();
// How many messages wait in the list.
size_t NxHeldDebugEventCount();
