// The polls of inspection dialogs and watch views: which read serves which item kind, with
// which record and message parameter, the stepping through tables, and the handshake that keeps
// at most one unhandled record per window.

#include "debugger/engine/NxDebugDude.h"

#include "debugger/engine/NxInspectDialogSeam.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "debugger/engine/NxWatchDocSeam.h"

#include <algorithm>
#include <cstring>

namespace {

NxTypeMask InWord(int word, uint32_t bits) {
    uint32_t words[5] = {};
    words[word] = bits;
    return NxTypeMask(words[0], words[1], words[2], words[3], words[4]);
}

// The numeric-table parameter: the count in the top 8 bits, the first index in the low 24.
int64_t RangeParameter(int32_t count, int32_t first) {
    return static_cast<int32_t>((static_cast<uint32_t>(count) << 24) |
                                (static_cast<uint32_t>(first) & 0xFFFFFF));
}

// The string-table parameter: the length in the top 11 bits, the index in the low 21.
int64_t StringTableParameter(uint32_t length, int32_t index) {
    return static_cast<int32_t>((length << 21) | (static_cast<uint32_t>(index) & 0x1FFFFF));
}

// The position corrections of the table dialogs: back to the first index when below it or past
// the last one.
int32_t WrapTableIndex(int32_t next, int32_t first, int32_t last) {
    if (next < first)
        next = first;
    if (next > last)
        next = first;
    return next;
}

// The unit record the inspection of a unit kind reads into; null when the kind is not read.
std::unique_ptr<NxUnitPollRecord> UnitRecordFor(const NxTypeMask& kind, const NxInspectDialogSeam& dialog) {
    auto shares = [&](uint32_t word2, uint32_t word4 = 0) {
        return kind.Intersects(NxTypeMask(0, 0, word2, 0, word4));
    };
    if (shares(0x3700e)) {
        if (shares(0x1172007))
            return NxUnitPollRecord::Small(kUnitDataF1b);
        if (shares(0x2005008))
            return NxUnitPollRecord::Small(kUnitDataF1a);
        return nullptr;
    }
    if (!shares(0xc000000, 7) && !shares(0xf3fc0331))
        return nullptr;
    if (NxDebugDude::IsEngineFirmwareA72OrLater()) {
        auto record = NxUnitPollRecord::Sectioned();
        dialog.GetSectionRequest(record->SectionedRecord()->flags);
        return record;
    }
    if (shares(0x140000))
        return NxUnitPollRecord::Small(kUnitDataF2a);
    if (shares(0x280000))
        return NxUnitPollRecord::Small(kUnitDataF2b);
    if (shares(0x40000000 | 0xb0c00330))
        return NxUnitPollRecord::Small(kUnitDataF2c);
    return nullptr;
}

} // namespace

std::unique_ptr<NxUnitPollRecord> NxUnitPollRecord::Small(int dataSize) {
    std::unique_ptr<NxUnitPollRecord> record(
        new NxUnitPollRecord(sizeof(NxUnitRecordHeader) + static_cast<size_t>(dataSize), false));
    record->Header()->capacity = dataSize;
    record->Header()->dataOffset = sizeof(NxUnitRecordHeader);
    return record;
}

std::unique_ptr<NxUnitPollRecord> NxUnitPollRecord::Sectioned() {
    return std::unique_ptr<NxUnitPollRecord>(new NxUnitPollRecord(sizeof(NxSectionedUnitRecord), true));
}

// ---- Inspection dialogs ----

bool NxDebugDude::PollInspectDialog(NxInspectDialogSeam* dialog, int connection) {
    if (!dialog || !dialog->GetWindow() || dialog->IsMinimized() || !dialog->m_bWantsValues)
        return true;
    const NxTypeMask& mask = dialog->m_InspectMask;
    auto equals = [&](int word, uint32_t bits) { return mask == InWord(word, bits); };
    const NxLumenString name = dialog->GetInspectName();
    const int isParameter = dialog->m_bInspectIsParam;
    const int parameterIndex = dialog->m_nInspectParamIndex;
    const int scopeId = dialog->m_nInspectScope;
    const NxFileName path = dialog->m_InspectSubroutinePath;

    std::unique_ptr<NxDebugRecord> record;
    int64_t lParam = 0;
    int32_t done = 0;
    bool chartStatus = false;
    uint32_t length = 0;

    // Numeric tables: the next chunk of at most 50 values.
    auto stepChunk = [&](int32_t* count) {
        const int32_t first = dialog->m_nTableRangeFirst;
        const int32_t last = dialog->m_nTableRangeLast;
        const int32_t next = WrapTableIndex(dialog->m_nTableNextIndex + kRangeValueCount, first, last);
        dialog->m_nTableNextIndex = next;
        *count = last == -1 ? -1
                            : static_cast<int32_t>(std::min<uint32_t>(static_cast<uint32_t>(last - next + 1),
                                                                      kRangeValueCount));
    };
    // String and pointer tables: the next element.
    auto stepElement = [&] {
        dialog->m_nTableNextIndex = WrapTableIndex(dialog->m_nTableNextIndex + 1, dialog->m_nTableRangeFirst,
                                                   dialog->m_nTableRangeLast);
    };
    // Steps to the next chunk, then reads it; false when the window went meanwhile.
    auto readRange = [&](auto make, auto read) {
        int32_t count = 0;
        stepChunk(&count);
        if (!dialog->GetWindow())
            return false;
        auto polled = make();
        polled->m_value.tableSize = dialog->m_nTableSize;
        int32_t first = dialog->m_nTableNextIndex;
        done = (this->*read)(name, &polled->m_value, &first, &count, isParameter, parameterIndex, scopeId,
                             path, connection);
        dialog->m_nTableNextIndex = first;
        lParam = RangeParameter(count, first);
        record = std::move(polled);
        return true;
    };

    if (equals(3, 0x8) || equals(3, 0x4000) || equals(3, 0x10) || equals(3, 0x20) || equals(3, 0x2000) ||
        equals(3, 0x80000000)) {
        auto polled = std::make_unique<NxTextPollRecord>();
        const auto read = equals(3, 0x8)          ? &NxDebugDude::ReadIntegerVariable
                          : equals(3, 0x4000)     ? &NxDebugDude::ReadInteger64Variable
                          : equals(3, 0x80000000) ? &NxDebugDude::ReadPointerTarget
                                                  : &NxDebugDude::ReadFloatVariable;
        done = (this->*read)(name, &polled->m_value, isParameter, parameterIndex, scopeId, path, connection);
        record = std::move(polled);
    } else if (equals(3, 0x40)) {
        auto polled = std::make_unique<NxStringPollRecord>();
        done = ReadStringVariable(name, &polled->m_value, &length, isParameter, parameterIndex, scopeId, path,
                                  connection);
        polled->m_value.text[kStringTextSize - 1] = '\0';
        record = std::move(polled);
    } else if (equals(3, 0x40000)) {
        auto polled = std::make_unique<NxHandlePollRecord>();
        done = ReadCommunicationHandle(name, &polled->m_value, &length, isParameter, parameterIndex, scopeId,
                                       path, connection);
        polled->m_value.reply[kHandleBlockSize - 1] = 0;
        lParam = length;
        record = std::move(polled);
    } else if (mask.Intersects(InWord(2, 0x5008)) && dialog->m_nInspectPage == 1) {
        auto polled = std::make_unique<NxByteBlockPollRecord>(kUnitPidBlockSize);
        done = ReadUnitPidLoop(name, polled->m_bytes.data(), connection);
        record = std::move(polled);
    } else if (mask.Intersects(NxTypeMask(0, 0, 0xffff733f, 0, 7)) && dialog->m_nInspectPage >= 0 &&
               dialog->m_nInspectPage <= 3) {
        std::unique_ptr<NxUnitPollRecord> polled = UnitRecordFor(mask, *dialog);
        if (!polled)
            return true;
        done = ReadIoUnit(name, polled->Header(), polled->SectionedRecord(), &length, mask, isParameter,
                          parameterIndex, scopeId, path, connection);
        record = std::move(polled);
    } else if (equals(0, 0xf0000000) || equals(1, 0x3)) {
        auto polled = std::make_unique<NxPointPollRecord>();
        const auto read = !isParameter && dialog->IsChannelTypeSet() ? &NxDebugDude::ReadPointExtended
                                                                     : &NxDebugDude::ReadPoint;
        done = (this->*read)(name, &polled->m_value, isParameter, parameterIndex, scopeId, path, connection);
        record = std::move(polled);
    } else if (equals(1, 0x200) || equals(1, 0x4)) {
        auto polled = std::make_unique<NxByteBlockPollRecord>(kPidBlockSize);
        done = ReadPidLoop(name, polled->m_bytes.data(), kPidBlockSize, &length, isParameter, connection) &&
               length >= kPidBlockSize;
        record = std::move(polled);
    } else if (equals(1, 0x78)) {
        auto polled = std::make_unique<NxEventReactionPollRecord>();
        done = ReadEventReactionDetails(dialog, &polled->m_value, isParameter, connection);
        record = std::move(polled);
    } else if (equals(3, 0x100) || equals(3, 0x200)) {
        if (!readRange([] { return std::make_unique<NxRange4PollRecord>(); }, &NxDebugDude::ReadTableRange))
            return true;
    } else if (equals(3, 0x10000)) {
        if (!readRange([] { return std::make_unique<NxRange8PollRecord>(); },
                       &NxDebugDude::ReadInteger64TableRange))
            return true;
    } else if (equals(3, 0x800)) {
        stepElement();
        if (!dialog->GetWindow())
            return true;
        auto polled = std::make_unique<NxStringTablePollRecord>();
        polled->m_value.tableSize = dialog->m_nTableSize;
        polled->m_value.stringWidth = dialog->m_nTableWidth;
        int32_t index = dialog->m_nTableNextIndex;
        done = ReadStringTableElement(name, &polled->m_value, &length, &index, isParameter, parameterIndex,
                                      scopeId, path, connection);
        dialog->m_nTableNextIndex = index;
        lParam = StringTableParameter(length, index);
        record = std::move(polled);
    } else if (equals(3, 0x1000)) {
        stepElement();
        if (!dialog->GetWindow())
            return true;
        auto polled = std::make_unique<NxPointerTablePollRecord>();
        polled->m_value.tableSize = dialog->m_nTableSize;
        int32_t index = dialog->m_nTableNextIndex;
        done = ReadPointerTableElement(name, &polled->m_value, &index, isParameter, parameterIndex, scopeId,
                                       path, connection);
        dialog->m_nTableNextIndex = index;
        lParam = index;
        record = std::move(polled);
    } else if (equals(1, 0x100) && !name.empty()) {
        auto polled = std::make_unique<NxChartStatusPollRecord>();
        polled->m_nRow = dialog->GetChartStatusRow();
        done = ReadChartStatus(name, &polled->m_nStatus, *polled->m_pBlockText, connection);
        chartStatus = true;
        record = std::move(polled);
    } else {
        return true;
    }

    QObject* window = dialog->GetWindow();
    if (!done || g_bDebuggerQuit || !window)
        return false; // freed; the dialog still wants values, so the read is repeated
    dialog->m_bWantsValues = 0;
    if (chartStatus)
        dialog->SetInspectName(NxLumenString());
    NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, std::move(record), lParam);
    return true;
}

// ---- Watch views ----

bool NxDebugDude::PollWatchDoc(NxWatchDocSeam* document, int connection) {
    NxWatchViewSeam* view = document ? document->GetFirstView() : nullptr;
    if (!view)
        return true;
    NxWatchRowSeam* row = view->m_pScanRow;
    if (!view->GetWindow() || view->IsParentIconic() || !view->IsScanReady() || !row)
        return true;
    view->SetScanReady(0);

    const NxTypeMask& mask = row->m_TypeMask;
    auto contains = [&](int word, uint32_t bits) { return mask.Contains(InWord(word, bits)); };
    const NxLumenString name = row->m_strName;
    // Every row is read in the strategy form.
    const NxFileName noPath;

    std::unique_ptr<NxDebugRecord> record;
    int64_t lParam = 0;
    int32_t done = 0;
    uint32_t length = 0;
    auto windowGone = [&] { return !view->GetWindow(); };
    auto readElement = [&](int32_t (NxDebugDude::*read)(NxLumenString, NxLumenString*, int, int)) {
        auto polled = std::make_unique<NxElementTextPollRecord>();
        done = (this->*read)(name, &polled->m_value, row->m_nTableIndex, connection);
        record = std::move(polled);
    };

    if (contains(3, 0x80000000) || contains(3, 0x8) || contains(3, 0x4000) || contains(3, 0x10) ||
        contains(3, 0x20) || contains(3, 0x2000)) {
        auto polled = std::make_unique<NxTextPollRecord>();
        const auto read = contains(3, 0x80000000) ? &NxDebugDude::ReadPointerTarget
                          : contains(3, 0x8)      ? &NxDebugDude::ReadIntegerVariable
                          : contains(3, 0x4000)   ? &NxDebugDude::ReadInteger64Variable
                          : contains(3, 0x10)     ? &NxDebugDude::ReadFloatVariable
                                                  : &NxDebugDude::ReadFloatVariableFixed;
        done = (this->*read)(name, &polled->m_value, 0, -1, -1, noPath, connection);
        record = std::move(polled);
    } else if (contains(3, 0x40)) {
        auto polled = std::make_unique<NxStringPollRecord>();
        done = ReadStringVariable(name, &polled->m_value, &length, 0, -1, -1, noPath, connection);
        polled->m_value.text[kStringTextSize - 1] = '\0';
        record = std::move(polled);
    } else if (contains(3, 0x40000)) {
        auto polled = std::make_unique<NxHandlePollRecord>();
        done = ReadCommunicationHandle(name, &polled->m_value, &length, 0, -1, -1, noPath, connection);
        // The text's end: its length stands at offset 8; kept inside the block.
        int16_t textLength = 0;
        std::memcpy(&textLength, polled->m_value.reply + 8, sizeof textLength);
        polled->m_value.reply[std::clamp(10 + textLength, 10, kHandleBlockSize - 1)] = 0;
        lParam = length;
        record = std::move(polled);
    } else if (mask.Intersects(NxTypeMask(0xf00f03ff, 0x3, 0, 0, 0))) {
        auto polled = std::make_unique<NxPointPollRecord>();
        done = ReadPoint(name, &polled->m_value, 0, -1, -1, noPath, connection);
        record = std::move(polled);
    } else if (mask.Intersects(InWord(1, 0x204))) {
        auto polled = std::make_unique<NxByteBlockPollRecord>(kPidBlockSize);
        done = ReadPidLoop(name, polled->m_bytes.data(), kPidBlockSize, &length, 0, connection) &&
               length >= kPidBlockSize;
        record = std::move(polled);
    } else if (mask.Intersects(InWord(1, 0x78))) {
        auto polled = std::make_unique<NxByteBlockPollRecord>(sizeof(NxEventReactionBlock));
        done = ReadEventReaction(name, polled->m_bytes.data(), sizeof(NxEventReactionBlock), &length, 0,
                                 connection) &&
               length >= sizeof(NxEventReactionBlock);
        record = std::move(polled);
    } else if (contains(3, 0x100)) {
        if (windowGone())
            return true;
        readElement(&NxDebugDude::ReadIntegerTableElement);
    } else if (contains(3, 0x10000)) {
        if (windowGone())
            return true;
        readElement(&NxDebugDude::ReadInteger64TableElement);
    } else if (contains(3, 0x200)) {
        if (windowGone())
            return true;
        readElement(&NxDebugDude::ReadFloatTableElement);
    } else if (contains(3, 0x800)) {
        if (windowGone())
            return true;
        auto polled = std::make_unique<NxStringTablePollRecord>();
        int32_t index = row->m_nTableIndex;
        done = ReadStringTableElement(name, &polled->m_value, &length, &index, 0, -1, -1, noPath, connection);
        lParam = length;
        record = std::move(polled);
    } else if (contains(1, 0x100)) {
        auto polled = std::make_unique<NxChartStatusPollRecord>();
        done = ReadChartStatus(name, &polled->m_nStatus, *polled->m_pBlockText, connection);
        record = std::move(polled);
    } else if (mask == InWord(3, 0x1000)) {
        if (windowGone())
            return true;
        auto polled = std::make_unique<NxPointerTablePollRecord>();
        int32_t index = row->m_nTableIndex;
        done = ReadPointerTableElement(name, &polled->m_value, &index, 0, -1, -1, noPath, connection);
        row->m_nTableIndex = index;
        lParam = index;
        record = std::move(polled);
    } else {
        // A row of a kind that is not read: an empty record lets the view move on, on its own
        // thread.
        record = std::make_unique<NxDebugRecord>();
        done = 1;
    }

    QObject* window = view->GetWindow();
    if (!done || g_bDebuggerQuit || !window) {
        // The row stays current and is read again on the document's next turn.
        view->SetScanReady(1);
        return false;
    }
    NxPostDebugEvent(window, WM_DEBUG_WATCH_VALUES, std::move(record), lParam);
    return true;
}
