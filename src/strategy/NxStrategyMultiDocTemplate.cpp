/*
 * Opens a strategy document in place of the one already open and then brings its window and mode
 * back from the settings stored with it. OpenDocumentFile settles the old document first, lets the
 * base template load the new one, and docks the strategy pane. InitialUpdateFrame works on the
 * same settings once a frame exists: placement first, the application mode last.
 */
#include "strategy/NxStrategyMultiDocTemplate.h"

#include "core/NxAppCore.h"
#include "core/UiHooks.h"
#include "database/NxAppDatabase.h"
#include "strategy/CStrategyDoc.h"

namespace {

constexpr int32_t kDockBarFloating = 59423;
constexpr int kModeDebug = 1;
constexpr int kModeOnline = 2;

} // namespace

const char* const NxStrategyMultiDocTemplate::kStrategyDocStrings =
    "\nStrategy\nLumStr\nZel Control Strategy Files (*.idb)\n.idb\nZel_Control.Strategy\nZel Control "
    "Strategy";

NxStrategyMultiDocTemplate::NxStrategyMultiDocTemplate()
    : NxDocTemplate(kStrategyDocStrings, [] { return std::make_unique<CStrategyDoc>(); }) {}

NxDocument* NxStrategyMultiDocTemplate::OpenDocumentFile(const std::string& requested, bool makeVisible) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (auto* open = app ? dynamic_cast<CStrategyDoc*>(app->GetStrategyDoc()) : nullptr) {
        // The caller gets a non-null result here too, but it is the old strategy, not the
        // requested one.
        if (!open->SaveModified())
            return open;
        open->OnCloseDocument();
    }
    std::string path = requested;
    // A path of four characters or fewer, the empty one included, goes to the base template
    // unchanged.
    if (path.size() > 4)
        path = CStrategyDoc::WithStrategyExtension(path, true);
    auto* document = dynamic_cast<CStrategyDoc*>(NxDocTemplate::OpenDocumentFile(path, makeVisible));
    if (!document)
        return nullptr;
    document->SetTitle(document->GetStrategyPath().GetFileName(false));
    if (app && !app->IsBatchMode()) {
        const CStrategyDocSettings& settings = document->GetSettings();
        if (settings.m_bLayoutPresent && settings.m_PaneLayout.dockBar != kDockBarFloating)
            app->GetUiHooks().Strategy().DockStrategyPane(settings.m_PaneLayout);
    }
    return document;
}

void NxStrategyMultiDocTemplate::InitialUpdateFrame(NxFrame* frame, NxDocument* document, bool makeVisible) {
    NxDocTemplate::InitialUpdateFrame(frame, document, makeVisible);
    auto* strategy = dynamic_cast<CStrategyDoc*>(document);
    NxAppCore* app = NxGetAppCore();
    if (!strategy || !app)
        return;
    const CStrategyDocSettings& settings = strategy->GetSettings();
    if (settings.m_WndPlacement.rcNormalPosition.right >= 0)
        app->GetUiHooks().Strategy().ApplyStrategyFramePlacement(settings.m_WndPlacement);
    strategy->SetTitle(strategy->GetStrategyPath().GetFileName(false));
    // With the load-last-mode option off the mode is 0, which takes the final branch to Configure,
    // as does a stored value other than 1 or 2.
    const int mode = app->GetLoadLastMode() ? settings.m_nModeAtSave : 0;
    if (mode == kModeDebug)
        app->OnModeDebug();
    else if (mode == kModeOnline)
        app->OnModeOnline();
    else
        app->OnModeConfigure();
}
