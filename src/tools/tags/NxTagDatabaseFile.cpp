/*
 * Translates algorithm numbers to words and back through one table, where the position plus one is
 * the number: 6 gives "ISA", and "isa" gives 6.
 */
#include "tools/tags/NxTagDatabaseFile.h"

#include "platform/text/NxNoCase.h"

#include <array>

namespace NxTagFile {

namespace {

// The algorithm words by number, 1 to 8.
constexpr std::array<const char*, 8> kAlgorithmWords = {
    "VELOCITY_TYPEB", "ISA_OBSOLETE", "PARALLEL_OBSOLETE", "INTERACTING_OBSOLETE",
    "VELOCITY_TYPEC", "ISA",          "PARALLEL",          "INTERACTING"};

} // namespace

const char* AlgorithmWord(int algorithm) {
    if (algorithm < 1 || algorithm > static_cast<int>(kAlgorithmWords.size()))
        return "NONE";
    return kAlgorithmWords[static_cast<size_t>(algorithm - 1)];
}

int AlgorithmOfWord(std::string_view word) {
    // Not in the table, so it is tested apart. Whole words are compared: "VELOCITY_TYPEC" goes on
    // to the table and gives 5.
    if (NxEqualsNoCase(word, "VELOCITY"))
        return 1;
    for (size_t i = 0; i < kAlgorithmWords.size(); ++i)
        if (NxEqualsNoCase(word, kAlgorithmWords[i]))
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace NxTagFile
