// The mode commands and the debug commands that do more than forward a call. The application's
// mode word changes first, so menus, tools and update handlers see the new mode while the
// strategy works; a refusal is undone by running the command of the mode to return to.

#include "application/CStrategyDocModeSupport.h"
#include "application/NxLumenApp.h"

#include "core/MessageService.h"
#include "core/NxCommandIds.h"
#include "debugger/engine/NxDebugDude.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

#include <QFile>

namespace {

constexpr int kStringSubroutinesChanged = 2565;
constexpr int kStringBytesRemaining = 2561;
constexpr int kStringClearRam = 2568;
constexpr int kFirstRecentWatchCommand = NxCommandId::kFirstRecentWatch;
// How often the message viewer looks at the log file, in milliseconds.
constexpr int kViewerInterval = 500;

NxDebugDude* Engine(const CStrategyDoc* strategy) {
    return strategy ? dynamic_cast<NxDebugDude*>(strategy->GetDebugDude()) : nullptr;
}

bool Exists(const NxLumenString& path) {
    return !path.empty() && QFile::exists(NxFileName(path).ToNativePath());
}

// A watch file no longer at its stored path, looked for under its name in the folder
// "Watch Windows" of the strategy folder, then in the strategy folder itself; empty when in
// neither. folder receives the folder it was found in.
NxLumenString ArchivedWatchFile(const CStrategyDoc& strategy, const NxLumenString& stored,
                                NxLumenString* folder) {
    const NxLumenString name = NxFileName(stored).GetFileName(/*withExtension=*/true);
    const NxLumenString strategyFolder = strategy.GetStrategyFolder();
    for (const NxLumenString& candidate :
         {NxLumenString(strategyFolder + "Watch Windows/"), strategyFolder}) {
        if (Exists(candidate + name)) {
            if (folder)
                *folder = candidate;
            return candidate + name;
        }
    }
    return {};
}

// Whether every stored watch file is missing and has an archived copy: then the user is asked
// whether to use the copies.
bool OfferArchivedWatchFiles(const CStrategyDoc& strategy, const std::vector<NxLumenString>& files) {
    int counted = 0;
    NxLumenString stored;
    NxLumenString folder;
    for (const NxLumenString& file : files) {
        if (file.empty())
            continue;
        ++counted;
        if (Exists(file) || ArchivedWatchFile(strategy, file, &folder).empty())
            return false;
        stored = file;
    }
    if (counted == 0)
        return false;
    const std::string text =
        counted == 1
            ? "The watch window file \n\n\"" + stored +
                  "\"\n\nwas not found in its original location. An archived copy was found at\n\n\"" +
                  folder + "\"\n\nDo you want to use the watch window from this location?"
            : "The watch window files were not found in their original location. Archived copies were found "
              "at\n\n\"" +
                  folder + "\"\n\nDo you want to use the watch windows from this location?";
    return NxMessageBox(text, MB_YESNO) == IDYES;
}

} // namespace

std::unique_ptr<NxDebugDude> NxLumenApp::MakeDebugDude() const {
    return m_makeDebugDude ? m_makeDebugDude() : std::make_unique<NxDebugDude>();
}

// The main frame keeps its toolbar and status panes in step with the mode word.
static void TellFrame(NxMainFrameSeam* frame, int mode) {
    if (!frame)
        return;
    frame->UpdateStatusBarForMode(mode);
    frame->SetToolbarMode(mode);
}

void NxLumenApp::OnModeConfigure() {
    if (NxModeSupport::ChangeGuard::IsRunning())
        return;
    SetMode(modeConfigure);
    TellFrame(GetMainFrame(), modeConfigure);
    SetCurrentTool(toolSelect);
    if (CStrategyDoc* strategy = GetStrategyDoc()) {
        if (strategy->ChangeMode(modeConfigure)) {
            if (GetMainFrame())
                GetMainFrame()->OnUpdateFrameMenu();
        } else if (strategy->GetOnlineChangesPending()) {
            OnModeOnline();
        }
    }
    TellFrame(GetMainFrame(), GetMode());
}

void NxLumenApp::OnModeOnline() {
    if (NxModeSupport::ChangeGuard::IsRunning())
        return;
    const int previous = GetMode();
    SetMode(modeOnline);
    TellFrame(GetMainFrame(), modeOnline);
    SetCurrentTool(toolSelect);
    if (CStrategyDoc* strategy = GetStrategyDoc()) {
        if (strategy->ChangeMode(modeOnline)) {
            if (GetMainFrame())
                GetMainFrame()->OnUpdateFrameMenu();
        } else if (previous == modeConfigure) {
            OnModeConfigure();
        } else if (previous == modeDebug) {
            OnModeDebug();
        }
    }
    TellFrame(GetMainFrame(), GetMode());
}

void NxLumenApp::OnModeDebug() {
    if (NxModeSupport::ChangeGuard::IsRunning())
        return;
    const int previous = GetMode();
    SetMode(modeDebug);
    m_bJustDownloaded = 0;
    TellFrame(GetMainFrame(), modeDebug);
    SetCurrentTool(toolSelect);
    CStrategyDoc* strategy = GetStrategyDoc();
    if (strategy && previous == modeOnline) {
        OnFileSaveAll();
        if (!ResolveSubroutineFiles(0)) {
            NxMessageBox(kStringSubroutinesChanged, MB_OK | MB_ICONSTOP);
            OnModeConfigure();
            return;
        }
    }
    if (strategy && !strategy->ChangeMode(modeDebug)) {
        if (previous == modeConfigure)
            OnModeConfigure();
        else if (previous == modeOnline)
            OnModeOnline();
    } else if (strategy) {
        if (GetMainFrame())
            GetMainFrame()->OnUpdateFrameMenu();
        ReopenWatchWindows(*strategy);
        if (strategy->GetSettings().m_bStartAfterDownload == 1 && m_bJustDownloaded == 1)
            if (NxDebugDude* engine = Engine(strategy))
                engine->RunStrategy(GetSetFactoryDefaults(), 0);
    }
    TellFrame(GetMainFrame(), GetMode());
}

void NxLumenApp::ReopenWatchWindows(CStrategyDoc& strategy) {
    std::vector<NxLumenString>& files = strategy.GetSettings().m_lstWatchWindows;
    if (files.empty())
        return;
    const bool useArchived = OfferArchivedWatchFiles(strategy, files);
    for (size_t index = 0; index < files.size();) {
        NxLumenString path = files[index];
        if (useArchived)
            if (NxLumenString archived = ArchivedWatchFile(strategy, path, nullptr); !archived.empty())
                path = archived;
        if (OpenWatchWindowFile(path).empty()) {
            files.erase(files.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        files[index] = path;
        ++index;
    }
    // The new places are saved with the strategy.
    if (useArchived)
        strategy.SetModifiedFlag(1);
}

// The question before Run and Stop while the prompt setting is on; false when the command ends.
static bool ConfirmRunOrStop(NxLumenApp& app, int start) {
    if (!app.GetStrategyDoc() || !app.GetDebuggerPromptForStartOrStop())
        return true;
    return app.GetUiHooks().Debug().RunDebugPrompt(start) == 1;
}

void NxLumenApp::OnDebugRun() {
    if (!ConfirmRunOrStop(*this, /*start=*/1))
        return;
    if (NxDebugDude* engine = Engine(GetStrategyDoc()))
        engine->RunStrategy(GetSetFactoryDefaults(), 0);
}

void NxLumenApp::OnDebugStop() {
    if (!ConfirmRunOrStop(*this, /*start=*/0))
        return;
    if (NxDebugDude* engine = Engine(GetStrategyDoc()))
        engine->StopStrategy(0);
}

void NxLumenApp::OnClearRam() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy || NxMessageBox(kStringClearRam, MB_YESNO) != IDYES)
        return;
    if (NxDebugDude* engine = Engine(strategy)) {
        // The engine has reported its own failure; the mode stays.
        int bytes = 0;
        if (!engine->ClearEngineMemory(0))
            return;
        // The engine holds no strategy now: leaving Debug mode asks nothing of its charts, and
        // the breakpoints it held are gone with it.
        strategy->SetEngineMemoryCleared(1);
        strategy->ClearBreakpoints(-1, 1);
        if (!engine->ReadFreeMemory(&bytes, 0))
            return;
        NxMessageBox(NxFormat(NxStrings::Get(kStringBytesRemaining).c_str(), bytes),
                     MB_OK | MB_ICONINFORMATION);
    }
    // The engine no longer holds the strategy: Debug mode is entered again with a download.
    strategy->SetFullDownloadInProgress(1);
    OnModeConfigure();
    OnModeDebug();
    strategy->SetFullDownloadInProgress(0);
}

void NxLumenApp::OnDownloadStrategy() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy)
        return;
    strategy->SetFullDownloadInProgress(1);
    OnModeConfigure();
    OnModeDebug();
    strategy->SetFullDownloadInProgress(0);
}

void NxLumenApp::OnMessageViewer() {
    NxDebugDude* engine = Engine(GetStrategyDoc());
    if (!engine)
        return;
    // On: the viewer starts and the engine opens the log; off: the engine closes the log and the
    // viewer stays.
    if (engine->m_bLogEnabled) {
        engine->m_bLogEnabled = 0;
        return;
    }
    GetUiHooks().Debug().StartMessageViewer(engine->GetLogFilePath(), kViewerInterval);
    engine->m_bLogEnabled = 1;
}

void NxLumenApp::OnRecentWatchWindow(int commandId) {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy)
        return;
    CStrategyDocSettings& settings = strategy->GetSettings();
    const size_t index = static_cast<size_t>(commandId - kFirstRecentWatchCommand);
    const std::vector<NxLumenString>& recent = settings.m_RecentWatchWindows.GetEntries();
    if (commandId < kFirstRecentWatchCommand || index >= recent.size())
        return;
    const NxLumenString path = recent[index];
    if (OpenWatchWindowFile(path).empty())
        settings.m_RecentWatchWindows.RemoveAt(index);
    else
        settings.m_lstWatchWindows.push_back(path);
}
