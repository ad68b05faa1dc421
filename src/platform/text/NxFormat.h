#pragma once
// printf-style formatting with the rules of the C runtime the program's file formats were
// written for, so generated texts come out byte for byte the same on every platform:
// - "%I64d", "%I64u", "%I64x", "%I64X" and "%lld" take 64-bit arguments; "%ld", "%lu", "%lx"
//   take 32-bit ones (long is 32 bits there); "%hd" takes a short.
// - "%e", "%E", "%g", "%G" print at least three exponent digits ("1.000000e+000").
// - Floating-point values are rounded half away from zero on their 17 significant digits.
// - The '0' flag pads strings and characters with zeros too ("%08s").
// - "%s" of a null pointer prints "(null)"; "%p" prints the address as upper-case hex digits.
// - "%n" is refused.
// Nothing else in the program calls snprintf for these texts.

#include <cstdarg>
#include <string>

std::string NxFormat(const char* fmt, ...);
std::string NxVFormat(const char* fmt, va_list ap);

// Append the formatted text to out.
void NxAppendFormat(std::string& out, const char* fmt, ...);
void NxAppendVFormat(std::string& out, const char* fmt, va_list ap);

// Appends the value as "%.*e" (and so "%1.*e") formats it with the given precision, without
// reading a format: for code generators that write many such numbers.
void NxAppendExponent(std::string& out, double value, int precision);
