/*
 * Works out from a document which feature flags hold and which subroutine names may be offered for
 * calls, and finds the document a block belongs to. The constructor does the whole job: a strategy
 * or subroutine document supplies the flags and makes the scope valid, then the strategy's
 * included subroutines are copied by name. The names are a snapshot, so a subroutine included
 * later shows up in a newly built scope.
 */
#include "ui/blocks/NxCommandScope.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxInstructionBlock.h"
#include "instructions/NxSubroutineInfo.h"
#include "strategy/CStrategyDoc.h"

#include <memory>
#include <string>

namespace {

// The path up to the dot of its extension (a dot in a folder name does not count).
std::string WithoutExtension(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "lib.v2/sort" comes back whole, while
    // "lib.v2/sort.x" gives "lib.v2/sort".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

} // namespace

NxCommandScope::NxCommandScope(NxDocument* document) {
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    auto* subroutine = dynamic_cast<CSubroutineDoc*>(document);
    if (auto* owner = dynamic_cast<CStrategyDoc*>(document)) {
        m_bValid = true;
        m_nFeatureFlags = owner->GetFeatureFlags();
        strategy = owner;
    } else if (subroutine) {
        m_bValid = true;
        m_nFeatureFlags = subroutine->GetFeatureFlags();
    } else {
        return;
    }
    if (!strategy)
        return;
    m_bHasNames = true;
    const std::string self = subroutine ? WithoutExtension(subroutine->GetPathName()) : std::string();
    bool selfLeftOut = false;
    CStrategyDoc::SubroutineList& included = strategy->GetIncludedSubroutines();
    for (size_t i = 0; i < included.GetCount(); ++i) {
        const NxSubroutineInfo* entry = included.GetAt(i);
        // The flag ends the comparison after the first match, so a second entry with the same path
        // would still be offered.
        if (subroutine && !selfLeftOut && WithoutExtension(entry->GetFileName()) == self) {
            selfLeftOut = true;
            continue;
        }
        auto name = std::make_unique<NxLumenObject>();
        name->SetName(entry->GetName());
        m_Names.Add(std::move(name));
    }
}

CSubroutineDoc* NxCommandScope::SubroutineOf(const NxInstructionBlock& block) {
    NxLumenApp* app = NxGetApp();
    if (!app || block.GetOwnerKind() != NxInstructionBlock::ownerSubroutine)
        return nullptr;
    return app->FindSubroutineDoc(block.GetOwnerId());
}

NxDocument* NxCommandScope::DocumentOf(const NxInstructionBlock& block) {
    if (block.GetOwnerKind() == NxInstructionBlock::ownerSubroutine)
        return SubroutineOf(block);
    NxLumenApp* app = NxGetApp();
    return app ? app->GetStrategyDoc() : nullptr;
}
