/*
 * Keeps one process-wide map from id to text, filled by Register and read by Get and Has, with a
 * mutex around each access. The first text registered for an id stays.
 */
#include "platform/strings/NxStrings.h"

#include <map>
#include <mutex>

namespace {
struct Table {
    std::mutex mutex;
    std::map<int, std::string> texts;
    std::vector<std::pair<int, std::string>> conflicts;
};
Table& table() {
    // Built on first call, so tables registered during static initialization find it ready
    // whichever source file runs first.
    static Table t;
    return t;
}
} // namespace

namespace NxStrings {

const std::string& Get(int id) {
    static const std::string empty;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.texts.find(id);
    // The reference outlives the lock: map nodes stay put and no function here erases or changes a
    // text.
    return it == t.texts.end() ? empty : it->second;
}

bool Has(int id) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.texts.count(id) != 0;
}

int Register(const NxStringEntry* entries, size_t count, const char* origin) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    for (size_t i = 0; i < count; ++i) {
        auto [it, inserted] = t.texts.emplace(entries[i].id, entries[i].text);
        if (!inserted && it->second != entries[i].text)
            t.conflicts.emplace_back(entries[i].id, std::string(origin) + ": " + entries[i].text);
    }
    return static_cast<int>(count);
}

std::vector<std::pair<int, std::string>> Conflicts() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.conflicts;
}

} // namespace NxStrings
