// I/O unit inspection: the read of a unit's live state (one query, or the numbered sections of
// newer firmware), its unpacking into the view record the unit dialogs display, and the
// event/reaction inspection that combines the reads of an event/reaction, its unit, its points
// and its PID loop.

#include "core/NxTypeMaskWords.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxDebugDudeValueForms.h"

#include "debugger/engine/NxInspectDialogSeam.h"
#include "definitions/NxEventDefinition.h"
#include "definitions/NxReactionDefinition.h"
#include "platform/text/NxFormat.h"

#include <algorithm>
#include <cstring>

using namespace NxValueForms;

namespace {

namespace words = NxTypeMaskWords;

// Judges the low 16 bits alone, so a status such as 0x00010000 counts as success, while -93 is
// still nonzero after the cast and counts as failure.
bool Succeeded(int32_t status) {
    return static_cast<int16_t>(status) == 0;
}

// Builds a mask with bits in words 2 and 4 and tests for overlap: one common bit is enough, and
// bits of the kind in words 0, 1 and 3 play no part.
bool SharesUnitBits(const NxTypeMask& kind, uint32_t word2, uint32_t word4 = 0) {
    return kind.Intersects(NxTypeMask(0, 0, word2, 0, word4));
}

// The section queries in the order they are sent, each with its reply size and its area in the
// sectioned record.
struct Section {
    int number;
    int replySize;
    // Byte offset from the start of NxSectionedUnitRecord. The whole reply lands there, its
    // leading status block included.
    size_t area;
};

// Sections 6 and 107, 7 and 108, 4 and 103, and 5 and 104 share an area, so when both of a pair
// are flagged the later reply replaces the earlier one. The sizes include the status block: 1033
// is 1024 bytes of data plus 9, 521 is 512 plus 9. A number added here also needs a place in
// UnitSectionFlagIndex, or its flag would be looked up at -1.
constexpr Section kSections[] = {
    {6, 1033, offsetof(NxSectionedUnitRecord, section6Or107)},
    {7, 1033, offsetof(NxSectionedUnitRecord, section7Or108)},
    {107, 1033, offsetof(NxSectionedUnitRecord, section6Or107)},
    {108, 1033, offsetof(NxSectionedUnitRecord, section7Or108)},
    {109, 1033, offsetof(NxSectionedUnitRecord, section109)},
    {110, 1033, offsetof(NxSectionedUnitRecord, section110)},
    {0, kUnitStatusBlockSize, offsetof(NxSectionedUnitRecord, status)},
    {1, 537, offsetof(NxSectionedUnitRecord, section1)},
    {2, 137, offsetof(NxSectionedUnitRecord, section2)},
    {102, 265, offsetof(NxSectionedUnitRecord, section102)},
    {4, 1033, offsetof(NxSectionedUnitRecord, section4Or103)},
    {5, 1033, offsetof(NxSectionedUnitRecord, section5Or104)},
    {103, 1033, offsetof(NxSectionedUnitRecord, section4Or103)},
    {104, 1033, offsetof(NxSectionedUnitRecord, section5Or104)},
    {105, 1033, offsetof(NxSectionedUnitRecord, section105)},
    {106, 1033, offsetof(NxSectionedUnitRecord, section106)},
    {8, 893, offsetof(NxSectionedUnitRecord, section8)},
    {9, 521, offsetof(NxSectionedUnitRecord, section9)},
    {10, 521, offsetof(NxSectionedUnitRecord, section10)},
    {11, 521, offsetof(NxSectionedUnitRecord, section11)},
    {12, 73, offsetof(NxSectionedUnitRecord, section12)},
    {112, 137, offsetof(NxSectionedUnitRecord, section112)},
};

// Copies the bytes rather than dereferencing a cast pointer, because reply offsets such as 3 or
// 131 are not aligned for the values read there. The caller must make sure that offset + sizeof(T)
// lies inside the buffer.
template <class T> T ValueAt(const uint8_t* bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// The number of bytes written follows from the type of value, so a caller has to pass the width
// the target expects; StoreMask fixes it at 64 bits.
template <class T> void StoreAt(uint8_t* bytes, size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

// The families a single query knows, by the data they answer with.
enum class SmallFamily { none, f1a, f1b, f2a, f2b, f2c };

// F1 is tested first, so a kind with bits in both families is treated as F1, the same precedence
// ReadIoUnit uses. A kind inside a family but without a known layout gives none, and
// UnpackIoUnitData then leaves the data alone.
SmallFamily SmallFamilyOf(const NxTypeMask& kind) {
    if (NxDebugDude::IsUnitFamilyF1(kind)) {
        if (SharesUnitBits(kind, words::kAnalogUnits))
            return SmallFamily::f1a;
        if (SharesUnitBits(kind, words::kDigitalUnits))
            return SmallFamily::f1b;
        return SmallFamily::none;
    }
    if (!NxDebugDude::IsUnitFamilyF2(kind))
        return SmallFamily::none;
    if (SharesUnitBits(kind, words::kDigital64ChannelEthernetUnits))
        return SmallFamily::f2a;
    if (SharesUnitBits(kind, words::kDigitalQuadRackUnit | words::kMixedEthernetRackUnits))
        return SmallFamily::f2b;
    if (SharesUnitBits(kind, words::k64ChannelBoardUnits))
        return SmallFamily::f2c;
    return SmallFamily::none;
}

// Gives the data size without the record header. UnpackIoUnitData compares it with the record's
// capacity before the fixed offsets of UnpackSmall are used.
int DataSizeOf(SmallFamily family) {
    switch (family) {
    case SmallFamily::f1a:
        return kUnitDataF1a;
    case SmallFamily::f1b:
        return kUnitDataF1b;
    case SmallFamily::f2a:
        return kUnitDataF2a;
    case SmallFamily::f2b:
        return kUnitDataF2b;
    case SmallFamily::f2c:
        return kUnitDataF2c;
    case SmallFamily::none:
        break;
    }
    return 0;
}

// Sends one query with the binary-reply transaction into the area; false when it failed or the
// reply did not fit.
bool Query(NxDebugDude& dude, const NxLumenString& command, void* area, int capacity, uint32_t* length,
           const NxStatusList* statuses, int connection) {
    int received = 0;
    const bool done =
        Succeeded(dude.TransactBinaryReply(command, area, capacity, &received, connection, statuses));
    // A failed transaction reports length 0. A reply that was too long still reports its received
    // length here, although the function returns false.
    if (length)
        *length = done ? static_cast<uint32_t>(received) : 0;
    return done && received <= capacity;
}

// Reads the flagged sections in the fixed order; stops at the first that fails or overflows.
int32_t ReadSections(NxDebugDude& dude, const NxLumenString& name, NxSectionedUnitRecord* record,
                     uint32_t* length, const NxStatusList* statuses, int connection) {
    auto* bytes = reinterpret_cast<uint8_t*>(record);
    for (const Section& section : kSections) {
        // With no section flagged the loop sends nothing and the read counts as successful, with
        // length left as the caller had it.
        if (!record->flags[NxDebugDude::UnitSectionFlagIndex(section.number)])
            continue;
        // For a unit named U1 and section 107 this sends "%U1 107 SECTION@P"; the doubled percent
        // sign yields the literal one in front of the name.
        const NxLumenString command = NxFormat("%%%s %d SECTION@P", name.c_str(), section.number);
        // Each query overwrites length, so after the loop it describes the last section sent. On a
        // failure the areas filled by earlier sections keep their data.
        if (!Query(dude, command, bytes + section.area, section.replySize, length, statuses, connection))
            return 0;
        // Section 0 is read straight into record->status, so it needs no copy. The other replies
        // start with the same status block, and copying it each time means that the record ends up
        // with the status of the last section read.
        if (section.number != 0)
            std::memcpy(&record->status, bytes + section.area, kUnitStatusBlockSize);
    }
    return 1;
}

} // namespace

bool NxDebugDude::IsEngineFirmwareA72OrLater() {
    return IsEngineAtLeastA72a() != 0;
}

void NxDebugDude::SetEngineFirmwareA72OrLater(bool later) {
    SetEngineAtLeastA72a(later ? 1 : 0);
}

bool NxDebugDude::IsUnitFamilyF1(const NxTypeMask& kind) {
    return SharesUnitBits(kind, words::kOlderUnits);
}

// In word 2 the memory-mapped and modular bits count, in word 4 those of kAllUnitsHigh. A kind can
// be in F1 as well, so callers that must tell the two apart also test IsUnitFamilyF1.
bool NxDebugDude::IsUnitFamilyF2(const NxTypeMask& kind) {
    return SharesUnitBits(kind, words::kMemoryMappedUnits) ||
           SharesUnitBits(kind, words::kModularUnits, words::kAllUnitsHigh);
}

// The flags array has its own order, different from the order in which kSections sends the
// queries: section 12 has flag 2, section 112 flag 8 and section 8 flag 21. An unknown number
// gives -1, which must not be used as an index.
int NxDebugDude::UnitSectionFlagIndex(int section) {
    static constexpr int kFlagOrder[kUnitSectionCount] = {0,   1,   12,  2,   4,   5,   6,   7, 112, 102, 103,
                                                          104, 105, 106, 107, 108, 109, 110, 9, 10,  11,  8};
    const auto found = std::find(std::begin(kFlagOrder), std::end(kFlagOrder), section);
    return found == std::end(kFlagOrder) ? -1 : static_cast<int>(found - std::begin(kFlagOrder));
}

int32_t NxDebugDude::ReadIoUnit(NxLumenString name, NxUnitRecordHeader* smallRecord,
                                NxSectionedUnitRecord* sectionedRecord, uint32_t* length, NxTypeMask kind,
                                int isParameter, int parameterIndex, int scopeId, NxFileName subroutinePath,
                                int connection) {
    // UnpackIoUnitData repeats this decision to interpret the record, so the read and the
    // unpacking must see the same kind and the same firmware setting.
    const bool sectioned = IsUnitFamilyF2(kind) && IsEngineFirmwareA72OrLater() && !IsUnitFamilyF1(kind);
    // The kind and the firmware select one of the two record pointers; the other one may be null.
    // If the selected pointer is null, or the kind belongs to neither family, the read fails
    // before anything is sent.
    NxUnitRecordHeader* record = nullptr;
    if (IsUnitFamilyF1(kind) || (IsUnitFamilyF2(kind) && !sectioned))
        record = smallRecord;
    else if (sectioned)
        record = sectionedRecord ? &sectionedRecord->header : nullptr;
    if (!record)
        return 0;

    NxLumenString chart;
    const ScopeForm form = ResolveFormInto(*this, isParameter, scopeId, subroutinePath, &chart, record);
    switch (form) {
    case ScopeForm::unresolved:
        // Reports success without a query, so length is not set and the record's data area holds
        // whatever it held before.
        return 1;
    case ScopeForm::local:
        // A unit local to a subroutine has nothing to read.
        return 1;
    case ScopeForm::parameter: {
        // A unit passed as a parameter: only its name.
        std::memset(record->name, 0, sizeof record->name);
        // Zeroing the name first means that a reply shorter than the field is followed by zeros
        // rather than by remains of an earlier name.
        const NxLumenString command = NxFormat("PAUSE %d 0 &%s LOCAL.PARAM Obj>Name .NAME CONTINUE",
                                               ParameterNumber(parameterIndex), chart.c_str());
        return Query(*this, command, record->name, kUnitNameSize, length, StatusListOf(form, false),
                     connection);
    }
    case ScopeForm::strategy:
        break;
    }
    if (sectioned) {
        static const NxStatusList sectionStatuses{-93};
        return ReadSections(*this, name, sectionedRecord, length, &sectionStatuses, connection);
    }
    // Reached with F1 kinds, or with F2 kinds on older firmware. Of the latter, those without a
    // memory-mapped bit return success with no query sent.
    if (!IsUnitFamilyF1(kind) && !SharesUnitBits(kind, words::kMemoryMappedUnits)) {
        // A unit kind without a single-query layout.
        return 1;
    }
    auto* data = reinterpret_cast<uint8_t*>(record) + sizeof(NxUnitRecordHeader);
    // The caller must have set the capacity in the header beforehand, as NxUnitPollRecord::Small
    // does, because it bounds the reply. A negative capacity is taken as 0.
    const int32_t capacity = record->capacity;
    return Query(*this, NxFormat("%%%s BOARD@P", name.c_str()), data, std::max(capacity, 0), length,
                 StatusListOf(form, false), connection);
}

// ---- Unpacking ----

namespace {

// The 64-bit mask at the offset of the view's mask area.
void StoreMask(NxUnitViewRecord* view, size_t offset, uint64_t mask) {
    // Takes 64 bits even where the reply has a 32-bit mask: the widening clears bits 32 to 63, so
    // no channels of an earlier, wider mask remain in the view.
    StoreAt(view->masks, offset, mask);
}

// Reads at fixed offsets without checking a size; the caller must have ensured at least
// DataSizeOf(family) bytes. Channels and masks that a branch does not write keep their former
// values in the view.
void UnpackSmall(SmallFamily family, NxUnitViewRecord* view, const uint8_t* data) {
    view->status.word = ValueAt<int16_t>(data, 0);
    view->status.bytes[0] = data[2];
    // These two bytes get 0xFF as a filler because f1a, f1b and f2a take no values for them from
    // the reply; f2b and f2c overwrite them below.
    view->status.bytes[1] = 0xFF;
    view->status.bytes[2] = 0xFF;
    // For f1a and f1b a nonzero status word keeps the second set of values from being taken over,
    // so the view still shows its previous ones.
    const bool statusOk = view->status.word == 0;
    switch (family) {
    case SmallFamily::f1a:
        // The layout is 3 bytes of status, 16 values of 4 bytes from 3, 16 more from 67 (3 + 64),
        // and the status value at 131 (67 + 64).
        view->status.value = ValueAt<int32_t>(data, 131);
        // The channels come highest first.
        for (int i = 0; i < 16; ++i) {
            // For i = 0 the value at offset 3 goes to channel 15; for i = 15 the one at offset 63
            // goes to channel 0.
            view->firstChannels[15 - i] = ValueAt<uint32_t>(data, 3 + 4 * i);
            if (statusOk)
                view->secondChannels[15 - i] = ValueAt<uint32_t>(data, 67 + 4 * i);
        }
        return;
    case SmallFamily::f1b:
        view->status.value = ValueAt<int32_t>(data, 11);
        StoreMask(view, 0, ValueAt<uint32_t>(data, 3));
        if (statusOk)
            StoreMask(view, 8, ValueAt<uint32_t>(data, 7));
        return;
    case SmallFamily::f2a:
        view->status.value = ValueAt<int32_t>(data, 21);
        StoreMask(view, 0, ValueAt<uint64_t>(data, 5));
        StoreMask(view, 8, ValueAt<uint64_t>(data, 13));
        return;
    case SmallFamily::f2b:
    case SmallFamily::f2c: {
        // The two layouts differ in mask width: 4 bytes for f2b, 8 for f2c. That moves what
        // follows the masks by 8 bytes, for example the status value from 533 to 541.
        const bool b = family == SmallFamily::f2b;
        view->status.bytes[1] = data[3];
        view->status.bytes[2] = data[4];
        view->status.value = ValueAt<int32_t>(data, b ? 533 : 541);
        StoreMask(view, 0, b ? ValueAt<uint32_t>(data, 5) : ValueAt<uint64_t>(data, 5));
        StoreMask(view, 8, b ? ValueAt<uint32_t>(data, 9) : ValueAt<uint64_t>(data, 13));
        // The values of the present channels, highest channel first.
        const uint64_t present = ValueAt<uint64_t>(data, b ? 13 : 21);
        // Each run has room for 64 values of 4 bytes, so the second starts 256 bytes after the
        // first: 21 + 256 = 277, and 29 + 256 = 285.
        const size_t firstValues = b ? 21 : 29;
        const size_t secondValues = b ? 277 : 285;
        int n = 0;
        // The values are packed without gaps, so n counts the present channels met so far. With
        // present = 0x5, channel 2 takes the value at index 0 and channel 0 the value at index 1;
        // the other channels are not touched.
        for (int bit = 63; bit >= 0; --bit) {
            if (!(present & (uint64_t{1} << bit)))
                continue;
            view->firstChannels[bit] = ValueAt<uint32_t>(data, firstValues + 4 * n);
            view->secondChannels[bit] = ValueAt<uint32_t>(data, secondValues + 4 * n);
            ++n;
        }
        return;
    }
    case SmallFamily::none:
        return;
    }
}

// The data of a section reply: after its status block.
const uint8_t* SectionData(const uint8_t* area) {
    return area + kUnitStatusBlockSize;
}

// 256 bytes of section 1 into a channel array: one run, or for module-row units 16 rows of 16
// bytes, row i at byte i x 128.
void CopyChannelRun(uint8_t* target, const uint8_t* source, bool moduleRows) {
    // In the row form the 112 bytes between one 16-byte row and the next are left as they were.
    if (!moduleRows) {
        std::memcpy(target, source, 256);
        return;
    }
    for (int row = 0; row < 16; ++row)
        std::memcpy(target + row * 128, source + row * 16, 16);
}

// The quarter must be 0 to 3. Quarter 2, for example, fills bytes 2048 to 3071 of the channel
// array.
void CopyQuarter(uint8_t* channels, int quarter, const uint8_t* area) {
    std::memcpy(channels + quarter * 1024, SectionData(area), 1024);
}

// The channel arrays as bytes (the record is packed: no aligned pointer into it).
uint8_t* FirstChannels(NxUnitViewRecord* view) {
    return reinterpret_cast<uint8_t*>(view) + offsetof(NxUnitViewRecord, firstChannels);
}

uint8_t* SecondChannels(NxUnitViewRecord* view) {
    return reinterpret_cast<uint8_t*>(view) + offsetof(NxUnitViewRecord, secondChannels);
}

// Copies the sections that the flags name, in an order where later ones may overwrite earlier
// ones. The view's status is the one ReadSections left, that of the last section read. The
// information area is copied without looking at the flag of section 8.
void UnpackSectioned(const NxTypeMask& kind, NxUnitViewRecord* view, const NxSectionedUnitRecord& source) {
    view->status = source.status;
    std::memcpy(view->flags, source.flags, sizeof view->flags);
    std::memcpy(view->information, SectionData(source.section8), sizeof view->information);
    // These are the flags that steered ReadSections, so an area tested here was requested from the
    // engine. A number missing from UnitSectionFlagIndex must not be passed, since it would index
    // at -1.
    auto flagged = [&](int section) { return source.flags[NxDebugDude::UnitSectionFlagIndex(section)] != 0; };
    const bool statusOk = view->status.word == 0;
    if (flagged(1)) {
        // After the status block come two 8-byte masks, then 256 bytes of first channels at 16 and
        // 256 bytes of second channels at 272 (16 + 256).
        const uint8_t* data = SectionData(source.section1);
        const bool moduleRows = kind.Intersects(NxTypeMask(0, 0, words::kLegacy64ChannelUnits, 0, 0));
        StoreMask(view, 0, ValueAt<uint64_t>(data, 0));
        if (statusOk)
            StoreMask(view, 8, ValueAt<uint64_t>(data, 8));
        CopyChannelRun(FirstChannels(view), data + 16, moduleRows);
        if (statusOk)
            CopyChannelRun(SecondChannels(view), data + 272, moduleRows);
    }
    if (flagged(2))
        std::memcpy(view->masks, SectionData(source.section2), 128);
    // Writes 256 bytes from the start of the mask area and so replaces the 128 bytes of section 2
    // when both are flagged.
    if (flagged(102))
        std::memcpy(view->masks, SectionData(source.section102), 256);
    if (flagged(4))
        CopyQuarter(SecondChannels(view), 0, source.section4Or103);
    if (flagged(5))
        CopyQuarter(SecondChannels(view), 1, source.section5Or104);
    if (flagged(6))
        CopyQuarter(FirstChannels(view), 0, source.section6Or107);
    if (flagged(7))
        CopyQuarter(FirstChannels(view), 1, source.section7Or108);
    // Indexed by quarter, so the order must follow the section numbers 103 to 106. The first two
    // entries are the areas shared with sections 4 and 5.
    const uint8_t* secondQuarters[] = {source.section4Or103, source.section5Or104, source.section105,
                                       source.section106};
    const uint8_t* firstQuarters[] = {source.section6Or107, source.section7Or108, source.section109,
                                      source.section110};
    for (int quarter = 0; quarter < 4; ++quarter)
        if (flagged(103 + quarter))
            CopyQuarter(SecondChannels(view), quarter, secondQuarters[quarter]);
    for (int quarter = 0; quarter < 4; ++quarter)
        if (flagged(107 + quarter))
            CopyQuarter(FirstChannels(view), quarter, firstQuarters[quarter]);
    const uint8_t* pidAreas[] = {source.section9, source.section10, source.section11};
    // Sections 9, 10 and 11 fill loops 0, 1 and 2; a loop whose section is not flagged keeps its
    // former contents.
    for (int loop = 0; loop < 3; ++loop)
        if (flagged(9 + loop))
            std::memcpy(view->pidLoops[loop], SectionData(pidAreas[loop]), 512);
    if (flagged(12))
        std::memcpy(view->section12, SectionData(source.section12), sizeof view->section12);
    if (flagged(112))
        std::memcpy(view->section112, SectionData(source.section112), sizeof view->section112);
}

} // namespace

void NxDebugDude::UnpackIoUnitData(NxTypeMask kind, NxUnitViewRecord* view,
                                   const NxUnitRecordHeader* source) {
    if (!view || !source)
        return;
    view->chartId = source->chartId;
    view->isStrategyItem = source->isStrategyItem;
    // The search stops at kUnitNameSize - 1, so a name that fills the field without a terminator
    // is cut by one character and still gets its end.
    const size_t nameLength = strnlen(source->name, kUnitNameSize - 1);
    std::memcpy(view->name, source->name, nameLength);
    view->name[nameLength] = '\0';

    if (IsUnitFamilyF2(kind) && !IsUnitFamilyF1(kind) && IsEngineFirmwareA72OrLater()) {
        // The cast holds only if the source header is the one at the start of a sectioned record,
        // which is what ReadIoUnit fills under the same condition.
        UnpackSectioned(kind, view, *reinterpret_cast<const NxSectionedUnitRecord*>(source));
        return;
    }
    const SmallFamily family = SmallFamilyOf(kind);
    // A record whose data area is smaller than the family's reply is left alone.
    if (family == SmallFamily::none || source->capacity < DataSizeOf(family))
        return;
    UnpackSmall(family, view, reinterpret_cast<const uint8_t*>(source) + sizeof(NxUnitRecordHeader));
}

// ---- Event/reactions ----

int32_t NxDebugDude::ReadEventReactionDetails(NxInspectDialogSeam* dialog, NxEventReactionRecord* record,
                                              int isParameter, int connection) {
    const NxEventReactionParts parts = dialog->GetEventReactionParts();
    const NxLumenString name = dialog->GetInspectName();
    uint32_t length = 0;
    // A reply shorter than the block counts as a failure, so a partly filled block is not reported
    // as read.
    if (!ReadEventReaction(name, record->block.bytes, sizeof record->block.bytes, &length, isParameter,
                           connection) ||
        length < sizeof record->block.bytes)
        return 0;

    // The unit's state is fetched only when the event or the reaction has value type 4; otherwise
    // no unit query is sent.
    const bool unitValues = (parts.event && parts.event->GetValueType() == 4) ||
                            (parts.reaction && parts.reaction->GetValueType() == 4);
    // A unit read in sections has no room here: its part stays zeroed.
    const bool unitInSections =
        IsUnitFamilyF2(parts.unitKind) && !IsUnitFamilyF1(parts.unitKind) && IsEngineFirmwareA72OrLater();
    // ReadIoUnit takes its reply limit from unit.header.capacity, so that field must be set before
    // this call. The unit is read in the strategy form even if the event/reaction itself is a
    // parameter.
    if (unitValues && !unitInSections &&
        !ReadIoUnit(parts.unitName, &record->unit.header, nullptr, &length, parts.unitKind, 0, -1, -1,
                    NxFileName(), connection))
        return 0;

    for (int i = 0; i < 2; ++i)
        if (!parts.pointNames[i].empty() &&
            !ReadPoint(parts.pointNames[i], &record->points[i], 0, -1, -1, NxFileName(), connection))
            return 0;

    // An empty name means there is no loop to read. Otherwise the complete block must arrive, or
    // the whole inspection read fails.
    if (!parts.pidLoopName.empty() &&
        (!ReadPidLoop(parts.pidLoopName, record->pidLoop, kPidBlockSize, &length, 0, connection) ||
         length < kPidBlockSize))
        return 0;
    return 1;
}

int32_t NxDebugDude::ApplyEventReactionDetails(NxInspectDialogSeam* dialog,
                                               const NxEventReactionRecord* record, int isParameter,
                                               int connection) {
    const NxEventReactionParts parts = dialog->GetEventReactionParts();
    // The block goes first, and a failure here keeps the points from being written. If a point
    // fails later, the block and the points before it have already been sent.
    if (!WriteEventReaction(dialog->GetInspectName(), record->block, isParameter, connection))
        return 0;
    // The points go in the strategy form on connection 0; the unit and the PID loop are not
    // written.
    for (int i = 0; i < 2; ++i)
        if (!parts.pointNames[i].empty() &&
            !WritePoint(parts.pointNames[i], record->points[i], 0, -1, -1, NxFileName(), 0))
            return 0;
    return 1;
}
