#pragma once
// Message formatting with numbered inserts: "%1" to "%99" stand for the arguments in order
// (a number has at most two digits, so "%10" is the tenth argument), "%%" for a percent sign.
// An insert whose argument is not given, and a percent sign before anything else, are kept as
// they stand.

#include <span>
#include <string>
#include <string_view>

std::string NxFormatMessage(std::string_view format, std::span<const std::string> args);
