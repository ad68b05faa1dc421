/*
 * Converts between type masks and 64-bit unit type sets, splits names at the colon and appends
 * module rows to a report list. The two conversions must keep the same word order, since the fit
 * test splits its set the same way.
 */
#include "definitions/NxModuleListRows.h"

#include "core/NxItemDataReportList.h"
#include "definitions/NxRecordFields.h"
#include "platform/text/NxFormat.h"

uint64_t NxUnitTypesOf(const NxTypeMask& mask) {
    // Word 4 is widened before the shift, as a 32-bit value can't be shifted by 32. Word 4 = 1 and
    // word 2 = 0x80 give 0x100000080.
    return uint64_t{mask.GetWord(4)} << 32 | mask.GetWord(2);
}

NxTypeMask NxUnitTypesMask(uint64_t unitTypes) {
    return NxTypeMask(0, 0, static_cast<uint32_t>(unitTypes), 0, static_cast<uint32_t>(unitTypes >> 32));
}

bool NxFitsUnitTypes(const NxTypeMask& mask, uint64_t unitTypes) {
    return mask.ContainsUnitTypes(static_cast<uint32_t>(unitTypes), static_cast<uint32_t>(unitTypes >> 32));
}

NxLumenString NxTextBeforeColon(const NxLumenString& name, bool wholeWithoutColon) {
    const size_t colon = name.find(':');
    if (colon == std::string::npos)
        return wholeWithoutColon ? name : NxLumenString();
    // Blanks before the colon are kept.
    return NxLumenString(name.substr(0, colon));
}

NxLumenString NxTextAfterColon(const NxLumenString& name) {
    const size_t colon = name.find(':');
    if (colon == std::string::npos)
        return {};
    return NxRecordFields::Trim(std::string_view(name).substr(colon + 1));
}

void NxAddModuleRow(NxItemDataReportList& list, const NxLumenString& part, int channels,
                    const NxLumenString& types, void* definition) {
    // Inserting at the current count appends; the index returned addresses the row's other cells.
    const int row = list.InsertItem(list.GetItemCount(), part);
    list.SetItemText(row, 1, NxFormat("%d", channels));
    list.SetItemText(row, 2, types);
    list.SetItemData(row, definition);
}
