/*
 * Runs the drawing tools of a flowchart window. Mouse events arrive in device coordinates, are
 * turned into logical ones and go to the press, move or release step of the application's current
 * tool. What the user sees meanwhile (drag rectangle, connection being drawn, carried outline) is
 * kept in members: DrawOverlay paints from them and OverlayRegion works out the area they cover.
 * ChangeFeedback ties the two together by measuring that area before and after a change and
 * repainting both. The document is fetched from the host on each use, because it can be null.
 */
#include "ui/flowchart/NxFlowchartTools.h"

#include "application/NxLumenApp.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxGraphicText.h"
#include "core/MessageService.h"
#include "core/NxGrid.h"
#include "database/NxDataDude.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"
#include "platform/gdi/NxQtPainter.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/controls/NxToolCursor.h"
#include "ui/flowchart/NxDlgConnectionType.h"

#include <QCursor>
#include <QImage>
#include <QPainter>

namespace {

// Right and bottom are exclusive in NxRect, but the two-point QRect constructor includes both
// corners, hence the -1. A rectangle from 10 to 20 becomes a QRect from 10 to 19, still 10 wide.
QRect ToQRect(NxRect r) {
    r.NormalizeRect();
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The device rectangle around a few logical points, grown by the margin.
QRect DeviceBounds(std::initializer_list<NxPoint> points, float zoom, NxPoint origin, int margin) {
    NxRect bounds;
    bool first = true;
    for (NxPoint point : points) {
        const NxPoint d = LogicalToDevicePoint(point, zoom, origin.x, origin.y);
        // The first point replaces the default rectangle instead of joining it, so the result
        // depends on the given points alone.
        if (first)
            bounds = {d.x, d.y, d.x + 1, d.y + 1};
        bounds = NxUnionRect(bounds, NxRect{d.x, d.y, d.x + 1, d.y + 1});
        first = false;
    }
    // The margin is added after the conversion, so it is in device pixels at every zoom. Device
    // points (10,10) and (30,20) with margin 3 cover 7 to 33 across and 7 to 23 down.
    bounds.InflateRect(margin, margin);
    return ToQRect(bounds);
}

} // namespace

// Sets the timer intervals but starts nothing; StartTracking does that. The text prototype begins
// with an empty rectangle and gets its size from the chart's defaults in ShowPlacementOutline.
NxFlowchartTools::NxFlowchartTools(NxFlowchartToolHost& host)
    : m_host(host), m_pProtoText(std::make_unique<NxGraphicText>(NxRect{})) {
    m_sampleTimer.setInterval(NxScrollTracker::kSampleInterval);
    m_scrollTimer.setInterval(NxScrollTracker::kScrollInterval);
    // The handlers capture this object and end with the timers, which are its members. A timeout
    // that finds no tracker does nothing.
    QObject::connect(&m_sampleTimer, &QTimer::timeout, [this] {
        if (m_pScrollTracker)
            m_pScrollTracker->OnSampleTimer(static_cast<uint32_t>(m_trackClock.elapsed()));
    });
    QObject::connect(&m_scrollTimer, &QTimer::timeout, [this] {
        if (m_pScrollTracker)
            m_pScrollTracker->OnScrollTimer();
    });
    // The default way to ask for a condition's exit is a modal dialog with 1 preset. Cancelling
    // yields -1, which ChooseConditionExit turns into 0. The function is a replaceable member, so
    // the question can be answered without a dialog.
    m_chooseConnectionType = [] {
        int result = 1;
        NxDlgConnectionType dialog(&result, nullptr);
        return dialog.exec() == QDialog::Accepted ? result : -1;
    };
}

NxFlowchartTools::~NxFlowchartTools() = default;

// ---- Shared ----

NxFlowchartDocument* NxFlowchartTools::Document() const {
    return m_host.GetFlowchartDocument();
}

// Scope kind and id together tell the hit tests which chart or subroutine to search; both are -1
// without a document.
int NxFlowchartTools::ScopeKind() const {
    const NxFlowchartDocument* document = Document();
    return document ? document->GetScopeKind() : -1;
}

int NxFlowchartTools::ScopeId() const {
    const NxFlowchartDocument* document = Document();
    return document ? document->GetId() : -1;
}

int NxFlowchartTools::CurrentTool() const {
    const NxLumenApp* app = NxGetApp();
    return app ? app->GetCurrentTool() : NxLumenApp::toolSelect;
}

// Debug mode, or a subroutine opened read-only.
int NxFlowchartTools::IsReadOnly() const {
    // A missing document counts as read-only.
    const NxFlowchartDocument* document = Document();
    return !document || document->GetMode() == NxFlowchartDocument::modeDebug || document->IsReadOnly() ? 1
                                                                                                        : 0;
}

// Inverts the host's mapping: logical = device / zoom + origin. At zoom 2 with origin (100,50),
// device point (40,20) is logical (120,60).
NxPoint NxFlowchartTools::ToLogical(NxPoint device) const {
    const NxPoint origin = m_host.GetOrigin();
    return DeviceToLogicalPoint(device, m_host.ZoomFactor(), origin.x, origin.y);
}

NxColorRef NxFlowchartTools::BackgroundColor() const {
    NxFlowchartDocument* document = Document();
    return document ? document->GetDefaults().m_crefFlowchartBackground : 0xFFFFFF;
}

NxPoint NxFlowchartTools::Align(NxPoint p) {
    return NxGrid::AlignTo8(p);
}

// The caller owns the returned graphic. Without an application the result is null.
std::unique_ptr<NxLumenGraphic> NxFlowchartTools::GraphicAt(NxPoint p) {
    NxDataDude::GraphicCopy graphic;
    if (NxLumenApp* app = NxGetApp())
        app->GetDataDude().HitTestGraphic(graphic, p.x, p.y, ScopeKind(), ScopeId());
    return graphic;
}

std::unique_ptr<NxInstructionBlock> NxFlowchartTools::BlockAt(NxPoint p) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return nullptr;
    NxDataDude::GraphicCopy graphic;
    app->GetDataDude().HitTestGraphic(graphic, p.x, p.y, ScopeKind(), ScopeId());
    // Hits that are not instruction blocks are passed over, so a text lying over a block does not
    // hide it. The loop ends at the first block or when the hits run out.
    while (graphic && !dynamic_cast<NxInstructionBlock*>(graphic.get()))
        app->GetDataDude().HitTestNextGraphic(graphic, p.x, p.y, ScopeKind(), ScopeId());
    // The static cast holds because the loop ends only on null or on a graphic that passed the
    // dynamic cast. Ownership moves to the caller.
    return std::unique_ptr<NxInstructionBlock>(static_cast<NxInstructionBlock*>(graphic.release()));
}

void NxFlowchartTools::SetCursor(int cursorId) {
    m_nCursor = cursorId;
    m_host.SetToolCursor(cursorId);
}

void NxFlowchartTools::Beep() const {
    NxMessageBeep(MB_ICONEXCLAMATION);
}

// m_bCaptured records that the tools themselves asked for the mouse. OnLButtonUp uses it to let go
// and OnMouseEnterLeave to ignore crossings, so captures should go through here to keep the flag
// and the host in step.
void NxFlowchartTools::Capture(bool on) {
    m_bCaptured = on;
    m_host.CaptureMouse(on);
}

// Each drag gets a new tracker and a restarted clock, so sample times count in milliseconds from
// this call. The window's screen area is read once, here.
void NxFlowchartTools::StartTracking() {
    m_pScrollTracker = std::make_unique<NxScrollTracker>(TrackerHost(), m_host.ScreenArea());
    m_trackClock.start();
    m_sampleTimer.start();
    m_scrollTimer.start();
}

void NxFlowchartTools::StopTracking() {
    m_sampleTimer.stop();
    m_scrollTimer.stop();
    m_pScrollTracker.reset();
}

// Screen coordinates, the same system as the host's ScreenArea.
NxPoint NxFlowchartTools::GetCursorPos() const {
    const QPoint position = QCursor::pos();
    return {position.x(), position.y()};
}

void NxFlowchartTools::Scroll(bool horizontal, int code) {
    m_host.AutoScroll(horizontal, code);
}

// The change must be made inside the callback. If the members were altered beforehand, the old
// area would be measured wrongly and the old feedback could stay on the screen. Nothing is
// repainted when there was no feedback before and there is none after.
void NxFlowchartTools::ChangeFeedback(const std::function<void()>& change) {
    const QRegion before = OverlayRegion();
    change();
    const QRegion after = OverlayRegion();
    if (!before.isEmpty() || !after.isEmpty())
        m_host.RepaintOverlay(before + after);
}

// ---- Connection kinds ----

void NxFlowchartTools::TakeSourceKind(const NxInstructionBlock& block, int conditionExit, int& kind,
                                      int& exit, NxColorRef& color) const {
    // A document must be present: the pointer is used without a test. The cast is needed because
    // GetDefaults is not a const method.
    const NxFlowchartDocument* document = Document();
    const NxLumenDefaults& defaults = const_cast<NxFlowchartDocument*>(document)->GetDefaults();
    exit = 1;
    if (dynamic_cast<const NxActionBlock*>(&block)) {
        kind = 1;
        color = defaults.m_crefActionConnection;
    } else if (dynamic_cast<const NxConditionBlock*>(&block)) {
        // Only condition blocks look at conditionExit: 2 gives kind 3, exit 2 and the false
        // colour, while any other value gives kind 2, exit 1 and the true colour. A cancelled
        // choice (0) would therefore count as true, so callers have to stop on it first.
        kind = conditionExit == 2 ? 3 : 2;
        exit = conditionExit == 2 ? 2 : 1;
        color = conditionExit == 2 ? defaults.m_crefFalseConnection : defaults.m_crefTrueConnection;
    } else if (dynamic_cast<const NxCheckpointBlock*>(&block)) {
        kind = 5;
        color = defaults.m_crefActionConnection;
    } else {
        kind = 4;
        color = defaults.m_crefScriptConnection;
    }
}

// These numbers are not interchangeable with the source kinds of TakeSourceKind. Here 2 is any
// condition and 3 a continue block; there 2 and 3 are the two exits of a condition.
int NxFlowchartTools::DestinationKindOf(const NxInstructionBlock& block) {
    if (dynamic_cast<const NxActionBlock*>(&block))
        return 1;
    if (dynamic_cast<const NxConditionBlock*>(&block))
        return 2;
    if (dynamic_cast<const NxContinueBlock*>(&block))
        return 3;
    if (dynamic_cast<const NxCheckpointBlock*>(&block))
        return 5;
    return 4;
}

// Returns the exit to use, or 0 for none. With freeExits 1 or 2 that exit is taken without asking;
// any other value asks. A negative answer, or no chooser at all, gives 0, an answer of 1 gives
// exit 1, and other answers give exit 2.
int NxFlowchartTools::ChooseConditionExit(int freeExits) {
    if (freeExits == 1)
        return 1;
    if (freeExits == 2)
        return 2;
    const int answer = m_chooseConnectionType ? m_chooseConnectionType() : -1;
    return answer < 0 ? 0 : answer == 1 ? 1 : 2;
}

// ---- The left button ----

// In Online mode a read-only subroutine takes no press and no release.
bool NxFlowchartTools::RefusesButton() const {
    const NxFlowchartDocument* document = Document();
    return !document || (document->GetMode() == NxFlowchartDocument::modeOnline && document->IsReadOnly());
}

// Lends a painter on a one-pixel image for measuring when no window is being painted. It lives
// only during the callback, so the callback must not keep a reference to it.
void NxFlowchartTools::WithMeasuringPainter(const std::function<void(NxPainter&)>& use) {
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter measure(&image);
    NxQtPainter painter(measure);
    use(painter);
}

void NxFlowchartTools::OnLButtonDown(uint32_t flags, NxPoint point) {
    if (RefusesButton())
        return;
    const NxPoint p = ToLogical(point);
    switch (CurrentTool()) {
    case NxLumenApp::toolSelect:
        SelectPress(flags, p);
        break;
    case NxLumenApp::toolText:
        TextPress();
        break;
    // Panning works with the device point, because logical coordinates shift under the pointer as
    // the origin moves.
    case NxLumenApp::toolPan:
        PanPress(point);
        break;
    // The block, connect and breakpoint tools do nothing on the press; they act on the release.
    default:
        break;
    }
}

void NxFlowchartTools::OnMouseMove(uint32_t flags, NxPoint point) {
    // Moves are not subject to RefusesButton, so the pointer and outline still follow the mouse in
    // a read-only subroutine.
    if (!Document())
        return;
    const NxPoint p = ToLogical(point);
    const int tool = CurrentTool();
    // The placing tools and the text tool carry their outline along.
    if (Prototype(tool)) {
        PlaceMove(p);
        return;
    }
    switch (tool) {
    case NxLumenApp::toolSelect:
        SelectMove(flags, p);
        break;
    case NxLumenApp::toolConnect:
        ConnectMove(p);
        break;
    case NxLumenApp::toolPan:
        if (flags & MK_LBUTTON)
            PanMove(point);
        break;
    case NxLumenApp::toolBreakpoint:
        SetCursor(NxCursorId::kBreakpointHand);
        break;
    default:
        break;
    }
}

void NxFlowchartTools::OnLButtonUp(uint32_t flags, NxPoint point) {
    if (RefusesButton())
        return;
    const int tool = CurrentTool();
    // The connect tool is left out, so a capture it holds survives this point and is still in
    // force when ConnectRelease runs.
    if (m_bCaptured && tool != NxLumenApp::toolConnect)
        Capture(false);
    const NxPoint p = ToLogical(point);
    CatchUpOutline(tool, point);
    // The text tool has a prototype too, but its release must reach TextRelease below instead of
    // placing a block.
    if (tool != NxLumenApp::toolText && Prototype(tool)) {
        PlaceRelease(tool);
        return;
    }
    switch (tool) {
    case NxLumenApp::toolSelect:
        SelectRelease(flags, p);
        break;
    case NxLumenApp::toolConnect:
        ConnectRelease(p);
        break;
    case NxLumenApp::toolText:
        TextRelease();
        break;
    case NxLumenApp::toolPan:
        PanRelease();
        break;
    case NxLumenApp::toolBreakpoint:
        BreakpointRelease(p);
        break;
    default:
        break;
    }
}

// ---- Entering and leaving ----

NxLumenGraphic* NxFlowchartTools::Prototype(int tool) {
    // The prototypes belong to this object and are reused for each placement, so callers must not
    // delete them. Null means the tool carries no outline, and the mouse handlers use that as
    // their test.
    switch (tool) {
    case NxLumenApp::toolAction:
        return &m_ProtoActionBlock;
    case NxLumenApp::toolCondition:
        return &m_ProtoConditionBlock;
    case NxLumenApp::toolContinue:
        return &m_ProtoContinueBlock;
    case NxLumenApp::toolScript:
        return &m_ProtoScriptBlock;
    case NxLumenApp::toolSync:
        return &m_ProtoSyncBlock;
    case NxLumenApp::toolText:
        return m_pProtoText.get();
    default:
        return nullptr;
    }
}

// Needs m_pDragGraphic to be set. Right and bottom are derived from left and top, so odd sizes
// survive the halving: a width of 101 centred on x = 200 runs from 150 to 251.
void NxFlowchartTools::CentreDragGraphic(NxPoint p) {
    const NxRect extent = m_pDragGraphic->GetRectBounding();
    const int w = extent.Width();
    const int h = extent.Height();
    const int left = p.x - w / 2;
    const int top = p.y - h / 2;
    // The qualified name calls the base version directly, bypassing any override of SetRect.
    m_pDragGraphic->NxLumenBaseGraphic::SetRect(left, top, left + w, top + h);
}

void NxFlowchartTools::ShowPlacementOutline(int tool, NxPoint point) {
    NxFlowchartDocument* document = Document();
    if (!document)
        return;
    const NxLumenDefaults& d = document->GetDefaults();
    // The font is only pointed to, inside the document's defaults, so a Look must not outlive this
    // call.
    struct Look {
        NxSize size;
        NxColorRef color;
        const NxLogFont* font;
        NxColorRef fontColor;
        int justification;
    };
    Look look{};
    switch (tool) {
    case NxLumenApp::toolAction:
        look = {d.m_szActionBlock, d.m_crefActionBlock, &d.m_fontActionBlock, d.m_crefActionBlockFont,
                d.m_ActionBlockJustification};
        break;
    case NxLumenApp::toolCondition:
        look = {d.m_szConditionBlock, d.m_crefConditionBlock, &d.m_fontConditionBlock,
                d.m_crefConditionBlockFont, d.m_ConditionBlockJustification};
        break;
    case NxLumenApp::toolContinue:
        look = {d.m_szContinueBlock, d.m_crefContinueBlock, &d.m_fontContinueBlock, d.m_crefContinueBlockFont,
                d.m_ContinueBlockJustification};
        break;
    case NxLumenApp::toolScript:
        look = {d.m_szScriptBlock, d.m_crefScriptBlock, &d.m_fontScriptBlock, d.m_crefScriptBlockFont,
                d.m_ScriptBlockJustification};
        break;
    case NxLumenApp::toolSync:
        look = {d.m_szCheckpointBlock, d.m_crefCheckpointBlock, &d.m_fontCheckpointBlock,
                d.m_crefCheckpointBlockFont, d.m_CheckpointBlockJustification};
        break;
    case NxLumenApp::toolText:
        // The text colour fills both colour fields, but only the block branch below reads
        // fontColor.
        look = {d.m_szText, d.m_crefText, &d.m_fontText, d.m_crefText, d.m_TextJustification};
        break;
    case NxLumenApp::toolConnect:
        SetCursor(NxCursorId::kCross);
        return;
    case NxLumenApp::toolPan:
        SetCursor(NxCursorId::kOpenHand);
        return;
    // Tools without an outline or a cursor of their own here drop the current outline and get the
    // arrow.
    default:
        ChangeFeedback([&] { m_pDragGraphic = nullptr; });
        SetCursor(NxCursorId::kArrow);
        return;
    }
    // Never null here, since the cases that reach this line are the ones Prototype knows. A new
    // placing tool needs a case in both switches.
    NxLumenGraphic* prototype = Prototype(tool);
    // Restores the default size; the position is provisional until CentreDragGraphic moves the
    // prototype under the pointer.
    prototype->NxLumenBaseGraphic::SetRect(0, 0, look.size.cx, look.size.cy);
    prototype->SetColor(look.color);
    if (auto* block = dynamic_cast<NxInstructionBlock*>(prototype)) {
        block->SetDescriptionFont(*look.font);
        block->SetDescriptionFontColor(look.fontColor);
        block->SetDescriptionJustification(look.justification);
    } else {
        m_pProtoText->SetFont(*look.font);
        m_pProtoText->SetJustification(look.justification);
    }
    // The first place is not aligned; the next move aligns it.
    ChangeFeedback([&] {
        m_pDragGraphic = prototype;
        CentreDragGraphic(ToLogical(point));
    });
    SetCursor(NxCursorId::kCross);
}

void NxFlowchartTools::OnMouseEnterLeave(bool entered, NxPoint point) {
    // While the mouse is held, a drag may leave the window and return without its outline being
    // dropped or reset.
    if (m_bCaptured || m_host.IsMouseHeld())
        return;
    if (entered) {
        ShowPlacementOutline(CurrentTool(), point);
        return;
    }
    // On leaving, the outline is dropped only if the current tool is one that carries a prototype;
    // a drag graphic present under another tool stays.
    if (Prototype(CurrentTool()) && m_pDragGraphic)
        ChangeFeedback([&] { m_pDragGraphic = nullptr; });
}

// ---- The feedback ----

void NxFlowchartTools::DrawDragRect(NxPainter& painter, const NxRect& rect) const {
    const NxPoint origin = m_host.GetOrigin();
    NxRect device = LogicalToDeviceRect(rect, m_host.ZoomFactor(), origin.x, origin.y);
    // The extra pixel at the right and bottom lies within the two pixels OverlayRegion adds around
    // this rectangle. Widening it further means widening the margin there.
    device.right += 1;
    device.bottom += 1;
    const NxPen oldPen = painter.SelectPen(NxPen::Dot(0x000000));
    const NxBrush oldBrush = painter.SelectBrush(NxBrush::Null());
    // This mode inverts the pixels under a black pen, so the dots show black on white and white on
    // black.
    const int oldRop = painter.SetROP2(R2_NOTXORPEN);
    painter.Rectangle(device);
    // The caller's painter goes on to draw the rest of the overlay, so mode, brush and pen are put
    // back.
    painter.SetROP2(oldRop);
    painter.SelectBrush(oldBrush);
    painter.SelectPen(oldPen);
}

void NxFlowchartTools::DrawOverlay(NxPainter& painter) {
    const float zoom = m_host.ZoomFactor();
    const NxPoint origin = m_host.GetOrigin();
    const NxColorRef background = BackgroundColor();
    // The range test relies on the order of the drag states: dragBand, dragResize and whatever is
    // declared between them show the rectangle.
    if (m_bDragRectShown && m_nDragState >= dragBand && m_nDragState <= dragResize)
        DrawDragRect(painter, m_rectDrag);
    // A source block id of -1 means no connection is being drawn. While a vertex is dragged only
    // the rubber band below is painted, not the whole connection.
    const bool drawing = m_nDragState != dragVertex && m_NewConnection.GetSourceBlockId() != -1;
    if (drawing && m_NewConnection.GetVertexList().GetCount() >= 2)
        m_NewConnection.Draw(painter, zoom, origin.x, origin.y, 0);
    // Index -1 stands for the free end of a new connection; otherwise it is the one-based vertex
    // being dragged.
    if (m_bConnectionEndDrawn)
        m_NewConnection.DrawRubberBand(m_nDragState == dragVertex ? m_nDragVertex : -1, m_ptConnectionEnd.x,
                                       m_ptConnectionEnd.y, background, painter, zoom, origin.x, origin.y);
    // The outline is hidden while the in-place editor shows.
    if (m_pDragGraphic && !m_host.TextEdit().editorShown) {
        const NxPen oldPen = painter.SelectPen(NxPen::Dot(0x000000));
        const NxBrush oldBrush = painter.SelectBrush(NxBrush::Null());
        m_pDragGraphic->DrawOutline(painter, zoom, origin.x, origin.y);
        painter.SelectBrush(oldBrush);
        painter.SelectPen(oldPen);
    }
}

// Each part is included under the same conditions as in DrawOverlay, and the two must be changed
// together. A part drawn but not measured here would leave traces when it moves or disappears.
QRegion NxFlowchartTools::OverlayRegion() {
    const float zoom = m_host.ZoomFactor();
    const NxPoint origin = m_host.GetOrigin();
    QRegion region;
    if (m_bDragRectShown && m_nDragState >= dragBand && m_nDragState <= dragResize) {
        NxRect device = LogicalToDeviceRect(m_rectDrag, zoom, origin.x, origin.y);
        device.NormalizeRect();
        device.InflateRect(2, 2);
        region += ToQRect(device);
    }
    const NxVertexList& vertices = m_NewConnection.GetVertexList();
    const int count = static_cast<int>(vertices.GetCount());
    // Vertices are counted from 1 here, as m_nDragVertex is, while PointAt counts from 0. The
    // index must lie between 1 and count, or the subtraction leaves the list.
    const auto vertex = [&](int oneBased) { return vertices.PointAt(static_cast<size_t>(oneBased - 1)); };
    const bool drawing = m_nDragState != dragVertex && m_NewConnection.GetSourceBlockId() != -1;
    if (drawing && count >= 2) {
        // Each point a pixel wide: an empty rectangle would take no part in the union.
        NxRect bounds{vertex(1).x, vertex(1).y, vertex(1).x + 1, vertex(1).y + 1};
        for (int i = 2; i <= count; ++i)
            bounds = NxUnionRect(bounds, NxRect{vertex(i).x, vertex(i).y, vertex(i).x + 1, vertex(i).y + 1});
        NxRect device = LogicalToDeviceRect(bounds, zoom, origin.x, origin.y);
        device.NormalizeRect();
        // Room for what the connection draws beyond its vertices, in device pixels. Bounds of 100
        // to 201 across become 72 to 229.
        device.InflateRect(28, 28);
        region += ToQRect(device);
    }
    if (m_bConnectionEndDrawn && count > 0) {
        const NxPoint end = m_ptConnectionEnd;
        const int index = m_nDragState == dragVertex ? m_nDragVertex : -1;
        // The area covers only the segments that follow the pointer: last vertex to pointer for a
        // free end, one neighbour for an end vertex, both for an inner one. With four vertices and
        // index 3 it spans vertex 2, the pointer and vertex 4.
        if (index == -1)
            region += DeviceBounds({vertex(count), end}, zoom, origin, 3);
        else if (index == 1 && count >= 2)
            region += DeviceBounds({end, vertex(2)}, zoom, origin, 3);
        else if (index == count && count >= 2)
            region += DeviceBounds({vertex(count - 1), end}, zoom, origin, 3);
        else if (index > 1 && index < count)
            region += DeviceBounds({vertex(index - 1), end, vertex(index + 1)}, zoom, origin, 3);
    }
    if (m_pDragGraphic && !m_host.TextEdit().editorShown) {
        NxRect device = LogicalToDeviceRect(m_pDragGraphic->GetRectBounding(), zoom, origin.x, origin.y);
        device.NormalizeRect();
        device.InflateRect(2, 2);
        region += ToQRect(device);
    }
    return region;
}
