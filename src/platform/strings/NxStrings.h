#pragma once
// The compiled-in string table: numbered texts exactly as the program shows them.
//
// Each subsystem keeps its texts in one source file of `id -> text` entries registered with
// NX_REGISTER_STRINGS; looking an id up is a map search. Texts keep their printf placeholders.

#include <string>
#include <utility>
#include <vector>

struct NxStringEntry {
    int id;
    const char* text;
};

namespace NxStrings {

// The text of an id, or an empty string when no table has it.
const std::string& Get(int id);
bool Has(int id);
// Registers a table; returns a token for static registration.
int Register(const NxStringEntry* entries, size_t count, const char* origin);
// Ids registered with two different texts (the string table must not have any).
std::vector<std::pair<int, std::string>> Conflicts();

} // namespace NxStrings

#define NX_STRING_TABLE_CAT2(a, b) a##b
#define NX_STRING_TABLE_CAT(a, b) NX_STRING_TABLE_CAT2(a, b)
#define NX_REGISTER_STRINGS(entries)                                                                         \
    static const int NX_STRING_TABLE_CAT(nx_strings_registered_, __LINE__) =                                  \
        NxStrings::Register(entries, sizeof(entries) / sizeof(entries[0]), __FILE__);
