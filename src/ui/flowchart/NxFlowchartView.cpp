/*
 * Shows one chart or subroutine at a zoom and origin and passes mouse input to the drawing tools.
 * Logical and viewport coordinates are converted through m_nZoom and m_ptOrigin, so code that
 * moves either must also see to the scroll bars and a repaint. Document changes arrive in OnUpdate
 * and mark parts of the kept picture m_scene as stale, while tool feedback arrives in
 * RepaintOverlay and leaves that picture valid. paintEvent joins the two: it composes what cannot
 * be reused, copies the picture to the screen and draws the feedback on top. Centring does nothing
 * until OnInitialUpdate has run, and a fit that needs the real window size waits for the first
 * paint.
 */
#include "ui/flowchart/NxFlowchartView.h"

#include "charts/CChartDoc.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxGraphicText.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugEvent.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxQtPainter.h"
#include "platform/gdi/NxRegion.h"
#include "ui/controls/NxToolCursor.h"
#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/NxFlowchartTools.h"
#include "ui/flowchart/NxFlowchartWnd.h"
#include "ui/frame/NxMouseHook.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QThread>

#include <chrono>

namespace {

// The id of the in-place text editor window.
constexpr int kTextEditorId = 1000;

// Null while the program has no application database, so callers test the result before they use
// it.
NxDataDude* Database() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? &app->GetDataDude() : nullptr;
}

// NxRect's right and bottom lie outside the rectangle, while QRect's corner constructor takes the
// last pixel inside, hence the minus one: {0, 0, 10, 5} becomes a QRect 10 wide and 5 high whose
// right() is 9.
QRect ToQRect(const NxRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The inverse of ToQRect: right() and bottom() name the last pixel inside, so one is added to get
// the outside edge back.
NxRect ToNxRect(const QRect& r) {
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

} // namespace

NxFlowchartView::NxFlowchartView(NxFrame& frame, QWidget* parent)
    : NxFlowchartViewWidget(parent), m_frame(frame), m_clock([] {
          using namespace std::chrono;
          // A steady clock does not jump when the system time is set, so the intervals that pace
          // smooth scrolling stay right.
          return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
      }),
      m_sleep([](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Every pixel is painted by the view: nothing is erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setRange(kPlaneMin, kPlaneMax);
        const bool horizontal = bar == horizontalScrollBar();
        // actionTriggered comes from the user's actions on the bar, not from setValue, so the
        // view's own updates of the bars do not come back as scroll requests.
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, bar, horizontal](int action) { OnBarAction(bar, horizontal, action); });
    }
    // Without tracking Qt reports moves only while a button is down, and the tools need the others
    // too, for the hover cursor and the placement outline.
    viewport()->setMouseTracking(true);
    m_pTools = std::make_unique<NxFlowchartTools>(*this);
    // The key state is made from the flag m_bQHeld itself, so IsQHeld follows later changes of
    // that member.
    m_pKeyState = NxMakeProgramKeyState(m_bQHeld);
    m_bStatusWanted = 1;
}

// Positions still queued are freed unhandled.
NxFlowchartView::~NxFlowchartView() {
    NxDrainDebugEvents(this, WM_DEBUG_CHART_STATUS);
    m_bStatusWanted = 0;
}

NxFlowchartDocument* NxFlowchartView::GetFlowchartDocument() const {
    return dynamic_cast<NxFlowchartDocument*>(GetDocument());
}

int NxFlowchartView::GetScopeKind() const {
    const NxFlowchartDocument* document = GetFlowchartDocument();
    if (!document)
        return -1;
    return dynamic_cast<const CChartDoc*>(document) ? 1 : 2;
}

NxFlowchartWnd* NxFlowchartView::Host() const {
    // Null when the parent widget is not an NxFlowchartWnd; the dialog bar functions then do
    // nothing.
    return dynamic_cast<NxFlowchartWnd*>(parentWidget());
}

// ---- Coordinates ----

float NxFlowchartView::ZoomFactor() const {
    return static_cast<float>(m_nZoom) / 100.0f;
}

NxPoint NxFlowchartView::DeviceToLogical(NxPoint device) const {
    return DeviceToLogicalPoint(device, ZoomFactor(), m_ptOrigin.x, m_ptOrigin.y);
}

NxPoint NxFlowchartView::LogicalToDevice(NxPoint logical) const {
    return LogicalToDevicePoint(logical, ZoomFactor(), m_ptOrigin.x, m_ptOrigin.y);
}

NxSize NxFlowchartView::DeviceToLogicalSize(NxSize device) const {
    const float zoom = ZoomFactor();
    // The origin is passed as 0 because a size must not be shifted by the scroll position. The
    // leading :: picks the free function, which the member of the same name would otherwise hide.
    return {::DeviceToLogical(device.cx, 0, zoom), ::DeviceToLogical(device.cy, 0, zoom)};
}

NxSize NxFlowchartView::GetLogicalClientSize() const {
    return DeviceToLogicalSize({viewport()->width(), viewport()->height()});
}

// Works from m_sizeClient, the size kept from the last resize, not from the viewport's present
// size. Adding 0.5 before truncating rounds halves up: a logical width of 801 gives 401, one of
// 800 gives 400.
NxPoint NxFlowchartView::GetViewCenter() const {
    const NxSize size = DeviceToLogicalSize(m_sizeClient);
    return {m_ptOrigin.x + NxTruncateToInt32(size.cx / 2.0 + 0.5),
            m_ptOrigin.y + NxTruncateToInt32(size.cy / 2.0 + 0.5)};
}

// Does not repaint: a caller that moves the origin through here must ask for that itself. Example
// of the limit: with a logical width of 800 and point x 31900 the origin would be 31500, but 31500
// + 800 passes 32000, so it becomes 31200.
void NxFlowchartView::CenterOnPoint(const NxPoint* point) {
    if (!m_bInitialized)
        return;
    const NxSize size = GetLogicalClientSize();
    if (point) {
        NxPoint origin{point->x - size.cx / 2, point->y - size.cy / 2};
        if (origin.x + size.cx > kPlaneMax)
            origin.x = kPlaneMax - size.cx;
        if (origin.y + size.cy > kPlaneMax)
            origin.y = kPlaneMax - size.cy;
        m_ptOrigin = origin;
    }
    UpdateScrollBars();
}

void NxFlowchartView::UpdateScrollBars() {
    const NxSize size = GetLogicalClientSize();
    const auto set = [](QScrollBar* bar, int page, int position) {
        // Signals stay blocked while page, range and value change, so nothing connected to the bar
        // reacts to a half-updated state.
        const QSignalBlocker quiet(bar);
        bar->setPageStep(std::max(page, 1));
        // A line step is a tenth of the page and at least 1: a page of 800 gives 80, a page of 5
        // gives 1.
        bar->setSingleStep(std::max(page / 10, 1));
        // The last position is one page before the plane's end, 31200 for a page of 800. At 1
        // percent an 800 pixel viewport spans 80000 units, more than the plane, and the outer max
        // keeps the range from turning round by holding its end at kPlaneMin.
        bar->setRange(kPlaneMin, std::max(kPlaneMin, kPlaneMax - page));
        // Set after the range, because the bar clamps the value to the range in force. An origin
        // outside the plane, which SetOrigin allows, therefore shows as the bar's end while
        // m_ptOrigin keeps its value.
        bar->setValue(position);
    };
    set(horizontalScrollBar(), size.cx, m_ptOrigin.x);
    set(verticalScrollBar(), size.cy, m_ptOrigin.y);
}

void NxFlowchartView::CenterOnGraphic(const NxLumenBaseGraphic& graphic) {
    const NxRect r = graphic.GetRectBounding();
    const NxPoint center{r.left + r.Width() / 2, r.top + r.Height() / 2};
    // The in-place editor is placed for one zoom and origin, so it is closed before the origin
    // moves and opened again afterwards with the text typed so far. SuspendTextEdit leaves
    // editorShown set, which is what lets ResumeTextEdit go on.
    const bool editorShown = m_textEdit.editorShown != 0;
    const NxLumenString text = editorShown ? SuspendTextEdit() : NxLumenString();
    CenterOnPoint(&center);
    viewport()->update();
    if (editorShown)
        ResumeTextEdit(text);
}

int NxFlowchartView::IsGraphicInView(const NxLumenBaseGraphic* graphic) const {
    if (!graphic)
        return 0;
    const NxSize size = GetLogicalClientSize();
    const NxRect visible{m_ptOrigin.x, m_ptOrigin.y, m_ptOrigin.x + size.cx, m_ptOrigin.y + size.cy};
    const NxRect extent = graphic->GetExtent();
    return visible.PtInRect(extent.TopLeft()) && visible.PtInRect(extent.BottomRight()) ? 1 : 0;
}

// A missing database, document or block also answers 1, so the result does not prove that the
// block exists.
int NxFlowchartView::IsBlockVisible(int blockId) {
    NxDataDude* database = Database();
    const NxFlowchartDocument* document = GetFlowchartDocument();
    NxDataDude::GraphicCopy block;
    if (!database || !document ||
        !database->FindGraphicById(block, blockId, GetScopeKind(), document->GetId()))
        return 1;
    return IsGraphicInView(block.get());
}

void NxFlowchartView::CenterOnBlock(int blockId) {
    NxDataDude* database = Database();
    const NxFlowchartDocument* document = GetFlowchartDocument();
    NxDataDude::GraphicCopy block;
    if (database && document && database->FindGraphicById(block, blockId, GetScopeKind(), document->GetId()))
        CenterOnGraphic(*block);
}

void NxFlowchartView::CenterOnFirstBlock() {
    CenterOnBlock(0);
}

// When there is no database or document the margin is still applied, around a default rectangle.
NxRect NxFlowchartView::GraphicsExtent(int margin) const {
    NxRect extent;
    NxDataDude* database = Database();
    const NxFlowchartDocument* document = GetFlowchartDocument();
    if (database && document)
        database->GetGraphicsBounds(extent, GetScopeKind(), document->GetId());
    extent.InflateRect(margin, margin);
    return extent;
}

// ---- Life ----

void NxFlowchartView::OnInitialUpdate() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    if (document) {
        // A stored zoom above 200 becomes -1. Any value below 1 means a pending fit: DrawArea
        // paints just the background for it, and the first paint replaces it through ZoomToFit.
        m_nZoom = document->GetZoom() > kMaxZoom ? -1 : document->GetZoom();
        m_ptOrigin = document->GetScrollOrigin();
    }
    m_sizeClient = {viewport()->width(), viewport()->height()};
    // Must be set before the centring below, since CenterOnPoint returns at once while it is 0.
    m_bInitialized = 1;
    UpdateScrollBars();
    if (document && document->GetPlacement().rcNormalPosition.right < 0) {
        CenterOnFirstBlock();
        // A view not yet visible may not have its final size, so the centring is repeated by the
        // first paint after it shows.
        m_bCenterWhenShown = isVisible() ? 0 : 1;
    }
    viewport()->update();
    ShowBarZoom();
}

// The origin stays where it is, so the chart keeps its place at the top left and just the bars'
// pages and ranges are adapted.
void NxFlowchartView::resizeEvent(QResizeEvent* event) {
    NxFlowchartViewWidget::resizeEvent(event);
    CenterOnPoint(nullptr);
    m_sizeClient = {viewport()->width(), viewport()->height()};
}

bool NxFlowchartView::event(QEvent* event) {
    // The type number alone identifies the event, and the static_cast below relies on nothing else
    // being posted under it.
    if (event->type() == static_cast<QEvent::Type>(WM_DEBUG_CHART_STATUS)) {
        OnDebugPosition(static_cast<NxDebugEvent&>(*event));
        return true;
    }
    return NxFlowchartViewWidget::event(event);
}

bool NxFlowchartView::viewportEvent(QEvent* event) {
    if (event->type() == NxMouseTrackEvent::kType) {
        // The pointer's position is asked for now and not taken from the event, so it can be newer
        // than the crossing that caused the event.
        const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
        m_pTools->OnMouseEnterLeave(static_cast<NxMouseTrackEvent*>(event)->Entered(),
                                    {pointer.x(), pointer.y()});
        return true;
    }
    return NxFlowchartViewWidget::viewportEvent(event);
}

void NxFlowchartView::OnDebugPosition(NxDebugEvent& event) {
    // The record is owned here from this point and freed on return. The document gets a pointer
    // into it that is valid during the call, or null when the record is not a block position.
    const std::unique_ptr<NxDebugRecord> record = event.TakeRecord();
    const auto* position = dynamic_cast<const NxBlockPositionRecord*>(record.get());
    if (NxFlowchartDocument* document = GetFlowchartDocument())
        document->OnDebugPosition(position ? &position->m_strPosition : nullptr,
                                  static_cast<uint32_t>(event.LParam()));
    // Set after the document has handled the position, so the next one is not asked for while this
    // one is still in work.
    m_bStatusWanted = 1;
}

// ---- Repaints ----

void NxFlowchartView::OnUpdate(NxView*, int64_t, const NxRegion* region) {
    // A hint without a region stands for everything.
    if (!region) {
        m_sceneStale = viewport()->rect();
        viewport()->update();
        return;
    }
    const float zoom = ZoomFactor();
    QRegion device;
    for (const NxRect& r : region->GetRects()) {
        NxRect d = LogicalToDeviceRect(r, zoom, m_ptOrigin.x, m_ptOrigin.y);
        // The corners are put in order because the emptiness test and ToQRect both expect left
        // before right and top before bottom.
        d.NormalizeRect();
        if (!d.IsRectEmpty())
            device += ToQRect(d);
    }
    // Recorded apart from the update request because Qt merges requests into one paint: where
    // feedback changed in the same place, this region stops the paint from reusing the old
    // picture.
    m_sceneStale += device;
    if (!device.isEmpty())
        viewport()->update(device);
}

void NxFlowchartView::RepaintNow() {
    // repaint() paints before it returns, unlike update(), which waits for the event loop.
    viewport()->repaint();
}

void NxFlowchartView::paintEvent(QPaintEvent* event) {
    // A pending fit is resolved by the first paint, when the window has its size.
    if (!m_bFirstDrawDone) {
        m_bFirstDrawDone = 1;
        if (m_nZoom < 1) {
            ZoomToFit();
            // The fit chose zoom and origin; centring on the resulting middle applies the plane's
            // limits and brings the bars into line.
            const NxPoint center = GetViewCenter();
            CenterOnPoint(&center);
            ShowBarZoom();
        }
    }
    if (m_bCenterWhenShown) {
        m_bCenterWhenShown = 0;
        // The centring uses the window's present size, and m_sizeClient is brought up to date with
        // it for GetViewCenter.
        m_sizeClient = {viewport()->width(), viewport()->height()};
        CenterOnFirstBlock();
    }
    const QRect bounds = viewport()->rect();
    // The picture is tied to one size, origin and zoom. When one of them differs, nothing in it
    // counts as valid, but the image is allocated again only for a new size.
    if (m_scene.size() != bounds.size() || m_sceneOrigin != m_ptOrigin || m_nSceneZoom != m_nZoom) {
        if (m_scene.size() != bounds.size())
            m_scene = QImage(bounds.size(), QImage::Format_RGB32);
        m_sceneValid = QRegion();
        m_sceneOrigin = m_ptOrigin;
        m_nSceneZoom = m_nZoom;
    }
    // Where only the tools' feedback changed, the composed picture is still good.
    const QRegion reused = (m_overlayOnly & m_sceneValid) - m_sceneStale;
    // Both requests are used up once the reusable region is known; later ones belong to the next
    // paint.
    m_overlayOnly = QRegion();
    m_sceneStale = QRegion();
    QPainter screen(viewport());
    // The image is null when the viewport is empty or its memory could not be had.
    if (m_scene.isNull()) {
        // Without a picture to keep everything is drawn straight on the screen.
        NxQtPainter painter(screen);
        for (const QRect& clip : event->region())
            DrawArea(painter,
                     ToNxRect(clip.adjusted(-kPaintMargin, -kPaintMargin, kPaintMargin, kPaintMargin)),
                     /*withoutBuffer=*/true);
        m_pTools->DrawOverlay(painter);
        return;
    }
    // While a tool drags a frame over an unchanged chart, the region asked for is wholly reusable
    // and nothing is composed here.
    ComposeScene(event->region() - reused);
    // The picture goes to the screen as it is; the tools' feedback is drawn over it there (the
    // painter is clipped to the region asked for).
    for (const QRect& clip : event->region())
        screen.drawImage(clip.topLeft(), m_scene, clip);
    // The feedback goes on the screen and not into m_scene, so erasing it takes no more than
    // copying the picture again.
    NxQtPainter painter(screen);
    m_pTools->DrawOverlay(painter);
}

// Each rectangle grown by the margin is composed straight in the scene, the painter limited to
// it: nothing is drawn outside it, whatever clip a graphic selects or lifts meanwhile.
void NxFlowchartView::ComposeScene(const QRegion& region) {
    const QRect bounds = viewport()->rect();
    QPainter scene(&m_scene);
    for (const QRect& clip : region) {
        // A clip from 100 to 199 is composed from 80 to 219 with the margin of 20.
        const QRect area = clip.adjusted(-kPaintMargin, -kPaintMargin, kPaintMargin, kPaintMargin);
        NxQtPainter painter(scene);
        painter.LimitTo(ToNxRect(area));
        DrawArea(painter, ToNxRect(area), /*withoutBuffer=*/false);
        // The margin can reach past the viewport's edge, so it is cut to the bounds before being
        // noted as valid.
        m_sceneValid += area & bounds;
    }
}

NxColorRef NxFlowchartView::BackgroundColor() const {
    NxFlowchartDocument* document = GetFlowchartDocument();
    return document ? document->GetDefaults().m_crefFlowchartBackground : 0xFFFFFF;
}

void NxFlowchartView::DrawArea(NxPainter& painter, const NxRect& area, bool withoutBuffer) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    painter.FillRect(area, NxBrush::Solid(BackgroundColor()));
    if (!document || m_nZoom < 1)
        return;
    const float zoom = ZoomFactor();
    const int showIds = document->GetDefaults().m_bDisplayBlockNumbers;
    if (withoutBuffer || m_nZoom >= kGridMinZoom)
        document->GetGrid().Draw(painter, zoom, m_ptOrigin.x, m_ptOrigin.y, showIds);
    if (NxDataDude* database = Database()) {
        // The painter shows only the area: only the graphics near it are asked to draw. A
        // graphic draws when its extent, one pixel larger, shows; a block's breakpoint frame
        // lies up to six pixels outside it; the rest is for the roundings both ways.
        constexpr int kDrawnOutside = 10;
        // Example at 50 percent with origin 0: an area starting at pixel 100 starts at 90 after
        // the first growth, which is logical 180, and at 178 after the second.
        NxRect near = area;
        near.InflateRect(kDrawnOutside, kDrawnOutside);
        NxRect logical = DeviceToLogicalRect(near, zoom, m_ptOrigin.x, m_ptOrigin.y);
        logical.NormalizeRect();
        logical.InflateRect(2, 2);
        database->DrawGraphics(painter, GetScopeKind(), document->GetId(), zoom, m_ptOrigin.x, m_ptOrigin.y,
                               showIds, &logical);
    }
}

// ---- In-place text editing ----

void NxFlowchartView::EndTextEdit() {
    if (!m_textEdit.text)
        return;
    // What was typed is kept, however the editor is left.
    m_pTools->EndTextEdit();
    // Cleared after the tools have ended the edit, so that a later SuspendTextEdit or
    // ResumeTextEdit finds nothing to do.
    m_textEdit.editorShown = 0;
}

NxLumenString NxFlowchartView::SuspendTextEdit() {
    if (!m_textEdit.text || !m_textEdit.editorShown)
        return {};
    // The text has to be read before EndEdit closes the editor that holds it. An empty result can
    // mean either an empty text or that no editor was open.
    NxLumenString text = m_textEdit.text->GetEditorTextAndRect();
    m_textEdit.text->EndEdit();
    return text;
}

void NxFlowchartView::ResumeTextEdit(const NxLumenString& text) {
    if (!m_textEdit.text || !m_textEdit.editorShown)
        return;
    m_textEdit.text->SetName(text);
    // Zoom and origin are read at this moment, so the caller must have finished moving the view.
    // The format is applied last because it needs the open editor.
    const float zoom = ZoomFactor();
    m_textEdit.text->BeginEdit(this, zoom, m_ptOrigin.x, m_ptOrigin.y, BackgroundColor(), kTextEditorId);
    m_textEdit.text->ApplyFormatToEditor(zoom, m_ptOrigin.x, m_ptOrigin.y);
}

// ---- Drawing tools ----

namespace {

// buttons() holds the buttons still down after the event, so a left release comes without
// MK_LBUTTON: a press with Shift gives 0x1 | 0x4 = 0x5, its release 0x4.
uint32_t MouseFlags(const QMouseEvent& event) {
    uint32_t flags = 0;
    if (event.buttons() & Qt::LeftButton)
        flags |= NxFlowchartTools::MK_LBUTTON;
    if (event.modifiers() & Qt::ShiftModifier)
        flags |= NxFlowchartTools::MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier)
        flags |= NxFlowchartTools::MK_CONTROL;
    return flags;
}

NxPoint PointOf(const QMouseEvent& event) {
    const QPoint point = event.position().toPoint();
    return {point.x(), point.y()};
}

} // namespace

void NxFlowchartView::mousePressEvent(QMouseEvent* event) {
    // A new left press starts with a clean flag, so a release that got lost earlier cannot swallow
    // the release of this press.
    if (event->button() == Qt::LeftButton)
        m_bReleaseTaken = 0;
    // While a tool holds the mouse between clicks (a connection being drawn) a press on another
    // window (the toolbar, the tree) comes here: the user has turned away, so the connection
    // ends, with nothing placed where the press was.
    if (QWidget::mouseGrabber() == viewport() && !viewport()->rect().contains(event->position().toPoint())) {
        m_pTools->CancelConnection();
        // The press was used up here, so its release must not reach the tool, which saw no press.
        if (event->button() == Qt::LeftButton)
            m_bReleaseTaken = 1;
        return;
    }
    switch (event->button()) {
    case Qt::LeftButton:
        // With Q held the left button asks for the code preview, as the middle one does.
        if (m_pKeyState && m_pKeyState->IsQHeld()) {
            OnMButtonDown(PointOf(*event));
            m_bReleaseTaken = 1;
        } else
            m_pTools->OnLButtonDown(MouseFlags(*event), PointOf(*event));
        break;
    case Qt::RightButton:
        OnRButtonDown(PointOf(*event));
        break;
    case Qt::MiddleButton:
        OnMButtonDown(PointOf(*event));
        break;
    default:
        break;
    }
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so OnLButtonDown
// does not run for it, though its release still goes to mouseReleaseEvent.
void NxFlowchartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(MouseFlags(*event), PointOf(*event));
}

void NxFlowchartView::mouseMoveEvent(QMouseEvent* event) {
    m_pTools->OnMouseMove(MouseFlags(*event), PointOf(*event));
}

void NxFlowchartView::mouseReleaseEvent(QMouseEvent* event) {
    // The release of a press that showed the code preview, or that ended a connection from
    // outside the picture, does nothing more.
    if (event->button() == Qt::LeftButton && m_bReleaseTaken) {
        m_bReleaseTaken = 0;
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_pTools->OnLButtonUp(MouseFlags(*event), PointOf(*event));
}

void NxFlowchartView::CancelConnection() {
    m_pTools->CancelConnection();
}

// The next paint finds that the origin differs from m_sceneOrigin and composes the picture anew.
// The bars keep their old position until SyncScrollBars is called.
void NxFlowchartView::SetOrigin(NxPoint origin) {
    m_ptOrigin = origin;
    viewport()->update();
}

// The region adds up until the next paint, which reuses the picture there except where it is stale
// or was not composed yet.
void NxFlowchartView::RepaintOverlay(const QRegion& device) {
    m_overlayOnly += device;
    viewport()->update(device);
}

// Releases the mouse only when the viewport itself holds it, so a grab by another widget is left
// alone.
void NxFlowchartView::CaptureMouse(bool on) {
    if (on)
        viewport()->grabMouse();
    else if (QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
}

bool NxFlowchartView::IsMouseHeld() const {
    // True for a grab by any widget of the program, not just by this viewport.
    return QWidget::mouseGrabber() != nullptr;
}

NxRect NxFlowchartView::ScreenArea() const {
    const QRect client = viewport()->rect();
    const QPoint topLeft = viewport()->mapToGlobal(client.topLeft());
    // Right and bottom lie outside the area: an 800 by 600 viewport at screen point (100, 50)
    // gives {100, 50, 900, 650}.
    return {topLeft.x(), topLeft.y(), topLeft.x() + client.width(), topLeft.y() + client.height()};
}

void NxFlowchartView::AutoScroll(bool horizontal, int code) {
    if (horizontal)
        OnHScroll(code);
    else
        OnVScroll(code);
}

// The views of one document edit the same texts, so the others write back what was typed before
// this view goes on. Views of another class are passed over.
void NxFlowchartView::EndOtherTextEdits() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    if (!document)
        return;
    for (NxView* other : document->GetViews())
        if (auto* view = dynamic_cast<NxFlowchartView*>(other); view && view != this)
            view->EndTextEdit();
}

void NxFlowchartView::SetToolCursor(int cursorId) {
    // The pointer moves over the chart with the same cursor most of the time; a cursor drawn
    // by us is made once.
    if (cursorId == m_nShownCursor)
        return;
    m_nShownCursor = cursorId;
    viewport()->setCursor(NxToolCursor(cursorId));
}

// ---- The host's dialog bar ----

void NxFlowchartView::ShowBarZoom() {
    if (NxFlowchartWnd* host = Host())
        host->GetDialogBar().ShowZoom(m_nZoom);
}

void NxFlowchartView::ShowDialogBar(int show) {
    if (NxFlowchartWnd* host = Host())
        host->GetDialogBar().setVisible(show != 0);
}
