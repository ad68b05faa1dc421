// NxFlowchartView: zoom and scrolling.

#include "ui/flowchart/NxFlowchartView.h"

#include "charts/NxFlowchartDocument.h"
#include "platform/gdi/NxLogicalMapping.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>

// ---- Zoom ----

void NxFlowchartView::SetZoom(int percent) {
    // Zero or a negative percentage asks for a fit. That always runs, even if it gives the same
    // zoom again, because the origin may have to move.
    if (percent > 0 && percent == m_nZoom)
        return;
    NxPoint center;
    if (percent > 0) {
        // Read before the zoom changes, so that the point in the middle of the window stays there.
        // After a fit it is read afterwards, as ZoomToFit has set a new origin.
        center = GetViewCenter();
        m_nZoom = percent > kMaxZoom - 1 ? kMaxZoom : percent;
    } else {
        ZoomToFit();
        center = GetViewCenter();
    }
    // Before the view is initialized only the zoom, and for a fit the origin, are stored. There is
    // nothing to repaint yet.
    if (!m_bInitialized)
        return;
    const bool editorShown = m_textEdit.editorShown != 0;
    // An open text editor is put aside with its text while the chart moves and repaints, and comes
    // back once the new zoom is on the screen.
    const NxLumenString text = editorShown ? SuspendTextEdit() : NxLumenString();
    CenterOnPoint(&center);
    RepaintNow();
    if (editorShown)
        ResumeTextEdit(text);
    ShowBarZoom();
}

void NxFlowchartView::ZoomToFit() {
    const NxRect extent = GraphicsExtent(kFitMargin);
    const QSize client = viewport()->size();
    // The percentage at which the extent just fills the window. An extent of 2000 by 1000 in a
    // window of 1000 by 800 gives 50 across and 80 down, so the zoom becomes 50. A small chart is
    // not enlarged beyond 100.
    const int across = NxTruncateToInt32(client.width() * 100.0 / extent.Width());
    const int down = NxTruncateToInt32(client.height() * 100.0 / extent.Height());
    // A chart far larger than the window would give 0, which no conversion can divide by.
    m_nZoom = std::clamp(std::min(across, down), 1, 100);
    const NxSize size = DeviceToLogicalSize({client.width(), client.height()});
    // Half the window's logical size is taken from the middle of the extent, which centres the
    // chart in the window.
    m_ptOrigin = {(extent.left + extent.right) / 2 - size.cx / 2,
                  (extent.top + extent.bottom) / 2 - size.cy / 2};
}

// The steps grow with the zoom: 5 gives 6, 10 gives 14, 20 gives 30 and 100 gives 140. The result
// may pass kMaxZoom, and SetZoom cuts it back.
int NxFlowchartView::ZoomInStep(int zoom) {
    if (zoom >= 100)
        return ((zoom + 20) / 20 + 1) * 20;
    if (zoom >= 20)
        return ((zoom + 5) / 5 + 1) * 5;
    if (zoom >= 10)
        return ((zoom + 2) / 2) * 2 + 2;
    return zoom + 1;
}

// Not the exact reverse of ZoomInStep: 100 goes in to 140, but 140 comes out to 120. Exactly 100
// belongs to the finer range and gives 95. The result stays at 1 or more, because SetZoom would
// take 0 as a request to fit.
int NxFlowchartView::ZoomOutStep(int zoom) {
    if (zoom > 100)
        return ((zoom - 20) / 20) * 20;
    if (zoom > 20)
        return ((zoom - 5) / 5) * 5;
    if (zoom > 10)
        return ((zoom - 2) / 2) * 2;
    return std::max(zoom - 1, 1);
}

void NxFlowchartView::OnZoomIn() {
    SetZoom(ZoomInStep(m_nZoom));
}

void NxFlowchartView::OnZoomOut() {
    SetZoom(ZoomOutStep(m_nZoom));
}

void NxFlowchartView::OnZoomReset() {
    if (m_nZoom != 100)
        SetZoom(100);
}

void NxFlowchartView::OnUpdateZoomIn(NxCmdUI& ui) {
    ui.Enable(m_nZoom < kMaxZoom);
}

void NxFlowchartView::OnUpdateZoomOut(NxCmdUI& ui) {
    // The command ends at 10 percent, although a fit can set a lower zoom.
    ui.Enable(m_nZoom > 10);
}

void NxFlowchartView::OnUpdateZoomReset(NxCmdUI& ui) {
    ui.Enable(m_nZoom != 100);
}

// ---- Scrolling ----

void NxFlowchartView::ScrollBy(int dx, int dy) {
    // A positive dx or dy moves the picture right or down, so the origin goes the other way.
    const NxSize page = GetLogicalClientSize();
    const NxPoint old = m_ptOrigin;
    // The upper limit is applied first and the lower one last, so a window larger than the whole
    // plane ends at kPlaneMin.
    const auto hold = [](int position, int pageSize) {
        if (position > kPlaneMax - pageSize)
            position = kPlaneMax - pageSize;
        return std::max(position, static_cast<int>(kPlaneMin));
    };
    const NxPoint origin{hold(old.x - dx, page.cx), hold(old.y - dy, page.cy)};
    if (origin == old)
        return;
    const float zoom = ZoomFactor();
    // The pixels follow the distance the origin really moved, which near the plane's edge is less
    // than what was asked. From 100 to 80 at a zoom factor of 0.5 the picture moves 10 pixels to
    // the right and uncovers a strip of 10 at the left.
    const int deviceX = ::LogicalToDevice(old.x - origin.x, 0, zoom);
    const int deviceY = ::LogicalToDevice(old.y - origin.y, 0, zoom);
    // Set before the repaint below, which paints the strips before it returns and needs the new
    // origin.
    m_ptOrigin = origin;
    // The pixels that stay move; the strips they uncover paint at once, so that the next step
    // sees a finished picture.
    QWidget* port = viewport();
    const int width = port->width();
    const int height = port->height();
    port->scroll(deviceX, deviceY);
    QRegion uncovered;
    if (deviceX > 0)
        uncovered += QRect(0, 0, deviceX, height);
    else if (deviceX < 0)
        uncovered += QRect(width + deviceX, 0, -deviceX, height);
    if (deviceY > 0)
        uncovered += QRect(0, 0, width, deviceY);
    else if (deviceY < 0)
        uncovered += QRect(0, height + deviceY, width, -deviceY);
    port->repaint(uncovered);
    QScrollBar* moved = origin.x != old.x ? horizontalScrollBar() : verticalScrollBar();
    // A changed bar value would make the scroll area scroll once more, so both bars stay silent
    // until the end of this method.
    const QSignalBlocker quietX(horizontalScrollBar());
    const QSignalBlocker quietY(verticalScrollBar());
    // The bars take their positions at once and show them with the next pass of the event loop:
    // the picture of each step does not wait for them, and a smooth scroll paints them once.
    HoldBarPainting(moved);
    if (origin.x != old.x)
        horizontalScrollBar()->setValue(origin.x);
    if (origin.y != old.y)
        verticalScrollBar()->setValue(origin.y);
}

void NxFlowchartView::HoldBarPainting(QScrollBar* bar) {
    // A bar that is already held has a release waiting, so no second timer is started.
    if (!bar->updatesEnabled())
        return;
    bar->setUpdatesEnabled(false);
    // The view is the timer's context object, so the call is dropped if the view is destroyed
    // first. One call releases both bars.
    QTimer::singleShot(0, this, [this] {
        for (QScrollBar* held : {horizontalScrollBar(), verticalScrollBar()})
            if (!held->updatesEnabled())
                held->setUpdatesEnabled(true);
    });
}

void NxFlowchartView::OnHScroll(int code, int track) {
    Scroll(/*horizontal=*/true, code, track);
}

void NxFlowchartView::OnVScroll(int code, int track) {
    Scroll(/*horizontal=*/false, code, track);
}

void NxFlowchartView::Scroll(bool horizontal, int code, int track) {
    const NxSize size = GetLogicalClientSize();
    const int page = horizontal ? size.cx : size.cy;
    const int origin = horizontal ? m_ptOrigin.x : m_ptOrigin.y;
    int target = origin;
    // Page, thumb and end-of-range moves use the page step count. The line moves replace it with
    // their own.
    int steps = m_nPageScrollSteps;
    switch (code) {
    case SB_LINEUP:
        // A line is a tenth of the visible page: 100 units when 1000 are visible.
        target = origin - page / 10;
        steps = m_nLineScrollSteps;
        break;
    case SB_LINEDOWN:
        target = origin + page / 10;
        steps = m_nLineScrollSteps;
        break;
    case SB_PAGEUP:
        target = origin - page;
        break;
    case SB_PAGEDOWN:
        target = origin + page;
        break;
    case SB_THUMBTRACK:
        target = track;
        break;
    case SB_TOP:
        target = kPlaneMin;
        break;
    case SB_BOTTOM:
        target = kPlaneMax - page;
        break;
    default:
        return;
    }
    if (target == origin)
        return;
    const auto scroll = [this, horizontal](int delta) {
        if (horizontal)
            ScrollBy(delta, 0);
        else
            ScrollBy(0, delta);
    };
    NxFlowchartDocument* document = GetFlowchartDocument();
    // Without smooth scrolling the whole way is done in one move. The test for fewer than one step
    // also protects the division below.
    if (!document || !document->GetDefaults().m_bSmoothScrolling || steps < 1) {
        // The sign is turned because ScrollBy subtracts its distance from the origin: moving from
        // 100 to 300 passes -200.
        scroll(origin - target);
        return;
    }
    const int step = (origin - target) / steps;
    int64_t last = 0;
    for (int i = 0; i < steps; ++i) {
        if (i > 0) {
            // The delay runs from the start of the previous step, so its painting time counts:
            // with a delay of 20 and 5 spent painting, 15 are slept. The clock is read again after
            // each sleep, in case it ended early.
            for (int64_t waited = m_clock() - last; waited < m_nScrollStepDelay; waited = m_clock() - last)
                m_sleep(static_cast<int>(m_nScrollStepDelay - waited));
        }
        last = m_clock();
        scroll(step);
    }
}

// Turns the bar's actions into the scroll codes that Scroll knows, so that the bars and the scroll
// commands share the same distances and smooth steps.
void NxFlowchartView::OnBarAction(QScrollBar* bar, bool horizontal, int action) {
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        return;
    }
    // Qt has already moved the slider position when it reports an action, while the value is still
    // the old one. Scroll uses the position only for a thumb move.
    Scroll(horizontal, code, bar->sliderPosition());
    // The bar shows where the view went, not where its own step would have gone.
    bar->setSliderPosition(horizontal ? m_ptOrigin.x : m_ptOrigin.y);
}

// Scroll calls both functions without testing them, so both must be callable. The clock must count
// in the same unit as the step delay.
void NxFlowchartView::SetScrollPacing(Clock clock, Sleep sleep) {
    m_clock = std::move(clock);
    m_sleep = std::move(sleep);
}

// ---- The nine places ----

void NxFlowchartView::MoveToPosition(int position) {
    if (position < 0 || position > 8)
        return;
    const NxRect extent = GraphicsExtent(kFitMargin);
    const NxSize size = GetLogicalClientSize();
    const NxPoint center{(extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2};
    // The places are numbered from left to right, row by row: 5 is column 2 of row 1, the right
    // edge at middle height.
    const int column = position % 3;
    const int row = position / 3;
    // Left edges meet, centres meet, or right edges meet. For an extent from -20 to 980 and a
    // window 400 wide, the origins are -20, 280 and 580.
    const int xs[] = {extent.left, center.x - size.cx / 2, extent.right - size.cx};
    const int ys[] = {extent.top, center.y - size.cy / 2, extent.bottom - size.cy};
    m_ptOrigin = {xs[column], ys[row]};
    // The bars follow at once (the place may lie beyond what they can show).
    UpdateScrollBars();
    viewport()->update();
}
