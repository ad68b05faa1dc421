// The application's document templates and the lookups of the open documents they keep.

#include "application/NxLumenApp.h"

#include "charts/NxFlowchartMultiDocTemplate.h"

// The template gets a factory instead of a document, so each subroutine it opens is a fresh
// CSubroutineDoc handed over as a unique_ptr.
std::unique_ptr<NxSubroutineMultiDocTemplate> NxLumenApp::MakeSubroutineTemplate() {
    return std::make_unique<NxSubroutineMultiDocTemplate>(NxFlowchartMultiDocTemplate::kSubroutineDocStrings,
                                                          [] { return std::make_unique<CSubroutineDoc>(); });
}

CSubroutineDoc* NxLumenApp::FindSubroutineDoc(int subroutineId) const {
    // Searches open documents only, so null means the subroutine is not open, not that it does not
    // exist.
    for (NxDocument* document : m_pSubroutineTemplate->GetDocuments())
        if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(document);
            subroutine && subroutine->GetId() == subroutineId)
            return subroutine;
    return nullptr;
}

CSubroutineDoc* NxLumenApp::FindSubroutineDocByPath(const NxFileName& path) const {
    for (NxDocument* document : m_pSubroutineTemplate->GetDocuments())
        if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(document);
            subroutine && subroutine->GetPathName().CompareNoCase(path) == 0)
            return subroutine;
    return nullptr;
}

CSubroutineDoc* NxLumenApp::FindSubroutineDocByName(const NxLumenString& name) const {
    // Both names are folded the same way before the caseless compare, so "Fill Tank" also finds
    // "fill_tank". Two names that differ only in punctuation count as equal, and the first open
    // one wins.
    NxLumenString word = name;
    word.ReplaceNonAlnum('_');
    for (NxDocument* document : m_pSubroutineTemplate->GetDocuments()) {
        auto* subroutine = dynamic_cast<CSubroutineDoc*>(document);
        if (!subroutine)
            continue;
        NxLumenString title = subroutine->GetSubroutineName();
        title.ReplaceNonAlnum('_');
        if (title.CompareNoCase(word) == 0)
            return subroutine;
    }
    return nullptr;
}

// Hands out the open document itself, seen as its parameters, not a copy; null when it is not
// open.
const NxSubroutineParameters* NxLumenApp::FindSubroutineParameters(int subroutineId) const {
    return FindSubroutineDoc(subroutineId);
}
