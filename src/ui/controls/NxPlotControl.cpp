/*
 * Keeps axes, traces, points, markers and a cursor in its own lists and copies what changed into
 * chart bands, one band per value axis. Calls such as AddPoint and SetTimeSpan change the stored
 * state and call ScheduleSync; a single Sync then runs from the event loop, sets the axes, sends
 * the changed line pieces and asks for a redraw. The bands call back through DrawOverBand and
 * PressInBand, where the axis index serves as band number. Axes have to be added before points of
 * the traces that use them. Times are in days since the epoch and become milliseconds for the
 * bands.
 */
#include "ui/controls/NxPlotControl.h"

#include "ui/controls/NxPlotModule.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMsPerDay = 86400000.0;

double ToMs(double days) {
    return days * kMsPerDay;
}

} // namespace

struct NxPlotControl::Axis {
    QString name;
    double min = 0;
    double span = 1;
    // start and end are percentages of the plot's height measured from the bottom: 0 is the lower
    // edge, 100 the top.
    double start = 0;
    double end = 100;
    bool tracking = true;
    // A child widget of the panes; null without the plot module.
    NxPlotBand* band = nullptr;
};

// pieces and lines run in parallel: lines[i] is the band's index for pieces[i]. lines may be
// shorter until Sync has created the missing ones. points also keeps the flagged and non-finite
// points, which never enter a piece.
struct NxPlotControl::Trace {
    QString name;
    int axis = 0;
    QColor colour;
    QColor secondColour;
    std::vector<Point> points;
    // The line pieces: their points, and the band's line drawing each once synchronised.
    std::vector<QList<QPointF>> pieces;
    std::vector<int> lines;
    bool pieceOpen = false;
    // The first piece whose points the band has not yet received in full; equal to the number of
    // pieces when nothing is pending.
    size_t firstDirty = 0;
};

NxPlotControl::NxPlotControl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pLegend = new QLabel(this);
    m_pLegend->setObjectName(QStringLiteral("legend"));
    layout->addWidget(m_pLegend);
    m_pPanes = new QWidget(this);
    auto* panes = new QVBoxLayout(m_pPanes);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    layout->addWidget(m_pPanes, 1);
    m_pReadout = new QLabel(this);
    m_pReadout->setObjectName(QStringLiteral("cursorReadout"));
    m_pReadout->hide();
    layout->addWidget(m_pReadout);
    m_clock = [] { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / kMsPerDay; };
    QString error;
    // A null function leaves the control working without bands: axes, points and the readout are
    // still kept, and the drawing steps skip axes whose band is null.
    m_createBand = NxPlotModule::CreateBandFunction(&error);
    if (!m_createBand)
        ShowModuleError(error);
}

NxPlotControl::~NxPlotControl() = default;

// In the bands' place: the plot can draw nothing without its module.
void NxPlotControl::ShowModuleError(const QString& reason) {
    auto* message =
        new QLabel(QStringLiteral("The plot module could not be loaded: %1").arg(reason), m_pPanes);
    message->setObjectName(QStringLiteral("moduleError"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    m_pPanes->layout()->addWidget(message);
}

void NxPlotControl::SetTitle(const QString& title) {
    m_strTitle = title;
    ScheduleSync();
}

void NxPlotControl::SetClock(std::function<double()> clock) {
    m_clock = std::move(clock);
}

double NxPlotControl::Now() const {
    return m_clock();
}

// ---- Time axis ----

void NxPlotControl::SetTimeAxis(const QString& name, double spanDays) {
    m_strTimeName = name;
    SetTimeSpan(spanDays);
}

void NxPlotControl::SetTimeFormat(const QString& format) {
    m_strTimeFormat = format;
    ScheduleSync();
}

void NxPlotControl::SetTimeSpan(double spanDays) {
    if (!(spanDays > 0))
        return;
    // The newest point stays at the right edge while the axis tracks.
    if (m_bTimeTracking && m_bHasTime)
        m_timeMin = m_newestTime - spanDays;
    m_timeSpan = spanDays;
    ScheduleSync();
}

void NxPlotControl::SetTimeTracking(bool on) {
    m_bTimeTracking = on;
    if (on && m_bHasTime)
        m_timeMin = m_newestTime - m_timeSpan;
    ScheduleSync();
}

double NxPlotControl::TimeMin() const {
    // Before the first point a tracking axis ends at the present moment, so its left edge moves on
    // with the clock.
    if (!m_bHasTime && m_bTimeTracking)
        return Now() - m_timeSpan;
    return m_timeMin;
}

// ---- Value axes ----

int NxPlotControl::AddValueAxis(const QString& name, double min, double span, double startPercent,
                                double endPercent) {
    auto axis = std::make_unique<Axis>();
    axis->name = name;
    axis->min = min;
    axis->span = span;
    axis->start = startPercent;
    axis->end = endPercent;
    const int index = static_cast<int>(m_axes.size());
    if (m_createBand) {
        axis->band = m_createBand(this, index, m_pPanes);
        QWidget* band = axis->band->Widget();
        band->setObjectName(name);
        // The bands stack from the top down: the highest band first.
        auto* panes = static_cast<QVBoxLayout*>(m_pPanes->layout());
        // Counts the bands that end higher, which is the new band's place from the top. With an
        // existing band ending at 50, one ending at 100 counts none and goes in at 0, above it.
        // The stretch is ten times the percentage, so 50 to 100 gives 500, and it is kept to at
        // least 1.
        int position = 0;
        for (const auto& other : m_axes)
            if (other->end > endPercent)
                ++position;
        panes->insertWidget(position, band,
                            std::max(1, static_cast<int>(std::lround((endPercent - startPercent) * 10))));
    }
    m_axes.push_back(std::move(axis));
    ScheduleSync();
    return index;
}

void NxPlotControl::SetAxisRange(int axis, double min, double span) {
    m_axes.at(axis)->min = min;
    m_axes.at(axis)->span = span;
    ScheduleSync();
}

double NxPlotControl::AxisMin(int axis) const {
    return m_axes.at(axis)->min;
}

double NxPlotControl::AxisSpan(int axis) const {
    return m_axes.at(axis)->span;
}

// Turning tracking on does not move the axis at once; the next point added does, if it lies
// outside the range.
void NxPlotControl::SetAxisTracking(int axis, bool on) {
    m_axes.at(axis)->tracking = on;
}

bool NxPlotControl::AxisTracking(int axis) const {
    return m_axes.at(axis)->tracking;
}

QString NxPlotControl::AxisName(int axis) const {
    return m_axes.at(axis)->name;
}

void NxPlotControl::TrackValue(int axisIndex, double value) {
    Axis& axis = *m_axes.at(axisIndex);
    if (!axis.tracking || !std::isfinite(value) || !(axis.span > 0))
        return;
    // Shifts the range just far enough and keeps its span: from 0 to 10, a value of 12 gives 2 to
    // 12 and a value of -3 gives -3 to 7.
    if (value < axis.min)
        axis.min = value;
    else if (value > axis.min + axis.span)
        axis.min = value - axis.span;
}

// ---- Traces ----

int NxPlotControl::AddTrace(const QString& name, int axis, const QColor& colour, const QColor& secondColour) {
    auto trace = std::make_unique<Trace>();
    trace->name = name;
    trace->axis = axis;
    trace->colour = colour;
    trace->secondColour = secondColour;
    m_traces.push_back(std::move(trace));
    QString legend;
    for (const auto& each : m_traces)
        legend += QStringLiteral("<span style=\"color:%1\">&#9632;</span> %2&nbsp;&nbsp;&nbsp;")
                      .arg(each->colour.name(), each->name.toHtmlEscaped());
    m_pLegend->setText(legend);
    ScheduleSync();
    return static_cast<int>(m_traces.size()) - 1;
}

void NxPlotControl::AddPoint(int traceIndex, double time, double value, PointFlag flag) {
    Trace& trace = *m_traces.at(traceIndex);
    trace.points.push_back({time, value, flag});
    if (!m_bHasTime || time >= m_newestTime) {
        m_newestTime = time;
        m_bHasTime = true;
        if (m_bTimeTracking)
            m_timeMin = time - m_timeSpan;
    }
    // A flagged or non-finite point breaks the line: values 1, 2, NaN, 3 give one piece with 1 and
    // 2 and another with 3. Its time has still counted for the time axis above.
    if (flag != PointFlag::normal || !std::isfinite(value)) {
        trace.pieceOpen = false;
    } else {
        if (!trace.pieceOpen) {
            trace.pieces.emplace_back();
            trace.pieceOpen = true;
        }
        trace.pieces.back().append(QPointF(ToMs(time), value));
        // Appending to a piece already sent makes it due again: with two pieces sent firstDirty is
        // 2, and a point added to the second lowers it to 1.
        trace.firstDirty = std::min(trace.firstDirty, trace.pieces.size() - 1);
        TrackValue(trace.axis, value);
    }
    ScheduleSync();
}

double NxPlotControl::AddPointNow(int trace, double value, PointFlag flag) {
    const double time = Now();
    AddPoint(trace, time, value, flag);
    return time;
}

QString NxPlotControl::TraceName(int trace) const {
    return m_traces.at(trace)->name;
}

QColor NxPlotControl::TraceColour(int trace) const {
    return m_traces.at(trace)->colour;
}

const std::vector<NxPlotControl::Point>& NxPlotControl::Points(int trace) const {
    return m_traces.at(trace)->points;
}

int NxPlotControl::SegmentCount(int trace) const {
    return static_cast<int>(m_traces.at(trace)->pieces.size());
}

void NxPlotControl::ClearData() {
    // RemoveLines restarts the band's line numbers at 0, so the traces' stored numbers have to go
    // at the same time; a kept one would point at a missing or wrong line.
    for (auto& axis : m_axes)
        if (axis->band)
            axis->band->RemoveLines();
    for (auto& trace : m_traces) {
        trace->lines.clear();
        trace->pieces.clear();
        trace->points.clear();
        trace->pieceOpen = false;
        trace->firstDirty = 0;
    }
    m_markers.clear();
    m_bHasTime = false;
    ScheduleSync();
}

// ---- Marker lines ----

void NxPlotControl::AddMarkerLine(int axis, double time, const QColor& colour) {
    m_markers.push_back({axis, time, colour});
    ScheduleSync();
}

// ---- Data cursor ----

void NxPlotControl::SetCursor(int trace, const QColor& colour, const QString& deltaXText,
                              const QString& deltaYText) {
    m_nCursorTrace = trace;
    m_cursorColour = colour;
    m_strDeltaX = deltaXText;
    m_strDeltaY = deltaYText;
}

void NxPlotControl::SetCursorVisible(bool visible) {
    if (visible && !m_bCursorVisible)
        m_cursorTime = TimeMin() + m_timeSpan / 2;
    m_bCursorVisible = visible;
    m_pReadout->setVisible(visible);
    UpdateCursorReadout();
    ScheduleSync();
}

void NxPlotControl::SetCursorTime(double time) {
    m_cursorTime = time;
    UpdateCursorReadout();
    ScheduleSync();
}

const NxPlotControl::Point* NxPlotControl::CursorPoint() const {
    if (m_nCursorTrace < 0 || m_nCursorTrace >= TraceCount())
        return nullptr;
    const Point* atCursor = nullptr;
    // Takes the last match in the order of adding, which is sure to be the nearest earlier point
    // when points are added in time order. The pointer refers into the trace's vector, so it holds
    // until points are next added or cleared.
    for (const Point& point : m_traces[m_nCursorTrace]->points)
        if (point.flag == PointFlag::normal && point.time <= m_cursorTime)
            atCursor = &point;
    return atCursor;
}

QString NxPlotControl::CursorReadout() const {
    if (m_nCursorTrace < 0 || m_nCursorTrace >= TraceCount())
        return {};
    // The point at or before the cursor, and the newest valid one.
    const Point* atCursor = CursorPoint();
    const Point* newest = nullptr;
    for (const Point& point : m_traces[m_nCursorTrace]->points)
        if (point.flag == PointFlag::normal)
            newest = &point;
    if (!atCursor || !newest)
        return QStringLiteral("%1: -   %2: -").arg(m_strDeltaX, m_strDeltaY);
    // Differences are newest minus cursor, with days turned into seconds: half a day reads
    // 43200.000 s.
    return QStringLiteral("%1: %2 s   %3: %4")
        .arg(m_strDeltaX)
        .arg((newest->time - atCursor->time) * 86400.0, 0, 'f', 3)
        .arg(m_strDeltaY)
        .arg(newest->value - atCursor->value, 0, 'g', 7);
}

void NxPlotControl::UpdateCursorReadout() {
    if (m_bCursorVisible)
        m_pReadout->setText(CursorReadout());
}

// ---- Picture ----

QImage NxPlotControl::Picture() {
    // Without the module the plot shows only why: that is no picture of the plot.
    if (!m_createBand)
        return {};
    // A scheduled Sync may still be waiting in the event loop, so the bands are brought up to date
    // now. The waiting call then just runs once more.
    Sync();
    return grab().toImage();
}

void NxPlotControl::CopyImage() {
    const QImage picture = Picture();
    if (!picture.isNull())
        QApplication::clipboard()->setImage(picture);
}

bool NxPlotControl::SaveImage(const QString& path) {
    const QImage picture = Picture();
    return !picture.isNull() && picture.save(path);
}

bool NxPlotControl::Print(QPrinter& printer) {
    const QImage picture = Picture();
    if (picture.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    QSize size = picture.size();
    // Fits the picture inside the page: 800 by 400 on a page of 1000 by 1000 becomes 1000 by 500,
    // drawn from the top left.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), size), picture);
    return painter.end();
}

// ---- Handing over to the charts ----

void NxPlotControl::ScheduleSync() {
    // A thousand points added in one go lead to one Sync, since the zero timer fires after control
    // returns to the event loop. With this as its context, the call is dropped if the control is
    // destroyed first.
    if (m_bSyncScheduled)
        return;
    m_bSyncScheduled = true;
    QTimer::singleShot(0, this, &NxPlotControl::Sync);
}

void NxPlotControl::Sync() {
    m_bSyncScheduled = false;
    const double first = TimeMin();
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ToMs(first)));
    const QDateTime to = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ToMs(first + m_timeSpan)));
    for (auto& axis : m_axes) {
        if (!axis->band)
            continue;
        // The title once, over the highest band; the time labels once, under the lowest band.
        axis->band->SetTitle(axis->end >= 100 ? m_strTitle : QString());
        const bool lowest = axis->start <= 0;
        axis->band->SetTimeAxis(from, to, m_strTimeFormat, lowest ? m_strTimeName : QString(), lowest);
        if (axis->span > 0)
            axis->band->SetValueRange(axis->min, axis->min + axis->span);
    }
    for (auto& trace : m_traces) {
        NxPlotBand* band = m_axes.at(trace->axis)->band;
        if (!band)
            continue;
        // With one line and three pieces, all due, the first is sent again and two lines are
        // added. Pieces are visited in order from firstDirty, which is at most lines.size(), so
        // each new line's place matches its piece.
        for (size_t piece = trace->firstDirty; piece < trace->pieces.size(); ++piece) {
            if (piece >= trace->lines.size())
                trace->lines.push_back(band->AddLine(trace->name, trace->colour));
            band->SetLinePoints(trace->lines[piece], trace->pieces[piece]);
        }
        trace->firstDirty = trace->pieces.size();
    }
    UpdateCursorReadout();
    for (auto& axis : m_axes)
        if (axis->band)
            axis->band->Redraw();
}

// ---- What the bands ask ----

// Marker lines and the cursor, over the band's plot area.
void NxPlotControl::DrawOverBand(int band, QPainter& painter, const QRectF& area) {
    const double first = TimeMin();
    const double span = TimeSpan();
    if (span <= 0)
        return;
    // Maps time linearly to the area: with first 10, span 2 and width 400, time 11 lies 200 right
    // of the left edge.
    auto xOf = [&](double time) { return area.left() + (time - first) / span * area.width(); };
    for (const Marker& marker : m_markers) {
        if (marker.axis != band || marker.time < first || marker.time > first + span)
            continue;
        painter.setPen(QPen(marker.colour, 1));
        painter.drawLine(QPointF(xOf(marker.time), area.top()), QPointF(xOf(marker.time), area.bottom()));
    }
    if (!m_bCursorVisible)
        return;
    painter.setPen(QPen(m_cursorColour, 1, Qt::DashLine));
    const double x = xOf(m_cursorTime);
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    // The bound trace's point at the cursor, in the trace's second colour.
    const Point* point = CursorPoint();
    if (point && m_traces[m_nCursorTrace]->axis == band && AxisSpan(band) > 0) {
        // y grows downwards, so the value is measured up from the bottom: with minimum 0, span 10
        // and height 200, 2.5 lies 50 above it.
        const double y = area.bottom() - (point->value - AxisMin(band)) / AxisSpan(band) * area.height();
        painter.setPen(QPen(m_traces[m_nCursorTrace]->secondColour, 2));
        painter.drawEllipse(QPointF(xOf(point->time), y), 3, 3);
    }
}

// A left click in a band places the visible cursor at its time.
bool NxPlotControl::PressInBand(int /*band*/, Qt::MouseButton button, const QPointF& at, const QRectF& area) {
    if (!m_bCursorVisible || !(area.width() > 0) || button != Qt::LeftButton)
        return false;
    // The inverse of xOf in DrawOverBand; the width was tested above, so the division is by a
    // positive number. A press halfway across gives the middle of the time axis.
    SetCursorTime(TimeMin() + (at.x() - area.left()) / area.width() * m_timeSpan);
    return true;
}
