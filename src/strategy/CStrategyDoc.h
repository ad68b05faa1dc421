#pragma once
// The open strategy document: what belongs to the strategy as a whole (its options, control
// engines, included subroutine and extension files, ports, breakpoint slots, pending changes,
// the layout of its workspace pane and its mode). The items live in the strategy database; the
// document's own members are kept in its settings file (Serialize). A headless document: the
// windows it asks for go through the strategy UI hooks.
//
// One class in several files by topic: each section below names the CStrategyDoc<Topic>.cpp
// that defines it, and a topic's state is grouped in a part the document owns. A new topic
// adds its section, its file and, where it has state, its part.

#include "charts/CChartDoc.h"
#include "core/NxFileName.h"
#include "core/NxLumenDefaults.h"
#include "core/NxLumenItemList.h"
#include "database/NxControllerListEdit.h"
#include "database/NxStrategyDocumentSeam.h"
#include "database/NxVintraController.h"
#include "io/NxIoDocumentSeam.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "items/NxPublicAccessDocumentSeam.h"
#include "platform/docview/NxDocument.h"
#include "platform/system/NxFileLock.h"
#include "strategy/CStrategyDocChanges.h"
#include "strategy/CStrategyDocSettings.h"
#include "strategy/NxBreakpointRecord.h"

#include <QDateTime>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class LoggingProgressWindow;
class NxChannelRenumbering;
class NxFlowchartDocument;
class NxModeMenu;
class NxRichTextDocument;
class NxTextFileWriter;
struct NxCmdUI;
class NxControllerList;
class NxControllerPorts;
class NxDebugDudeSeam;
class NxDeletedItemList;
class NxLumenPort;
class NxPublicAccessRepresentationList;
class NxStrategyTree;
class CSubroutineDoc;
class NxExternalDefInfo;
class NxStrategyViewSeam;
class NxSubroutineInfo;

class CStrategyDoc : public NxDocument,
                     public NxStrategyDocumentSeam,
                     public NxPublicAccessDocumentSeam,
                     public NxDeletedItemsDocumentSeam,
                     public NxIoDocumentSeam {
public:
    CStrategyDoc();
    CStrategyDoc(const CStrategyDoc&) = delete;
    CStrategyDoc& operator=(const CStrategyDoc&) = delete;
    ~CStrategyDoc() override;

    // ---- Document framework (CStrategyDoc.cpp) ----

    // 1 when the path is in the strategy's included-subroutine list (compared without regard
    // to case), copying the entry into info when given; else 0.
    int FindIncludedSubroutine(const NxFileName& path, NxSubroutineInfo* info = nullptr) override;
    // The open document of the included subroutine with the entry id, or null (it is never
    // opened here); entry is the list's own entry with that id, null when none has it.
    CSubroutineDoc* FindSubroutineDocById(int subroutineId, NxSubroutineInfo** entry);
    // The id of the included subroutine the control engine knows by the name: its short name
    // while short names are used, else its name, both as code words (non-alphanumerics "_",
    // compared without regard to case: "Fill Tank" is the engine's "Fill_Tank"); -1 when none.
    int FindIncludedSubroutineId(const NxLumenString& name) const;
    // The included subroutine with that short name, or null.
    NxSubroutineInfo* FindIncludedSubroutineByShortName(const NxLumenString& shortName) const;
    // Marks the included subroutines the last build compiled as downloaded; with keep 0 the
    // others as not downloaded, with keep 1 they stay as they were.
    void MarkDownloadedSubroutines(int32_t keep);

    // The included subroutines and the external action and condition files, in name order.
    using SubroutineList = NxLumenItemList<NxSubroutineInfo>;
    using ExternalDefList = NxLumenItemList<NxExternalDefInfo>;
    SubroutineList& GetIncludedSubroutines() const { return *m_pIncludedSubroutines; }
    ExternalDefList& GetExternalActionFiles() const { return *m_pExternalActions; }
    ExternalDefList& GetExternalConditionFiles() const { return *m_pExternalConditions; }
    // The included extension files and subroutine files (each element named by the full path),
    // filled as the files load; not kept in the settings file.
    using FileList = NxLumenObjectList<NxLumenObject>;
    FileList& GetIncludedExtensionFiles() const { return *m_pIncludedExtensionFiles; }
    FileList& GetIncludedSubroutineFiles() const { return *m_pIncludedSubroutineFiles; }
    // Re-attaches the calls of the chart (1) or subroutine (2) to the current definitions
    // (NxIncludedInstructions); 1 when a call was marked invalid.
    int RelinkExternalInstructions(int ownerKind, int documentId) override;
    // The calls of the subroutine in the open charts follow its new entry (id -1: removed).
    void PropagateSubroutineChange(const NxSubroutineInfo& entry);
    // The workspace tree while the strategy view has one; null otherwise. The view hands it
    // over when it has built it and takes it back (null) when it is destroyed.
    NxStrategyTree* GetStrategyTree() override;
    void SetStrategyTree(NxStrategyTree* tree) { m_pStrategyTree = tree; }
    // Whether the tree still wants the strategy's nodes: set while the document is new (each
    // open or new strategy makes one), cleared by the strategy view once it has filled them.
    int GetTreeNeedsFilling() const { return m_bTreeNeedsFilling; }
    void SetTreeNeedsFilling(int needs) { m_bTreeNeedsFilling = needs; }
    // Opens the chart with that id (OpenChart with its name); null when the strategy has no
    // such chart or the chart cannot be opened.
    CChartDoc* OpenChartById(int chartId, int flag) override;
    // Redraws every view of the strategy.
    void UpdateAllViews() override;

    // ---- Changes since the last save (CStrategyDocChanges.cpp) ----

    // Set when a re-inserted item's name changed; the next save marks every chart for
    // recompilation and clears it.
    int GetRenamedItemFlag() const { return m_Changes.m_bItemRenamed; }
    void SetRenamedItemFlag(int renamed) override { m_Changes.m_bItemRenamed = renamed; }
    // The strategy must be compiled before the next download (1 from construction on).
    int GetNeedsCompile() const { return m_Changes.m_bNeedsToBeCompiled; }
    void SetNeedsCompile(int needsCompile) override { m_Changes.m_bNeedsToBeCompiled = needsCompile; }

    // The modified flag of the document (the next close asks to save). Setting it puts one
    // "*" after the title, clearing it takes every "*" away.
    int IsModified() const override { return NxDocument::IsModified(); }
    void SetModifiedFlag(int modified = 1) override;

    // Lists the chart among those whose reference data changed (once per id), marks the
    // document modified and answers 1. The instructions' reference bookkeeping calls it.
    int AddChangedChart(int chartId) override;
    int IsChartChanged(int chartId) const;
    int RemoveChangedChart(int chartId) override;
    const std::vector<int>& GetChangedCharts() const { return m_Changes.m_ChangedCharts; }

    // ---- Public access (CStrategyDocPublicAccess.cpp) ----

    // The strategy's public-access representations in the order added; null while the
    // strategy has none (the list may be absent).
    NxPublicAccessRepresentationList* GetPublicAccessList() const override {
        return m_pPublicAccessList.get();
    }
    void SetPublicAccessList(std::unique_ptr<NxPublicAccessRepresentationList> list) override;

    // ---- Title, mode, defaults and debugging (inline) ----

    std::string GetTitle() const override { return NxDocument::GetTitle(); }
    int GetMode() const override { return m_nMode; }
    void SetMode(int mode);
    // The application's menu of the current mode; null for a mode without one.
    NxModeMenu* GetDefaultMenu() const;
    // The strategy's flowchart defaults: a copy of the program-wide record, kind 1.
    const NxLumenDefaults& GetDefaults() const override { return m_Defaults; }
    NxLumenDefaults& GetDefaults() { return m_Defaults; }

    // ---- Services (CStrategyDocServices.cpp) ----

    // The 16 breakpoint slots. Add stores the record in the first free slot and answers its
    // index, -1 when none is free (it does not look for an equal record: Find first). Find
    // answers the first slot equal in all four fields, -1 when none.
    int AddBreakpoint(const NxBreakpointRecord& record);
    int FindBreakpoint(const NxBreakpointRecord& record) const;
    NxBreakpointRecord GetBreakpoint(int index) const;
    // The 16 slots themselves, for the engine to read its breakpoints into.
    NxBreakpointRecord* GetBreakpointRecords() { return m_Breakpoints.data(); }
    // Frees the slot (kind 0, ids -1).
    void FreeBreakpoint(int index);
    // Frees the first slot equal to the record in all four fields: 1, or 0 when none is (nothing
    // changes). Neither the blocks' marks nor the modified flag change: callers see to those.
    int RemoveBreakpoint(NxBreakpointRecord record);
    // Debug > Breakpoints...: the breakpoints dialog, in Debug mode only.
    void EditBreakpoints();
    int GetBreakpointCount() const;
    int HasBreakpointsIn(int ownerId) const;
    // Switches the breakpoints of every chart that holds a breakpoint slot on again in the
    // control engine, once per chart; the debugger engine calls it after the engine had to
    // clear its memory.
    virtual void ResendChartBreakpoints();

    // Appends the whole file to the output in blocks of 120 bytes. A file that does not open or
    // a block written short is reported (the last-error text; a message outside batch mode,
    // batch result code 8 or 9 in it) and answers 0.
    int AppendFileToOutput(FILE* output, const NxFileName& path);

    // The workspace pane, recorded when it becomes active; null before.
    void SetStrategyView(NxStrategyViewSeam* view) { m_pStrategyView = view; }
    NxStrategyViewSeam* GetStrategyView() const { return m_pStrategyView; }

    // ---- Mode and download state (CStrategyDocDownloadState.cpp) ----

    // Leaves the current mode and enters newMode (0 Configure, 1 Debug, 2 Online): stops the
    // debugger engine when Debug mode is left, compiles, connects and downloads when it is
    // entered. True when the strategy is in the new mode afterwards, false when refused. The
    // work needs the debugger engine: the application does it through NxModeChangeSeam.
    virtual bool ChangeMode(int newMode);

    // The debugger's task status (window message 1076), in Debug mode only: kind 0 takes the
    // strategy's run status; any other kind leaves Debug mode for Online mode when online
    // changes are pending, else for Configure mode.
    void OnTaskStatus(int32_t kind, int32_t value);
    int GetStrategyRunning() const { return m_bStrategyRunning; }
    // Asked before Online mode is left for Configure mode with online changes pending: 1 to go
    // on (the online changes are then given up), 0 when the user stays in Online mode.
    int ConfirmLeaveOnlineChanges();
    // Gives up the online changes: every chart changed online needs a normal compile again,
    // the charts' online flags and the pending online changes are cleared
    // (CStrategyDocCharts.cpp).
    virtual void DiscardOnlineChanges();
    int GetOnlineChangesPending() const { return m_bOnlineChangesPending; }
    void SetOnlineChangesPending(int pending) override { m_bOnlineChangesPending = pending; }
    // The forced-download flag: set by the Download Strategy and Clear RAM commands around
    // their mode change, so that Debug mode is entered with a download even when the engine
    // holds the strategy already.
    int GetFullDownloadInProgress() const { return m_bFullDownloadInProgress; }
    void SetFullDownloadInProgress(int inProgress) { m_bFullDownloadInProgress = inProgress; }
    // Set by Clear RAM once the engine has emptied its memory, until the engine of this Debug
    // mode goes: the engine holds no strategy, so its charts and breakpoints are not asked.
    int GetEngineMemoryCleared() const { return m_bEngineMemoryCleared; }
    void SetEngineMemoryCleared(int cleared) { m_bEngineMemoryCleared = cleared; }
    // The names (file titles) of the subroutines the last build compiled into the run file.
    std::vector<NxLumenString>& GetCompiledSubroutines() { return m_lstCompiledSubroutines; }

    // ---- Settings (CStrategyDocSettings.cpp) ----

    // The strategy's own options and the layout of its workspace pane.
    CStrategyDocSettings& GetSettings() { return m_Settings; }
    const CStrategyDocSettings& GetSettings() const { return m_Settings; }
    int GetBackgroundDownload() const { return m_Settings.m_nBackgroundDownload; }
    // Takes 0 and 1; any other value is ignored.
    void SetBackgroundDownload(int32_t value);
    const std::vector<NxLumenString>& GetFindHistory() const { return m_Settings.m_arrFindHistory; }
    void SetFindHistory(const std::vector<NxLumenString>& history) { m_Settings.m_arrFindHistory = history; }
    // The "Strategy Options" sheet: the document takes the pages' values after OK.
    virtual void EditStrategyOptions();
    // The QA report of the commands the strategy uses. The report itself belongs to the reports
    // subsystem; until it exists nothing is written.
    virtual void WriteQaReport() {}

    // ---- Settings file (CStrategyDocSettingsFile.cpp) ----

    // The settings file: every member it keeps, schema 21 written, schemas 0 to 21 read. A
    // file of another class, of a newer schema, ending early or with data after its last
    // field raises the archive error. A pane docking record written by another docking
    // manager is skipped (the pane takes our default record).
    void Serialize(NxArchive& ar) override;
    // Whether a child window of the main window is maximised (false while no workspace pane is
    // recorded).
    int IsAnyChildMaximized() const;

    // ---- Controller ports (CStrategyDocPorts.cpp) ----

    // The record of port number 0 to 32 (the document's own); null above.
    NxLumenPort* GetPort(int number);
    // The serial I/O settings of a control-engine port: baud rate (230400 by default) and mode
    // word (-1 not configured for I/O, 0 ASCII, other values binary).
    int32_t GetPortBaudRate(int port) const;
    int32_t GetPortMode(int port) const;
    void SetPortBaudRate(int port, int32_t baudRate);
    void SetPortMode(int port, int32_t mode);
    NxControllerPorts& GetControllerPorts() override { return *m_pControllerPorts; }
    // The units widened by the tag-database load under way; the load clears it when it ends.
    NxChannelRenumbering& GetChannelRenumbering() override { return *m_pChannelRenumbering; }

    // ---- Deleted items and pending changes (CStrategyDocDeletedItems.cpp) ----

    // The items deleted since the last save, in name order.
    NxDeletedItemList& GetDeletedItems() override { return *m_pDeletedItems; }
    void AddDeletedItem(std::unique_ptr<NxLumenItem> item) override;
    int IsDeletedListEmpty() const;
    // Puts a copy of every deleted item that a document still refers to back into the strategy
    // scope (flag 1: except those only the chart refers to); the items stay on the list.
    void RestoreReferencedDeletedItems(int flag, int chartId);
    // Removes from the strategy scope the deleted items that are in it again, kind by kind,
    // releasing what they hold on their I/O units. The list stays as it is.
    void CommitDeletedItems();
    // The chart's save: its references folded in, the tag database saved with the stamp of
    // the chart file written beside the old one, the deletions committed; 0 when the database
    // save failed (the fold and the stamp are taken back).
    int CommitChartChanges(int chartId, const std::string& fileStamp) override;
    // The chart's changes are discarded: the deleted items only it referred to go back.
    void RestoreChartDeletedItems(int chartId) override;
    // Saves every open chart that refers to the item, then the strategy; false when any of
    // those saves failed (each failure was reported by its save).
    bool SaveWithReferringCharts(const NxLumenItem& item);
    // 1 when the caller must not go on: the user declined to reuse the name (position) of an
    // item deleted since the last save, or a save after Yes failed; 0 when it may (nothing
    // deleted there, or saved).
    int ConfirmReuseOfDeletedName(NxLumenString name, NxTypeMask kind) override;
    int ConfirmReuseOfDeletedLocation(NxTypeMask kind, int unitId, int position) override;

    // ---- Opening (CStrategyDocOpen.cpp) ----

    // Reads the settings file, takes the lock, opens the tag database, brings older strategies
    // up to date and reopens the charts that were open. 0 leaves nothing open (no tag
    // database, lock or chart document).
    int OnOpenDocument(const std::string& path) override;
    // The path with ".idb" appended unless it ends in ".idb" (any case; with cdbToo also
    // ".cdb"); a path of 4 characters or fewer always gets it.
    static std::string WithStrategyExtension(const std::string& path, bool cdbToo);
    // Analog points whose four scaling values are all 0.0 take their definition's range.
    void RepairAnalogScaling();
    // The definitions of the engines carried with the strategy that the default folder lacks
    // are copied there.
    void ImportControllerDefinitions();
    // The file of the strategy beside its tag database with another extension.
    NxFileName GetStrategyFileWithExtension(const char* extension) const;

    // ---- Finishing an interrupted save at opening (CStrategyDocRecovery.cpp) ----

    // Before the settings file is read: a ".$inf" beside it whose stamp the strategy's tag
    // database committed takes its place. 0 when it could not (reported).
    int RecoverSettingsFile(const NxFileName& strategyPath);
    // Every chart name must be able to become a file name in the strategy folder; the first
    // that cannot is reported and gives 0.
    int CheckChartNames(const std::vector<std::unique_ptr<NxLumenItem>>& charts) const;
    // With the lock held and the tag database open: a chart's ".$cht" whose stamp the database
    // committed takes the place of the chart file, any other ".$cht" and a leftover ".$inf" are
    // removed. 0 when a committed file could not be put in place (reported).
    int RecoverSavedFiles(const std::vector<std::unique_ptr<NxLumenItem>>& charts);

    // ---- Archives (CStrategyDocArchive.cpp) ----

    // A zip of every file of the strategy in "Archives" beside it, named after the strategy,
    // the kind (1 Download, 2 Archive, 3 Online, 4 Backup with the old version text) and the
    // time; its path, or empty when none was made. Batch runs write their lines to the log.
    NxLumenString ArchiveStrategy(int kind, const char* oldVersion, FILE* batchLog);
    // The tag database's backup before it converts an older file: 1 when made.
    int ArchiveStrategy(int kind, const NxLumenString& versionText) override {
        return ArchiveStrategy(kind, versionText.c_str(), nullptr).empty() ? 0 : 1;
    }
    // 1 from the copying of the charts until the archive is done.
    int IsArchiveInProgress() const { return m_Archive.m_bArchiveInProgress; }
    // The clock that names the archives (tests fix it); the local time when none is set.
    void SetArchiveClock(std::function<QDateTime()> clock) { m_Archive.m_Clock = std::move(clock); }

    // ---- Save As (CStrategyDocSaveAs.cpp) ----

    // Moves the strategy to the new path (".idb" added as opening adds it): an archive of the
    // current state, the tag database, settings file, charts and watch windows in the new
    // place, the open charts, lock and titles following. 0 for the same path (any case), when
    // a file that exists cannot be copied (reported; the strategy stays at its old path), when
    // the tag database cannot be written there, or when an open chart or the settings file
    // cannot be saved in the new place (reported by that save; the strategy has moved).
    int SaveStrategyAs(const std::string& newPath);

    // ---- Creating, saving and closing (CStrategyDocSave.cpp) ----

    // Asks for the new strategy's file (a folder holds one strategy), creates its tag database
    // and takes the lock; no settings file before the first save.
    int OnNewDocument() override;
    // The Save Strategy dialog when charts are modified, then SaveStrategy.
    int OnSaveDocument(const std::string& path) override;
    // Saves the strategy under its own path: settings file, put-back deleted items, tag
    // database, committed deletions. The settings file and the database change together (the
    // commit records the new settings file's stamp). 0 when something could not be written
    // (reported; the document stays modified) or for a path other than the document's.
    int SaveStrategy(const std::string& path);
    // Writes the settings file through its ".$inf" sibling on its own (closing, Save As); 0
    // when it could not be written (reported; the old file stays and so does the saved state).
    int WriteInfFile();
    // The settings file's two steps: written whole as ".$inf" (its stamp, or empty when it
    // failed), then put in place of ".inf" (0 when that failed). Both report their failures.
    std::string WriteSettingsSibling();
    int ReplaceSettingsFile();
    // Yes saves, No restores the flags and included lists last read or written, Cancel (0)
    // stops the caller.
    int SaveModified() override;
    void OnCloseDocument() override;
    // Command "&Save Strategy".
    void OnFileSaveStrategy();
    // Set from creation until the first Save Strategy command or chart commit.
    int IsNewStrategy() const { return m_Lifecycle.m_bNewStrategy; }
    void SetNewStrategy(int isNew) { m_Lifecycle.m_bNewStrategy = isNew; }

    // ---- Control engines (CStrategyDocControllers.cpp) ----

    // The active entry of the engine list, or null when none is (or it left the list).
    NxVintraController* GetActiveController() override;
    const NxVintraController* GetActiveEngine() const override;
    // Makes an engine of the list the active one; null for none. An engine that is not in the
    // list is refused (0).
    int SetActiveController(NxVintraController* engine);
    // "Configure Control Engines": the dialog over a copy of the engine list (the preselected
    // engine, or null, chosen in it by name), then the edit applied. 1 for OK, 2 for Cancel.
    int ConfigureControllers(const NxVintraController* preselected);
    // The dialog's record: a copy of the engine list, its entry equal to the active engine, the
    // workspace tree.
    NxControllerListEdit EditControllerList();
    // Applies the dialog's record when it ends: the strategy is marked modified when an edit
    // asked so; on OK the working list becomes the strategy's with its active engine, the tree
    // folder is rebuilt and every port's kind reset; on Cancel the tree shows the strategy's
    // own list again (and the port kinds are reset when an added engine had become active).
    void ApplyControllerListEdit(NxControllerListEdit& edit, bool accepted);

    // ---- Options the compilers read ----

    // The feature-flag word: 0x1 QA asserts, 0x2 legacy Ethernet I/O, 0x4 legacy HDD, 0x8
    // legacy Vintra, 0x40 and 0x10000 controller redundancy.
    uint32_t GetFeatureFlags() const { return m_nFeatureFlags; }
    // Bit 0x40: the strategy runs on a redundant pair of controllers.
    bool IsControllerRedundancyEnabled() const { return (m_nFeatureFlags & 0x40) != 0; }
    // ORs the bits in; a new bit marks the document modified. Bits are never cleared.
    void AddFeatureFlags(uint32_t bits) override {
        if ((m_nFeatureFlags | bits) == m_nFeatureFlags)
            return;
        m_nFeatureFlags |= bits;
        SetModifiedFlag(1);
    }
    // 0 Full Debug, 1 Minimal Debug (no "LINE.NUM" marks in the generated code).
    enum DebugLevel { FullDebug = 0, MinimalDebug = 1 };
    int GetDebugLevel() const { return m_nDebugLevel; }
    void SetDebugLevel(int level) { m_nDebugLevel = level; }
    // Set by the build when a used subroutine calls further subroutines: subroutines are then
    // compiled under their short names and called through their pointer words.
    int GetUseShortSubroutineNames() const override { return m_bUseShortSubroutineNames; }
    void SetUseShortSubroutineNames(int use) { m_bUseShortSubroutineNames = use; }

    // ---- Strategy build (CStrategyDocBuild.cpp) ----

    // The whole build: tags when needed, every chart and subroutine that needs it (all with
    // force), the run file. 1 on success; 0 on failure, cancellation or refusal.
    int CompileStrategy(int force);
    int CompileTags();
    int CompileCharts(int force, int namingChanged);
    int CompileSubroutines(int force, int namingChanged);
    // 1 when an existing subroutine code file was compiled under the other naming scheme.
    int SubroutineNamingChanged(int pointersNeeded);
    // Rebuilds the used-subroutine list; the pointers are needed when a used subroutine calls
    // further subroutines.
    void UpdateSubroutinePointerFlag();
    // Run before a single chart or subroutine compile: its calls must follow the naming scheme the
    // whole build would choose, so the pointer flag is recomputed from the current call tree.
    void CheckSubroutinesBeforeCompile() { UpdateSubroutinePointerFlag(); }
    void CollectUsedSubroutines();
    void AddCalledSubroutines(const NxLumenString& name);
    // The used-subroutine list of the last build: file titles of the included subroutines the
    // charts call, directly or through other subroutines, each once.
    const std::vector<NxLumenString>& GetUsedSubroutines() const { return m_lstCompiledSubroutines; }
    // The tag phase must run (the needs-compile flag of the strategy).
    int GetTagsNeedCompiling() const { return m_Changes.m_bNeedsToBeCompiled; }
    void SetTagsNeedCompiling(int needed) { m_Changes.m_bNeedsToBeCompiled = needed; }
    // Set with the tags flag by the debug-level commands; cleared by every successful build.
    int GetFullCompileRequired() const { return m_Build.m_bFullCompileRequired; }
    void SetFullCompileRequired(int required) { m_Build.m_bFullCompileRequired = required; }
    // The log window of the running build; null outside a build and in batch mode.
    LoggingProgressWindow* GetCompileProgress() const { return m_Build.m_pProgress.get(); }
    int IsBuilding() const { return m_Build.m_bBuilding; }
    // The folder of the strategy file (ending in a separator) and its title without extension.
    NxLumenString GetStrategyFolder() const;
    NxLumenString GetStrategyStem() const;

    // What the build asks of the document templates; tests override them. A chart or
    // subroutine document that is not open is opened (openedHere 1) and closed again with
    // CloseBuildDocument; null when it cannot be opened.
    virtual CChartDoc* OpenChartForBuild(int chartId, int& openedHere);
    virtual CSubroutineDoc* OpenSubroutineForBuild(const NxFileName& path, int& openedHere);
    virtual void CloseBuildDocument(NxFlowchartDocument& document);
    // The compile of one chart or subroutine into its code file; 1 on success. Until the chart
    // and subroutine compilers exist they answer 0.
    virtual int CompileChartDocument(CChartDoc& document, LoggingProgressWindow* progress);
    virtual int CompileSubroutineDocument(CSubroutineDoc& document, LoggingProgressWindow* progress);
    // The needs-compile flag and modification time stored in a subroutine file's head; 0 when
    // the head cannot be read.
    virtual int ReadSubroutineFileHeader(const NxFileName& path, int& needsCompile, int64_t& timestamp);
    // The subroutine names a chart's file lists; 0 when the file cannot be read.
    virtual int ReadChartSubroutines(const NxLumenString& chartName, std::vector<NxLumenString>& names);
    // The call-depth line of a chart in the run file's call tree ("%d &%s LOCAL.ALLOC").
    virtual int WriteChartCallDepth(CChartDoc& document, NxTextFileWriter& file);

    // ---- Run file (CStrategyDocRunFile.cpp) ----

    int WriteRunFileHead();
    int BuildRunFile();
    void WriteSubroutinePointerInit(NxTextFileWriter& file);
    // Writes the MD5 of every line but the stamp lines into the file's first ": CRCSTAMP" line;
    // 1 on success (also for a file without that line).
    static int StampCrc(const NxFileName& path);
    // The 32 digits of the file's checksum line; empty without one.
    static NxLumenString ReadCrcStamp(const NxFileName& path);
    // Copies the code of the subroutines the chart references and that are flagged for the
    // online change into the output; 1 on success.
    int AppendChangedSubroutines(NxTextFileWriter* output, NxFlowchartDocument* chart);
    // Appends the whole file through the writer, as AppendFileToOutput.
    int AppendFileToOutput(NxTextFileWriter& output, const NxFileName& path);

    // ---- Tag sections (CStrategyDocTagSections.cpp) ----

    int WritePersistentFile();
    int CollectPublicTagNames(NxTextFileWriter& file);
    int CheckRedundantIoUnits();
    int WriteTagDeclarations();
    int WritePidDeclarations(NxTextFileWriter& file);
    int WriteIoInitialisation();
    int WriteObjectArrays(NxTextFileWriter& file);
    int WriteConfigPorts(NxTextFileWriter& file);
    int WriteIoUnitEnables(NxTextFileWriter& file);
    int WriteIoUnitConfig(NxTextFileWriter& file);
    int WritePidConfig(NxTextFileWriter& file);
    int WriteEventReactionEnables(NxTextFileWriter& file);
    int WriteRunInitialValues(NxTextFileWriter& file);
    int WriteInitTask(NxTextFileWriter& file);
    void CheckInterruptEventReactions();
    int WriteDownloadInitFile();

    // ---- Download file (CStrategyDocDownloadFile.cpp) ----

    // Builds the strategy, then joins its files into the download file of the engine (null:
    // none); with closing commands the controller download file (.cdf), else the run-file
    // variant (.crf). 1 on success.
    int CreateDownloadFile(const NxVintraController* engine, int force, int withClosingCommands);
    NxLumenString GetDownloadFilePath(const NxVintraController* engine, int withClosingCommands) const;

    // ---- Charts, breakpoints and online state (CStrategyDocCharts.cpp) ----

    // Frees the slots of the owner (-1: all) with flag 0x1 and clears the blocks' marks in open
    // documents; flag 0x2 also tells the control engine.
    void ClearBreakpoints(int ownerId, int flags) override;
    int IsBreakpointSet(int line, int blockId, int ownerId) const;
    int CreatePowerupChart(const NxFileName& strategyPath) override;
    int DeleteChart(int chartId);
    // Chart > Delete: DeleteChart for the chart of the main window's active document window
    // (which asks and refuses as it says); nothing without an active chart window.
    void DeleteActiveChart();
    void ClearDeletedItems();
    // 1 when Online mode must be refused: tags need compiling without pending online changes,
    // or a chart needs compiling without having been changed online.
    int HasConfigureModeChanges() const;
    // The new chart document the Powerup chart is made in; null when none can be made.
    virtual CChartDoc* CreateChartDocument(int chartId);

    // ---- Report helpers (CStrategyDocReportHelpers.cpp) ----

    static uint32_t MakePortAddressWord(uint32_t port, uint32_t number);
    static int64_t MakeInt64(int32_t high, int32_t low);
    static int GetPortColumn(uint32_t port, int32_t count);
    static void WriteReportSectionTitle(NxRichTextDocument& report, uint32_t stringId);
    // Set while all charts print one after the other: each chart prints straight to the
    // current printer, without the print dialog.
    int IsPrintingAllGraphics() const { return m_bPrintingAllGraphics; }
    void SetPrintingAllGraphics(int printing) { m_bPrintingAllGraphics = printing; }

    // ---- Debug mode (CStrategyDocDebug.cpp) ----

    // Before Debug mode begins: the control engine's firmware against what the strategy
    // needs. Older than R8.5c asks whether to go on (OK/Cancel); older than R9.5a refuses a
    // strategy with J1 or J2 I/O units. False also when the firmware cannot be read. Sets the
    // engine-at-least-A7.2a flag on the way.
    bool CheckEngineFirmware();
    // True when the engine's firmware is R9.5a or newer (false when it cannot be read).
    bool EngineSupportsNestedSubroutines();
    // True when some chart of the strategy reports step mode; false without a debugger engine
    // or after the engine's memory was cleared (it holds no chart then).
    bool IsAnyChartInStepMode();
    int GetEngineAtLeastA72a() const { return m_bEngineAtLeastA72a; }
    // Has the debugger switch the chart's breakpoints off (nothing without a debugger engine).
    void SwitchChartBreakpointsOff(int chartId) override;

    // The document's first view (the workspace pane), or null while it has none.
    virtual NxStrategyViewSeam* GetFirstView() const { return m_pStrategyView; }
    // The debugger engine, present exactly while the strategy is in Debug mode; null otherwise.
    NxDebugDudeSeam* GetDebugDude() const { return m_pDebugDude.get(); }
    // Takes the engine (null forgets it: the engine's thread is ended and the engine deleted).
    void SetDebugDude(std::unique_ptr<NxDebugDudeSeam> engine);
    // The status-bar pane of the controller the engine polls: " Controller 1 ", " Controller 2 "
    // or empty (no engine, or none picked yet).
    void UpdateControllerPane(NxCmdUI& pane);
    // The status-bar pane of the redundancy state the engine read last (empty without an
    // engine). With a main window the pane is touched only when its text changes.
    void UpdateRedundancyStatePane(NxCmdUI& pane);
    // The text of a redundancy state number: empty for -1, "Unknown: %d" for a number without
    // a name.
    static NxLumenString RedundancyStateText(int state);
    // The message panes of Debug mode, " ERROR ", " INFO " and " WARNING ": enabled while the
    // engine's status word has its error, information or warning bit. Without an engine the
    // pane is left as it is.
    void OnUpdateErrorPane(NxCmdUI& pane);
    void OnUpdateInfoPane(NxCmdUI& pane);
    void OnUpdateWarningPane(NxCmdUI& pane);
    // The status-bar panes the document answers for (its command table): the three message
    // panes, the controller pane and the redundancy-state pane.
    static constexpr uint32_t kErrorPane = 59142;
    static constexpr uint32_t kInfoPane = 59144;
    static constexpr uint32_t kWarningPane = 59145;
    static constexpr uint32_t kControllerPane = 33182;
    static constexpr uint32_t kRedundancyStatePane = 33183;

    // ---- Chart documents (CStrategyDocCharts.cpp) ----

    // Opens "<strategy folder><name>.cht" as a new chart document through the chart template
    // (it does not look for an open one) and ties the chart's tree folders to it; null for an
    // empty name, a name that is no item name or a file that cannot be opened.
    CChartDoc* OpenChart(NxLumenString name, int makeVisible);
    // The file of a chart in the strategy folder, "<folder><name><extension>"; empty for a
    // name that may not become a file name (NxChart::FileInFolder).
    NxFileName GetChartFile(const NxLumenString& name, const char* extension) const;
    // Saves the strategy under its own path (SaveStrategy with the document's path).
    virtual int SaveStrategy();
    // Set: a strategy rebuild asked to finish leaves the database's reference preparation out.
    int GetSkipReferencePreparation() const { return m_bSkipReferencePreparation; }
    void SetSkipReferencePreparation(int skip) { m_bSkipReferencePreparation = skip; }
    // 1 while the strategy closes.
    int IsClosing() const override { return m_bClosing; }
    void SetClosing(int closing) { m_bClosing = closing; }
    // Ties the entries of the flowchart's subroutine folder (or of its extension-file folder)
    // to its list of called subroutines (its action and condition file lists): a folder that
    // has entries gives their handles to the members of the same name; an empty folder gets an
    // entry per member, in list order (action files before condition files).
    void SyncSubroutineTreeItems(NxFlowchartDocument& document);
    void SyncSubroutineTreeItems(NxFlowchartDocumentSeam& subroutine) override;
    void SyncExtensionFileTreeItems(NxFlowchartDocument& document);

    // ---- Tag database (CStrategyDocTagDatabase.cpp) ----

    // The path of the strategy file.
    NxFileName GetStrategyPath() const override { return m_strPathName; }
    void SetStrategyPath(const NxFileName& path) { m_strPathName = path; }
    // The version text of the program that last saved the strategy.
    const NxLumenString& GetVersionText() const { return m_strVersionText; }
    void SetVersionText(const NxLumenString& text) { m_strVersionText = text; }
    // 1 for the pre-releases "A7.2a", "B7.2a" and "B7.2b".
    int IsPreRelease72Strategy() const override;
    // The database word: 0 for a new strategy, given to the tag database at create and
    // save-as, read back at open.
    int32_t GetDatabaseWord() const { return m_nDatabaseWord; }
    void SetDatabaseWord(int32_t word) { m_nDatabaseWord = word; }
    TagVaultTime GetSaveTime() const override { return m_SaveTime; }
    void SetSaveTime(const TagVaultTime& time) override { m_SaveTime = time; }
    // Set when the reference counts must be regenerated at the end of opening: the tag database
    // skipped records with taken names, or a used subroutine changed on disk.
    int GetRegenerateReferenceCounts() const { return m_bRegenerateReferenceCounts; }
    void SetRegenerateReferenceCounts(int regenerate) { m_bRegenerateReferenceCounts = regenerate; }
    void SetSkippedDuplicateNames(int skipped) override {
        if (skipped)
            m_bRegenerateReferenceCounts = 1;
    }
    // The control engines (always present).
    NxControllerList* GetControllerList() override { return m_pControllers.get(); }
    void ResetPortKinds() override;
    int HasPublicAccessRecords() const override { return m_pPublicAccessList != nullptr; }
    int StorePublicAccessRecords(std::vector<uint8_t>& records) const override;
    void LoadPublicAccessRecords(std::span<const uint8_t> records, int count) override;
    void ClearChannelRenumbering() override;

    // ---- Lock file and chart saves (CStrategyDocLock.cpp) ----

    // The lock beside the strategy file: its path with the extension ".lidb".
    NxFileName GetStrategyLockPath() const;
    // Takes the lock and writes its text (at opening, opening nonzero, and at creation). A lock
    // held elsewhere gives "File %s is already in use." with the ".idb" path; a folder that may
    // not be written gives the write-protected message at opening. At opening the batch result
    // becomes 72 or 73 and batch runs show no message. 0 when the lock was not taken.
    int TakeStrategyLock(int opening);
    // After a save under a new path: releases the old lock and takes the new one, writing
    // nothing into it. 0 when the new lock was not taken.
    int RelockStrategy();
    // Releases the lock (the file stays); nothing when none is held.
    void ReleaseStrategyLock();
    int IsStrategyLocked() const { return m_fileLock.IsOpen() ? 1 : 0; }
    void FoldChartReferenceCounts(int chartId, int add) override;
    void DropChartReferences(int chartId) override;

protected:
    const NxCommandTable& GetCommandTable() const override;
    // Every entry of the included subroutines and external action and condition files.
    void ForEachIncludedEntry(const std::function<void(NxLumenItem&)>& step);
    void StoreSettings(NxArchive& ar);
    void LoadSettings(NxArchive& ar);

    // The state of a running build.
    struct BuildState {
        int32_t m_bFullCompileRequired = 0;
        int32_t m_bBuilding = 0;
        std::shared_ptr<LoggingProgressWindow> m_pProgress;
    };

    // What opening and saving keep: the state SaveModified's No returns to.
    struct LifecycleState {
        int32_t m_bNewStrategy = 0;
        int32_t m_bSavedNeedsCompile = 1;
        int32_t m_bSavedOnlineChangesPending = 0;
        std::unique_ptr<SubroutineList> m_pSavedSubroutines;
        std::unique_ptr<ExternalDefList> m_pSavedActions;
        std::unique_ptr<ExternalDefList> m_pSavedConditions;
    };
    // The flags and clones of the included lists become the saved state.
    void KeepSavedState();
    void ReportSaveLoadException(const std::string& path, const std::exception& error, bool saving) override;

    struct ArchiveState {
        std::atomic<int32_t> m_bArchiveInProgress{0};
        std::function<QDateTime()> m_Clock;
    };

    CStrategyDocChanges m_Changes;
    LifecycleState m_Lifecycle;
    ArchiveState m_Archive;
    BuildState m_Build;
    CStrategyDocSettings m_Settings;
    int32_t m_nMode = 0;
    int32_t m_bStrategyRunning = 0;
    int32_t m_bOnlineChangesPending = 0;
    int32_t m_bFullDownloadInProgress = 0;
    int32_t m_bEngineMemoryCleared = 0;
    int32_t m_bClosing = 0;
    int32_t m_bSkipReferencePreparation = 0;
    int32_t m_bEngineAtLeastA72a = 0;
    int32_t m_bPrintingAllGraphics = 0;
    std::vector<NxLumenString> m_lstCompiledSubroutines;
    std::array<NxBreakpointRecord, kBreakpointSlots> m_Breakpoints{};
    NxStrategyViewSeam* m_pStrategyView = nullptr; // not owned
    NxStrategyTree* m_pStrategyTree = nullptr;     // not owned
    int32_t m_bTreeNeedsFilling = 1;
    std::unique_ptr<SubroutineList> m_pIncludedSubroutines;
    std::unique_ptr<ExternalDefList> m_pExternalActions;
    std::unique_ptr<ExternalDefList> m_pExternalConditions;
    std::unique_ptr<FileList> m_pIncludedExtensionFiles = std::make_unique<FileList>();
    std::unique_ptr<FileList> m_pIncludedSubroutineFiles = std::make_unique<FileList>();
    NxLumenDefaults m_Defaults{NxLumenDefaults::strategy};
    uint32_t m_nFeatureFlags = 0;
    int32_t m_nDebugLevel = FullDebug;
    int32_t m_bUseShortSubroutineNames = 0;
    std::unique_ptr<NxPublicAccessRepresentationList> m_pPublicAccessList;
    std::unique_ptr<NxControllerPorts> m_pControllerPorts;
    std::unique_ptr<NxChannelRenumbering> m_pChannelRenumbering;
    std::unique_ptr<NxDeletedItemList> m_pDeletedItems;
    std::unique_ptr<NxDebugDudeSeam> m_pDebugDude;
    // Tag database
    NxFileName m_strPathName;
    NxLumenString m_strVersionText{"R10.5c"};
    int32_t m_nDatabaseWord = 0;
    TagVaultTime m_SaveTime;
    int32_t m_bRegenerateReferenceCounts = 0;
    NxFileLock m_fileLock;
    std::unique_ptr<NxControllerList> m_pControllers;
    NxVintraController* m_pActiveController = nullptr; // an entry of m_pControllers
};
