#include "compiler/script/ScriptText.h"

void AppendScriptFormat(std::string& out, std::string_view format, std::string_view text) {
    // The formats are a few characters long: walked by hand, each plain run appended once.
    const char* const data = format.data();
    const size_t size = format.size();
    size_t run = 0; // where the plain text not yet appended starts
    for (size_t i = 0; i + 1 < size; ++i) {
        if (data[i] != '%')
            continue;
        if (i > run)
            out.append(data + run, i - run);
        const char conversion = data[i + 1];
        if (conversion == 's')
            out.append(text);
        else if (conversion == '%')
            out += '%';
        else
            out.append(data + i, 2);
        run = ++i + 1;
    }
    if (size > run)
        out.append(data + run, size - run);
}

std::string FillScriptFormat(std::string_view format, std::string_view text) {
    std::string out;
    out.reserve(format.size() + text.size());
    AppendScriptFormat(out, format, text);
    return out;
}
