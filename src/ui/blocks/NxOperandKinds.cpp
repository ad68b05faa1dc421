/*
 * Combines type masks one word at a time and reads combo box texts into the program's code page.
 * And, Xor and Without differ just in the operator they pass to WordWise, which covers all five
 * words of a mask.
 */
#include "ui/blocks/NxOperandKinds.h"

#include "platform/text/NxCodePage.h"
#include "ui/controls/NxDataExchange.h"

#include <QComboBox>

namespace NxOperandKinds {

namespace {

template <class Op> NxTypeMask WordWise(const NxTypeMask& a, const NxTypeMask& b, Op op) {
    NxTypeMask result;
    for (int word = 0; word < 5; ++word)
        result.SetWord(word, op(a.GetWord(word), b.GetWord(word)));
    return result;
}

} // namespace

// Compares whole masks, so a literal kind combined with a further bit gives false.
bool IsLiteralKind(const NxTypeMask& kind) {
    return kind == kInt32LiteralKind || kind == kInt64LiteralKind || kind == kFloatLiteralKind ||
           kind == kStringLiteralKind;
}

NxTypeMask And(const NxTypeMask& a, const NxTypeMask& b) {
    return WordWise(a, b, [](uint32_t x, uint32_t y) { return x & y; });
}

NxTypeMask Xor(const NxTypeMask& a, const NxTypeMask& b) {
    return WordWise(a, b, [](uint32_t x, uint32_t y) { return x ^ y; });
}

// In binary, 0111 without 0101 leaves 0010; bits the mask lacks change nothing.
NxTypeMask Without(const NxTypeMask& mask, const NxTypeMask& bits) {
    return WordWise(mask, bits, [](uint32_t x, uint32_t y) { return x & ~y; });
}

bool ReadTextOf(QComboBox& combo, NxLumenString& text) {
    return ReadControlText(&combo, text);
}

NxLumenString EntryText(const QComboBox& combo, int index) {
    // An entry the code page cannot hold comes back empty, without a message.
    return NxCodePage::FromQString(combo.itemText(index)).value_or(std::string());
}

} // namespace NxOperandKinds
