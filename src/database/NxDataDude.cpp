/*
 * Keeps the items of the strategy, the charts and the subroutines, one scope each, and finds,
 * walks, adds, removes and counts them under a lock. A call names a scope and a kind mask: the
 * scope leads to its list manager and the mask to one list in it. Finders that fill a unique
 * pointer hand out clones, while the views and VisitItems reach the stored items themselves with
 * the lock held. Both ways of adding end in StoreItem, which also updates change marks, tree and
 * script references. Beside the lists runs an index of strategy items with per-document
 * references; it holds raw pointers, so it must follow the lists.
 */
#include "database/NxDataDude.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxFlowchartDocumentSeam.h"
#include "database/NxItemCopyTable.h"
#include "database/NxRecordChanges.h"
#include "database/NxScriptBlockReferences.h"
#include "database/NxStrategyDocumentSeam.h"
#include "database/NxStrategyTree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

NX_IMPLEMENT_DYNAMIC(NxDataDude, NxObject, 1)

using namespace NxTypeMaskWords;

namespace {

// Puts the bits into word 3 of a mask and leaves the other words zero; the variable, table and
// literal kinds used below are bits of that word.
NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

// The four variable and table lists that the searches in any list visit last, in this order.
const NxTypeMask kSearchedLast[] = {W3(kNumericVariables), W3(kNumericTables), W3(kStringVariable),
                                    W3(kStringTable)};

// An item with typeTest set is handed out only when its mask equals the mask.
bool PassesTypeTest(const NxLumenItem* item, int typeTest, const NxTypeMask& mask) {
    return !typeTest || item->GetTypeMask() == mask;
}

// Without the type test the mask does not matter and the whole list counts. In a list of three
// items of which two have exactly this mask, the answer is 3 without the test and 2 with it.
int CountIn(const NxDataDude::ItemList& list, const NxTypeMask& mask, int typeTest) {
    if (!typeTest)
        return static_cast<int>(list.GetCount());
    int count = 0;
    for (size_t i = 0; i < list.GetCount(); ++i)
        count += list.GetAt(i)->GetTypeMask() == mask ? 1 : 0;
    return count;
}

// Calls the operation on every list of the manager; 0 when there is no manager, else 1.
template <class Operation> int ForEachList(NxItemListsManager* lists, Operation operation) {
    if (!lists)
        return 0;
    for (int l = 0; l < lists->GetCount(); ++l)
        operation(*lists->GetAt(l));
    return 1;
}

// Calls the operation on every item of every list of the manager, without moving any cursor.
template <class Operation> void ForEachItem(NxItemListsManager* lists, Operation operation) {
    ForEachList(lists, [&operation](NxDataDude::ItemList& list) {
        for (size_t i = 0; i < list.GetCount(); ++i)
            operation(*list.GetAt(i));
    });
}

} // namespace

// ---- Construction ----

NxDataDude::DD::DD() = default;
// A scope owns its lists and graphics, so the scope vectors move it when they grow or close a gap.
// The list managers stay where they are in memory meanwhile, but a pointer to the scope itself
// does not survive such a move.
NxDataDude::DD::DD(DD&&) noexcept = default;
NxDataDude::DD& NxDataDude::DD::operator=(DD&&) noexcept = default;
NxDataDude::DD::~DD() = default;

NxDataDude::NxDataDude() : m_pRecordChanges(std::make_unique<NxRecordChanges>()) {}
NxDataDude::~NxDataDude() = default;

void NxDataDude::MarkChanged(const ItemList& list, const NxLumenItem& stored) {
    m_pRecordChanges->MarkChanged(list, stored);
}

// Only strategy items are indexed; for other scopes this does nothing. The entry is keyed by the
// stored item's address and keeps its list, because MarkChanged needs both. An item that no longer
// holds references is taken out, so the call suits an item whose references were just added as
// well as one whose last was just dropped.
void NxDataDude::NoteDocumentReferences(int kind, ItemList& list, NxLumenItem& stored) {
    if (kind != NxScopeStrategy)
        return;
    if (stored.GetDocumentReferences().IsEmpty())
        m_ItemsWithDocumentReferences.erase(&stored);
    else
        m_ItemsWithDocumentReferences[&stored] = &list;
}

// Has to run while the removed item still exists or at least before the index is walked again,
// since the walk goes through the stored addresses. Null, the result of a removal that found
// nothing, is accepted. The cast only makes the pointer match the key type; the item is not
// changed.
void NxDataDude::ForgetDocumentReferences(const NxLumenItem* removed) {
    if (removed)
        m_ItemsWithDocumentReferences.erase(const_cast<NxLumenItem*>(removed));
}

void NxDataDude::IndexDocumentReferences() {
    m_ItemsWithDocumentReferences.clear();
    ForEachList(m_StrategyScope.itemLists.get(), [this](ItemList& list) {
        for (size_t i = 0; i < list.GetCount(); ++i)
            NoteDocumentReferences(NxScopeStrategy, list, *list.GetAt(i));
    });
}

// A self-check that costs a walk over the strategy's items, so it runs only while record checking
// is on. It stops the program when an item holds references but has no index entry, because
// ChangeOwnCounts and RemoveDocumentReferences would pass over that item without a sign.
void NxDataDude::CheckDocumentReferenceIndex() {
    if (!NxRecordChanges::Checking())
        return;
    ForEachItem(m_StrategyScope.itemLists.get(), [this](NxLumenItem& item) {
        if (item.GetDocumentReferences().IsEmpty() || m_ItemsWithDocumentReferences.count(&item))
            return;
        std::fprintf(stderr,
                     "NxDataDude: \"%s\" (id %d) holds per-document references that the database was "
                     "not told of\n",
                     item.GetName().c_str(), item.GetId());
        std::abort();
    });
}

// Without an application object there is no option to consult, and the search then depends only on
// whether a script reference handler is set. The same holds for renaming.
bool NxDataDude::ScriptSearchWhenAdding() const {
    const NxAppDatabase* app = NxGetAppDatabase();
    return m_pScriptReferences && !(app && app->GetDoNotSearchScriptsWhenAdding());
}

bool NxDataDude::ScriptSearchWhenRenaming() const {
    const NxAppDatabase* app = NxGetAppDatabase();
    return m_pScriptReferences && !(app && app->GetDoNotSearchScriptsWhenRenaming());
}

// ---- Scopes ----

NxDataDude::DD* NxDataDude::FindScope(int kind, int id, int* position) {
    // The lock has to be re-entrant: callers such as GetScopeItemLists already hold it when they
    // come here. The pointer answered leads into a vector or to the strategy member, so it is to
    // be used under the caller's own lock, before a scope is added or removed.
    auto lock = Lock();
    return FindScopeLocked(kind, id, position);
}

// The position is an index into the chart or subroutine vector. It stays -1 when nothing is found
// and also for the strategy, which is a single member and ignores the id. A kind that is neither
// strategy nor chart is looked up among the subroutines.
NxDataDude::DD* NxDataDude::FindScopeLocked(int kind, int id, int* position) {
    if (position)
        *position = -1;
    if (kind == NxScopeStrategy)
        return &m_StrategyScope;
    std::vector<DD>& scopes = kind == NxScopeChart ? m_ChartScopes : m_SubroutineScopes;
    auto it = std::find_if(scopes.begin(), scopes.end(), [id](const DD& scope) { return scope.id == id; });
    if (it == scopes.end())
        return nullptr;
    if (position)
        *position = static_cast<int>(it - scopes.begin());
    return &*it;
}

NxItemListsManager* NxDataDude::GetScopeItemLists(int kind, int id) {
    auto lock = Lock();
    DD* scope = FindScope(kind, id);
    return scope ? scope->itemLists.get() : nullptr;
}

NxDataDude::GraphicList* NxDataDude::GetScopeGraphics(int kind, int id) {
    auto lock = Lock();
    DD* scope = FindScope(kind, id);
    return scope ? scope->graphics.get() : nullptr;
}

// The id has to be new among the scopes of its kind: nothing is checked here, and FindScopeLocked
// answers the first match, which would hide a second scope with that id. The scope is complete
// before the document creates its first block, and the inner braces release this call's hold on
// the lock before the document is called.
int NxDataDude::AddScope(const NxLumenString&, int kind, int id, NxFlowchartDocumentSeam* document) {
    {
        auto lock = Lock();
        DD scope;
        scope.id = id;
        scope.graphics = NewScopeGraphics();
        scope.itemLists = std::make_unique<NxItemListsManager>(kind == NxScopeChart ? 1 : 2);
        (kind == NxScopeChart ? m_ChartScopes : m_SubroutineScopes).push_back(std::move(scope));
    }
    if (document) {
        document->CreateBlock(NxLumenString(), 0, NxPoint{0, 0});
        if (kind == NxScopeChart)
            document->CenterFirstViewOnFirstBlock();
    }
    return 1;
}

// A scope that does not exist also answers 1, so removing one a second time is not an error.
int NxDataDude::RemoveScope(int kind, int id) {
    auto lock = Lock();
    int position = -1;
    DD* scope = FindScope(kind, id, &position);
    if (!scope)
        return 1;
    scope->itemLists.reset();
    scope->graphics.reset();
    // Only chart and subroutine scopes are vector elements; for the strategy the position is -1
    // and must not reach the erase. Erasing shifts the later scopes down by one, so positions and
    // scope pointers obtained earlier no longer hold.
    if (kind != NxScopeStrategy) {
        std::vector<DD>& scopes = kind == NxScopeChart ? m_ChartScopes : m_SubroutineScopes;
        scopes.erase(scopes.begin() + position);
    }
    return 1;
}

int NxDataDude::SetScopeItemLists(std::unique_ptr<NxItemListsManager> itemLists, int kind, int id) {
    auto lock = Lock();
    if (kind == NxScopeStrategy) {
        // The change record is told to forget while the old lists still exist, as the assignment
        // two lines down destroys them. The reference index points into those lists too and is
        // rebuilt from the new ones at the end; with a null manager it simply ends up empty.
        m_pRecordChanges->Forget();
        m_StrategyScope.id = -1;
        m_StrategyScope.itemLists = std::move(itemLists);
        m_StrategyScope.graphics.reset();
        IndexDocumentReferences();
        return 1;
    }
    // A scope that is already there keeps its graphics and tree handle and only changes its lists.
    // Otherwise a new scope is made, so contents can be set without a call of AddScope first.
    if (DD* scope = FindScope(kind, id)) {
        scope->itemLists = std::move(itemLists);
        return 1;
    }
    DD scope;
    scope.id = id;
    scope.itemLists = std::move(itemLists);
    scope.graphics = NewScopeGraphics();
    (kind == NxScopeChart ? m_ChartScopes : m_SubroutineScopes).push_back(std::move(scope));
    return 1;
}

// ---- Finding items ----

NxDataDude::ItemList* NxDataDude::FindList(const NxTypeMask& mask, int kind, int scopeId) {
    // Straight to the scope: every lookup comes through here under the lock already, and each
    // public accessor on the way would take it once more.
    DD* scope = FindScopeLocked(kind, scopeId);
    NxItemListsManager* lists = scope ? scope->itemLists.get() : nullptr;
    return lists ? lists->FindListForType(mask) : nullptr;
}

// Null passes through as null, so a search that found nothing needs no test before it is copied.
std::unique_ptr<NxLumenItem> NxDataDude::Copy(const NxLumenItem* stored) const {
    return stored ? stored->Clone() : nullptr;
}

// Runs the operation with the lock held for its whole length. The answer says only whether the
// scope has a list for the mask, not whether the operation found or changed anything.
template <class Use> int NxDataDude::WithList(NxTypeMask mask, int kind, int scopeId, Use use) {
    auto lock = Lock();
    ItemList* list = FindList(mask, kind, scopeId);
    if (!list)
        return 0;
    use(*list);
    return 1;
}

template <class Pick>
int NxDataDude::CopyFromList(std::unique_ptr<NxLumenItem>& item, NxTypeMask mask, int kind, int scopeId,
                             Pick pick) {
    // Emptied first, so the caller never keeps an item from an earlier call. A result of 1 with a
    // null item means that the list exists but nothing in it was picked; 0 means that there is no
    // such list.
    item.reset();
    return WithList(mask, kind, scopeId, [&](ItemList& list) { item = Copy(pick(list)); });
}

// The first pass keeps the manager's order and leaves the four late kinds out, the second appends
// those in the order of kSearchedLast. Lists held as string tables, numeric variables and some
// other kind are therefore searched as other kind, numeric variables, string tables. The order
// matters because the callers stop at the first match.
std::vector<NxDataDude::ItemList*> NxDataDude::AnyKindSearchOrder(NxItemListsManager& lists) const {
    std::vector<ItemList*> order;
    for (int l = 0; l < lists.GetCount(); ++l) {
        ItemList* list = lists.GetAt(l);
        const bool searchedLast =
            std::any_of(std::begin(kSearchedLast), std::end(kSearchedLast),
                        [list](const NxTypeMask& mask) { return list->IsForType(mask); });
        if (!searchedLast)
            order.push_back(list);
    }
    for (const NxTypeMask& mask : kSearchedLast) {
        if (ItemList* list = lists.FindListForType(mask))
            order.push_back(list);
    }
    return order;
}

// Gives access to the stored item without a clone. The lock moves into the view together with the
// pointer, which keeps other threads from changing or removing the item through this class while
// the view holds it; views should therefore be short-lived. When nothing is found the view is
// empty and the lock is released on return.
NxDataDude::ItemView NxDataDude::ViewItemById(int id, NxTypeMask mask, int kind, int scopeId) {
    auto lock = Lock();
    ItemList* list = FindList(mask, kind, scopeId);
    const NxLumenItem* item = list ? list->FindById(id) : nullptr;
    if (!item)
        return ItemView();
    return ItemView(std::move(lock), item);
}

NxDataDude::ItemView NxDataDude::ViewItemByName(std::string_view name, const NxTypeMask& mask, int kind,
                                                int scopeId) {
    auto lock = Lock();
    ItemList* list = FindList(mask, kind, scopeId);
    const NxLumenItem* item = list ? list->FindByName(name) : nullptr;
    if (!item)
        return ItemView();
    return ItemView(std::move(lock), item);
}

int NxDataDude::FindItemById(std::unique_ptr<NxLumenItem>& item, int id, NxTypeMask mask, int kind,
                             int scopeId) {
    CopyFromList(item, mask, kind, scopeId, [id](ItemList& list) { return list.FindById(id); });
    // The answer here depends on the item, unlike FindItemByName: for an id missing from an
    // existing list this gives 0, while a missing name gives 1 there with a null item.
    return item ? 1 : 0;
}

// Ids are handed out per list, so lists of different kinds can hold the same id, and the search
// order decides which item is answered. The result is 0 only when the scope has no lists; an id
// that is nowhere gives 1 and a null item.
int NxDataDude::FindItemByIdAnyKind(std::unique_ptr<NxLumenItem>& item, int id, int kind, int scopeId) {
    item.reset();
    auto lock = Lock();
    NxItemListsManager* lists = GetScopeItemLists(kind, scopeId);
    if (!lists)
        return 0;
    for (ItemList* list : AnyKindSearchOrder(*lists)) {
        if (NxLumenItem* found = list->FindById(id)) {
            item = Copy(found);
            return 1;
        }
    }
    return 1;
}

int NxDataDude::FindItemByName(std::unique_ptr<NxLumenItem>& item, const NxLumenString& name, NxTypeMask mask,
                               int kind, int scopeId) {
    return CopyFromList(item, mask, kind, scopeId, [&name](ItemList& list) { return list.FindByName(name); });
}

int NxDataDude::FindItemByNameAnyKind(std::unique_ptr<NxLumenItem>& item, const NxLumenString& name, int kind,
                                      int scopeId) {
    item.reset();
    auto lock = Lock();
    NxItemListsManager* lists = GetScopeItemLists(kind, scopeId);
    if (!lists)
        return 0;
    if (NxLumenItem* found = lists->FindByNameInAnyList(name))
        item = Copy(found);
    return 1;
}

int NxDataDude::FindParameterByName(std::unique_ptr<NxLumenItem>& item, const NxLumenString& name, int kind,
                                    int scopeId) {
    item.reset();
    auto lock = Lock();
    NxItemListsManager* lists = GetScopeItemLists(kind, scopeId);
    if (!lists)
        return 0;
    for (ItemList* list : AnyKindSearchOrder(*lists)) {
        NxLumenItem* found = list->FindByName(name);
        // Only ids below -1 count as a match. If one list holds the name with id 7 and a later one
        // holds it with id -2, the first is passed over and the second is copied.
        if (found && found->GetId() < -1) {
            item = Copy(found);
            return 1;
        }
    }
    return 1;
}

// Answers the stored item and not a copy, and the lock taken here ends with the call. A caller
// that wants to read the item, not just test for null, has to hold the lock around both. An empty
// name matches nothing, so unnamed items do not make it count as used.
const NxLumenItem* NxDataDude::FindNameInScope(const NxLumenString& name, int kind, int scopeId) {
    if (name.empty())
        return nullptr;
    auto lock = Lock();
    NxItemListsManager* lists = GetScopeItemLists(kind, scopeId);
    return lists ? lists->FindByNameInAnyList(name) : nullptr;
}

int NxDataDude::IsNameUsedInScope(const NxLumenString& name, int kind, int scopeId) {
    return FindNameInScope(name, kind, scopeId) ? 1 : 0;
}

int NxDataDude::IsNameUsedInKind(const NxLumenString& name, NxTypeMask mask, int kind, int scopeId,
                                 int ignoreCase) {
    auto lock = Lock();
    ItemList* list = FindList(mask, kind, scopeId);
    // A missing list answers 0, just as an unused name does.
    return list ? list->ContainsName(name, ignoreCase) : 0;
}

// ---- Walking a list ----

int NxDataDude::GetFirstItem(std::unique_ptr<NxLumenItem>& item, NxTypeMask mask, int kind, int scopeId,
                             int typeTest) {
    // The mask serves twice: it selects the list and, with the type test, is compared with each
    // item's own mask. The place in the walk is the cursor of the list, not something the caller
    // holds, so a second walk over the same list moves the first one's place.
    return CopyFromList(item, mask, kind, scopeId,
                        [&](ItemList& list) { return list.GetFirstOfType(typeTest, mask); });
}

int NxDataDude::GetNextItem(std::unique_ptr<NxLumenItem>& item, NxTypeMask mask, int kind, int scopeId,
                            int typeTest) {
    return CopyFromList(item, mask, kind, scopeId,
                        [&](ItemList& list) { return list.GetNextOfType(typeTest, mask); });
}

// The visitor gets the stored items, under the lock, and the list's cursor stays put. It must not
// add to or remove from this list, since the walk goes by index and would skip or repeat items.
// False means that the visitor stopped the walk; a missing list counts as walked to the end.
// Changes a visitor makes are not marked here.
bool NxDataDude::VisitItems(NxTypeMask mask, int kind, int scopeId,
                            const std::function<bool(NxLumenItem&)>& visit) {
    auto lock = Lock();
    ItemList* list = FindList(mask, kind, scopeId);
    if (!list)
        return true;
    for (size_t i = 0; i < list->GetCount(); ++i) {
        if (!visit(*list->GetAt(i)))
            return false;
    }
    return true;
}

int NxDataDude::GetItemAfter(std::unique_ptr<NxLumenItem>& item, int id, NxTypeMask mask, int kind,
                             int scopeId, int typeTest) {
    return CopyFromList(item, mask, kind, scopeId, [&](ItemList& list) -> NxLumenItem* {
        NxLumenItem* current = list.FindById(id);
        // With an unknown id the cursor is left alone and the caller gets a null item with result
        // 1, the same answer as after the last item.
        if (!current)
            return nullptr;
        list.SetCursorTo(current, 0);
        return list.GetNextOfType(typeTest, mask);
    });
}

namespace {
// Steps backwards from the cursor to the first item that passes the type test.
NxLumenItem* PreviousOfType(NxDataDude::ItemList& list, NxLumenItem* item, int typeTest,
                            const NxTypeMask& mask) {
    // The item passed in is tested before any step, so callers hand over one the cursor already
    // stands on. From the end of a list whose masks are M, N, N, a typed search for M tests both N
    // items and answers the first; with no M it runs off the front and answers null.
    while (item && !PassesTypeTest(item, typeTest, mask))
        item = list.GetPrevious();
    return item;
}
} // namespace

int NxDataDude::GetItemBefore(std::unique_ptr<NxLumenItem>& item, int id, NxTypeMask mask, int kind,
                              int scopeId, int typeTest) {
    return CopyFromList(item, mask, kind, scopeId, [&](ItemList& list) -> NxLumenItem* {
        NxLumenItem* current = list.FindById(id);
        if (!current)
            return nullptr;
        list.SetCursorTo(current, 1);
        // The step before the call leaves the item with the given id out; otherwise the search
        // would answer that same item whenever its type fits.
        return PreviousOfType(list, list.GetPrevious(), typeTest, mask);
    });
}

int NxDataDude::GetLastItem(std::unique_ptr<NxLumenItem>& item, NxTypeMask mask, int kind, int scopeId,
                            int typeTest) {
    return CopyFromList(item, mask, kind, scopeId,
                        [&](ItemList& list) { return PreviousOfType(list, list.GetLast(), typeTest, mask); });
}

int NxDataDude::GetPreviousItem(std::unique_ptr<NxLumenItem>& item, NxTypeMask mask, int kind, int scopeId,
                                int typeTest) {
    return CopyFromList(item, mask, kind, scopeId, [&](ItemList& list) {
        return PreviousOfType(list, list.GetPrevious(), typeTest, mask);
    });
}

// ---- Counting and testing ----

int NxDataDude::CountItems(int& count, NxTypeMask mask, int kind, int scopeId, int typeTest, int scopeOnly) {
    // Set before the first exit, so the count is 0 also when the scope has no lists.
    count = 0;
    auto lock = Lock();
    NxItemListsManager* lists = GetScopeItemLists(kind, scopeId);
    if (!lists)
        return 0;
    int result = 0;
    if (ItemList* list = lists->FindListForType(mask)) {
        count = CountIn(*list, mask, typeTest);
        result = 1;
    }
    // The chart fallback: a chart holds only literals, so the strategy's items count too.
    if (kind == NxScopeChart && !scopeOnly) {
        // With 2 matching items in the chart and 5 in the strategy the count is 7, or 2 with
        // scopeOnly. The strategy's list alone is enough for a result of 1.
        if (ItemList* strategyList = FindList(mask, NxScopeStrategy, -1)) {
            count += CountIn(*strategyList, mask, typeTest);
            result = 1;
        }
    }
    return result;
}

int NxDataDude::HasItemsOfKind(NxTypeMask mask, int kind, int scopeId, int scopeOnly) {
    auto lock = Lock();
    if (NxItemListsManager* lists = GetScopeItemLists(kind, scopeId)) {
        bool hasList = false;
        for (int l = 0; l < lists->GetCount(); ++l) {
            ItemList* list = lists->GetAt(l);
            if (!list->IsForType(mask))
                continue;
            hasList = true;
            if (!list->IsEmpty())
                return 1;
        }
        // Lists without one for this kind end the question here, before the strategy is asked. A
        // chart goes on to the strategy when its list of the kind is empty or when it has no lists
        // at all.
        if (!hasList)
            return 0;
    }
    if (kind == NxScopeChart && !scopeOnly) {
        ItemList* strategyList = FindList(mask, NxScopeStrategy, -1);
        return strategyList && !strategyList->IsEmpty() ? 1 : 0;
    }
    return 0;
}

// ---- Adding, removing, ids ----

int NxDataDude::TreeFlagFor(const NxLumenItem& item, NxStrategyDocumentSeam* document, int treeFlag) const {
    // Owner ids from -1 upwards do not belong to subroutines, so the caller's flag stands. For
    // lower ids the flag is replaced altogether: 0 without a strategy document or while the
    // subroutine is not open, otherwise whether the strategy includes that file.
    if (item.GetOwningDocumentId() >= -1)
        return treeFlag;
    // An item of a subroutine shows in the tree only when the strategy includes the subroutine.
    const NxAppDatabase* app = NxGetAppDatabase();
    const NxFlowchartDocumentSeam* subroutine =
        app ? app->FindSubroutineDoc(item.GetOwningDocumentId()) : nullptr;
    if (!document || !subroutine)
        return 0;
    return document->FindIncludedSubroutine(subroutine->GetPathName()) ? 1 : 0;
}

// Stores a clone and leaves the caller's item with the caller. That item is still passed on, so
// that StoreItem can write the tree node back into it.
int NxDataDude::AddItem(NxLumenItem& item, NxStrategyDocumentSeam* document, int treeFlag, int kind,
                        int scopeId, int scriptFlag) {
    auto lock = Lock();
    ItemList* list = FindList(item.GetTypeMask(), kind, scopeId);
    if (!list)
        return 0;
    std::unique_ptr<NxLumenItem> clone = item.Clone();
    if (!clone)
        return 0;
    StoreItem(*list, std::move(clone), document, treeFlag, kind, scopeId, scriptFlag, &item);
    return 1;
}

// Takes the item itself and saves the clone. It is moved only once a list is found, so after a
// null answer the caller still owns it. The pointer answered is the stored item, owned by the list
// and valid only until it is removed.
const NxLumenItem* NxDataDude::AddItem(std::unique_ptr<NxLumenItem>& item, NxStrategyDocumentSeam* document,
                                       int treeFlag, int kind, int scopeId, int scriptFlag) {
    if (!item)
        return nullptr;
    auto lock = Lock();
    ItemList* list = FindList(item->GetTypeMask(), kind, scopeId);
    if (!list)
        return nullptr;
    return &StoreItem(*list, std::move(item), document, treeFlag, kind, scopeId, scriptFlag, nullptr);
}

NxLumenItem& NxDataDude::StoreItem(ItemList& list, std::unique_ptr<NxLumenItem> item,
                                   NxStrategyDocumentSeam* document, int treeFlag, int kind, int scopeId,
                                   int scriptFlag, NxLumenItem* callers) {
    // Taken before the move empties the pointer; the object keeps its address in the list. Storing
    // comes first because the change mark, the index and the tree all refer to the item in its
    // list. Neither the id nor the name is tested for duplicates here.
    NxLumenItem& stored = *item;
    list.Add(std::move(item));
    MarkChanged(list, stored);
    NoteDocumentReferences(kind, list, stored);

    NxStrategyTree* tree = document ? document->GetStrategyTree() : nullptr;
    if (treeFlag && tree && tree->HasTreeControl()) {
        // A flag that TreeFlagFor turns into 0 does not skip the insertion; the tree gets the 0
        // and the stored item either way.
        tree->InsertItem(TreeFlagFor(stored, document, treeFlag), stored, kind, scopeId);
        // The caller's item learns its node; an I/O unit takes every value of the stored one
        // (through its class's copy), as inserting a unit may have settled some of them.
        if (callers) {
            const bool isIoUnit =
                callers->GetTypeMask().Intersects(NxTypeMask(0, 0, kAllUnitsLow, 0, kAllUnitsHigh));
            // If the unit's class cannot be copied in place, the caller's item still receives at
            // least the node handle.
            if (!isIoUnit || !NxItemCopyTable::CopyInPlace(*callers, stored))
                callers->SetTreeItem(stored.GetTreeItem());
        }
    }
    if (scriptFlag && ScriptSearchWhenAdding())
        m_pScriptReferences->UpdateScriptBlockReferences(stored, /*add=*/1, kind, scopeId);
    return stored;
}

// The answer is 1 whenever the list exists, also when the id is not in it; the caller tests the
// removed item. Ownership passes to the caller.
int NxDataDude::RemoveItem(std::unique_ptr<NxLumenItem>& removed, int id, NxTypeMask mask,
                           NxStrategyDocumentSeam* document, int treeFlag, int kind, int scopeId) {
    removed.reset();
    auto lock = Lock();
    ItemList* list = FindList(mask, kind, scopeId);
    if (!list)
        return 0;
    removed = list->RemoveByIdAndTreeItem(id, document ? document->GetStrategyTree() : nullptr, treeFlag);
    // The caller may delete the item at any time after this, so its address has to leave the index
    // now.
    ForgetDocumentReferences(removed.get());
    return 1;
}

int NxDataDude::RemoveItemByName(std::unique_ptr<NxLumenItem>& removed, const NxLumenString& name,
                                 NxTypeMask mask, NxStrategyDocumentSeam* document, int treeFlag, int kind,
                                 int scopeId) {
    removed.reset();
    auto lock = Lock();
    ItemList* list = FindList(mask, kind, scopeId);
    if (!list)
        return 0;
    NxStrategyTree* tree = document ? document->GetStrategyTree() : nullptr;
    removed = list->RemoveByNameAndTreeItem(name, tree, treeFlag, [document] { document->UpdateAllViews(); });
    ForgetDocumentReferences(removed.get());
    return 1;
}

// Reading and advancing happen under one lock, so two threads cannot draw the same id. With a next
// id of 12 the caller gets 12 and the list goes to 13. Without a list the id is left as it was.
int NxDataDude::AllocateItemId(int& id, NxTypeMask mask, int kind, int scopeId) {
    return WithList(mask, kind, scopeId, [&id](ItemList& list) {
        id = list.GetNextId();
        list.SetNextId(id + 1);
    });
}

// Takes the highest id in use, not the next free one: 40 makes the following allocation answer 41.
int NxDataDude::SetNextItemId(int highestId, NxTypeMask mask, int kind, int scopeId) {
    return WithList(mask, kind, scopeId, [highestId](ItemList& list) { list.SetNextId(highestId + 1); });
}

// ---- Whole-scope operations ----

int NxDataDude::WriteItemsCode(NxTextFileWriter& file, int pass, NxTypeMask mask, int kind, int scopeId) {
    // The lock is held for the whole output, so the list cannot change halfway. The first item
    // that fails ends the pass with 0, the same answer as for a missing list, and what was written
    // before it stays in the file.
    auto lock = Lock();
    ItemList* list = FindList(mask, kind, scopeId);
    if (!list)
        return 0;
    for (size_t i = 0; i < list->GetCount(); ++i) {
        if (!list->GetAt(i)->WriteControllerCode(file, pass))
            return 0;
    }
    return 1;
}

int NxDataDude::PurgeUnusedLiterals(int kind, int scopeId) {
    auto lock = Lock();
    DD* scope = FindScope(kind, scopeId);
    if (!scope)
        return 0;
    if (!scope->itemLists)
        return 1;
    for (const NxTypeMask& mask : {W3(kNumericLiterals), W3(kStringLiterals)}) {
        ItemList* list = scope->itemLists->FindListForType(mask);
        if (!list)
            continue;
        // The loop header does not advance: after a removal the next literal slides into the same
        // index, and stepping on would pass over it.
        for (size_t i = 0; i < list->GetCount();) {
            NxLumenItem* literal = list->GetAt(i);
            if (literal->GetReferenceCount() != 0) {
                ++i;
                continue;
            }
            std::unique_ptr<NxLumenItem> removed = list->RemoveById(literal->GetId());
            if (removed.get() != literal) {
                // A referenced literal ahead of it has the same id: put that one back and keep
                // both rather than delete the wrong one.
                list->Add(std::move(removed));
                ++i;
            }
        }
    }
    return 1;
}

int NxDataDude::PrepareReferenceCounts(int kind, int scopeId) {
    auto lock = Lock();
    return ForEachList(GetScopeItemLists(kind, scopeId), [this](ItemList& list) {
        list.PrepareReferenceCounts();
        // The whole list is marked without comparing counts, unlike in ResetReferences, which
        // marks only the items whose count differs afterwards.
        m_pRecordChanges->MarkAllChanged(list);
    });
}

int NxDataDude::ResetReferences(int kind, int scopeId) {
    auto lock = Lock();
    const int result = ForEachList(GetScopeItemLists(kind, scopeId), [this](ItemList& list) {
        for (size_t i = 0; i < list.GetCount(); ++i) {
            NxLumenItem& item = *list.GetAt(i);
            const int before = item.GetRefCount();
            item.ResetReferences();
            if (item.GetRefCount() != before)
                MarkChanged(list, item);
        }
    });
    if (kind == NxScopeStrategy)
        m_ItemsWithDocumentReferences.clear(); // no item holds any now
    return result;
}

void NxDataDude::AddDocumentRefCounts(int documentId) {
    auto lock = Lock();
    ChangeOwnCounts([documentId](NxLumenItem& item) { item.AddDocumentRefCount(documentId); });
}

void NxDataDude::SubtractDocumentRefCounts(int documentId) {
    auto lock = Lock();
    ChangeOwnCounts([documentId](NxLumenItem& item) { item.SubtractDocumentRefCount(documentId); });
}

// Applies the change to the indexed strategy items and marks those whose count really moved: an
// item going from 5 to 8 is marked, one that stays at 5 is not. The change must not touch the
// index, as the loop is walking it.
template <class Change> void NxDataDude::ChangeOwnCounts(Change change) {
    CheckDocumentReferenceIndex();
    // Only an item holding per-document references has a count to fold.
    for (auto& [item, list] : m_ItemsWithDocumentReferences) {
        const int before = item->GetRefCount();
        change(*item);
        if (item->GetRefCount() != before)
            MarkChanged(*list, *item);
    }
}

void NxDataDude::RemoveDocumentReferences(int documentId) {
    auto lock = Lock();
    CheckDocumentReferenceIndex();
    // The per-document entries are not part of an item's record: nothing to mark.
    for (auto it = m_ItemsWithDocumentReferences.begin(); it != m_ItemsWithDocumentReferences.end();) {
        it->first->RemoveDocumentReferences(documentId);
        // Erasing invalidates the iterator, so the walk goes on from the one that erase answers;
        // only an entry that stays is stepped over.
        if (it->first->GetDocumentReferences().IsEmpty())
            it = m_ItemsWithDocumentReferences.erase(it);
        else
            ++it;
    }
}

uint32_t NxDataDude::GetIoUnitFeatureFlags() {
    const NxTypeMask units(0, 0, kAllUnitsLow, 0, kAllUnitsHigh);
    const NxTypeMask needsBit8(0, kLegacyVintraItems, kOlderUnits, 0, 0);
    const NxTypeMask needsBits2And4(0, 0, kLegacyEthernetUnits, 0, 0);
    uint32_t flags = 0;
    std::unique_ptr<NxLumenItem> unit;
    // An unset unit ends the loop, so a strategy without a unit list gives 0. Flags add up over
    // the units: one from each of the two masks gives 0x8, 0x2 and 0x4, together 0xE. The walk
    // moves the unit list's cursor.
    for (GetFirstItem(unit, units, NxScopeStrategy, -1, /*typeTest=*/0); unit;
         GetNextItem(unit, units, NxScopeStrategy, -1, /*typeTest=*/0)) {
        if (unit->GetTypeMask().Intersects(needsBit8))
            flags |= 0x8;
        if (unit->GetTypeMask().Intersects(needsBits2And4))
            flags |= 0x2 | 0x4;
    }
    return flags;
}

// ---- Workspace-tree handles ----

int NxDataDude::GetListTreeItem(NxTreeHandle& handle, NxTypeMask mask, int kind, int scopeId) {
    return WithList(mask, kind, scopeId, [&handle](ItemList& list) { handle = list.GetTreeFolder(); });
}

int NxDataDude::SetListTreeItem(NxTreeHandle handle, NxTypeMask mask, int kind, int scopeId) {
    return WithList(mask, kind, scopeId, [handle](ItemList& list) { list.SetTreeFolder(handle); });
}

int NxDataDude::GetScopeTreeItem(NxTreeHandle& handle, int kind, int scopeId) {
    auto lock = Lock();
    // A scope without lists answers 0 like a missing one, and the caller's handle is then left
    // unchanged.
    DD* scope = FindScope(kind, scopeId);
    if (!scope || !scope->itemLists)
        return 0;
    handle = scope->treeItem;
    return 1;
}

int NxDataDude::SetScopeTreeItem(NxTreeHandle handle, int kind, int scopeId) {
    auto lock = Lock();
    DD* scope = FindScope(kind, scopeId);
    if (!scope || !scope->itemLists)
        return 0;
    scope->treeItem = handle;
    return 1;
}

// The names are copies and stay usable after the lock is released. A missing list and an empty one
// both give an empty result.
std::vector<NxLumenString> NxDataDude::GetItemNames(NxTypeMask mask, int kind, int scopeId) {
    std::vector<NxLumenString> names;
    WithList(mask, kind, scopeId, [&](ItemList& list) {
        for (size_t i = 0; i < list.GetCount(); ++i)
            names.push_back(list.GetAt(i)->GetName());
    });
    return names;
}
