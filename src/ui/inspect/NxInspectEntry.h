#pragma once
// A value the user typed into a live window, read as the engine's writes take it: the checks
// by kind and display format, and a balloon at the field when the text does not read.

#include "core/NxLumenString.h"

#include <cstdint>

class QWidget;

enum class NxInspectValueKind { integer32, integer64, real, timer, string };

// The value to send for the typed text: integers as decimal text (binary and "0x" hexadecimal
// read first), float and timer texts as typed (trimmed) within their ranges, strings as their
// bytes (hexadecimal byte text cut to 3072 characters and stringWidth bytes, ASCII text to
// 1024). False, with a balloon at the field, when the text does not read.
bool ReadInspectEntry(QWidget* field, NxInspectValueKind kind, uint32_t displayFormat, int stringWidth,
                      NxLumenString text, NxLumenString& value);
