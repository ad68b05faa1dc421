/*
 * Splits delimited lines and cleans up imported text. Both field functions run on one visitor that
 * finds the field borders, so they agree on quotes and line feeds; one stops at the wanted field,
 * the other collects them all. The remaining functions rewrite the caller's string in place and do
 * not depend on each other.
 */
#include "platform/system/NxTextFields.h"

namespace {

// In UTF-8 this byte leads the characters 0x80 to 0xBF, and the byte after it equals the
// character's own number, so dropping the lead alone makes the single-byte form.
constexpr char kUtf8Lead = '\xC2';

std::string TrimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

// Calls field(number, start, text) for every field of the line in order: its number from 1, the
// offset where it starts and its untrimmed text. Stops when field answers false.
template <class Visit> void VisitDelimitedFields(std::string_view line, char separator, Visit field) {
    bool inQuotes = false;
    int number = 1;
    size_t start = 0;
    // Runs one step past the end so that the last field closes through the same code; an empty
    // line therefore has one empty field.
    for (size_t i = 0; i <= line.size(); ++i) {
        const bool atEnd = i == line.size();
        const char c = atEnd ? '\0' : line[i];
        if (c == '"')
            inQuotes = !inQuotes;
        // With a comma as separator, a,"b,c",d gives three fields, the second being "b,c" with its
        // quotes. A line feed ends a field even inside quotes.
        const bool endsField = atEnd || c == '\n' || (c == separator && !inQuotes);
        if (!endsField)
            continue;
        if (!field(number, start, line.substr(start, i - start)))
            return;
        ++number;
        start = i + 1;
    }
}

} // namespace

std::string GetDelimitedField(std::string_view line, int field, char separator, bool restOfLine) {
    std::string text;
    if (field <= 0)
        return text;
    VisitDelimitedFields(line, separator, [&](int number, size_t start, std::string_view piece) {
        if (number != field)
            return true;
        // For a,b,c and field 2 the rest of the line is "b,c", separators included.
        text = TrimBlanks(restOfLine ? line.substr(start) : piece);
        return false;
    });
    return text;
}

std::vector<std::string> SplitDelimitedFields(std::string_view line, char separator) {
    std::vector<std::string> fields;
    VisitDelimitedFields(line, separator, [&](int, size_t, std::string_view piece) {
        fields.push_back(TrimBlanks(piece));
        return true;
    });
    return fields;
}

void ExtractQuotedText(std::string& text) {
    const size_t first = text.find('"');
    if (first == std::string::npos)
        return;
    const size_t second = text.find('"', first + 1);
    if (second == std::string::npos)
        return;
    std::string inner;
    for (size_t i = first + 1; i < second; ++i) {
        if (text[i] != kUtf8Lead)
            inner += text[i];
    }
    text = std::move(inner);
}

void CleanUtf8Text(std::string& text) {
    std::string clean;
    clean.reserve(text.size());
    // The flags track how much of the dash has been read: 0xE2 sets the first, 0x80 moves on to
    // the second, and 0x93 then writes the '-'.
    bool sawE2 = false;
    bool sawE280 = false;
    for (char c : text) {
        if (c == '\xE2') {
            sawE2 = true;
            sawE280 = false;
        } else if (c == '\x80' && sawE2) {
            sawE280 = true;
            sawE2 = false;
        } else if (c == '\x93' && sawE280) {
            clean += '-';
            sawE280 = false;
        } else if (c == kUtf8Lead) {
            sawE2 = sawE280 = false;
        } else {
            clean += c;
            sawE2 = sawE280 = false;
        }
    }
    text = std::move(clean);
}

void StripEnclosingQuotes(std::string& text) {
    if (!text.empty() && text.back() == '"')
        text.pop_back();
    // Tested for empty again, since a text of one lone quote has just lost it.
    if (!text.empty() && text.front() == '"')
        text.erase(0, 1);
}

void RemoveBlanksOutsideQuotes(std::string& text) {
    bool inside = false;
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (c == '"')
            inside = !inside;
        // The quotes themselves are kept: A B "C D" becomes AB"C D".
        if (c != ' ' || inside)
            kept.push_back(c);
    }
    text = std::move(kept);
}
