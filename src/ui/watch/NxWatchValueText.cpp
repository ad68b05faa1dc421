/*
 * Turns one polled record into a list of cell writes, choosing the decoder by the read kind and
 * checking by dynamic_cast that the record has the matching type. Scalars and strings fill one
 * IVAL cell. Handles, digital points, PID loops, event reactions and charts first ask PortionRows
 * which rows are on show, then write the piece that each row's portion names. Raw blocks are read
 * at fixed byte offsets, and a record of another type or a short block yields no writes. No state
 * is kept between calls, so the result follows from the arguments alone.
 */
#include "ui/watch/NxWatchValueText.h"

#include "core/NxNumberText.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxPointerTargetText.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

#include <algorithm>
#include <cstring>

namespace words = NxTypeMaskWords;

namespace {

bool Meets(const NxTypeMask& mask, int word, uint32_t bits) { return (mask.GetWord(word) & bits) != 0; }

// A cell's text and the state its colour follows.
struct Shown {
    NxLumenString text;
    NxWatchValueState state = NxWatchValueState::kPlain;
};

// Copies the bytes out because block fields sit at unaligned offsets such as 7 and 11, where a
// cast pointer could not be read portably. The caller must make sure that the offset plus the size
// of T stays inside the block.
template <class T> T At(const uint8_t* bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// Seven significant digits, without trailing zeros: 0.5 shows as 0.5, and 12345678 as
// 1.234568e+07.
NxLumenString Float(float value) { return NxFormat("%-1.7g", static_cast<double>(value)); }

// The rows a value of several portions fills: the row itself when it has no children, else its
// portion rows up to the one marked last.
std::vector<std::pair<int, uint32_t>> PortionRows(const NxWatchItems& rows, int scanRow) {
    std::vector<std::pair<int, uint32_t>> targets;
    const NxWatchItem& current = *rows[static_cast<size_t>(scanRow)];
    if (current.m_nExpansionState == 0)
        return {{0, current.m_uWatchMask}};
    // Offsets count from the scan row, and an expanded row gets no entry of its own. With the scan
    // row at 5 and children at 6, 7 and 8, the last one marked, the offsets are 1, 2 and 3.
    for (size_t row = static_cast<size_t>(scanRow) + 1; row < rows.size(); ++row) {
        targets.emplace_back(static_cast<int>(row) - scanRow, rows[row]->m_uWatchMask);
        if (rows[row]->m_bLastAtThisLevel)
            break;
    }
    return targets;
}

void Add(std::vector<NxWatchCellWrite>& cells, int offset, int column, NxLumenString text, bool asIs = false) {
    cells.push_back({offset, column, std::move(text), asIs});
}

// Keeps text and colour state together. Cells added this way are never as-is, so padding left by a
// number format is trimmed when the cell is written.
void Add(std::vector<NxWatchCellWrite>& cells, int offset, int column, Shown shown) {
    cells.push_back({offset, column, std::move(shown.text), false, shown.state});
}

Shown OnOff(bool on) {
    return on ? Shown{"ON", NxWatchValueState::kOn} : Shown{"OFF", NxWatchValueState::kOff};
}

// The mask picks between two layouts. For an input, portions 1, 2 and 4 are status bits 0x04, 0x01
// and 0x02, so status 0x05 shows ON, ON and OFF, and portion 8 is the number in value. For any
// other point only portion 1 is a status bit, while portions 2 and 4 are floats. An unknown
// portion gives an empty text.
Shown DigitalText(const NxTypeMask& mask, uint32_t portion, uint8_t status, uint32_t value, float second,
                  uint32_t format) {
    if (Meets(mask, 0, words::kDigitalInputs)) {
        switch (portion) {
        case 1:
            return OnOff(status & 0x04);
        case 2:
            return OnOff(status & 0x01);
        case 4:
            return OnOff(status & 0x02);
        case 8:
            // The same four bytes are read in three ways, and the mask decides which. 0xFFFFFFFF
            // shows as 4294967295 for a counter or frequency but as -1 for a quadrature counter.
            // The hex format applies to these two integer readings only.
            if (Meets(mask, 0, words::kCounter | words::kFrequencyMeasurement))
                return {format & NxWatchFormat::kHexIntegers ? NxFormat("0x%08X", value)
                                                             : NxFormat("%-10lu", value)};
            if (Meets(mask, 0, words::kQuadratureOrHighSpeedCounters))
                return {format & NxWatchFormat::kHexIntegers
                            ? NxFormat("0x%08X", value)
                            : NxFormat("%-10ld", static_cast<int32_t>(value))};
            // Here value carries the bit pattern of a float, so it is copied and not converted:
            // 0x3F800000 shows as 1.
            float asFloat;
            std::memcpy(&asFloat, &value, sizeof asFloat);
            return {Float(asFloat)};
        default:
            return {};
        }
    }
    switch (portion) {
    case 1:
        return OnOff(status & 0x04);
    case 2: {
        float period;
        // Again a float carried in an integer. The # flag keeps trailing zeros, so 2.5 shows as
        // 2.50.
        std::memcpy(&period, &value, sizeof period);
        return {NxFormat("%-#10.3G", static_cast<double>(period))};
    }
    case 4:
        return {NxFormat("%-#10.3G", static_cast<double>(second))};
    default:
        return {};
    }
}

// Reads one portion from the start of an IVAL or XVAL part. Portions up to 64 map to floats
// through the table, whose offsets do not rise with the portion bits, and 128 is the mode word.
// Other portions give an empty text.
NxLumenString PidText(const uint8_t* part, uint32_t portion, bool automaticWhenNonzero) {
    static constexpr struct {
        uint32_t portion;
        size_t offset;
    } kFloats[] = {{1, 0}, {2, 12}, {4, 4}, {8, 16}, {16, 20}, {32, 24}, {64, 56}};
    for (const auto& entry : kFloats)
        if (entry.portion == portion)
            return Float(At<float>(part, entry.offset));
    if (portion == 128) {
        const int32_t mode = At<int32_t>(part, 68);
        // Both sides are truth values, so the flag turns the meaning round: a mode of 1 is
        // Automatic when automaticWhenNonzero is true and Manual when it is false.
        return (mode != 0) == automaticWhenNonzero ? "Automatic" : "Manual";
    }
    return {};
}

// The order of the tests is the precedence, since several bits can be set at once: 0x23 is
// Pending, 0x03 is Suspended although the running bit is set, and 0x01 is Running.
Shown ChartStatusShown(uint32_t status) {
    if (status & 0x20)
        return {"Pending", NxWatchValueState::kPending};
    if (status & 0x02)
        return {"Suspended", NxWatchValueState::kSuspended};
    if (status & 0x01)
        return {"Running", NxWatchValueState::kRunning};
    return {"Stopped", NxWatchValueState::kStopped};
}

NxLumenString EventReactionText(uint32_t portion, uint8_t value) {
    switch (portion) {
    case 1:
    case 2:
        return value ? "Yes" : "No";
    case 4:
        return value ? "Scan" : "Don't Scan";
    case 8:
        return value ? "Enabled" : "Disabled";
    default:
        return {};
    }
}

} // namespace

// The reply is already decimal text and passes through unchanged unless hex or binary is asked
// for. Hex wins when both bits are set. A reply of -1 shows as 0xFFFFFFFF in hex, and binary shows
// two groups, the high half first.
NxLumenString NxWatchValueText::Int32Text(const NxLumenString& reply, uint32_t format) {
    if (!(format & (NxWatchFormat::kHexIntegers | NxWatchFormat::kBinaryIntegers)))
        return reply;
    int32_t value = 0;
    NxScan(reply, "%d", &value);
    if (format & NxWatchFormat::kHexIntegers)
        return NxFormat("0x%08X", static_cast<uint32_t>(value));
    NxLumenString high, low;
    FormatBinary32(static_cast<uint32_t>(value), high, low);
    return NxFormat("%s %s", high.c_str(), low.c_str());
}

// Follows the rules of Int32Text at twice the width: 16 hex digits, or four binary groups.
NxLumenString NxWatchValueText::Int64Text(const NxLumenString& reply, uint32_t format) {
    if (!(format & (NxWatchFormat::kHexIntegers | NxWatchFormat::kBinaryIntegers)))
        return reply;
    int64_t value = 0;
    NxScan(reply, "%I64d", &value);
    if (format & NxWatchFormat::kHexIntegers)
        return NxFormat("0x%016I64X", value);
    NxLumenString parts[4];
    FormatBinary64(static_cast<uint64_t>(value), parts);
    return NxFormat("%s %s %s %s", parts[0].c_str(), parts[1].c_str(), parts[2].c_str(), parts[3].c_str());
}

// Goes by the given length and not by a terminator, so a zero byte inside the string is shown too,
// as a dot or as 00. Hex puts a blank after each byte, the last included: AB gives "41 42 ".
NxLumenString NxWatchValueText::StringText(const char* text, size_t length, uint32_t format) {
    NxLumenString shown;
    for (size_t index = 0; index < length; ++index) {
        // Plain char may be signed. Without the cast, bytes above 0x7F would be negative and would
        // widen to more than two hex digits.
        const auto byte = static_cast<uint8_t>(text[index]);
        if (format & NxWatchFormat::kHexStrings)
            shown += NxFormat("%02X ", byte);
        else
            shown += byte < 0x20 || byte > 0x7F ? '.' : static_cast<char>(byte);
    }
    return shown;
}

NxLumenString NxWatchValueText::ChartStatusText(uint32_t status) {
    return ChartStatusShown(status).text;
}

// Any status other than -52 and 1 reads as Locked, 0 included.
NxLumenString NxWatchValueText::CommHandleStatusText(int32_t status) {
    return status == -52 ? "Closed" : status == 1 ? "Open" : "Locked";
}

namespace {

using Cells = std::vector<NxWatchCellWrite>;

NxLumenString VariableText(NxWatchReadKind kind, NxLumenString reply, uint32_t format) {
    switch (kind) {
    case NxWatchReadKind::kPointer: {
        // The target mask only receives the decoder's other result. The cell takes the reply as it
        // stands after the call.
        NxTypeMask target;
        DecodePointerTargetText(reply, target);
        return reply;
    }
    case NxWatchReadKind::kInteger32Variable:
    case NxWatchReadKind::kInteger32TableElement:
        return NxWatchValueText::Int32Text(reply, format);
    case NxWatchReadKind::kInteger64Variable:
    case NxWatchReadKind::kInteger64TableElement:
        return NxWatchValueText::Int64Text(reply, format);
    default:
        return reply;
    }
}

void HandleCells(Cells& cells, const NxHandlePollRecord& handle, const NxWatchItems& rows, int scanRow) {
    const uint8_t* bytes = handle.m_value.reply;
    for (const auto& [offset, portion] : PortionRows(rows, scanRow)) {
        if (portion == 1)
            Add(cells, offset, 2, NxWatchValueText::CommHandleStatusText(At<int32_t>(bytes, 0)));
        else if (portion == 2)
            Add(cells, offset, 2, NxFormat("%d", At<int32_t>(bytes, 4)));
        else if (portion == 4) {
            // The block holds two 32-bit numbers, a 16-bit length at byte 8 and the text from byte
            // 10. The clamp keeps a negative or oversized length from reading past the block, and
            // strnlen ends the text earlier at a zero byte.
            const int length = std::clamp<int>(At<int16_t>(bytes, 8), 0, kHandleBlockSize - 10);
            Add(cells, offset, 2,
                NxLumenString(std::string(
                    reinterpret_cast<const char*>(bytes) + 10,
                    strnlen(reinterpret_cast<const char*>(bytes) + 10, static_cast<size_t>(length)))));
        }
    }
}

// IVAL and XVAL fields lie in pairs: status bytes at 5 and 6, values at 7 and 11, second floats at
// 15 and 19. A nonzero word at byte 0 turns XVAL into dashes, while IVAL is still shown.
void PointCells(Cells& cells, const NxPointPollRecord& point, bool digital, const NxWatchItems& rows,
                int scanRow, uint32_t format) {
    const uint8_t* block = point.m_value.block;
    const bool unavailable = At<uint16_t>(block, 0) != 0;
    if (!digital) {
        Add(cells, 0, 2, Float(At<float>(block, 7)));
        Add(cells, 0, 3,
            unavailable ? NxLumenString(NxWatchValueText::kNoValue) : Float(At<float>(block, 11)));
        return;
    }
    for (const auto& [offset, portion] : PortionRows(rows, scanRow)) {
        // Each portion row's own mask goes to DigitalText, because the number format is picked by
        // it.
        const NxTypeMask& rowMask = rows[static_cast<size_t>(scanRow + offset)]->m_TypeMask;
        Add(cells, offset, 2,
            DigitalText(rowMask, portion, block[5], At<uint32_t>(block, 7), At<float>(block, 15), format));
        Add(cells, offset, 3,
            unavailable ? Shown{NxWatchValueText::kNoValue}
                        : DigitalText(rowMask, portion, block[6], At<uint32_t>(block, 11),
                                      At<float>(block, 19), format));
    }
}

// The IVAL part starts at byte 3 and the XVAL part at byte 195, with the same layout inside.
// Portion 4 is therefore read at bytes 7 and 199. The size check covers these reads, which have no
// bounds test of their own.
void PidCells(Cells& cells, const std::vector<uint8_t>& block, bool olderLoop, const NxWatchItems& rows,
              int scanRow) {
    if (block.size() < kPidBlockSize)
        return;
    const int16_t status = At<int16_t>(block.data(), 0);
    // With these statuses the IVAL part is still shown. XVAL needs status 0 and shows dashes
    // otherwise. With any other status no IVAL cell is written, so the earlier text stays.
    const bool internal = status == 0 || status == -9 || status == -18 || status == -93;
    // An older loop's mode word is nonzero for Automatic; a newer loop's is zero.
    for (const auto& [offset, portion] : PortionRows(rows, scanRow)) {
        if (internal)
            Add(cells, offset, 2, PidText(block.data() + 3, portion, olderLoop));
        Add(cells, offset, 3,
            status == 0 ? PidText(block.data() + 195, portion, /*automaticWhenNonzero=*/false)
                        : NxLumenString(NxWatchValueText::kNoValue));
    }
}

void EventReactionCells(Cells& cells, const std::vector<uint8_t>& block, const NxWatchItems& rows,
                        int scanRow) {
    if (block.size() < 19)
        return;
    // Indexed by portion: 1, 2, 4 and 8 give the IVAL bytes 7, 9, 3 and 5, and the XVAL byte
    // follows each one. A zero marks an index that is no single portion bit, and such a row is
    // skipped.
    static constexpr size_t kInternal[] = {0, 7, 9, 0, 3, 0, 0, 0, 5};
    for (const auto& [offset, portion] : PortionRows(rows, scanRow)) {
        if (portion == 0 || portion > 8 || kInternal[portion] == 0)
            continue;
        Add(cells, offset, 2, EventReactionText(portion, block[kInternal[portion]]));
        Add(cells, offset, 3, EventReactionText(portion, block[kInternal[portion] + 1]));
    }
}

// Charts fill IVAL only. Auto-stepping counts only while status bit 0x04 is set; without that bit
// the row reads Step Off whatever the flag says.
void ChartCells(Cells& cells, const NxChartStatusPollRecord& chart, const NxWatchItems& rows, int scanRow,
                bool chartAutoStepping) {
    const uint32_t status = chart.m_nStatus;
    for (const auto& [offset, portion] : PortionRows(rows, scanRow)) {
        switch (portion) {
        case 1:
            Add(cells, offset, 2, ChartStatusShown(status));
            break;
        case 2:
            Add(cells, offset, 2,
                !(status & 0x04)    ? Shown{"Step Off", NxWatchValueState::kStepOff}
                : chartAutoStepping ? Shown{"Step Auto", NxWatchValueState::kStepAuto}
                                    : Shown{"Step On", NxWatchValueState::kStepOn});
            break;
        case 4:
            Add(cells, offset, 2,
                status & 0x08 ? Shown{"Break On", NxWatchValueState::kBreakOn}
                              : Shown{"Break Off", NxWatchValueState::kBreakOff});
            break;
        case 8:
            // The block text is read only while bit 0x02 or 0x04 is set, and the pointer must be
            // valid then. Otherwise a blank replaces the block name shown before.
            Add(cells, offset, 2, status & 0x06 ? *chart.m_pBlockText : NxLumenString(" "));
            break;
        default:
            break;
        }
    }
}

} // namespace

std::vector<NxWatchCellWrite> NxWatchValueText::Format(const NxDebugRecord& record, int64_t lParam,
                                                       NxWatchReadKind kind, const NxWatchItems& rows,
                                                       int scanRow, uint32_t format, bool chartAutoStepping) {
    Cells cells;
    // The helpers index rows with scanRow unchecked, so a row outside the list has to be turned
    // away here.
    if (scanRow < 0 || scanRow >= static_cast<int>(rows.size()))
        return cells;
    const auto* bytes = dynamic_cast<const NxByteBlockPollRecord*>(&record);
    switch (kind) {
    case NxWatchReadKind::kPointer:
    case NxWatchReadKind::kInteger32Variable:
    case NxWatchReadKind::kInteger64Variable:
    case NxWatchReadKind::kFloatVariable:
    case NxWatchReadKind::kTimerVariable:
        if (const auto* text = dynamic_cast<const NxTextPollRecord*>(&record))
            Add(cells, 0, 2, VariableText(kind, text->m_value.reply, format));
        break;
    case NxWatchReadKind::kInteger32TableElement:
    case NxWatchReadKind::kInteger64TableElement:
    case NxWatchReadKind::kFloatTableElement:
        if (const auto* element = dynamic_cast<const NxElementTextPollRecord*>(&record))
            Add(cells, 0, 2, VariableText(kind, element->m_value, format));
        break;
    case NxWatchReadKind::kStringVariable:
        if (const auto* string = dynamic_cast<const NxStringPollRecord*>(&record)) {
            const int32_t sent = string->m_value.length; // a copy: std::clamp's references need alignment
            const size_t length = static_cast<size_t>(std::clamp(sent, 0, kStringTextSize - 1));
            Add(cells, 0, 2, StringText(string->m_value.text, length, format), /*asIs=*/true);
        }
        break;
    case NxWatchReadKind::kStringTableElement:
        if (const auto* tableString = dynamic_cast<const NxStringTablePollRecord*>(&record)) {
            const char* text = tableString->m_value.text;
            // Hex takes its byte count from lParam, so zero bytes in the string are shown. Plain
            // text stops at the first zero byte and ignores lParam.
            if (format & NxWatchFormat::kHexStrings)
                Add(cells, 0, 2,
                    StringText(text, static_cast<size_t>(std::clamp<int64_t>(lParam, 0, kStringTextSize - 1)),
                               format),
                    /*asIs=*/true);
            else
                Add(cells, 0, 2, NxLumenString(std::string(text, strnlen(text, kStringTextSize))),
                    /*asIs=*/true);
        }
        break;
    case NxWatchReadKind::kCommunicationHandle:
        if (const auto* handle = dynamic_cast<const NxHandlePollRecord*>(&record))
            HandleCells(cells, *handle, rows, scanRow);
        break;
    case NxWatchReadKind::kDigitalPoint:
    case NxWatchReadKind::kAnalogPoint:
        if (const auto* point = dynamic_cast<const NxPointPollRecord*>(&record))
            PointCells(cells, *point, kind == NxWatchReadKind::kDigitalPoint, rows, scanRow, format);
        break;
    case NxWatchReadKind::kPidLoop:
    case NxWatchReadKind::kOlderPidLoop:
        if (bytes)
            PidCells(cells, bytes->m_bytes, kind == NxWatchReadKind::kOlderPidLoop, rows, scanRow);
        break;
    case NxWatchReadKind::kEventReaction:
        if (bytes)
            EventReactionCells(cells, bytes->m_bytes, rows, scanRow);
        break;
    case NxWatchReadKind::kChartStatus:
        if (const auto* chart = dynamic_cast<const NxChartStatusPollRecord*>(&record))
            ChartCells(cells, *chart, rows, scanRow, chartAutoStepping);
        break;
    // No cells come from here for a pointer table: NxWatchView hands those records to the
    // document.
    case NxWatchReadKind::kPointerTableElement:
    case NxWatchReadKind::kNone:
        break;
    }
    return cells;
}
