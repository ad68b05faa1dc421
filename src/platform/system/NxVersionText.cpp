/*
 * Packs version texts into numbers that compare in version order, formats firmware version words,
 * and keeps a table of version sources by module name. The comparisons all parse both texts and
 * compare the packed numbers, where 0 stands for a text that does not parse. The table is filled
 * by registration and read at lookup, and its names are compared without regard to case.
 */
#include "platform/system/NxVersionText.h"

#include "platform/text/NxNoCase.h"

#include <map>
#include <optional>

namespace {

// A cursor over a text it does not own, which must outlive it. A failed number may leave the
// cursor moved, so the parser gives up at the first failure instead of trying another reading.
class VersionScanner {
public:
    explicit VersionScanner(std::string_view text) : m_text(text) {}

    void SkipBlanks() {
        while (m_pos < m_text.size() && NxIsSpace(m_text[m_pos]))
            ++m_pos;
    }

    // One character of the set, with no blank skipped before it (as a scan set reads).
    std::optional<char> TakeOneOf(std::string_view set) {
        if (m_pos >= m_text.size() || set.find(m_text[m_pos]) == std::string_view::npos)
            return std::nullopt;
        return m_text[m_pos++];
    }

    std::optional<char> TakeLowerLetter() {
        if (m_pos >= m_text.size() || !NxIsAsciiLower(m_text[m_pos]))
            return std::nullopt;
        return m_text[m_pos++];
    }

    // A decimal number as "%d" reads it (blanks, then an optional sign and digits), limited to
    // the range that the packing can hold.
    std::optional<int> TakeByteNumber() {
        SkipBlanks();
        bool negative = false;
        if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
            negative = m_text[m_pos++] == '-';
        size_t start = m_pos;
        long value = 0;
        while (m_pos < m_text.size() && NxIsAsciiDigit(m_text[m_pos])) {
            // Growth stops once the value passes 255, so it never exceeds 2559 and a long row of
            // digits cannot overflow. The remaining digits are still consumed.
            if (value <= 255)
                value = value * 10 + (m_text[m_pos] - '0');
            ++m_pos;
        }
        if (m_pos == start)
            return std::nullopt;
        // "-0" is accepted as 0, "-1" is refused.
        if (negative && value != 0)
            return std::nullopt;
        if (value > 255)
            return std::nullopt;
        return static_cast<int>(value);
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

} // namespace

uint32_t ParseVersionText(std::string_view text) {
    VersionScanner scanner(text);
    // The release letter is required but not packed, so "A1.2c" and "S1.2c" give the same number.
    if (!scanner.TakeOneOf("ABRS"))
        return 0;
    std::optional<int> major = scanner.TakeByteNumber();
    if (!major)
        return 0;
    scanner.SkipBlanks();
    if (!scanner.TakeOneOf("."))
        return 0;
    std::optional<int> minor = scanner.TakeByteNumber();
    if (!minor)
        return 0;
    scanner.SkipBlanks();
    std::optional<char> letter = scanner.TakeLowerLetter();
    if (!letter)
        return 0;
    // The major number weighs most, then the minor, then the letter: "R2.10c" gives 0x020A0063.
    // The letter is never zero, so a valid version is never 0. Text after the letter is ignored.
    return static_cast<uint32_t>(*major) << 24 | static_cast<uint32_t>(*minor) << 16 |
           static_cast<unsigned char>(*letter);
}

// Two texts that do not parse are equal to each other, both being 0.
bool VersionsEqual(std::string_view a, std::string_view b) {
    return ParseVersionText(a) == ParseVersionText(b);
}

// Any valid version is newer than a text that does not parse.
bool IsVersionNewer(std::string_view a, std::string_view b) {
    return ParseVersionText(a) > ParseVersionText(b);
}

bool IsVersionAtLeast(std::string_view a, std::string_view b) {
    return ParseVersionText(a) >= ParseVersionText(b);
}

bool IsVersionOlder(std::string_view a, std::string_view b) {
    return ParseVersionText(a) < ParseVersionText(b);
}

// The word is laid out differently from what ParseVersionText packs: the release is an index in
// bits 8 to 15, and the suffix counts from 0 for 'a'. 0x02030201 gives "R2.3b"; a release or
// suffix out of range shows as '?'.
std::string FormatFirmwareVersion(uint32_t versionWord) {
    static constexpr char kReleaseLetters[] = "ABRS";
    const unsigned major = versionWord >> 24;
    const unsigned minor = (versionWord >> 16) & 0xFF;
    const unsigned release = (versionWord >> 8) & 0xFF;
    const unsigned suffix = versionWord & 0xFF;
    std::string text;
    text += release <= 3 ? kReleaseLetters[release] : '?';
    text += std::to_string(major);
    text += '.';
    text += std::to_string(minor);
    text += suffix < 26 ? static_cast<char>('a' + suffix) : '?';
    return text;
}

namespace {

std::map<std::string, NxModuleVersionSource, NxLessNoCase>& ModuleVersions() {
    // Built at the first call, so a registration made during static initialization finds the table
    // ready.
    static std::map<std::string, NxModuleVersionSource, NxLessNoCase> sources;
    return sources;
}

} // namespace

// Registering a name again replaces its source, and a null source removes it. The answer is 1 in
// every case.
int RegisterModuleVersion(std::string_view moduleName, NxModuleVersionSource source) {
    if (source)
        ModuleVersions()[std::string(moduleName)] = source;
    else
        ModuleVersions().erase(std::string(moduleName));
    return 1;
}

std::string GetModuleVersionText(std::string_view moduleName) {
    const auto found = ModuleVersions().find(std::string(moduleName));
    if (found == ModuleVersions().end())
        return {};
    // The source is called at each lookup, nothing is cached, and only the first nine characters
    // are kept.
    std::string text = found->second();
    if (text.size() > 9)
        text.resize(9);
    return text;
}
