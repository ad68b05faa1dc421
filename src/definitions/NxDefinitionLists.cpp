/*
 * Chooses the event and reaction list pair from kind bits, then looks definitions up by id in that
 * pair.
 */
#include "definitions/NxDefinitionLists.h"

#include "core/NxTypeMaskWords.h"

namespace {

// Only pairs 0 and 1 pass, so NoPair (-1) never becomes an array index and pairs 2 and 3 find
// nothing.
bool IsPair(int pair) {
    return pair == NxDefinitionLists::DigitalUnitPair || pair == NxDefinitionLists::AnalogUnitPair;
}

} // namespace

int NxDefinitionLists::PairOfEventReactionKind(const NxTypeMask& kind) {
    const uint32_t word1 = kind.GetWord(1);
    // The digital test comes first and wins if a kind carries both bits.
    if (word1 & NxTypeMaskWords::kDigitalEventReaction)
        return DigitalUnitPair;
    if (word1 & NxTypeMaskWords::kAnalogEventReaction)
        return AnalogUnitPair;
    return NoPair;
}

int NxDefinitionLists::PairOfUnitKind(uint32_t unitKindWord2) {
    if (unitKindWord2 & NxTypeMaskWords::kDigitalUnits)
        return DigitalUnitPair;
    if (unitKindWord2 & NxTypeMaskWords::kAnalogUnits)
        return AnalogUnitPair;
    return NoPair;
}

NxEventDefinition* NxDefinitionLists::FindEventDefinition(int pair, int id) {
    return IsPair(pair) ? m_Events[pair].FindById(id) : nullptr;
}

NxReactionDefinition* NxDefinitionLists::FindReactionDefinition(int pair, int id) {
    return IsPair(pair) ? m_Reactions[pair].FindById(id) : nullptr;
}
