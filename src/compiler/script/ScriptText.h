#pragma once
// Filling the fixed formats of the script front end: "%s" takes the one text, "%%" is one "%".
// The formats are the program's own; the text is never read as a format.

#include <string>
#include <string_view>

std::string FillScriptFormat(std::string_view format, std::string_view text = {});
// Appends the filled format to out.
void AppendScriptFormat(std::string& out, std::string_view format, std::string_view text = {});
