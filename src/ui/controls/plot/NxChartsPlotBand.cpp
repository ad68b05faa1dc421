// The plot module: one band of NxPlotControl drawn by Qt Charts (NxPlotBand.h says why this is a
// module of its own). It links Qt alone and exports one function, ZelCreatePlotBand.

#include "ui/controls/NxPlotBand.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QValueAxis>

#include <type_traits>
#include <vector>

namespace {

// One widget that is both the Qt Charts view and the band the control talks to. The chart does the
// axes and lines; the owner is called back to draw over the plot and gets the first say on mouse
// presses.
class NxChartsPlotBand : public QChartView, public NxPlotBand {
public:
    // The view is built around its own chart: a chart given later with setChart() would leave
    // the view's default one unowned.
    NxChartsPlotBand(NxPlotBandOwner& owner, int band, QWidget* parent)
        : QChartView(new QChart, parent), m_owner(owner), m_nBand(band), m_pChart(chart()) {
        m_pChart->setTheme(QChart::ChartThemeDark);
        m_pChart->setMargins(QMargins(4, 2, 4, 2));
        m_pChart->setBackgroundRoundness(0);
        // The control writes one legend for all bands.
        m_pChart->legend()->hide();
        m_pTime = new QDateTimeAxis;
        m_pValue = new QValueAxis;
        // Seven characters with one decimal: 12.34 is written as 12.3 with three blanks before it.
        m_pValue->setLabelFormat(QStringLiteral("%7.1f"));
        // Once added, the axes belong to the chart. They must be in it before AddLine attaches a
        // series to them.
        m_pChart->addAxis(m_pTime, Qt::AlignBottom);
        m_pChart->addAxis(m_pValue, Qt::AlignLeft);
        setRenderHint(QPainter::Antialiasing, false);
        setFrameShape(QFrame::NoFrame);
    }

    QSize sizeHint() const override { return QSize(240, 120); }
    QSize minimumSizeHint() const override { return QSize(160, 80); }

    QWidget* Widget() override { return this; }

    void SetTitle(const QString& title) override { m_pChart->setTitle(title); }

    void SetTimeAxis(const QDateTime& first, const QDateTime& last, const QString& format,
                     const QString& title, bool labelsShown) override {
        m_pTime->setFormat(format);
        m_pTime->setRange(first, last);
        // Hidden labels are painted transparent instead of being switched off, so they still take
        // their room in the layout.
        m_pTime->setLabelsBrush(labelsShown ? QBrush(Qt::lightGray) : QBrush(Qt::transparent));
        m_pTime->setTitleText(title);
    }

    void SetValueRange(double min, double max) override { m_pValue->setRange(min, max); }

    // Returns the index SetLinePoints expects: the third line added gets 2. The indexes hold until
    // RemoveLines, after which they start from 0 again.
    int AddLine(const QString& name, const QColor& colour) override {
        auto* series = new QLineSeries;
        series->setName(name);
        series->setPen(QPen(colour, 1));
        // The series must be in the chart before attachAxis, which accepts only axes of the
        // series' own chart.
        m_pChart->addSeries(series);
        series->attachAxis(m_pTime);
        series->attachAxis(m_pValue);
        m_lines.push_back(series);
        return static_cast<int>(m_lines.size()) - 1;
    }

    // Replaces the whole line in one step. An index that AddLine did not return makes at() throw.
    void SetLinePoints(int line, const QList<QPointF>& points) override { m_lines.at(line)->replace(points); }

    void RemoveLines() override {
        for (QLineSeries* series : m_lines) {
            // removeSeries hands ownership back to the caller, so the delete must follow it.
            m_pChart->removeSeries(series);
            delete series;
        }
        m_lines.clear();
    }

    // The view paints on its viewport, so it is the viewport that needs the update; the repaint
    // also calls drawForeground.
    void Redraw() override { viewport()->update(); }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override {
        QChartView::drawForeground(painter, rect);
        painter->save();
        // Runs after the chart is drawn, so the owner's marks lie on top. The save and restore
        // around it keep the owner's pen, clip or transform changes from reaching later painting.
        m_owner.DrawOverBand(m_nBand, *painter, m_pChart->plotArea());
        painter->restore();
    }

    void mousePressEvent(QMouseEvent* event) override {
        // The position goes over in scene coordinates, matching the painter and plot area in
        // drawForeground. When the owner answers true, the chart view never sees the press.
        if (m_owner.PressInBand(m_nBand, event->button(), mapToScene(event->pos()), m_pChart->plotArea()))
            return;
        QChartView::mousePressEvent(event);
    }

private:
    // Held by reference only: the owner must outlive the band.
    NxPlotBandOwner& m_owner;
    int m_nBand;
    QChart* m_pChart;
    QDateTimeAxis* m_pTime;
    QValueAxis* m_pValue;
    // The chart owns the series; the band removes them.
    std::vector<QLineSeries*> m_lines;
};

} // namespace

// C linkage keeps the exported name plain, so that it can be looked up by that name. The owner
// must not be null, since it is dereferenced here. A parent widget, when given, deletes the band
// with its other children.
extern "C" Q_DECL_EXPORT NxPlotBand* ZelCreatePlotBand(NxPlotBandOwner* owner, int band, QWidget* parent) {
    return new NxChartsPlotBand(*owner, band, parent);
}

static_assert(std::is_same_v<decltype(&ZelCreatePlotBand), NxCreatePlotBandFunction>,
              "the control calls the function by the type NxPlotBand.h gives");
