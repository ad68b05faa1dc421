#include "definitions/NxPointerTargetKinds.h"

#include "definitions/NxTypeMaskNames.h"

namespace {

NxTypeMask W(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
    return NxTypeMask(w0, w1, w2, w3, w4);
}

std::array<NxNamedKind, kPointerTargetKindCount> MakePointerTargetKinds() {
    const NxTypeMask digitalInput = W(0x40000000, 0, 0, 0, 0);
    const NxTypeMask digitalOutput = W(0x10000000, 0, 0, 0, 0);
    // A kind of point within its family: the family mask with one more bit.
    const auto input = [&](uint32_t bit) { return digitalInput | W(bit, 0, 0, 0, 0); };
    const auto output = [&](uint32_t bit) { return digitalOutput | W(bit, 0, 0, 0, 0); };
    const auto w2 = [](uint32_t v) { return W(0, 0, v, 0, 0); };
    const auto w3 = [](uint32_t v) { return W(0, 0, 0, v, 0); };
    const NxTypeMask masks[kPointerTargetKindCount] = {
        digitalInput,
        input(0x1),
        input(0x2),
        digitalOutput,
        W(0, 0x1, 0, 0, 0),
        W(0, 0x2, 0, 0, 0),
        W(0, 0x4, 0, 0, 0),
        W(0, 0x100, 0, 0, 0),
        w3(0x8),
        w3(0x4000),
        w3(0x10),
        w3(0x20),
        w3(0x2000),
        w3(0x40),
        w3(0x100),
        w3(0x10000),
        w3(0x200),
        w3(0x800),
        w2(0x80000),
        w2(0x40000),
        w2(0x200000),
        w2(0x100000),
        w3(0x40000),
        w2(0x400000),
        w2(0x800000),
        w2(0x10000000),
        w2(0x20000000),
        w2(0x80000000),
        w2(0x40000000),
        w2(0x10),
        w2(0x20),
        w2(0x100),
        w2(0x200),
        w2(0x1),
        w2(0x1000000),
        w2(0x2000000),
        w2(0x4000000),
        w2(0x8000000),
        W(0, 0, 0, 0, 1),
        W(0, 0, 0, 0, 2),
        W(0, 0, 0, 0, 4),
        input(0x10),
        input(0x20),
        input(0x40),
        input(0x80),
        input(0x100),
        input(0x200),
        output(0x10000),
        output(0x40000),
        output(0x80000),
    };
    std::array<NxNamedKind, kPointerTargetKindCount> rows;
    for (int i = 0; i < kPointerTargetKindCount; ++i)
        rows[static_cast<size_t>(i)].mask = masks[i];
    return rows;
}

} // namespace

std::array<NxNamedKind, kPointerTargetKindCount>& NxPointerTargetKinds() {
    static std::array<NxNamedKind, kPointerTargetKindCount> rows = MakePointerTargetKinds();
    return rows;
}

void NxFillPointerTargetNames() {
    for (NxNamedKind& row : NxPointerTargetKinds())
        if (row.name.empty())
            row.name = GetTypeName(row.mask, 0);
}

int NxFindPointerTargetRow(const NxTypeMask& kind) {
    const auto& rows = NxPointerTargetKinds();
    for (int i = 0; i < kPointerTargetKindCount; ++i)
        if (rows[static_cast<size_t>(i)].mask == kind)
            return i;
    return 0;
}

const std::array<NxNamedKind, kIoUnitFamilyCount>& NxIoUnitFamilies() {
    const auto w2 = [](uint32_t v) { return NxTypeMask(0, 0, v, 0, 0); };
    static const std::array<NxNamedKind, kIoUnitFamilyCount> families = {
        NxNamedKind{"Digital Remote Simple I/O Unit", w2(0x20000) | w2(0x4)},
        NxNamedKind{"Digital Multifunction I/O Unit", w2(0x2) | w2(0x2000) | w2(0x10000)},
        NxNamedKind{"Analog I/O Unit", w2(0x8) | w2(0x1000) | w2(0x4000)},
    };
    return families;
}

const NxNamedKind* NxFindIoUnitFamily(const NxTypeMask& targetKind) {
    for (const NxNamedKind& family : NxIoUnitFamilies())
        if ((family.mask & targetKind).IsNonEmpty())
            return &family;
    return nullptr;
}
