#include "compiler/script/ScriptText.h"

void AppendScriptFormat(std::string& out, std::string_view format, std::string_view text) {
    // Most formats hold one "%s" and nothing else to fill: three appends into one allocation.
    const size_t first = format.find('%');
    if (first == std::string_view::npos) {
        out.append(format);
        return;
    }
    if (first + 1 < format.size() && format[first + 1] == 's' &&
        format.find('%', first + 2) == std::string_view::npos) {
        out.reserve(out.size() + format.size() - 2 + text.size());
        out.append(format.data(), first).append(text).append(format.substr(first + 2));
        return;
    }
    size_t at = 0;
    while (at < format.size()) {
        const size_t percent = format.find('%', at);
        if (percent == std::string_view::npos || percent + 1 >= format.size()) {
            out.append(format.substr(at));
            return;
        }
        out.append(format.substr(at, percent - at));
        const char conversion = format[percent + 1];
        if (conversion == 's')
            out.append(text);
        else if (conversion == '%')
            out += '%';
        else
            out.append(format.substr(percent, 2));
        at = percent + 2;
    }
}

std::string FillScriptFormat(std::string_view format, std::string_view text) {
    std::string out;
    out.reserve(format.size() + text.size());
    AppendScriptFormat(out, format, text);
    return out;
}
