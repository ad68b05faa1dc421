#pragma once
// The part of the application object that the object model core uses: identity and folders,
// settings, the mode, the services through which the model talks to the user, report
// documents, the name test of generated names and the public tags of a compile.
//
// The application object is one object built in layers: each model folder that needs
// application state declares the layer it reads (NxAppCore here, NxAppDefinitions,
// NxAppDatabase) and the application folder completes it (NxLumenApp). Code reaches the one
// object through the accessor of its own layer; all of them answer the same object.

#include "core/CursorService.h"
#include "core/FileDialogService.h"
#include "core/Linkwire.h"
#include "core/MessageService.h"
#include "core/NxLumenDefaults.h"
#include "core/NxLumenString.h"
#include "core/NxRichTextDocument.h"
#include "core/ProgressService.h"
#include "core/UiHooks.h"

#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class NxLumenItem;
class NxNameUsage;
class NxSubroutineParameters;
class Settings;

class NxAppCore {
public:
    NxAppCore(const NxAppCore&) = delete;
    NxAppCore& operator=(const NxAppCore&) = delete;
    virtual ~NxAppCore();

    // ---- Identity and folders ----

    // The application title: the caption of message boxes and the main window.
    const std::string& GetTitle() const { return m_title; }
    // The folder of the executable, ending in '/'; tests point it at their fixtures.
    const QString& GetProgramFolder() const { return m_programFolder; }
    void SetProgramFolder(const QString& folder);

    // ---- Settings ----

    // The per-user settings; in memory only until start-up opens the user's settings file, so
    // tests never touch it.
    Settings& GetSettings() { return *m_settings; }
    void SetSettings(std::unique_ptr<Settings> settings);

    // ---- Mode ----

    enum Mode : int { modeConfigure = 0, modeDebug = 1, modeOnline = 2 };
    int GetMode() const { return m_nMode; }
    void SetMode(int mode) { m_nMode = static_cast<int16_t>(mode); }

    // The batch flag: 1 while a command line runs; reports then go to the batch results
    // instead of windows.
    int IsBatchMode() const { return m_bBatchMode; }
    void SetBatchMode(int batch) { m_bBatchMode = batch ? 1 : 0; }
    // The batch result code of the step that runs: the error number of the batch message
    // service; 0 while another message service is installed (setting it then does nothing).
    int GetBatchResultCode();
    void SetBatchResultCode(int code);
    // The text of the last error, which a batch run reports for its step.
    const NxLumenString& GetLastErrorText() const { return m_strLastErrorText; }
    void SetLastErrorText(const NxLumenString& text) { m_strLastErrorText = text; }

    // The application's mode commands: Online and Configure. The mode change belongs to the
    // application; the defaults do nothing.
    virtual void OnModeOnline() {}
    virtual void OnModeConfigure() {}
    virtual void OnModeDebug() {}
    // The recent-file list of the File menu takes the path first; nothing until the menu exists.
    virtual void AddToRecentFileList(const std::string& /*path*/) {}
    // Start-up option "Load Last Mode": an opened strategy returns to the mode it was saved in.
    int GetLoadLastMode() const { return m_bLoadLastMode; }
    void SetLoadLastMode(int load) { m_bLoadLastMode = load ? 1 : 0; }

    // Start-up option "Enable Four Nulls Check" (default 1): script blocks look for four NUL
    // characters in a row in their text, report and repair them.
    int GetEnableFourNullsCheck() const { return m_bEnableFourNullsCheck; }
    void SetEnableFourNullsCheck(int enable) { m_bEnableFourNullsCheck = enable ? 1 : 0; }
    // The local time of the start as "D%02d%02d%d.T%02d%02d%02d" (month, day, year, hour,
    // minute, second); names the diagnostic files of this run.
    const std::string& GetStartupTimeStamp() const { return m_strStartupTimeStamp; }
    void SetStartupTimeStamp(const std::string& stamp) { m_strStartupTimeStamp = stamp; }

    // ---- Appearance ----

    // The program-wide flowchart defaults (kind 0), read from the settings at start-up; new
    // strategies, and charts and subroutines opened without a strategy, start from them.
    NxLumenDefaults& GetDefaults() { return m_Defaults; }
    const NxLumenDefaults& GetDefaults() const { return m_Defaults; }

    // The 16 custom colours every colour dialog offers (white until loaded), kept in the
    // settings key "Software\Velkor\Zel Control\Custom Colors" as the DWORD values
    // "Custom Color 00" to "Custom Color 15".
    static constexpr int kCustomColorCount = 16;
    using CustomColors = std::array<uint32_t, kCustomColorCount>;
    CustomColors& GetCustomColors() { return m_CustomColors; }
    // Reads every value that exists; a missing one leaves its colour as it is.
    void LoadCustomColors();
    // Writes the 16 values; 0 at the first failure (the later ones are not written), else 1.
    int SaveCustomColors();

    // ---- Debugger options ----
    // The debugger thread reads them while the user interface may change them.

    // "Debugger Performance": 0 (polls most often) to 7; 2 by default.
    int GetDebuggerPerformance() const { return m_nDebuggerPerformance; }
    void SetDebuggerPerformance(int level) { m_nDebuggerPerformance = level; }
    // "Debugger Prompt For Start or Stop": 1 asks before the strategy is started or stopped.
    int GetDebuggerPromptForStartOrStop() const { return m_bDebuggerPromptForStartOrStop; }
    void SetDebuggerPromptForStartOrStop(int ask) { m_bDebuggerPromptForStartOrStop = ask; }
    // "Enable Download Before": nonzero offers the files downloaded before the strategy.
    int GetEnableDownloadBefore() const { return m_bEnableDownloadBefore; }
    void SetEnableDownloadBefore(int enable) { m_bEnableDownloadBefore = enable; }

    // ---- Services ----
    // Each defaults to a version without a screen (messages answered by their default button,
    // no progress windows, every file dialog cancelled, window hooks that do nothing); the
    // program installs the user interface's at start-up (NxProgramSetup), batch mode its own,
    // tests their scripted ones. A Set function answers the service it took.

    MessageService& GetMessageService() { return *m_messageService; }
    template <class T> T& SetMessageService(std::unique_ptr<T> service) {
        return Install(m_messageService, service);
    }
    // The window hooks, one replaceable set per UI area (UiHooks::SetVariables...).
    UiHooks& GetUiHooks() { return *m_uiHooks; }
    ProgressService& GetProgressService() { return *m_progressService; }
    template <class T> T& SetProgressService(std::unique_ptr<T> service) {
        return Install(m_progressService, service);
    }
    // The wait cursor of long operations (NxWaitCursor); the default shows none. Replaced only
    // while no wait cursor shows.
    CursorService& GetCursorService() { return *m_cursorService; }
    template <class T> T& SetCursorService(std::unique_ptr<T> service) {
        assert(m_cursorService->GetWaitDepth() == 0 && "the cursor service is replaced while it shows");
        return Install(m_cursorService, service);
    }
    FileDialogService& GetFileDialogService() { return *m_fileDialogService; }
    template <class T> T& SetFileDialogService(std::unique_ptr<T> service) {
        return Install(m_fileDialogService, service);
    }

    // The communication library. The application object installs the debugger's TCP
    // transport when it is made; tests may install their own.
    Linkwire& GetLinkwire() {
        assert(m_linkwire && "no communication library installed");
        return *m_linkwire;
    }
    template <class T> T& SetLinkwire(std::unique_ptr<T> linkwire) { return Install(m_linkwire, linkwire); }

    // ---- Report documents ----

    // Makes the documents that OpenReportDocument hands out (default: NxPlainTextReport).
    using ReportDocumentFactory = std::function<std::unique_ptr<NxRichTextDocument>()>;
    void SetReportDocumentFactory(ReportDocumentFactory factory);
    // A new, hidden report document kept by the application until it is closed; null when the
    // factory made none (the report then ends without a message).
    NxRichTextDocument* OpenReportDocument();
    // Closes and deletes a document that OpenReportDocument handed out.
    void CloseReportDocument(NxRichTextDocument* document);
    // The open report documents, oldest first.
    std::vector<NxRichTextDocument*> GetReportDocuments() const;

    // ---- Names and subroutine parameters ----

    // The name test that generated names use: the strategy database unless a test replaces it.
    NxNameUsage* GetNameUsage() const { return m_pNameUsage; }
    void SetNameUsage(NxNameUsage* usage) { m_pNameUsage = usage; }
    // The parameter list of the open subroutine document with this flowchart id (ids below
    // -1), or null.
    virtual const NxSubroutineParameters* FindSubroutineParameters(int) const { return nullptr; }
    // The id of the strategy's included subroutine that the control engine knows by this name
    // (its short name when the strategy uses short subroutine names, else its name); -1 when
    // none is.
    virtual int FindIncludedSubroutineId(const NxLumenString&) const { return -1; }
    // The display text of a controller code location (NxLumenString::FormatCodeLocation); 0
    // when the application cannot tell (text unchanged).
    virtual int FormatCodeLocation(const NxLumenString& /*location*/, NxLumenString& /*text*/) const {
        return 0;
    }

    // ---- Pending new item ----

    // The placeholder of an item that is about to be created (m_pItemOnTheFly): a bare item
    // with the wanted name and kinds, prepared by a window that offers to create a missing
    // item before it opens the matching editor. An editor that adds an item of a matching kind
    // takes its name from it and stores the new id in it. Null when there is none.
    NxLumenItem* GetItemOnTheFly() const { return m_pItemOnTheFly.get(); }
    // Installs the placeholder (or none) and hands back the one it replaces, which the caller
    // restores when it is done.
    std::unique_ptr<NxLumenItem> ExchangeItemOnTheFly(std::unique_ptr<NxLumenItem> item);

    // ---- Public tags ----

    // The public-access switch: 1 from construction on; compile pass 8 and the public tag
    // tables are produced only while it is 1.
    int IsPublicAccessEnabled() const { return m_bPublicAccessEnabled; }
    // The public tag names collected by pass 8, in the order added, and the length of the
    // longest name added since the list was last emptied.
    const std::vector<NxLumenString>& GetPublicTags() const { return m_lstPublicTags; }
    int GetLongestPublicTag() const { return m_nLongestPublicTag; }
    // Empties the list and sets the longest length to 0 (the start of pass 8).
    void ClearPublicTags() {
        m_lstPublicTags.clear();
        m_nLongestPublicTag = 0;
    }
    // Appends the name, then raises the longest length to its length when it is longer.
    void AddPublicTag(const NxLumenString& name) {
        m_lstPublicTags.push_back(name);
        m_nLongestPublicTag = std::max(m_nLongestPublicTag, static_cast<int>(name.size()));
    }

protected:
    // Only the application object (NxLumenApp) is made; it registers itself as the one object.
    NxAppCore();

private:
    template <class Base, class T>
    static T& Install(std::unique_ptr<Base>& slot, std::unique_ptr<T>& service) {
        assert(service && "a service cannot be removed, only replaced");
        T& installed = *service;
        slot = std::move(service);
        return installed;
    }

    // Identity and folders
    std::string m_title;
    QString m_programFolder;
    // Settings and mode
    std::unique_ptr<Settings> m_settings;
    int16_t m_nMode = modeConfigure;
    int32_t m_bBatchMode = 0;
    int32_t m_bEnableFourNullsCheck = 1;
    std::string m_strStartupTimeStamp;
    NxLumenString m_strLastErrorText;
    // Appearance
    NxLumenDefaults m_Defaults{NxLumenDefaults::application};
    CustomColors m_CustomColors;
    std::atomic<int32_t> m_nDebuggerPerformance{2};
    std::atomic<int32_t> m_bDebuggerPromptForStartOrStop{1};
    int32_t m_bEnableDownloadBefore = 0;
    int32_t m_bLoadLastMode = 0;
    // Services
    std::unique_ptr<MessageService> m_messageService;
    std::unique_ptr<UiHooks> m_uiHooks;
    std::unique_ptr<ProgressService> m_progressService;
    std::unique_ptr<FileDialogService> m_fileDialogService;
    std::unique_ptr<CursorService> m_cursorService;
    std::unique_ptr<Linkwire> m_linkwire;
    // Report documents
    ReportDocumentFactory m_reportFactory;
    std::vector<std::unique_ptr<NxRichTextDocument>> m_reportDocuments;
    // Names
    NxNameUsage* m_pNameUsage = nullptr; // not owned
    std::unique_ptr<NxLumenItem> m_pItemOnTheFly;
    // Public tags
    int32_t m_bPublicAccessEnabled = 1;
    std::vector<NxLumenString> m_lstPublicTags;
    int32_t m_nLongestPublicTag = 0;
};

// The one application object, or null while none exists.
NxAppCore* NxGetAppCore();

// Whether the application's installed hook area provides the operation: the rule of the
// commands that open a window (false without an application object).
template <class Operation> bool NxProvidesWindow(Operation operation) {
    NxAppCore* app = NxGetAppCore();
    return app && app->GetUiHooks().Provides(operation);
}
