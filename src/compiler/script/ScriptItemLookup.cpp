/*
 * Finds the item a script name stands for, searching the lists of the compile's lookup scope that
 * the wanted kinds select. FindScriptItem gets its lists from ResolveLists, which builds them once
 * per compile from the indexes that ResolveKinds keeps across compiles. Kinds arrays are
 * recognised by address and length, not by content, so callers must pass arrays that stay in place
 * unchanged.
 */
#include "compiler/script/ScriptItemLookup.h"

#include "compiler/script/ScriptCompileContext.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"

#include <algorithm>

namespace {

// The lists of the catalogue that the kinds select, by index, with the first kind each serves.
const ScriptCompileContext::ResolvedKinds& ResolveKinds(ScriptCompileContext& c,
                                                        const NxItemListsManager& lists,
                                                        const NxTypeMask* kinds, int kindCount) {
    const int listCount = lists.GetCount();
    for (const ScriptCompileContext::ResolvedKinds& resolved : c.resolvedKinds) {
        if (resolved.kinds == kinds && resolved.kindCount == kindCount && resolved.listCount == listCount)
            return resolved;
    }
    // The reference returned is good only until the next entry is added, because the vector may
    // move its elements.
    ScriptCompileContext::ResolvedKinds& resolved = c.resolvedKinds.emplace_back();
    resolved.kinds = kinds;
    resolved.kindCount = kindCount;
    resolved.listCount = listCount;
    for (int k = 0; k < kindCount; ++k) {
        const NxItemListsManager::ItemList* list = lists.FindListForType(kinds[k]);
        int index = 0;
        while (index < listCount && lists.GetAt(index) != list)
            ++index;
        // Kinds that share a list yield one entry, under the first of them. If kinds 0 and 1 are
        // in list 5 and kind 2 in list 3, the entries are (5, 0) and (3, 2).
        const bool known = std::any_of(resolved.entries.begin(), resolved.entries.end(),
                                       [index](const auto& entry) { return entry.first == index; });
        if (list && !known)
            resolved.entries.emplace_back(index, k);
    }
    return resolved;
}

ScriptCompileContext::ListSet& ResolveLists(ScriptCompileContext& c, const NxTypeMask* kinds, int kindCount) {
    for (ScriptCompileContext::ListSet& set : c.listSets) {
        if (set.kinds == kinds && set.kindCount == kindCount)
            return set;
    }
    ScriptCompileContext::ListSet& set = c.listSets.emplace_back();
    set.kinds = kinds;
    set.kindCount = kindCount;
    auto lock = c.database->Lock();
    NxItemListsManager* lists = c.database->GetScopeItemLists(c.lookupScopeKind, c.lookupScopeId);
    // The empty set stays stored, so these kinds find nothing for the rest of the compile.
    if (!lists)
        return set;
    for (const auto& [index, firstKind] : ResolveKinds(c, *lists, kinds, kindCount).entries)
        set.lists.push_back({lists->GetAt(index), firstKind});
    return set;
}

} // namespace

const NxLumenItem* FindScriptItem(std::string_view name, const NxTypeMask* kinds, int kindCount,
                                  int* kindIndex) {
    if (kindIndex)
        *kindIndex = -1;
    ScriptCompileContext& c = GetScriptCompileContext();
    // ResolveLists uses the database unchecked, so this test has to come first.
    if (!c.database)
        return nullptr;
    ScriptCompileContext::ListSet& set = ResolveLists(c, kinds, kindCount);
    // A scan that writes items back replaces the stored items it found.
    const bool keep = !c.referenceCountMode && !c.crossReferenceMode;
    if (keep) {
        if (const ScriptCompileContext::ListSet::Found* known = set.found.Find(name)) {
            // A remembered miss leaves the index at -1.
            if (kindIndex && known->item)
                *kindIndex = known->kindIndex;
            return known->item;
        }
    }
    auto lock = c.database->Lock();
    ScriptCompileContext::ListSet::Found found{nullptr, -1};
    // The first list holding the name wins, so the order of the kinds sets the priority when
    // several lists hold it.
    for (const auto& entry : set.lists) {
        if (const NxLumenItem* item = entry.list->FindByName(name)) {
            found = {item, entry.firstKind};
            break;
        }
    }
    // Misses are stored too: an item added later in the same compile is not found under a spelling
    // already asked for with these kinds.
    if (keep)
        set.found.Insert(name, found);
    if (kindIndex && found.item)
        *kindIndex = found.kindIndex;
    return found.item;
}
