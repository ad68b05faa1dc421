#pragma once
// Rules for text that an item writes into generated controller code. Item names are checked by
// NxLumenVariable::CheckNameForControllerCode (before NxLumenVariable::EmitControllerCode
// writes a pass's lines); free text (initial values of string tables, string literals) is
// checked here, so that no stored text can end a controller line early or close a quoted
// string and so add controller words of its own.

#include "core/NxLumenString.h"

#include <string_view>

namespace NxControllerText {

// True when the text holds no control character (a byte below 0x20, or 0x7F): it stays on the
// line it is written on.
bool IsLineText(std::string_view text);
// True when the text can stand between the quotes of a controller string (" text"): a line
// text without a double quote.
bool IsQuotableText(std::string_view text);

// True when the item name can be written into controller code (IsValidItemName); otherwise
// shows the compile error that names the item by its kind text ("PID loop") and the name.
bool CheckItemName(const NxLumenString& name, const char* kindText);

// Shows the compile error for free text of an item that cannot be written into controller
// code; what names the text ("the initial value of string table \"T\"").
void ReportUnsafeText(const NxLumenString& what);

// True when the controller can read the number: neither infinite nor "not a number" (only an
// altered file can give an item such a value).
bool IsWritableNumber(double value);
// Shows the compile error for a number the controller cannot read; what names the value.
void ReportUnwritableNumber(const NxLumenString& what);

} // namespace NxControllerText
