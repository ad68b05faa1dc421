/*
 * Answers the emitter's questions from the documents open at that moment. Each call looks its
 * document up again through the application database, so no pointer is kept that a closed document
 * could leave dangling. Where the document is missing or of another type, the answer falls back to
 * a neutral value: 0 or an empty title.
 */
#include "compiler/NxInstructionEmitEnvironment.h"

#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartDocument.h"
#include "database/NxAppDatabase.h"
#include "instructions/NxSubroutineInfo.h"
#include "items/NxStringLiteral.h"
#include "items/events/NxEventReaction.h"
#include "strategy/CStrategyDoc.h"

namespace {

constexpr int kChartScope = 1;

CStrategyDoc* Strategy() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? dynamic_cast<CStrategyDoc*>(app->GetStrategyDoc()) : nullptr;
}

// Scope kind 1 looks among the charts; any other kind is taken as a subroutine. Null when nothing
// suitable is open under the id.
NxFlowchartDocument* Flowchart(int scopeKind, int scopeId) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return nullptr;
    return dynamic_cast<NxFlowchartDocument*>(scopeKind == kChartScope ? app->FindChartDoc(scopeId)
                                                                       : app->FindSubroutineDoc(scopeId));
}

} // namespace

int32_t NxInstructionEmitEnvironment::GetFeatureFlags(int scopeKind, int scopeId) const {
    // A chart has no flags of its own here: they come from the strategy, whatever scopeId is. A
    // subroutine answers with its own.
    if (scopeKind == kChartScope) {
        const CStrategyDoc* strategy = Strategy();
        return strategy ? static_cast<int32_t>(strategy->GetFeatureFlags()) : 0;
    }
    const auto* subroutine = dynamic_cast<CSubroutineDoc*>(Flowchart(scopeKind, scopeId));
    return subroutine ? static_cast<int32_t>(subroutine->GetFeatureFlags()) : 0;
}

int NxInstructionEmitEnvironment::UsesSubroutinePointers() const {
    const CStrategyDoc* strategy = Strategy();
    return strategy && strategy->GetUseShortSubroutineNames() ? 1 : 0;
}

int NxInstructionEmitEnvironment::IsSubroutineIncluded(const NxLumenString& name) const {
    // A call names its subroutine by the subroutine's name, not by its file.
    const CStrategyDoc* strategy = Strategy();
    return strategy && strategy->GetIncludedSubroutines().FindByName(name) ? 1 : 0;
}

std::string NxInstructionEmitEnvironment::GetDocumentTitle(int scopeKind, int scopeId) const {
    const NxFlowchartDocument* document = Flowchart(scopeKind, scopeId);
    return document ? document->GetTitle() : std::string();
}

// Only string literals can fail; any other item passes unchecked.
bool NxInstructionEmitEnvironment::CheckStringLiteral(const NxLumenItem& item) const {
    const auto* literal = dynamic_cast<const NxStringLiteral*>(&item);
    return !literal || literal->CheckValueForControllerCode();
}

// -1 tells the caller that the item is not an event reaction.
int NxInstructionEmitEnvironment::GetReactionDefinitionId(const NxLumenItem& item) const {
    const auto* eventReaction = dynamic_cast<const NxEventReaction*>(&item);
    return eventReaction ? eventReaction->GetReactionDefinitionId() : -1;
}
