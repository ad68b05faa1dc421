#include "platform/system/NxDefinitionFileCheck.h"

#include "platform/text/NxTextFileReader.h"

namespace {

uint32_t HashRemainder(NxTextFileReader& reader) {
    uint32_t stored = 0;
    reader.ScanHex(stored);
    reader.SkipWhitespace();
    uint32_t hash = 2166136261u;
    for (int c = reader.GetChar(); c >= 0; c = reader.GetChar()) {
        hash ^= static_cast<uint32_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

uint32_t ComputeDefinitionFileCheck(const QString& path) {
    NxTextFileReader reader;
    if (!reader.Open(path))
        return 0;
    return HashRemainder(reader);
}

uint32_t ComputeDefinitionTextCheck(std::string_view fileBytes) {
    NxTextFileReader reader(fileBytes);
    return HashRemainder(reader);
}
