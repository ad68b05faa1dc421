/*
 * Splits one line of a definition file into fields and converts them. Every Take method goes
 * through TakeRaw, which moves the cursor m_pos forward, so fields must be taken in file order and
 * cannot be taken twice. The static Parse functions do the conversion and decide what happens to
 * text that is no number.
 */
#include "definitions/NxRecordFields.h"

#include "platform/text/NxNoCase.h"
#include "platform/text/NxScan.h"
#include "platform/text/NxTextFileReader.h"

bool NxRecordFields::ReadLine(NxTextFileReader& file, std::string& line, int bufferSize) {
    if (!file.ReadLine(line, bufferSize))
        return false;
    // A line cut at the buffer size has no line feed at its end, so the last character is checked
    // before it is dropped.
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return true;
}

bool NxRecordFields::TakeRaw(std::string_view separators, std::string& field) {
    field.clear();
    const size_t start = m_line.find_first_not_of(separators, m_pos);
    if (start == std::string::npos) {
        // Only separators or nothing remain; the cursor goes to the end so that later calls fail
        // too.
        m_pos = m_line.size();
        return false;
    }
    size_t end = m_line.find_first_of(separators, start);
    if (end == std::string::npos)
        end = m_line.size();
    field.assign(m_line, start, end - start);
    // Steps over one separator; the next call skips the others. With "12,,7" and ',' the first
    // field is "12" and the cursor becomes 3, then the search starts at 3, finds 4 and gives "7".
    m_pos = end < m_line.size() ? end + 1 : end;
    return true;
}

bool NxRecordFields::TakeText(std::string_view separators, std::string& text) {
    std::string raw;
    if (!TakeRaw(separators, raw))
        return false;
    text = Trim(raw);
    return true;
}

bool NxRecordFields::TakeDecimal(std::string_view separators, int32_t& value) {
    std::string raw;
    if (!TakeRaw(separators, raw))
        return false;
    // Text that is no number still succeeds, with 0; only a missing field fails.
    value = ParseDecimal(raw);
    return true;
}

bool NxRecordFields::TakeReal(std::string_view separators, float& value) {
    std::string raw;
    if (!TakeRaw(separators, raw))
        return false;
    value = ParseReal(raw);
    return true;
}

bool NxRecordFields::TakeHex(std::string_view separators, uint32_t& value) {
    std::string raw;
    // The field is used up even when it is not hexadecimal, so a failed call cannot be repeated
    // with another conversion.
    return TakeRaw(separators, raw) && ParseHex(raw, value);
}

bool NxRecordFields::TakeHexOrZero(std::string_view separators, uint32_t& value) {
    std::string raw;
    if (!TakeRaw(separators, raw))
        return false;
    // ParseHex leaves the value alone on failure, so the 0 has to be set here.
    if (!ParseHex(raw, value))
        value = 0;
    return true;
}

bool NxRecordFields::TakeHex64(std::string_view separators, uint64_t& value) {
    std::string raw;
    return TakeRaw(separators, raw) && ParseHex64(raw, value);
}

bool NxRecordFields::TakeCodeWord(std::string_view separators, uint32_t& value) {
    std::string raw;
    if (!TakeRaw(separators, raw))
        return false;
    if (raw.find('x') != std::string::npos)
        return ParseHex(raw, value);
    // A negative number wraps to unsigned: -1 becomes 0xFFFFFFFF.
    value = static_cast<uint32_t>(ParseDecimal(raw));
    return true;
}

std::string NxRecordFields::Trim(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && NxIsSpace(text[first]))
        ++first;
    // Text of white space only ends the first loop with first equal to last, so this loop does not
    // run and the result is empty.
    while (last > first && NxIsSpace(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

int32_t NxRecordFields::ParseDecimal(std::string_view text) {
    int32_t value = 0;
    return NxScan(text, "%d", &value) == 1 ? value : 0;
}

float NxRecordFields::ParseReal(std::string_view text) {
    float value = 0.0f;
    return NxScan(text, "%f", &value) == 1 ? value : 0.0f;
}

bool NxRecordFields::ParseHex(std::string_view text, uint32_t& value) {
    // Scanned into a local, so the caller's value changes only on success.
    uint32_t read = 0;
    if (NxScan(text, "%X", &read) != 1)
        return false;
    value = read;
    return true;
}

bool NxRecordFields::ParseHex64(std::string_view text, uint64_t& value) {
    uint64_t read = 0;
    if (NxScan(text, "%I64X", &read) != 1)
        return false;
    value = read;
    return true;
}
