#pragma once
// sscanf-style reading with the rules of the C runtime the program's file formats were written
// for. Targets by conversion:
//   %d %i %u %x %X %o, with 'l' or "I32" too  -> int32_t* / uint32_t* (long is 32 bits there)
//   %hd %hu %hx ...                          -> int16_t* / uint16_t*
//   %I64d %I64u %I64x %I64X, %lld %llx ...   -> int64_t* / uint64_t*
//   %f %e %g                                 -> float*;  %lf %le %lg (and 'L') -> double*
//   %Nc                                      -> char[N] (no terminator; N defaults to 1)
//   %Ns %N[set]                              -> char[N + 1]
//   %n                                       -> int32_t* (characters consumed so far)
// Integers wrap instead of saturating; floats take only digits, sign, point and exponent.
// "%s" and "%[" that store need a width: an unbounded one is a programming error, and then
// nothing is read or stored and the result is 0.
// Result: the number of fields stored, or -1 when the input ends before the first conversion.
// Nothing else in the program calls sscanf for these texts.

#include <cstdarg>
#include <cstdint>
#include <string_view>

int NxScan(const char* text, const char* fmt, ...);
int NxScan(std::string_view text, const char* fmt, ...);
int NxVScan(std::string_view text, const char* fmt, va_list ap);

// One conversion at the start of the text without a format to read, by the same rules: "%d",
// "%x" (a leading "0x" taken) and "%f" into a float. For readers of many fields. false, and the
// value untouched, when no number comes.
bool NxScanDecimal(std::string_view text, int32_t& value);
bool NxScanHex(std::string_view text, uint32_t& value);
// "%I64x": the same to 64 bits.
bool NxScanHex64(std::string_view text, uint64_t& value);
bool NxScanFloat(std::string_view text, float& value);
