#pragma once
// The drawing tools of a flowchart view: what the left button does with the application's
// current tool (select, move, resize, band, connection ends; place blocks, connect, text, pan,
// breakpoint) and the placement outline that follows the pointer in the view.
//
// One state machine: the tool, the drag state and a few flags. The model changes only at a
// press or a release; while the button is held the tools only move their feedback (the drag
// frame, rubber lines, the outline, the connection being drawn), which the view paints over
// its composed picture without drawing any graphic again.
//
// One class in several files: NxFlowchartTools.cpp (dispatch, feedback, cursors, enter and
// leave), NxFlowchartSelectTool.cpp (the select tool), NxFlowchartDrawTools.cpp (placing,
// connecting, text, pan and breakpoint).
//
// The tools change the chart through its document (NxFlowchartDocument's graphic edits) and
// ask the window only what NxFlowchartToolHost offers.
//
// Points given to the handlers are viewport pixels; the handlers turn them into the logical
// point p. Coordinates below are logical unless named device.

#include "charts/NxActionBlock.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "charts/NxScrollTracker.h"
#include "platform/gdi/NxGdiTypes.h"
#include "ui/flowchart/NxFlowchartToolHost.h"

#include <QElapsedTimer>
#include <QRegion>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class NxFlowchartDocument;
class NxGraphicText;
class NxInstructionBlock;
class NxLumenGraphic;
class NxPainter;
class NxSelectionHandle;

class NxFlowchartTools : private NxScrollTracker::Host {
public:
    // The mouse flags of the handlers.
    static constexpr uint32_t MK_LBUTTON = 0x1;
    static constexpr uint32_t MK_SHIFT = 0x4;
    static constexpr uint32_t MK_CONTROL = 0x8;

    // Drag states.
    enum DragState { dragNone = 0, dragBand = 1, dragMove = 2, dragResize = 3, dragVertex = 4 };

    // Size limits of a resize: blocks, texts.
    static constexpr int kMinBlockWidth = 48;
    static constexpr int kMinBlockHeight = 32;
    static constexpr int kMinTextSize = 16;
    static constexpr int kMaxGraphicSize = 2048;
    // A band at most this wide and high is a click.
    static constexpr int kClickBand = 3;

    explicit NxFlowchartTools(NxFlowchartToolHost& host);
    ~NxFlowchartTools() override;
    NxFlowchartTools(const NxFlowchartTools&) = delete;
    NxFlowchartTools& operator=(const NxFlowchartTools&) = delete;

    // ---- The left button ----
    void OnLButtonDown(uint32_t flags, NxPoint point);
    void OnMouseMove(uint32_t flags, NxPoint point);
    void OnLButtonUp(uint32_t flags, NxPoint point);

    // ---- Entering and leaving ----
    // The pointer came in (at the viewport point) or went out.
    void OnMouseEnterLeave(bool entered, NxPoint point);
    // The tool's cursor and, for the placing tools, the prototype centred under the pointer.
    void ShowPlacementOutline(int tool, NxPoint point);

    // Abandons the connection being drawn: the claimed exit is freed.
    void CancelConnection();
    // Ends the in-place text edit and keeps what was typed: an existing text is written back, a
    // new text that holds any text joins the chart (an empty new text is dropped). Every way of
    // leaving the editor comes here: a press elsewhere, another tool, the chart's save or close.
    void EndTextEdit();
    // The right button or Esc with a drawing tool: the connection is abandoned, the outline
    // erased (unless a text editor is open) and the select tool becomes current.
    void EndTool();
    // The connect tool's right button: with two or more vertices the last one is taken back
    // and the rubber line runs from the new last vertex (true); false otherwise.
    bool TakeBackLastBend();

    // ---- The feedback ----
    // Draws the drag feedback in device pixels on the painter.
    void DrawOverlay(NxPainter& painter);
    // The device area the feedback covers now.
    QRegion OverlayRegion();
    // The frame of a logical rectangle: dotted, black, exclusive-or with the picture.
    void DrawDragRect(NxPainter& painter, const NxRect& rect) const;

    // ---- State the tests and the view read ----
    int GetDragState() const { return m_nDragState; }
    const NxRect& GetDragRect() const { return m_rectDrag; }
    int IsDragRectShown() const { return m_bDragRectShown; }
    const NxConnection& GetNewConnection() const { return m_NewConnection; }
    const NxLumenGraphic* GetDragGraphic() const { return m_pDragGraphic; }
    // The cursor last chosen (NxToolCursor ids).
    int GetCursorId() const { return m_nCursor; }
    bool HasScrollTracker() const { return m_pScrollTracker != nullptr; }

    // The Select Connection Type popup: 1 true, 0 false exit, -1 cancelled. Tests replace it.
    using ConnectionTypeChooser = std::function<int()>;
    void SetConnectionTypeChooser(ConnectionTypeChooser chooser) {
        m_chooseConnectionType = std::move(chooser);
    }

private:
    // ---- Shared (NxFlowchartTools.cpp) ----
    NxFlowchartDocument* Document() const;
    int ScopeKind() const;
    int ScopeId() const;
    int CurrentTool() const;
    int IsReadOnly() const;
    bool RefusesButton() const;
    // Text measuring needs a painter: one on a small image.
    static void WithMeasuringPainter(const std::function<void(NxPainter&)>& use);
    NxPoint ToLogical(NxPoint device) const;
    // The chart's background (white without a document).
    NxColorRef BackgroundColor() const;
    // The front-most graphic under p, a copy (null when none).
    std::unique_ptr<NxLumenGraphic> GraphicAt(NxPoint p);
    // The first block under p, looking through connections and texts on top.
    std::unique_ptr<NxInstructionBlock> BlockAt(NxPoint p);
    void SetCursor(int cursorId);
    void Beep() const;
    void StartTracking();
    void StopTracking();
    void Capture(bool on);
    // Feedback changes repaint the area the feedback covered before and covers after.
    void ChangeFeedback(const std::function<void()>& change);
    // The free end of a connection: the nearest connection point of the block, else aligned.
    static NxPoint Align(NxPoint p);
    // Source kind, exit and colour of a block as a connection's source (condition: exit 1 or 2).
    void TakeSourceKind(const NxInstructionBlock& block, int conditionExit, int& kind, int& exit,
                        NxColorRef& color) const;
    static int DestinationKindOf(const NxInstructionBlock& block);
    // The exit of a condition block to leave by: 1 true, 2 false, 0 when the popup is cancelled.
    int ChooseConditionExit(int freeExits);
    NxScrollTracker::Host& TrackerHost() { return *this; }
    NxPoint GetCursorPos() const override;
    void Scroll(bool horizontal, int code) override;

    // ---- The select tool (NxFlowchartSelectTool.cpp) ----
    void SelectPress(uint32_t flags, NxPoint p);
    void SelectMove(uint32_t flags, NxPoint p);
    void SelectRelease(uint32_t flags, NxPoint p);
    void SelectClick(uint32_t flags, NxPoint p);
    void CycleStacked(NxPoint p);
    void HoverCursor(NxPoint p);
    void ResizeMove(NxPoint p);
    void ResizeRelease();
    void MoveRelease(NxPoint p, uint32_t flags);
    void VertexMove(NxPoint p);
    void VertexRelease(NxPoint p);
    void EndEditedText();
    void StoreNewText();
    static const NxSelectionHandle* HitHandle(const NxLumenGraphic& graphic, NxPoint p);

    // ---- The other tools (NxFlowchartDrawTools.cpp) ----
    void PlaceMove(NxPoint p);
    void PlaceRelease(int tool);
    // The placing and text tools' release when the outline of the tool was not shown yet: it is
    // sized and put under the pointer first, as entering the view does.
    void CatchUpOutline(int tool, NxPoint point);
    void ConnectMove(NxPoint p);
    void ConnectRelease(NxPoint p);
    // The connection's first vertex: the source block's connection point nearest to p.
    void StartConnectionTowards(NxPoint p);
    void TextPress();
    void TextRelease();
    void PanPress(NxPoint device);
    void PanMove(NxPoint device);
    void PanRelease();
    void BreakpointRelease(NxPoint p);
    // The prototype of a placing tool, or null.
    NxLumenGraphic* Prototype(int tool);
    void CentreDragGraphic(NxPoint p);

    NxFlowchartToolHost& m_host;

    // The drag.
    int m_nDragState = dragNone;
    NxPoint m_ptDragStart{-32000, -32000};
    NxPoint m_ptDragLast{-32000, -32000};
    NxRect m_rectDrag;
    int m_nDragHandle = 0;
    NxLumenGraphic* m_pResizeGraphic = nullptr; // the working copy, not owned
    int m_bDragRectShown = 0;
    int m_nDragVertex = 0;
    NxSize m_sizeGrabOffset;
    NxRect m_rectMoveStart;

    // Connections: the one drawn with the connect tool, or a copy of the one whose vertex moves.
    NxConnection m_NewConnection;
    NxPoint m_ptConnectionEnd;
    int m_bConnectionEndDrawn = 0;
    int m_bOverSourceBlock = 0;

    // Placing and panning.
    NxLumenGraphic* m_pDragGraphic = nullptr; // one of the prototypes, or null
    NxActionBlock m_ProtoActionBlock;
    NxConditionBlock m_ProtoConditionBlock;
    NxContinueBlock m_ProtoContinueBlock;
    NxScriptBlock m_ProtoScriptBlock;
    NxCheckpointBlock m_ProtoSyncBlock;
    std::unique_ptr<NxGraphicText> m_pProtoText;
    NxPoint m_ptPanStart;
    NxPoint m_ptPanOrigin;

    int m_nCursor = 0;
    bool m_bCaptured = false;
    std::unique_ptr<NxScrollTracker> m_pScrollTracker;
    QTimer m_sampleTimer;
    QTimer m_scrollTimer;
    QElapsedTimer m_trackClock;
    ConnectionTypeChooser m_chooseConnectionType;
};
