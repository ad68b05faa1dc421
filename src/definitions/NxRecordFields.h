#pragma once
// The fields of one line of a definition file, read the way every line record of the hardware,
// group, serial module, event and reaction files is read:
// - a line holds at most 349 characters (a longer one is cut there, and its rest is read as
//   the next line);
// - fields are split at a separator set, and a run of separators counts as one, so an empty
//   field cannot be written and the fields after it move forward;
// - a text field is trimmed of white space at both ends;
// - a decimal field is read leniently (blanks, optional sign, digits; trailing text ignored;
//   no number gives 0), a real field likewise (no number gives 0.0);
// - a hexadecimal field must start with a hexadecimal number ("0x" allowed), else the record
//   fails.
// A missing field is a failure too. Each Take... returns false on failure; the caller then
// refuses the record.

#include <cstdint>
#include <string>
#include <string_view>

class NxTextFileReader;

class NxRecordFields {
public:
    // The line buffer of the records: 349 characters and the terminator.
    static constexpr int kLineBufferSize = 350;

    // Reads the next line (without its line feed) into a buffer of bufferSize bytes; false at
    // the end of the file.
    static bool ReadLine(NxTextFileReader& file, std::string& line, int bufferSize = kLineBufferSize);

    explicit NxRecordFields(std::string_view line) : m_line(line) {}

    // The next field up to one of the separators (runs of separators skipped first), untrimmed;
    // false when the line has no further field.
    bool TakeRaw(std::string_view separators, std::string& field);

    bool TakeText(std::string_view separators, std::string& text);
    bool TakeDecimal(std::string_view separators, int32_t& value);
    bool TakeReal(std::string_view separators, float& value);
    bool TakeHex(std::string_view separators, uint32_t& value);
    // A hexadecimal field read leniently: one that does not start with a hexadecimal number
    // reads as 0 (only a missing field fails).
    bool TakeHexOrZero(std::string_view separators, uint32_t& value);
    bool TakeHex64(std::string_view separators, uint64_t& value);
    // A module code word: hexadecimal when the field holds a lower-case 'x' (as in 0x1A),
    // otherwise decimal (only its leading digits count, so 1A reads 1 and 0X1A reads 0).
    bool TakeCodeWord(std::string_view separators, uint32_t& value);

    // The conversions on their own.
    static std::string Trim(std::string_view text);
    static int32_t ParseDecimal(std::string_view text);
    static float ParseReal(std::string_view text);
    static bool ParseHex(std::string_view text, uint32_t& value);
    static bool ParseHex64(std::string_view text, uint64_t& value);

private:
    std::string m_line;
    size_t m_pos = 0;
};
