#pragma once
// The editor view of one chart or subroutine: the graphics of its document's database scope
// over the logical plane -32000..32000, at a zoom from 1 to 200 percent. The device keeps one
// pixel per unit; every drawing and hit test takes the zoom factor and the origin (the logical
// point shown at the viewport's top left) and converts as NxLogicalMapping.h says.
//
// A scroll area: both bars span the plane, their page is the logical client size and their
// value the origin; the view moves its origin itself (a bar's action ends in OnHScroll or
// OnVScroll). Paints compose the clip box grown by 20 pixels in a back buffer (background, the
// dot grid from 25 percent on, the graphics) and copy it to the screen at once.
//
// One class in several files: NxFlowchartView.cpp (coordinates, drawing, repaints, the
// debugger's step positions, text editing), NxFlowchartViewScroll.cpp (zoom and scrolling),
// NxFlowchartViewPrint.cpp (printing and print preview), NxFlowchartViewActivation.cpp (the view
// becoming the active one).
//
// The view is the window of its drawing tools (NxFlowchartToolHost): they change the chart through
// the document and ask the view only for its zoom and origin, the pointer, its picture moved and
// their feedback repainted.
//
// The debugger thread posts WM_DEBUG_CHART_STATUS to the view (GetWindow); the view hands each
// to its document in order and wants the next one again. A view destroyed with positions
// queued frees them unhandled.

#include "application/NxPageSetup.h"
#include "charts/NxFlowchartViewSeam.h"
#include "core/NxCommandIds.h"
#include "core/NxLumenGraphicList.h"
#include "core/NxLumenString.h"
#include "instructions/NxCopyPasteInformation.h"
#include "platform/docview/NxPrintInfo.h"
#include "platform/docview/NxView.h"
#include "platform/gdi/NxGdiTypes.h"
#include "strategy/NxPasteMapping.h"
#include "ui/flowchart/NxFlowchartToolHost.h"
#include "ui/flowchart/NxFlowchartViewWidget.h"
#include "ui/frame/NxMdiActivatedView.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class NxFlowchartDocument;
class NxFlowchartTools;
class NxGraphicText;
class NxLumenGraphic;
class NxLumenBaseGraphic;
class NxPainter;
class NxQtPainter;
class NxRichTextDocument;
class QMenu;
class QTextEdit;
class QPrinter;
class QScrollBar;

// The Select commands and the selectors they hand the database (NxLumenGraphic::
// MatchesKindSelector): "All" 0 ... "All False Condition Exits" 11.
const std::vector<std::pair<uint32_t, int>>& NxSelectCommandSelectors();

class NxFlowchartView : public NxFlowchartViewWidget,
                        public NxView,
                        public NxFlowchartViewSeam,
                        public NxFlowchartToolHost,
                        public NxMdiActivatedView {
public:
    // The logical plane.
    static constexpr int kPlaneMin = -32000;
    static constexpr int kPlaneMax = 32000;
    static constexpr int kMaxZoom = 200;
    // Pixels drawn around the clip box of every paint.
    static constexpr int kPaintMargin = 20;
    // Logical units around the graphics when fitting and for the nine places.
    static constexpr int kFitMargin = 64;
    // Below this zoom the buffered paint leaves out the dot grid.
    static constexpr int kGridMinZoom = 25;

    // The scroll codes of OnHScroll and OnVScroll (the system's numbers).
    enum ScrollCode {
        SB_LINEUP = 0,
        SB_LINEDOWN = 1,
        SB_PAGEUP = 2,
        SB_PAGEDOWN = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_BOTTOM = 7,
        SB_ENDSCROLL = 8,
    };

    // The zoom commands of the view (menu View, dialog bar, keys).
    static constexpr uint32_t kCmdZoomIn = NxCommandId::kZoomIn;
    static constexpr uint32_t kCmdZoomOut = NxCommandId::kZoomOut;
    static constexpr uint32_t kCmdZoomReset = NxCommandId::kZoomReset;

    explicit NxFlowchartView(NxFrame& frame, QWidget* parent = nullptr);
    ~NxFlowchartView() override;

    // ---- NxView ----
    NxFrame* GetParentFrame() const override { return &m_frame; }
    // A region (logical) repaints its rectangles only; no region repaints everything.
    void OnUpdate(NxView* sender, int64_t hint, const NxRegion* region) override;
    // Takes the document's zoom and origin (a zoom above 200 fits at the first paint), sets
    // the bars and, for a document without a stored window placement, centres on block 0.
    void OnInitialUpdate() override;
    int GetZoomPercent() const override { return m_nZoom; }
    NxPoint GetScrollOrigin() const override { return m_ptOrigin; }

    // ---- NxFlowchartViewSeam ----
    QObject* GetWindow() override { return this; }
    int IsBlockVisible(int blockId) override;
    void CenterOnBlock(int blockId) override;
    void CenterOnFirstBlock() override;

    // ---- Coordinates ----
    NxFlowchartDocument* GetFlowchartDocument() const override;
    // 1 chart, 2 subroutine (the document's), -1 without a document.
    int GetScopeKind() const;
    // The document's chart background (white without a document).
    NxColorRef BackgroundColor() const;
    int GetZoom() const override { return m_nZoom; }
    NxPoint GetOrigin() const override { return m_ptOrigin; }
    // m_nZoom / 100 in single precision.
    float ZoomFactor() const override;
    // Viewport pixels to logical units and back, at the zoom and origin in force.
    NxPoint DeviceToLogical(NxPoint device) const;
    NxPoint LogicalToDevice(NxPoint logical) const;
    NxSize DeviceToLogicalSize(NxSize device) const;
    // The logical size of the viewport as it is now.
    NxSize GetLogicalClientSize() const;
    // The logical point at the middle of the client size kept from the last resize.
    NxPoint GetViewCenter() const;
    // Puts the point in the middle (the right and bottom ends of the plane hold, the left and
    // top do not) and sets the bars; null only sets the bars. Nothing before OnInitialUpdate.
    void CenterOnPoint(const NxPoint* point);
    void CenterOnGraphic(const NxLumenBaseGraphic& graphic);
    // True when the top-left and the bottom-right corner of the graphic's extent lie in the
    // visible logical rectangle (right and bottom edges outside); false for null.
    int IsGraphicInView(const NxLumenBaseGraphic* graphic) const;

    // ---- Zoom and scrolling (NxFlowchartViewScroll.cpp) ----
    // Above 0: that zoom (at most 200) around the view's centre; 0 or less fits. An unchanged
    // zoom does nothing.
    void SetZoom(int percent) override;
    // Zoom and origin that show every graphic with 64 units around (at most 100 percent, at
    // least 1); nothing is repainted.
    void ZoomToFit();
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomReset();
    void OnUpdateZoomIn(NxCmdUI& ui);
    void OnUpdateZoomOut(NxCmdUI& ui);
    void OnUpdateZoomReset(NxCmdUI& ui);
    // The zoom after one Zoom In or Zoom Out step (the caller's SetZoom limits it to 200).
    static int ZoomInStep(int zoom);
    static int ZoomOutStep(int zoom);
    // Moves the origin by minus the logical delta, held in -32000..32000 - page; the pixels
    // move by the part that was possible and the uncovered strip paints at once.
    void ScrollBy(int dx, int dy);
    // A bar's scroll code (track: the thumb's position for SB_THUMBTRACK). Line scrolls move a
    // tenth of the page, page scrolls a page; with smooth scrolling in steps at least
    // m_nScrollStepDelay milliseconds apart.
    void OnHScroll(int code, int track = 0);
    void OnVScroll(int code, int track = 0);
    void MoveToPosition(int position) override;

    // The clock (milliseconds) and the wait that pace smooth scrolling; tests replace them.
    using Clock = std::function<int64_t()>;
    using Sleep = std::function<void(int milliseconds)>;
    void SetScrollPacing(Clock clock, Sleep sleep);

    // ---- In-place text editing ----
    // Ends an edit keeping the typed text (NxFlowchartTools::EndTextEdit).
    void EndTextEdit() override;
    // Closes the editor window and answers its text; the edit stays open.
    NxLumenString SuspendTextEdit();
    // Opens the editor again at the zoom and origin in force with the text.
    void ResumeTextEdit(const NxLumenString& text);

    // ---- Drawing tools (NxFlowchartTools) ----
    NxFlowchartTools& GetTools() { return *m_pTools; }
    // Abandons the connection the connect tool is drawing.
    void CancelConnection() override;

    // ---- NxFlowchartToolHost ----
    // Moves the origin without limits (the pan tool) and repaints; the bars stay.
    void SetOrigin(NxPoint origin) override;
    // Repaints the viewport region with the tools' feedback over the picture already composed
    // there: no graphic is drawn again where the picture is still good.
    void RepaintOverlay(const QRegion& device) override;
    // The tool cursor (NxToolCursor ids).
    void SetToolCursor(int cursorId) override;
    void CaptureMouse(bool on) override;
    bool IsMouseHeld() const override;
    NxRect ScreenArea() const override;
    void AutoScroll(bool horizontal, int code) override;
    void SyncScrollBars() override { CenterOnPoint(nullptr); }
    NxInPlaceTextEdit& TextEdit() override { return m_textEdit; }
    NxView& EditorView() override { return *this; }
    void EndOtherTextEdits() override;

    // ---- Commands (NxFlowchartViewCommands.cpp) ----
    // The view's menu and context-menu commands on its document's selection; the working
    // copies of the selection, the first of them the "first selected" graphic.
    NxLumenGraphic* FirstSelected() const;
    // Opens the editor of a block: a script block's on a fresh copy, any other block's on the
    // graphic itself; nothing for null or a graphic that is no block.
    void OpenGraphicEditor(NxLumenGraphic* graphic);
    // Begins the in-place edit of the stored text with the id (other views end theirs).
    void BeginTextEditOf(int textId);
    void OnDetail();
    void OnName();
    void OnColor();
    void OnUpdateColor(NxCmdUI& ui);
    void OnFont();
    void OnEditText();
    void OnJustify(int justification);
    void OnSelectGraphics(int selector);
    void OnUpdateSelectSyncBlocks(NxCmdUI& ui);
    void OnGotoSource();
    void OnGotoDestination();
    // The block after the first selected condition block's true (kind 2) or false (3) exit.
    void GotoConditionDestination(int sourceKind);
    void OnSelectConnections();
    // The Center On Block dialog; on OK the view centres on the chosen block.
    void OpenCenterOnBlock();
    void OnCenterOnSelected();
    void OnCenterOnFirstBlock() { CenterOnFirstBlock(); }
    void OnCenterView() { MoveToPosition(4); }
    void ShowGrid(int show);
    void ShowBlockIds(int show);
    void OnUpdateEditDelete(NxCmdUI& ui);
    void OnCopyFromDefault();
    void OnSetAsDefault();
    // The block with the id centred; nothing when the scope has none.
    void CenterOnBlockId(int blockId);

    // ---- Right button, keys, wheel, double click, middle button (NxFlowchartViewInput.cpp) ----
    // The keys whose state Qt cannot be asked: the Scroll Lock light (on after an odd number of
    // Scroll Lock presses the program received) and the Q key held in the view. Tests replace it.
    class KeyState {
    public:
        virtual ~KeyState() = default;
        virtual bool IsScrollLockOn() const = 0;
        virtual bool IsQHeld() const = 0;
    };
    void SetKeyState(std::unique_ptr<KeyState> state) { m_pKeyState = std::move(state); }
    int IsQHeld() const { return m_bQHeld; }
    // Shows the context menu at the global point; tests replace it (the default runs the menu).
    using PopupShower = std::function<void(QMenu& menu, QPoint global)>;
    void SetPopupShower(PopupShower shower) { m_showPopup = std::move(shower); }
    // The right button at the viewport point: ends a drawing tool, or the context menu.
    void OnRButtonDown(NxPoint point);
    // The popup of menu 145 for the selection and mode, its entries' states asked and adjusted.
    QMenu* MakeContextMenu(int popup);
    // The popup the selection and the mode choose (NxChartPopupIndex).
    int ChooseContextPopup() const;
    void OnLButtonDblClk(uint32_t flags, NxPoint point);
    // The code preview of the block under the viewport point in a balloon.
    void OnMButtonDown(NxPoint point);
    void CenterOnOrigin();
    // The state of a command as the view's route answers it (the application's otherwise).
    void UpdateCommandState(NxCmdUI& ui);
    // Runs a command on the view's route (the application's when the view has no handler).
    void RunCommand(uint32_t id);

    // ---- Clipboard (NxFlowchartViewClipboard.cpp) ----
    static constexpr const char* kPasteReportTitle = "Paste Report";
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // Copy and Cut: off in Debug mode; with a text edited in place, on while its editor has a
    // selection; else on while the selection holds a graphic that is no connection.
    void OnUpdateEditCopy(NxCmdUI& ui);
    // Off in Debug mode; with a text edited in place, on while the clipboard has text; else on
    // while it has chart graphics.
    void OnUpdateEditPaste(NxCmdUI& ui);
    // The package of the selection (copies of its graphics whose connections have both ends
    // along, the literals and items they name, where they come from); null when nothing remains.
    std::unique_ptr<NxCopyPasteInformation> MakeCopyPackage();
    // The selected graphics as the view shows them (zoom, grid, block ids), without handles.
    QImage RenderSelectionImage();
    // Removes the connections of the list whose two ends are not both blocks of the list.
    static void DropDanglingConnections(NxLumenGraphicList<NxLumenGraphic>& graphics);
    // Pastes a package read whole from the clipboard (the selection already cleared).
    void PastePackage(NxCopyPasteInformation& package);
    // New ids, owners, exits and continue targets for the pasted graphics; the continue blocks
    // whose destination stays behind in another document are listed.
    void PlacePastedGraphics(NxLumenGraphicList<NxLumenGraphic>& graphics, bool otherDocument,
                             std::vector<NxLumenString>& lostDestinations, bool rename);
    void MatchPastedItems(NxItemListsManager& lists, int targetKind, int targetId);
    void WritePasteReportLine(const NxLumenString& text);

    // ---- Activation (NxFlowchartViewActivation.cpp) ----
    // The view became the active one (it took the focus): the bar shows its zoom and the main
    // window's status bar the path of the strategy (chart view) or of the subroutine.
    void OnActivateView(int activate) override;

    // ---- The host's dialog bar ----
    void ShowBarZoom();
    // Hides (0) or shows (1) the bar.
    void ShowDialogBar(int show);

    // ---- Printing (NxFlowchartViewPrint.cpp) ----
    // The print dialog on the printer: false when the user cancels. Tests replace it.
    using PrintDialog = std::function<bool(QPrinter&)>;
    void SetPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }
    // The print dialog (none while the strategy prints all charts), then the pages on the
    // printer; false when cancelled or refused. Without a printer: the system's default one.
    bool PrintFlowchart(QPrinter& printer);
    void PrintFlowchart();
    // The print preview of the pages, the host's bar hidden while it is open.
    void PrintPreviewFlowchart(QPrinter& printer);
    void PrintPreviewFlowchart();
    // The print loop: every page of the job on the printer; false when refused.
    bool PrintPages(QPrinter& printer, NxPrintInfo& info);
    // The steps of a print job. OnPreparePrinting takes the copy of the application's page
    // set-up the job works from and asks for the printer unless the job is direct.
    // OnBeginPrinting lays the pages out; it refuses (false, with a message) a device whose
    // printable area is empty. OnPrepareDC sets the current page's column and row.
    bool OnPreparePrinting(NxPrintInfo& info, QPrinter& printer);
    bool OnBeginPrinting(NxPainter& painter, NxPrintInfo& info);
    void OnPrepareDC(NxPainter& painter, const NxPrintInfo* info);
    void OnPrint(NxQtPainter& painter, const NxPrintInfo& info);
    virtual void OnEndPrintPreview();
    // The header text of the current page; empty here, the chart and subroutine views fill it.
    virtual void FormatPrintHeader(QString& text, const NxPrintInfo& info);
    // The layout's steps: the header's height (0 without a header), the pages across and down
    // (their product answered), the printed size and scale.
    int GetPrintHeaderHeight(NxPainter& painter, const NxPrintInfo& info);
    int CountPrintPages(const NxPrintInfo& info);
    void ComputePrintSize(const NxPrintInfo& info);
    // The header at the area's left edge and its rule at y.
    void PrintHeader(NxQtPainter& painter, const NxPrintInfo& info, int y);
    // The page set-up the print job works from.
    NxPageSetup& GetPrintSetup() { return m_PrintSetup; }

    // Printing: all graphics with a margin (logical), the printable area of a page (printer
    // pixels), pages across and down, the printed size, the column and row of the page being
    // printed (from 1), the start of the job (seconds) and the drawing scale.
    NxRect m_rectPrintExtent;
    NxRect m_rectPrintArea;
    NxSize m_sizePrintPages;
    NxSize m_sizePrintTotal;
    NxPoint m_ptPrintPage;
    int64_t m_timePrint = 0;
    float m_fPrintScale = 1.0f;

    // Smooth-scroll parameters.
    int m_nLineScrollSteps = 10;
    int m_nPageScrollSteps = 20;
    int m_nScrollStepDelay = 20;

protected:
    const NxCommandTable& GetCommandTable() const override;

    bool event(QEvent* event) override;
    // The pointer's coming and going (NxMouseTrackEvent) reaches the viewport.
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The view moves its origin itself.
    void scrollContentsBy(int, int) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Composes one area (viewport pixels, the margin included) on the painter: background,
    // grid from 25 percent on (at every zoom when withoutBuffer), graphics.
    virtual void DrawArea(NxPainter& painter, const NxRect& area, bool withoutBuffer);

    // The in-place edit (the text tool opens it too).
    NxInPlaceTextEdit m_textEdit;

private:
    // The composed picture of the viewport kept for the tools' feedback: valid where composed
    // at the zoom and origin it was composed at.
    void ComposeScene(const QRegion& region);
    // A bar's action: the code it stands for, carried out on the view's own terms.
    void OnBarAction(QScrollBar* bar, bool horizontal, int action);
    void Scroll(bool horizontal, int code, int track);
    // The bar keeps its paint for the next pass of the event loop.
    void HoldBarPainting(QScrollBar* bar);
    // Page and position of both bars from the origin.
    void UpdateScrollBars();
    // The whole viewport at once (after a zoom), or later.
    void RepaintNow();
    // The graphics extent of the document's scope grown by the margin.
    NxRect GraphicsExtent(int margin) const;
    void OnDebugPosition(class NxDebugEvent& event);
    class NxFlowchartWnd* Host() const;
    // The editor of the text edited in place, while it shows; null otherwise.
    QTextEdit* InPlaceEditor() const;
    // The strategy's path for a chart, the subroutine's for a subroutine.
    NxLumenString DocumentPath() const;

    NxFrame& m_frame;
    NxPoint m_ptOrigin;
    int m_nZoom = 100;
    NxSize m_sizeClient;
    int m_bInitialized = 0;
    int m_bFirstDrawDone = 0;
    // A chart with no stored placement is centred on its first block once its window shows
    // with its size: before that the view has a size of no use.
    int m_bCenterWhenShown = 0;
    QImage m_scene;
    QRegion m_sceneValid;
    NxPoint m_sceneOrigin;
    int m_nSceneZoom = 0;
    // Asked for by the tools' feedback alone, and by the document (the picture changed there).
    QRegion m_overlayOnly;
    QRegion m_sceneStale;
    std::unique_ptr<NxFlowchartTools> m_pTools;
    // The tool cursor the viewport shows (-1: none set yet).
    int m_nShownCursor = -1;
    // Keys and wheel.
    std::unique_ptr<KeyState> m_pKeyState;
    int m_bQHeld = 0;
    int m_bReleaseTaken = 0;
    int m_nToolBeforeSpace = 0;
    int m_nWheelRest = 0;
    PopupShower m_showPopup;
    // During a paste from elsewhere: what each carried item became, and the report.
    std::unique_ptr<NxPasteTable> m_pPasteItemMap;
    NxRichTextDocument* m_pPasteReport = nullptr;
    // The hidden anchor of the code preview balloon.
    std::unique_ptr<QWidget> m_pBalloonAnchor;
    Clock m_clock;
    Sleep m_sleep;
    PrintDialog m_printDialog;
    NxPageSetup m_PrintSetup;
};

// The program's key state: Scroll Lock counted from every press the program receives, Q from
// the view's flag (qHeld).
std::unique_ptr<NxFlowchartView::KeyState> NxMakeProgramKeyState(const int& qHeld);
