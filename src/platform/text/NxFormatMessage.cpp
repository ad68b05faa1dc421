/*
 * Expands a message in one pass from left to right; argument text is appended without being
 * scanned again, so a "%2" inside an argument stays as it is.
 */
#include "platform/text/NxFormatMessage.h"

std::string NxFormatMessage(std::string_view format, std::span<const std::string> args) {
    std::string text;
    text.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            text += c;
            continue;
        }
        const char next = format[i + 1];
        if (next == '%') {
            text += '%';
            ++i;
            continue;
        }
        if (next < '1' || next > '9') {
            text += c;
            continue;
        }
        size_t end = i + 2;
        size_t number = static_cast<size_t>(next - '0');
        if (end < format.size() && format[end] >= '0' && format[end] <= '9') {
            number = number * 10 + static_cast<size_t>(format[end] - '0');
            ++end;
        }
        if (number > args.size()) {
            text.append(format.substr(i, end - i));
        } else {
            text += args[number - 1];
        }
        // For "%12" at i = 4, end is 7 and i becomes 6, so the loop's increment resumes right
        // behind the insert.
        i = end - 1;
    }
    return text;
}
