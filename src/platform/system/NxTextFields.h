#pragma once
// Small text tools of the importers: a field of a delimited line, the text between quotes, and
// the clean-up of UTF-8 punctuation into the single-byte code page.

#include <string>
#include <string_view>
#include <vector>

// Field number `field` (from 1) of the line, split at the separator outside double quotes (the
// quotes stay in the field) and at line feeds; with restOfLine, everything from that field's
// start to the end of the line. Blanks are trimmed at both ends; empty when the line has fewer
// fields or the field number is below 1.
std::string GetDelimitedField(std::string_view line, int field, char separator, bool restOfLine);
// Every field of the line in one pass, as GetDelimitedField gives them: fields[n - 1] is field
// n. For long lines with many fields, where asking field by field would read the line again
// for each one.
std::vector<std::string> SplitDelimitedFields(std::string_view line, char separator);

// When the text holds two double quotes it becomes the characters between the first two, with
// every byte 0xC2 left out; otherwise it is unchanged.
void ExtractQuotedText(std::string& text);

// Drops every byte 0xC2 (a UTF-8 character of 0xA0-0xBF becomes its single byte, such as the
// degree sign) and turns the UTF-8 en dash (0xE2 0x80 0x93) into '-'.
void CleanUtf8Text(std::string& text);

// Removes one enclosing pair of double quotes: a trailing quote when the text ends with one,
// then a leading quote when it starts with one.
void StripEnclosingQuotes(std::string& text);

// Deletes every blank (not tabs) that stands outside double quotes; every double quote switches
// between outside and inside.
void RemoveBlanksOutsideQuotes(std::string& text);
