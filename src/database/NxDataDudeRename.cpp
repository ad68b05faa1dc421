// The walk over every named item of the strategy scope and the rename by text replacement
// built on it.

#include "database/NxDataDude.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxStrategyDocumentSeam.h"
#include "language/NxReservedWords.h"
#include "platform/text/NxNoCase.h"

#include <algorithm>

using namespace NxTypeMaskWords;

namespace {

// The kinds of the walk, in their one order for the first and the following steps. Each mask
// is the whole mask of the kind's list, so that every item of a list is recognised as being
// of that list's kind whichever of the kind's bits it carries.
const NxTypeMask kNamedItemKinds[] = {
    NxTypeMask(0, 0, 0, kPointer, 0),                 // pointer variables
    NxTypeMask(0, 0, 0, kNumericVariables, 0),        // numeric variables
    NxTypeMask(0, 0, 0, kStringVariable, 0),          // string variables
    NxTypeMask(0, 0, 0, kCommunicationHandle, 0),     // communication handles
    NxTypeMask(0, 0, 0, kNumericTables, 0),           // numeric tables
    NxTypeMask(0, 0, 0, kStringTable, 0),             // string tables
    NxTypeMask(0, 0, 0, kPointerTable, 0),            // pointer tables
    NxTypeMask(0, 0, kAllUnitsLow, 0, kAllUnitsHigh), // I/O units
    NxTypeMask(kDigitalPoints, 0, 0, 0, 0),           // digital points
    NxTypeMask(0, kAnalogPoints, 0, 0, 0),            // analog points
    NxTypeMask(0, kSerialChannel, 0, 0, 0),           // serial channels
    NxTypeMask(0, kPidLoops, 0, 0, 0),                // PID loops
    NxTypeMask(0, kEventReactions, 0, 0, 0),          // event/reactions
    NxTypeMask(0, kEventReactionGroup, 0, 0, 0),      // event/reaction groups
};

} // namespace

bool IsValidItemName(const NxLumenString& name) {
    if (name.empty() || name.size() > static_cast<size_t>(NxLumenItem::kMaxNameLength))
        return false;
    if (!NxIsAsciiAlpha(name.front()))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [](char c) { return NxIsAsciiAlnum(c) || c == '_'; });
}

int NxDataDude::GetFirstNamedItem(std::unique_ptr<NxLumenItem>& item) {
    item.reset();
    for (const NxTypeMask& kind : kNamedItemKinds) {
        GetFirstItem(item, kind, NxScopeStrategy, -1, /*typeTest=*/0);
        if (item)
            return 1;
    }
    return 0;
}

int NxDataDude::GetNextNamedItem(std::unique_ptr<NxLumenItem>& item) {
    bool startNextKind = false;
    for (const NxTypeMask& kind : kNamedItemKinds) {
        if (startNextKind) {
            std::unique_ptr<NxLumenItem> next;
            GetFirstItem(next, kind, NxScopeStrategy, -1, /*typeTest=*/0);
            if (next) {
                item = std::move(next);
                return 1;
            }
        } else if (item && item->GetTypeMask().Intersects(kind)) {
            GetNextItem(item, kind, NxScopeStrategy, -1, /*typeTest=*/0);
            if (item)
                return 1;
            startNextKind = true;
        }
    }
    item.reset();
    return 0;
}

int NxDataDude::ReplaceInItemNames(const NxLumenString& find, const NxLumenString& replacement,
                                   NxStrategyDocumentSeam* document, std::vector<NxLumenString>* failures) {
    struct Named {
        NxLumenString oldName;
        NxLumenString newName;
        int id;
        NxTypeMask mask;
    };
    std::vector<Named> items;
    std::unique_ptr<NxLumenItem> item;
    for (GetFirstNamedItem(item); item; GetNextNamedItem(item))
        items.push_back({item->GetName(), item->GetName(), item->GetId(), item->GetTypeMask()});

    // Every candidate is tested against the names as they were before any rename, so a name
    // that another item gives up in the same run is refused.
    std::vector<NxLumenString> accepted;
    for (Named& named : items) {
        NxLumenString candidate = named.oldName;
        candidate.Replace(find, replacement);
        candidate = candidate.Left(NxLumenItem::kMaxNameLength);
        if (candidate == named.oldName)
            continue;
        // Names are unique without regard to case, so two candidates may not differ in case only.
        const bool taken =
            std::any_of(accepted.begin(), accepted.end(),
                        [&candidate](const NxLumenString& name) { return NxEqualsNoCase(name, candidate); });
        if (IsValidItemName(candidate) && !IsReservedScriptName(candidate, /*includeSubroutines=*/1) &&
            !FindNameInScope(candidate, NxScopeStrategy, -1) && !taken) {
            named.newName = candidate;
            accepted.push_back(candidate);
        } else if (failures) {
            failures->push_back(named.oldName);
        }
    }

    for (const Named& named : items) {
        if (named.newName == named.oldName)
            continue;
        // By id and kind: the name is only what the walk saw.
        std::unique_ptr<NxLumenItem> copy;
        FindItemById(copy, named.id, named.mask, NxScopeStrategy, -1);
        if (!copy)
            continue;
        copy->SetName(named.newName);
        UpdateItem(*copy, document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0, /*forceFlag=*/0);
        if (document)
            document->SetNeedsCompile(/*needsCompile=*/1);
    }
    return 1;
}
