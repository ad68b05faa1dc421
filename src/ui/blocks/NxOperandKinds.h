#pragma once
// The kinds the operand panel tells apart (type-mask word 3 unless said): the four literal
// kinds, and the word-wise operations on masks the panel's rules use.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "core/NxTypeMaskWords.h"

class QComboBox;

namespace NxOperandKinds {

inline const NxTypeMask kInt32LiteralKind(0, 0, 0, NxTypeMaskWords::kInteger32Literal, 0);
inline const NxTypeMask kInt64LiteralKind(0, 0, 0, NxTypeMaskWords::kInteger64Literal, 0);
inline const NxTypeMask kFloatLiteralKind(0, 0, 0, NxTypeMaskWords::kFloatLiteral, 0);
inline const NxTypeMask kStringLiteralKind(0, 0, 0, NxTypeMaskWords::kStringLiterals, 0);
inline const NxTypeMask kNumericLiteralKinds(0, 0, 0, NxTypeMaskWords::kNumericLiterals, 0);
inline const NxTypeMask
    kAnyLiteralKind(0, 0, 0, NxTypeMaskWords::kNumericLiterals | NxTypeMaskWords::kStringLiterals, 0);

// Exactly one of the four literal kinds.
bool IsLiteralKind(const NxTypeMask& kind);
NxTypeMask And(const NxTypeMask& a, const NxTypeMask& b);
NxTypeMask Xor(const NxTypeMask& a, const NxTypeMask& b);
// The mask without the bits.
NxTypeMask Without(const NxTypeMask& mask, const NxTypeMask& bits);

// The text of the combo box (its edit's for an editable one) in the program's code page; false
// for a text with a character the page cannot hold (only code can set one: typing is refused),
// which the balloon names at the combo box, given the focus.
bool ReadTextOf(QComboBox& combo, NxLumenString& text);
// The entry's text in the program's code page.
NxLumenString EntryText(const QComboBox& combo, int index);

} // namespace NxOperandKinds
