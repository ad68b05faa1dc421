#include "platform/text/NxNoCase.h"

#include <algorithm>
#include <cstdint>

namespace {
unsigned char Folded(char c) {
    return static_cast<unsigned char>(NxToLowerAscii(c));
}
} // namespace

std::string NxToLowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return NxToLowerAscii(c); });
    return out;
}

std::string NxToUpperAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return NxToUpperAscii(c); });
    return out;
}

int NxCompareNoCase(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char ca = Folded(a[i]);
        const unsigned char cb = Folded(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool NxEqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && NxCompareNoCase(a, b) == 0;
}

size_t NxHashNoCase(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : text)
        hash = (hash ^ Folded(c)) * 1099511628211ull;
    return static_cast<size_t>(hash);
}

bool NxEndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && NxEqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

size_t NxFindNoCase(std::string_view text, std::string_view word, size_t start) {
    if (start > text.size() || word.size() > text.size() - start)
        return std::string_view::npos;
    const size_t last = text.size() - word.size();
    for (size_t pos = start; pos <= last; ++pos) {
        if (NxEqualsNoCase(text.substr(pos, word.size()), word))
            return pos;
    }
    return std::string_view::npos;
}
