#include "language/NxNullObjectName.h"

#include <cstdint>
#include <initializer_list>

namespace {

struct Row {
    std::initializer_list<uint64_t> values;
    const char* name;
    const char* sign;
};

// clang-format off
const Row kWord0Rows[] = {
    {{0x1, 0x40000001}, "nullCounter", "~"},
    {{0x2, 0x40000002}, "nullQuadrature", "~"},
    {{0x10, 0x40000010}, "nullOnPulse", "~"},
    {{0x20, 0x40000020}, "nullOffPulse", "~"},
    {{0x40, 0x40000040}, "nullFrequency", "~"},
    {{0x80, 0x40000080}, "nullPeriod", "~"},
    {{0x100, 0x40000, 0x10040000, 0x40000100}, "nullOnTotalizer", "~"},
    {{0x200, 0x80000, 0x10080000, 0x40000200}, "nullOffTotalizer", "~"},
    {{0x10000, 0x10010000}, "nullTPO", "~"},
    {{0x10000000}, "nullSPointOutput", "~"},
    {{0x20000000}, "nullFPointOutput", "~"},
    {{0x40000000}, "nullSPointInput", "~"},
    {{0x80000000}, "nullFPointInput", "~"},
};

const Row kWord1Rows[] = {
    {{0x1}, "nullAPointInput", "~"},
    {{0x2}, "nullAPointOutput", "~"},
    {{0x4, 0x200}, "nullPID", "|"},
    {{0x8}, "nullDigEventReaction", "%~"},
    {{0x10}, "nullAnlEventReaction", "%~"},
    {{0x80}, "nullERGroup", ")"},
    {{0x100}, "nullTASK", "&"},
};

// Words 2 and 4 as one value, word 4 in the high half.
const Row kUnitRows[] = {
    {{0x1, 0x80000, 0x200000, 0x1000000}, "nullMBOARD", "%"},
    {{0x2, 0x4, 0x2000, 0x10000, 0x12002, 0x20000, 0x20004}, "nullSBOARD", "%"},
    {{0x8, 0x1000, 0x4000, 0x5008, 0x2000000}, "nullABOARD", "%"},
    {{0x10, 0x20, 0x100, 0x200, 0x400000, 0x800000, 0x10000000, 0x20000000, 0x80000000}, "nullM64BOARD", "%"},
    {{0x40000, 0x100000}, "nullD64BOARD", "%"},
    {{0x4000000, 0x8000000}, "nullORINBOARD", "%"},
    {{0x40000000}, "nullHMXBOARD", "%"},
    {{0x100000000, 0x200000000, 0x400000000}, "nullDEXBOARD", "%"},
};

const Row kWord3Rows[] = {
    {{0x1}, "nullILiteral", ""},
    {{0x2}, "nullFLiteral", ""},
    {{0x4}, "null$VAR", ""},
    {{0x8}, "nullIVAR", "^"},
    {{0x10}, "nullFVAR", "^"},
    {{0x20}, "nullTVAR", "^"},
    {{0x40}, "null$VAR", "*"},
    {{0x100}, "nullITABLE", "}"},
    {{0x200}, "nullFTABLE", "}"},
    {{0x800}, "null$TABLE", "{"},
    {{0x1000}, "nullPTABLE", "PTBL_"},
    {{0x2000}, "nullUTVAR", "^"},
    {{0x4000}, "null2IVAR", "^"},
    {{0x8000}, "null2ILiteral", ""},
    {{0x10000}, "null2ITABLE", "}"},
    {{0x40000}, "nullCOMVAR", "*"},
};
// clang-format on

template <size_t N> const Row* FindRow(const Row (&rows)[N], uint64_t value) {
    for (const Row& row : rows) {
        for (uint64_t candidate : row.values) {
            if (candidate == value)
                return &row;
        }
    }
    return nullptr;
}

const Row* FindRowForMask(const NxTypeMask& mask) {
    if (const uint32_t w0 = mask.GetWord(0))
        return FindRow(kWord0Rows, w0);
    if (const uint32_t w1 = mask.GetWord(1))
        return FindRow(kWord1Rows, w1);
    const uint64_t unit = (static_cast<uint64_t>(mask.GetWord(4)) << 32) | mask.GetWord(2);
    if (unit)
        return FindRow(kUnitRows, unit);
    if (const uint32_t w3 = mask.GetWord(3))
        return FindRow(kWord3Rows, w3);
    return nullptr;
}

} // namespace

bool GetNullObjectName(const NxTypeMask& mask, NxLumenString& name, NxLumenString& sign) {
    const Row* row = FindRowForMask(mask);
    if (!row)
        return false;
    name = row->name;
    sign = row->sign;
    return true;
}
