#pragma once
// The number checks of every dialog that takes a number: one syntax test, exact range tests
// and one way of reporting, a balloon at the field titled for the number's kind ("Invalid
// Float", "Invalid Integer", "Invalid Integer 64", "Invalid Unsigned Integer") with the message
// naming the field (or not, when the name is null); the field's text is then selected and the
// field has the focus. Texts are read trimmed; the variable is written only on success unless
// said otherwise.

#include "core/NxLumenString.h"

#include <cstdint>

class QWidget;

// The float in [low, high]; bounds given high first are swapped, and equal bounds test no range
// unless alwaysCheck. The variable keeps a value refused for its range.
bool ValidateFloatEntry(float* value, QWidget* control, const char* fieldName, float low, float high,
                        bool alwaysCheck);
// A signed 32-bit integer, decimal or hexadecimal ("0x..." in any field, plain hexadecimal
// digits in a hexadecimal value field), in [low, high].
bool ValidateIntegerEntry(int32_t* value, QWidget* control, const char* fieldName, int32_t low, int32_t high);
// An unsigned 32-bit integer, decimal, or hexadecimal in a hexadecimal value field only.
bool ValidateUnsignedEntry(uint32_t* value, QWidget* control, const char* fieldName, uint32_t low,
                           uint32_t high);

// Checks of a text the caller holds (trimmed in place), reported at the window by balloon, or
// in a message box when the window is null. Hexadecimal texts are range-checked like decimal
// ones; a float text that reads as an infinity is refused as not a number.
bool ValidateFloatText(float* value, NxLumenString& text, const char* fieldName, float low, float high,
                       QWidget* window);
bool ValidateIntegerText(int32_t* value, NxLumenString& text, const char* fieldName, int32_t low,
                         int32_t high, QWidget* window);
bool ValidateInt64Text(int64_t* value, NxLumenString& text, const char* fieldName, int64_t low, int64_t high,
                       QWidget* window);
// The same with the window first.
bool ValidateFloatText(QWidget* window, float* value, NxLumenString& text, const char* fieldName, float low,
                       float high);
bool ValidateIntegerText(QWidget* window, int32_t* value, NxLumenString& text, const char* fieldName,
                         int32_t low, int32_t high);
bool ValidateInt64Text(QWidget* window, int64_t* value, NxLumenString& text, const char* fieldName,
                       int64_t low, int64_t high);
