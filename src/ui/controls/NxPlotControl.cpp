#include "ui/controls/NxPlotControl.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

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
    double start = 0;
    double end = 100;
    bool tracking = true;
    NxPlotPane* pane = nullptr;
};

struct NxPlotControl::Trace {
    QString name;
    int axis = 0;
    QColor colour;
    QColor secondColour;
    std::vector<Point> points;
    // The line pieces: their points, and the series drawing each once synchronised.
    std::vector<QList<QPointF>> pieces;
    std::vector<QLineSeries*> series;
    bool pieceOpen = false;
    size_t firstDirty = 0;
};

// One band of the plot: a chart with the time axis and one value axis.
class NxPlotPane : public QChartView {
public:
    // The view is built around its own chart: a chart given later with setChart() would leave
    // the view's default one unowned.
    NxPlotPane(NxPlotControl& owner, int axis)
        : QChartView(new QChart), m_owner(owner), m_nAxis(axis), m_pChart(chart()) {
        m_pChart->setTheme(QChart::ChartThemeDark);
        m_pChart->setMargins(QMargins(4, 2, 4, 2));
        m_pChart->setBackgroundRoundness(0);
        // The control writes one legend for all bands.
        m_pChart->legend()->hide();
        m_pTime = new QDateTimeAxis;
        m_pValue = new QValueAxis;
        m_pChart->addAxis(m_pTime, Qt::AlignBottom);
        m_pChart->addAxis(m_pValue, Qt::AlignLeft);
        setRenderHint(QPainter::Antialiasing, false);
        setFrameShape(QFrame::NoFrame);
    }
    QChart* Chart() const { return m_pChart; }
    QSize sizeHint() const override { return QSize(240, 120); }
    QSize minimumSizeHint() const override { return QSize(160, 80); }
    QDateTimeAxis* TimeAxis() const { return m_pTime; }
    QValueAxis* ValueAxis() const { return m_pValue; }

protected:
    // Marker lines and the cursor, over the plot area.
    void drawForeground(QPainter* painter, const QRectF& rect) override {
        QChartView::drawForeground(painter, rect);
        const QRectF area = m_pChart->plotArea();
        const double first = m_owner.TimeMin();
        const double span = m_owner.TimeSpan();
        if (span <= 0)
            return;
        auto xOf = [&](double time) { return area.left() + (time - first) / span * area.width(); };
        painter->save();
        for (const NxPlotControl::Marker& marker : m_owner.Markers()) {
            if (marker.axis != m_nAxis || marker.time < first || marker.time > first + span)
                continue;
            painter->setPen(QPen(marker.colour, 1));
            painter->drawLine(QPointF(xOf(marker.time), area.top()),
                              QPointF(xOf(marker.time), area.bottom()));
        }
        if (m_owner.IsCursorVisible()) {
            painter->setPen(QPen(m_owner.m_cursorColour, 1, Qt::DashLine));
            const double x = xOf(m_owner.CursorTime());
            painter->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            // The bound trace's point at the cursor, in the trace's second colour.
            const NxPlotControl::Point* point = m_owner.CursorPoint();
            const int trace = m_owner.m_nCursorTrace;
            if (point && m_owner.m_traces[trace]->axis == m_nAxis && m_owner.AxisSpan(m_nAxis) > 0) {
                const double y = area.bottom() - (point->value - m_owner.AxisMin(m_nAxis)) /
                                                     m_owner.AxisSpan(m_nAxis) * area.height();
                painter->setPen(QPen(m_owner.m_traces[trace]->secondColour, 2));
                painter->drawEllipse(QPointF(xOf(point->time), y), 3, 3);
            }
        }
        painter->restore();
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QRectF area = m_pChart->plotArea();
        if (m_owner.IsCursorVisible() && area.width() > 0 && event->button() == Qt::LeftButton) {
            const QPointF at = mapToScene(event->pos());
            m_owner.OnPaneClicked(m_owner.TimeMin() +
                                  (at.x() - area.left()) / area.width() * m_owner.TimeSpan());
            return;
        }
        QChartView::mousePressEvent(event);
    }

private:
    NxPlotControl& m_owner;
    int m_nAxis;
    QChart* m_pChart;
    QDateTimeAxis* m_pTime;
    QValueAxis* m_pValue;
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
}

NxPlotControl::~NxPlotControl() = default;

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
    axis->pane = new NxPlotPane(*this, index);
    axis->pane->setObjectName(name);
    axis->pane->ValueAxis()->setLabelFormat(QStringLiteral("%7.1f"));
    // The bands stack from the top down: the highest band first.
    auto* panes = static_cast<QVBoxLayout*>(m_pPanes->layout());
    int position = 0;
    for (const auto& other : m_axes)
        if (other->end > endPercent)
            ++position;
    panes->insertWidget(position, axis->pane,
                        std::max(1, static_cast<int>(std::lround((endPercent - startPercent) * 10))));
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
    if (flag != PointFlag::normal || !std::isfinite(value)) {
        trace.pieceOpen = false;
    } else {
        if (!trace.pieceOpen) {
            trace.pieces.emplace_back();
            trace.pieceOpen = true;
        }
        trace.pieces.back().append(QPointF(ToMs(time), value));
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
    for (auto& trace : m_traces) {
        for (QLineSeries* series : trace->series) {
            m_axes.at(trace->axis)->pane->Chart()->removeSeries(series);
            delete series;
        }
        trace->series.clear();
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

void NxPlotControl::OnPaneClicked(double time) {
    SetCursorTime(time);
}

const NxPlotControl::Point* NxPlotControl::CursorPoint() const {
    if (m_nCursorTrace < 0 || m_nCursorTrace >= TraceCount())
        return nullptr;
    const Point* atCursor = nullptr;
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
    Sync();
    return grab().toImage();
}

void NxPlotControl::CopyImage() {
    QApplication::clipboard()->setImage(Picture());
}

bool NxPlotControl::SaveImage(const QString& path) {
    return Picture().save(path);
}

bool NxPlotControl::Print(QPrinter& printer) {
    const QImage picture = Picture();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    QSize size = picture.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), size), picture);
    return painter.end();
}

// ---- Handing over to the charts ----

void NxPlotControl::ScheduleSync() {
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
    for (size_t index = 0; index < m_axes.size(); ++index) {
        Axis& axis = *m_axes[index];
        NxPlotPane& pane = *axis.pane;
        // The title once, over the highest band.
        pane.Chart()->setTitle(axis.end >= 100 ? m_strTitle : QString());
        pane.TimeAxis()->setFormat(m_strTimeFormat);
        pane.TimeAxis()->setRange(from, to);
        // The time labels once, under the lowest band; the other bands keep their room (drawn
        // invisibly) so that every band's plot area has the same width.
        const bool lowest = axis.start <= 0;
        pane.TimeAxis()->setLabelsBrush(lowest ? QBrush(Qt::lightGray) : QBrush(Qt::transparent));
        pane.TimeAxis()->setTitleText(lowest ? m_strTimeName : QString());
        if (axis.span > 0)
            pane.ValueAxis()->setRange(axis.min, axis.min + axis.span);
    }
    for (auto& trace : m_traces) {
        NxPlotPane& pane = *m_axes.at(trace->axis)->pane;
        for (size_t piece = trace->firstDirty; piece < trace->pieces.size(); ++piece) {
            if (piece >= trace->series.size()) {
                auto* series = new QLineSeries;
                series->setName(trace->name);
                series->setPen(QPen(trace->colour, 1));
                pane.Chart()->addSeries(series);
                series->attachAxis(pane.TimeAxis());
                series->attachAxis(pane.ValueAxis());
                trace->series.push_back(series);
            }
            trace->series[piece]->replace(trace->pieces[piece]);
        }
        trace->firstDirty = trace->pieces.size();
    }
    UpdateCursorReadout();
    for (auto& axis : m_axes)
        axis->pane->viewport()->update();
}
