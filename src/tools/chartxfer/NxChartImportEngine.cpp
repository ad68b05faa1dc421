#include "tools/chartxfer/NxChartImportEngine.h"

#include "core/NxAppCore.h"
#include "core/NxItemListsManager.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "items/NxItemAccess.h"
#include "items/NxLumenVariable.h"
#include "items/NxPointerVariable.h"
#include "items/events/NxEventReactionGroup.h"
#include "platform/text/NxNoCase.h"
#include "strategy/NxPasteMapping.h"
#include "strategy/NxPasteSupport.h"

#include <thread>

using namespace NxTypeMaskWords;

namespace {

constexpr size_t kItemsPerYield = 64;

NxTypeMask W1(uint32_t bits) {
    return NxTypeMask(0, bits, 0, 0, 0);
}
NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

std::string NameKey(const NxLumenString& name) {
    return NxToLowerAscii(name);
}

// A name that may stand in controller code: every character but an ASCII letter, digit or
// underscore becomes an underscore, "A_" goes before a first character that is no letter, and
// the whole keeps to the length of item names.
NxLumenString ValidItemName(NxLumenString name) {
    for (char& ch : name)
        if (!NxIsAsciiAlnum(ch) && ch != '_')
            ch = '_';
    if (name.empty() || !NxIsAsciiAlpha(name.front()))
        name.insert(0, "A_");
    return name.Left(NxLumenItem::kMaxNameLength);
}

} // namespace

// One kind of the matching after the I/O units: its mask, the progress text and the match test.
struct NxChartImportEngine::KindPass {
    NxTypeMask mask;
    const char* progress;
    bool (*matches)(NxChartImportEngine& engine, const NxLumenItem& imported, const NxLumenItem& candidate);
};

NxChartImportEngine::NxChartImportEngine(NxItemListsManager& transfer, int targetChartId,
                                         const NxLumenString& targetChartName)
    : m_transfer(transfer), m_nTargetChartId(targetChartId), m_strTargetChartName(targetChartName),
      m_pDatabase(NxItemAccess::Database()) {}

NxChartImportEngine::~NxChartImportEngine() = default;

int& NxChartImportEngine::UniqueNameCounter() {
    static int counter = 0;
    return counter;
}

// ---- Matching ----

void NxChartImportEngine::MatchImportedItems() {
    RefuseInvalidNames();
    MatchImportedUnits();
    using Engine = NxChartImportEngine;
    using Item = const NxLumenItem&;
    static const KindPass kPasses[] = {
        {W3(kNumericTables), "Processing Numeric Tables...\n    Numeric Table: %s\n",
         [](Engine&, Item a, Item b) { return NumericTableMatches(a, b); }},
        {W3(kNumericVariables), "Processing Numeric Variables...\n    Numeric Variable: %s\n",
         [](Engine&, Item a, Item b) { return NumericVariableMatches(a, b); }},
        {W3(kStringTable), "Processing String Tables...\n    String Table: %s\n",
         [](Engine&, Item a, Item b) { return StringTableMatches(a, b); }},
        {W3(kStringVariable), "Processing String Variables...\n    String Variable: %s\n",
         [](Engine&, Item a, Item b) { return StringVariableMatches(a, b); }},
        {W3(kCommunicationHandle), "Processing Communication Handles...\n    Communication Handle: %s\n",
         [](Engine&, Item a, Item b) { return CommunicationHandleMatches(a, b); }},
        {W1(kChart), "Processing Charts...\n    Chart: %s\n",
         [](Engine&, Item a, Item b) { return ChartMatches(a, b); }},
        {W3(kPointer), "Processing Pointer Variables...\n    Pointer Variable: %s\n",
         [](Engine& engine, Item a, Item b) { return engine.MatchPointerVariable(a, b); }},
        {W3(kPointerTable), "Processing Pointer Tables...\n    Pointer Table: %s\n",
         [](Engine&, Item a, Item b) { return PointerTableMatches(a, b); }},
    };
    for (const KindPass& pass : kPasses)
        MatchKind(pass);
}

void NxChartImportEngine::MatchKind(const KindPass& pass) {
    NxItemListsManager::ItemList* imported = m_transfer.FindListForType(pass.mask);
    if (!imported)
        return;
    for (size_t i = 0; i < imported->GetCount(); ++i) {
        const NxLumenItem& item = *imported->GetAt(i);
        if (IsRefused(item))
            continue;
        if (m_progress) {
            NxLumenString text = pass.progress;
            const size_t at = text.find("%s");
            text.replace(at, 2, item.GetName());
            m_progress(text);
        }
        const NxLumenItem* match = nullptr;
        NameIndex& index = IndexOf(pass.mask);
        if (auto candidates = index.find(NameKey(item.GetName())); candidates != index.end())
            for (IndexEntry& candidate : candidates->second)
                if (const NxLumenItem* copy = CandidateCopy(candidate);
                    copy && pass.matches(*this, item, *copy)) {
                    match = copy;
                    break;
                }
        if (match)
            RecordImportedItem(item, *match, /*added=*/0);
        else if (pass.mask.GetWord(1) & kChart)
            RecordUnmatchedChart(item);
        else
            AddUnmatchedCopy(item);
        // Other threads of the program get their turn now and then; a system call per item
        // would cost a large import as much as its adding.
        if (i % kItemsPerYield == kItemsPerYield - 1)
            std::this_thread::yield();
    }
}

NxChartImportEngine::NameIndex& NxChartImportEngine::IndexOf(const NxTypeMask& kind) {
    for (auto& [mask, index] : m_indexes)
        if (mask == kind)
            return index;
    NameIndex index;
    for (std::unique_ptr<NxLumenItem>& candidate : NxPasteSupport::TargetItems(kind, NxScopeStrategy, -1)) {
        const std::string key = NameKey(candidate->GetName());
        index[key].push_back({candidate->GetId(), candidate->GetTypeMask(), std::move(candidate)});
    }
    m_indexes.emplace_back(kind, std::move(index));
    return m_indexes.back().second;
}

void NxChartImportEngine::IndexAddedItem(const NxLumenItem& item) {
    for (auto& [mask, index] : m_indexes)
        if (mask.Intersects(item.GetTypeMask()))
            index[NameKey(item.GetName())].push_back({item.GetId(), item.GetTypeMask(), nullptr});
}

const NxLumenItem* NxChartImportEngine::CandidateCopy(IndexEntry& entry) {
    if (!entry.copy && m_pDatabase)
        m_pDatabase->FindItemById(entry.copy, entry.id, entry.mask, NxScopeStrategy, -1);
    return entry.copy.get();
}

bool NxChartImportEngine::NamesMatch(const NxLumenItem& a, const NxLumenItem& b) {
    return HaveSameName(a, b);
}

int NxChartImportEngine::GetNewIdOfImportedItem(int exact, NxTypeMask mask, int oldId) {
    const NxLumenImportItem* record = m_ImportList.FindByKindAndOldId(exact, mask, oldId);
    return record ? record->m_TargetId : -1;
}

bool NxChartImportEngine::MatchPointerVariable(const NxLumenItem& imported, const NxLumenItem& candidate) {
    const auto* pointer = dynamic_cast<const NxPointerVariable*>(&imported);
    const auto* other = dynamic_cast<const NxPointerVariable*>(&candidate);
    // A pointer to one kind never stands for a pointer to another.
    if (!pointer || !other || imported.GetTypeMask() != candidate.GetTypeMask() ||
        !NamesMatch(imported, candidate))
        return false;
    const int target =
        pointer->GetInitializerId() < 0
            ? -1
            : GetNewIdOfImportedItem(0, NxPasteSupport::WithoutPointerBit(imported.GetTypeMask()),
                                     pointer->GetInitializerId());
    return other->GetInitializerId() == target;
}

void NxChartImportEngine::RecordImportedItem(const NxLumenItem& imported, const NxLumenItem& target,
                                             int added) {
    ReportItemResult(imported, target, added);
    AppendRecord(imported, target.GetId(), added, NxPasteSupport::OwningUnitOf(target));
}

void NxChartImportEngine::AppendRecord(const NxLumenItem& imported, int newId, int added, int unitId) {
    auto record = std::make_unique<NxLumenImportItem>();
    record->m_TypeMask = imported.GetTypeMask();
    record->m_SourceId = imported.GetId();
    record->m_TargetId = newId;
    record->m_strName = imported.GetName();
    record->m_nMatchState = added;
    record->m_KeyId = unitId;
    m_ImportList.AddTail(std::move(record));
}

// ---- Adding ----

void NxChartImportEngine::MakeUniqueImportName(NxTypeMask kind, NxLumenString& name) {
    if (!IsValidItemName(name))
        name = ValidItemName(name);
    if (!m_pDatabase)
        return;
    auto isFree = [&](const NxLumenString& candidate) {
        return !m_pDatabase->IsNameUsedInKind(candidate, kind, NxScopeStrategy, -1, /*ignoreCase=*/1);
    };
    if (isFree(name))
        return;
    int& counter = UniqueNameCounter();
    for (;;) {
        const std::string digits = std::to_string(counter);
        const int room = NxLumenItem::kMaxNameLength - 4 - static_cast<int>(digits.size());
        const NxLumenString candidate = name.Left(room) + "_IMP" + digits;
        if (isFree(candidate)) {
            name = candidate;
            return;
        }
        ++counter;
    }
}

void NxChartImportEngine::AddUnmatchedItem(const NxLumenItem& imported, NxLumenItem& copy, int scope,
                                           int treeEntry) {
    if (!m_pDatabase)
        return;
    const int kind = scope == kChartScope ? NxScopeChart : NxScopeStrategy;
    const int scopeId = scope == kChartScope ? m_nTargetChartId : -1;
    // The references of the exporting strategy's documents mean nothing here.
    copy.RemoveDocumentReferences(-1);
    copy.SetRefCount(0);
    int newId = -1;
    m_pDatabase->AllocateItemId(newId, imported.GetTypeMask(), kind, scopeId);
    copy.SetId(newId);
    if (auto* variable = dynamic_cast<NxLumenVariable*>(&copy))
        variable->SetScope(NxVariableScope::Global);
    copy.SetOwningDocumentId(scopeId);
    // A literal's name is its value (a numeric literal's text), never an item name to make unique.
    if (scope != kChartScope) {
        NxLumenString name = copy.GetName();
        MakeUniqueImportName(copy.GetTypeMask(), name);
        copy.SetName(name);
    }
    // A group takes its slot in its unit's group words and one reference on the unit.
    if (copy.GetTypeMask() == NxPasteSupport::GroupKind())
        if (const auto* group = dynamic_cast<const NxEventReactionGroup*>(&copy))
            if (std::unique_ptr<NxIoUnit> unit = NxPasteSupport::FindUnit(group->GetUnitId())) {
                unit->SetErGroupWord(group->GetFirstEventReaction() / 16, newId);
                unit->AddReference(-1);
                NxItemAccess::UpdateStrategyItem(*unit);
            }
    if (scope == kChartScope)
        m_pDatabase->AddItem(copy, nullptr, 0, kind, scopeId, /*scriptFlag=*/1);
    else
        m_pDatabase->AddItem(copy, StrategyDocument(), treeEntry, kind, scopeId,
                             /*scriptFlag=*/0);
    if (scope == kStrategyScope)
        IndexAddedItem(copy);
    RecordImportedItem(imported, copy, /*added=*/1);
}

NxStrategyDocumentSeam* NxChartImportEngine::StrategyDocument() {
    if (!m_pStrategyDocument)
        m_pStrategyDocument = NxItemAccess::StrategyDocument();
    return m_pStrategyDocument;
}

void NxChartImportEngine::AddUnmatchedCopy(const NxLumenItem& imported) {
    std::unique_ptr<NxLumenItem> copy = imported.Clone();
    if (auto* pointer = dynamic_cast<NxPointerVariable*>(copy.get());
        pointer && pointer->GetInitializerId() >= 0)
        pointer->SetInitializerId(GetNewIdOfImportedItem(
            0, NxPasteSupport::WithoutPointerBit(imported.GetTypeMask()), pointer->GetInitializerId()));
    AddUnmatchedItem(imported, *copy, kStrategyScope, /*treeEntry=*/1);
}

void NxChartImportEngine::RecordUnmatchedChart(const NxLumenItem& chart) {
    auto record = std::make_unique<NxLumenImportItem>();
    record->m_TypeMask = W1(kChart);
    record->m_SourceId = chart.GetId();
    record->m_TargetId = -1;
    record->m_strName = chart.GetName();
    record->m_nMatchState = 0;
    m_ImportList.AddTail(std::move(record));
}

void NxChartImportEngine::DeleteImportLists() {
    m_ImportList.DeleteAll();
    m_indexes.clear();
}
