#pragma once
// The fields of tag database records: texts as the writer puts them into a record, and the
// fields and numbers of a line as the reader takes them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text as a field inside a record: every comma (and line break) becomes a blank, so the text
// stays one field of one line; an empty text becomes one blank, so no field is empty.
std::string TextField(std::string_view text);
// The same for the last field of a record, which may stay empty.
std::string LastTextField(std::string_view text);

// The fields of one line, taken in order: separated at commas and line feeds, a run of
// separators counting as one separator and separators at the start passed over (an empty
// field is not seen). Blanks belong to the field. The fields point into the line's text.
class NxTagLineFields {
public:
    // Splits the line (its fields replace those held; the room for them is kept).
    void Reset(std::string_view line);
    // The next field; false (field empty) when the line has no more.
    bool Next(std::string_view& field) {
        if (m_next >= m_fields.size()) {
            field = std::string_view();
            return false;
        }
        field = m_fields[m_next++];
        return true;
    }

private:
    std::vector<std::string_view> m_fields;
    size_t m_next = 0;
};

// A signed decimal number as the C runtime's atoi reads it: blanks, a sign, digits up to the
// first other character; 0 when no digit comes.
int32_t ReadDecimalField(std::string_view field);
// A code: hexadecimal (a leading "0x" taken) when the field holds a lower-case 'x', else a
// signed decimal number.
int32_t ReadCodeField(std::string_view field);
// A decimal float as atof reads it (a two- or three-digit exponent); 0.0 when none comes.
float ReadFloatField(std::string_view field);
// "TRUE" in any letter case.
bool IsTrueField(std::string_view field);
