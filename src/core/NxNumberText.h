#pragma once
// Number texts as the user types them: the syntax test every number entry shares and the exact
// range tests of the integer kinds. A range test accepts a text only when it spells the value
// it scans to, so leading zeros, a leading '+', "-0" and numbers outside the type's range
// (which would wrap) are refused.

#include "core/NxLumenString.h"

#include <cstdint>

// Syntax modes of IsValidNumberText.
enum NxNumberMode : int { NxUnsignedDecimal = 0, NxSignedDecimal = 1, NxFloatText = 2, NxHexadecimal = 3 };

// True when the text (blanks at both ends ignored) has the syntax of the mode.
bool IsValidNumberText(const NxLumenString& text, int mode);
// Signed decimal text of a 32-bit value within [low, high].
bool IsIntegerTextInRange(const NxLumenString& text, int32_t low, int32_t high);
// Hexadecimal text of a 32-bit value within [low, high], compared as signed (0xFFFFFFFF is -1).
bool IsHex32TextInRange(const NxLumenString& text, int32_t low, int32_t high);
// Float text (read with "%g", no spelling test) of a value within [low, high].
bool IsFloatTextInRange(const NxLumenString& text, float low, float high);
// Signed decimal text of a 64-bit value within [low, high].
bool IsInt64TextInRange(const NxLumenString& text, int64_t low, int64_t high);
// Hexadecimal text of a 64-bit value within [low, high], compared as signed.
bool IsHex64TextInRange(const NxLumenString& text, int64_t low, int64_t high);
// Unsigned decimal text of a 32-bit value within [low, high].
bool IsUnsignedTextInRange(const NxLumenString& text, uint32_t low, uint32_t high);
// Hexadecimal text of a 32-bit value within [low, high], compared as unsigned.
bool IsUnsignedHexTextInRange(const NxLumenString& text, uint32_t low, uint32_t high);

// ---- Conversions of the forms the inspection dialogs show ----

// Binary digits (blanks and tabs between groups ignored, the first digit the highest bit) to
// the decimal text of their value, in place. 32 bits: at most 32 digits, only '0' and '1';
// 64 bits: at most 64 digits, any digit but '1' a clear bit. False leaves the text unchanged.
bool BinaryTextToDecimal32(NxLumenString& text);
bool BinaryTextToDecimal64(NxLumenString& text);
// Groups of eight binary digits, a blank between: the high text bits 31-24 and 23-16, the
// low text bits 15-8 and 7-0.
void FormatBinary32(uint32_t value, NxLumenString& high, NxLumenString& low);
// Four texts, bits 63-48, 47-32, 31-16 and 15-0.
void FormatBinary64(uint64_t value, NxLumenString texts[4]);
// Two-digit hexadecimal bytes separated by blanks into the buffer (which holds maxCount + 1
// bytes: a zero follows the last byte). *count is the number stored, also on a failure; a
// piece that is not one two-digit byte ends the parse with false. An empty text is 0 bytes.
bool ParseHexByteList(const NxLumenString& text, uint8_t* bytes, int maxCount, int* count);
// False for the bit pattern of an infinity or a NaN.
bool IsFiniteFloatBits(uint32_t bits);
