#pragma once
// What the chart window's host and its bar ask of the flowchart view they show: its zoom and
// the keyboard focus. The flowchart editor's view implements it.

#include <QWidget>

class NxFlowchartViewWidget : public QWidget {
public:
    using QWidget::QWidget;

    // The zoom in percent now in force.
    virtual int GetZoom() const = 0;
    // A new zoom in percent; -1 (or 0) fits the whole chart, the view clamps values above 200.
    virtual void SetZoom(int percent) = 0;
};
