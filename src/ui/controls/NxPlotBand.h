#pragma once
// The drawing of one band of NxPlotControl, behind an interface: Qt Charts draws it, in the plot
// module (libzel_plot.so, built from ui/controls/plot/), which the control loads when the first
// plot opens. Loading Charts with the OpenGL libraries it brings cost the start-up about 4 ms,
// and only the plot uses it.
//
// The module links Qt alone: the program exports none of its symbols, so the module can call
// nothing of ours by name. Everything here is inline or pure virtual, and the control and the
// module reach each other only through these two classes' virtual calls.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// What a band asks of the control it belongs to: the marker lines and the cursor are the
// control's, drawn over the band's plot area, and so are the clicks in it.
class NxPlotBandOwner {
public:
    // Draws over the plot area of the band (both in the painter's coordinates).
    virtual void DrawOverBand(int band, QPainter& painter, const QRectF& plotArea) = 0;
    // A press of the mouse button at the point (in the coordinates of the plot area); true when
    // the control took it.
    virtual bool PressInBand(int band, Qt::MouseButton button, const QPointF& at, const QRectF& plotArea) = 0;

protected:
    virtual ~NxPlotBandOwner() = default;
};

// One band: a chart with a time axis and a value axis, and line pieces drawn against both.
// The band is a widget owned by its parent, as any other: nobody deletes it through this class.
class NxPlotBand {
public:
    virtual QWidget* Widget() = 0;
    virtual void SetTitle(const QString& title) = 0;
    // The time axis from first to last, its labels in the format (Qt's date-time format).
    // Hidden labels keep their room, so that stacked bands' plot areas have the same width.
    virtual void SetTimeAxis(const QDateTime& first, const QDateTime& last, const QString& format,
                             const QString& title, bool labelsShown) = 0;
    virtual void SetValueRange(double min, double max) = 0;
    // A new line piece drawn in the colour; its index among the band's lines.
    virtual int AddLine(const QString& name, const QColor& colour) = 0;
    // The line's points: x in milliseconds since the epoch, y the value.
    virtual void SetLinePoints(int line, const QList<QPointF>& points) = 0;
    // Takes every line away; the next AddLine gives index 0 again.
    virtual void RemoveLines() = 0;
    // Draws the band again, the control's overlay with it.
    virtual void Redraw() = 0;

protected:
    virtual ~NxPlotBand() = default;
};

// The module's one exported function: a band of the owner, a child widget of the parent.
using NxCreatePlotBandFunction = NxPlotBand* (*)(NxPlotBandOwner* owner, int band, QWidget* parent);
inline constexpr const char* kCreatePlotBandName = "ZelCreatePlotBand";
