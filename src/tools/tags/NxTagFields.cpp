#include "tools/tags/NxTagFields.h"

#include "platform/text/NxNoCase.h"
#include "platform/text/NxScan.h"

namespace {

bool IsSeparator(char c) {
    return c == ',' || c == '\n';
}

std::string Blanked(std::string_view text) {
    std::string field(text);
    for (char& c : field)
        if (c == ',' || c == '\r' || c == '\n')
            c = ' ';
    return field;
}

} // namespace

std::string TextField(std::string_view text) {
    return text.empty() ? std::string(" ") : Blanked(text);
}

std::string LastTextField(std::string_view text) {
    return Blanked(text);
}

bool NxTagLineFields::Next(std::string_view& field) {
    while (m_pos < m_line.size() && IsSeparator(m_line[m_pos]))
        ++m_pos;
    const size_t start = m_pos;
    while (m_pos < m_line.size() && !IsSeparator(m_line[m_pos]))
        ++m_pos;
    field = m_line.substr(start, m_pos - start);
    return !field.empty();
}

int32_t ReadDecimalField(std::string_view field) {
    int32_t value = 0;
    return NxScan(field, "%d", &value) == 1 ? value : 0;
}

int32_t ReadCodeField(std::string_view field) {
    if (field.find('x') == std::string_view::npos)
        return ReadDecimalField(field);
    uint32_t value = 0;
    return NxScan(field, "%x", &value) == 1 ? static_cast<int32_t>(value) : 0;
}

float ReadFloatField(std::string_view field) {
    float value = 0.0f;
    return NxScan(field, "%f", &value) == 1 ? value : 0.0f;
}

bool IsTrueField(std::string_view field) {
    return NxEqualsNoCase(field, "TRUE");
}
