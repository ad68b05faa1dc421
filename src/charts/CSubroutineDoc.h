#pragma once
// The document of one subroutine; its flowchart id is the subroutine's id (below -1) and its
// graphics are the subroutine scope (kind 2) of the strategy database. Its file ("<name>.isb")
// holds a head of its own (schema 12: the call's interface, the included and used instruction
// lists, the feature flags) before the flowchart body; beside it lie the lock file (".lisb"),
// the call list (".irf") and the window settings (".ini").

#include "charts/NxFlowchartDocument.h"
#include "core/NxLumenItemList.h"
#include "core/NxSubroutineParameters.h"
#include "definitions/NxOperandList.h"
#include "instructions/NxAction.h"
#include "platform/docview/NxCommandTarget.h"
#include "platform/system/NxFileLock.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LoggingProgressWindow;
class NxExternalDefInfo;
class NxModeMenu;
class NxOperandDescription;
class NxSubOperandDescription;
class NxSubroutineInfo;

class CSubroutineDoc : public NxFlowchartDocument, public NxSubroutineParameters {
public:
    using ParameterList = NxOperandList<NxSubOperandDescription>;
    using SubroutineList = NxLumenItemList<NxSubroutineInfo>;
    using ExternalDefList = NxLumenItemList<NxExternalDefInfo>;

    // The schema this program writes.
    static constexpr int kSchema = 12;
    // The version text written into every saved file.
    static constexpr const char* kVersionText = "R10.5c";
    // The instruction group of a new subroutine's call.
    static constexpr uint16_t kDefaultInstructionGroup = 99;
    // A new name is cut to this many characters.
    static constexpr size_t kMaxNameLength = 60;
    // The folders of the subroutine's node in the strategy tree.
    enum TreeFolder {
        folderParameters,
        folderVariables,
        folderNumericVariables,
        folderStringVariables,
        folderCommHandles,
        folderPointerVariables,
        folderNumericTables,
        folderStringTables,
        folderPointerTables,
        folderSubroutinesUsed,
        folderExtensionFiles,
        kTreeFolderCount
    };

    CSubroutineDoc();
    explicit CSubroutineDoc(int subroutineId);
    ~CSubroutineDoc() override;

    Kind GetArchiveDocumentKind() const override { return Kind::Subroutine; }
    int GetScopeKind() const override { return 2; }

    // ---- The subroutine file (CSubroutineDocFile.cpp) ----

    // The head rows of the schema (older files lack some; they are completed as they are
    // read), then the flowchart body. A store writes schema 12 and takes the current time when
    // the subroutine needs compiling.
    void Serialize(NxArchive& ar) override;
    static const NxRuntimeClass& ArchiveClass();

    // Reads only the head of a subroutine file into the given outputs (null ones are skipped):
    // 1 when read; 0 when the file cannot be opened (no message) or its head is damaged (the
    // cause is shown). The operands are plain descriptions with the conversion the call uses.
    // The path is model text.
    static int ReadSubroutineFileHeader(const std::string& path, int32_t* needsCompile, uint16_t* group,
                                        NxOperandList<NxOperandDescription>* operands, uint32_t* localSpace,
                                        int64_t* time, NxLumenObjectList<NxLumenObject>* usedSubroutines);
    // The message text the header reader shows for an archive error.
    static std::string HeaderExceptionText(const std::string& path, int cause);
    // The entry's call list from the ".irf" beside its file; unchanged when there is none.
    static void ReadSubroutineCallList(NxSubroutineInfo& entry);
    // Sets the local space from the scope's items (ids 0 and up) and the parameters.
    void ComputeLocalVariableSpace();
    // The feature bits the parameter kinds imply.
    uint32_t GetParameterFeatureFlags() const;

    // ---- Life (CSubroutineDocLifecycle.cpp) ----

    // A new subroutine (when the document is new): asks for the file, refuses an existing,
    // reserved or invalid name, makes the scope with the status parameter, takes the lock and
    // writes the file. At the end of every open only the flowchart's part runs.
    int OnNewDocument() override;
    // Refuses a missing or write-protected file and a lock held elsewhere (taken over in Debug
    // mode), reads the file, refuses a subroutine that calls others while no strategy is open,
    // reads the window settings, reloads and relinks its instruction files.
    int OnOpenDocument(const std::string& path) override;
    // Rebuilds the reference counts, writes the ".$isb" sibling and puts it in place of the
    // ".isb", always writes the call list, and has an including strategy take up the
    // interface. 0 when the file was not replaced.
    int OnSaveDocument(const NxFileName& path) override;
    // The final and temporary paths a save with the path (empty: the document's own) uses.
    void GetSavePaths(const NxFileName& path, NxFileName& target, NxFileName& temporary) const;
    // "Save &As...": a new name needs a lock of its own; a failed save returns to the old name.
    void OnFileSaveAs();
    // Asks the save question first (Cancel keeps the document open); then writes the window
    // settings, clears the tree folders when no other document shows the file, releases the
    // lock and removes the scope.
    void OnCloseDocument() override;
    // The ".ini" beside the path: store 1 writes the window placement, zoom and scroll origin;
    // 0 reads them (a value whose checksum fails leaves its member unchanged).
    void ExchangeWindowSettings(const NxFileName& path, int store);
    // The first change after a compile marks every chart of the strategy that calls the
    // subroutine (opening closed ones for the purpose).
    void SetNeedsCompile(int needsCompile) override;
    // The menu of the application's mode (none for another mode).
    NxModeMenu* GetDefaultMenu() const;
    int IsLockHeld() const { return m_LockFile.IsOpen() ? 1 : 0; }

    // ---- Controller code (written by the compiler through NxFlowchartCompileSeam) ----

    // Writes the subroutine's code file ("<title>.isc" in the strategy folder, else beside the
    // subroutine file). The file appears only when the whole compile succeeded; on success
    // the subroutine no longer needs compiling and is saved. 1 on success.
    int Compile(LoggingProgressWindow* progress) override;
    // The name the controller knows the subroutine by: the file title, or the included
    // entry's short name while the strategy uses short names; every character other than a
    // letter or digit becomes "_".
    NxLumenString GetCodeName() const;
    // A successful compile: the subroutine no longer needs compiling (the charts calling it
    // are not marked, as SetNeedsCompile would).
    void ClearNeedsToBeCompiled() { m_bNeedsToBeCompiled = 0; }

    // ---- Commands (CSubroutineDocCommands.cpp; ids in core/NxCommandIds.h) ----

    // "&Close": closes when the frame may close (the save question); off in Debug mode while
    // the subroutine steps or has breakpoints on.
    void OnFileClose();
    void OnUpdateFileClose(NxCmdUI& ui);
    void OnFileSave();
    // Enabled when modified; otherwise left as it is.
    void OnUpdateFileSave(NxCmdUI& ui);
    // Properties, Options and Configure Parameters: only in Configure mode.
    void OnUpdateConfigureOnly(NxCmdUI& ui);
    void OnProperties();
    // The Legacy and QA option pages on the feature-flag word; OK adds their bits (only ever
    // adding) and marks the subroutine modified.
    void OnSubroutineOptions();
    // The variable configuration dialog on the subroutine's locals.
    void OnConfigureVariables();
    // The parameter dialog; a change marks the subroutine for compiling, and a strategy that
    // includes it may take the new interface at once (saved, the call's group updated).
    void OnConfigureParameters();
    // Operands naming a parameter by an old id (below -1) take the new id of its pair: the
    // pairs end at an old id of -1, at most 13.
    void RemapParameterOperands(const int* oldIds, const int* newIds);
    // The three reports: "<subroutine> - Instructions", " - Cross Reference", " - Database".
    void OnPrintGraphics();
    void OnPrintPreviewGraphics();
    void OnViewPrintInstructions();
    void OnViewPrintCrossReference();
    void OnViewPrintDatabase();

    // ---- Folders of the strategy tree (CSubroutineDocTree.cpp) ----

    // The folder handles under the entry's node, found by their captions.
    void FindStrategyTreeFolders(NxSubroutineInfo& entry);
    // Expands the strategy's subroutine folder, the entry's node and the eleven folders, when
    // the open strategy includes the subroutine at the path.
    void ExpandStrategyTreeItems(const NxFileName& path);
    // Deletes the children of the subroutine's node (when the open strategy includes it) and
    // forgets the folder handles.
    void ClearStrategyTreeItems();
    // One node per extension file under the extension-file folder, in list order.
    void RebuildExtensionFileNodes();
    // Fills the extension-file nodes again, or rebuilds them when the folder is empty.
    void RefreshExtensionFileNodes();
    // Copies the folder handles of another document of the same subroutine.
    void CopyTreeFolders(const CSubroutineDoc& other) { m_hTreeFolders = other.m_hTreeFolders; }

    // ---- Members ----

    // The subroutine's feature-flag word (the strategy's bits); bits are only ever added, and
    // adding always marks the document modified.
    uint32_t GetFeatureFlags() const { return m_nDisplayFilters; }
    void AddFeatureFlags(uint32_t bits) {
        m_nDisplayFilters |= bits;
        SetModifiedFlag(1);
    }
    // The count of calls to other subroutines, as the file stores it.
    int GetNumSubsCalledByThisSub() const { return m_nNumSubsCalledByThisSub; }
    void SetNumSubsCalledByThisSub(int count) { m_nNumSubsCalledByThisSub = count; }
    int GetNeedsToBeCompiled() const { return m_bNeedsToBeCompiled; }
    const NxLumenString& GetDescription() const { return m_strDescription; }
    void SetDescription(NxLumenString text) { m_strDescription = std::move(text); }
    const NxLumenString& GetVersionLastSavedBy() const { return m_strVelkControlVersionLastSavedBy; }
    uint16_t GetInstructionGroup() const { return m_wInstructionGroup; }
    void SetInstructionGroup(uint16_t group) { m_wInstructionGroup = group; }
    ParameterList& GetParameters() { return *m_pParameters; }
    const ParameterList& GetParameters() const { return *m_pParameters; }
    uint32_t GetLocalVariableSpaceNeeded() const { return m_dwLocalVariableSpaceNeeded; }
    int GetLoadedSchema() const { return m_nLoadedSchema; }
    int64_t GetModificationTimestamp() const { return m_ModificationTimestamp; }
    void SetModificationTimestamp(int64_t time) { m_ModificationTimestamp = time; }
    SubroutineList& GetIncludedSubroutines() { return *m_IncludedSubroutines; }
    ExternalDefList& GetIncludedActionFiles() { return *m_IncludedActionFiles; }
    ExternalDefList& GetIncludedConditionFiles() { return *m_IncludedConditionFiles; }
    NxLumenObjectList<NxLumenObject>& GetExtensionFiles() { return *m_ExtensionFiles; }
    NxTreeHandle GetTreeFolder(int index) const { return m_hTreeFolders[static_cast<size_t>(index)]; }
    // The name of the subroutine: the file title of its path.
    NxLumenString GetSubroutineName() const { return GetPathName().GetFileName(false); }
    // Appends the status parameter every subroutine ends with ("Put Status In").
    void AppendStatusParameter();

    // The parameter list as the model core reads it.
    int GetParameterCount() const override;
    NxTypeMask GetParameterMask(int index) const override;
    NxLumenString GetParameterName(int index) const override;

    // The subroutine's name as the control engine knows it: the name its code is compiled
    // under (GetCodeName), so that a breakpoint names the words the download defined.
    virtual NxLumenString GetEngineName() const { return GetCodeName(); }

    // The chart whose call the subroutine's window follows while debugging (the calling chart
    // of AttachStepCaller, -1 without one): the debugger thread reads the subroutine's
    // parameters and locals in that chart's call.
    int GetDebugChartId() const override { return m_nDebugChartId; }
    void SetDebugChartId(int chartId) { m_nDebugChartId = chartId; }

    // ---- Debugging (CSubroutineDocDebug.cpp) ----
    // A subroutine has no task of its own: it follows the chart that stepped into one of its
    // calls, and its breakpoints belong to its entry among the strategy's included subroutines.

    // Takes the application's mode. Debug mode (always applied again) marks the entry's
    // breakpoints anew; Online mode keeps a subroutine whose code is in the controller
    // read-only (Debug mode, after a message), any other editable (Configure mode).
    void SetMode(int mode) override;
    int GetRunningChartId() const override { return m_nCallerChartId; }
    int GetCallerChartId() const { return m_nCallerChartId; }
    const NxAction& GetCallAction() const { return m_CallAction; }
    // The document becomes the stepping target of the chart: "<chart> - Subroutine: "<name>"",
    // Debug mode, the chart's auto-step state.
    void AttachStepCaller(int chartId, NxAction call, int autoStep);
    // The document no longer follows a chart.
    void ResetStepState();
    // The strategy's item that the argument in the parameter slot of the stepped-into call
    // names, as a copy; 0 (item null) without a calling chart or when the controller's text
    // names no item.
    int GetParameterItem(std::unique_ptr<NxLumenItem>& item, int slot);
    // The strategy's object that the chart chosen for debugging passes for the parameter with
    // the id (the first parameter -3), as a copy; 0 (item null) without a chosen chart, when
    // the control engine does not answer or when the chart passes no object.
    int ResolveParameterObject(std::unique_ptr<NxLumenItem>& item, int parameterId);
    // Closes a document that stepping opened: no save question, the scope removed, its tab
    // closed.
    void CloseStepDocument();
    // The breakpoint slots of a subroutine name its included entry; -1 when not included.
    int GetBreakpointOwnerId() const override;

protected:
    int32_t m_bNeedsToBeCompiled = 0;
    NxLumenString m_strDescription;
    NxLumenString m_strVelkControlVersionLastSavedBy;
    uint16_t m_wInstructionGroup = kDefaultInstructionGroup;
    std::unique_ptr<ParameterList> m_pParameters;
    uint32_t m_dwLocalVariableSpaceNeeded = 0;
    int32_t m_bUseStrategyIncludes = 0;
    int32_t m_nLoadedSchema = -1;
    int32_t m_nNumSubsCalledByThisSub = 0;
    std::array<NxTreeHandle, kTreeFolderCount> m_hTreeFolders{};
    std::unique_ptr<SubroutineList> m_IncludedSubroutines;
    std::unique_ptr<ExternalDefList> m_IncludedActionFiles;
    std::unique_ptr<ExternalDefList> m_IncludedConditionFiles;
    std::unique_ptr<NxLumenObjectList<NxLumenObject>> m_ExtensionFiles;
    int32_t m_nCallerChartId = -1;
    NxAction m_CallAction;
    NxFileLock m_LockFile;
    int32_t m_nReserved = 0;
    uint32_t m_nDisplayFilters = 0;
    std::array<int32_t, 4> m_nReservedIntegers{};
    std::array<float, 4> m_fReservedReals{};
    std::array<NxLumenString, 4> m_strReservedTexts;
    std::atomic<int32_t> m_nDebugChartId{-1};

    void ReportSaveLoadException(const std::string& path, const std::exception& error, bool saving) override;
    const NxCommandTable& GetCommandTable() const override;
    // Sets (or clears) the marks of the entry's breakpoint slots on their blocks.
    void MarkEntryBreakpoints(int set);
    // A report with the subroutine header and the title; null when none opens.
    NxRichTextDocument* OpenSubroutineReport(int titleId, int suffixId);

private:
    // The path being opened, while its file is read.
    NxFileName m_strLoadPath;
    // Links a document just read to the open strategy's tree.
    void LinkToStrategyAfterLoad(const NxFileName& path);
    // What every close of the document does before its contents go, whether the user closed it
    // or stepping ended: the focus memory and the search windows of the subroutine, the calling
    // chart's link, the window settings, the strategy tree's items and its included definitions.
    void ReleaseBeforeClose();
};
