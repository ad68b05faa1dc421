// Items by class: from a tag-database record and new by kind.

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "database/NxItemClassTable.h"

#include <optional>
#include <span>
#include <stdexcept>

using namespace NxTypeMaskWords;

namespace {

using K = NxItemClass;

struct ClassRow {
    uint32_t bits;
    std::optional<K> itemClass; // none: the kind is refused
};

bool Meets(uint32_t word, uint32_t bits) {
    return (word & bits) != 0;
}

// The class of the first row whose bits the word meets. The rows are tables built once: an
// open picks the class of every record it reads.
std::optional<K> FirstRow(uint32_t word, std::span<const ClassRow> rows) {
    for (const ClassRow& row : rows)
        if (Meets(word, row.bits))
            return row.itemClass;
    return std::nullopt;
}

// A record's word 3; a new item's is the same without the pointer, which is not made by kind.
constexpr ClassRow kRecordWord3Rows[] = {{kPointer, K::pointerVariable},
                                         {kNumericLiterals, std::nullopt},
                                         {kStringLiteral, std::nullopt},
                                         {kInteger32Variable, K::integerVariable},
                                         {kInteger64Variable, K::integer64Variable},
                                         {kFloatVariable, K::floatVariable},
                                         {kDownTimerVariable | kUpTimerVariable, K::timerVariable},
                                         {kStringVariable, K::stringVariable},
                                         {kCommunicationHandle, K::streamVariable},
                                         {kInteger32Table, K::integerTable},
                                         {kInteger64Table, K::integer64Table},
                                         {kFloatTable, K::floatTable},
                                         {kStringTable, K::stringTable},
                                         {kPointerTable, K::pointerTable}};
constexpr ClassRow kRecordWord1Rows[] = {{kAnalogInputOrOutput, K::analogPoint},
                                         {kPidLoops, K::pidLoop},
                                         {kEventReactions, K::eventReaction},
                                         {kEventReactionGroup, K::eventReactionGroup},
                                         {kChart, K::chart},
                                         {kSerialChannel, K::serialChannel}};
// A new item's word 1: the same rows, with the serial channel tried second.
constexpr ClassRow kCreationWord1Rows[] = {{kAnalogInputOrOutput, K::analogPoint},
                                           {kSerialChannel, K::serialChannel},
                                           {kPidLoops, K::pidLoop},
                                           {kEventReactions, K::eventReaction},
                                           {kEventReactionGroup, K::eventReactionGroup},
                                           {kChart, K::chart}};

// The class a record's mask names: the first non-zero word decides, in the order word 3,
// words 2 and 4, word 1, word 0.
std::optional<K> RecordClass(const NxTypeMask& m) {
    const uint32_t w0 = m.GetWord(0), w1 = m.GetWord(1), w2 = m.GetWord(2), w3 = m.GetWord(3),
                   w4 = m.GetWord(4);
    if (w3)
        return FirstRow(w3, kRecordWord3Rows);
    if (w2 || w4) {
        if (Meets(w2, kDigitalUnits))
            return K::digitalIoUnit;
        if (Meets(w2, kAnalogUnits))
            return K::analogIoUnit;
        if (Meets(w2, kMixedUnits) || Meets(w4, kAllUnitsHigh))
            return K::digitalAnalogIoUnit;
        return std::nullopt;
    }
    if (w1)
        return FirstRow(w1, kRecordWord1Rows);
    if (Meets(w0, kDigitalInputsOrOutputs))
        return K::digitalPoint;
    return std::nullopt;
}

// The class a new item of the kind is made of: the first non-zero word decides, in the order
// word 0, word 1, words 2 and 4, word 3.
std::optional<K> CreationClass(const NxTypeMask& m) {
    const uint32_t w0 = m.GetWord(0), w1 = m.GetWord(1), w2 = m.GetWord(2), w3 = m.GetWord(3),
                   w4 = m.GetWord(4);
    if (w0)
        return Meets(w0, kDigitalPoints) ? std::optional<K>(K::digitalPoint) : std::nullopt;
    if (w1)
        return FirstRow(w1, kCreationWord1Rows);
    if (w2 || w4) {
        if (Meets(w2, kDigitalUnits))
            return K::digitalIoUnit;
        if (Meets(w2, kAnalogUnits))
            return K::analogIoUnit;
        if (Meets(w2, kMixedUnits) || w4)
            return K::digitalAnalogIoUnit;
        return std::nullopt;
    }
    return FirstRow(w3, std::span(kRecordWord3Rows).subspan(1));
}

// A digital point's mask: a kind within the digital input and output bits stays as it is;
// otherwise the output kind is added when the kind is a time-proportional output, else the input kind.
NxTypeMask DigitalPointMask(const NxTypeMask& kind) {
    if ((kind & NxTypeMask(kDigitalInputsOrOutputs, 0, 0, 0, 0)) == kind)
        return kind;
    const uint32_t added =
        (kind.GetWord(0) & kTimeProportionalOutput) ? kPlainDigitalOutput : kPlainDigitalInput;
    return kind | NxTypeMask(added, 0, 0, 0, 0);
}

// The scope code of variables and tables for a scope kind: chart 2, subroutine 3, else 0.
int ScopeKindToVariableScope(int scopeKind) {
    return scopeKind == 1 ? 2 : scopeKind == 2 ? 3 : 0;
}

} // namespace

int NxDataDude::AllocateItem(const uint8_t* record, size_t recordSize, std::unique_ptr<NxLumenItem>& item) {
    item.reset();
    constexpr size_t kMaskOffset = 187;
    if (!record || recordSize < kMaskOffset + 20)
        return 0;
    NxTypeMask mask;
    for (int w = 0; w < NxTypeMask::kWordCount; ++w) {
        const uint8_t* p = record + kMaskOffset + 4 * w;
        mask.SetWord(w, uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }
    const std::optional<K> itemClass = RecordClass(mask);
    if (!itemClass)
        return 0;
    const NxItemClassTable::FromRecordFunction fromRecord = NxItemClassTable::FromRecord(*itemClass);
    if (!fromRecord)
        return 0;
    try {
        item = fromRecord(std::span<const uint8_t>(record, recordSize));
    } catch (const std::out_of_range&) {
        item.reset(); // a record the class cannot read is refused like an unknown kind
    }
    return item ? 1 : 0;
}

int NxDataDude::CreateItem(std::unique_ptr<NxLumenItem>& item, NxTypeMask kind, NxLumenString name,
                           int scopeKind, int scopeId) {
    item.reset();
    const std::optional<K> itemClass = CreationClass(kind);
    if (!itemClass)
        return 0;
    const NxItemClassTable::CreateFunction create = NxItemClassTable::Create(*itemClass);
    if (!create)
        return 0;
    NxItemConstruction construction;
    construction.kind = kind;
    construction.isGlobal = scopeKind == NxScopeStrategy ? 1 : 0;
    construction.scope = ScopeKindToVariableScope(scopeKind);
    construction.eventReactionsAllowed = *itemClass == K::digitalAnalogIoUnit ? 0 : 1;
    std::unique_ptr<NxLumenItem> made = create(construction);
    if (!made)
        return 0;
    made->SetTypeMask(*itemClass == K::digitalPoint ? DigitalPointMask(kind) : kind);
    // The id comes from the list of the kind in the scope; without one nothing is made.
    int id = -1;
    if (!AllocateItemId(id, made->GetTypeMask(), scopeKind, scopeId))
        return 0;
    made->SetName(std::move(name));
    made->SetId(id);
    made->SetDescription(" ");
    made->SetOwningDocumentId(scopeId);
    item = std::move(made);
    return 1;
}
