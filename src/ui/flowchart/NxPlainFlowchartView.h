#pragma once
// The view a chart window shows until the flowchart editor's view takes its place: the
// document's title and the zoom on white, the zoom kept for the bar (fitting shows 100%).

#include "platform/docview/NxView.h"
#include "ui/flowchart/NxFlowchartViewWidget.h"

class NxPlainFlowchartView : public NxFlowchartViewWidget, public NxView {
public:
    explicit NxPlainFlowchartView(NxFrame& frame, QWidget* parent = nullptr);

    NxFrame* GetParentFrame() const override { return &m_frame; }
    void OnUpdate(NxView* sender, int64_t hint, const NxRegion* region) override;
    int GetZoomPercent() const override { return m_nZoom; }

    int GetZoom() const override { return m_nZoom; }
    void SetZoom(int percent) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NxFrame& m_frame;
    int m_nZoom = 100;
};
