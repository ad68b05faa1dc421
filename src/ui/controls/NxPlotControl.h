#pragma once
// A trend plot over time: one time axis across value axes that share the height (each takes a
// band of it, given in percent from the bottom), named traces drawn on a value axis (a line
// colour, and a second colour marking the point under the data cursor), points that can be
// flagged empty or as a gap (the line is broken there), vertical marker lines, a data
// cursor bound to one trace with its delta readout, and the picture copied, saved or printed.
//
// Times are days (one second is 1/86400); the clock that gives "now" can be replaced (tests).
// While the time axis tracks, it shows the span ending at the newest point. A value axis that
// tracks moves (keeping its span) to show a new value outside its range.
//
// Drawing is coalesced: points and ranges are handed to the charts once per turn of the event
// loop (or when the picture is taken), so a burst of samples costs one redraw.
//
// The charts are drawn by the plot module (NxPlotBand.h), loaded when the first plot is made.
// Without it the plot says why in its own area, keeps its data, and gives no picture: Picture
// is null, SaveImage and Print fail, CopyImage copies nothing.

#include "ui/controls/NxPlotBand.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPrinter;

class NxPlotControl : public QWidget, private NxPlotBandOwner {
public:
    enum class PointFlag { normal, empty, gap };
    struct Point {
        double time = 0;
        double value = 0;
        PointFlag flag = PointFlag::normal;
    };
    struct Marker {
        int axis = 0;
        double time = 0;
        QColor colour;
    };
    static constexpr double kSecond = 1.0 / 86400.0;
    static constexpr double kMinute = 1.0 / 1440.0;

    explicit NxPlotControl(QWidget* parent = nullptr);
    ~NxPlotControl() override;
    QSize sizeHint() const override { return QSize(520, 300); }

    void SetTitle(const QString& title);
    QString Title() const { return m_strTitle; }
    // The clock in days; the default reads the system time.
    void SetClock(std::function<double()> clock);
    double Now() const;

    // ---- Time axis ----
    void SetTimeAxis(const QString& name, double spanDays);
    // The display format of the time labels (Qt's date-time format).
    void SetTimeFormat(const QString& format);
    void SetTimeSpan(double spanDays);
    double TimeSpan() const { return m_timeSpan; }
    void SetTimeTracking(bool on);
    bool TimeTracking() const { return m_bTimeTracking; }
    // The first time shown.
    double TimeMin() const;

    // ---- Value axes ----
    // A value axis over the band [startPercent, endPercent] of the height, counted from the
    // bottom; its index.
    int AddValueAxis(const QString& name, double min, double span, double startPercent, double endPercent);
    void SetAxisRange(int axis, double min, double span);
    void SetAxisMin(int axis, double min) { SetAxisRange(axis, min, AxisSpan(axis)); }
    void SetAxisSpan(int axis, double span) { SetAxisRange(axis, AxisMin(axis), span); }
    double AxisMin(int axis) const;
    double AxisSpan(int axis) const;
    void SetAxisTracking(int axis, bool on);
    bool AxisTracking(int axis) const;
    QString AxisName(int axis) const;

    // ---- Traces ----
    int AddTrace(const QString& name, int axis, const QColor& colour, const QColor& secondColour);
    // Appends a point at the time; an empty or gap point breaks the line there.
    void AddPoint(int trace, double time, double value, PointFlag flag = PointFlag::normal);
    // Appends a point at the clock's time; returns that time.
    double AddPointNow(int trace, double value, PointFlag flag = PointFlag::normal);
    int TraceCount() const { return static_cast<int>(m_traces.size()); }
    QString TraceName(int trace) const;
    QColor TraceColour(int trace) const;
    const std::vector<Point>& Points(int trace) const;
    // The number of drawn line pieces of the trace (a break starts a new one).
    int SegmentCount(int trace) const;
    void ClearData();

    // ---- Marker lines ----
    void AddMarkerLine(int axis, double time, const QColor& colour);
    const std::vector<Marker>& Markers() const { return m_markers; }

    // ---- Data cursor ----
    void SetCursor(int trace, const QColor& colour, const QString& deltaXText, const QString& deltaYText);
    void SetCursorVisible(bool visible);
    bool IsCursorVisible() const { return m_bCursorVisible; }
    // Places the cursor at the time (a click in a pane does the same).
    void SetCursorTime(double time);
    double CursorTime() const { return m_cursorTime; }
    // The readout: the trace's change from the cursor to its newest point.
    QString CursorReadout() const;
    // The bound trace's point at or before the cursor; null when none.
    const Point* CursorPoint() const;

    // ---- Picture ----
    QImage Picture();
    void CopyImage();
    bool SaveImage(const QString& path);
    // One page; false when the printer could not start.
    bool Print(QPrinter& printer);

    // Hands pending points and ranges to the charts now.
    void Sync();

private:
    struct Axis;
    struct Trace;

    void ScheduleSync();
    void TrackValue(int axis, double value);
    void UpdateCursorReadout();
    void ShowModuleError(const QString& reason);
    void DrawOverBand(int band, QPainter& painter, const QRectF& plotArea) override;
    bool PressInBand(int band, Qt::MouseButton button, const QPointF& at, const QRectF& plotArea) override;

    // The module's band function; null when the module could not be loaded.
    NxCreatePlotBandFunction m_createBand = nullptr;
    std::vector<std::unique_ptr<Axis>> m_axes;
    std::vector<std::unique_ptr<Trace>> m_traces;
    std::vector<Marker> m_markers;
    std::function<double()> m_clock;
    QString m_strTitle;
    QString m_strTimeName;
    QString m_strTimeFormat = QStringLiteral("hh:mm:ss");
    double m_timeSpan = 3 * kMinute;
    double m_timeMin = 0;
    double m_newestTime = 0;
    bool m_bHasTime = false;
    bool m_bTimeTracking = true;
    bool m_bSyncScheduled = false;
    int m_nCursorTrace = -1;
    QColor m_cursorColour = Qt::white;
    QString m_strDeltaX = QStringLiteral("Delta X");
    QString m_strDeltaY = QStringLiteral("Delta Y");
    bool m_bCursorVisible = false;
    double m_cursorTime = 0;
    QWidget* m_pPanes = nullptr;
    QLabel* m_pReadout = nullptr;
    QLabel* m_pLegend = nullptr;
};
