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

constexpr size_t kItemsPerYield = 512;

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
    : m_transfer(transfer), m_nTargetChartId(targetChartId),
      m_strReportHeaderTitle("Imported to Chart " + targetChartName), m_pDatabase(NxItemAccess::Database()) {}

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
    // The status text around the item's name.
    const std::string_view progress = pass.progress;
    const size_t at = progress.find("%s");
    // Made on the first item: an empty pass never copies the strategy's items of its kind.
    KindIndex* index = nullptr;
    for (size_t i = 0; i < imported->GetCount(); ++i) {
        const NxLumenItem& item = *imported->GetAt(i);
        if (IsRefused(item))
            continue;
        const NxLumenString& name = item.GetNameRef();
        if (m_progress) {
            NxLumenString text;
            text.reserve(progress.size() + name.size());
            text.append(progress.substr(0, at)).append(name).append(progress.substr(at + 2));
            m_progress(text);
        }
        if (!index) {
            index = &IndexOf(pass.mask);
            // Every item of the pass may be added under its own name.
            index->names.reserve(index->names.size() + imported->GetCount());
            index->entries.reserve(index->entries.size() + imported->GetCount());
        }
        // The name's entry, made empty when the index has none: the name test and the adding
        // of this item find it again without a search.
        m_lastName.index = index;
        m_lastName.key = NameKey(name);
        m_lastName.entries = &index->names[m_lastName.key];
        const NxLumenItem* match = nullptr;
        for (int e = m_lastName.entries->first; e >= 0; e = index->entries[static_cast<size_t>(e)].next)
            if (const NxLumenItem* copy = CandidateCopy(index->entries[static_cast<size_t>(e)]);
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
        // would cost a large import as much as its adding (the progress window's message pump
        // gives the user interface its turn).
        if (i % kItemsPerYield == kItemsPerYield - 1)
            std::this_thread::yield();
    }
}

void NxChartImportEngine::KindIndex::Append(NameEntries& name, IndexEntry entry) {
    const int position = static_cast<int>(entries.size());
    entries.push_back(std::move(entry));
    if (name.last >= 0)
        entries[static_cast<size_t>(name.last)].next = position;
    else
        name.first = position;
    name.last = position;
}

NxChartImportEngine::KindIndex& NxChartImportEngine::IndexOf(const NxTypeMask& kind) {
    for (KindIndex& index : m_indexes)
        if (index.mask == kind)
            return index;
    KindIndex& index = m_indexes.emplace_back();
    index.mask = kind;
    index.list = StrategyListOf(kind);
    std::vector<std::unique_ptr<NxLumenItem>> items = NxPasteSupport::TargetItems(kind, NxScopeStrategy, -1);
    index.entries.reserve(items.size());
    for (std::unique_ptr<NxLumenItem>& candidate : items) {
        const int id = candidate->GetId();
        const NxTypeMask mask = candidate->GetTypeMask();
        NameEntries& entries = index.names[NameKey(candidate->GetNameRef())];
        index.Append(entries, {id, mask, std::move(candidate)});
        ++index.itemCount;
    }
    return index;
}

NxChartImportEngine::NameEntries* NxChartImportEngine::FindEntries(KindIndex& index, const std::string& key) {
    if (m_lastName.index == &index && m_lastName.key == key)
        return m_lastName.entries;
    auto found = index.names.find(key);
    return found == index.names.end() ? nullptr : &found->second;
}

void NxChartImportEngine::IndexAddedItem(const NxLumenItem& item) {
    if (m_indexes.empty())
        return;
    const NxLumenItemList<>* list = StrategyListOf(item.GetTypeMask());
    const std::string key = NameKey(item.GetNameRef());
    for (KindIndex& index : m_indexes)
        if (index.mask.Intersects(item.GetTypeMask())) {
            NameEntries* entries = FindEntries(index, key);
            if (!entries)
                entries = &index.names[key];
            index.Append(*entries, {item.GetId(), item.GetTypeMask(), nullptr});
            if (list && index.list == list)
                ++index.itemCount;
        }
}

const NxLumenItemList<>* NxChartImportEngine::StrategyListOf(const NxTypeMask& kind) {
    for (const auto& [mask, list] : m_strategyLists)
        if (mask == kind)
            return list;
    const NxLumenItemList<>* list = nullptr;
    if (m_pDatabase) {
        auto lock = m_pDatabase->Lock();
        if (NxItemListsManager* lists = m_pDatabase->GetScopeItemLists(NxScopeStrategy, -1))
            list = lists->FindListForType(kind);
    }
    // A strategy without its lists has none to remember.
    if (list)
        m_strategyLists.emplace_back(kind, list);
    return list;
}

bool NxChartImportEngine::IsNameUsedInStrategy(const NxTypeMask& kind, const NxLumenString& name) {
    if (const NxLumenItemList<>* list = StrategyListOf(kind))
        for (KindIndex& index : m_indexes) {
            if (index.list != list)
                continue;
            size_t count = 0;
            {
                auto lock = m_pDatabase->Lock();
                count = list->GetCount();
            }
            // An index that misses an item of its list (added past the import, or one that
            // left it) cannot tell; an entry of the name may be of another list.
            if (count == index.itemCount) {
                const NameEntries* entries = FindEntries(index, NameKey(name));
                if (!entries || entries->first < 0)
                    return false;
            }
            break;
        }
    return m_pDatabase->IsNameUsedInKind(name, kind, NxScopeStrategy, -1, /*ignoreCase=*/1) != 0;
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
    auto isFree = [&](const NxLumenString& candidate) { return !IsNameUsedInStrategy(kind, candidate); };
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

int NxChartImportEngine::AddUnmatchedItem(const NxLumenItem& imported, std::unique_ptr<NxLumenItem> item,
                                          int scope, int treeEntry) {
    NxLumenItem& copy = *item;
    if (!m_pDatabase)
        return copy.GetId();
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
    // The database keeps the copy itself (a large import would otherwise copy every added item
    // twice); when it has no list for the item, the copy stays here and is recorded all the same.
    const NxLumenItem* stored =
        scope == kChartScope
            ? m_pDatabase->AddItem(item, nullptr, /*treeFlag=*/0, kind, scopeId, /*scriptFlag=*/1)
            : m_pDatabase->AddItem(item, StrategyDocument(), treeEntry, kind, scopeId, /*scriptFlag=*/0);
    const NxLumenItem& added = stored ? *stored : *item;
    if (scope == kStrategyScope)
        IndexAddedItem(added);
    RecordImportedItem(imported, added, /*added=*/1);
    return newId;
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
    AddUnmatchedItem(imported, std::move(copy), kStrategyScope, /*treeEntry=*/1);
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
    m_lastName = {};
    m_indexes.clear();
    m_strategyLists.clear();
}
