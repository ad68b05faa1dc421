/*
 * Translates old module codes in place through one table of inclusive code ranges. Both entry
 * points share the table search: the full translation tries the merged definition ids first and
 * then uses all rows, while the slot repair uses only the rows flagged for it.
 */
#include "io/NxModuleCodes.h"

#include "definitions/NxDefinitionCodes.h"

namespace {

// One row: the codes first..last become newCode. A row marked slotRepair is also applied by
// the module-slot repair.
struct CodeRange {
    int32_t first;
    int32_t last;
    uint32_t newCode;
    bool slotRepair;
};

// The ranges do not overlap, so a code has one row at most. Gaps are deliberate no-matches: 4003
// and 4009, for example, stay unchanged. Each new code lies outside all the ranges, so translating
// a second time through the table changes nothing.
constexpr CodeRange kCodeRanges[] = {
    {10, 18, 0x0C00001E, true},      {3000, 3000, 0x60000001, true},  {3001, 3015, 0x60000006, true},
    {3020, 3027, 0x60000002, true},  {3030, 3031, 0x60000001, true},  {3035, 3035, 0x6000001F, true},
    {3040, 3041, 0x60000020, true},  {3045, 3062, 0x60000021, true},  {3063, 3092, 0x60000024, true},
    {3093, 3107, 0x60000026, true},  {3108, 3115, 0x60000025, true},  {3116, 3124, 0x60000028, true},
    {3988, 3999, 0xF0000022, false}, {4000, 4002, 0xA0000003, true},  {4004, 4008, 0xA0000003, true},
    {4010, 4015, 0xA0000004, true},  {4998, 4999, 0xF0000022, false}, {5000, 5000, 0x5000000E, true},
    {5001, 5001, 0x50000011, true},  {5002, 5002, 0x54000016, true},  {5003, 5003, 0x5400000B, true},
    {5004, 5004, 0x5000001A, true},  {5005, 5005, 0x50000023, true},  {5496, 5499, 0xF0000022, false},
    {5500, 5500, 0x90000015, true},  {5501, 5501, 0x90000013, true},  {5502, 5502, 0x94000018, true},
    {5503, 5503, 0x9400001B, true},  {5998, 5999, 0xF0000022, false}, {6000, 6000, 0x5000000C, true},
    {6001, 6001, 0x5000000D, true},  {6002, 6002, 0x5000000F, true},  {6003, 6003, 0x50000010, true},
    {6004, 6004, 0x5400001D, true},  {6005, 6005, 0x5400000A, true},  {6006, 6006, 0x54000008, true},
    {6007, 6007, 0x54000009, true},  {6008, 6008, 0x50000005, true},  {6009, 6009, 0x54000007, true},
    {6500, 6500, 0x90000012, true},  {6501, 6501, 0x90000014, true},  {6502, 6502, 0x9400001C, true},
    {6503, 6503, 0x94000017, true},  {6504, 6504, 0x94000019, true},
};

void Translate(int32_t& code, bool slotRepairOnly) {
    for (const CodeRange& range : kCodeRanges) {
        if (code < range.first || code > range.last)
            continue;
        // The cast keeps the bit pattern, so 4000 becomes 0xA0000003, which reads as a negative
        // int32_t. With slotRepairOnly, 3990 finds its row but stays 3990.
        if (!slotRepairOnly || range.slotRepair)
            code = static_cast<int32_t>(range.newCode);
        return;
    }
}

} // namespace

// The table is searched only when the merged-id step returns false.
void NormalizeModuleCode(int32_t& code) {
    if (!RenumberMergedDefinitionId(code))
        Translate(code, false);
}

void NormalizeModuleSlotCode(int32_t& code) {
    Translate(code, true);
}
