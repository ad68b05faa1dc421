/*
 * Reads the stored word, then hashes the rest of the text; files and in-memory bytes share this
 * one path.
 */
#include "platform/system/NxDefinitionFileCheck.h"

#include "platform/text/NxTextFileReader.h"

namespace {

// The hash of what follows the white space after the stored word, the word read already.
uint32_t HashRest(NxTextFileReader& reader) {
    reader.SkipWhitespace();
    uint32_t hash = 2166136261u;
    for (const char c : reader.Rest()) {
        // Without the cast, a signed char such as 0xE9 would extend to 0xFFFFFFE9 and change the
        // upper bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

uint32_t ComputeDefinitionFileCheck(const QString& path) {
    NxTextFileReader reader;
    if (!reader.Open(path))
        return 0;
    return ReadDefinitionCheckWords(reader).computed;
}

uint32_t ComputeDefinitionTextCheck(std::string_view fileBytes) {
    NxTextFileReader reader(fileBytes);
    return ReadDefinitionCheckWords(reader).computed;
}

NxDefinitionCheckWords ReadDefinitionCheckWords(NxTextFileReader& openFile) {
    NxDefinitionCheckWords words;
    if (!openFile.ScanHex(words.stored))
        words.stored = 0xFFFFFFFFu;
    // Must follow ScanHex, since hashing starts where that scan left the reader.
    words.computed = HashRest(openFile);
    return words;
}
