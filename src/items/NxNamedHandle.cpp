#include "items/NxNamedHandle.h"

NxLumenString NamedHandleOf(std::string_view text) {
    if (text.empty() || text[0] != '@')
        return {};
    const size_t colon = text.find(':', 1);
    // A name of at least one character, ended by the colon.
    if (colon == std::string_view::npos || colon == 1)
        return {};
    return NxLumenString(text.substr(1, colon - 1));
}
