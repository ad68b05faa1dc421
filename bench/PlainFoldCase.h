#pragma once
// The baselines' lower-case spelling of a name, the plain way: ASCII letters only, as the names
// of a strategy are.

#include <string>

inline std::string FoldCase(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// The lower-case spelling into a buffer the caller keeps, as a lookup loop folds its queries:
// no string is made for each lookup.
inline const std::string& FoldCaseInto(std::string& buffer, const std::string& text) {
    buffer.assign(text);
    for (char& ch : buffer)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return buffer;
}
