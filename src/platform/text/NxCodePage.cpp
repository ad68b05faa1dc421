/*
 * Converts text between code-page bytes and UTF-16, one byte to one unit. ToUnicode and
 * FromUnicode settle a single character through the same 32-entry table, indexed in one direction
 * and searched in the other, and the text functions loop over them. FromQString gives up at the
 * first unit without a byte, while FromUtf16 and FromQStringLossy carry on with '?'.
 */
#include "platform/text/NxCodePage.h"

#include <QString>

namespace {
// Bytes 0x80-0x9F. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for the control characters of the same number, so every byte survives a trip
// through Unicode and back.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

namespace NxCodePage {

char16_t ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> FromUnicode(char16_t ch) {
    // U+0080 to U+009F must not pass straight through: U+0080 has no byte, since 0x80 stands for
    // U+20AC, while U+0081 is found by the search below and gives 0x81.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t ch : text)
        out.push_back(static_cast<char>(FromUnicode(ch).value_or('?')));
    return out;
}

std::u16string ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.push_back(ToUnicode(static_cast<unsigned char>(b)));
    return out;
}

QString ToQString(std::string_view bytes) {
    const std::u16string units = ToUtf16(bytes);
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

std::optional<std::string> FromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        auto byte = FromUnicode(ch.unicode());
        if (!byte)
            return std::nullopt;
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

std::string FromQStringLossy(const QString& text) {
    return FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                         static_cast<size_t>(text.size())));
}

} // namespace NxCodePage
