/*
 * Implements the five-word kind mask: set operations word by word, checked writes of single words,
 * a keyword lookup on w3 and the archive format. Only SetWord tests a value against the valid
 * bits; the constructor, Invert and loading take the words as they come. The word order is shared
 * by the valid-bit table, the archive and the dump, so it must stay the same in all of them.
 */
#include "core/NxTypeMask.h"

#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"

NX_IMPLEMENT_SERIAL(NxTypeMask, NxObject, 3 | NxVersionableSchema)

namespace {

namespace words = NxTypeMaskWords;

// Indexed by word number: the unit kinds are split over entries 2 and 4, with the variable and
// table word between them.
constexpr uint32_t kValidBits[NxTypeMask::kWordCount] = {words::kDigitalPoints, words::kAllKindsWord1,
                                                         words::kAllUnitsLow, words::kAllKindsWord3,
                                                         words::kAllUnitsHigh};

} // namespace

NxTypeMask::NxTypeMask(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4)
    : m_w{w0, w1, w2, w3, w4} {}

bool NxTypeMask::operator==(const NxTypeMask& other) const {
    for (int i = 0; i < kWordCount; ++i)
        if (m_w[i] != other.m_w[i])
            return false;
    return true;
}

bool NxTypeMask::IsNonEmpty() const {
    for (uint32_t w : m_w)
        if (w)
            return true;
    return false;
}

NxTypeMask NxTypeMask::operator&(const NxTypeMask& other) const {
    NxTypeMask result(*this);
    return result &= other;
}

NxTypeMask NxTypeMask::operator|(const NxTypeMask& other) const {
    NxTypeMask result(*this);
    return result |= other;
}

NxTypeMask NxTypeMask::operator^(const NxTypeMask& other) const {
    NxTypeMask result;
    for (int i = 0; i < kWordCount; ++i)
        result.m_w[i] = m_w[i] ^ other.m_w[i];
    return result;
}

NxTypeMask& NxTypeMask::operator&=(const NxTypeMask& other) {
    for (int i = 0; i < kWordCount; ++i)
        m_w[i] &= other.m_w[i];
    return *this;
}

NxTypeMask& NxTypeMask::operator|=(const NxTypeMask& other) {
    for (int i = 0; i < kWordCount; ++i)
        m_w[i] |= other.m_w[i];
    return *this;
}

// Sets undefined bits too: an empty w4 becomes 0xFFFFFFFF, though only 0x7 is valid there. The
// result is therefore useful for clearing bits by AND, not as a set of kinds.
NxTypeMask& NxTypeMask::Invert() {
    for (uint32_t& w : m_w)
        w = ~w;
    return *this;
}

// Replaces the whole word instead of adding bits to it. For index 4, 0x5 is stored, while 0x9 is
// refused because 0x8 lies outside 0x7.
int NxTypeMask::SetWord(int index, uint32_t value) {
    if (index < 0 || index >= kWordCount || (value & ~kValidBits[index]))
        return 0;
    m_w[index] = value;
    return 1;
}

// A half of 0 asks for nothing and passes, so 0 for both is true on every mask.
bool NxTypeMask::ContainsUnitTypes(uint32_t unitTypeLow, uint32_t unitTypeHigh) const {
    return (m_w[2] & unitTypeLow) == unitTypeLow && (m_w[4] & unitTypeHigh) == unitTypeHigh;
}

NxLumenString NxTypeMask::GetTypeKeyword() const {
    using namespace NxTypeMaskWords;
    // The order decides when several bits are set, since the search stops at the first match: 0x18
    // in w3 (0x8 and 0x10) gives "INT32_VAR".
    static constexpr struct {
        uint32_t bit;
        const char* keyword;
    } kKeywords[] = {
        {kInteger32Variable, "INT32_VAR"},
        {kInteger64Variable, "INT64_VAR"},
        {kFloatVariable, "FLOAT_VAR"},
        {kDownTimerVariable, "DNTMR_VAR"},
        {kUpTimerVariable, "UPTMR_VAR"},
        {kStringVariable, "STR_VAR"},
        {kCommunicationHandle, "CMHDL_VAR"},
        {kInteger32Table, "INT32_TBL"},
        {kInteger64Table, "INT64_TBL"},
        {kFloatTable, "FLOAT_TBL"},
        {kTimerTable, "TMR_TBL"},
        {kStringTable, "STR_TBL"},
        {kPointerTable, "PTR_TBL"},
    };
    NxLumenString keyword;
    for (const auto& entry : kKeywords) {
        if (m_w[3] & entry.bit) {
            keyword = entry.keyword;
            break;
        }
    }
    // Tested apart from the table because the pointer bit goes along with a kind: 0x80000008 gives
    // "INT32_VAR_PTR".
    if (m_w[3] & kPointer)
        keyword += "_PTR";
    return keyword;
}

void NxTypeMask::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        for (uint32_t w : m_w)
            ar << w;
        NxXmlDump::OpenObject("<NxTypeMask>");
        NxXmlDump::WriteText(
            NxFormat("0x%08X 0x%08X 0x%08X 0x%08X 0x%08X", m_w[0], m_w[1], m_w[2], m_w[3], m_w[4]), "Mask");
        NxXmlDump::CloseObject("</NxTypeMask>");
        return;
    }
    const uint32_t schema = ar.GetObjectSchema();
    ar >> m_w[0] >> m_w[1] >> m_w[2] >> m_w[3];
    // Masks stored before the high unit-type word existed have none.
    m_w[4] = 0;
    // Schema 3 has five words and earlier ones four; reading a fifth from an older record would
    // consume data that belongs to whatever follows it.
    if (schema >= 3)
        ar >> m_w[4];
}
