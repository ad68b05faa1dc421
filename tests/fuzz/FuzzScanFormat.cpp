// The scan and format helpers: any text scanned with every conversion the file readers use, and
// numbers taken from the bytes formatted with every format the generated files use. Numbers
// formatted in full read back to themselves.

#include "FuzzSupport.h"

#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Copies up to sizeof(T) bytes and moves data and size past them through the references, so
// successive calls read successive fields. Short input leaves the remaining bytes of the value
// zero.
template <class T> T Take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t count = std::min(size, sizeof(T));
    std::memcpy(&value, data, count);
    data += count;
    size -= count;
    return value;
}

void ScanEveryConversion(std::string_view text) {
    int32_t i32 = 0, n = 0;
    uint32_t u32 = 0;
    int16_t i16 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    char word[17] = {};
    char chars[4] = {};
    char set[9] = {};
    NxScan(text, "%d %i %u %x %X %o %n", &i32, &i32, &u32, &u32, &u32, &u32, &n);
    NxScan(text, "%ld,%lu,%lx,%hd,%hu", &i32, &u32, &u32, &i16, &i16);
    NxScan(text, "%I64d %I64u %I64x %I64X %lld", &i64, &u64, &u64, &u64, &i64);
    NxScan(text, "%f %e %g %lf %le %lg", &f, &f, &f, &d, &d, &d);
    // The widths bound the writes: 16 characters plus a terminator fill word, 8 plus a terminator
    // fill set, and %4c fills chars exactly because it adds no terminator.
    NxScan(text, "%16s %4c %8[^,],%8[0-9a-f]", word, chars, set, set);
    NxScan(text, "%*d %*s %%%d", &i32);
    // n keeps its initial 0 when the scan stops before reaching %n, so the check holds for partial
    // matches too.
    fuzz::Require(n >= 0 && static_cast<size_t>(n) <= text.size(), "%n counts within the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs before the Take calls advance data, so the bytes scanned as text also supply the
    // numbers below.
    ScanEveryConversion(fuzz::Bytes(data, size));

    const int32_t i32 = Take<int32_t>(data, size);
    const int64_t i64 = Take<int64_t>(data, size);
    const double d = Take<double>(data, size);
    const float f = Take<float>(data, size);
    const std::string text(fuzz::Bytes(data, size).substr(0, 64));

    int32_t i32Back = 0;
    fuzz::Require(NxScan(NxFormat("%d", i32), "%d", &i32Back) == 1 && i32Back == i32, "%d reads back");
    fuzz::Require(NxFormat("%ld", i32) == std::to_string(i32), "%ld is the decimal text");
    int64_t i64Back = 0;
    fuzz::Require(NxScan(NxFormat("%I64d", i64), "%I64d", &i64Back) == 1 && i64Back == i64,
                  "%I64d reads back");
    uint64_t hexBack = 0;
    // The digits are compared as unsigned: -1 is expected back as 0xFFFFFFFFFFFFFFFF.
    fuzz::Require(NxScan(NxFormat("%I64X", i64), "%I64X", &hexBack) == 1 &&
                      hexBack == static_cast<uint64_t>(i64),
                  "%I64X reads back");
    // NaN never equals itself, so the equality checks below could not hold for it.
    if (std::isfinite(d)) {
        double dBack = 0;
        fuzz::Require(NxScan(NxFormat("%.17g", d), "%lg", &dBack) == 1 && dBack == d, "%.17g reads back");
        double eBack = 0;
        // One digit before the point and 16 after give the same 17 significant digits as %.17g,
        // enough to identify any double.
        fuzz::Require(NxScan(NxFormat("%.16e", d), "%le", &eBack) == 1 && eBack == d, "%.16e reads back");
    }
    // The formats of the generated files, with every kind of value.
    for (const char* format : {"%#2.8g", "%-1.7g", "%10g", "%9.4f", "%0.3f", "%3.1f", "%e", "%E", "%G"}) {
        NxFormat(format, d);
        NxFormat(format, static_cast<double>(f));
    }
    NxFormat("%08X %lu %c", static_cast<uint32_t>(i32), static_cast<uint32_t>(i32),
             static_cast<int>(i32 & 0xFF));
    // The remainder keeps the sign, so width spans -299 to 299 and precision -69 to 69: -310 gives
    // -10 and -30. In printf rules a negative width left-justifies and a negative precision counts
    // as omitted.
    NxFormat("%-5s|%*s|%.*s", text.c_str(), static_cast<int>(i32 % 300), text.c_str(),
             static_cast<int>(i32 % 70), text.c_str());
    NxFormat("%I64d.. %ld }%s TABLE!", i64, i32, text.c_str());
    return 0;
}
