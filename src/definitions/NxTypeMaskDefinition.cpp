#include "definitions/NxTypeMaskDefinition.h"

#include "definitions/NxRecordFields.h"
#include "platform/text/NxScan.h"

NX_IMPLEMENT_DYNAMIC(NxTypeMaskDefinition, NxDefinition, 0)

namespace {
// A type-mask line holds up to 350 characters, one more than the lines of the other
// definition files.
constexpr int kLineBufferSize = 351;
} // namespace

NxTypeMaskDefinition::NxTypeMaskDefinition(NxLumenString name, uint32_t flags, const NxTypeMask& mask)
    : m_strDescription(name), m_TypeMask(mask) {
    m_strName = std::move(name);
    m_dwFlags = flags;
}

int NxTypeMaskDefinition::ReadRecord(NxTextFileReader& file) {
    std::string line;
    if (!NxRecordFields::ReadLine(file, line, kLineBufferSize))
        return 0;
    NxRecordFields fields(line);

    std::string field;
    uint32_t bit = 0;
    if (!fields.TakeHex(",", bit))
        return 0;
    if (!fields.TakeRaw(",", field))
        return 0;
    int32_t wordIndex = -1; // unreadable: no word
    NxScan(field, "%d", &wordIndex);
    uint32_t words[NxTypeMask::kWordCount] = {0, 0, 0, 0, 0};
    if (wordIndex >= 0 && wordIndex < NxTypeMask::kWordCount)
        words[wordIndex] = bit;
    m_TypeMask = NxTypeMask(words[0], words[1], words[2], words[3], words[4]);

    uint32_t flags = 0;
    if (!fields.TakeHex(",", flags))
        return 0;
    SetFlags(flags);
    // The name is the rest of the line, commas included.
    std::string name;
    if (!fields.TakeText("\n", name))
        return 0;
    m_strDescription = name;
    m_strName = std::move(name);
    return 1;
}
