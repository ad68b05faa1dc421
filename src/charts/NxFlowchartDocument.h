#pragma once
// The document base shared by chart documents (CChartDoc) and subroutine documents
// (CSubroutineDoc). It ties one flowchart of the strategy database (a chart, id 0 or more; a
// subroutine, id below -1) to the views that show it: it keeps working copies of the graphics
// the user selected (their masters stay in the database and are written back when deselected),
// the flowchart's appearance defaults and dot grid, the usage lists of the subroutines and
// external instructions it calls, the view state that survives closing its window, and the
// state the debugger feeds. It collects repaints into one update region.
//
// The graphics themselves are not members: they live in the database scope of kind 1 (chart)
// or 2 (subroutine) with the document's id, from the moment the flowchart is created or read
// until the document closes.

#include "charts/NxFlowchartDebugState.h"
#include "core/NxFileName.h"
#include "core/NxGraphicDocument.h"
#include "core/NxGrid.h"
#include "core/NxLumenDefaults.h"
#include "core/NxLumenGraphic.h"
#include "core/NxLumenObjectList.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "core/uihooks/NxBlockEditor.h"
#include "database/NxFlowchartDocumentSeam.h"
#include "platform/archive/NxArchiveDocument.h"
#include "platform/docview/NxDocument.h"
#include "platform/gdi/NxRegion.h"
#include "platform/gdi/NxWindowPlacement.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CSubroutineDoc;
class LoggingProgressWindow;
class NxFlowchartWndSeam;
class NxFrame;
struct NxRuntimeClass;
class NxRichTextDocument;

class NxFlowchartDocument : public NxDocument,
                            public NxArchiveDocument,
                            public NxFlowchartDocumentSeam,
                            public NxGraphicDocument {
public:
    // Modes, following the application's.
    enum Mode : int32_t { modeConfigure = 0, modeDebug = 1, modeOnline = 2 };

    explicit NxFlowchartDocument(int id = -1);
    ~NxFlowchartDocument() override;

    int GetId() const { return m_Id; }
    void SetId(int id) { m_Id = id; }
    int GetFlowchartId() const override { return m_Id; }
    Kind GetArchiveDocumentKind() const override { return Kind::Other; }

    // ---- The document's life ----

    // The path of the document's file, as the strategy files keep it.
    const NxFileName& GetPathName() const override { return m_strPathName; }
    void SetPathName(const std::string& path) override;
    // Drops a trailing ".cht" or ".isb" (exact case) from the title.
    void SetTitle(const std::string& title) override;
    // A set flag appends "*" to a non-empty title that does not end with one; a cleared flag
    // turns every "*" into a blank and trims. Then the flag itself.
    void SetModifiedFlag(int modified = 1) override;
    // Frees the selection list and the update region.
    void DeleteContents() override;
    // The flowchart body (NxFlowchartDocumentFile.cpp): class record (schema 6), the id, the
    // flowchart's database scope, the defaults, the next graphic id. A load makes the scope (a
    // subroutine's under a fresh id) and removes it again when the file is damaged.
    void Serialize(NxArchive& ar) override;
    // The class record the body is stored under.
    static const NxRuntimeClass& ArchiveClass();
    // For a new flowchart (and at the end of every open): a new document starts at graphic id
    // 0 with the strategy's defaults (the program's without a strategy); the grid takes the
    // defaults' colour and visibility; new empty selection list and update region.
    int OnNewDocument() override;
    // Opens the invalid-instruction report (not in batch runs), reads the file, then runs
    // OnNewDocument; 0 when the file cannot be read.
    int OnOpenDocument(const std::string& path) override;
    // Writes the document to the file (the framework's archive save); nonzero on success.
    int OnSaveDocument(const NxFileName& path) override;
    int OnSaveDocument(const std::string& path) final;
    // Removes the flowchart's scope from the database (its master graphics with it), then
    // closes; nothing may touch the document afterwards.
    void OnCloseDocument() override;
    // When modified asks "Do you want to save changes to ...?": Yes saves, No clears the flag
    // and (for a chart) has the strategy discard the chart's pending item changes, Cancel
    // answers 0.
    int SaveModified() override;
    // Every view ends its in-place text edit, keeping the typed text in the flowchart: a save and
    // a close see what the user typed.
    void EndTextEdits();

    // 1 chart, 2 subroutine; -1 for the base.
    virtual int GetScopeKind() const { return -1; }
    // A subroutine open in read-only mode; the base is never read-only.
    virtual int IsReadOnly() const { return 0; }
    // Compiles the flowchart into its controller code file (the log window or null); 1 on
    // success. The base has no code.
    virtual int Compile(LoggingProgressWindow* /*progress*/) { return 0; }
    void SetNeedsCompile(int needsCompile) override;
    int GetMode() const { return m_nMode; }

    // ---- Debugging (NxFlowchartDocumentDebug.cpp; the engine's side through NxFlowchartDebugSeam) ----
    // While the strategy is in Debug mode the debugger thread polls the chart's task and posts
    // each answer to the first view, which hands it to OnDebugPosition; the commands pause, step
    // and auto-step the chart. A subroutine document acts on the chart that runs it.

    // The chart's status bits as the control engine reports them.
    static constexpr uint32_t kChartRunning = 0x01;
    static constexpr uint32_t kChartSuspended = 0x02;
    static constexpr uint32_t kChartStepMode = 0x04;
    static constexpr uint32_t kChartBreakpointsOn = 0x08;
    static constexpr uint32_t kChartPaused = 0x10;
    static constexpr uint32_t kChartPending = 0x20;
    // Position texts beginning with these are markers of the engine, not positions: the end
    // of a subroutine call, and the end of the chart's stepping.
    static constexpr char kSubroutineEndMarker = 0x1A;
    static constexpr char kStepEndMarker = 0x1B;

    // Leaving Debug mode ends the stepping and unmarks the shown block; entering it drops the
    // selection. The frame is told the mode.
    virtual void SetMode(int mode);
    // One step position of the debugger: the position text (null: none) and the status word.
    void OnDebugPosition(const NxLumenString* position, uint32_t status);
    // Also called when a chart in step mode closes.
    virtual void OnDebugPause();
    void OnDebugStepOver();
    void OnDebugStepInto();
    void OnDebugStepOut();
    void OnDebugAutoStep();
    void OnUpdateDebugPause(NxCmdUI& ui);
    void OnUpdateDebugStepOver(NxCmdUI& ui);
    void OnUpdateDebugStepInto(NxCmdUI& ui);
    void OnUpdateDebugAutoStep(NxCmdUI& ui);
    void OnUpdateBreakpointTool(NxCmdUI& ui);
    // Stepping into subroutines: the documents of the call stack open as tabs of the chart's
    // window and close again when the chart leaves them. EndStepping closes them all.
    void EndStepping();
    // Resets the subroutine document of the record, closing it when stepping opened it, and
    // empties the record.
    void CloseStepSubroutine(NxFlowchartDebugState::StepRecord& record);
    void RequestCenterOnPosition() { m_Debug.centerRequest = 1; }

    // The chart whose task the document follows: a chart its own id, a subroutine the chart that
    // stepped into it (-1: none).
    virtual int GetRunningChartId() const { return m_Id; }
    // The owner id of the flowchart's breakpoint slots: a chart's id.
    virtual int GetBreakpointOwnerId() const { return m_Id; }
    // The document the debug commands act on: the chart's own, or a subroutine's running chart's
    // open document; null when there is none.
    NxFlowchartDocument* GetDebugTarget() const;
    int IsStepping() const { return m_Debug.stepping; }
    CSubroutineDoc* GetSteppingDoc() const { return m_Debug.steppingDoc; }
    // A subroutine document that closes on its own is no longer this chart's stepping document.
    void ForgetSteppingDoc(const CSubroutineDoc* document);
    const NxLumenString& GetDebugPosition() const { return m_Debug.position; }
    int GetCurrentBlockId() const { return m_Debug.currentBlockId; }
    int GetStepRequest() const { return m_Debug.stepRequest; }
    void SetStepRequest(int request) { m_Debug.stepRequest = request; }
    int GetBreakpointStop() const { return m_Debug.breakpointStop; }
    // The debugging state, which the debugger side keeps.
    NxFlowchartDebugState& GetDebugState() { return m_Debug; }

    // Marks or unmarks the block as the current one, writes it back with its working copy and
    // repaints it; closeList also closes its instruction list. 0 without such a block.
    int MarkBlock(int blockId, int current, int closeList);
    // The block id of a position text ("chart_block line"), -1 for none or a marker.
    static int PositionBlockId(const NxLumenString& position, int* line = nullptr);
    // Unmarks the block of the chart's own position while it steps in a call.
    void UnmarkDebugPositionBlock();
    // Repaints what the debugging collected, when anything.
    void FlushPendingRepaints();
    // The debug bars of this document and of the target (once when they are one).
    void ClearTimeSincePause(NxFlowchartDocument& target);

    // ---- Working copies ----

    NxLumenGraphicList<NxLumenGraphic>* GetSelection() override { return m_pSelection.get(); }
    // Deselects every working copy (head first), writes it back to the database and deletes it.
    void ClearSelection();

    // ---- Graphic edits (NxFlowchartDocumentEditing.cpp) ----
    // Every change of a graphic of this flowchart goes through these: the write to the tag
    // database in the flowchart's scope, the mirror into the selection's working copy (only for
    // a selected graphic, and never a working copy onto itself), the update region and the
    // modified flag, each in one place. The flags say which of the last two an edit wants: a
    // breakpoint or a debugger mark changes no saved content, a text being edited is redrawn
    // by its editor.
    enum GraphicEditFlags : unsigned {
        editStoreOnly = 0,
        editMarksModified = 1, // sets the modified flag
        editRedraws = 2,       // adds the graphic to the update region
    };
    // Writes the edited graphic over its stored copy; 0 when the database holds no graphic with
    // its id (then nothing else happens).
    int StoreGraphic(const NxLumenGraphic& edited, unsigned flags = editMarksModified);
    // Stores a new graphic at the back of the drawing order; 0 when the copy fails.
    int StoreNewGraphic(const NxLumenGraphic& graphic, unsigned flags = editMarksModified);
    // Moves every selected graphic of the database's list by (dx, dy).
    int StoreSelectionOffset(int dx, int dy, unsigned flags = editMarksModified);
    // Deletes the flowchart's literals that nothing refers to any more.
    int PurgeUnusedLiterals();
    // For callers that know a flowchart's scope (NxScopeChart or NxScopeSubroutine, which the
    // blocks' owner kinds share) but maybe no document: the open document of that flowchart
    // (null for any other scope kind), and the edits through it, or, with none open, the
    // database write alone.
    static NxFlowchartDocument* FindOpen(int scopeKind, int scopeId);
    static int StoreGraphicIn(const NxLumenGraphic& edited, int scopeKind, int scopeId,
                              unsigned flags = editStoreOnly);
    static int PurgeUnusedLiteralsIn(int scopeKind, int scopeId);

    // ---- Repaints ----

    void AddToUpdateRegion(const NxLumenBaseGraphic& graphic) override;
    void FlushUpdateRegion() override;
    void InvalidateAllViews() { UpdateAllViews(nullptr); }
    // The pending update region; null when nothing is pending.
    const NxRegion* GetUpdateRegion() const { return m_pUpdateRegion.get(); }

    // ---- Ids ----

    // The next id no graphic of the scope holds: the counter may trail graphics stored into the
    // scope by other code, and a second graphic under an id is lost to every lookup by id.
    int AllocateGraphicId();
    void SetNextGraphicId(int id) { m_NextGraphicId = id; }
    int GetNextGraphicId() const { return m_NextGraphicId; }

    // ---- Frames and views ----

    // The frame of the first view, or null.
    NxFrame* GetFrame() const;
    // Shows the first view's frame: its first update when hidden, restored when minimised and
    // restore is set, activated and put on top.
    void ShowFrame(int restore);
    // Keeps the first view's frame placement, zoom and scroll origin (nothing without them).
    void SaveViewState();
    // The window that hosts the view with its debug bar; set by the view on activation.
    NxFlowchartWndSeam* GetFlowchartWnd() const { return m_pFlowchartWnd; }
    void SetFlowchartWnd(NxFlowchartWndSeam* window) { m_pFlowchartWnd = window; }

    // ---- Whole flowchart ----

    // The OR of every block's required features; bit 0x10000 is cleared unless 0x40 is set.
    int GetDisplayFilterNeeded();
    // Every block gives the operands naming the item the new kind; every graphic is written
    // back. 1 when any block changed.
    int RetypeItemReferences(const NxLumenItem& item, NxTypeMask newMask) override;

    // ---- State ----

    NxLumenDefaults& GetDefaults() { return m_Defaults; }
    NxGrid& GetGrid() { return m_Grid; }
    // The status word of the last WM_DEBUG_CHART_STATUS the view handled (0x04: the chart
    // steps); the debugger thread reads it.
    uint32_t GetChartStatus() const { return m_dwChartStatus; }
    void SetChartStatus(uint32_t status) { m_dwChartStatus = status; }
    // Auto-step on: the chart steps over at every pause.
    int GetAutoStep() const { return m_bAutoStep; }
    void SetAutoStep(int autoStep) { m_bAutoStep = autoStep; }
    // The open block editor (instruction list or script editor) of this flowchart, or null.
    NxBlockEditor* GetBlockEditor() const { return m_pBlockEditor; }
    void SetBlockEditor(NxBlockEditor* editor) { m_pBlockEditor = editor; }
    // Closes the open block editor's window, if any, and drops its handle.
    void CloseBlockEditor() {
        if (m_pBlockEditor)
            m_pBlockEditor->Close();
        m_pBlockEditor = nullptr;
    }
    const NxWindowPlacement& GetPlacement() const { return m_Placement; }
    int GetZoom() const { return m_nZoom; }
    NxPoint GetScrollOrigin() const { return m_ptScrollOrigin; }
    int IsNewDocument() const { return m_bNewDocument; }
    NxRichTextDocument* GetInvalidRefReport() const { return m_pInvalidRefReport; }
    NxLumenObjectList<NxLumenObject>& GetUsedSubroutines() { return *m_UsedSubroutines; }
    NxLumenObjectList<NxLumenObject>& GetUsedActionFiles() { return *m_UsedActionFiles; }
    NxLumenObjectList<NxLumenObject>& GetUsedConditionFiles() { return *m_UsedConditionFiles; }
    // The folders of the flowchart's node in the strategy tree that list the subroutines it
    // calls and the extension files it uses; null while it has none.
    NxTreeHandle GetSubroutineFolder() const { return m_hSubroutineFolder; }
    NxTreeHandle GetExtensionFileFolder() const { return m_hExtensionFileFolder; }
    void SetTreeFolders(NxTreeHandle subroutines, NxTreeHandle extensionFiles) {
        m_hSubroutineFolder = subroutines;
        m_hExtensionFileFolder = extensionFiles;
    }

    // The seam operation that the views complete.
    void CenterFirstViewOnFirstBlock() override;

    // ---- Editing (NxFlowchartDocumentEditing.cpp) ----
    //
    // Every operation works on the master copies in the database scope of the document and
    // brings the working copy of a selected graphic in line in the same step.

    // The Delete command: DeleteSelection unless in Debug mode.
    void OnEditDelete();
    // Deletes the selected graphics after asking when any is not a connection. Block 0 and
    // blocks that continue blocks still point at are refused (one message each) and stay
    // selected, in reverse order; the others go with their connections and references.
    void DeleteSelection();
    // The connections of a graphic whose master has just left the database: a block's go, each
    // freeing its source block's exit; a connection frees its source block's exit.
    void RemoveGraphicConnections(const NxLumenGraphic& graphic);
    // After the view moved the selection by (dx, dy): the connections of selected blocks move
    // their first (source selected), last (destination selected) or every vertex.
    void MoveSelectionConnections(int dx, int dy);
    // Moves the ends of the connections attached to the block, which still holds its old
    // rectangle, onto the nearest side midpoint of the new one. An end on no side of the old
    // rectangle (within 8 units) stops the whole operation: that connection and the ones after
    // it keep their vertices.
    void RerouteBlockConnections(NxLumenGraphic& block, int left, int top, int right, int bottom) override;
    // The z-order commands on the selected graphics (head of the scope = front).
    void OnBringForward();
    void OnBringToFront();
    void OnSendBackward();
    void OnSendToBack();
    // The first block of a new flowchart: an action block with the defaults at the position.
    int CreateBlock(const NxLumenString& name, int kind, NxPoint position) override;
    // The flowchart properties dialog on the defaults; 0 when cancelled. A confirmed dialog
    // marks the document modified; the views repaint only when a shown value changed.
    int EditProperties();
    int OnFlowchartProperties() { return EditProperties(); }

    // ---- Reports (NxFlowchartDocumentReports.cpp) ----

    // The sections of the instructions report, in order.
    enum ReportKind { reportActions = 1, reportScripts, reportConditions, reportContinues, reportSyncs };
    // The body of the instructions report: a section per block kind, its blocks sorted by name
    // (byName nonzero, letter case ignored) or by id. The caller writes the header and shows it.
    void PrintInstructions(NxRichTextDocument& report, int byName);
    // Puts a copy of every block of exactly the kind's class into the report list.
    void CollectBlocksOfKind(int kind);
    // Adds a cross reference (title, block name, command or line) to every item the flowchart's
    // instructions and scripts name; the cross-reference reports print them.
    void PrintCrossReference();
    // Saves the document to its file while the XML dump writes into the file's ".xml" sibling;
    // 0 (and no file) when the document's own file cannot be read, e.g. a chart never saved.
    int WriteXmlDump();

    // Gives each block read without a size its kind's default size where it stands, so it is
    // seen and can be picked; the user is told once (the message names the flowchart) and the
    // document is marked modified so the mended file is written back. Returns how many blocks
    // were mended.
    int GiveSizelessBlocksTheirSize(const NxLumenString& name);
    // Gives each connection read without a vertex the line the connect tool draws between its
    // blocks (the source's connection point nearest the destination, the destination's nearest
    // that point), so it is seen and can be picked or deleted; told and marked as above.
    // Returns how many connections were mended.
    int GiveConnectionsWithoutVerticesTheirLine(const NxLumenString& name);

    // The title without the modified mark: every "*" a blank, trimmed.
    NxLumenString PlainTitle() const;

protected:
    int32_t m_Id;
    NxLumenDefaults m_Defaults{NxLumenDefaults::chart};
    NxGrid m_Grid;
    int64_t m_ModificationTimestamp = 0;
    std::atomic<uint32_t> m_dwChartStatus{0};
    int32_t m_bAutoStep = 0;
    NxTreeHandle m_hSubroutineFolder = 0;
    NxTreeHandle m_hExtensionFileFolder = 0;
    std::unique_ptr<NxLumenGraphicList<NxLumenGraphic>> m_pSelection;
    std::unique_ptr<NxLumenObjectList<NxLumenObject>> m_UsedSubroutines;
    std::unique_ptr<NxLumenObjectList<NxLumenObject>> m_UsedActionFiles;
    std::unique_ptr<NxLumenObjectList<NxLumenObject>> m_UsedConditionFiles;
    NxWindowPlacement m_Placement;
    int32_t m_nZoom = 100;
    NxPoint m_ptScrollOrigin;
    int32_t m_bNewDocument = 1;
    NxRichTextDocument* m_pInvalidRefReport = nullptr; // kept by the application
    NxBlockEditor* m_pBlockEditor = nullptr;           // the frame owns the editor's window
    NxLumenString m_strFileVersion;
    NxFlowchartWndSeam* m_pFlowchartWnd = nullptr;
    int32_t m_NextGraphicId = -1;
    std::unique_ptr<NxRegion> m_pUpdateRegion;
    std::unique_ptr<NxLumenObjectList<NxLumenGraphic>> m_pReportList; // while a report is written
    int32_t m_nMode = modeConfigure;

    NxFlowchartDebugState m_Debug;

    const NxCommandTable& GetCommandTable() const override;

private:
    // The working copy of a graphic with the id: in the selection, or set aside by the delete
    // command because it was refused; null when neither holds it.
    NxLumenGraphic* FindWorkingCopy(int id);
    // The update region and the modified flag of one graphic edit, as its flags ask.
    void MarkEdited(const NxLumenBaseGraphic& graphic, unsigned flags);
    // One z-order step for each selected graphic: Bring Forward (forward) or Send Backward.
    void MoveSelectionOneStep(bool forward);

    NxFileName m_strPathName;
    // The copies the running delete command refused; they return to the selection at its end.
    std::vector<std::unique_ptr<NxLumenGraphic>> m_KeptWhileDeleting;
};
