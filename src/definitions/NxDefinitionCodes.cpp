/*
 * Rewrites old definition codes through two constant tables and does the integer arithmetic for
 * channel positions. Both tables go through Replace, a binary search that changes the code in
 * place and reports whether it did. NormalizeDefinitionCode tries the merged ids first and the
 * channel type codes only when that misses, while serial codes need just a fixed offset. Nothing
 * here keeps state, so the functions can be called in any order.
 */
#include "definitions/NxDefinitionCodes.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct CodePair {
    int32_t oldCode;
    int32_t newCode;
};

// Shared by the sort checks and the search, so both agree on the order; constexpr because
// static_assert evaluates it.
constexpr bool ByOldCode(const CodePair& a, const CodePair& b) {
    return a.oldCode < b.oldCode;
}

// Module definition ids that were merged or renumbered; every code here is decimal on both sides.
constexpr CodePair kMergedIds[] = {
    {1000, 1003}, {1007, 1013}, {1015, 1012}, {1016, 2222}, {1034, 1027}, {1042, 1040}, {1043, 1041},
    {1045, 1044}, {1047, 1046}, {1053, 1052}, {1056, 1055}, {1067, 1066}, {1070, 1069}, {1073, 1072},
    {1079, 1078}, {1086, 1085}, {1092, 1091}, {1094, 1093}, {1100, 1103}, {1102, 1105}, {1106, 1107},
    {1108, 1109}, {1110, 1111}, {1112, 1113}, {1114, 1115}, {1119, 1118}, {1121, 1120}, {1123, 1122},
    {1125, 1124}, {2001, 2000}, {2010, 2009}, {2012, 2011}, {2014, 2013}, {2022, 2021}, {2042, 2041},
    {2045, 2044}, {2047, 2046}, {2051, 2050}, {2062, 2061}, {2080, 2223}, {2082, 2081}, {2111, 2224},
    {2218, 2217}, {2221, 2220},
};

// The base joins the input bit 0x40000000 and the analog bit 0x20000000, so type 0x14 gives
// 0x60000014.
constexpr int32_t AnalogInput(int32_t type) {
    return 0x60000000 + type;
}
// 0xA0000000 is above the int32_t maximum, so the sum is made unsigned and then cast. Type 0x1B
// gives 0xA000001B, a negative number as int32_t; compare such codes by bits, not by size.
constexpr int32_t AnalogOutput(int32_t type) {
    return static_cast<int32_t>(0xA0000000u + static_cast<uint32_t>(type));
}
// Without the explicit cast, a value such as 0x90000000 inside the table's braces would be a
// narrowing error.
constexpr int32_t Code(uint32_t code) {
    return static_cast<int32_t>(code);
}

// Old point codes that became channel type ids, in increasing order of the old code.
constexpr CodePair kChannelTypeCodes[] = {
    // Analog inputs.
    {3000, AnalogInput(0x14)},
    {3001, AnalogInput(0x02)},
    {3002, AnalogInput(0x03)},
    {3003, AnalogInput(0x04)},
    {3004, AnalogInput(0x05)},
    {3005, AnalogInput(0x06)},
    {3006, AnalogInput(0x07)},
    {3007, AnalogInput(0x08)},
    {3008, AnalogInput(0x09)},
    {3009, AnalogInput(0x0C)},
    {3010, AnalogInput(0x0E)},
    {3011, AnalogInput(0x0F)},
    {3012, AnalogInput(0x10)},
    {3013, AnalogInput(0x11)},
    {3014, AnalogInput(0x12)},
    {3015, AnalogInput(0x13)},
    {3020, AnalogInput(0x17)},
    {3021, AnalogInput(0x19)},
    {3022, AnalogInput(0x01)},
    {3023, AnalogInput(0x25)},
    {3024, AnalogInput(0x0A)},
    {3025, AnalogInput(0x0B)},
    {3026, AnalogInput(0x0D)},
    {3027, AnalogInput(0x24)},
    {3030, AnalogInput(0x15)},
    {3031, AnalogInput(0x16)},
    {3035, AnalogInput(0x31)},
    {3040, AnalogInput(0x15)},
    {3041, AnalogInput(0x16)},
    {3045, AnalogInput(0x3F)},
    {3046, AnalogInput(0x40)},
    {3047, AnalogInput(0x41)},
    {3048, AnalogInput(0x42)},
    {3049, AnalogInput(0x43)},
    {3050, AnalogInput(0x32)},
    {3051, AnalogInput(0x33)},
    {3052, AnalogInput(0x34)},
    {3053, AnalogInput(0x35)},
    {3054, AnalogInput(0x36)},
    {3055, AnalogInput(0x37)},
    {3056, AnalogInput(0x38)},
    {3057, AnalogInput(0x39)},
    {3058, AnalogInput(0x3A)},
    {3059, AnalogInput(0x3B)},
    {3060, AnalogInput(0x3C)},
    {3061, AnalogInput(0x3D)},
    {3062, AnalogInput(0x3E)},
    {3063, AnalogInput(0x44)},
    {3064, AnalogInput(0x45)},
    {3065, AnalogInput(0x46)},
    {3066, AnalogInput(0x47)},
    {3067, AnalogInput(0x48)},
    {3068, AnalogInput(0x49)},
    {3069, AnalogInput(0x4A)},
    {3070, AnalogInput(0x4B)},
    {3071, AnalogInput(0x4C)},
    {3072, AnalogInput(0x4D)},
    {3073, AnalogInput(0x4E)},
    {3074, AnalogInput(0x4F)},
    {3075, AnalogInput(0x50)},
    {3076, AnalogInput(0x51)},
    {3077, AnalogInput(0x52)},
    {3078, AnalogInput(0x53)},
    {3079, AnalogInput(0x54)},
    {3080, AnalogInput(0x55)},
    {3081, AnalogInput(0x56)},
    {3082, AnalogInput(0x3B)},
    {3083, AnalogInput(0x3C)},
    {3084, AnalogInput(0x3D)},
    {3085, AnalogInput(0x57)},
    {3086, AnalogInput(0x58)},
    {3087, AnalogInput(0x59)},
    {3088, AnalogInput(0x5A)},
    {3089, AnalogInput(0x5B)},
    {3090, AnalogInput(0x5C)},
    {3091, AnalogInput(0x5D)},
    {3092, AnalogInput(0x5E)},
    {3093, AnalogInput(0x02)},
    {3094, AnalogInput(0x03)},
    {3095, AnalogInput(0x04)},
    {3096, AnalogInput(0x05)},
    {3097, AnalogInput(0x06)},
    {3098, AnalogInput(0x07)},
    {3099, AnalogInput(0x08)},
    {3100, AnalogInput(0x09)},
    {3101, AnalogInput(0x0C)},
    {3102, AnalogInput(0x0E)},
    {3103, AnalogInput(0x0F)},
    {3104, AnalogInput(0x10)},
    {3105, AnalogInput(0x11)},
    {3106, AnalogInput(0x12)},
    {3107, AnalogInput(0x13)},
    {3108, AnalogInput(0x01)},
    {3109, AnalogInput(0x25)},
    {3110, AnalogInput(0x19)},
    {3111, AnalogInput(0x17)},
    {3112, AnalogInput(0x0A)},
    {3113, AnalogInput(0x0B)},
    {3114, AnalogInput(0x0D)},
    {3115, AnalogInput(0x24)},
    {3116, AnalogInput(0x7C)},
    {3117, AnalogInput(0x7D)},
    {3118, AnalogInput(0x7E)},
    {3119, AnalogInput(0x7F)},
    {3120, AnalogInput(0x80)},
    {3121, AnalogInput(0x81)},
    {3122, AnalogInput(0x82)},
    {3123, AnalogInput(0x83)},
    {3124, AnalogInput(0x84)},
    {3988, AnalogInput(0x05)},
    {3989, AnalogInput(0x13)},
    {3990, AnalogInput(0x12)},
    {3991, AnalogInput(0x11)},
    {3992, AnalogInput(0x10)},
    {3993, AnalogInput(0x0F)},
    {3994, AnalogInput(0x0E)},
    {3995, AnalogInput(0x0C)},
    {3996, AnalogInput(0x09)},
    {3997, AnalogInput(0x31)},
    {3998, AnalogInput(0x15)},
    {3999, AnalogInput(0x18)},
    // Analog outputs.
    {4000, AnalogOutput(0x1B)},
    {4001, AnalogOutput(0x1C)},
    {4002, AnalogOutput(0x1D)},
    {4004, AnalogOutput(0x1F)},
    {4005, AnalogOutput(0x20)},
    {4006, AnalogOutput(0x21)},
    {4007, AnalogOutput(0x22)},
    {4008, AnalogOutput(0x23)},
    {4010, AnalogOutput(0x1B)},
    {4011, AnalogOutput(0x1C)},
    {4012, AnalogOutput(0x1D)},
    {4013, AnalogOutput(0x20)},
    {4014, AnalogOutput(0x22)},
    {4015, AnalogOutput(0x23)},
    {4998, AnalogOutput(0x20)},
    {4999, AnalogOutput(0x1B)},
    // Digital points.
    {5000, Code(0x50000000)},
    {5001, Code(0x50000000)},
    {5002, Code(0x54000000)},
    {5003, Code(0x54000000)},
    {5004, Code(0x50000000)},
    {5005, Code(0x50000068)},
    {5496, Code(0x54000085)},
    {5497, Code(0x50000068)},
    {5498, Code(0x5400007A)},
    {5499, Code(0x50000079)},
    {5500, Code(0x90000000)},
    {5501, Code(0x90000000)},
    {5502, Code(0x94000000)},
    {5503, Code(0x94000000)},
    {5998, Code(0x94000078)},
    {5999, Code(0x9000007B)},
    {6000, Code(0x50000000)},
    {6001, Code(0x50000000)},
    {6002, Code(0x50000000)},
    {6003, Code(0x50000000)},
    {6004, Code(0x54000000)},
    {6005, Code(0x54000000)},
    {6006, Code(0x54000000)},
    {6007, Code(0x54000000)},
    {6008, Code(0x50000000)},
    {6009, Code(0x54000000)},
    {6500, Code(0x90000000)},
    {6501, Code(0x90000000)},
    {6502, Code(0x94000000)},
    {6503, Code(0x94000000)},
    {6504, Code(0x94000000)},
};

// Adding or removing a pair stops the build until this total is updated: 44 merged ids plus 168
// channel type codes.
static_assert(std::size(kMergedIds) + std::size(kChannelTypeCodes) == 212);
// Replace searches by halves, so a pair out of order could be missed silently. Two equal old codes
// would still pass this check, and the first of them would win.
static_assert(std::is_sorted(std::begin(kMergedIds), std::end(kMergedIds), ByOldCode));
static_assert(std::is_sorted(std::begin(kChannelTypeCodes), std::end(kChannelTypeCodes), ByOldCode));

// N is deduced from the array, so the search always covers the whole table. For 3005 it finds the
// exact pair and writes 0x60000006. For 3016 it stops at 3020, the next larger old code, and
// leaves the code alone.
template <size_t N> bool Replace(const CodePair (&table)[N], int32_t& code) {
    const CodePair* end = table + N;
    // The 0 is only a filler, since ByOldCode never looks at newCode.
    const CodePair* hit = std::lower_bound(table, end, CodePair{code, 0}, ByOldCode);
    // The end test must come first: a code above the last old code, such as 7000 in either table,
    // gives no pair to read.
    if (hit == end || hit->oldCode != code)
        return false;
    code = hit->newCode;
    return true;
}

} // namespace

bool RenumberMergedDefinitionId(int32_t& code) {
    return Replace(kMergedIds, code);
}

void NormalizeDefinitionCode(int32_t& code) {
    // The old codes of the tables do not overlap (1000 to 2221 and 3000 to 6504), so at most one
    // can match. 1016 becomes 2222 in the first; 5005 misses there and becomes 0x50000068 in the
    // second.
    if (!RenumberMergedDefinitionId(code))
        Replace(kChannelTypeCodes, code);
}

void NormalizeSerialChannelCode(int32_t& code) {
    // 10 + 0x0800001C is 0x08000026. The results lie far outside 10 to 18, so a repeated call
    // leaves them as they are.
    if (code >= 10 && code <= 18)
        code += 0x0800001C;
}

// Both results are written on either path. Value and divisor are copies, so a caller may pass the
// same variable as value and as quotient. A negative value gives a negative or zero remainder: -7
// by 4 is -1 with remainder -3.
bool DivideWithRemainder(int value, int divisor, int& quotient, int& remainder) {
    if (divisor == 0) {
        quotient = 0;
        remainder = 0;
        return false;
    }
    quotient = value / divisor;
    remainder = value % divisor;
    return true;
}

// Undoes DivideWithRemainder: quotient 1, divisor 4 and remainder 3 give 7 again. The product and
// the sum must fit in an int.
int MultiplyAdd(int a, int b, int c) {
    return a * b + c;
}

int ToLegacyChannel(int channel, int channelsPerModule, int newChannelsPerModule) {
    if (channelsPerModule == 0)
        return -1;
    // The division must come before the multiplication, as its truncation yields the module
    // number. Channel 5 at two per module is module 2, place 1, so a new width of 4 gives 2 * 4 +
    // 1 = 9. The place is not limited to the new width.
    return channel / channelsPerModule * newChannelsPerModule + channel % channelsPerModule;
}
