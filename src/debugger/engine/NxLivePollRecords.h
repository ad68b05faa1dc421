#pragma once
// The records the inspection and watch polls post to the windows they serve
// (WM_DEBUG_INSPECT_VALUES, WM_DEBUG_WATCH_VALUES): each holds one record of the live-value
// reads, and the window that receives it owns it with everything it holds.

#include "debugger/engine/NxDebugEvent.h"
#include "debugger/engine/NxIoUnitRecords.h"
#include "debugger/engine/NxLiveValueRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

// One value record of a read, zeroed (or as its type initializes it).
template <class T> class NxPolledRecord : public NxDebugRecord {
public:
    T m_value{};
};

using NxTextPollRecord = NxPolledRecord<NxTextValueRecord>;
using NxStringPollRecord = NxPolledRecord<NxStringValueRecord>;
using NxHandlePollRecord = NxPolledRecord<NxHandleRecord>;
using NxPointPollRecord = NxPolledRecord<NxPointRecord>;
using NxEventReactionPollRecord = NxPolledRecord<NxEventReactionRecord>;
using NxRange4PollRecord = NxPolledRecord<NxRangeRecord4>;
using NxRange8PollRecord = NxPolledRecord<NxRangeRecord8>;
using NxStringTablePollRecord = NxPolledRecord<NxStringTableRecord>;
using NxPointerTablePollRecord = NxPolledRecord<NxPointerTableRecord>;
// A table element of a watch row: the reply text.
using NxElementTextPollRecord = NxPolledRecord<NxLumenString>;

// A block of bytes as the engine sent it: a PID loop (387), an I/O unit's PID loops (395), an
// event/reaction (19).
class NxByteBlockPollRecord : public NxDebugRecord {
public:
    explicit NxByteBlockPollRecord(size_t size) : m_bytes(size, 0) {}
    std::vector<uint8_t> m_bytes;
};

// An I/O unit's record: a small record of the unit's data size, or the sectioned record.
class NxUnitPollRecord : public NxDebugRecord {
public:
    // A small record with the data capacity.
    static std::unique_ptr<NxUnitPollRecord> Small(int dataSize);
    // A sectioned record, zeroed.
    static std::unique_ptr<NxUnitPollRecord> Sectioned();

    bool IsSectioned() const { return m_bSectioned; }
    NxUnitRecordHeader* Header() { return reinterpret_cast<NxUnitRecordHeader*>(m_bytes.data()); }
    NxSectionedUnitRecord* SectionedRecord() {
        return m_bSectioned ? reinterpret_cast<NxSectionedUnitRecord*>(m_bytes.data()) : nullptr;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    NxUnitPollRecord(size_t size, bool sectioned) : m_bytes(size, 0), m_bSectioned(sectioned) {}
    std::vector<uint8_t> m_bytes;
    bool m_bSectioned;
};

// A chart's status bits and block text.
class NxChartStatusPollRecord : public NxDebugRecord {
public:
    // The chart status dialog's list row; 0 for a watch row.
    int32_t m_nRow = 0;
    uint32_t m_nStatus = 0;
    std::unique_ptr<NxLumenString> m_pBlockText = std::make_unique<NxLumenString>();
};
