#pragma once
// The controller text a compile writes into its output file. Lines are kept to 1,030 columns:
// a text that would pass that column starts a new line first (unless it starts one itself).

#include <string_view>

// Fills the format with the text ("%s", "%%") and writes it. The format "\n" writes a line
// break and sets the column to 0; otherwise, when the column is not 0 and the text would end
// past column 1,030, a line break comes first and the column becomes the text's length; else
// the column grows by the text's length.
void WriteForthText(std::string_view format, std::string_view text = {});
// Writes the text as it stands, outside the column count.
void WriteForthTextUnchanged(std::string_view text);
// "%d LINE.NUM " with the line, when a strategy document is open and its debug level is not
// Minimal Debug; otherwise nothing.
void PrintLineNumber(int line);
// Hands what was written to the output file (nothing when the compile has none).
void FlushScriptOutput();
