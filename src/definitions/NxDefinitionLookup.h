#pragma once
// The walk of the definition lists' key lookups: from the head, the first definition whose key
// matches. With a position given, it is set to 0 first and holds the match's 0-based place;
// when nothing matches it is left at the count minus one (0 for an empty list), as a walk that
// steps to the next definition only while one follows leaves it.

#include <cstddef>

template <class List, class Match> auto* NxFindFirstDefinition(const List& list, Match match, int* position) {
    if (position)
        *position = 0;
    const size_t count = list.GetCount();
    for (size_t i = 0; i < count; ++i) {
        auto* definition = list.GetAt(i);
        if (match(*definition)) {
            if (position)
                *position = static_cast<int>(i);
            return definition;
        }
    }
    if (position && count > 0)
        *position = static_cast<int>(count - 1);
    return static_cast<decltype(list.GetAt(0))>(nullptr);
}
