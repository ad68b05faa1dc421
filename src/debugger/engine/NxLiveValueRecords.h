#pragma once
// The records the value reads fill and the inspection polls hand to the windows. The byte
// records are packed and keep the engine's byte layout, so that the views read their fields at
// fixed offsets on another thread; the records with a text are plain.

#include "core/NxLumenString.h"

#include <cstddef>
#include <cstdint>

// The sizes of the engine's binary reply blocks.
inline constexpr int kStringTextSize = 1025;
inline constexpr int kHandleBlockSize = 1034;
inline constexpr int kPointBlockSize = 55;
inline constexpr int kRangeValueCount = 50;

// The reply text of a text read and the scope block its scope resolution filled.
struct NxTextValueRecord {
    NxLumenString reply;
    int32_t chartId = 0;
    int32_t isStrategyItem = 0;
};

// A pointer table element's target name; tableSize is the last known size of the table.
struct NxPointerTableRecord {
    NxLumenString reply;
    int32_t chartId = 0;
    int32_t isStrategyItem = 0;
    int32_t tableSize = 0;
};

#pragma pack(push, 1)

// 50 values of 4 bytes (float or int32, as the table holds them).
struct NxRangeRecord4 {
    uint32_t values[kRangeValueCount];
    int32_t tableSize;
    int32_t chartId;
    int32_t isStrategyItem;
};

struct NxRangeRecord8 {
    int64_t values[kRangeValueCount];
    int32_t tableSize;
    int32_t chartId;
    int32_t isStrategyItem;
};

struct NxStringValueRecord {
    char text[kStringTextSize];
    int32_t length;
    int32_t chartId;
    int32_t isStrategyItem;
};

struct NxStringTableRecord {
    char text[kStringTextSize];
    int32_t tableSize;
    int32_t stringWidth;
    int32_t chartId;
    int32_t isStrategyItem;
};

// The reply of "COMVAR@P": the int16 at offset 8 is the length of the text from offset 10.
struct NxHandleRecord {
    uint8_t reply[kHandleBlockSize];
    int32_t chartId;
    int32_t isStrategyItem;
};

// A point's 55-byte block as the engine sends it and takes it back.
struct NxPointRecord {
    int32_t chartId;
    int32_t isStrategyItem;
    uint8_t block[kPointBlockSize];
};

// An event/reaction's block as "E/R@P" sends it and "E/R!K" takes it back.
struct NxEventReactionBlock {
    uint8_t bytes[19];
};

#pragma pack(pop)

static_assert(sizeof(NxRangeRecord4) == 212 && offsetof(NxRangeRecord4, tableSize) == 200 &&
              offsetof(NxRangeRecord4, isStrategyItem) == 208);
static_assert(sizeof(NxRangeRecord8) == 412 && offsetof(NxRangeRecord8, tableSize) == 400 &&
              offsetof(NxRangeRecord8, isStrategyItem) == 408);
static_assert(sizeof(NxStringValueRecord) == 1037 && offsetof(NxStringValueRecord, length) == 1025 &&
              offsetof(NxStringValueRecord, isStrategyItem) == 1033);
static_assert(sizeof(NxStringTableRecord) == 1041 && offsetof(NxStringTableRecord, tableSize) == 1025 &&
              offsetof(NxStringTableRecord, stringWidth) == 1029 &&
              offsetof(NxStringTableRecord, isStrategyItem) == 1037);
static_assert(sizeof(NxHandleRecord) == 1042 && offsetof(NxHandleRecord, chartId) == 1034);
static_assert(sizeof(NxPointRecord) == 63 && offsetof(NxPointRecord, block) == 8);
static_assert(sizeof(NxEventReactionBlock) == 19);
