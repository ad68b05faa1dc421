#pragma once
// What the chart window's host and its bar ask of the flowchart view they show: its zoom, the
// nine places of the flowchart's area and the keyboard focus. The view is a scroll area: its
// bars cover the logical plane, its viewport shows the flowchart. The flowchart editor's view
// implements it.

#include <QAbstractScrollArea>

class NxFlowchartViewWidget : public QAbstractScrollArea {
public:
    using QAbstractScrollArea::QAbstractScrollArea;

    // The host gives the view whatever lies above the bar, however little.
    QSize minimumSizeHint() const override { return {0, 0}; }

    // The zoom in percent now in force.
    virtual int GetZoom() const = 0;
    // A new zoom in percent; -1 (or 0) fits the whole chart, the view clamps values above 200.
    virtual void SetZoom(int percent) = 0;
    // Shows one of nine places of the area the graphics cover: 0 top left, 1 top, 2 top right,
    // 3 left, 4 centre, 5 right, 6 bottom left, 7 bottom, 8 bottom right.
    virtual void MoveToPosition(int /*position*/) {}
};
