// The strategy document's included subroutines: lookups by path, id and controller name, and
// what a download marks.

#include "strategy/CStrategyDoc.h"

#include "charts/CSubroutineDoc.h"
#include "database/NxAppDatabase.h"
#include "instructions/NxSubroutineInfo.h"

#include <algorithm>

// Looks up included subroutines by scanning m_pIncludedSubroutines from the front, so the first
// match wins when two entries share a key. Paths and controller names are compared without regard
// to case. A path lookup copies the entry into the caller's object, while the id and short-name
// lookups hand out pointers to the list's own entries, so a change made through them changes the
// list. MarkDownloadedSubroutines alone alters entries, taking its answer from
// m_lstCompiledSubroutines.
int CStrategyDoc::FindIncludedSubroutine(const NxFileName& path, NxSubroutineInfo* info) {
    SubroutineList& list = *m_pIncludedSubroutines;
    for (size_t index = 0; index < list.GetCount(); ++index) {
        NxSubroutineInfo* entry = list.GetAt(index);
        if (entry->GetFileName().CompareNoCase(path) == 0) {
            if (info)
                *info = *entry;
            return 1;
        }
    }
    return 0;
}

// A null result has two meanings, which the entry pointer tells apart: it stays null for an
// unknown id, but is set when the subroutine is included and no document was found for its path.
CSubroutineDoc* CStrategyDoc::FindSubroutineDocById(int subroutineId, NxSubroutineInfo** entry) {
    if (entry)
        *entry = nullptr;
    SubroutineList& list = *m_pIncludedSubroutines;
    for (size_t index = 0; index < list.GetCount(); ++index) {
        NxSubroutineInfo* info = list.GetAt(index);
        if (info->GetId() != subroutineId)
            continue;
        if (entry)
            *entry = info;
        NxAppDatabase* app = NxGetAppDatabase();
        return app ? dynamic_cast<CSubroutineDoc*>(app->FindSubroutineDocByPath(info->GetFileName()))
                   : nullptr;
    }
    return nullptr;
}

// Both sides go through the same replacement before comparing, so "Pump 1" and "PUMP-1" match as
// Pump_1 and PUMP_1. Returns -1 when nothing matches.
int CStrategyDoc::FindIncludedSubroutineId(const NxLumenString& name) const {
    NxLumenString word = name;
    word.ReplaceNonAlnum('_');
    const SubroutineList& list = *m_pIncludedSubroutines;
    for (size_t index = 0; index < list.GetCount(); ++index) {
        const NxSubroutineInfo* entry = list.GetAt(index);
        NxLumenString known = m_bUseShortSubroutineNames ? entry->GetShortName() : entry->GetName();
        known.ReplaceNonAlnum('_');
        if (known.CompareNoCase(word) == 0)
            return entry->GetId();
    }
    return -1;
}

NxSubroutineInfo* CStrategyDoc::FindIncludedSubroutineByShortName(const NxLumenString& shortName) const {
    const SubroutineList& list = *m_pIncludedSubroutines;
    for (size_t index = 0; index < list.GetCount(); ++index)
        if (list.GetAt(index)->GetShortName() == shortName)
            return list.GetAt(index);
    return nullptr;
}

void CStrategyDoc::MarkDownloadedSubroutines(int32_t keep) {
    SubroutineList& list = *m_pIncludedSubroutines;
    for (size_t index = 0; index < list.GetCount(); ++index) {
        NxSubroutineInfo* entry = list.GetAt(index);
        const NxLumenString title = entry->GetFileName().GetFileName(/*withExtension=*/false);
        const bool compiled = std::find(m_lstCompiledSubroutines.begin(), m_lstCompiledSubroutines.end(),
                                        title) != m_lstCompiledSubroutines.end();
        // With keep set, flags from earlier downloads survive and new ones are added; with keep 0,
        // an entry missing from the compiled list loses its flag.
        if (compiled)
            entry->SetCodeDownloaded(1);
        else if (!keep)
            entry->SetCodeDownloaded(0);
    }
}
