// The strategy document: construction and what the document framework asks of it.

#include "strategy/CStrategyDoc.h"

#include "core/NxAppCore.h"
#include "core/UiHooks.h"
#include "database/NxControllerList.h"
#include "instructions/NxSubroutineInfo.h"
#include "io/NxChannelRenumbering.h"
#include "io/NxControllerPorts.h"
#include "items/NxDeletedItemList.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "strategy/NxDebugDudeSeam.h"
#include "strategy/NxStrategyViewSeam.h"

#include <algorithm>

// Without an application core, m_Defaults keeps the value its member initialiser in the header
// gave it.
CStrategyDoc::CStrategyDoc()
    : m_pIncludedSubroutines(
          std::make_unique<SubroutineList>(NxTypeMask(), NxLumenObjectListBase::sortedByName)),
      m_pExternalActions(
          std::make_unique<ExternalDefList>(NxTypeMask(), NxLumenObjectListBase::sortedByName)),
      m_pExternalConditions(
          std::make_unique<ExternalDefList>(NxTypeMask(), NxLumenObjectListBase::sortedByName)),
      m_pControllerPorts(std::make_unique<NxControllerPorts>()),
      m_pChannelRenumbering(std::make_unique<NxChannelRenumbering>()),
      m_pDeletedItems(std::make_unique<NxDeletedItemList>()),
      m_pControllers(std::make_unique<NxControllerList>()) {
    // The document owns its representation list from the start, so what a strategy publishes
    // is saved and read back with it.
    m_pPublicAccessList = std::make_unique<NxPublicAccessRepresentationList>();
    // A new strategy starts from the program-wide defaults.
    if (NxAppCore* app = NxGetAppCore())
        m_Defaults = app->GetDefaults();
}

// Defined here because the header only forward-declares several types held by unique_ptr, and
// deleting them needs their full definitions.
CStrategyDoc::~CStrategyDoc() = default;

// The title carries the mark: "Pump" becomes "Pump*" when modified, stays "Pump*" when set again
// and returns to "Pump" when cleared. An empty title gets no mark, but the flag and the caption
// are still updated.
void CStrategyDoc::SetModifiedFlag(int modified) {
    std::string title = NxDocument::GetTitle();
    auto trimRight = [](std::string& text) {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
    };
    // Trailing spaces go first, so that the test of the last character finds a "*" that spaces
    // follow.
    trimRight(title);
    if (!title.empty()) {
        if (modified) {
            if (title.back() != '*')
                SetTitle(title + "*");
        } else {
            // Each "*" becomes a space and the trim then drops those at the end, so "Pump**" also
            // ends as "Pump".
            std::replace(title.begin(), title.end(), '*', ' ');
            trimRight(title);
            SetTitle(title);
        }
    }
    // The view is told last, when title and flag both hold their new values.
    NxDocument::SetModifiedFlag(modified);
    if (m_pStrategyView)
        m_pStrategyView->UpdateCaption();
}

void CStrategyDoc::SetMode(int mode) {
    m_nMode = mode;
    if (m_pStrategyView)
        m_pStrategyView->UpdateCaption();
}

NxModeMenu* CStrategyDoc::GetDefaultMenu() const {
    NxAppCore* app = NxGetAppCore();
    // SetMode stores any number unchecked, so the range is tested here and the UI hooks are asked
    // only for modes from modeConfigure to modeOnline.
    if (!app || m_nMode < NxAppCore::modeConfigure || m_nMode > NxAppCore::modeOnline)
        return nullptr;
    return app->GetUiHooks().Strategy().GetModeMenu(m_nMode);
}

NxStrategyTree* CStrategyDoc::GetStrategyTree() {
    return m_pStrategyTree;
}

void CStrategyDoc::UpdateAllViews() {}
