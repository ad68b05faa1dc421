#pragma once
// The document of one chart; its flowchart id is the chart's id (0 or more) and its graphics
// are the chart scope (kind 1) of the strategy database. Its file (the chart's name with
// ".cht", in the strategy folder) holds a head of its own (schema 3: the modification time
// and the three usage lists) before the flowchart body.

#include "charts/NxFlowchartDocument.h"
#include "core/NxCommandIds.h"

#include <cstdint>

class LoggingProgressWindow;
class NxChart;
class NxTextFileWriter;

class CChartDoc : public NxFlowchartDocument {
public:
    CChartDoc() = default;
    explicit CChartDoc(int chartId) : NxFlowchartDocument(chartId) {}
    Kind GetArchiveDocumentKind() const override { return Kind::Chart; }
    int GetScopeKind() const override { return 1; }

    // The head (rows of schema 1 and 2 have no time and no usage lists), then the body. A
    // store takes the current time when the chart needs to be compiled.
    void Serialize(NxArchive& ar) override;
    static const NxRuntimeClass& ArchiveClass();

    // Saves into the strategy folder through the ".$cht" sibling: written in full, the chart's
    // item changes committed, then put in place of the ".cht". A failed write, commit or
    // replacement answers 0 and leaves the old ".cht" as it was.
    int OnSaveDocument(const NxFileName& path) override;
    // The final and temporary paths a save with the path (empty: the document's own) uses.
    void GetSavePaths(const NxFileName& path, NxFileName& target, NxFileName& temporary) const;

    // Opens the chart file: a file that may not be written is refused (a message names it);
    // after the read the chart's calls are relinked (the invalid-reference report shown when a
    // call no longer fits, else closed), the chart item is marked open and gives the view
    // state, and a strategy outside Configure mode puts the document in its mode.
    int OnOpenDocument(const std::string& path) override;
    // In Debug mode (unless the strategy closes) offers to clear the chart's breakpoints and
    // to take it out of step mode, then leaves Debug mode; the chart item keeps the view state
    // and loses its open flag unless the strategy closes; then the document closes.
    void OnCloseDocument() override;
    // The chart item takes the flag (in Online mode a set flag also marks the item and the
    // strategy as changed online) and the strategy is marked modified.
    void SetNeedsCompile(int needsCompile) override;
    // Leaving Debug mode takes the chart's breakpoint marks off its blocks and unregisters it
    // from the debugger; entering it marks them and registers (through NxFlowchartDebugSeam).
    void SetMode(int mode) override;

    // ---- Controller code (written by the compiler through NxFlowchartCompileSeam) ----

    // Writes the chart's code: "<name>.ccd" beside the chart file, or appended to "<name>.con"
    // for an online change. The file appears only when the whole compile succeeded (a failed
    // compile leaves the previous file as it was); the chart item's needs-compile flag
    // follows the result. 1 on success.
    int Compile(LoggingProgressWindow* progress) override;
    // The run file's "LOCAL.ALLOC" line: the deepest subroutine nesting the chart's calls
    // reach (no line without calls). 0 after a recursion or depth message.
    int WriteLocalAllocation(NxTextFileWriter& file);
    // A copy of the chart's item, or null.
    std::unique_ptr<NxChart> FindChartItem() const;
    // Writes the copy back into the strategy database.
    void UpdateChartItem(NxChart& chart) const;

    // ---- Commands ----
    static constexpr uint32_t kCloseCommand = NxCommandId::kCloseChart;
    static constexpr uint32_t kPropertiesCommand = NxCommandId::kChartProperties;
    static constexpr uint32_t kSaveCommand = NxCommandId::kSaveChart;
    static constexpr uint32_t kRenameCommand = NxCommandId::kRenameChart;
    static constexpr uint32_t kPrintGraphicsCommand = NxCommandId::kPrintChartGraphics;
    static constexpr uint32_t kPrintPreviewCommand = NxCommandId::kPrintPreviewChart;
    static constexpr uint32_t kPrintInstructionsCommand = NxCommandId::kPrintChartInstructions;

    // "&Close": the first view's frame is asked whether it may close, then the document closes.
    void OnChartClose();
    void OnUpdateChartClose(NxCmdUI& ui);
    void OnChartProperties() { EditProperties(); }
    void OnChartSave() { OnSaveDocument(NxFileName()); }
    void OnUpdateChartSave(NxCmdUI& ui) { ui.Enable(GetMode() != modeDebug); }
    // "&Rename...": the Name Flowchart dialog; a new name (a valid item name only) renames the
    // chart's files and item and saves the chart; a new description only changes the item.
    void OnChartRename();
    void OnUpdateChartRename(NxCmdUI& ui) { ui.Enable(GetMode() == modeConfigure); }
    void OnPrintGraphics();
    void OnPrintPreviewGraphics();

    // Reads only the head of a chart file into the given outputs (null ones are skipped); 0
    // when the file cannot be read, the outputs then untouched. The path is model text.
    static int ReadChartFileHeader(const std::string& path, int64_t* time,
                                   NxLumenObjectList<NxLumenObject>* subroutines,
                                   NxLumenObjectList<NxLumenObject>* actionFiles,
                                   NxLumenObjectList<NxLumenObject>* conditionFiles);

    int64_t GetModificationTimestamp() const { return m_ModificationTimestamp; }
    void SetModificationTimestamp(int64_t time) { m_ModificationTimestamp = time; }

    // "&View/Print Instructions": the sort dialog, then a report "<chart> - Instructions" with
    // the standard header and the instructions of every block; nothing when cancelled.
    void OnViewPrintInstructions();

    // While the chart's window shows: its placement, scroll origin and zoom go into the chart's
    // item, which the strategy's next save keeps (the close does it again for a close without
    // a save).
    void StoreViewStateInItem(NxChart& chart);
    void StoreViewStateInItem();

protected:
    const NxCommandTable& GetCommandTable() const override;
    // A failed read or write of the chart file: a stop message naming the file and the cause.
    void ReportSaveLoadException(const std::string& path, const std::exception& error, bool saving) override;
};
