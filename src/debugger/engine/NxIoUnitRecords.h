#pragma once
// The records of an I/O unit's live state: the small record that one "BOARD@P" query fills,
// the sectioned record that the section queries of newer firmware fill, the view record that
// the unit dialogs display (either layout unpacked into one), and the event/reaction
// inspection record. All are packed and keep the engine's byte layout; the views read their
// fields at fixed offsets.

#include "debugger/engine/NxLiveValueRecords.h"

#include <cstddef>
#include <cstdint>

// The data sizes of the small record by unit family.
inline constexpr int kUnitDataF1a = 135;
inline constexpr int kUnitDataF1b = 15;
inline constexpr int kUnitDataF2a = 25;
inline constexpr int kUnitDataF2b = 537;
inline constexpr int kUnitDataF2c = 545;
inline constexpr int kUnitNameSize = 51;
inline constexpr int kUnitStatusBlockSize = 9;
inline constexpr int kUnitSectionCount = 22;
inline constexpr int kPidBlockSize = 387;
inline constexpr int kUnitPidBlockSize = 395;

#pragma pack(push, 1)

// The head of every unit record. dataOffset stands where the engine's layout keeps a 32-bit
// pointer to the data area; here it holds the data area's offset from the record's start (67),
// since a pointer does not fit into 32 bits.
struct NxUnitRecordHeader {
    int32_t chartId;
    int32_t isStrategyItem;
    char name[kUnitNameSize];
    int32_t capacity;
    uint32_t dataOffset;
};

// The reply of one "BOARD@P" query after the header; DataSize is the family's reply size.
template <int DataSize> struct NxSmallUnitRecord {
    NxSmallUnitRecord() : header{}, data{} {
        header.capacity = DataSize;
        header.dataOffset = sizeof(NxUnitRecordHeader);
    }
    NxUnitRecordHeader header;
    uint8_t data[DataSize];
};

// A status word, a status value and three status bytes: the head of every section reply.
struct NxUnitStatusBlock {
    int16_t word;
    int32_t value;
    uint8_t bytes[3];
};

// The sections of newer firmware, each reply (its status block, then its data) in its area.
// Zeroed by its creator; the flags say which sections to read.
struct NxSectionedUnitRecord {
    NxUnitRecordHeader header;
    NxUnitStatusBlock status;
    // Nonzero: read the section. Sections in order 0, 1, 12, 2, 4, 5, 6, 7, 112, 102, 103 to
    // 110, 9, 10, 11, 8.
    int32_t flags[kUnitSectionCount];
    uint8_t section1[537];
    uint8_t section2[137];
    uint8_t section102[265];
    uint8_t section4Or103[1033];
    uint8_t section5Or104[1033];
    uint8_t section105[1033];
    uint8_t section106[1033];
    uint8_t section6Or107[1033];
    uint8_t section7Or108[1033];
    uint8_t section109[1033];
    uint8_t section110[1033];
    uint8_t section8[893];
    uint8_t section9[521];
    uint8_t section10[521];
    uint8_t section11[521];
    uint8_t section12[73];
    uint8_t section112[137];
};

// What the unit dialogs display, whichever layout the unit was read in.
struct NxUnitViewRecord {
    int32_t chartId;
    int32_t isStrategyItem;
    char name[kUnitNameSize];
    uint8_t reserved[8];
    NxUnitStatusBlock status;
    int32_t flags[kUnitSectionCount];
    uint8_t information[884];
    // Begins with the first and the second 64-bit mask.
    uint8_t masks[256];
    // 1024 values, or for module-row units 16 rows of 32 values.
    uint32_t secondChannels[1024];
    uint32_t firstChannels[1024];
    uint8_t pidLoops[3][512];
    uint8_t section12[64];
    uint8_t section112[128];
};

// One event/reaction with its unit, its points and its PID loop.
struct NxEventReactionRecord {
    NxEventReactionBlock block;
    NxSmallUnitRecord<kUnitDataF1b> unit;
    NxPointRecord points[2];
    uint8_t pidLoop[kPidBlockSize];
};

#pragma pack(pop)

static_assert(sizeof(NxUnitRecordHeader) == 67 && offsetof(NxUnitRecordHeader, name) == 8 &&
              offsetof(NxUnitRecordHeader, capacity) == 59 && offsetof(NxUnitRecordHeader, dataOffset) == 63);
static_assert(sizeof(NxSmallUnitRecord<kUnitDataF1a>) == 202 &&
              sizeof(NxSmallUnitRecord<kUnitDataF1b>) == 82 &&
              sizeof(NxSmallUnitRecord<kUnitDataF2a>) == 92 &&
              sizeof(NxSmallUnitRecord<kUnitDataF2b>) == 604 &&
              sizeof(NxSmallUnitRecord<kUnitDataF2c>) == 612);
static_assert(sizeof(NxUnitStatusBlock) == kUnitStatusBlockSize);
static_assert(sizeof(NxSectionedUnitRecord) == 12033 && offsetof(NxSectionedUnitRecord, status) == 67 &&
              offsetof(NxSectionedUnitRecord, flags) == 76 &&
              offsetof(NxSectionedUnitRecord, section1) == 164 &&
              offsetof(NxSectionedUnitRecord, section2) == 701 &&
              offsetof(NxSectionedUnitRecord, section102) == 838 &&
              offsetof(NxSectionedUnitRecord, section4Or103) == 1103 &&
              offsetof(NxSectionedUnitRecord, section5Or104) == 2136 &&
              offsetof(NxSectionedUnitRecord, section105) == 3169 &&
              offsetof(NxSectionedUnitRecord, section106) == 4202 &&
              offsetof(NxSectionedUnitRecord, section6Or107) == 5235 &&
              offsetof(NxSectionedUnitRecord, section7Or108) == 6268 &&
              offsetof(NxSectionedUnitRecord, section109) == 7301 &&
              offsetof(NxSectionedUnitRecord, section110) == 8334 &&
              offsetof(NxSectionedUnitRecord, section8) == 9367 &&
              offsetof(NxSectionedUnitRecord, section9) == 10260 &&
              offsetof(NxSectionedUnitRecord, section10) == 10781 &&
              offsetof(NxSectionedUnitRecord, section11) == 11302 &&
              offsetof(NxSectionedUnitRecord, section12) == 11823 &&
              offsetof(NxSectionedUnitRecord, section112) == 11896);
static_assert(sizeof(NxUnitViewRecord) == 11224 && offsetof(NxUnitViewRecord, reserved) == 59 &&
              offsetof(NxUnitViewRecord, status) == 67 && offsetof(NxUnitViewRecord, flags) == 76 &&
              offsetof(NxUnitViewRecord, information) == 164 && offsetof(NxUnitViewRecord, masks) == 1048 &&
              offsetof(NxUnitViewRecord, secondChannels) == 1304 &&
              offsetof(NxUnitViewRecord, firstChannels) == 5400 &&
              offsetof(NxUnitViewRecord, pidLoops) == 9496 &&
              offsetof(NxUnitViewRecord, section12) == 11032 &&
              offsetof(NxUnitViewRecord, section112) == 11096);
static_assert(sizeof(NxEventReactionRecord) == 614 && offsetof(NxEventReactionRecord, unit) == 19 &&
              offsetof(NxEventReactionRecord, points) == 101 &&
              offsetof(NxEventReactionRecord, pidLoop) == 227);
