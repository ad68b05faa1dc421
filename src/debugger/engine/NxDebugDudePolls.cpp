// The polls of inspection dialogs and watch views: which read serves which item kind, with
// which record and message parameter, the stepping through tables, and the handshake that keeps
// at most one unhandled record per window.

#include "debugger/engine/NxDebugDude.h"

#include "core/NxTypeMaskWords.h"
#include "debugger/engine/NxInspectDialogSeam.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "debugger/engine/NxWatchDocSeam.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace words = NxTypeMaskWords;

namespace {

// The words of the mask (NxTypeMask) the inspection tells kinds apart in.
constexpr int kDigitalPointWord = 0;
constexpr int kAnalogLoopOrChartWord = 1;
constexpr int kUnitWord = 2;
constexpr int kVariableWord = 3;

// The mixed memory-mapped units whose inspection reads the third small record when the engine's
// firmware is older than A7.2.
constexpr uint32_t kMixedSmallRecordUnits =
    words::kMixedUnits & ~(words::kModularUnits | words::kMixedEthernetRackUnits);

// Leaves the other words zero. A mask compared for equality with the result must therefore have
// exactly these bits and none elsewhere, while Intersects needs just one in common.
NxTypeMask InWord(int word, uint32_t kinds) {
    uint32_t inWords[NxTypeMask::kWordCount] = {};
    inWords[word] = kinds;
    return NxTypeMask(inWords[0], inWords[1], inWords[2], inWords[3], inWords[4]);
}

// The numeric-table parameter: the count in the top 8 bits, the first index in the low 24.
int64_t RangeParameter(int32_t count, int32_t first) {
    // Count 50 and first index 100 give 0x32000064. A count of -1 becomes 0xFF in the top byte,
    // and the sign extension to 64 bits then makes the parameter negative, so a receiver should
    // unpack the low 32 bits.
    return static_cast<int32_t>((static_cast<uint32_t>(count) << 24) |
                                (static_cast<uint32_t>(first) & 0xFFFFFF));
}

// The string-table parameter: the length in the top 11 bits, the index in the low 21.
int64_t StringTableParameter(uint32_t length, int32_t index) {
    // Length 5 and index 3 give 0xA00003. The fields hold lengths up to 2047 and indexes up to
    // 2097151; higher bits of either are lost.
    return static_cast<int32_t>((length << 21) | (static_cast<uint32_t>(index) & 0x1FFFFF));
}

// The position corrections of the table dialogs: back to the first index when below it or past
// the last one.
int32_t WrapTableIndex(int32_t next, int32_t first, int32_t last) {
    // With a range of 10 to 120, both 4 and 130 become 10, while 60 stays. If last is -1, an index
    // from 0 upwards counts as past the end and goes back to first.
    if (next < first)
        next = first;
    if (next > last)
        next = first;
    return next;
}

// The unit record the inspection of a unit kind reads into; null when the kind is not read.
std::unique_ptr<NxUnitPollRecord> UnitRecordFor(const NxTypeMask& kind, const NxInspectDialogSeam& dialog) {
    auto shares = [&](uint32_t low, uint32_t high = 0) {
        return kind.Intersects(NxTypeMask(0, 0, low, 0, high));
    };
    // Older units are settled in this block whatever the firmware, matching the precedence of F1
    // in ReadIoUnit.
    if (shares(words::kOlderUnits)) {
        if (shares(words::kDigitalUnits))
            return NxUnitPollRecord::Small(kUnitDataF1b);
        if (shares(words::kAnalogUnits))
            return NxUnitPollRecord::Small(kUnitDataF1a);
        return nullptr;
    }
    if (!shares(words::kModularUnits, words::kAllUnitsHigh) && !shares(words::kMemoryMappedUnits))
        return nullptr;
    // Newer firmware has one record form for the whole family. The dialog fills the flags, which
    // decide the sections that ReadIoUnit will query, so they must be set before the read.
    if (NxDebugDude::IsEngineFirmwareA72OrLater()) {
        auto record = NxUnitPollRecord::Sectioned();
        dialog.GetSectionRequest(record->SectionedRecord()->flags);
        return record;
    }
    // On older firmware the record must match the unit's layout, since its size becomes the
    // capacity that limits the reply and that UnpackIoUnitData checks.
    if (shares(words::kDigital64ChannelEthernetUnits))
        return NxUnitPollRecord::Small(kUnitDataF2a);
    if (shares(words::kMixedEthernetRackUnits))
        return NxUnitPollRecord::Small(kUnitDataF2b);
    if (shares(kMixedSmallRecordUnits))
        return NxUnitPollRecord::Small(kUnitDataF2c);
    // A kind of this family without a single-query layout gets no record, and PollInspectDialog
    // then returns without sending a query.
    return nullptr;
}

} // namespace

// Header and data share one allocation. The capacity counts the data alone, because ReadIoUnit
// places the reply directly behind the header and limits it to this number.
std::unique_ptr<NxUnitPollRecord> NxUnitPollRecord::Small(int dataSize) {
    std::unique_ptr<NxUnitPollRecord> record(
        new NxUnitPollRecord(sizeof(NxUnitRecordHeader) + static_cast<size_t>(dataSize), false));
    record->Header()->capacity = dataSize;
    record->Header()->dataOffset = sizeof(NxUnitRecordHeader);
    return record;
}

// No capacity is set here: in this form the reply sizes come from the section table, not from the
// header.
std::unique_ptr<NxUnitPollRecord> NxUnitPollRecord::Sectioned() {
    return std::unique_ptr<NxUnitPollRecord>(new NxUnitPollRecord(sizeof(NxSectionedUnitRecord), true));
}

// ---- Inspection dialogs ----

bool NxDebugDude::PollInspectDialog(NxInspectDialogSeam* dialog, int connection) {
    // Returning true means there is nothing to repeat. The request flag is not cleared here, so a
    // minimized dialog is served once it is restored.
    if (!dialog || !dialog->GetWindow() || dialog->IsMinimized() || !dialog->m_bWantsValues)
        return true;
    const NxTypeMask& mask = dialog->m_InspectMask;
    // Compares the whole mask, so a kind with further bits in this or another word does not match.
    // The unit branches below use Intersects instead and accept mixed masks.
    auto equals = [&](int word, uint32_t kind) { return mask == InWord(word, kind); };
    auto variable = [&](uint32_t kind) { return equals(kVariableWord, kind); };
    auto analogLoopOrChart = [&](uint32_t kind) { return equals(kAnalogLoopOrChartWord, kind); };
    const NxLumenString name = dialog->GetInspectName();
    const int isParameter = dialog->m_bInspectIsParam;
    const int parameterIndex = dialog->m_nInspectParamIndex;
    const int scopeId = dialog->m_nInspectScope;
    const NxFileName path = dialog->m_InspectSubroutinePath;

    std::unique_ptr<NxDebugRecord> record;
    // Stays 0 for kinds whose record says enough by itself; the handle and table branches set it.
    int64_t lParam = 0;
    int32_t done = 0;
    bool chartStatus = false;
    uint32_t length = 0;

    // Numeric tables: the next chunk of at most 50 values.
    auto stepChunk = [&](int32_t* count) {
        // The stored index is that of the chunk read last, so the step comes before the read. For
        // a range of 0 to 119 the chunks start at 0, 50 and 100 with counts of 50, 50 and 20; the
        // next step gives 150, which goes back to 0. A last index of -1 hands the reader a count
        // of -1.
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
        // Returning false tells the caller that no record was made. Whether the read itself worked
        // is a separate matter, held in done.
        if (!dialog->GetWindow())
            return false;
        auto polled = make();
        // The reader gets the table size through the record, so it has to be filled in before the
        // call.
        polled->m_value.tableSize = dialog->m_nTableSize;
        // First index and count go in by pointer and may come back changed. The index is stored in
        // the dialog again, so the next step starts from the position the reader left, and the
        // message parameter describes that same range.
        int32_t first = dialog->m_nTableNextIndex;
        done = (this->*read)(name, &polled->m_value, &first, &count, isParameter, parameterIndex, scopeId,
                             path, connection);
        dialog->m_nTableNextIndex = first;
        lParam = RangeParameter(count, first);
        record = std::move(polled);
        return true;
    };

    if (variable(words::kInteger32Variable) || variable(words::kInteger64Variable) ||
        variable(words::kFloatVariable) || variable(words::kDownTimerVariable) ||
        variable(words::kUpTimerVariable) || variable(words::kPointer)) {
        auto polled = std::make_unique<NxTextPollRecord>();
        // The readers share one signature, so a member pointer picks among them. Floats and both
        // timer kinds end up at ReadFloatVariable here, whereas PollWatchDoc reads timers with
        // ReadFloatVariableFixed.
        const auto read = variable(words::kInteger32Variable)   ? &NxDebugDude::ReadIntegerVariable
                          : variable(words::kInteger64Variable) ? &NxDebugDude::ReadInteger64Variable
                          : variable(words::kPointer)           ? &NxDebugDude::ReadPointerTarget
                                                                : &NxDebugDude::ReadFloatVariable;
        done = (this->*read)(name, &polled->m_value, isParameter, parameterIndex, scopeId, path, connection);
        record = std::move(polled);
    } else if (variable(words::kStringVariable)) {
        auto polled = std::make_unique<NxStringPollRecord>();
        done = ReadStringVariable(name, &polled->m_value, &length, isParameter, parameterIndex, scopeId, path,
                                  connection);
        // Ends the text at the last byte of the buffer, so a string that fills it cannot be read
        // past its end by the window.
        polled->m_value.text[kStringTextSize - 1] = '\0';
        record = std::move(polled);
    } else if (variable(words::kCommunicationHandle)) {
        auto polled = std::make_unique<NxHandlePollRecord>();
        done = ReadCommunicationHandle(name, &polled->m_value, &length, isParameter, parameterIndex, scopeId,
                                       path, connection);
        // Zeroes the block's last byte as an end mark; the received length travels in the message
        // parameter.
        polled->m_value.reply[kHandleBlockSize - 1] = 0;
        lParam = length;
        record = std::move(polled);
    } else if (mask.Intersects(InWord(kUnitWord, words::kOlderAnalogPidUnits)) &&
               dialog->m_nInspectPage == 1) {
        // This branch has to come before the general unit branch, whose page range 0 to 3 also
        // includes page 1. The loop is read by unit name alone, without parameter or scope.
        auto polled = std::make_unique<NxByteBlockPollRecord>(kUnitPidBlockSize);
        done = ReadUnitPidLoop(name, polled->m_bytes.data(), connection);
        record = std::move(polled);
    } else if (mask.Intersects(NxTypeMask(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh)) &&
               dialog->m_nInspectPage >= 0 && dialog->m_nInspectPage <= 3) {
        std::unique_ptr<NxUnitPollRecord> polled = UnitRecordFor(mask, *dialog);
        // No record means that the kind has no readable layout. Nothing is posted, and the
        // dialog's request flag stays set.
        if (!polled)
            return true;
        // Both record forms are passed, and ReadIoUnit picks the one that fits the kind and the
        // firmware. UnitRecordFor applies the same tests, so the chosen form is the one it
        // created.
        done = ReadIoUnit(name, polled->Header(), polled->SectionedRecord(), &length, mask, isParameter,
                          parameterIndex, scopeId, path, connection);
        record = std::move(polled);
    } else if (equals(kDigitalPointWord, words::kDigitalInputsOrOutputs) ||
               analogLoopOrChart(words::kAnalogInputOrOutput)) {
        auto polled = std::make_unique<NxPointPollRecord>();
        // The extended read is used when the point is addressed directly and its channel type is
        // set; a point passed as a parameter gets the plain read.
        const auto read = !isParameter && dialog->IsChannelTypeSet() ? &NxDebugDude::ReadPointExtended
                                                                     : &NxDebugDude::ReadPoint;
        done = (this->*read)(name, &polled->m_value, isParameter, parameterIndex, scopeId, path, connection);
        record = std::move(polled);
    } else if (analogLoopOrChart(words::kLegacyPidLoop) || analogLoopOrChart(words::kPidLoop)) {
        auto polled = std::make_unique<NxByteBlockPollRecord>(kPidBlockSize);
        // A short reply counts as a failed read, so the window does not receive a partly filled
        // block.
        done = ReadPidLoop(name, polled->m_bytes.data(), kPidBlockSize, &length, isParameter, connection) &&
               length >= kPidBlockSize;
        record = std::move(polled);
    } else if (analogLoopOrChart(words::kEventReactions)) {
        auto polled = std::make_unique<NxEventReactionPollRecord>();
        // Several queries stand behind this one call, and a failure in one of them fails the whole
        // record.
        done = ReadEventReactionDetails(dialog, &polled->m_value, isParameter, connection);
        record = std::move(polled);
    } else if (variable(words::kInteger32Table) || variable(words::kFloatTable)) {
        // The first argument creates the record type for 4-byte values, the second names the
        // matching reader; the two must agree on the value type. A false result means that the
        // window is gone, so there is nothing to repeat.
        if (!readRange([] { return std::make_unique<NxRange4PollRecord>(); }, &NxDebugDude::ReadTableRange))
            return true;
    } else if (variable(words::kInteger64Table)) {
        if (!readRange([] { return std::make_unique<NxRange8PollRecord>(); },
                       &NxDebugDude::ReadInteger64TableRange))
            return true;
    } else if (variable(words::kStringTable)) {
        stepElement();
        if (!dialog->GetWindow())
            return true;
        auto polled = std::make_unique<NxStringTablePollRecord>();
        // Size and width are handed over in the record and must stand there before the element is
        // read.
        polled->m_value.tableSize = dialog->m_nTableSize;
        polled->m_value.stringWidth = dialog->m_nTableWidth;
        int32_t index = dialog->m_nTableNextIndex;
        done = ReadStringTableElement(name, &polled->m_value, &length, &index, isParameter, parameterIndex,
                                      scopeId, path, connection);
        // The reader may change the index, and the dialog keeps the result, so the next step adds
        // 1 to the element actually read.
        dialog->m_nTableNextIndex = index;
        lParam = StringTableParameter(length, index);
        record = std::move(polled);
    } else if (variable(words::kPointerTable)) {
        stepElement();
        if (!dialog->GetWindow())
            return true;
        auto polled = std::make_unique<NxPointerTablePollRecord>();
        polled->m_value.tableSize = dialog->m_nTableSize;
        int32_t index = dialog->m_nTableNextIndex;
        done = ReadPointerTableElement(name, &polled->m_value, &index, isParameter, parameterIndex, scopeId,
                                       path, connection);
        dialog->m_nTableNextIndex = index;
        // The bare index is sent, not a packed value, because a pointer element needs no length
        // beside it.
        lParam = index;
        record = std::move(polled);
    } else if (analogLoopOrChart(words::kChart) && !name.empty()) {
        auto polled = std::make_unique<NxChartStatusPollRecord>();
        // The row is stored in the record so that the answer can be matched to its line even if
        // the dialog has moved to another chart meanwhile.
        polled->m_nRow = dialog->GetChartStatusRow();
        done = ReadChartStatus(name, &polled->m_nStatus, *polled->m_pBlockText, connection);
        chartStatus = true;
        record = std::move(polled);
    } else {
        // Kinds without a branch, and a chart whose name is empty, end here with nothing sent or
        // posted.
        return true;
    }

    // The window is fetched again because the dialog may have closed while the engine was
    // answering.
    QObject* window = dialog->GetWindow();
    if (!done || g_bDebuggerQuit || !window)
        return false; // freed; the dialog still wants values, so the read is repeated
    // The flag is cleared before the post. In the other order, a request the window makes while
    // handling the record could be wiped out, and the dialog would stop updating.
    dialog->m_bWantsValues = 0;
    // Emptying the name makes one status read per name: until a new name is set, the chart branch
    // does not match.
    if (chartStatus)
        dialog->SetInspectName(NxLumenString());
    // Ownership of the record passes to the posted event, so it must not be touched after this
    // call.
    NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, std::move(record), lParam);
    return true;
}

// ---- Watch views ----

bool NxDebugDude::PollWatchDoc(NxWatchDocSeam* document, int connection) {
    // Only a request with a window to answer is handed out (TakeScanRequest).
    const std::optional<NxWatchScanRequest> request = document ? document->TakeScanRequest() : std::nullopt;
    // No pending request is a normal turn, so it reports true and nothing is sent.
    if (!request)
        return true;
    const NxLumenString& name = request->name;
    // Every row is read in the strategy form.
    const NxFileName noPath;

    std::unique_ptr<NxDebugRecord> record;
    int64_t lParam = 0;
    int32_t done = 0;
    uint32_t length = 0;
    const NxWatchReadKind kind = request->kind;

    switch (kind) {
    case NxWatchReadKind::kPointer:
    case NxWatchReadKind::kInteger32Variable:
    case NxWatchReadKind::kInteger64Variable:
    case NxWatchReadKind::kFloatVariable:
    case NxWatchReadKind::kTimerVariable: {
        // All five readers have the same signature. Timers take ReadFloatVariableFixed, the last
        // case of the chain, so a kind added to the labels above needs its own test here.
        const auto read = kind == NxWatchReadKind::kPointer             ? &NxDebugDude::ReadPointerTarget
                          : kind == NxWatchReadKind::kInteger32Variable ? &NxDebugDude::ReadIntegerVariable
                          : kind == NxWatchReadKind::kInteger64Variable ? &NxDebugDude::ReadInteger64Variable
                          : kind == NxWatchReadKind::kFloatVariable     ? &NxDebugDude::ReadFloatVariable
                                                                    : &NxDebugDude::ReadFloatVariableFixed;
        auto polled = std::make_unique<NxTextPollRecord>();
        // The arguments 0, -1, -1 and the empty path mean no parameter, no parameter index and no
        // subroutine scope.
        done = (this->*read)(name, &polled->m_value, 0, -1, -1, noPath, connection);
        record = std::move(polled);
        break;
    }
    case NxWatchReadKind::kStringVariable: {
        auto polled = std::make_unique<NxStringPollRecord>();
        done = ReadStringVariable(name, &polled->m_value, &length, 0, -1, -1, noPath, connection);
        polled->m_value.text[kStringTextSize - 1] = '\0';
        record = std::move(polled);
        break;
    }
    case NxWatchReadKind::kCommunicationHandle: {
        auto polled = std::make_unique<NxHandlePollRecord>();
        done = ReadCommunicationHandle(name, &polled->m_value, &length, 0, -1, -1, noPath, connection);
        // The text's end: its length stands at offset 8; kept inside the block.
        int16_t textLength = 0;
        std::memcpy(&textLength, polled->m_value.reply + 8, sizeof textLength);
        // The text starts at byte 10, so a length of 5 puts the zero at byte 15. A negative length
        // puts it at byte 10 and one that is too large at the last byte, so the write stays within
        // the block in both cases.
        polled->m_value.reply[std::clamp(10 + textLength, 10, kHandleBlockSize - 1)] = 0;
        lParam = length;
        record = std::move(polled);
        break;
    }
    case NxWatchReadKind::kDigitalPoint:
    case NxWatchReadKind::kAnalogPoint: {
        auto polled = std::make_unique<NxPointPollRecord>();
        // Both point kinds use the plain read; the extended one is reserved for the inspection
        // dialogs.
        done = ReadPoint(name, &polled->m_value, 0, -1, -1, noPath, connection);
        record = std::move(polled);
        break;
    }
    case NxWatchReadKind::kPidLoop:
    case NxWatchReadKind::kOlderPidLoop: {
        auto polled = std::make_unique<NxByteBlockPollRecord>(kPidBlockSize);
        // The length check turns a short reply into a failed read, which leads to a repeat instead
        // of a record with missing data.
        done = ReadPidLoop(name, polled->m_bytes.data(), kPidBlockSize, &length, 0, connection) &&
               length >= kPidBlockSize;
        record = std::move(polled);
        break;
    }
    case NxWatchReadKind::kEventReaction: {
        // A watch row gets the bare block. The unit, points and PID loop that
        // ReadEventReactionDetails adds for the dialog are not read here.
        auto polled = std::make_unique<NxByteBlockPollRecord>(sizeof(NxEventReactionBlock));
        done = ReadEventReaction(name, polled->m_bytes.data(), sizeof(NxEventReactionBlock), &length, 0,
                                 connection) &&
               length >= sizeof(NxEventReactionBlock);
        record = std::move(polled);
        break;
    }
    case NxWatchReadKind::kInteger32TableElement:
    case NxWatchReadKind::kInteger64TableElement:
    case NxWatchReadKind::kFloatTableElement: {
        const auto read =
            kind == NxWatchReadKind::kInteger32TableElement   ? &NxDebugDude::ReadIntegerTableElement
            : kind == NxWatchReadKind::kInteger64TableElement ? &NxDebugDude::ReadInteger64TableElement
                                                              : &NxDebugDude::ReadFloatTableElement;
        auto polled = std::make_unique<NxElementTextPollRecord>();
        // The element index comes from the request and goes in by value, so the reader cannot move
        // to another element as the string and pointer table readers can.
        done = (this->*read)(name, &polled->m_value, request->tableIndex, connection);
        record = std::move(polled);
        break;
    }
    case NxWatchReadKind::kStringTableElement: {
        auto polled = std::make_unique<NxStringTablePollRecord>();
        // A local copy is needed because the reader takes a pointer. A changed index is not
        // reported for strings: the message parameter is the plain length, not the packed form of
        // the dialogs.
        int32_t index = request->tableIndex;
        done = ReadStringTableElement(name, &polled->m_value, &length, &index, 0, -1, -1, noPath, connection);
        lParam = length;
        record = std::move(polled);
        break;
    }
    case NxWatchReadKind::kChartStatus: {
        auto polled = std::make_unique<NxChartStatusPollRecord>();
        // Unlike the chart branch of the dialogs, this one sets no row in the record and leaves
        // the requested name in place.
        done = ReadChartStatus(name, &polled->m_nStatus, *polled->m_pBlockText, connection);
        record = std::move(polled);
        break;
    }
    case NxWatchReadKind::kPointerTableElement: {
        auto polled = std::make_unique<NxPointerTablePollRecord>();
        int32_t index = request->tableIndex;
        done = ReadPointerTableElement(name, &polled->m_value, &index, 0, -1, -1, noPath, connection);
        // The element read, which the engine may have moved: the view re-targets that row.
        lParam = index;
        record = std::move(polled);
        break;
    }
    case NxWatchReadKind::kNone:
        // A row of a kind that is not read: an empty record lets the view move on, on its own
        // thread.
        record = std::make_unique<NxDebugRecord>();
        done = 1;
        break;
    }

    // Asked for after the read, since the view may have closed during the transaction and the
    // record would then have no receiver.
    QObject* window = document->AnswerWindow();
    if (!done || g_bDebuggerQuit || !window) {
        // The request stays and is read again on the document's next turn.
        document->SetScanReady(true);
        return false;
    }
    // The record now belongs to the event. The ready flag is not set on this path, so it is left
    // to the receiver to let the next request through, which keeps a second record from being
    // queued behind an unhandled one.
    NxPostDebugEvent(window, WM_DEBUG_WATCH_VALUES, std::move(record), lParam);
    return true;
}
