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
