#pragma once
// The application object: the process-wide state of the program (definition lists, options,
// services, open documents) and its start-up. It completes the layers that the model folders
// declare (NxAppCore, NxAppDefinitions, NxAppDatabase); code above the database reaches it
// through NxGetApp(), code below through the accessor of its own layer. Tests create a fresh
// one per test.
//
// One class in several files by topic: NxLumenApp.cpp (construction, Run) and one
// NxLumenApp<Topic>.cpp per section below, which names its file. State belongs to the lowest
// layer that can hold it, grouped in parts the application owns (as NxAppDefinitions owns the
// definition lists); a new topic adds its section, its file and, where it has state, its part.

#include "application/NxFindWindowSeam.h"
#include "application/NxMainFrameSeam.h"
#include "application/NxPageSetup.h"
#include "application/NxStartupParameters.h"
#include "application/NxWatchTemplateSeam.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartMultiDocTemplate.h"
#include "core/NxCommandIds.h"
#include "core/uihooks/NxApplicationOptions.h"
#include "database/NxAppDatabase.h"
#include "language/NxScriptLanguage.h"
#include "platform/docview/NxCommandTarget.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxStrategyMultiDocTemplate.h"

#include <QStringList>

#include <string>
#include <vector>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

class NxDebugDude;
class NxDocTemplate;
class NxFileName;
class NxInstructionEmitEnvironment;
class NxStrategyScriptBlockReferences;

class NxLumenApp : public NxAppDatabase, public NxCommandTarget {
public:
    NxLumenApp();
    ~NxLumenApp() override;

    // The exit code of a start-up that ended at a failed step.
    static constexpr int kStartupFailed = 1;

    // Starts the program with its command-line arguments and returns the exit code: the
    // start-up steps in order (the tag-database library version, the definition files of the
    // program folder's def/), each failure shown through the message service and ending the
    // start-up with kStartupFailed; 0 when every step passed.
    int Run(const QStringList& arguments);

    // ---- Start-up and shut-down (NxLumenAppStartup.cpp) ----

    // Makes the main window; the user interface installs it. Without one, Run ends after the
    // definitions (batch mode and tests).
    using MainFrameFactory = std::function<std::unique_ptr<NxMainFrameSeam>()>;
    void SetMainFrameFactory(MainFrameFactory factory) { m_makeMainFrame = std::move(factory); }
    // The main window while it exists, else null.
    NxMainFrameSeam* GetMainFrame() const { return m_pMainFrame.get(); }
    // The interactive part of the start-up: the main window, Configure mode, the file named on
    // the command line through ProcessCommandLine (no splash; when it opens nothing the program
    // ends) or the splash and the last documents; the event loop, the shut-down; the exit code.
    int RunMainWindow(const QStringList& files);
    // Opens a file through the template of its kind (".idb"/".cdb" strategy, ".isb"
    // subroutine, ".cht" chart); null when it did not open. A watch window file (".wth") is no
    // strategy: it opens as a watch window (OpenGivenWatchWindow) and answers null.
    virtual NxDocument* OpenDocumentFile(const std::string& path);
    // The shut-down: writes the start-up parameters, the recent-file list (not in batch mode),
    // closes the Find and Replace windows; returns the exit code (the batch result in batch mode).
    int ExitInstance();
    // 1 once the main window has accepted the close request.
    int IsClosing() const { return m_bClosing; }
    void SetClosing(int closing) { m_bClosing = closing; }

    // ---- Services and first commands (NxLumenAppServices.cpp) ----

    // The open chart (id 0 up) or subroutine (below -1) document of the flowchart id; null for
    // -1 and for an id no open document has.
    NxFlowchartDocument* FindFlowchartDoc(int id) const;

    // The modeless Find and Replace windows: one of the two at a time, and only while a
    // strategy or a subroutine is open. The values go to the window.
    using FindWindowFactory = std::function<NxFindWindowSeam*(NxFindWindowSeam::Kind, int, int, int)>;
    void SetFindWindowFactory(FindWindowFactory factory) { m_makeFindWindow = std::move(factory); }
    // Whether the user interface makes Find and Replace windows.
    bool HasFindWindows() const { return static_cast<bool>(m_makeFindWindow); }
    // The window opened; null when none was (one is open already, or nothing to search).
    NxFindWindowSeam* OpenFindDialog(int a, int b, int c);
    NxFindWindowSeam* OpenReplaceDialog(int a, int b, int c);
    NxFindWindowSeam* GetFindWindow() const { return m_pFindWindow; }
    NxFindWindowSeam* GetReplaceWindow() const { return m_pReplaceWindow; }
    // A Find or Replace window closed: the application forgets it.
    void OnFindWindowClosed(NxFindWindowSeam* window);
    void DestroyFindWindowsOfSubroutine(int subroutineId) override;

    // New Chart: the Add New Chart dialog; on OK the chart item, its document (saved at
    // once beside the strategy) and scope; the strategy then needs compiling.
    void OnNewChart();

    // Drawing tools: 0 select, 1 action block, 2 condition block, 3 continue block, 4 connect,
    // 5 text, 6 breakpoint, 7 script block, 8 pan, 9 sync block.
    enum Tool {
        toolSelect,
        toolAction,
        toolCondition,
        toolContinue,
        toolConnect,
        toolText,
        toolBreakpoint,
        toolScript,
        toolPan,
        toolSync
    };
    int GetCurrentTool() const { return m_nCurrentTool; }
    void SetCurrentTool(int tool) { m_nCurrentTool = tool; }
    // A tool command: the active flowchart view first ends a connection line being drawn
    // (except for the breakpoint tool), then the tool becomes current.
    void SelectTool(int tool);
    void OnToolActionBlock() { SelectTool(toolAction); }
    void OnToolScriptBlock() { SelectTool(toolScript); }
    void OnToolSyncBlock() { SelectTool(toolSync); }
    void OnToolConditionBlock() { SelectTool(toolCondition); }
    // Ends the connection line the active document window's view is drawing, when that view
    // is a flowchart view.
    virtual void EndConnectionDrawing();
    // Load Last Mode: flips the option.
    void OnToggleLoadLastMode() { SetLoadLastMode(GetLoadLastMode() ? 0 : 1); }

    // ---- Command routing and the application's commands (NxLumenAppCommands.cpp) ----
    // Updates in NxLumenAppCommandUpdates.cpp.

    // True when a strategy document is open.
    bool IsStrategyOpen() const { return GetStrategyDoc() != nullptr; }
    // The flowchart id of the active document when it is a chart or a subroutine, else -1.
    int GetActiveFlowchartId() const;
    // The frame of the active document window, or null: the main window's answer.
    virtual NxFrame* GetActiveFrame() const;
    // The document of the active frame's view, or null.
    NxDocument* GetActiveDocument() const override;
    // Runs a command along the route: the active view, its document and template, the active
    // frame, then the application. False when nobody handles it.
    bool RouteCommand(uint32_t id);
    // Asks the state of a command along the same route. When no update handler answers, the
    // command is enabled exactly when some target on the route has a handler for it.
    void RouteUpdate(NxCmdUI& ui);

    // The display-format bits.
    static constexpr uint32_t kHexIntegers = 0x1;
    static constexpr uint32_t kHexStrings = 0x2;
    static constexpr uint32_t kBinaryIntegers = 0x4;
    void OnHexIntegerDisplay();
    void OnBinaryIntegerDisplay();
    void OnHexStringDisplay();
    // The settings key Reset Dialog Positions deletes.
    static constexpr const char* kDialogsKey = "Software\\Velkor\\Zel Control\\Dialogs";
    void OnResetDialogPositions();
    void OnMinimalDebug();
    void OnFullDebug();
    void OnRegenerateReferenceCounts();

    // ---- Strategy file commands (NxLumenAppFileCommands.cpp) ----

    static constexpr const char* kLastDirectoryValue = "Last Directory";
    void OnFileNew();
    void OnFileOpen();
    // Opens a strategy file as Open Strategy does after its dialog: the title loses ".idb",
    // then Configure mode. Null when it did not open.
    NxDocument* OpenStrategyFile(const std::string& path);
    void OnFileCloseStrategy();
    void OnFileSaveStrategy();
    void OnFileSaveAs();
    void OnSubroutineSaveAll();
    void OnSubroutineNew();
    void OnSubroutineOpen();
    void OnArchiveStrategy();
    // "Export All Points to CSV..." (our command): every configured point of every I/O unit
    // in a CSV file that can be edited into a relocation list.
    void ExportAllPointsToCsv();
    // Writes the point lines of the open strategy to the file; false when it cannot be created.
    bool WritePointsCsv(const std::string& path);

    // ---- Mode and debug commands (NxLumenAppModeCommands.cpp) ----

    // Configure, Debug, Online: the mode word first, then the strategy's
    // mode change; a refusal runs the command of the mode to return to.
    void OnModeConfigure() override;
    void OnModeDebug() override;
    void OnModeOnline() override;
    void OnDebugRun();
    void OnDebugStop();
    void OnClearRam();
    void OnDownloadStrategy();
    void OnMessageViewer();
    // Recent watch windows (NxCommandId::kFirstRecentWatch to kLastRecentWatch).
    void OnRecentWatchWindow(int commandId);

    // Opens or activates the watch window of the file and enters the path in the strategy's
    // recent watch list; answers the window's title, empty when the file could not be opened
    // (or no watch windows are installed).
    virtual NxLumenString OpenWatchWindowFile(const NxLumenString& path);
    // Watch > Open...: the files the user chooses, each opened or activated; answers the title of
    // the last one, empty when none opened.
    NxLumenString OpenWatchWindows();
    // A watch window file named on the command line or dropped: opened as Watch > Open opens it
    // while a strategy is in Debug mode; otherwise refused with a message naming the file, the
    // open strategy left as it is. True when the window opened.
    bool OpenGivenWatchWindow(const NxLumenString& path);
    // Watch > New...: a new watch window, named by the user.
    void OnNewWatchWindow();
    // Watch > Close: closes the watch window the user worked in last.
    void OnCloseWatchWindow();
    // The watch windows' template the user interface installs; null until then.
    void SetWatchTemplate(std::unique_ptr<NxWatchTemplateSeam> watchTemplate);
    NxWatchTemplateSeam* GetWatchTemplate() const { return m_pWatchTemplate.get(); }
    bool HasWatchWindows() const { return m_pWatchTemplate != nullptr; }
    // Reopens the strategy's watch windows at a Debug-mode entry, offering archived copies
    // of files no longer at their stored places.
    void ReopenWatchWindows(CStrategyDoc& strategy);

    // Set by a Debug-mode entry that downloaded the strategy; the Debug command clears it
    // first and starts the strategy after a download when the strategy asks for it.
    int GetJustDownloaded() const { return m_bJustDownloaded; }
    void SetJustDownloaded(int downloaded) { m_bJustDownloaded = downloaded; }
    // Run starts the strategy with the engine's defaults set first.
    int GetSetFactoryDefaults() const { return m_bSetFactoryDefaults; }

    // Makes the debugger engine of a Debug-mode entry; tests install their own.
    using DebugDudeFactory = std::function<std::unique_ptr<NxDebugDude>()>;
    void SetDebugDudeFactory(DebugDudeFactory factory) { m_makeDebugDude = std::move(factory); }
    std::unique_ptr<NxDebugDude> MakeDebugDude() const;

    // ---- Compile commands (NxLumenAppCompileCommands.cpp) ----

    void OnCompileActiveView();
    void OnCompileChanges();
    void OnCompileAll();
    void OnCompileDownloadFile();

    // ---- Chart copy (NxLumenAppChartCopy.cpp) ----

    // Chart > Copy: a new chart holding a copy of an existing one.
    void OnChartCopy();

    // ---- Settings (NxLumenAppSettings.cpp) ----

    NxStartupParameters& GetStartupParameters() { return m_StartupParameters; }
    // The page set-up of flowchart printing: the defaults at every start, never stored.
    NxPageSetup& GetPageSetup() { return m_PageSetup; }
    // The seventeen start-up parameters in table order from "Startup Parameters"; a missing key
    // or value leaves the default. A number takes the first 4 bytes of a value of any type.
    void ReadStartupParameters();
    // The first fourteen, in the same order; a failed write is skipped.
    void WriteStartupParameters();
    // "Documents": deleted, then the open strategy (".idb") and the visible subroutine windows
    // (".isb") with their count.
    void SaveOpenDocumentList();
    // Opens the strategy and the subroutines that "Documents" names and that still exist.
    void ReopenLastDocuments();

    // The recent-file list of the File menu (most recent first, at most 10): strategy files
    // (".idb" in any case) only. Kept in the settings at exit, except in batch mode.
    static constexpr int kMaxRecentFiles = 10;
    void AddToRecentFileList(const std::string& path) override;
    const std::vector<std::string>& GetRecentFileList() const { return m_lstRecentFiles; }
    void LoadRecentFileList();
    void SaveRecentFileList();

    // Options: the "Zel Control Options" sheet on the program-wide settings; on OK all
    // ten are taken, in Debug mode only the three of the debugger. The user interface installs
    // the sheet (answering 1 for OK); without one the command does nothing.
    using OptionsSheetRunner = std::function<int(NxApplicationOptions&, int debugMode)>;
    void SetOptionsSheetRunner(OptionsSheetRunner runner) { m_runOptionsSheet = std::move(runner); }
    void OnOptions();
    // Whether the user interface has the options sheet.
    bool HasOptionsSheet() const { return static_cast<bool>(m_runOptionsSheet); }
    NxApplicationOptions GetApplicationOptions();
    void SetApplicationOptions(const NxApplicationOptions& options, bool debuggerOnly);

    // ---- Open documents ----
    // Until the document templates keep them (and in tests) the answers come from overrides.

    // The open strategy: the strategy template's document (one at a time), or null.
    CStrategyDoc* GetStrategyDoc() const override;
    NxStrategyMultiDocTemplate& GetStrategyTemplate() const { return *m_pStrategyTemplate; }
    // The chart template and the open chart document of the chart with this id among its
    // documents, or null.
    NxDocTemplate* GetChartTemplate() const override { return m_pChartTemplate.get(); }
    CChartDoc* FindChartDoc(int chartId) const override;
    // ---- Subroutine documents (NxLumenAppDocuments.cpp) ----

    // The template that creates, opens and keeps the subroutine documents.
    NxSubroutineMultiDocTemplate& GetSubroutineTemplate() const { return *m_pSubroutineTemplate; }
    // The open subroutine document with the flowchart id, or of the file at the path (compared
    // without regard to case), among the template's; null when none.
    CSubroutineDoc* FindSubroutineDoc(int subroutineId) const override;
    CSubroutineDoc* FindSubroutineDocByPath(const NxFileName& path) const override;
    CSubroutineDoc* FindSubroutineDocByName(const NxLumenString& name) const override;
    // The parameters of the open subroutine document with the flowchart id; null when none.
    const NxSubroutineParameters* FindSubroutineParameters(int subroutineId) const override;
    NxDocTemplate* GetSubroutineDocTemplate() const override;

    // ---- Included instructions (NxLumenAppIncludes.cpp) ----
    // The hooks of the documents, answered by NxIncludedInstructions.

    int AddInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction,
                                int addReference) override;
    void RemoveInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction) override;
    int ReloadInstructionFiles(int kind, int documentId) override;
    int ResolveSubroutineFiles(int reload) override;
    void UnloadIncludedDefinitions(int documentId) override;

    // ---- Reference bookkeeping of a saved chart or subroutine (NxLumenAppReferences.cpp) ----

    void RebuildScopeReferences(int scopeKind, int scopeId) override;

    // ---- Files (NxLumenAppFile.cpp) ----

    // Save All: every open chart document, the strategy under its path, then every open
    // subroutine document. In Debug mode the blocks then show the breakpoints the engine still
    // holds (a store takes the marks off).
    void OnFileSaveAll() override;
    void RestoreBreakpointMarksAfterStore();

    // ---- Permanent storage (NxLumenAppPermanentStorage.cpp) ----

    // Stores the strategy the engine runs into its permanent storage with a reply time-out of
    // 120000 ms (the previous one restored). Unless silent it refuses while tasks run and
    // shows a progress window. 1 on success or without a strategy in Debug mode, else 0
    // (each failure shown).
    int StoreStrategyInPermanentStorage(int silent, int connection);

    // ---- Code locations (NxLumenAppCodeLocations.cpp) ----

    // The open strategy's included subroutine that the engine knows by the name; -1 without a
    // strategy or such a subroutine.
    int FindIncludedSubroutineId(const NxLumenString& name) const override;
    // "%d_%d %d" (chart, block, line): the block's name in the chart, or "Block Id: <id>".
    // "&name.%d %d": "Sub: <name> - Block: <block>" with the subroutine's file title for a short
    // name, or "Sub: <name> - Block Id: <id>" when the subroutine is not open or has no such
    // block.
    int FormatCodeLocation(const NxLumenString& location, NxLumenString& text) const override;

    // ---- Definitions at start-up (NxLumenAppDefinitions.cpp) ----

    // The folder of the definition files: "def/" in the program folder, as a native path (it is
    // the system's folder, never stored in a strategy, and may hold letters the code page cannot).
    QString GetDefinitionFolder() const;
    // The definition steps of the start-up, in order; each shows its own message and the
    // first failure (0) ends the start-up: the tag-database library version, the unit type
    // columns, then every definition file of the folder. The folder is a native path; the
    // NxFileName forms of these steps take a model path.
    int LoadStartupDefinitions(const QString& folder);
    int LoadStartupDefinitions(const NxFileName& folder) {
        return LoadStartupDefinitions(folder.ToNativePath());
    }
    // 1 when the loaded tag-database library is the version the program was built for;
    // otherwise shows which was loaded and which was expected, and 0.
    int CheckTagDatabaseVersion();
    // Reads the column names from the header of the folder's I/O unit type file; 0 when the
    // file does not open or its header cannot be read. Shows nothing itself.
    int ReadUnitTypeColumns(const QString& folder);
    int ReadUnitTypeColumns(const NxFileName& folder) { return ReadUnitTypeColumns(folder.ToNativePath()); }
    // Loads every definition file of the folder into the definition lists, in their fixed
    // order, checking the check words of the checked files. At the first file that cannot be
    // loaded or was altered it shows why and returns 0 (what was loaded stays in the lists).
    int LoadDefinitionFiles(const QString& folder);
    int LoadDefinitionFiles(const NxFileName& folder) { return LoadDefinitionFiles(folder.ToNativePath()); }
    // The script editor's language: "VelkScript.ini" in the common data folder's
    // "Velkor/Zel Project" when it is there, else the one in the definition folder. A file that
    // is missing or damaged shows one message and leaves the editor without colours; the
    // start-up goes on.
    void LoadScriptLanguage();
    // Where LoadScriptLanguage reads the file.
    QString GetScriptLanguagePath() const;
    const NxScriptLanguage& GetScriptLanguage() const { return m_ScriptLanguage; }

    // ---- Strategy build ----

    // What the instruction code emitter reads of the open documents; installed for the
    // application's lifetime.
    NxInstructionEmitEnvironment& GetInstructionEmitEnvironment() { return *m_pEmitEnvironment; }

    // ---- Command line and batch mode (NxLumenAppBatch.cpp, NxLumenAppBatchCommands.cpp) ----

    // The batch exit codes this program adds to the command numbers.
    static constexpr int kBatchNoDownloadFileNumber = 74; // the download file failed without a number
    static constexpr int kBatchResultsFileFailed = 75;    // the results file could not be opened
    static constexpr int kBatchArchiveFailed = 76;        // a one-command run could not archive
    static constexpr int kBatchNothingDumped = 77;        // "/xml" wrote no chart
    static constexpr int kBatchArgumentNotInCodePage = 78; // an argument the code page cannot hold

    // The text after the program path: the arguments joined by blanks, each as given and
    // converted once to the code page; only the file path of field 1 and the command file after
    // "/f" are quoted, when they hold a blank. refusedIndex (when given) receives the index of the
    // first argument with a character the code page cannot hold (shown there as '?'), else 0.
    static std::string JoinCommandLine(const QStringList& arguments, qsizetype* refusedIndex = nullptr);
    // Whether the arguments (the program path first) run in batch mode: a strategy followed by
    // a command. The program asks before it makes its user interface: a batch run needs no
    // display.
    static bool IsBatchCommandLine(const QStringList& arguments);
    // Ends a batch run whose argument (at the index) holds a character the code page cannot
    // hold, before anything runs: the reason on the error output; the strategy path's refusal
    // answers kBatchStrategyNotOpened, any other argument kBatchArgumentNotInCodePage.
    static int RefuseBatchArgument(const QStringList& arguments, qsizetype index);
    const std::string& GetCommandLine() const { return m_strCommandLine; }
    void SetCommandLine(const std::string& line) { m_strCommandLine = line; }

    // The batch number of the last step (0 success) and its message.
    int GetBatchErrorNumber() { return GetBatchResultCode(); }
    const NxLumenString& GetBatchMessage() const { return GetLastErrorText(); }

    // Runs the command line: a single path opens that file for the user and answers 1 (an empty
    // path opens nothing and answers 1 too); a strategy with a command (or "/f" and a command
    // file) runs in batch mode and answers 0, the program then ends with the batch number.
    int ProcessCommandLine();
    // Every line of the command file against the open strategy, reported to the results file.
    void RunCommandFile(std::string path, FILE* results);
    // One batch command against the open strategy (null argument: none was given); its result
    // lines go to the results file when one is given. 1 when it succeeded.
    int RunBatchCommand(const char* command, const char* argument, FILE* results);
    // The first part of a command's result line.
    static NxLumenString BatchCommandText(const std::string& command, const char* argument);
    // The path the single-file mode opens for the path given: a chart (".cht") is opened
    // through the first "*.idb" of its own folder; empty when there is none.
    static std::string ResolveSingleFilePath(const std::string& path);
    // The end of a batch run: the strategy saved when a command changed it, then closed.
    void CloseBatchStrategy();

    // ---- Help and number display (NxLumenAppHelp.cpp) ----

    // The help command that opens one topic.
    static constexpr unsigned kHelpContext = 1;
    // Opens help: the command with its data (a topic for kHelpContext). Until the help viewer
    // exists the request goes to the handler set with SetHelpHandler, if any.
    void WinHelp(uint32_t data, unsigned command);
    void SetHelpHandler(std::function<void(uint32_t data, unsigned command)> handler) {
        m_helpHandler = std::move(handler);
    }

    // The number display format flags that dialogs copy when they open: 0x1 integers in
    // hexadecimal, 0x2 strings as hexadecimal bytes, 0x4 integers in binary.
    uint32_t GetDisplayFormat() const { return m_nDisplayFormat; }
    void SetDisplayFormat(uint32_t flags) { m_nDisplayFormat = flags; }

protected:
    const NxCommandTable& GetCommandTable() const override;

private:
    static std::unique_ptr<NxSubroutineMultiDocTemplate> MakeSubroutineTemplate();
    // The handlers too small for a file of their own, and the update handlers.
    void OnStrategyProperties();
    void OnStrategyOptions();
    void OnStrategyInformation();
    void OnOpenStrategyFolder();
    void OnFind();
    void OnReplace();
    void OnConfigureControlEngines();
    void OnConfigureIo();
    void OnConfigureVariables();
    void OnDefaultProperties();
    void OnOpenChart();
    void OnAppAbout();
    void OnHelpUserInterface();
    void OnCommandReference();
    void OnBrowseManuals();
    void OnToggleLoadLastStrategy() { GetStartupParameters().loadLastStrategy ^= 1; }
    void OnToggleFactoryDefaults() { m_bSetFactoryDefaults ^= 1; }
    void OnToggleSubroutineStepping();
    void UpdateDrawingTool(NxCmdUI& ui);
    void UpdateSyncTool(NxCmdUI& ui);
    // Chart > Delete: Configure mode with an active chart window other than Powerup's.
    void UpdateChartDelete(NxCmdUI& ui);
    void UpdateModeItem(NxCmdUI& ui);
    void UpdateOpenNotDebug(NxCmdUI& ui);
    void UpdateOpenConfigureOnly(NxCmdUI& ui);
    void UpdateOpenNotOnline(NxCmdUI& ui);
    void UpdateVariables(NxCmdUI& ui);
    void UpdateSubroutinesIncluded(NxCmdUI& ui);
    void UpdateSubroutineOpen(NxCmdUI& ui);
    void UpdateCompileActiveView(NxCmdUI& ui);
    void UpdateCompileChanges(NxCmdUI& ui);
    void UpdateCompileAll(NxCmdUI& ui);
    void UpdateCompileDownloadFile(NxCmdUI& ui);
    void UpdateDebugOnly(NxCmdUI& ui);
    void UpdateRunStop(NxCmdUI& ui);
    void UpdateWatchClose(NxCmdUI& ui);
    void UpdateDisplayFormat(NxCmdUI& ui);
    void UpdateMessageViewer(NxCmdUI& ui);
    void UpdateDebugLevel(NxCmdUI& ui);
    void UpdateFind(NxCmdUI& ui);
    void UpdateReplace(NxCmdUI& ui);
    void UpdateSubroutineStepping(NxCmdUI& ui);
    void UpdateFactoryDefaults(NxCmdUI& ui);
    void UpdateRecentWatch(NxCmdUI& ui);
    void UpdateStrategyOrSubroutine(NxCmdUI& ui);
    // The title of a document for the compile items: each "*" a blank, trimmed.
    static std::string CompileTitle(const NxDocument& document);
    // The batch road of Run: the batch services, the command line, the strategy saved and
    // closed, the shut-down; the batch number.
    int RunBatch();
    // The commands of their own files; each starts from the frame's number and message.
    int BatchCreateDownloadFile(bool withEngine);
    int BatchDumpCharts(const char* argument, NxLumenString& commandText);
    int BatchAddVariable(const char* argument);
    int BatchVariableAccess(const std::string& command, const char* argument);
    int BatchChannelAccess(const std::string& command, const char* argument);
    int BatchMoveModule(const char* argument);
    int BatchMovePoint(const char* argument);

    std::unique_ptr<NxInstructionEmitEnvironment> m_pEmitEnvironment;
    // The script-block walks the database calls on adds, removals and renames.
    std::unique_ptr<NxStrategyScriptBlockReferences> m_pScriptReferences;
    std::unique_ptr<NxSubroutineMultiDocTemplate> m_pSubroutineTemplate = MakeSubroutineTemplate();
    std::unique_ptr<NxFlowchartMultiDocTemplate> m_pChartTemplate;
    std::unique_ptr<NxStrategyMultiDocTemplate> m_pStrategyTemplate;
    std::unique_ptr<NxWatchTemplateSeam> m_pWatchTemplate;
    std::function<void(uint32_t, unsigned)> m_helpHandler;
    std::string m_strCommandLine;
    NxStartupParameters m_StartupParameters;
    NxScriptLanguage m_ScriptLanguage;
    NxPageSetup m_PageSetup;
    std::vector<std::string> m_lstRecentFiles;
    MainFrameFactory m_makeMainFrame;
    OptionsSheetRunner m_runOptionsSheet;
    FindWindowFactory m_makeFindWindow;
    NxFindWindowSeam* m_pFindWindow = nullptr;    // owned by the user interface
    NxFindWindowSeam* m_pReplaceWindow = nullptr; // owned by the user interface
    int32_t m_nCurrentTool = toolSelect;
    int32_t m_bJustDownloaded = 0;
    int32_t m_bSetFactoryDefaults = 0;
    DebugDudeFactory m_makeDebugDude;
    std::unique_ptr<NxMainFrameSeam> m_pMainFrame;
    int32_t m_bClosing = 0;
    uint32_t m_nDisplayFormat = 0;
};

// The one application object, or null while none exists.
NxLumenApp* NxGetApp();
